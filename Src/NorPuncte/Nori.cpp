// The list of clouds that opens every reply, the GUID filter, and the cell grid.
#include <algorithm>
#include <cctype>

#include "NorPuncte/Nori.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

// Checks request values, writes the cloud records and keeps families of grids within a cap. A
// member that is absent or not a number silently gives the default, while a number out of range
// throws. Grids hold sums and counts until ScrieGrila divides them, so Potriveste can merge cells
// first and each mean stays weighted by its points.
double Numar(const rapidjson::Value& d, const char* cheie, double implicit, double minim, double maxim) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    if (v == nullptr || !v->IsNumber()) return implicit;
    double x = 0;
    if (!raspuns::NumarIntre(d, cheie, minim, maxim, &x))
        throw raspuns::Eroare(std::string("`") + cheie + "` iese din intervalul permis");
    return x;
}

// Ignores letter case but needs equal lengths, so a partial GUID matches nothing; Parcurge skips
// this test when the filter is empty.
bool FiltrulPotriveste(const std::string& filtru, const std::string& guid) {
    if (filtru.size() != guid.size()) return false;
    for (std::size_t i = 0; i < filtru.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(filtru[i])) != std::tolower(static_cast<unsigned char>(guid[i])))
            return false;
    return true;
}

namespace {

void Triplet(raspuns::Scriitor& w, const char* cheie, const double (&v)[3]) {
    w.Key(cheie);
    w.StartArray();
    for (double x : v) raspuns::Real(w, x, 3);
    w.EndArray();
}

}  // namespace

void ScrieNori(raspuns::Scriitor& w, const std::vector<Nor>& nori) {
    w.Key("nori");
    w.StartArray();
    for (const Nor& n : nori) {
        w.StartObject();
        raspuns::Cheie(w, "guid", n.guid);
        w.Key("puncte"), w.Uint64(n.puncte);
        w.Key("citit_unul_din"), w.Uint64(n.citit_unul_din);
        w.Key("culoare"), w.Bool(n.culoare);
        API_Element el{};
        el.header.guid = raspuns::GuidDinText(n.guid.c_str());
        if (ACAPI_Element_Get(&el, 0) == NoError) w.Key("etaj"), w.Int(el.header.floorInd);
        // The extents start inverted (1e300 and -1e300), so a cloud with no kept point gets no
        // "cutie".
        if (n.max[0] >= n.min[0]) {
            w.Key("cutie");
            w.StartObject();
            Triplet(w, "min", n.min);
            Triplet(w, "max", n.max);
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndArray();
}

// The callback is empty, but the walk is still needed: it finds the extents and the colour flag.
std::string Lista(const Cerere& c) {
    auto nori = Parcurge(c.model, c.filtru, c.cutie, [](double, double, double) {});
    return raspuns::Obiect([&](raspuns::Scriitor& w) { ScrieNori(w, nori); });
}

// ---- the cell grid ----

PaginiMari Rezerva::Ia(std::size_t octeti) {
    auto cel = libere_.end();
    for (auto it = libere_.begin(); it != libere_.end(); ++it)
        if (it->octeti() >= octeti && (cel == libere_.end() || it->octeti() < cel->octeti())) cel = it;
    // With an empty list max_element also returns end, and the block is then grown from nothing.
    if (cel == libere_.end())
        cel = std::max_element(libere_.begin(), libere_.end(),
                               [](const PaginiMari& a, const PaginiMari& b) { return a.octeti() < b.octeti(); });
    PaginiMari p;
    if (cel != libere_.end()) {
        p = std::move(*cel);
        libere_.erase(cel);
    }
    p.Mareste(octeti);
    return p;
}

double Potriveste(std::vector<Grila>& familie, double s, double cap) {
    const auto maxim = static_cast<UInt64>(cap);
    // Each new table is at most as large as the one it replaces: the pages of the grids
    // already merged serve the next ones.
    Rezerva rezerva;
    // The cap applies to the sum over all grids, so they all move to the doubled size together,
    // for example 0.03 to 0.06, before the next count.
    for (;;) {
        UInt64 total = 0;
        for (const Grila& g : familie) total += g.size();
        if (total <= maxim) return s;
        s *= 2;
        for (Grila& g : familie) {
            std::vector<Grila> noua;
            noua.emplace_back(&rezerva);
            Adaugari adaugari(noua);
            g.Pentru([&](UInt64, const Celula& c) {
                // A cell moves by its mean: a = 0.27 with n = 3 gives 0.09, which at s = 0.06
                // falls in index 1. The sums and the count are carried over unchanged.
                const UInt64 cheie = Cheia(Index(c.a / static_cast<double>(c.n), s), Index(c.b / static_cast<double>(c.n), s));
                adaugari.Pune(0, cheie, c.a, c.b, c.n);
            });
            adaugari.Goleste();
            // The old table goes back before the next grid is rebuilt, which can then reuse its
            // pages.
            g.Cedeaza(rezerva);
            g = std::move(noua[0]);
            // The moved grid still points to the local reserve, which is destroyed on return.
            g.FaraRezerva();
        }
    }
}

void ScrieGrila(raspuns::Scriitor& w, const Grila& g, const char* cheie) {
    // "n" counts cells, so the array holds twice as many numbers: a = 3.702 with n = 3 is written
    // as 1234.
    w.Key("n"), w.Uint64(g.size());
    w.Key(cheie);
    w.StartArray();
    g.Pentru([&](UInt64, const Celula& c) {
        w.Int64(static_cast<Int64>(std::round(c.a / static_cast<double>(c.n) * 1000)));
        w.Int64(static_cast<Int64>(std::round(c.b / static_cast<double>(c.n) * 1000)));
    });
    w.EndArray();
}

}  // namespace nor_puncte
