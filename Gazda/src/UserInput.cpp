/*
 * Answers point and line prompts with the next queued click: after the null check and Intrare, the
 * prompt goes to gazda::Clic and the answer into pos. Esc returns APIERR_CANCEL and leaves the
 * caller's structure as it was.
 */
#include "UserInput.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "Model.hpp"

namespace gazda {
// Dialog.cpp: the next answer of the people queue to a click prompt; none for Esc.
std::optional<API_Coord> Clic(const std::string& prompt);
}  // namespace gazda

namespace {

// A prompt that fills all 256 bytes has no terminator, so the length is bounded by the array.
std::string Prompt(const char (&prompt)[256]) { return std::string(prompt, strnlen(prompt, sizeof prompt)); }

}  // namespace

GSErrCode ACAPI_UserInput_GetPoint(API_GetPointType* pointInfo, void*, void*) {
    if (pointInfo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = gazda::Intrare("ACAPI_UserInput_GetPoint"); err != NoError) return err;
    std::optional<API_Coord> c = gazda::Clic(Prompt(pointInfo->prompt));
    if (!c) return APIERR_CANCEL;
    pointInfo->pos = API_Coord3D{c->x, c->y, 0};
    return NoError;
}

GSErrCode ACAPI_UserInput_GetLine(API_GetLineType* lineInfo, void*) {
    if (lineInfo == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = gazda::Intrare("ACAPI_UserInput_GetLine"); err != NoError) return err;
    std::optional<API_Coord> c = gazda::Clic(Prompt(lineInfo->prompt));
    if (!c) return APIERR_CANCEL;
    // A click carries only x and y; the line's end takes its height from the start point.
    lineInfo->pos = API_Coord3D{c->x, c->y, lineInfo->startCoord.z};
    return NoError;
}
