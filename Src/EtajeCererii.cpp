#include "EtajeCererii.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "Etaje.hpp"
#include "Raspuns/Raspuns.hpp"

namespace etaje_cererii {

namespace {

// One story the applying request changed: as it stood before the request, and as it stands now
// (none once the request deleted it).
struct Urma {
    Identitate inainte;
    std::optional<Identitate> acum;
};

// The request being applied, when one is.
bool gActiva = false;
std::vector<Urma> gUrme;

bool Aceeasi(const Identitate& a, const Identitate& b) { return a.nume == b.nume && std::abs(a.cota - b.cota) < 1e-6; }

// The stories from the lowest up, as identities, with their indices.
std::vector<std::pair<Int16, Identitate>> Stari() {
    std::vector<std::pair<Int16, Identitate>> r;
    for (const etaje::Etaj& e : etaje::Etajele()) r.emplace_back(e.index, Identitate{raspuns::Utf8(e.nume), e.cota});
    return r;
}

// The request's own change of one story, from `b` to `a` (none: deleted), noted on the story's
// trace; the traces are matched against their state before this command, so two stories that trade
// identities are never confused.
void Noteaza(std::vector<Urma>& urme, const std::vector<Urma>& dinainte, const Identitate& b, std::optional<Identitate> a) {
    if (a && Aceeasi(b, *a)) return;
    for (std::size_t i = 0; i < dinainte.size(); ++i)
        if (dinainte[i].acum && Aceeasi(*dinainte[i].acum, b)) {
            urme[i].acum = std::move(a);
            return;
        }
    urme.push_back(Urma{b, std::move(a)});
}

// Stories keep their order by level: the command inserted one at `nou` of `dupa`, deleted the one
// at `scos` of `inainte`, or kept their number; a list of any other shape is noted as nothing.
void Compara(const std::vector<std::pair<Int16, Identitate>>& inainte, const std::vector<std::pair<Int16, Identitate>>& dupa,
             std::size_t scos, std::size_t nou) {
    const bool sters = dupa.size() + 1 == inainte.size();
    const bool inserat = dupa.size() == inainte.size() + 1;
    if (!sters && !inserat && dupa.size() != inainte.size()) return;
    const std::vector<Urma> dinainte = gUrme;
    std::size_t j = 0;
    for (std::size_t i = 0; i < inainte.size(); ++i) {
        if (sters && i == scos) {
            Noteaza(gUrme, dinainte, inainte[i].second, std::nullopt);
            continue;
        }
        if (inserat && j == nou) ++j;
        if (j >= dupa.size()) return;
        Noteaza(gUrme, dinainte, inainte[i].second, dupa[j++].second);
    }
}

}  // namespace

Cererea::Cererea() {
    gActiva = true;
    gUrme.clear();
}

Cererea::~Cererea() {
    gActiva = false;
    gUrme.clear();
}

GSErrCode Comanda(API_StoryCmdType* comanda) {
    if (!gActiva) return ACAPI_ProjectSetting_ChangeStorySettings(comanda);
    const auto inainte = Stari();
    std::size_t poz = 0;
    while (poz < inainte.size() && inainte[poz].first != comanda->index) ++poz;
    GSErrCode err = ACAPI_ProjectSetting_ChangeStorySettings(comanda);
    if (err == NoError && poz < inainte.size())
        Compara(inainte, Stari(), poz, comanda->action == APIStory_InsAbove ? poz + 1 : poz);
    return err;
}

std::optional<Int16> Gaseste(const Identitate& vazut) {
    Identitate tinta = vazut;
    bool urmarit = false;
    for (const Urma& u : gUrme)
        if (Aceeasi(u.inainte, vazut)) {
            if (!u.acum) return std::nullopt;
            tinta = *u.acum;
            urmarit = true;
        }
    // A story the request itself turned into what the user saw of another is not that other one.
    if (!urmarit)
        for (const Urma& u : gUrme)
            if (u.acum && Aceeasi(*u.acum, vazut)) return std::nullopt;
    for (const auto& [index, e] : Stari())
        if (Aceeasi(e, tinta)) return index;
    return std::nullopt;
}

}  // namespace etaje_cererii
