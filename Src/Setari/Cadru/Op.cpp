/*
 * Resolves a read's id to a path, name and place, and stores the answer in the effect's context so
 * that preparing the change again reuses it.
 */
#include "Setari/Cadru/Op.hpp"

#include <optional>

#include "Efect.hpp"

namespace setari {

bool DupaId(const std::string& id, const std::function<bool(const std::string&, Op::Gasit*)>& cauta, Op::Gasit* gasit) {
    const std::string cheie = "id-ul " + id;
    if (std::optional<std::string> vazut = efect::DinContext(cheie)) {
        const std::size_t a = vazut->find('\n');
        const std::size_t b = a == std::string::npos ? a : vazut->find('\n', a + 1);
        // Three fields need two line breaks; with fewer, the id is refused without searching
        // again.
        if (b == std::string::npos) return false;
        *gasit = Op::Gasit{vazut->substr(0, a), vazut->substr(a + 1, b - a - 1), vazut->substr(b + 1)};
        return true;
    }
    if (!cauta(id, gasit)) return false;
    efect::Context(cheie, gasit->cale + "\n" + gasit->nume + "\n" + gasit->unde);
    return true;
}

}  // namespace setari
