/*
 * Turns a normalised number into land parcels in three steps. Gaseste looks up its hash among the
 * index's sorted tokens and keeps the labels that still match the model, Atribuie finds the
 * outline around each of them, and Ordoneaza sorts, drops repeats and cuts the list. A Gasit
 * carries bare pointers into the index from step to step, so hits do not outlive a rebuild of the
 * index or, for their polygon, the next Atribuie.
 */
#include "Parcele/Cautare.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "Parcele/Nume.hpp"
#include "Raspuns/Raspuns.hpp"

namespace parcele {

namespace {

bool TineToken(std::string_view text, const std::string& numar) {
    for (std::string_view t : Tokeni(text))
        if (TokenEgal(t, numar)) return true;
    return false;
}

// The label as it stands in the model is still the one indexed.
bool Neschimbata(const Index& index, const Text& t) {
    Text acum;
    std::string text;
    if (!CitesteTextul(t.guid, &acum, &text)) return false;
    return text == index.TextulEtichetei(t) && std::abs(acum.ancora.x - t.ancora.x) <= 0.0001 &&
           std::abs(acum.ancora.y - t.ancora.y) <= 0.0001 && acum.etaj == t.etaj && acum.strat == t.strat;
}

bool InCutie(double minX, double minY, double maxX, double maxY, Punct p) {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

const Uat* UatulEtichetei(const Index& index, Punct p) {
    const Uat* ales = nullptr;
    for (const Uat& u : index.uaturi) {
        const Poligon& g = u.poligon;
        if (u.nume.empty() || !InCutie(g.minim.x, g.minim.y, g.maxim.x, g.maxim.y, p) || !InContur(g, p)) continue;
        // Of nested outlines the smallest wins; at equal area the earlier one stays.
        if (ales == nullptr || g.arie < ales->poligon.arie) ales = &u;
    }
    return ales;
}

const Poligon* Geometria(Index& index, const Contur& c) {
    const std::string cheie = raspuns::GuidText(c.guid);
    auto it = index.poligoane.find(cheie);
    if (it != index.poligoane.end()) return &it->second;
    Poligon p;
    if (!CitestePoligon(c.guid, &p)) return nullptr;
    // Map elements stay in place when the table grows, so the pointer holds until the cache is
    // cleared.
    return &index.poligoane.emplace(cheie, std::move(p)).first->second;
}

struct Cel {
    const Contur* contur = nullptr;
    const Poligon* poligon = nullptr;
};

}  // namespace

bool Gaseste(const Index& index, const std::string& numar, std::vector<Gasit>* gasite) {
    const std::uint64_t h = HashToken(numar);
    // Entries sort by hash, then label, so label 0 lands on the first entry of this hash.
    auto it = std::lower_bound(index.tokeni.begin(), index.tokeni.end(), std::make_pair(h, std::uint32_t{0}));
    bool schimbata = false;
    std::set<std::uint32_t> vazute;
    for (; it != index.tokeni.end() && it->first == h; ++it) {
        // A text that repeats the number has several entries for the same label but gives one hit.
        if (!vazute.insert(it->second).second) continue;
        const Text& t = index.etichete[it->second];
        const std::string_view text = index.TextulEtichetei(t);
        // Different tokens can share a hash, so the text itself decides.
        if (!TineToken(text, numar)) continue;
        if (!Neschimbata(index, t)) {
            schimbata = true;
            continue;
        }
        Gasit g;
        g.eticheta = &t;
        g.exact = TokenEgal(Trim(std::string(text)), numar);
        g.uat = UatulEtichetei(index, t.ancora);
        gasite->push_back(g);
    }
    return schimbata;
}

void Atribuie(Index& index, const std::vector<Gasit>& lista, std::vector<Gasit>* cuContur, std::vector<Gasit>* faraContur) {
    index.poligoane.clear();
    for (Gasit g : lista) {
        const Punct p = g.eticheta->ancora;
        Cel cel[2];
        for (const Contur& c : index.contururi) {
            if (c.etaj != g.eticheta->etaj || !InCutie(c.minX, c.minY, c.maxX, c.maxY, p)) continue;
            Cel& loc = cel[c.peParcela ? 0 : 1];
            // Contur keeps its area as a float, so this early skip leaves slack: with 500 held,
            // outlines above 500.51 are passed over unread. The exact areas are compared below.
            if (loc.contur != nullptr && c.arie > loc.contur->arie * 1.001 + 0.01) continue;
            const Poligon* geo = Geometria(index, c);
            if (geo == nullptr || !geo->inchis) continue;
            if (loc.poligon != nullptr && loc.poligon->arie <= geo->arie) continue;
            if (InContur(*geo, p)) loc = Cel{&c, geo};
        }
        // An outline on a parcel layer wins even when a smaller one on another layer holds the
        // label.
        const Cel& ales = cel[0].contur != nullptr ? cel[0] : cel[1];
        g.contur = ales.contur;
        g.poligon = ales.poligon;
        (g.contur != nullptr ? cuContur : faraContur)->push_back(g);
    }
}

void Ordoneaza(std::vector<Gasit>& gasite, std::size_t max, std::vector<std::string>* atentie) {
    std::stable_sort(gasite.begin(), gasite.end(), [](const Gasit& a, const Gasit& b) {
        if (a.exact != b.exact) return a.exact;
        // Needs the polygon set, so hits without an outline must stay out of this list.
        return a.poligon->arie < b.poligon->arie;
    });
    std::set<std::string> vazute;
    std::vector<Gasit> unice;
    // Runs after the sort, so an outline with several labels keeps its best hit.
    for (const Gasit& g : gasite)
        if (vazute.insert(raspuns::GuidText(g.contur->guid)).second) unice.push_back(g);
    if (unice.size() > max) {
        atentie->push_back("am intors primele " + std::to_string(max) + " din " + std::to_string(unice.size()) + " parcele");
        unice.resize(max);
    }
    gasite = std::move(unice);
}

}  // namespace parcele
