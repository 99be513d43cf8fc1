/*
 * Copies the host's open project into state guarded by `lacat`, so that other threads can read it
 * without asking Archicad. A project event runs that read, then raises a flag and a counter under
 * the same mutex. The refusal check compares the key the service was last told with one built from
 * the current name and fingerprint.
 */
#include "Legatura/Proiect.hpp"

#include <mutex>
#include <string>

#include "Dosar.hpp"
#include "Intrare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Intern.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"

namespace legatura {

namespace {

// The same project file gives the same fingerprint whatever the case of its path and its separators.
std::string Amprenta(const std::string& cale) {
    if (cale.empty()) return {};
    std::string t = cale;
    for (char& c : t) {
        // Only ASCII letters are folded: "C:/Casa.pln" and "c:\casa.PLN" both hash as
        // "c:\casa.pln".
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return platforma::Sha256Hex(t);
}

}  // namespace

void CitesteProiectul() {
    std::string nume = proiect::NumeleProiectului();
    std::string cale = proiect::CaleaProiectului();
    std::string amprenta = Amprenta(cale);
    std::string dosar = dosar::Citeste();
    std::lock_guard<std::mutex> g(lacat);
    // Must run before `amprentaCurenta` is overwritten, as it compares the old file with the new
    // one.
    if (amprenta != amprentaCurenta) dosarServer.clear();
    proiectCurent = nume;
    amprentaCurenta = amprenta;
    caleCurenta = cale;
    dosarProjectInfo = dosar;
}

void ProiectSchimbat() {
    CitesteProiectul();
    std::string nume;
    {
        std::lock_guard<std::mutex> g(lacat);
        nume = proiectCurent;
        proiectSchimbat = true;
        ++proiectulNr;
    }
    jurnal::Scrie("proiect: " + (nume.empty() ? std::string("(niciunul)") : nume));
}

std::string CheiaProiectului() {
    std::lock_guard<std::mutex> g(lacat);
    return proiectCurent + "|" + amprentaCurenta;
}

void ServiciulStie(const std::string& cheie) {
    std::lock_guard<std::mutex> g(lacat);
    proiectStiut = cheie;
}

std::string ProiectulNeanuntat() {
    std::string nume;
    {
        std::lock_guard<std::mutex> g(lacat);
        // Compared and copied under one lock, so the refusal names the same project that failed
        // the comparison.
        if (proiectStiut.empty() || proiectStiut == FaraProiect || proiectStiut == proiectCurent + "|" + amprentaCurenta)
            return {};
        nume = proiectCurent;
    }
    return std::string(ProiectAltul) + " " + AcumE(nume) + "; comanda nu a rulat: trimite-o din nou pentru proiectul acesta";
}

std::string AcumE(const std::string& nume) {
    return "(acum e " + (nume.empty() ? std::string("niciunul") : "\"" + intrare::Ecou(nume) + "\"") + ")";
}

}  // namespace legatura
