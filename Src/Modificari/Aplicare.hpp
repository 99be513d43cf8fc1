// Applying an agreed "modifica" request: every record in one undoable step, then the answer.
#pragma once

#include <string>
#include <vector>

#include "Modificari/Operatie.hpp"

namespace modificari {

// The consent road a request took, for its applied answer.
enum class Acord { Chat, Plan, Dialog };

// How many elements the operation makes or changes, as a work plan counts them.
Int32 Elemente(const Operatie& op);  // orice fir
// Every story the operation makes or changes elements on.
std::vector<Int16> EtajeleAtinse(const Operatie& op);  // fir principal

// The apply stage of an agreed request: one undoable step "VELTO: N modificări", the records
// marked to run outside it after it, the plan's count, markers, the log, the notice (chat only)
// and the applied answer.
std::string AplicaCererea(std::vector<Operatie>& lista, Acord acord, const std::string& planId, bool inPlan,
                          const std::string& motivPlan);  // fir principal

}  // namespace modificari
