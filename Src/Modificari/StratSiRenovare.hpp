// The keys every kind that makes new elements may carry: "strat" (the layer the new elements go
// to, made when missing) and "renovare" (their renovation status).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Modificari/Operatie.hpp"

namespace modificari {

// Checks "strat" and "renovare" after the kind accepted the operation; empty text, or the refusal.
// The layer is looked up now, noted into the effect being recorded, and the sentence says when it
// is to be made. A kind whose keys are all its own ("setare": a domain's "strat") is not checked here.
std::string CheiComune(const rapidjson::Value& operatie, Operatie* rec);  // fir principal
// Right before the record is applied: empty when the layer its "strat" names takes new elements as
// the earlier operations left it (there, or to be made), else why not; nothing is made then.
std::string StratulLePrimeste(const Operatie& rec);  // fir principal
// Puts the new elements of an applied record on its "strat" layer (made when missing) and gives
// them its "renovare" status; what does not take goes into the warning.
void PuneStratSiRenovare(Operatie& rec);  // fir principal

}  // namespace modificari
