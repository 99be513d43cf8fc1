// "histograma": how many kept points lie in each height band, lowest band first, neighbouring
// bands merged so that at most 20,000 are answered.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "NorPuncte/Nori.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

namespace {

constexpr Int64 kBenziMaxime = 20000;

// Counts by band index. The bands near the first point are counted in a plain array (the
// usual case: a building is a few hundred bands high); the rest in a hash map.
class Benzi {
public:
    Benzi() { rest_.max_load_factor(1.0f); }

    void Adauga(Int64 k) {
        if (aproape_.empty()) {
            aproape_.assign(kAproape, 0);
            baza_ = k - static_cast<Int64>(kAproape / 2);
        }
        const auto loc = static_cast<UInt64>(k - baza_);
        if (loc < kAproape)
            ++aproape_[loc];
        else
            ++rest_[k];
    }

    // Each occupied band with its count.
    template <class F>
    void Pentru(F&& f) const {
        for (std::size_t i = 0; i < aproape_.size(); ++i)
            if (aproape_[i] != 0) f(baza_ + static_cast<Int64>(i), aproape_[i]);
        for (const auto& [k, n] : rest_) f(k, n);
    }

private:
    static constexpr std::size_t kAproape = 1u << 16;
    std::vector<UInt64> aproape_;
    Int64 baza_ = 0;
    std::unordered_map<Int64, UInt64> rest_;
};

}  // namespace

std::string Histograma(const Cerere& c) {
    const double pas = Numar(c.d, "pas", 0.01, 0.002, 1.0);
    Benzi benzi;
    auto nori = Parcurge(c.model, c.filtru, c.cutie, [&](double, double, double z) { benzi.Adauga(Index(z, pas)); });
    Int64 lo = std::numeric_limits<Int64>::max(), hi = std::numeric_limits<Int64>::min();
    benzi.Pentru([&](Int64 k, UInt64) {
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    });
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        ScrieNori(w, nori);
        if (lo > hi) return;
        const Int64 interval = hi - lo;
        Int64 f = 1;
        while (interval / f > kBenziMaxime - 1) f *= 2;
        std::vector<UInt64> numar(static_cast<std::size_t>(interval / f + 1), 0);
        benzi.Pentru([&](Int64 k, UInt64 n) { numar[static_cast<std::size_t>((k - lo) / f)] += n; });
        w.Key("z0"), raspuns::Real(w, static_cast<double>(lo) * pas, 3);
        w.Key("pas"), raspuns::Real(w, pas * static_cast<double>(f));
        w.Key("numar");
        w.StartArray();
        for (UInt64 n : numar) w.Uint64(n);
        w.EndArray();
    });
}

}  // namespace nor_puncte
