/*
 * Decides whether a file name, a folder and a full path can be used for writing, and watches for
 * changes at that path while the user is being asked. The checks return an empty string to accept,
 * otherwise the refusal sentence. NoteazaInlocuirea stores the fingerprint made by CeEsteLa when
 * the change is proposed; after the yes, SchimbataDupaIntrebare takes a new one and compares the
 * two, so the stored string must be kept unaltered in between.
 */
#include "Setari/Cadru/NumeFisier.hpp"

#include <algorithm>
#include <cstring>

#include "Efect.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari {

using raspuns::Ghilimele;

namespace {

// The parameter is unsigned because a plain char may be signed: the UTF-8 bytes of "ă" would then
// be negative, pass the `< 0x20` test and count as control characters.
bool Control(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool AreControl(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return Control(static_cast<unsigned char>(c)); });
}

char MicaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SeTermina(const std::string& s, const char* coada) {
    std::size_t n = std::strlen(coada);
    if (s.size() < n) return false;
    return std::equal(s.end() - static_cast<std::ptrdiff_t>(n), s.end(), coada,
                      [](char a, char b) { return MicaAscii(a) == MicaAscii(b); });
}

}  // namespace

std::string NumeFisierRefuzat(const std::string& nume) {
    // size() counts bytes, so a name made only of two-byte letters reaches the limit of 120 at 60
    // letters.
    if (nume.empty() || nume.size() > NumeFisierMaxim) return NumeFisierGresit;
    if (nume.find_first_of("\\/:*?\"<>|") != std::string::npos || AreControl(nume)) return NumeFisierGresit;
    // Catches "." and "..", which name folders, and longer runs of dots.
    if (nume.find_first_not_of('.') == std::string::npos) return NumeFisierGresit;
    // Windows drops a trailing space or dot, so the file would end up under a different name from
    // the one given.
    if (nume.back() == ' ' || nume.back() == '.') return NumeFisierGresit;
    return raspuns::NumeNou(nume, "`nume`");
}

std::string FaraExtensia(const std::string& nume, std::initializer_list<const char*> proprii) {
    // The name must be longer than the extension, so ".tpl" alone stays whole instead of becoming
    // empty. At most one extension goes: "a.tpl.tpl" gives "a.tpl".
    for (const char* ext : proprii)
        if (nume.size() > std::strlen(ext) && SeTermina(nume, ext)) return nume.substr(0, nume.size() - std::strlen(ext));
    return nume;
}

std::string DosarRefuzat(const std::string& unde, std::string& dosar) {
    if (AreControl(unde)) return "`unde` nu poate avea caractere de control";
    if (!unde.empty() && unde.front() != '/') return "`unde` e o cale întreagă, de la / (nu " + Ghilimele(unde) + ")";
    // An empty `unde` is not passed to CaleAbsoluta; it stays empty and is refused just below as a
    // folder that does not exist.
    std::string normalizat = unde.empty() ? "" : platforma::Ingust(platforma::CaleAbsoluta(platforma::Lat(unde)));
    if (normalizat.empty() || !platforma::EsteDosar(platforma::Lat(normalizat)))
        return "folderul " + Ghilimele(normalizat.empty() ? unde : normalizat) + " nu există";
    dosar = normalizat;
    return "";
}

std::string PoateScrie(const std::string& cale, bool suprascrie) {
    // This comes before `suprascrie` is looked at, so even an agreed overwrite cannot reach the
    // open project.
    if (const std::string deschis = proiect::CaleaProiectului(); !deschis.empty() && platforma::AcelasiFisier(cale, deschis))
        return Ghilimele(cale) + " e chiar fișierul proiectului deschis: alt `nume` sau alt `unde`";
    const std::wstring lata = platforma::Lat(cale);
    if (!platforma::Exista(lata)) return "";
    if (!suprascrie) return "există deja " + Ghilimele(cale) + ": alt `nume` sau `suprascrie`: true (cu acordul omului)";
    // A link passes whatever it leads to, since the link itself is what gets replaced; a folder is
    // refused even with `suprascrie`.
    if (!platforma::EsteLegatura(cale) && !platforma::EsteFisier(lata))
        return Ghilimele(cale) + " nu e un fișier și nu se înlocuiește: alt `nume`";
    return "";
}

std::string CeEsteLa(const std::string& cale) {
    platforma::DespreIntrare d;
    if (!platforma::Despre(cale, &d)) return "";
    return std::to_string(d.dispozitiv) + ":" + std::to_string(d.inod) + ":" + std::to_string(d.mod) + ":" +
           std::to_string(d.marime) + ":" + std::to_string(d.secunde) + "." + std::to_string(d.nanosecunde);
}

std::string SchimbataDupaIntrebare(const std::string& cale, const std::string& vazuta) {
    const std::string acum = CeEsteLa(cale);
    // Two empty values are equal too: nothing was there before and nothing is there now.
    if (acum == vazuta) return "";
    if (vazuta.empty())
        return "cât aștepta întrebarea a apărut fișierul " + Ghilimele(cale) + ", pe care nu l-ai văzut; nu s-a scris nimic";
    return "fișierul " + Ghilimele(cale) + " s-a schimbat cât aștepta întrebarea; nu s-a scris nimic";
}

std::string NoteazaInlocuirea(const std::string& cale, std::string* vazuta) {
    *vazuta = CeEsteLa(cale);
    // One subject for the file however its folder is spelt, so that two operations writing it meet.
    const std::wstring lata = platforma::Lat(cale);
    // Only the folder is made canonical and the last part of the path is kept as given, so a link
    // is recorded under its own name and not under its target's.
    const std::string dosar = platforma::Canonica(platforma::Ingust(platforma::Parinte(lata)));
    const std::string fisier =
        "fișierul " + Ghilimele(dosar.empty() ? cale : platforma::Uneste(dosar, platforma::Ingust(platforma::NumeDinCale(lata))));
    efect::Citit(fisier, vazuta->empty() ? "lipsă" : *vazuta, vazuta->empty());
    efect::Schimba(fisier, vazuta->empty() ? "scris" : "înlocuit");
    if (vazuta->empty()) return "";
    efect::FaraUndo();
    if (platforma::EsteLegatura(cale)) {
        efect::Sterge("legătura " + Ghilimele(cale), "înlocuit");
        return "; înlocuiește legătura existentă " + Ghilimele(cale) + " (fișierul spre care duce rămâne cum e)";
    }
    efect::Sterge("fișierul " + Ghilimele(cale), "înlocuit");
    return "; înlocuiește fișierul existent " + Ghilimele(cale);
}

}  // namespace setari
