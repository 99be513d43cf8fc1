// Arbitrary bytes as the ids and the answers of commands, as the loop keeps and writes them: the
// memory of answered commands stays bounded whatever the ids' lengths and finds what it kept, and
// every answer written from outside text (an id, an error, a number of any bits) is JSON in UTF-8.
// An input is "id\0answer"; its length picks what the memory does with it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "Intrare.hpp"
#include "Legatura/Recente.hpp"
#include "Raspuns/Raspuns.hpp"

namespace {

// What the memory may hold: 256 digests and names, and answers of 16 MB at most.
constexpr std::size_t kMaxim = (16u << 20) + 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static legatura::Recente recente;  // lives across inputs, as the loop's does across commands
    const std::string text(reinterpret_cast<const char*>(date), marime);
    const std::size_t zero = text.find('\0');
    const std::string id = text.substr(0, zero);
    const std::string raspuns = zero == std::string::npos ? std::string() : text.substr(zero + 1);
    switch (marime % 3) {
        case 0:
            recente.Tine(id, true, raspuns);
            if (recente.Gaseste(id) == nullptr || recente.Gaseste(id)->luata != 0) std::abort();
            break;
        case 1:
            recente.InCurs(id, static_cast<std::int64_t>(marime) + 1, "");
            if (recente.Gaseste(id) == nullptr || recente.Gaseste(id)->luata == 0) std::abort();
            break;
        default:
            recente.Uita(id);
            if (recente.Gaseste(id) != nullptr) std::abort();
    }
    if (recente.Octeti() > kMaxim) std::abort();

    double numar = 0;
    std::memcpy(&numar, text.data(), std::min(sizeof numar, text.size()));
    const std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "comanda", intrare::Utf8Curat(id));
        raspuns::Cheie(w, "eroare", intrare::Ecou(raspuns));
        raspuns::Numar(w, "numar", numar, 3);
        w.Key("brut");
        w.Double(numar);
    });
    rapidjson::Document d;
    d.Parse<rapidjson::kParseValidateEncodingFlag>(corp.c_str(), corp.size());
    if (d.HasParseError()) std::abort();
    return 0;
}
