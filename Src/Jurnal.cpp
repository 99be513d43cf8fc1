#include "Jurnal.hpp"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "Intrare.hpp"
#include "Platforma/Platforma.hpp"

namespace jurnal {

std::mutex lacat;
std::deque<Raport> deTrimis;
std::set<std::string> puse;
std::mutex lacatRapoarte;

namespace {

constexpr std::uint64_t MarimeMaxima = 1024 * 1024;
constexpr std::size_t MaxRapoarte = 20;
constexpr std::size_t MaxMesaj = 2000;
constexpr std::size_t MaxDetalii = 12000;
constexpr std::size_t MarimeRand = 64 * 1024;

// The text with every control character but the tab written as an escape, so it stays on one line.
std::string FaraControl(const std::string& deScris) {
    // A line quotes at most this much: texts from outside may be megabytes, and the log is not the place.
    const std::string text = deScris.size() > MarimeRand ? intrare::Ecou(deScris, MarimeRand) : intrare::Utf8Curat(deScris);
    std::string rezultat;
    rezultat.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F)
            rezultat.push_back(c);
        else if (c == '\t')
            rezultat.push_back(c);
        else if (c == '\n')
            rezultat += "\\n";
        else if (c == '\r')
            rezultat += "\\r";
        else {
            char cod[5];
            std::snprintf(cod, sizeof cod, "\\x%02x", b);
            rezultat += cod;
        }
    }
    return rezultat;
}

void Roteste(const std::wstring& cale) {
    if (platforma::Marime(cale) > MarimeMaxima) platforma::Muta(cale, cale + L".1", true);
}

// Opens the log for appending, creating it 0600, never through a link: one planted at its name or at
// its folder's is not written through (a link to the project's file would spoil the project). Only
// a regular file is written, and never waited on; only the one this process's user made, with no
// other name (a hard link planted at the log's name is another file's second name). The log holds
// project names and commands: for the user's eyes only (`platforma::DeschideAdaugarePropriu`).
//
// The log stays open between lines while its name still names the file it opened (a line costs a
// look at the name and a write, not a folder's and a file's opening); it is opened again as above
// when the file was moved aside by a rotation, deleted or replaced, by this process or another.
void AdaugaRandul(const std::wstring& cale, const std::string& text) {
    static platforma::FisierPropriu deschis;
    platforma::DespreIntrare st;
    const bool acelasi = deschis.f && platforma::Despre(platforma::Ingust(cale), &st) && st.dispozitiv == deschis.dispozitiv &&
                         st.inod == deschis.inod && static_cast<std::uint64_t>(st.marime) <= MarimeMaxima;
    if (!acelasi) {
        deschis = {};
        Roteste(cale);
        deschis = platforma::DeschideAdaugarePropriu(cale);
        if (!deschis.f) return;
    }
    const std::string rand =
        platforma::AcumLocalCuMs() + " [" + std::to_string(platforma::IdFir()) + "] " + FaraControl(text) + "\r\n";
    std::fwrite(rand.data(), 1, rand.size(), deschis.f.get());
    std::fflush(deschis.f.get());
}

}  // namespace

std::wstring Calea() {
    const std::wstring suport = platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii);
    if (suport.empty()) return {};
    const std::wstring dosar = platforma::Uneste(suport, L"VELTO");
    platforma::DosarPrivat(dosar);
    return platforma::Uneste(dosar, L"velto-addon.log");
}

void Scrie(const std::string& text) {
    try {
        const std::lock_guard<std::mutex> l(lacat);
        static const std::wstring cale = Calea();
        if (cale.empty()) return;
        AdaugaRandul(cale, text);
    } catch (const std::exception&) {
        // Out of memory while forming the line: the line is dropped, as the log never throws.
    }
}

void Eroare(const std::string& loc, const std::string& tip, const std::string& mesaj, const std::string& detalii) {
    try {
        Scrie(loc + " EROARE: " + tip + ": " + mesaj);
        const std::lock_guard<std::mutex> l(lacatRapoarte);
        if (puse.size() >= MaxRapoarte) return;
        if (!puse.insert(loc + "|" + tip).second) return;
        deTrimis.push_back(Raport{tip, platforma::Primii(mesaj, MaxMesaj), platforma::Primii(detalii, MaxDetalii), loc});
    } catch (const std::exception&) {
        // A memory or length failure abandons this report only.
    }
}

bool IaDeTrimis(Raport* out) {
    const std::lock_guard<std::mutex> l(lacatRapoarte);
    if (deTrimis.empty()) return false;
    *out = std::move(deTrimis.front());
    deTrimis.pop_front();
    return true;
}

}  // namespace jurnal
