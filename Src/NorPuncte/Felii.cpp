// "felii": horizontal cuts of the clouds at the heights asked for, each averaged on a plan grid.
#include "NorPuncte/Nori.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

namespace {

// Fills one grid per requested height in a single walk over the points, all grids sharing one cell
// size that can double on the way. The queued additions are then flushed and the family is fitted
// to the point cap a last time. The reply is written after that, so its "pas" is the size in
// force, which can be larger than the one requested.
constexpr std::size_t kCoteMaxime = 60;

std::vector<double> Cotele(const rapidjson::Value& d) {
    std::vector<double> cote;
    if (const rapidjson::Value* v = raspuns::Membru(d, "cote"); v != nullptr && v->IsArray())
        for (const auto& x : v->GetArray())
            if (x.IsNumber() && std::isfinite(x.GetDouble())) cote.push_back(x.GetDouble());
    if (cote.empty() || cote.size() > kCoteMaxime)
        throw raspuns::Eroare("`cote` = lista cotelor (m) la care se taie norul, intre 1 si 60");
    return cote;
}

}  // namespace

std::string Felii(const Cerere& c) {
    const std::vector<double> cote = Cotele(c.d);
    const double grosime = Numar(c.d, "grosime", 0.04, 0.005, 1.0);
    double pas = Numar(c.d, "pas", 0.03, 0.005, 1.0);
    const double maxPuncte = Numar(c.d, "max_puncte", 150000, 1000, 400000);
    const double h = 0.5 * grosime;
    Rezerva rezerva;  // before the grids, which draw on it
    std::vector<Grila> grile;
    for (std::size_t i = 0; i < cote.size(); ++i) grile.emplace_back(&rezerva);
    Adaugari adaugari(grile, &pas, static_cast<UInt64>(maxPuncte));
    auto nori = Parcurge(c.model, c.filtru, c.cutie, [&](double x, double y, double z) {
        adaugari.Margineste();
        bool areCheie = false;
        UInt64 cheie = 0;
        for (std::size_t i = 0; i < cote.size(); ++i) {
            // Both edges of a slice count, and slices may overlap: with grosime 0.04, a point at z
            // = 1.01 enters the slices at 1.00 and 1.02.
            if (std::fabs(z - cote[i]) > h) continue;
            // The key depends on x, y and pas alone, so one serves all slices of the point.
            if (!areCheie) cheie = Cheia(Index(x, pas), Index(y, pas)), areCheie = true;
            adaugari.Pune(i, cheie, x, y);
        }
    });
    // Up to 31 additions may still be queued, and the fit below counts only cells already in the
    // grids.
    adaugari.Goleste();
    pas = Potriveste(grile, pas, maxPuncte);
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        ScrieNori(w, nori);
        w.Key("pas"), raspuns::Real(w, pas);
        w.Key("grosime"), raspuns::Real(w, grosime);
        raspuns::Cheie(w, "unitate", "mm");
        w.Key("felii");
        w.StartArray();
        for (std::size_t i = 0; i < cote.size(); ++i) {
            w.StartObject();
            w.Key("cota"), raspuns::Real(w, cote[i]);
            ScrieGrila(w, grile[i], "xy");
            w.EndObject();
        }
        w.EndArray();
    });
}

}  // namespace nor_puncte
