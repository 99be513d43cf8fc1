// The story commands other than "go to": delete, insert above and below, set height, rename, set
// the level and the section-line flag. Indices stay contiguous and story 0 stays 0; elements keep
// their story and are renumbered with it. A deletion takes the story's elements with it and is no
// undoable change: it may run outside any step.
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Model.hpp"
#include "NavigatorIntern.hpp"
#include "Project.hpp"

namespace gazda {

namespace {

// Where the stories at or beyond an index move when one is inserted: one step away from 0.
Int16 Muta(Int16 index, Int16 prag, bool inSus) {
    if (inSus) return index >= prag ? static_cast<Int16>(index + 1) : index;
    return index <= prag ? static_cast<Int16>(index - 1) : index;
}

// The story's height: up to the next story; the top story has none of its own.
double Inaltimea(std::size_t poz, double implicita) {
    const auto& etaje = P().etaje;
    return poz + 1 < etaje.size() ? etaje[poz + 1].cota - etaje[poz].cota : implicita;
}

std::size_t Pozitia(Int16 index) {
    const auto& etaje = P().etaje;
    for (std::size_t i = 0; i < etaje.size(); ++i)
        if (etaje[i].index == index) return i;
    return etaje.size();
}

// Renumbers stories, elements and the active story by `harta`, and notes how to take it back.
void Renumeroteaza(const std::function<Int16(Int16)>& harta, std::vector<Etaj> etajeNoi) {
    std::vector<Etaj> vechi = P().etaje;
    Int16 activVechi = P().etajActiv;
    std::vector<std::pair<API_Guid, Int16>> mutate;
    for (auto& b : P().baze)
        for (auto& e : b->elemente) {
            Int16 nou = harta(e->rec.header.floorInd);
            if (nou == e->rec.header.floorInd) continue;
            mutate.emplace_back(e->Guid(), e->rec.header.floorInd);
            e->rec.header.floorInd = nou;
        }
    P().etaje = std::move(etajeNoi);
    P().etajActiv = harta(activVechi);
    Noteaza([vechi, activVechi, mutate] {
        P().etaje = vechi;
        P().etajActiv = activVechi;
        for (const auto& [g, f] : mutate)
            if (Element* e = GasesteElement(g)) e->rec.header.floorInd = f;
    });
    ModelSchimbat();
}

GSErrCode Insereaza(const API_StoryCmdType& cmd) {
    if (!(cmd.height > 0)) return APIERR_BADPARAMETERS;
    const bool deasupra = cmd.action == APIStory_InsAbove;
    const std::size_t poz = Pozitia(cmd.index);
    const auto& etaje = P().etaje;
    // Above a story at or over 0 (below one at or under 0) the new story takes the next index
    // outward; on the other side it takes the reference's own index, and that side moves outward.
    const bool spreSus = deasupra ? cmd.index >= 0 : cmd.index > 0;
    const Int16 indexNou = deasupra ? (spreSus ? static_cast<Int16>(cmd.index + 1) : cmd.index)
                                    : (spreSus ? cmd.index : static_cast<Int16>(cmd.index - 1));
    auto harta = [indexNou, spreSus](Int16 i) { return Muta(i, indexNou, spreSus); };
    std::vector<Etaj> noi;
    Etaj nou;
    nou.nume = GS::UniString(cmd.uName);
    // The new story starts where the reference ends (above) or starts (below); the stories that
    // move one index outward move by its height the same way, so story 0 never moves.
    const double baza = deasupra ? etaje[poz].cota + Inaltimea(poz, cmd.height) : etaje[poz].cota;
    nou.cota = spreSus ? baza : baza - cmd.height;
    nou.index = indexNou;
    for (std::size_t i = 0; i < etaje.size(); ++i) {
        Etaj e = etaje[i];
        e.index = harta(e.index);
        if (e.index != etaje[i].index) e.cota += spreSus ? cmd.height : -cmd.height;
        noi.push_back(e);
    }
    noi.push_back(nou);
    std::sort(noi.begin(), noi.end(), [](const Etaj& a, const Etaj& b) { return a.index < b.index; });
    Renumeroteaza(harta, std::move(noi));
    return NoError;
}

// The story goes with its elements; the stories beyond it, away from 0, close the gap of
// indices and keep their levels (the story below it grows up to the next one). With story 0 gone,
// the story above takes index 0 (the one below when there is none above).
GSErrCode Sterge(std::size_t poz) {
    std::vector<Etaj> etaje = P().etaje;
    if (etaje.size() < 2) return APIERR_REFUSED;
    const Int16 index = etaje[poz].index;
    const bool spreZero = index > 0 || (index == 0 && poz + 1 < etaje.size());
    std::unordered_set<API_Guid, API_GuidHash> pleaca;
    for (const auto& b : P().baze)
        if (b->tip == APIWind_FloorPlanID)
            for (const auto& e : b->elemente)
                if (e->rec.header.floorInd == index) pleaca.insert(e->Guid());
    ScoateElementele(pleaca);
    auto harta = [index, spreZero](Int16 i) -> Int16 {
        if (spreZero && i > index) return static_cast<Int16>(i - 1);
        if (!spreZero && i < index) return static_cast<Int16>(i + 1);
        return i;
    };
    std::vector<Etaj> noi;
    for (std::size_t i = 0; i < etaje.size(); ++i) {
        if (i == poz) continue;
        Etaj e = etaje[i];
        e.index = harta(e.index);
        noi.push_back(e);
    }
    const bool eraActiv = P().etajActiv == index;
    Renumeroteaza(harta, std::move(noi));
    // The story's view leaves the Project Map; the others follow their stories.
    for (const auto& n : std::vector<NodNavigator>(P().navigator))
        if (n.item.mapId == 1 && n.item.itemType == API_StoryNavItem && n.item.floorNum == index) ScoateNod(n.item.guid);
    for (auto& n : P().navigator)
        if (n.item.mapId == 1 && n.item.itemType == API_StoryNavItem) n.item.floorNum = harta(n.item.floorNum);
    // The active story gone, the one now nearest its index is active.
    if (eraActiv) P().etajActiv = std::clamp(index, P().etaje.front().index, P().etaje.back().index);
    return NoError;
}

// Changes stories without renumbering, noted for undo.
template <class F>
GSErrCode Schimba(F f) {
    std::vector<Etaj> vechi = P().etaje;
    if (GSErrCode err = f(P().etaje); err != NoError) {
        P().etaje = vechi;
        return err;
    }
    Noteaza([vechi] { P().etaje = vechi; });
    ModelSchimbat();
    return NoError;
}

}  // namespace

GSErrCode ComandaEtaj(const API_StoryCmdType& cmd) {
    const std::size_t poz = Pozitia(cmd.index);
    if (poz == P().etaje.size()) return APIERR_BADINDEX;
    if (cmd.action == APIStory_Delete) return Sterge(poz);
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    switch (cmd.action) {
        case APIStory_InsAbove:
        case APIStory_InsBelow:
            return Insereaza(cmd);
        case APIStory_SetHeight:
            if (!(cmd.height > 0)) return APIERR_BADPARAMETERS;
            return Schimba([&](std::vector<Etaj>& e) {
                if (poz + 1 == e.size()) return NoError;  // the top story's height is its own affair
                const double d = cmd.height - (e[poz + 1].cota - e[poz].cota);
                for (std::size_t i = poz + 1; i < e.size(); ++i) e[i].cota += d;
                return NoError;
            });
        case APIStory_Rename:
            return Schimba([&](std::vector<Etaj>& e) {
                e[poz].nume = GS::UniString(cmd.uName);
                return NoError;
            });
        case APIStory_SetElevation:
            // The story and those above it move together; it may not go down to the story below.
            return Schimba([&](std::vector<Etaj>& e) {
                if (poz > 0 && !(cmd.elevation > e[poz - 1].cota)) return APIERR_BADPARAMETERS;
                const double d = cmd.elevation - e[poz].cota;
                for (std::size_t i = poz; i < e.size(); ++i) e[i].cota += d;
                return NoError;
            });
        case APIStory_SetDispOnSections:
            return Schimba([&](std::vector<Etaj>& e) {
                e[poz].pePlanuri = cmd.dispOnSections;
                return NoError;
            });
        default:
            return APIERR_BADPARAMETERS;
    }
}

}  // namespace gazda
