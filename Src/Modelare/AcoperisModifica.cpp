/*
 * Changes the edges of an existing multi-plane roof in two steps. Pregateste finds the roof and
 * fills the proposal without changing the model; Aplica reads the same request again and hands the
 * edges to AplicaLaturile. Both go through Citeste, so they understand a request the same way.
 * Functions here return an error as text, and an empty string means success.
 */
#include "Modelare/AcoperisModifica.hpp"

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/LaturiAcoperis.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::acoperis_modifica {

namespace {

constexpr const char* kNuEInApe = "acoperișul nu e unul în ape (Multi-plane Roof)";

// What Citeste gathers from a request. The order of `laturi` matters: an edge's later entry sets
// it again.
struct Cerere {
    API_Guid guid = APINULLGuid;
    std::vector<LaturaAcoperis> laturi;
};

// The only multi-plane roof of the story.
std::string PeEtaj(const rapidjson::Value& o, Cerere* c) {
    Int16 etaj = 0;
    if (std::string r = etaje::CerutInt32SauActiv(o, etaj); !r.empty()) return r;
    GS::Array<API_Guid> acoperisuri;
    ACAPI_Element_GetElemList(ElemType(API_RoofID), &acoperisuri);
    int gasite = 0;
    API_Elem_Head gasit{};
    for (const API_Guid& g : acoperisuri) {
        API_Element el{};
        el.header.guid = g;
        if (ACAPI_Element_Get(&el) != NoError || el.header.floorInd != etaj || el.roof.roofClass != API_PolyRoofID) continue;
        ++gasite;
        // Overwritten at each match, so it is the wanted roof only when exactly one was found; the
        // other two cases return an error below.
        c->guid = g;
        gasit = el.header;
    }
    // Only a single match is recorded in the effect, with the header read in the loop.
    if (gasite == 1) efect::Element(c->guid, &gasit);
    if (gasite == 0) return "pe etajul " + std::to_string(etaj) + " nu e niciun acoperiș în ape";
    if (gasite > 1)
        return "pe etajul " + std::to_string(etaj) + " sunt " + std::to_string(gasite) + " acoperișuri în ape: dă `guid`";
    return {};
}

std::string Citeste(const rapidjson::Value& o, Cerere* c) {
    if (std::string r = CitesteLaturile(o, &c->laturi); !r.empty()) return r;
    if (raspuns::Are(o, "panta_grade")) {
        double p = 0;
        // Both ends are excluded: 0 and 80 are refused, 79.5 passes.
        if (!raspuns::NumarFinit(o, "panta_grade", &p) || p <= 0 || p >= 80) return "`panta_grade` e între 0 și 80";
        // One slope for the whole roof: every edge faces at least one way; edges named after
        // these are set again by their own entries.
        for (const char* nume : {"nord", "sud", "est", "vest"}) {
            LaturaAcoperis l;
            l.nume = nume;
            l.arePanta = true;
            l.pantaGrade = p;
            // Inserted at the front, before the edges the request names. A slope of 30 with a
            // "nord" entry of 45 gives vest, est, sud, nord at 30, then nord at 45.
            c->laturi.insert(c->laturi.begin(), l);
        }
    }
    // Checked after the slope has been expanded, so `panta_grade` alone is enough.
    if (c->laturi.empty()) return "spune ce se schimbă: `laturi`, `frontoane` sau `panta_grade`";
    std::string guid = raspuns::TextIntreg(o, "guid");
    // Without a `guid` the roof is looked for on the requested story, or on the active one.
    if (guid.empty()) return PeEtaj(o, c);
    API_Element el{};
    // Only the element type is tested here; Pregateste tests the roof's class.
    if (!ElementulDupaGuid(guid, &el) || el.header.type.typeID != API_RoofID) return "`guid` nu e un acoperiș";
    c->guid = el.header.guid;
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // The request holds only the GUID, so the element is read here for its class and story.
    API_Element el{};
    el.header.guid = c.guid;
    if (ACAPI_Element_Get(&el) != NoError) return "`guid` nu e un acoperiș";
    // Refused before the user agrees, not after.
    if (el.roof.roofClass != API_PolyRoofID) return kNuEInApe;
    op->etaj = el.header.floorInd;
    // The roof, and the walls under new gables, raised and trimmed to it.
    op->numar = 1 + static_cast<int>(PeretiiFrontoanelor(c.guid, c.laturi).size());
    efect::Elemente(op->numar);
    op->propunere = "Acoperișul de pe etajul " + std::to_string(el.header.floorInd) + ": " + DescriereLaturi(c.laturi);
    return {};
}

// Nothing is taken over from Pregateste, so a roof chosen by story is searched for again. On an
// error `op` is left as it was.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Int32 schimbate = 0, taiati = 0;
    std::string nota;
    if (std::string r = AplicaLaturile(c.guid, c.laturi, &schimbate, &taiati, &nota); !r.empty()) return r;
    // Reached only after the edges were applied, so a failed operation lists no changed roof.
    op->schimbate.push_back(c.guid);
    op->nota = NotaFrontoane(taiati, nota);
    return {};
}

}  // namespace modelare::acoperis_modifica
