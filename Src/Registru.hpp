// A table of named rows: the fixed rows, in their order, and the rows a test adds for as long as
// it needs them. The kinds of "modifica" and the settings domains are tables of this sort; a row
// is anything with a `const char* nume` member.
//
//   registru::Tabel<Sectiune> Sectiuni({{"etaje", ...}, ...});
//   using SectiuneDeProba = registru::DeProba<Sectiune, Sectiuni>;  // tests only
//
// Looking up and listing are safe from any thread; adding and removing test rows is not (tests
// do it on the main thread, between requests).
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace registru {

template <class Rand>
class Tabel {
public:
    explicit Tabel(std::vector<Rand> randuri) : fixe(std::move(randuri)) {}  // orice fir
    Tabel(const Tabel&) = delete;
    Tabel& operator=(const Tabel&) = delete;

    // The fixed rows, in their order.
    const std::vector<Rand>& Randuri() const { return fixe; }  // orice fir
    auto begin() const { return fixe.begin(); }                // orice fir
    auto end() const { return fixe.end(); }                    // orice fir
    std::size_t size() const { return fixe.size(); }           // orice fir

    // The row whose name is `nume` byte for byte: the newest test row first, then the fixed rows.
    const Rand* Gaseste(std::string_view nume) const {  // orice fir
        auto acelasi = [&](const Rand& r) { return std::string_view(r.nume) == nume; };
        if (auto it = std::find_if(proba.rbegin(), proba.rend(), acelasi); it != proba.rend()) return &*it;
        auto it = std::find_if(fixe.begin(), fixe.end(), acelasi);
        return it == fixe.end() ? nullptr : &*it;
    }

    // Every row: the fixed ones in their order, then the tests' in the order they were added.
    std::vector<const Rand*> Toate() const {  // orice fir
        std::vector<const Rand*> r;
        for (const Rand& x : fixe) r.push_back(&x);
        for (const Rand& x : proba) r.push_back(&x);
        return r;
    }

    void AdaugaDeProba(const Rand& rand) { proba.push_back(rand); }  // fir principal
    void ScoateDeProba() { proba.pop_back(); }                       // fir principal

private:
    std::vector<Rand> fixe;
    std::vector<Rand> proba;
};

// Tests only: while it lives, `rand` is a row of the table `T`, looked up before the fixed rows
// and listed after them.
template <class Rand, Tabel<Rand>& T>
class DeProba {
public:
    explicit DeProba(const Rand& rand) { T.AdaugaDeProba(rand); }  // fir principal
    ~DeProba() { T.ScoateDeProba(); }                              // fir principal
    DeProba(const DeProba&) = delete;
    DeProba& operator=(const DeProba&) = delete;
};

}  // namespace registru
