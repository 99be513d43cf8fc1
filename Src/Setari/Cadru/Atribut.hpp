// The prepare every attribute domain shares (fills, profiles, composites, building materials,
// surfaces, line types, zone categories): the names checked, the attribute looked up by its shown
// name or among what the request's earlier items make, a new one noted in the request's batch, a
// deletion counted whole with what takes the attribute's place, and a rename noted for the later
// items. A domain gives its words, its fields, its checks and the rest of its sentences:
//   class Hasura : public PregatireAtribut { ... };
//   std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Hasura().Pregateste(operatie, op); }
#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "Atribute/Atribute.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari {

// A domain's read: {"lista": [...]}, one object for each attribute of the kind in the host's order,
// its "nume" first and then what `campuri` writes.
void ScrieLista(Scriitor& w, API_AttrTypeID tip,
                const std::function<void(Scriitor& w, const atribute::Atribut& a)>& campuri);  // fir principal

class PregatireAtribut {
public:
    // How the domain's sentences name its kind.
    struct Cuvinte {
        const char* sectiune;                   // "hașuri": "la hașuri dai `nume`"
        const char* numit;                      // "hașura": "nu există hașura „X”", "ȘTERGE hașura „X”"
        const char* pronume;                    // "o" or "îl": "nimic nu o folosește"
        const char* actiuni;                    // the refusal of any other `actiune`
        const char* unNou;                      // "Hașură nouă": the sentence of a new one
        const char* deModificat;                // the refusal of a change that gives nothing to change
        const char* nou = "creeaza";            // the action that makes one
        const char* copiaDin = nullptr;         // a new one is a copy of `din`: "unei hașuri existente"
        bool dePornire = false;                 // a new one starts from `din`, else the first of its kind
        const char* folositori = "elementele";  // what moves when it goes: "elementele care o folosesc"
        const char* inlocuitor = nullptr;       // what it moves to, before the name; `numit` when not given
    };

    PregatireAtribut(API_AttrTypeID felul, const Cuvinte& vorbe) : tip(felul), cuvinte(vorbe) {}  // orice fir
    PregatireAtribut(const PregatireAtribut&) = delete;
    PregatireAtribut& operator=(const PregatireAtribut&) = delete;
    virtual ~PregatireAtribut() = default;

    // The item's refusal, or "" with its sentence, effect and batch noted.
    std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal

protected:
    // The domain's own fields, read before the action is looked at; "" or the refusal.
    virtual std::string Campuri() { return {}; }  // fir principal
    // The fields given as the sentences say them (", tăietură: da"); "" when none is.
    virtual std::string Descriere() const { return {}; }  // orice fir
    // A new one, its name free: its start checked and `op->propunere` ("Hașură nouă „X”, copie a lui
    // „D”" and the fields); the frame notes it in the batch after.
    virtual std::string Nou();  // fir principal
    // A change of one that is there: something to change, and `op->propunere` (Subiectul and the
    // fields); the frame notes the rename after.
    virtual std::string Modificare();  // fir principal
    // A deletion's sentence, given what goes and moves and what takes its place (empty when nothing).
    virtual std::string Stergere(const Sterse& s, const std::string& locul) const;  // fir principal
    // Whether something of the kind takes a deleted one's place; when not, nothing refuses it.
    virtual bool AreInlocuitor() const { return true; }  // orice fir

    // "Hașura „X”", with " → „Y”" when it is renamed.
    std::string Subiectul() const;  // orice fir
    // The attribute a new one starts from (Sursa); "" or "nu există hașura de pornire „D”".
    std::string DePornire(atribute::Atribut& sursa) const;  // fir principal
    // The project's index of it; none when only an earlier item makes it.
    API_AttributeIndex Index() const { return inProiect ? gasit.rec.header.index : API_AttributeIndex{}; }  // orice fir

    const API_AttrTypeID tip;
    const Cuvinte cuvinte;
    const rapidjson::Value* operatie = nullptr;
    Op* op = nullptr;
    std::string nume;         // as the request gives it
    std::string numeAici;     // as the project spells it, else as the request does
    std::string numeNou;      // `nume_nou`, empty when not given
    std::string numeNotat;    // the name a new one takes in the batch; `nume` unless Nou says another
    atribute::Atribut gasit;  // the project's, when `inProiect`
    bool inProiect = false;
    bool prezent = false;  // the project's, or one an earlier item makes

private:
    std::string Creeaza();  // fir principal
    std::string Sterge();   // fir principal
};

}  // namespace setari
