// Arbitrary bytes as the project file an attribute import brings pen sets, line types, fills and zone
// categories from: proposed with its effect recorded, as the consent roads prepare it, and when the
// proposal agrees, applied inside one undoable step over what the project has of the same names. No
// crash; a refusal is a text; the step closes whatever the file holds, so the next one opens.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "Control.hpp"
#include "Efect.hpp"
#include "Fisiere.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"
#include "Setari/ImportAtribute.hpp"

namespace {

namespace ia = setari::import_atribute;

// The source's path, named by a file search's id as the assistant names it.
std::string Cale() {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    const std::string cale = platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Temporar)) + "/velto-fuzz-sursa.pln";
    std::lock_guard<std::mutex> g(fisiere::lacat);
    fisiere::caiDupaId["f1"] = platforma::Lat(cale);
    return cale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const std::string cale = Cale();
    {
        platforma::Fisier f(std::fopen(cale.c_str(), "wb"));
        if (!f || std::fwrite(date, 1, marime, f.get()) != marime) std::abort();
    }
    rapidjson::Document operatie;
    operatie.Parse(R"({"tip":"setare","sectiune":"import_atribute","actiune":"importa","sursa":"f1","suprascrie":true})");
    setari::Op op;
    op.sectiune = "import_atribute";
    op.actiune = "importa";
    std::string refuz;
    {
        efect::Efect e;
        efect::Inregistrare inregistrare(e);
        refuz = ia::Pregateste(operatie, &op);
    }
    if (refuz.empty() && op.propunere.empty()) std::abort();
    if (refuz.empty())
        ACAPI_CallUndoableCommand("VELTO: fuzz",
                                  [&]() -> GSErrCode { return ia::Aplica(operatie, &op).empty() ? NoError : APIERR_GENERAL; });
    if (ACAPI_CallUndoableCommand("VELTO: dupa", []() -> GSErrCode { return NoError; }) != NoError) std::abort();
    // Each source against an empty project; an empty one is cheap to make.
    if (gazda::control::AreSchimbariNesalvate()) gazda::control::ProiectNou();
    return 0;
}
