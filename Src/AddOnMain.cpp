// The add-on's face towards Archicad: the four entry points, the menu, the module commands
// and the project events.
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
