/*
 * Reads a request, walks the candidate elements and writes a record for those that match.
 * CitesteCererea turns the JSON into a CerereElemente, PeCandidati picks one source (GUID list,
 * then kind filter, then selection), and the callback in Elemente passes each candidate through
 * Potriveste before ScrieElement writes it. The walk goes on past the limit, so the number of
 * matches is complete even when the records are not. The marquee is added only when the selection
 * was the source.
 */
#include "Comenzi/Elemente.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include <rapidjson/document.h>

#include "Comenzi/Inregistrari.hpp"
#include "Memo.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Selectie.hpp"
#include "Tipuri.hpp"

namespace comenzi {

using memo::Intrari;

using raspuns::Cheie;
using raspuns::Intreg;
using raspuns::Logic;
using raspuns::Membru;
using raspuns::Scriitor;

namespace {

// The defaults describe a request with no members: the current selection, at most 200 records,
// properties included. `areEtaj` and `areGuiduri` tell a value that was given from one left out,
// since story 0 is a valid story.
struct CerereElemente {
    bool doarSelectia = true;
    bool areEtaj = false;
    Int64 etaj = 0;
    Int64 max = 200;
    bool proprietati = true;
    bool tamplarie = false;
    std::set<API_ElemTypeID> tipuri;
    std::vector<bool> areTipul = std::vector<bool>(64, false);  // the same set, for the walk
    std::vector<API_Guid> guiduri;
    bool areGuiduri = false;
};

CerereElemente CitesteCererea(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    CerereElemente c;
    c.doarSelectia = Logic(d, "doar_selectia", true);
    c.areEtaj = Intreg(d, "etaj", &c.etaj);
    // A given limit is held between 1 and 2000: 0 becomes 1 and 5000 becomes 2000. Without "max"
    // the default of 200 stays.
    if (Intreg(d, "max", &c.max)) c.max = std::clamp<Int64>(c.max, 1, 2000);
    // Follows the source unless given: properties are on for the selection and off for a wider
    // search. `doarSelectia` must therefore be read first.
    c.proprietati = Logic(d, "proprietati", c.doarSelectia);
    c.tamplarie = Logic(d, "tamplarie", false);
    if (const auto* t = Membru(d, "tipuri"); t != nullptr && t->IsArray())
        for (const auto& x : t->GetArray())
            if (const tipuri::Tip* r = x.IsString() ? tipuri::DupaParametru({x.GetString(), x.GetStringLength()}) : nullptr) {
                c.tipuri.insert(r->api);
                // The set and the vector must be filled together: PeCandidati walks the set,
                // Potriveste looks up the vector.
                c.areTipul[static_cast<std::size_t>(r->api)] = true;
            }
    if (const auto* g = Membru(d, "guiduri"); g != nullptr && g->IsArray() && !g->Empty()) {
        // Set for a non-empty array even if none of its texts is a valid GUID. Such a request then
        // yields no elements and does not fall back to the selection. Repeated GUIDs are kept and
        // give repeated records.
        c.areGuiduri = true;
        for (const auto& x : g->GetArray()) {
            if (!x.IsString()) continue;
            const API_Guid guid = raspuns::GuidDinText(std::string(x.GetString(), x.GetStringLength()));
            if (guid != APINULLGuid) c.guiduri.push_back(guid);
        }
    }
    return c;
}

// Hands each candidate to `viziteaza`, kind by kind for the type filter, so only one kind's list
// is held at a time; returns the source's name.
const char* PeCandidati(const CerereElemente& c, const std::function<void(const API_Guid&)>& viziteaza) {
    if (c.areGuiduri) {
        for (const auto& g : c.guiduri) viziteaza(g);
        return "guiduri";
    }
    if (!c.doarSelectia) {
        for (API_ElemTypeID t : c.tipuri) {
            GS::Array<API_Guid> lista;
            if (ACAPI_Element_GetElemList(ElemType(t), &lista) != NoError) continue;
            for (const auto& g : lista) viziteaza(g);
        }
        return "filtru";
    }
    for (const auto& g : selectie::Elementele()) viziteaza(g);
    return "selectia";
}

// The kind and story filters apply to all three sources, so a listed GUID can still be turned
// down. Parts owned by another element are left out, as in the object count of the summary.
bool Potriveste(const CerereElemente& c, const API_Guid& g) {
    API_Elem_Head h{};
    h.guid = g;
    if (ACAPI_Element_GetHeader(&h) != NoError) return false;
    if (!c.tipuri.empty()) {
        // The size test must come before the lookup, as a kind number past the vector's end would
        // read outside it.
        auto t = static_cast<std::size_t>(h.type.typeID);
        if (t >= c.areTipul.size() || !c.areTipul[t]) return false;
    }
    if (c.areEtaj && h.floorInd != c.etaj) return false;
    if (h.type.typeID == API_ObjectID) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) == NoError && e.object.owner != APINULLGuid) return false;
    }
    return true;
}

// The marquee's corners, from Archicad's selection information.
std::vector<API_Coord> PuncteMarquee(const API_SelectionInfo& sel) {
    std::vector<API_Coord> p;
    const API_Region& m = sel.marquee;
    if (sel.typeID == API_MarqueePoly) {
        std::size_t inregistrate = Intrari(m.coords);
        if (m.coords == nullptr || inregistrate < 1 || m.nCoords < 3) return p;
        // Coordinate records count from 1 and record 0 is unused, hence one less than the handle
        // holds.
        std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(m.nCoords), inregistrate - 1);
        for (std::size_t i = 1; i <= n; ++i) p.push_back((*m.coords)[i]);
        // A closing point that repeats the first is dropped, so each corner appears once.
        if (p.size() >= 2 && std::abs(p.front().x - p.back().x) < 1e-6 && std::abs(p.front().y - p.back().y) < 1e-6) p.pop_back();
    } else if (sel.typeID == API_MarqueeHorBox || sel.typeID == API_MarqueeRotBox) {
        double a = sel.typeID == API_MarqueeRotBox ? m.boxRotAngle : 0.0;
        const API_Box& b = m.box;
        for (API_Coord c :
             {API_Coord{b.xMin, b.yMin}, API_Coord{b.xMax, b.yMin}, API_Coord{b.xMax, b.yMax}, API_Coord{b.xMin, b.yMax}}) {
            // Turns each corner around (xMin, yMin). For a box from (0, 0) to (4, 2) at 90
            // degrees, the corner (4, 2) becomes (-2, 4).
            double dx = c.x - b.xMin;
            double dy = c.y - b.yMin;
            p.push_back(API_Coord{b.xMin + dx * std::cos(a) - dy * std::sin(a), b.yMin + dx * std::sin(a) + dy * std::cos(a)});
        }
    }
    return p;
}

void ScrieMarquee(Scriitor& w) {
    API_SelectionInfo sel{};
    GS::Array<API_Neig> vecini;
    GSErrCode cod = ACAPI_Selection_Get(&sel, &vecini, false, true);
    std::vector<API_Coord> puncte;
    if (cod == NoError) puncte = PuncteMarquee(sel);
    // Freed whatever the call returned, and only after PuncteMarquee has copied the points out.
    if (sel.marquee.coords != nullptr) BMKillTypedHandle(sel.marquee.coords);
    if (puncte.size() <= 2) return;
    w.Key("marquee");
    w.StartObject();
    w.Key("puncte");
    w.StartArray();
    for (const auto& c : puncte) Punct(w, c);
    w.EndArray();
    Cheie(w, "fel", sel.typeID == API_MarqueePoly ? "poligon" : "dreptunghi");
    if (sel.typeID == API_MarqueeRotBox)
        Cheie(w, "atentie", "marquee rotit: colturile sint socotite din dreptunghi si unghi, verifica-le");
    w.EndObject();
}

}  // namespace

std::string Elemente(const std::string& parametri) {
    CerereElemente c = CitesteCererea(parametri);
    // With no source to walk, the loop over the kinds would visit nothing, so the request is
    // refused before any JSON is written.
    if (!c.areGuiduri && !c.doarSelectia && c.tipuri.empty()) throw raspuns::Eroare("fara selectie trebuie dat cel putin un tip");
    return raspuns::Obiect([&](Scriitor& w) {
        Int64 potrivite = 0;
        Int64 scrise = 0;
        w.Key("elemente");
        w.StartArray();
        const char* sursa = PeCandidati(c, [&](const API_Guid& g) {
            if (!Potriveste(c, g)) return;
            ++potrivite;
            // Placed after the count: with 350 matches and a limit of 200, "potrivite" is 350, 200
            // records are written and "trunchiat" is true. A match that can't be read also makes
            // it true.
            if (scrise >= c.max) return;
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) return;
            ScrieElement(w, e, c.proprietati, c.tamplarie);
            ++scrise;
        });
        w.EndArray();
        w.Key("potrivite");
        w.Int64(potrivite);
        w.Key("trunchiat");
        w.Bool(scrise < potrivite);
        Cheie(w, "sursa", sursa);
        // Compares the text, because equal literals need not share one address.
        if (std::strcmp(sursa, "selectia") == 0) ScrieMarquee(w);
    });
}

}  // namespace comenzi
