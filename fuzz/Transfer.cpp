// Arbitrary bytes as a transfer file: read and tested, described, proposed with its effect recorded,
// and when accepted built into an empty project inside one undoable step. No crash; a refusal is one of the reader's; the digest
// is of every byte; the step closes whatever the file holds, so the next one opens.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Control.hpp"
#include "Efect.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Platforma/Platforma.hpp"

namespace {

std::string Cale() {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    return platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Temporar)) + "/velto-fuzz-transfer.velto";
}

bool RefuzCunoscut(const std::string& r, const std::string& cale) {
    return r == "nu e un fișier de transfer Velto" || r == "fișierul n-are elemente" ||
           r.rfind("fișierul e făcut de un add-on VELTO mai nou (", 0) == 0 || r == "nu pot citi fișierul „" + cale + "”";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const std::string cale = Cale();
    const std::string octeti(reinterpret_cast<const char*>(date), marime);
    {
        platforma::Fisier f(std::fopen(cale.c_str(), "wb"));
        if (!f || std::fwrite(octeti.data(), 1, octeti.size(), f.get()) != octeti.size()) std::abort();
    }
    rapidjson::Document d;
    std::string amprenta;
    const std::string r = fisier_transfer::Citeste(cale, d, &amprenta);
    if (amprenta != platforma::Sha256Hex(octeti)) std::abort();
    if (!r.empty()) {
        if (!RefuzCunoscut(r, cale)) std::abort();
        return 0;
    }
    (void)fisier_transfer::Descrie(d);
    {
        // The proposal, as the consent roads prepare it: every look-up noted into an effect.
        efect::Efect e;
        efect::Inregistrare inregistrare(e);
        (void)fisier_transfer::Cuprinde(d);
    }
    std::string rezumat;
    ACAPI_CallUndoableCommand(
        "VELTO: fuzz", [&]() -> GSErrCode { return fisier_transfer::Importa(d, rezumat).empty() ? NoError : APIERR_GENERAL; });
    if (ACAPI_CallUndoableCommand("VELTO: dupa", []() -> GSErrCode { return NoError; }) != NoError) std::abort();
    // Each file into an empty project; an empty one is cheap to make.
    if (gazda::control::AreSchimbariNesalvate()) gazda::control::ProiectNou();
    return 0;
}
