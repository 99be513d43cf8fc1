/*
 * Shows, hides, locks or unlocks a layer, or makes a new one. Pregateste looks the name up in the
 * project, then among the layers noted by earlier operations of the request, and settles on a
 * change or a creation; Aplica follows that choice through rec.creeaza. Pregateste also notes the
 * states in lot, which is how operations of one request learn of each other's layers before
 * anything is applied.
 */
#include "Modificari/Strat.hpp"

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Modificari/Atribut.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace modificari::strat {

namespace {

constexpr Int32 kGrupImplicit = 1;  // the intersection group of a new layer, as Archicad gives it

// A state given as a JSON boolean: whether it was given, and its value.
void Stare(const rapidjson::Value& op, const char* cheie, bool* are, bool* valoare) {
    const rapidjson::Value* v = raspuns::Membru(op, cheie);
    *are = v != nullptr && v->IsBool();
    *valoare = *are && v->IsTrue();
}

// Touches one bit only: flags 5 with bit 4 gives 1 when cleared and stays 5 when set.
void PuneBit(Int16& flags, Int16 bit, bool da) { flags = static_cast<Int16>(da ? (flags | bit) : (flags & ~bit)); }

std::string Schimbare(bool acum, bool cerut, const char* da, const char* nu) {
    return std::string(" ") + (acum ? da : nu) + " → " + (cerut ? da : nu);
}

}  // namespace

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    std::string nume = raspuns::TextIntreg(op, "nume");
    if (nume.empty()) return "la strat dai `nume`";
    if (std::string r = setari::PreaLung(nume, "`nume`", API_AttrNameLen, "într-un nume de atribut"); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(nume, "`nume`"); !r.empty()) return r;
    rec->nume = GS::UniString(nume);
    Stare(op, "ascuns", &rec->areAscuns, &rec->ascuns);
    Stare(op, "blocat", &rec->areBlocat, &rec->blocat);
    API_Attribute a{};
    bool gasit = false;
    if (std::string e = atribute::UnulDupaNume(API_LayerID, nume, &a, &gasit); !e.empty()) return e;
    // A layer an earlier operation of the request makes is changed as one that is there.
    const bool dinLot = !gasit && lot::Are(lot::Straturi, nume);
    if (gasit || dinLot) {
        // A change needs at least one state. A creation does not: there a state left out is false,
        // so the layer is made visible or unlocked.
        if (!rec->areAscuns && !rec->areBlocat) return "la strat dai `ascuns` și/sau `blocat` (sau `creeaza` pentru unul nou)";
        // 0 stands for a layer that an earlier operation has yet to make, which has no index while
        // the request is being prepared.
        rec->atribut = dinLot ? API_AttributeIndex{0} : a.header.index;
        // A state that was not given goes in as nullopt and not as false, so it is not noted as a
        // wish to show or unlock the layer.
        lot::Stare(nume, rec->areAscuns ? std::optional<bool>(rec->ascuns) : std::nullopt,
                   rec->areBlocat ? std::optional<bool>(rec->blocat) : std::nullopt);
        std::string f = "Stratul „" + nume + "”:";
        if (rec->areAscuns) f += Schimbare((a.header.flags & APILay_Hidden) != 0, rec->ascuns, "ascuns", "vizibil");
        if (rec->areBlocat)
            f +=
                (rec->areAscuns ? "," : "") + Schimbare((a.header.flags & APILay_Locked) != 0, rec->blocat, "blocat", "deblocat");
        rec->descriere = f;
        return {};
    }
    const rapidjson::Value* creeaza = raspuns::Membru(op, "creeaza");
    if (creeaza == nullptr || !creeaza->IsTrue())
        return "stratul „" + nume + "” nu există; dă `creeaza`: true ca să-l fac (numele exacte: velto_archicad_atribute)";
    rec->creeaza = true;
    lot::Noteaza(lot::Straturi, nume);
    lot::Stare(nume, rec->ascuns, rec->blocat);
    efect::Atribute(1);
    rec->descriere = "Strat nou „" + nume + "”" + (rec->ascuns ? ", ascuns" : "") + (rec->blocat ? ", blocat" : "");
    return {};
}

std::string Aplica(Operatie& rec) {
    if (rec.creeaza) {
        API_AttributeIndex index{};
        const auto steaguri = static_cast<Int16>((rec.ascuns ? APILay_Hidden : 0) | (rec.blocat ? APILay_Locked : 0));
        return Rezultat(atribute::CreeazaStrat(rec.nume, kGrupImplicit, steaguri, &index));
    }
    // A refusal here ends the step before rec.atribut is used.
    if (std::string r = Atributul(rec, API_LayerID); !r.empty()) return r;
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    a.header.index = rec.atribut;
    if (GSErrCode err = ACAPI_Attribute_Get(&a); err != NoError) return Cod(err);
    // The flags were read just above, so a state not asked for, and the layer's other bits, go
    // back as they are now and not as they were when the operation was prepared.
    if (rec.areAscuns) PuneBit(a.header.flags, APILay_Hidden, rec.ascuns);
    if (rec.areBlocat) PuneBit(a.header.flags, APILay_Locked, rec.blocat);
    return Rezultat(ACAPI_Attribute_Modify(&a, nullptr));
}

}  // namespace modificari::strat
