/*
 * Gathers what modelling operations share: finding target elements, noting reads and deletions in
 * the effect record, measuring and building outlines, wording error codes and finding the straight
 * wall at a point. Readers return an empty string on success and fill their output parameters.
 * Looking an element up also records it through efect, so callers that go through these functions
 * need no note of their own. NoteazaStergerea only records; Sterge does the deleting and has to
 * come after it, while the headers can still be read.
 */
#include "Modelare/Cadru/Argumente.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Luate.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Selectie.hpp"
#include "Tipuri.hpp"

namespace modelare {

namespace {

constexpr std::size_t kMaxElemente = 500;

std::string Subiect(const API_Guid& g) { return "elementul " + raspuns::GuidText(g); }

}  // namespace

std::string Elementele(const rapidjson::Value& operatie, std::vector<API_Elem_Head>& elemente) {
    // `luate` starts empty, so duplicates are caught among the elements gathered by this call, not
    // against what the caller's vector already held.
    std::set<API_Guid> luate;
    auto ia = [&](API_Elem_Head& cap) {
        if (luate.insert(cap.guid).second) elemente.push_back(cap);
    };
    bool selectia = false;
    if (operatie.IsObject() && raspuns::Bool(operatie, "selectia", &selectia) && selectia)
        for (const API_Guid& g : selectie::Elementele()) {
            API_Elem_Head cap{};
            cap.guid = g;
            // Only a selection kept from a proposal can name an element deleted since.
            if (ACAPI_Element_GetHeader(&cap) != NoError) return "elementul " + raspuns::GuidText(g) + " nu mai există în model";
            efect::Element(g, &cap);
            ia(cap);
        }
    auto g = operatie.IsObject() ? operatie.FindMember("guiduri") : operatie.MemberEnd();
    if (operatie.IsObject() && g != operatie.MemberEnd() && g->value.IsArray())
        for (const auto& v : g->value.GetArray()) {
            if (!v.IsString()) return "`guiduri` sunt texte";
            std::string text(v.GetString(), v.GetStringLength());
            API_Elem_Head cap{};
            cap.guid = raspuns::GuidDinText(text);
            // A GUID already taken is skipped before its header is read, so repeating it, or
            // naming one that is also selected, neither adds nor notes it twice.
            if (cap.guid != APINULLGuid && luate.count(cap.guid) != 0) continue;
            if (cap.guid == APINULLGuid || ACAPI_Element_GetHeader(&cap) != NoError)
                return "elementul " + text + " nu există în model";
            efect::Element(cap.guid, &cap);
            ia(cap);
        }
    if (elemente.empty()) return "dai `guiduri` (din velto_archicad_elemente / schimbari) sau `selectia`: true, cu ceva selectat";
    // Checked after duplicates are dropped: 600 GUIDs naming 500 different elements pass, 501
    // different ones do not. It is the length of the vector that counts.
    if (elemente.size() > kMaxElemente) return "cel mult 500 de elemente o dată";
    return {};
}

bool ElementulDupaGuid(const std::string& text, API_Element* element) {
    return ElementulDupaGuid(raspuns::GuidDinText(text), element);
}

bool ElementulDupaGuid(const API_Guid& guid, API_Element* element) {
    *element = API_Element{};
    element->header.guid = guid;
    // The null GUID returns before anything is recorded. Any other GUID is noted even if the model
    // lacks it, with a null header to mark it as missing.
    if (guid == APINULLGuid) return false;
    const bool are = ACAPI_Element_Get(element) == NoError;
    efect::Element(element->header.guid, are ? &element->header : nullptr);
    return are;
}

// Must run before the deletion, since it reads headers from the model. The element itself counts
// as 1 even when its header cannot be read, and then nothing attached to it is looked up. A wall
// with two windows and one label listed by luate::CuElementul gives 4 if all of them still exist.
Int32 NoteazaStergerea(const API_Guid& element) {
    efect::Sterge(Subiect(element));
    efect::Ia(element);
    API_Elem_Head cap{};
    cap.guid = element;
    if (ACAPI_Element_GetHeader(&cap) != NoError) return 1;
    Int32 n = 1;
    for (const API_Guid& g : luate::CuElementul(element, cap.type.typeID)) {
        API_Elem_Head gol{};
        gol.guid = g;
        // An attached element that is already gone is neither noted nor counted.
        if (ACAPI_Element_GetHeader(&gol) != NoError) continue;
        efect::CuEl(gol.type.typeID, g);
        efect::Sterge(Subiect(g));
        efect::Ia(g);
        ++n;
    }
    return n;
}

// Sums the cross products of neighbouring corners, the last one paired with the first by the
// modulo. For (0,0), (2,0), (2,2), (0,2) the terms are 0, 4, 4 and 0, giving 4. A ring that
// repeats its first corner at the end gets the same area, because the extra term is zero. Fewer
// than 3 points give 0.
double ArieSemnata(const std::vector<API_Coord>& puncte) {
    if (puncte.size() < 3) return 0;
    double s = 0;
    for (std::size_t i = 0; i < puncte.size(); ++i) {
        const API_Coord& a = puncte[i];
        const API_Coord& b = puncte[(i + 1) % puncte.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

const char* NumeTip(API_ElemTypeID tip) { return tipuri::Plural(tip); }

// Writes the points as they come and does not close the outline, so a closed one must already
// repeat its first point. With 5 points and angles {0, 1.57, 0, 0} it makes one arc, from
// coordinate 2 to coordinate 3.
GSErrCode Polilinie(const std::vector<API_Coord>& puncte, const std::vector<double>& unghiuri, API_Coord**& coords,
                    Int32**& capete, API_PolyArc**& arce, Int32& numarArce) {
    const std::size_t n = puncte.size();
    numarArce = 0;
    for (std::size_t i = 0; i < unghiuri.size(); ++i) {
        if (unghiuri[i] == 0) continue;  // a NaN counts as an arc
        // An arc past the last edge would end at a coordinate that does not exist.
        if (i + 1 >= n) return APIERR_BADPARAMETERS;
        ++numarArce;
    }
    coords = BMAllocateTypedHandle<API_Coord>(n + 1);
    capete = BMAllocateTypedHandle<Int32>(2);
    arce = BMAllocateTypedHandle<API_PolyArc>(static_cast<std::size_t>(numarArce));
    if (coords == nullptr || capete == nullptr || arce == nullptr) return APIERR_OUTOFMEMORY;
    for (std::size_t i = 0; i < n; ++i) (*coords)[i + 1] = puncte[i];
    (*capete)[1] = static_cast<Int32>(n);
    Int32 k = 0;
    for (std::size_t i = 0; i < unghiuri.size(); ++i)
        if (unghiuri[i] != 0) (*arce)[k++] = API_PolyArc{static_cast<Int32>(i + 1), static_cast<Int32>(i + 2), unghiuri[i]};
    return NoError;
}

// Two codes get a sentence of their own because the caller can act on them; the rest go to the
// general wording with the code.
std::string Cod(GSErrCode cod) {
    if (cod == APIERR_IRREGULARPOLYGON)
        return "Archicad a refuzat conturul: laturi care se intersectează sau se suprapun cu un contur existent (cod " +
               std::to_string(cod) + ")";
    if (cod == APIERR_BADID) return "elementul nu mai e în model (l-a șters o operație de dinainte sau altcineva)";
    return raspuns::RefuzatCuCod(cod);
}

std::vector<API_Element> PeretiDrepti(Int16 etaj) {
    std::vector<API_Element> r;
    GS::Array<API_Guid> pereti;
    if (ACAPI_Element_GetElemList(ElemType(API_WallID), &pereti) != NoError) return r;
    for (const API_Guid& g : pereti) {
        API_Element el{};
        el.header.guid = g;
        if (ACAPI_Element_Get(&el) != NoError) continue;
        const API_WallType& w = el.wall;
        // Leaves out polygonal walls and walls with an arc angle, since the callers measure along
        // the straight line from `begC` to `endC`. Walls that cannot be read are skipped.
        if (el.header.floorInd == etaj && w.type != APIWtyp_Poly && std::fabs(w.angle) <= 1e-6) r.push_back(el);
    }
    return r;
}

std::string GazdaDinPunct(const rapidjson::Value& operatie, API_Guid& perete, double& distanta) {
    API_Coord p{};
    if (std::string e = raspuns::PunctInMetri(operatie, "punct", &p); !e.empty()) return e;
    Int16 etaj = 0;
    if (std::string e = etaje::CerutInt32SauActiv(operatie, etaj); !e.empty()) return e;
    double cea = std::numeric_limits<double>::infinity();
    bool gasit = false;
    for (const API_Element& el : PeretiDrepti(etaj)) {
        const API_WallType& w = el.wall;
        double ux = w.endC.x - w.begC.x, uy = w.endC.y - w.begC.y;
        double l2 = ux * ux + uy * uy;
        // Walls shorter than about 0.03 mm are passed over, which also keeps the division by `l2`
        // away from zero.
        if (l2 < 1e-9) continue;
        // `t` is the place of the point's projection along the wall, 0 at its start and 1 at its
        // end. For a wall from (0,0) to (4,0) and the point (1, 0.1), `t` is 4/16 = 0.25, the
        // distance `d` is 0.1 and `distanta` becomes 4 × 0.25 = 1 m.
        double t = ((p.x - w.begC.x) * ux + (p.y - w.begC.y) * uy) / l2;
        if (t < 0 || t > 1) continue;
        double d = std::hypot(p.x - (w.begC.x + t * ux), p.y - (w.begC.y + t * uy));
        // The reference line may run along a face, so the whole thickness plus 5 cm is allowed on
        // either side of it. The nearest line wins, and on a tie the wall earlier in the list.
        if (d <= w.thickness + 0.05 && d < cea) {
            cea = d;
            gasit = true;
            perete = el.header.guid;
            distanta = std::sqrt(l2) * t;
        }
    }
    if (!gasit)
        return "pe etajul " + std::to_string(etaj) + " niciun perete drept nu trece prin punctul (" +
               raspuns::MetriCuVirgula(p.x, 2) + "; " + raspuns::MetriCuVirgula(p.y, 2) + ")";
    return {};
}

// Archicad gets the whole list in one call, so there is a single code for all the elements and no
// word on which of them caused a refusal.
GSErrCode Sterge(const std::vector<API_Guid>& guiduri) {
    GS::Array<API_Guid> lista;
    for (const API_Guid& g : guiduri) lista.Push(g);
    return ACAPI_Element_Delete(lista);
}

}  // namespace modelare
