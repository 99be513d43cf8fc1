/*
 * Exposes the tool flags of Archicad profiles for reading and prepares changes to them. One table
 * pairs each request word with a getter and a setter for one flag; Citeste runs the getters over
 * the attribute list, and Pregateste hands the table, inside a domain description, to the shared
 * usage-flag code. A new flag therefore needs only a table row, plus its word in the `deModificat`
 * text.
 */
#include "Setari/Profile.hpp"

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Folosiri.hpp"

namespace setari::profile {

using atribute::Atribut;
using raspuns::Cheie;

namespace {

// The flag is a template argument, so each instantiation is a plain function the table can hold.
// The attribute must be a profile, because API_Attribute is a union.
template <bool API_ProfileAttrType::*camp>
bool Are(const API_Attribute& a) {
    return a.profile.*camp;
}

template <bool API_ProfileAttrType::*camp>
void Pune(API_Attribute& a, bool da) {
    a.profile.*camp = da;
}

// The other-objects flag and the outline stay as they are.
const Folosire kFolosiri[] = {
    {"perete", "pereți", Are<&API_ProfileAttrType::wallType>, Pune<&API_ProfileAttrType::wallType>},
    {"grinda", "grinzi", Are<&API_ProfileAttrType::beamType>, Pune<&API_ProfileAttrType::beamType>},
    {"stalp", "stâlpi", Are<&API_ProfileAttrType::coluType>, Pune<&API_ProfileAttrType::coluType>},
    {"mana_curenta", "mâini curente", Are<&API_ProfileAttrType::handrailType>, Pune<&API_ProfileAttrType::handrailType>},
};

// Its elements fall back to a basic structure: nothing of the kind takes its place.
const DomeniuDeFolosiri kProfile{API_ProfileID,
                                 {.sectiune = "profile",
                                  .numit = "profilul",
                                  .pronume = "îl",
                                  .actiuni = "la profile, `actiune` e copiaza, modifica sau sterge",
                                  .unNou = "Profil nou",
                                  .deModificat = "la modificare dai nume_nou, perete, grinda, stalp sau mana_curenta",
                                  .nou = "copiaza",
                                  .copiaDin = "unui profil existent",
                                  .cadeLa = "structură simplă"},
                                 kFolosiri};

}  // namespace

void Citeste(Scriitor& scriitor) {
    ScrieLista(scriitor, API_ProfileID, [](Scriitor& w, const Atribut& a) {
        for (const Folosire& f : kFolosiri) Cheie(w, f.cheie, f.citeste(a.rec));
        // Written apart from the loop: this flag has no table row, so it is reported but has no
        // request word.
        Cheie(w, "alte_obiecte", a.rec.profile.otherGDLObjectType);
    });
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return PregatesteFolosiri(kProfile, operatie, op); }

}  // namespace setari::profile
