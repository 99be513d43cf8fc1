// Arbitrary bytes as the open project, read by every read command: whatever the project holds (far
// coordinates, names of any bytes, broken shapes), each answer is JSON. An input the host's reader
// refuses runs nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"

namespace {

// The read commands, with the parameters that make them read the most.
const char* const kCitiri[][2] = {
    {"context", "{}"},   {"rezumat", "{}"},   {"elemente", R"({"tamplarie":true})"},
    {"materiale", "{}"}, {"suprafete", "{}"}, {"cote", "{}"},
    {"contururi", "{}"}, {"atribute", "{}"},  {"preferinte", "{}"},
    {"geo", "{}"},       {"planse", "{}"},    {"foi", "{}"},
    {"harta_sub", "{}"}, {"setari", "{}"},
};

bool Pregatit() {
    gazda::control::SeteazaFirulPrincipal();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const bool gata = Pregatit();
    (void)gata;
    if (gazda::control::IncarcaProiectDinText(std::string(reinterpret_cast<const char*>(date), marime)) != NoError) return 0;
    for (const auto& [nume, parametri] : kCitiri) {
        std::string raspuns;
        try {
            raspuns = comenzi::Executa(nume, parametri);
        } catch (const std::exception&) {
            continue;  // a refusal is an error answer the loop writes itself
        }
        rapidjson::Document d;
        d.Parse(raspuns.c_str(), raspuns.size());
        if (d.HasParseError() || !d.IsObject()) std::abort();
    }
    return 0;
}
