// Reading a transfer file: the acceptance rules, the description the user agrees to, and the
// tolerant readers of the file's members.
#include <cmath>
#include <limits>
#include <new>

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include "Platforma.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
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
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::string Numarate(const Numaratoare& n) {
    std::string r;
    for (const auto& [fel, cite] : n)
        if (cite > 0) r += (r.empty() ? "" : ", ") + std::to_string(cite) + " " + fel;
    return r.empty() ? "nimic" : r;
}

std::string Amprenta(const std::string& continut) { return platforma::Sha256Hex(continut); }

std::string Citeste(const std::string& cale, rapidjson::Document& d, std::string* amprenta) {
    const std::wstring lat = platforma::Lat(cale);
    if (!platforma::EsteFisier(lat)) return "fișierul " + raspuns::Ghilimele(cale) + " nu există";
    if (platforma::Marime(lat) > MarimeMaxima) return "fișierul e prea mare (peste 1 GB)";
    const std::string nuPot = "nu pot citi fișierul " + raspuns::Ghilimele(cale);
    try {
        std::string continut;
        continut.reserve(static_cast<std::size_t>(platforma::Marime(lat)));
        if (!platforma::CitesteTot(lat, &continut)) return nuPot;
        if (amprenta != nullptr) *amprenta = Amprenta(continut);
        rapidjson::MemoryStream ms(continut.data(), continut.size());
        rapidjson::AutoUTFInputStream<unsigned, rapidjson::MemoryStream> in(ms, rapidjson::kUTF8);
        d.ParseStream<rapidjson::kParseDefaultFlags, rapidjson::AutoUTF<unsigned>>(in);
    } catch (const std::bad_alloc&) {
        return nuPot;
    }
    if (d.HasParseError() || !d.IsObject() || Sir(d, "format") != Format) return "nu e un fișier de transfer Velto";
    if (Int(d, "versiune_format", 0) >= 2)
        return "fișierul e făcut de un add-on VELTO mai nou (" + Curat(Sir(d, "addon")) + "): actualizează VELTO aici";
    auto el = d.FindMember("elemente");
    if (el == d.MemberEnd() || !el->value.IsArray()) return "fișierul n-are elemente";
    return "";
}

std::string Curat(const std::string& text) {
    std::string r;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            ++i;
            continue;
        }
        // „ (E2 80 9E) and ” (E2 80 9D) would end the sentence's own quotes.
        if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\x9E' || text[i + 2] == '\x9D')) {
            i += 3;
            continue;
        }
        r += text[i++];
    }
    return platforma::Primii(r, 80);
}

std::string Descrie(const rapidjson::Document& d) {
    Numaratoare numarate;
    if (const rapidjson::Value* el = raspuns::Membru(d, "elemente"); el != nullptr && el->IsArray())
        for (const auto& e : el->GetArray()) {
            std::string t = Sir(e, "t");
            if (FelCunoscut(t)) ++numarate[t];
        }
    std::size_t etaje = 0;
    const rapidjson::Value* at = raspuns::Membru(d, "atribute");
    const rapidjson::Value* et = at != nullptr ? raspuns::Membru(*at, "etaje") : nullptr;
    const rapidjson::Value* lista = et != nullptr ? raspuns::Membru(*et, "lista") : nullptr;
    if (lista != nullptr && lista->IsArray()) etaje = lista->Size();
    return "proiectul " + raspuns::Ghilimele(Curat(Sir(d, "proiect"))) + " din Archicad " +
           std::to_string(Int(d, "archicad", 0)) + " (scris " + Curat(Sir(d, "scris")) + "): " + std::to_string(etaje) +
           " etaje, " + Numarate(numarate);
}

}  // namespace fisier_transfer
