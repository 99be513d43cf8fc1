/*
 * Helpers shared by the operation kinds: turning error codes into sentences, reading numbers and
 * points from the request, naming elements and attributes, and summarising a story. Text results
 * follow one convention, where an empty string means success and anything else is the message to
 * show.
 */
#include "Modificari/Comun.hpp"

#include <cmath>
#include <cstdint>

#include "Etaje.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace modificari {

namespace {

using raspuns::Membru;
using raspuns::Utf8;

}  // namespace

// Codes with a known remedy get a sentence that says what to do; the others keep their number so
// the failure can still be identified.
std::string Cod(GSErrCode cod) {
    switch (cod) {
        case APIERR_NAMEINUSE:
            return "există deja un atribut cu numele ăsta";
        case APIERR_LAYERLOCKED:
            return "elementul e pe un strat BLOCAT: deblochează stratul (operația `strat`, `blocat`: false) sau comută pe "
                   "o combinație de straturi în care e deblocat";
        case APIERR_LAYERHIDDEN:
            return "elementul e pe un strat ASCUNS: arată stratul (operația `strat`, `ascuns`: false) sau comută "
                   "combinația de straturi";
        case APIERR_NOTRESERVED:
            return "elementul nu e rezervat de tine (Teamwork)";
        case APIERR_BADID:
            return "elementul nu mai e în model (l-a șters o operație de dinainte sau altcineva)";
        case APIERR_NOACCESS:
            return "n-ai drept să schimbi asta în proiect (Teamwork: rezervă-l sau cere dreptul)";
        default:
            return "cod " + std::to_string(cod);
    }
}

std::string Rezultat(GSErrCode err) { return err == NoError ? std::string() : Cod(err); }

double Num(const rapidjson::Value& v, const char* cheie, double implicit) {
    // A missing member and one that is not a number both give the default, so a caller cannot tell
    // them apart from the result.
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && m->IsNumber() ? m->GetDouble() : implicit;
}

std::string MicAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string NumeElement(API_ElemTypeID tip) { return tipuri::Articulat(tip); }

std::string Scurt(const API_Guid& g) { return raspuns::GuidText(g).substr(0, 8) + "…"; }

std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return "?";
    return "„" + Utf8(nume) + "”";
}

// The result is filled in as far as the data goes: without story settings it keeps its defaults,
// and for an unknown index it still has the first and last story but `exista` is not set.
RezumatEtaj Etaj(Int16 etaj) {
    RezumatEtaj r;
    etaje::Setari etaje;
    if (!etaje.Date()) return r;
    r.primul = etaje.info.firstStory;
    r.ultimul = etaje.info.lastStory;
    const API_StoryType* e = etaje.Cu(etaj);
    if (e == nullptr) return r;
    r.exista = true;
    r.nume = Utf8(GS::UniString(e->uName));
    r.cota = e->level;
    // Height is the distance to the next story's level: levels 0 and 2.8 give 2.8. The topmost
    // story has no next one and keeps the default, and the INT16_MAX test stops the index from
    // wrapping.
    if (const API_StoryType* urmator = etaj < INT16_MAX ? etaje.Cu(static_cast<Int16>(etaj + 1)) : nullptr)
        r.inaltime = urmator->level - e->level;
    return r;
}

bool DouaPuncte(const rapidjson::Value& v, Operatie* rec, double* lungime) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!raspuns::NumarOarecare(v, "x1", &x1) || !raspuns::NumarOarecare(v, "y1", &y1) || !raspuns::NumarOarecare(v, "x2", &x2) ||
        !raspuns::NumarOarecare(v, "y2", &y2))
        return false;
    // The record is written only after all four coordinates were read, so a failed call leaves
    // both it and the length untouched. From (0, 0) to (3, 4) the length is 5.
    rec->x1 = x1, rec->y1 = y1, rec->x2 = x2, rec->y2 = y2;
    *lungime = std::hypot(x2 - x1, y2 - y1);
    return true;
}

std::shared_ptr<const rapidjson::Document> Pastrat(const rapidjson::Value& operatie) {
    auto d = std::make_shared<rapidjson::Document>();
    // The copy is built in the new document's own allocator, so the record can hold it apart from
    // the allocator behind the request.
    d->CopyFrom(operatie, d->GetAllocator());
    return d;
}

}  // namespace modificari
