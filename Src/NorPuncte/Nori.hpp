// What the analyses of "nor_puncte" share: the walk over the clouds of a 3D model with its
// filter and plan box, the record of each cloud, the cell grid of slices and profiles, and the
// request as every action reads it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Legatura/Predare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

// ---- the request ----

// The plan box [x0, x1] × [y0, y1]; absent when `are` is false.
struct Cutie {
    bool are = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Cerere {
    const rapidjson::Document& d;
    const ModelerAPI::Model& model;
    std::string filtru;  // GUID text, or empty
    Cutie cutie;
};

// The number member `cheie` (`implicit` when absent or not a number), refused outside [minim, maxim].
double Numar(const rapidjson::Value& d, const char* cheie, double implicit, double minim, double maxim);  // orice fir

// ---- the clouds ----

struct Nor {
    std::string guid;
    UInt64 puncte = 0;
    UInt64 citit_unul_din = 1;
    double min[3] = {1e300, 1e300, 1e300};
    double max[3] = {-1e300, -1e300, -1e300};
    bool culoare = false;
};

inline constexpr UInt64 kCitireMaxima = 40'000'000;  // points read per cloud
// A transformed coordinate beyond this (metres), or not finite, is no point of the model.
inline constexpr double kDepartareMaxima = 1e7;

// One point read in this many, so that at most kCitireMaxima are read.
inline UInt64 Pasul(UInt64 n) { return n <= kCitireMaxima ? 1 : (n + kCitireMaxima - 1) / kCitireMaxima; }  // orice fir

bool FiltrulPotriveste(const std::string& filtru, const std::string& guid);  // orice fir
// Writes "nori": one object per cloud, in the order of the list.
void ScrieNori(raspuns::Scriitor& w, const std::vector<Nor>& nori);  // fir principal

// Points read between two looks at the deadline, and the answer when it has passed: the
// connection no longer waits (it answered the service busy) or stops, so the reading of every
// cloud left stops there.
inline constexpr UInt64 kPuncteIntreVerificari = UInt64{1} << 16;
inline constexpr const char* kOcupat = "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)";

// Reads every `pas`-th point of one cloud into model coordinates and hands each kept one to f;
// false when `oprit` said so first (asked every kPuncteIntreVerificari points, counted over all
// clouds in `*panaLaVerificare`).
template <class F, class O>
bool CitestePunctele(const ModelerAPI::PointCloudPoints& sursa, UInt32 n, UInt64 pas, const float (&m)[12], const Cutie& cutie,
                     Nor& nor, F& f, O& oprit, UInt64* panaLaVerificare) {  // fir principal
    double t[12];
    for (int k = 0; k < 12; ++k) t[k] = m[k];
    // The extents in locals, which stay in registers over the loop.
    double mn[3] = {nor.min[0], nor.min[1], nor.min[2]};
    double mx[3] = {nor.max[0], nor.max[1], nor.max[2]};
    unsigned char r[16];
    bool citit = true;
    for (UInt64 i = 0; i < n; i += pas) {
        if (--*panaLaVerificare == 0) {
            *panaLaVerificare = kPuncteIntreVerificari;
            if (oprit()) {
                citit = false;
                break;
            }
        }
        sursa.GetPoint(static_cast<UInt32>(i), r);
        float x, y, z;
        UInt32 culoare;
        std::memcpy(&x, r, 4);
        std::memcpy(&y, r + 4, 4);
        std::memcpy(&z, r + 8, 4);
        std::memcpy(&culoare, r + 12, 4);
        const double dx = x, dy = y, dz = z;
        const double X = t[0] * dx + t[1] * dy + t[2] * dz + t[3];
        const double Y = t[4] * dx + t[5] * dy + t[6] * dz + t[7];
        const double Z = t[8] * dx + t[9] * dy + t[10] * dz + t[11];
        if (!(std::fabs(X) <= kDepartareMaxima && std::fabs(Y) <= kDepartareMaxima && std::fabs(Z) <= kDepartareMaxima)) continue;
        if (cutie.are && (X < cutie.x0 || X > cutie.x1 || Y < cutie.y0 || Y > cutie.y1)) continue;
        mn[0] = std::min(mn[0], X), mn[1] = std::min(mn[1], Y), mn[2] = std::min(mn[2], Z);
        mx[0] = std::max(mx[0], X), mx[1] = std::max(mx[1], Y), mx[2] = std::max(mx[2], Z);
        if (!nor.culoare) {
            const UInt32 c = culoare & 0xFFFFFFu;
            nor.culoare = c != 0 && c != 0xFFFFFFu;
        }
        f(X, Y, Z);
    }
    std::copy(mn, mn + 3, nor.min);
    std::copy(mx, mx + 3, nor.max);
    return citit;
}

// Walks the clouds of the model that pass the filter; f(X, Y, Z) gets every kept point. All clouds
// share the command's deadline: once the request is no longer waited for, the reading stops and
// raspuns::Eroare(kOcupat) is thrown.
template <class F>
std::vector<Nor> Parcurge(const ModelerAPI::Model& model, const std::string& filtru, const Cutie& cutie,
                          F&& f) {  // fir principal
    auto oprit = [] { return legatura::CerereaParasita(); };
    UInt64 panaLaVerificare = kPuncteIntreVerificari;
    std::vector<Nor> nori;
    const Int32 elemente = model.GetElementCount();
    for (Int32 i = 1; i <= elemente; ++i) {
        ModelerAPI::Element el;
        model.GetElement(i, &el);
        const Int32 cati = el.GetPointCloudCount();
        if (cati < 1) continue;
        const std::string guid = raspuns::GuidText(el.GetElemGuid().ToAPIGuid());
        if (!filtru.empty() && !FiltrulPotriveste(filtru, guid)) continue;
        for (Int32 j = 1; j <= cati; ++j) {
            ModelerAPI::PointCloud nor;
            el.GetPointCloud(j, &nor);
            const ModelerAPI::PointCloudClip* clip = nor.GetClip();
            const ModelerAPI::PointCloudSource* sursa = clip != nullptr ? clip->GetSource() : nullptr;
            if (sursa == nullptr) continue;
            float m[12];
            nor.GetDataToTargetCoordSysTransformation(ModelerAPI::CoordinateSystem::World, m);
            Nor n;
            n.guid = guid;
            const UInt32 total = sursa->GetPointCount();
            n.puncte = total;
            n.citit_unul_din = Pasul(total);
            const ModelerAPI::PointCloudPoints* puncte = sursa->AccessPoints();
            if (puncte == nullptr) continue;
            const bool citit = CitestePunctele(*puncte, total, n.citit_unul_din, m, cutie, n, f, oprit, &panaLaVerificare);
            sursa->ReleasePoints(puncte);
            if (!citit) throw raspuns::Eroare(kOcupat);
            nori.push_back(std::move(n));
        }
    }
    return nori;
}

// ---- the cell grid ----

struct Celula {
    double a = 0;  // sum of the first coordinate
    double b = 0;  // sum of the second
    UInt64 n = 0;
};

// Memory of a large cell table on large pages: whole ones, from a large-page boundary, asked for
// before the first touch. A table of many megabytes is read at random, one cell per kept point;
// on small pages each of those reads costs a page walk and each new page a fault, and a fault
// costs more than the reading of thousands of points.
using PaginiMari = platforma::PaginiMari;

// Large pages of a family given back for its next use: the block in which a growing table's
// cells wait, and, while the family is merged, the tables it replaces. Pages touched once more
// cost far less than new ones.
class Rezerva {
public:
    // The smallest block given back that holds `octeti`, else the largest one grown to it, else
    // a new one.
    PaginiMari Ia(std::size_t octeti);  // orice fir
    void Da(PaginiMari p) {             // orice fir
        if (p.date() != nullptr) libere_.push_back(std::move(p));
    }

private:
    std::vector<PaginiMari> libere_;
};

// Cells by key; one grid per slice or line, all of a family with one cell size. An open table
// (a stored cell always has a count, so a count of 0 marks a free slot): a dense cloud puts
// hundreds of thousands of cells in a grid, and a node per cell would cost more than the reading.
class Grila {
public:
    Grila() = default;
    // A grid whose tables draw on `rezerva` and give their pages back to it.
    explicit Grila(Rezerva* rezerva) : rezerva_(rezerva) {}  // orice fir
    // Gives the table's large pages back to `r`; the grid is left empty, with no reserve.
    void Cedeaza(Rezerva& r) {  // orice fir
        r.Da(sloturi_.Preda());
        Sloturi().swap(sloturi_);
        folosite_ = 0;
        rezerva_ = nullptr;
    }
    // The grid no longer draws on its reserve.
    void FaraRezerva() { rezerva_ = nullptr; }  // orice fir
    Celula& operator[](UInt64 cheie) {          // orice fir
        if ((folosite_ + 1) * 4 > sloturi_.size() * 3) Creste();
        std::size_t i = Loc(cheie);
        while (sloturi_[i].c.n != 0 && sloturi_[i].cheie != cheie) i = (i + 1) & (sloturi_.size() - 1);
        if (sloturi_[i].c.n == 0) {
            sloturi_[i].cheie = cheie;
            ++folosite_;
        }
        return sloturi_[i].c;
    }
    std::size_t size() const { return folosite_; }  // orice fir
    // Asks the memory for the slot where the search for `cheie` begins; changes nothing.
    void Pregateste(UInt64 cheie) const {  // orice fir
        if (!sloturi_.empty()) __builtin_prefetch(&sloturi_[Loc(cheie)], 1);
    }
    // Each cell with its key, in the table's order.
    template <class F>
    void Pentru(F&& f) const {  // orice fir
        for (const Slot& s : sloturi_)
            if (s.c.n != 0) f(s.cheie, s.c);
    }

private:
    struct Slot {
        UInt64 cheie = 0;
        Celula c;
    };
    // The slots: a small table on the heap, a large one on large pages of its own.
    class Sloturi {
    public:
        Sloturi() = default;
        Sloturi(std::size_t n, Rezerva* rezerva) : n_(n) {  // orice fir
            const std::size_t octeti = n * sizeof(Slot);
            if (octeti >= kTabelaMare) {
                if (rezerva != nullptr) mari_ = rezerva->Ia(octeti);
                if (mari_.date() == nullptr) PaginiMari(octeti).swap(mari_);
                s_ = static_cast<Slot*>(mari_.date());
            } else {
                bloc_.reset(new unsigned char[octeti]);
                s_ = reinterpret_cast<Slot*>(bloc_.get());
            }
            std::uninitialized_value_construct_n(s_, n);
        }
        std::size_t size() const { return n_; }                // orice fir
        bool empty() const { return n_ == 0; }                 // orice fir
        PaginiMari Preda() { return std::move(mari_); }        // orice fir
        bool Mari() const { return mari_.date() != nullptr; }  // orice fir
        // Twice the slots, all empty, on the same pages and more.
        void Dubleaza() {  // orice fir
            n_ *= 2;
            mari_.Mareste(n_ * sizeof(Slot));
            s_ = static_cast<Slot*>(mari_.date());
            std::uninitialized_value_construct_n(s_, n_);
        }
        Slot& operator[](std::size_t i) { return s_[i]; }              // orice fir
        const Slot& operator[](std::size_t i) const { return s_[i]; }  // orice fir
        const Slot* begin() const { return s_; }                       // orice fir
        const Slot* end() const { return s_ + n_; }                    // orice fir
        void swap(Sloturi& o) noexcept {                               // orice fir
            std::swap(bloc_, o.bloc_);
            mari_.swap(o.mari_);
            std::swap(s_, o.s_);
            std::swap(n_, o.n_);
        }

    private:
        // From here a table takes large pages: the small ones it would need cost more than the
        // unused part of its last large page.
        static constexpr std::size_t kTabelaMare = std::size_t{64} << 10;
        std::unique_ptr<unsigned char[]> bloc_;
        PaginiMari mari_;
        Slot* s_ = nullptr;
        std::size_t n_ = 0;
    };
    // Both halves of the key spread over all bits.
    std::size_t Loc(UInt64 cheie) const {  // orice fir
        cheie ^= cheie >> 33;
        cheie *= 0xFF51AFD7ED558CCDULL;
        cheie ^= cheie >> 33;
        return static_cast<std::size_t>(cheie) & (sloturi_.size() - 1);
    }
    void Creste() {  // orice fir
        if (rezerva_ != nullptr && sloturi_.Mari()) return CresteLaLoc();
        Sloturi vechi(sloturi_.empty() ? 64 : sloturi_.size() * 2, rezerva_);
        vechi.swap(sloturi_);
        folosite_ = 0;
        for (const Slot& s : vechi)
            if (s.c.n != 0) (*this)[s.cheie] = s.c;
        if (rezerva_ != nullptr) rezerva_->Da(vechi.Preda());
    }
    // A large table doubles on its own pages: its cells wait meanwhile, in the order of their
    // slots, in a block of the reserve, and go back as they would into a new table.
    void CresteLaLoc() {  // orice fir
        PaginiMari celule = rezerva_->Ia(folosite_ * sizeof(Slot));
        auto* const c = static_cast<Slot*>(celule.date());
        std::size_t k = 0;
        for (const Slot& s : sloturi_)
            if (s.c.n != 0) c[k++] = s;
        sloturi_.Dubleaza();
        folosite_ = 0;
        for (std::size_t i = 0; i < k; ++i) (*this)[c[i].cheie] = c[i].c;
        rezerva_->Da(std::move(celule));
    }
    Rezerva* rezerva_ = nullptr;
    Sloturi sloturi_;
    std::size_t folosite_ = 0;
};

inline Int64 Index(double a, double s) { return static_cast<Int64>(std::floor(a / s)); }  // orice fir
inline UInt64 Cheia(Int64 i, Int64 j) {                                                   // orice fir
    return ((static_cast<UInt64>(static_cast<UInt32>(i)) << 32) | static_cast<UInt32>(j)) ^ 0x8000000080000000ULL;
}
inline void Adauga(Grila& g, UInt64 cheie, double a, double b, UInt64 n = 1) {  // orice fir
    Celula& c = g[cheie];
    c.a += a;
    c.b += b;
    c.n += n;
}

// Doubles the cell size, merging cells, until the family holds at most `cap` cells; the size in force.
double Potriveste(std::vector<Grila>& familie, double s, double cap);  // orice fir

// Additions to the grids of a family, held back a few at a time: the slot of each is asked for
// as it arrives, and the additions are then made in arrival order, exactly as one by one. A
// grid of a dense cloud is far larger than the cache, and waiting for each cell in turn costs
// more than reading the points. Goleste makes the last ones; the destructor does not.
class Adaugari {
public:
    explicit Adaugari(std::vector<Grila>& familie) : familie_(familie) {}  // orice fir
    // A family kept near its cap while points come: see Margineste.
    Adaugari(std::vector<Grila>& familie, double* pas, UInt64 cap) : familie_(familie), pas_(pas), cap_(cap) {}  // orice fir
    void Pune(std::size_t grila, UInt64 cheie, double a, double b, UInt64 n = 1) {                               // orice fir
        familie_[grila].Pregateste(cheie);
        coada_[cate_++] = Adaugare{grila, cheie, a, b, n};
        if (cate_ == kLungime) Goleste();
    }
    void Goleste() {  // orice fir
        for (std::size_t k = 0; k < cate_; ++k) {
            const Adaugare& x = coada_[k];
            Adauga(familie_[x.grila], x.cheie, x.a, x.b, x.n);
        }
        cate_ = 0;
    }
    // Called before the keys of each point are taken: now and then, a family past its cap is fitted
    // to it at once, the cell size in `*pas` doubling as far as needed, so the tables never grow
    // far past the cap, however many points come. The cells come out as fitting after the last
    // point would make them: a cell's points lie in one cell of the doubled size, and a count
    // past the cap now is past it at the end.
    void Margineste() {  // orice fir
        if (pas_ == nullptr || --panaLaVerificare_ > 0) return;
        panaLaVerificare_ = kPuncteIntreMargini;
        Goleste();
        UInt64 total = 0;
        for (const Grila& g : familie_) total += g.size();
        if (total > cap_) *pas_ = Potriveste(familie_, *pas_, static_cast<double>(cap_));
    }

private:
    static constexpr std::size_t kLungime = 32;
    static constexpr int kPuncteIntreMargini = 1024;
    struct Adaugare {
        std::size_t grila;
        UInt64 cheie;
        double a, b;
        UInt64 n;
    };
    std::vector<Grila>& familie_;
    Adaugare coada_[kLungime];
    std::size_t cate_ = 0;
    double* pas_ = nullptr;
    UInt64 cap_ = 0;
    int panaLaVerificare_ = kPuncteIntreMargini;
};
// "n" and the flat array of cell means in whole millimetres under `cheie`.
void ScrieGrila(raspuns::Scriitor& w, const Grila& g, const char* cheie);  // orice fir

// ---- the actions: each writes its whole reply ----

std::string Lista(const Cerere& c);       // fir principal
std::string Histograma(const Cerere& c);  // fir principal
std::string Felii(const Cerere& c);       // fir principal
std::string Verticale(const Cerere& c);   // fir principal

}  // namespace nor_puncte
