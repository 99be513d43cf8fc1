// "verticale": vertical profiles along plan lines, each averaged on a grid of distance and height.
#include <algorithm>

#include "NorPuncte/Nori.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

namespace {

// Checked against the parsed count in Liniile. Verticale builds one grid per line and tests every
// point against every line, so raising it costs both memory and time.
constexpr std::size_t kLiniiMaxime = 40;

// Start point, unit direction and length, in metres. The input [0, 0, 3, 4] is kept as ux 0.6, uy
// 0.8, lungime 5, so a dot product with (ux, uy) gives metres along the line directly.
struct Linie {
    double x0 = 0, y0 = 0;
    double ux = 0, uy = 0;
    double lungime = 0;
};

bool PatruNumere(const rapidjson::Value& v) {
    if (!v.IsArray() || v.Size() != 4) return false;
    for (const auto& x : v.GetArray())
        if (!x.IsNumber()) return false;
    return true;
}

std::vector<Linie> Liniile(const rapidjson::Value& d) {
    std::vector<Linie> linii;
    if (const rapidjson::Value* v = raspuns::Membru(d, "linii"); v != nullptr && v->IsArray())
        for (const auto& item : v->GetArray()) {
            if (!PatruNumere(item)) throw raspuns::Eroare("fiecare linie = [x0, y0, x1, y1], in metri");
            const double x0 = item[0].GetDouble(), y0 = item[1].GetDouble();
            const double dx = item[2].GetDouble() - x0, dy = item[3].GetDouble() - y0;
            const double l = std::hypot(dx, dy);
            // Written as a negated comparison so that a NaN length fails too. Infinity passes it
            // and is caught by the next check; both must come before the divisions by l.
            if (!(l >= 0.2)) throw raspuns::Eroare("o linie are sub 20 cm");
            if (!std::isfinite(l)) throw raspuns::Eroare("fiecare linie = [x0, y0, x1, y1], in metri");
            linii.push_back(Linie{x0, y0, dx / l, dy / l, l});
        }
    if (linii.empty() || linii.size() > kLiniiMaxime) throw raspuns::Eroare("`linii` = intre 1 si 40 de linii [x0, y0, x1, y1]");
    return linii;
}

// A missing or malformed `banda` is no error: the default of 10 cm on either side stays. The ends
// may come in either order, so [0.3, -0.2] gives -0.2 to 0.3.
void Banda(const rapidjson::Value& d, double* de, double* pana) {
    *de = -0.1, *pana = 0.1;
    const rapidjson::Value* v = raspuns::Membru(d, "banda");
    if (v != nullptr && v->IsArray() && v->Size() == 2 && (*v)[0].IsNumber() && (*v)[1].IsNumber()) {
        *de = std::min((*v)[0].GetDouble(), (*v)[1].GetDouble());
        *pana = std::max((*v)[0].GetDouble(), (*v)[1].GetDouble());
    }
    // Limits only the width, not the offset: [10, 14] is accepted and reads a strip well to one
    // side of the line.
    if (*pana - *de > 5.0) throw raspuns::Eroare("`banda` = [de la, pina la] metri fata de linie, cel mult 5 m latime");
}

}  // namespace

std::string Verticale(const Cerere& c) {
    const std::vector<Linie> linii = Liniile(c.d);
    double de = 0, pana = 0;
    Banda(c.d, &de, &pana);
    // Not const: Adaugari receives its address and Potriveste replaces it, so indexes must be
    // computed from its current value.
    double pas = Numar(c.d, "pas", 0.05, 0.005, 1.0);
    const double maxPuncte = Numar(c.d, "max_puncte", 150000, 1000, 400000);
    Rezerva rezerva;  // before the grids, which draw on it
    std::vector<Grila> grile;
    // Grid i belongs to line i; Pune and the written answer both rely on this order.
    for (std::size_t i = 0; i < linii.size(); ++i) grile.emplace_back(&rezerva);
    Adaugari adaugari(grile, &pas, static_cast<UInt64>(maxPuncte));
    auto nori = Parcurge(c.model, c.filtru, c.cutie, [&](double x, double y, double z) {
        adaugari.Margineste();
        bool areInaltime = false;
        Int64 j = 0;
        for (std::size_t i = 0; i < linii.size(); ++i) {
            const Linie& l = linii[i];
            // t is the distance along the line, dist the signed distance across it, positive to
            // the left of its direction. For a line from (0, 0) to (10, 0), the point (4, 0.05)
            // has t 4 and dist 0.05, inside the default band.
            const double t = (x - l.x0) * l.ux + (y - l.y0) * l.uy;
            const double dist = (y - l.y0) * l.ux - (x - l.x0) * l.uy;
            // One test of the four bounds (all finite here): the point lies beside few lines, and
            // a branch per bound would be mispredicted more often than it spares.
            if (!((t >= 0) & (t <= l.lungime) & (dist >= de) & (dist <= pana))) continue;
            // The height index is the same for every line, so it is computed at the first match
            // and reused. This relies on `pas` staying unchanged within one point.
            if (!areInaltime) j = Index(z, pas), areInaltime = true;
            adaugari.Pune(i, Cheia(Index(t, pas), j), t, z);
        }
    });
    adaugari.Goleste();
    // Must follow Goleste, once the walk has ended. The answer reports this returned step, which
    // may differ from the requested one.
    pas = Potriveste(grile, pas, maxPuncte);
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        ScrieNori(w, nori);
        w.Key("pas"), raspuns::Real(w, pas);
        w.Key("banda");
        w.StartArray();
        raspuns::Real(w, de);
        raspuns::Real(w, pana);
        w.EndArray();
        raspuns::Cheie(w, "unitate", "mm");
        w.Key("verticale");
        w.StartArray();
        for (std::size_t i = 0; i < linii.size(); ++i) {
            w.StartObject();
            w.Key("lungime"), raspuns::Real(w, linii[i].lungime, 3);
            ScrieGrila(w, grile[i], "sz");
            w.EndObject();
        }
        w.EndArray();
    });
}

}  // namespace nor_puncte
