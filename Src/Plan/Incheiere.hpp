// The command "plan_incheie": the assistant ends the plan it worked under and learns what it used.
#pragma once

#include <string>

namespace plan {

// "plan_incheie"; never refuses with an error: a wrong or stale id gets the "not active" answer.
std::string Incheie(const std::string& parametri);  // fir principal

}  // namespace plan
