/*
 * Holds proposals that wait for the person's "da" in chat, each under a random id. Tine stores
 * one; then either Ia takes it out at once, or Vezi reads it and a later Aplicata or Refuzata
 * removes it. Every removal made here leaves a reason in soarte, from which Motiv explains why an
 * id no longer works. Tine, Ia and Vezi first sweep out expired proposals, so no timer is needed.
 */
#include "Acord.hpp"

#include <cstdint>
#include <ctime>
#include <deque>
#include <random>

#include "Bulina/Bulina.hpp"
#include "Jurnal.hpp"
#include "Paleta/Paleta.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Text.hpp"

namespace acord {

std::map<std::string, Propunere> propuneri;
// A plain function pointer, so the clock behind expiry can be swapped without waiting for real
// minutes.
Clipa (*ceas)() = [] { return std::chrono::steady_clock::now(); };

namespace {

constexpr std::size_t MaxPropuneri = 20;
constexpr auto Valabilitate = std::chrono::minutes(MinuteValabile);

// What became of the proposals that left the store, the latest last; a few dozen at most.
std::deque<std::pair<std::string, std::string>> soarte;
constexpr std::size_t kSoarte = 64;

void Pleaca(const std::string& id, const std::string& cum) {
    soarte.emplace_back(id, cum);
    if (soarte.size() > kSoarte) soarte.pop_front();
}

void ScoateExpirate() {
    const Clipa acum = ceas();
    for (auto it = propuneri.begin(); it != propuneri.end();) {
        if (it->second.expira <= acum) {
            Pleaca(it->first, "a expirat (" + std::to_string(MinuteValabile) + " minute)");
            // erase invalidates the iterator and returns the next one, so the loop advances in
            // only one of its two branches.
            it = propuneri.erase(it);
        } else {
            ++it;
        }
    }
}

// The oldest goes first; among equal expiries the smallest id.
void FaLoc() {
    // Stops at 19, leaving room for the one Tine adds, so the store does not pass 20.
    while (propuneri.size() >= MaxPropuneri) {
        auto cea_mai_veche = propuneri.begin();
        for (auto it = propuneri.begin(); it != propuneri.end(); ++it)
            if (it->second.expira < cea_mai_veche->second.expira) cea_mai_veche = it;
        // Must precede the erase, which destroys the id it reads.
        Pleaca(cea_mai_veche->first, "i-au luat locul propuneri mai noi (se tin cel mult " + std::to_string(MaxPropuneri) + ")");
        propuneri.erase(cea_mai_veche);
    }
}

std::string IdNou() {
    std::random_device aleator;
    return IdAleator('a', 10, aleator);
}

}  // namespace

std::string IdAleator(char prefix, int cifre, std::random_device& aleator) {
    const std::uint64_t a = aleator();
    const std::uint64_t b = aleator();
    const auto tic = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Two 32-bit draws fill the 64-bit seed; the clock is mixed in so that seeds vary even if the
    // random source repeats itself.
    std::mt19937_64 generator(((a << 32) | b) ^ tic);
    std::uint64_t x = generator();
    static const char hex[] = "0123456789abcdef";
    std::string id(1, prefix);
    // One hex digit per 4 bits, lowest first: a value ending in 2F starts with "f2". The 64 bits
    // cover 16 digits, and further ones would be 0.
    for (int i = 0; i < cifre; ++i, x >>= 4) id += hex[x & 0xF];
    return id;
}

std::string Tine(const std::string& fel, const std::string& continut, const std::string& insotire) {
    // Expired proposals leave first, so that FaLoc does not push out a live one while dead ones
    // hold places.
    ScoateExpirate();
    FaLoc();
    const std::string id = IdNou();
    propuneri[id] = Propunere{fel, continut, ceas() + Valabilitate, insotire};
    jurnal::Scrie("acord: propunerea " + id + " (" + fel + ") asteapta \"da\" in chat");
    return id;
}

bool Ia(const std::string& id, const std::string& fel, std::string* continut, std::string* insotire) {
    ScoateExpirate();
    auto it = propuneri.find(id);
    // An id of another kind fails like an unknown one: the proposal stays stored and the outputs
    // are not written.
    if (it == propuneri.end() || it->second.fel != fel) return false;
    *continut = it->second.continut;
    if (insotire != nullptr) *insotire = it->second.insotire;
    // Erased once its contents are copied out, so an approval through Ia works a single time.
    propuneri.erase(it);
    Pleaca(id, "s-a folosit deja");
    jurnal::Scrie("acord: propunerea " + id + " (" + fel + ") aprobata in chat");
    return true;
}

bool Vezi(const std::string& id, const std::string& fel, std::string* continut, std::string* insotire) {
    ScoateExpirate();
    auto it = propuneri.find(id);
    if (it == propuneri.end() || it->second.fel != fel) return false;
    *continut = it->second.continut;
    *insotire = it->second.insotire;
    // The proposal stays in the store, so until Aplicata, Refuzata or expiry the same id can be
    // read again.
    jurnal::Scrie("acord: propunerea " + id + " (" + fel + ") aprobata in chat");
    return true;
}

void Aplicata(const std::string& id) {
    // An unknown or already removed id returns here, so its recorded reason is not replaced by a
    // second one.
    if (propuneri.erase(id) == 0) return;
    Pleaca(id, "s-a aplicat deja");
    jurnal::Scrie("acord: propunerea " + id + " se aplica");
}

void Refuzata(const std::string& id, const std::string& motiv) {
    if (propuneri.erase(id) == 0) return;
    Pleaca(id, "la \"da\" a fost refuzata (" + motiv + ")");
}

std::string Motiv(const std::string& id) {
    // Searched from the newest entry. An id pushed out of the 64 kept gets the general text of
    // NuMaiE instead.
    for (auto it = soarte.rbegin(); it != soarte.rend(); ++it)
        if (it->first == id)
            return "propunerea " + id + " nu mai e valabila: " + it->second +
                   ". Nu s-a schimbat nimic acum; propune din nou si arata-i omului lista.";
    return NuMaiE(id);
}

std::string NuMaiE(const std::string& id) {
    return "propunerea " + id + " nu mai e valabila: a expirat (" + std::to_string(MinuteValabile) +
           " minute), s-a aplicat deja, s-a schimbat proiectul sau Archicad a repornit. Nu s-a schimbat nimic; "
           "propune din nou si arata-i omului lista.";
}

void Uita() {
    if (propuneri.empty()) return;
    jurnal::Scrie("acord: " + std::to_string(propuneri.size()) + " propuneri uitate (alt proiect)");
    // The reasons are recorded while the ids still exist, before the store is cleared.
    for (const auto& [id, p] : propuneri) Pleaca(id, "s-a schimbat proiectul sau add-on-ul a fost oprit");
    propuneri.clear();
}

std::string TextAnunt(const std::string& dataLocala, const std::string& propozitie) {
    // Takes the HH:MM part of a text laid out as "YYYY-MM-DD HH:MM". The length test keeps substr
    // from throwing on a shorter text, which gives an empty hour.
    const std::string ora = dataLocala.size() >= 16 ? dataLocala.substr(11, 5) : std::string();
    return "Velto, " + ora + ": " + raspuns::PeUnRand(propozitie);
}

// The log has the notice first, then the badge, then the palette's page (each once it exists).
void Anunta(const std::string& propozitie) {
    const std::string anunt = TextAnunt(platforma::DataLocala(static_cast<long long>(std::time(nullptr)), false), propozitie);
    jurnal::Scrie("acord: anunt: " + anunt);
    bulina::Anunta(anunt);
    paleta::Anunta(anunt);
}

}  // namespace acord
