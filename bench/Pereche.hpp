// A path measured beside its floor in the same iterations, so that a busy machine slows both alike:
// each iteration runs the two back to back, the floor first in every other one, and times each
// apart. What the pair reports, per repetition:
//   "drum_ms", "podea_ms"  the mean time of one step of the path and of the floor, in ms
//   "raport"               the path's summed time over the floor's: the figure held against its goal
//   a peak of memory       per peak measured, the largest of the path's steps under its name and the
//                          floor's under the name with "_podea"
// The repetitions' median, minimum and maximum come with the aggregates. scripts/bench runs each
// program several times, minutes apart, and pools the repetitions of all its runs: on a shared
// machine a neighbour's load comes in spells of a minute or more, and slows a path that works
// through more memory than its floor more than the floor, so the repetitions of one process may
// all fall in one spell.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

// One side of a pair: the timed step returns the bytes it read or wrote; `inainte` and `dupa` run
// outside the clock (a project made anew, an undo).
struct Pas {
    std::function<std::size_t()> masurat;
    std::function<void()> inainte = {};
    std::function<void()> dupa = {};
};

// A peak of memory taken around each step: started right before it, read right after it (bytes
// above the start).
struct Varf {
    std::string nume;
    std::function<void()> porneste;
    std::function<double()> citeste;
};

constexpr int kRepetitii = 3;

// What one side came to over a run.
struct Sumar {
    double secunde = 0;
    long pasi = 0;
    std::size_t octeti = 0;
    std::vector<double> varfuri;
};

double Ruleaza(const Pas& pas, const std::vector<Varf>& varfuri, Sumar& s) {
    if (pas.inainte) pas.inainte();
    for (const Varf& v : varfuri) v.porneste();
    const auto t0 = std::chrono::steady_clock::now();
    s.octeti = pas.masurat();
    const double secunde = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    s.varfuri.resize(varfuri.size());
    for (std::size_t i = 0; i < varfuri.size(); ++i) s.varfuri[i] = std::max(s.varfuri[i], varfuri[i].citeste());
    if (pas.dupa) pas.dupa();
    s.secunde += secunde;
    ++s.pasi;
    return secunde;
}

// The pair's loop. An odd number of iterations ends with one more pair, floor first, outside the
// iteration's time, so that each order runs as often as the other in the sums.
void Pereche(benchmark::State& st, const Pas& drum, const Pas& podea, const std::vector<Varf>& varfuri = {}) {
    Sumar d, p;
    long i = 0;
    for (auto _ : st) {
        const bool drumulIntai = i++ % 2 == 0;
        const double a = drumulIntai ? Ruleaza(drum, varfuri, d) : Ruleaza(podea, varfuri, p);
        const double b = drumulIntai ? Ruleaza(podea, varfuri, p) : Ruleaza(drum, varfuri, d);
        st.SetIterationTime(a + b);
    }
    if (i % 2 == 1) {
        Ruleaza(podea, varfuri, p);
        Ruleaza(drum, varfuri, d);
    }
    if (d.pasi == 0 || p.secunde <= 0) return;
    st.counters["drum_ms"] = 1000 * d.secunde / static_cast<double>(d.pasi);
    st.counters["podea_ms"] = 1000 * p.secunde / static_cast<double>(p.pasi);
    st.counters["raport"] = d.secunde / p.secunde;
    st.counters["octeti"] = static_cast<double>(d.octeti);
    for (std::size_t k = 0; k < varfuri.size(); ++k) {
        st.counters[varfuri[k].nume] = d.varfuri[k];
        st.counters[varfuri[k].nume + "_podea"] = p.varfuri[k];
    }
}

double Minim(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Maxim(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// A pair's repetitions on its own clock, with their spread, in milliseconds.
[[maybe_unused]] void RepetitiiDePereche(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Repetitions(kRepetitii)
        ->ComputeStatistics("min", Minim)
        ->ComputeStatistics("max", Maxim)
        ->DisplayAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

// A pair's registration (->Apply(CaPereche)): its own clock; half a second of pairs first, not
// counted, so that no repetition pays for cold caches and a first walk; at least half a second of
// it in each repetition; the repetitions and their spread, in milliseconds.
[[maybe_unused]] void CaPereche(benchmark::internal::Benchmark* b) {
    RepetitiiDePereche(b);
    b->MinWarmUpTime(0.5)->MinTime(0.5);
}

// A count written with a space between thousands, for a pair's label ("100 000 elemente").
[[maybe_unused]] std::string Mii(long long n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), " ");
    return s;
}

}  // namespace
