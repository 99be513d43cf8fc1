/*
 * Tells whether the add-on is switched off, from this run's choice in memory and, until one is
 * made, from a marker file whose mere existence means off. Seteaza records the choice in memory
 * first, then makes the disk follow.
 */
#include "Activare.hpp"

#include <mutex>
#include <optional>

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"

namespace activare {

namespace {
constexpr const char* kContinut = "Velto dezactivat din meniul VELTO; se activeaza din acelasi rand.\n";
// What the user chose in this run; it holds even when the marker could not follow it.
std::mutex lacat;
// Empty until Seteaza runs; from then on Dezactivat no longer looks at the marker.
std::optional<bool> alegere;
}  // namespace

std::wstring Semnul() {
    std::wstring jurnal = jurnal::Calea();
    if (jurnal.empty()) return {};
    return platforma::Uneste(platforma::Parinte(jurnal), L"dezactivat");
}

bool Dezactivat() {
    {
        std::lock_guard<std::mutex> g(lacat);
        if (alegere) return *alegere;
    }
    std::wstring semn = Semnul();
    return !semn.empty() && platforma::Exista(semn);
}

bool Seteaza(bool oprit) {
    std::wstring semn = Semnul();
    {
        std::lock_guard<std::mutex> g(lacat);
        alegere = oprit;
    }
    if (oprit) {
        // Without a log folder there is no marker path, so the switch-off lasts only for this run.
        bool scris = !semn.empty() && platforma::ScrieTot(semn, kContinut);
        jurnal::Scrie(scris ? "velto: DEZACTIVAT din meniu"
                            : "velto: DEZACTIVAT din meniu, doar pana la iesire (semnul nu s-a scris)");
        return scris;
    }
    // A marker that is already absent counts as success, since nothing remains to switch the
    // add-on off at the next start.
    bool sters = semn.empty() || !platforma::Exista(semn) || platforma::Sterge(semn);
    jurnal::Scrie(sters ? "velto: activat din meniu" : "velto: activat din meniu, dar semnul nu s-a sters");
    return sters;
}

}  // namespace activare
