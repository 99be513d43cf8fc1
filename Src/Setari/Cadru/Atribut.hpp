// The prepare and apply every attribute domain shares (fills, profiles, composites, building
// materials, surfaces, line types, zone categories): the names checked, the attribute looked up by
// its shown name or among what the request's earlier items make, a new one noted in the request's
// batch, a deletion counted whole with what takes the attribute's place, and a rename noted for the
// later items; all of it kept in the change's record (AtributPregatit), which apply acts on. A
// domain gives its words, its fields, its checks, the rest of its sentences and how it writes:
//   class Hasura : public PregatireAtribut { ... };
//   std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return Hasura().Pregateste(operatie, op); }
// and its row in the table of domains applies with AplicaAtribut.
#pragma once

#include <functional>
#include <memory>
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

// What an attribute domain's prepare found, held by the change's record (Op::atribut) for its
// apply: the action, the attribute it acts on as the host knows it, what a new one starts from, the
// names it resolved, what takes a deleted one's place, and how the domain writes its fields as
// prepare read them. Apply acts on this, never on the item's text or a name looked up again: an
// earlier item of the request may rename what a later one names, and after the yes the change is
// the one its proposal showed.
struct AtributPregatit {
    // One attribute: the project's, by its index and GUID; or one an earlier item of the request
    // makes, by the header that item's apply fills (`facut`), else, made by a change of another
    // kind, by the name it has by then (`nume`). None when nothing is given.
    struct Ales {
        API_AttributeIndex index{};
        API_Guid guid = APINULLGuid;
        std::shared_ptr<const API_Attr_Head> facut;
        std::string nume;
        bool dat = false;
    };
    enum class Actiune { Nou, Modifica, Sterge };
    // A new one from what it starts from (its index, none when it starts from nothing) under its
    // name; `facut` takes the header it has once made. "" or the refusal.
    using Creare =
        std::function<std::string(API_AttributeIndex sursa, const std::string& nume, API_Attr_Head* facut)>;  // fir principal
    // A change of the one found, renamed when `numeNou` is not empty. "" or the refusal.
    using Modificare = std::function<std::string(const atribute::Atribut& gasit, const std::string& numeNou)>;  // fir principal

    Actiune actiune = Actiune::Modifica;
    API_AttrTypeID tip{};
    Ales atribut;                          // the one changed or deleted
    Ales sursa;                            // what a new one starts from
    Ales locul;                            // what the deletion's sentence named as taking its place; the host moves users there
    std::string nume;                      // the name a new one takes
    std::string numeNou;                   // a change's new name; empty keeps it
    std::string disparut;                  // the refusal when the one changed or deleted is gone: "hașura nu mai există"
    std::string sursaDisparuta;            // the refusal when what a new one starts from is gone
    std::shared_ptr<API_Attr_Head> facut;  // a new one's header once applied, for the later items that name it
    Creare creeaza;
    Modificare modifica;
};

// Another attribute a field of the item names (a skin's material, a material's fill), as the host
// has it at apply: the project's by the index prepare found (kept in `index`), one an earlier item
// makes (index 0) by its name, taking its index; false when it is gone.
bool Inca(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex& index);  // fir principal

// The apply step of every attribute domain: what its prepare recorded in `op->atribut`, acted on.
// The item's text is not read again.
std::string AplicaAtribut(const rapidjson::Value& operatie, Op* op);  // fir principal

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
        const char* cadeLa = nullptr;           // what its users fall back to when nothing of the kind takes
                                                // its place: "structură simplă"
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
    bool AreInlocuitor() const { return cuvinte.cadeLa == nullptr; }  // orice fir
    // The domain's fields as prepare read them, written over the attribute's record and
    // definitions by the default creation (a copy of what it starts from) and change.
    virtual atribute::Schimbare Scriere() const { return {}; }  // fir principal
    // How the domain makes a new one and changes one, when it writes otherwise than with its
    // definitions through Scriere.
    virtual AtributPregatit::Creare Creare() const;           // fir principal
    virtual AtributPregatit::Modificare Modificator() const;  // fir principal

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
    // What apply acts on, filled as prepare finds it and handed to `op` when prepare agrees.
    std::shared_ptr<AtributPregatit> pregatit;

private:
    std::string Creeaza();  // fir principal
    std::string Sterge();   // fir principal
    // Hands what prepare found to `op` when it agrees: `refuz` as it is.
    std::string Pregatit(std::string refuz);  // fir principal
    // The one the item names, as prepare found it.
    AtributPregatit::Ales Numit() const;  // fir principal
};

}  // namespace setari
