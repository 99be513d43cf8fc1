// What the domains that know only "modifica" share: one merge of the request over the values the
// host holds, used by the prepare step to write the proposal and again by the apply step, so that
// the change lands on the host's values as they stand after consent.
#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari {

// The merge: fills its record from the host and the request and writes the sentence; "" or the
// refusal. It never writes to the host.
using Imbinare = std::function<std::string(std::string* fraza)>;  // fir principal

// Refuses every action but "modifica" ("la " + domain + ", `actiune` e modifica"); runs the merge
// and puts `inceput` + the sentence + `sfarsit` in the op's text.
std::string PregatesteUnVerb(const char* domeniu, Op* op, const Imbinare& imbina, const std::string& inceput,
                             const std::string& sfarsit = "");  // fir principal

}  // namespace setari
