#include "Activare.hpp"

#include <atomic>

#include "Jurnal.hpp"
#include "Platforma.hpp"

namespace activare {

namespace {
constexpr const char* kContinut = "Velto dezactivat din meniul VELTO; se activeaza din acelasi rand.\n";
// Switched off in this run even when the marker could not be written.
std::atomic<bool> opritAcum{false};
}  // namespace

std::wstring Semnul() {
    std::wstring jurnal = jurnal::Calea();
    if (jurnal.empty()) return {};
    return platforma::Uneste(platforma::Parinte(jurnal), L"dezactivat");
}

bool Dezactivat() {
    if (opritAcum) return true;
    std::wstring semn = Semnul();
    return !semn.empty() && platforma::Exista(semn);
}

bool Seteaza(bool oprit) {
    std::wstring semn = Semnul();
    opritAcum = oprit;
    if (oprit) {
        bool scris = !semn.empty() && platforma::ScrieTot(semn, kContinut);
        jurnal::Scrie(scris ? "velto: DEZACTIVAT din meniu" : "velto: DEZACTIVAT din meniu, doar pana la iesire (semnul nu s-a scris)");
        return scris;
    }
    bool sters = semn.empty() || !platforma::Exista(semn) || platforma::Sterge(semn);
    jurnal::Scrie(sters ? "velto: activat din meniu" : "velto: activat din meniu, dar semnul nu s-a sters");
    return sters;
}

}  // namespace activare
