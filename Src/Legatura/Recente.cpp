/*
 * Keeps a deque of commands, oldest first, looked up by the digest of their ids. Finished and
 * still running commands enter through the same insertion, which replaces an earlier entry and
 * then enforces both limits. `octeti` has to follow each change of a kept text, since the byte
 * limit is checked against it alone.
 */
#include "Legatura/Recente.hpp"

#include <algorithm>

#include "Platforma/Platforma.hpp"

namespace legatura {

Recente::Raspuns* Recente::Gaseste(const std::string& id) {
    const std::string a = platforma::Sha256Hex(id);
    for (Raspuns& r : lista)
        if (r.amprenta == a) return &r;
    return nullptr;
}

void Recente::Tine(const std::string& id, bool ok, const std::string& text) {
    // The limit is 16 MiB, so an answer above 4 MiB is recorded without its text.
    const bool pastrat = text.size() <= kOcteti / 4;
    Adauga(Raspuns{platforma::Sha256Hex(id), ok, pastrat ? text : std::string(), pastrat, 0, {}});
}

void Recente::InCurs(const std::string& id, std::int64_t luata, const std::string& fel) {
    Adauga(Raspuns{platforma::Sha256Hex(id), false, {}, false, luata, fel});
}

void Recente::Uita(const std::string& id) {
    const std::string a = platforma::Sha256Hex(id);
    auto it = std::find_if(lista.begin(), lista.end(), [&](const Raspuns& r) { return r.amprenta == a; });
    if (it == lista.end()) return;
    octeti -= it->text.size();
    lista.erase(it);
}

void Recente::Adauga(Raspuns r) {
    // An id holds one place: what is known of it now replaces what was.
    lista.erase(std::remove_if(lista.begin(), lista.end(),
                               [&](const Raspuns& x) {
                                   if (x.amprenta != r.amprenta) return false;
                                   octeti -= x.text.size();
                                   return true;
                               }),
                lista.end());
    octeti += r.text.size();
    lista.push_back(std::move(r));
    // One entry was added, so dropping one is enough.
    if (lista.size() > kNumar) {
        octeti -= lista.front().text.size();
        lista.pop_front();
    }
    // Texts go from the oldest on; the newest is at most 4 MiB, so it survives.
    for (Raspuns& x : lista) {
        if (octeti <= kOcteti) break;
        octeti -= x.text.size();
        // Swapping releases the buffer, which `clear` could keep allocated.
        std::string().swap(x.text);
        x.pastrat = false;
    }
}

std::size_t Recente::Octeti() const {
    std::size_t n = 0;
    for (const Raspuns& r : lista) n += r.amprenta.size() + r.text.size() + r.fel.size();
    return n;
}

}  // namespace legatura
