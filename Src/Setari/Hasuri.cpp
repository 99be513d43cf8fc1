/*
 * Writes out the project's fill types and prepares the operations that change them. The table
 * kFolosiri ties each request key to a reader and a writer of one flag bit, and both paths share
 * it: Citeste loops over it for every fill, while Pregateste hands it, inside kHasuri, to the
 * common usage code. A usage added to the table therefore shows in the read and reaches that code
 * together.
 */
#include "Setari/Hasuri.hpp"

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Folosiri.hpp"

namespace setari::hasuri {

using atribute::Atribut;
using raspuns::Cheie;

namespace {

// The text is picked by position, so the array must follow the numeric order of the subtypes, and
// the 7 must equal its length: 1 gives "simbol", while -1 or 7 gives "alta".
const char* Tip(Int32 tip) {
    static const char* const kTipuri[] = {"vectoriala",      "simbol",          "plina",  "goala",
                                          "gradient_liniar", "gradient_radial", "imagine"};
    return tip >= 0 && tip < 7 ? kTipuri[tip] : "alta";
}

template <Int16 bit>
bool Are(const API_Attribute& a) {
    return (a.header.flags & bit) != 0;
}

template <Int16 bit>
void Pune(API_Attribute& a, bool da) {
    // Only the given bit changes: with flags 6 and bit 2, false leaves 4.
    a.header.flags = static_cast<Int16>(da ? (a.header.flags | bit) : (a.header.flags & ~bit));
}

const Folosire kFolosiri[] = {
    {"taietura", "tăietură", Are<APIFill_ForWalls>, Pune<APIFill_ForWalls>},
    {"desen", "desen", Are<APIFill_ForPoly>, Pune<APIFill_ForPoly>},
    {"acoperire", "acoperire", Are<APIFill_ForCover>, Pune<APIFill_ForCover>},
};

const DomeniuDeFolosiri kHasuri{API_FilltypeID,
                                {.sectiune = "hașuri",
                                 .numit = "hașura",
                                 .pronume = "o",
                                 .actiuni = "la hașuri, `actiune` e copiaza, modifica sau sterge (o hașură nouă = copia uneia "
                                            "existente)",
                                 .unNou = "Hașură nouă",
                                 .deModificat = "la modificare dai nume_nou, taietura, desen sau acoperire",
                                 .nou = "copiaza",
                                 .copiaDin = "unei hașuri existente"},
                                kFolosiri};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_FilltypeID, [](Scriitor& w, const Atribut& a) {
        Cheie(w, "tip", Tip(a.rec.filltype.subType));
        for (const Folosire& f : kFolosiri) Cheie(w, f.cheie, f.citeste(a.rec));
        Cheie(w, "cu_scara_planului", Are<APIFill_ScaleWithPlan>(a.rec));
        // Written only when true, so a missing key means no percent fill.
        if (a.rec.filltype.percentFill == 1) Cheie(w, "procent", true);
    });
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return PregatesteFolosiri(kHasuri, operatie, op); }

}  // namespace setari::hasuri
