// The add-on's face towards Archicad: the four entry points, the menu, the module commands
// and the project events.
#include <cstdlib>
#include <cstring>

#include "Comenzi.hpp"
#include "Gazda.hpp"
#include "Resurse.hpp"

#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

VELTO_EXPORT API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    RSGetIndString(&envir->addOnInfo.name, 32000, 1, ACAPI_GetOwnResModule());
    RSGetIndString(&envir->addOnInfo.description, 32000, 2, ACAPI_GetOwnResModule());
    return APIAddon_Normal;
}

VELTO_EXPORT GSErrCode RegisterInterface() { return NoError; }

VELTO_EXPORT GSErrCode Initialize() { return NoError; }

VELTO_EXPORT GSErrCode FreeData() { return NoError; }

// For the host's command line: runs one command on the main thread, as the service would ask it.
// Returns 1 with the answer, or 0 with the error text; the text is the caller's to free.
VELTO_EXPORT int VeltoExecutaComanda(const char* nume, const char* parametri, char** raspuns) {
    std::string text;
    int ok = 1;
    try {
        text = comenzi::Executa(nume, parametri != nullptr ? parametri : "{}");
    } catch (const std::exception& e) {
        text = e.what();
        ok = 0;
    }
    *raspuns = strdup(text.c_str());
    return ok;
}
