// Reading a transfer file: the acceptance rules, the description the user agrees to, and the
// tolerant readers of the file's members.

#include <cmath>
#include <limits>
#include <new>

#include "FisierTransfer/FisierTransfer.hpp"
#include "Intrare.hpp"
#include "Legatura/Predare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Text.hpp"

namespace fisier_transfer {

namespace {

const char* const kFeluri[] = {"linie", "arc", "cerc", "polilinie", "hasura", "text"};

}  // namespace

bool FelCunoscut(const std::string& t) {
    for (const char* f : kFeluri)
        if (t == f) return true;
    return false;
}

namespace {

const rapidjson::Value* Membru(const rapidjson::Value* v, const char* cheie) {
    return v != nullptr ? raspuns::Membru(*v, cheie) : nullptr;
}

std::size_t Lungime(const rapidjson::Value* lista) { return Articole(lista).Numar(); }

}  // namespace

const API_ElemTypeID Tipuri2D[6] = {API_LineID, API_ArcID, API_CircleID, API_PolyLineID, API_HatchID, API_TextID};

double Nr(const rapidjson::Value& v, const char* cheie, double implicit) {
    const rapidjson::Value* m = raspuns::Membru(v, cheie);
    return m != nullptr && m->IsNumber() ? m->GetDouble() : implicit;
}

int Int(const rapidjson::Value& v, const char* cheie, int implicit) {
    const rapidjson::Value* m = raspuns::Membru(v, cheie);
    return m != nullptr && m->IsInt() ? m->GetInt() : implicit;
}

bool Punct(const rapidjson::Value& v, API_Coord& p) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    p = API_Coord{v[0].GetDouble(), v[1].GetDouble()};
    return raspuns::InDepartare(p.x) && raspuns::InDepartare(p.y);
}

std::string Numarate(const Numaratoare& n) {
    std::string r;
    for (const auto& [fel, cite] : n)
        if (cite > 0) r += (r.empty() ? "" : ", ") + std::to_string(cite) + " " + fel;
    return r.empty() ? "nimic" : r;
}

void OpresteDacaParasita() {
    if (legatura::CerereaParasita()) throw raspuns::Eroare(legatura::kOcupat);
}

std::string Amprenta(const std::string& continut) { return platforma::Sha256Hex(continut); }

std::string Citeste(const std::string& cale, rapidjson::Document& d, std::string* amprenta, Pentru pentru) {
    const std::wstring lat = platforma::Lat(cale);
    if (!platforma::EsteFisier(lat)) return "fișierul " + raspuns::Ghilimele(cale) + " nu există";
    if (platforma::Marime(lat) > MarimeMaxima) return "fișierul e prea mare (peste 1 GB)";
    const std::string nuPot = "nu pot citi fișierul " + raspuns::Ghilimele(cale);
    std::uint64_t marime = 0;
    const platforma::Fisier f = platforma::DeschideCitire(lat, &marime);
    if (!f) return nuPot;
    if (marime > MarimeMaxima) return "fișierul e prea mare (peste 1 GB)";
    // Read once, as it is parsed, never past the size that was checked.
    Parsat p = Parsat::Nu;
    try {
        p = Parseaza(f.get(), marime, d, amprenta, pentru == Pentru::Import ? &cale : nullptr);
    } catch (const std::bad_alloc&) {
        return nuPot;
    } catch (const raspuns::Eroare& e) {
        return e.what();  // no one waits for it any more
    }
    if (p == Parsat::NuSeCiteste) return nuPot;
    if (p != Parsat::Da || !d.IsObject() || Sir(d, "format") != Format) return "nu e un fișier de transfer Velto";
    if (Int(d, "versiune_format", 0) >= 2)
        return "fișierul e făcut de un add-on VELTO mai nou (" + Curat(Sir(d, "addon")) + "): actualizează VELTO aici";
    // A list is read as such only when it is an array (see Parseaza).
    if (!d.HasMember("elemente")) return "fișierul n-are elemente";
    return "";
}

namespace {

// The code point of the valid UTF-8 sequence at `i` and its length in `*n`; -1 (one byte) when the
// bytes there are no valid sequence.
long CodLa(const std::string& t, std::size_t i, std::size_t* n) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = b(i);
    *n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (*n == 1) return c < 0x80 ? c : -1;
    if (i + *n > t.size() || !intrare::Utf8Valid(t.substr(i, *n))) {
        *n = 1;
        return -1;
    }
    long cp = c & (0xFF >> (*n + 1));
    for (std::size_t k = 1; k < *n; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
    return cp;
}

bool Control(long cp) { return raspuns::RupeRandul(static_cast<char32_t>(cp)); }
bool Invizibil(long cp) { return raspuns::Invizibil(static_cast<char32_t>(cp)); }

// What a sentence the user agrees to must not show as it is: the controls, the format characters, and
// every double quote mark, any of which could seem to end the sentence's own quotes.
bool Ascuns(long cp) {
    return Control(cp) || Invizibil(cp) || cp == '"' || cp == 0x201C || cp == 0x201D || cp == 0x201E || cp == 0x201F ||
           cp == 0x00AB || cp == 0x00BB;
}

}  // namespace

std::string Curat(const std::string& text) {
    std::string r;
    for (std::size_t i = 0, n = 1; i < text.size(); i += n) {
        const long cp = CodLa(text, i, &n);
        if (cp < 0 || Ascuns(cp)) continue;
        r.append(text, i, n);
    }
    return platforma::Primii(r, 80);
}

std::string NumeScris(const std::string& text) {
    std::string r;
    for (std::size_t i = 0, n = 1; i < text.size(); i += n) {
        const long cp = CodLa(text, i, &n);
        if (cp < 0 || Invizibil(cp)) continue;
        if (Control(cp))
            r += ' ';
        else
            r.append(text, i, n);
    }
    const std::size_t inceput = r.find_first_not_of(' ');
    return inceput == std::string::npos ? std::string() : r.substr(inceput, r.find_last_not_of(' ') - inceput + 1);
}

std::string Descrie(const rapidjson::Document& d) {
    Numaratoare numarate;
    Articole elemente(raspuns::Membru(d, "elemente"));
    Veghe veghe;
    for (std::string t; elemente.UrmatorulFel(t);) {
        veghe();
        if (FelCunoscut(t)) ++numarate[t];
    }
    const rapidjson::Value* at = raspuns::Membru(d, "atribute");
    const std::size_t etaje = Lungime(Membru(Membru(at, "etaje"), "lista"));
    // The layers and pens the file brings are said as well: an import of attributes alone is no "nothing".
    const std::size_t straturi = Lungime(Membru(at, "straturi"));
    const std::size_t creioane = Lungime(Membru(Membru(at, "creioane"), "creioane"));
    std::string atribute = std::to_string(etaje) + " etaje, ";
    if (straturi > 0) atribute += std::to_string(straturi) + " straturi, ";
    if (creioane > 0) atribute += std::to_string(creioane) + " creioane, ";
    return "proiectul " + raspuns::Ghilimele(Curat(Sir(d, "proiect"))) + " din Archicad " +
           std::to_string(Int(d, "archicad", 0)) + " (scris " + Curat(Sir(d, "scris")) + "): " + atribute + Numarate(numarate);
}

}  // namespace fisier_transfer
