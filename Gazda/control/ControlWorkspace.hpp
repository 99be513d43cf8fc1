// The control side of the desktop's workspace (Gazda/src/Workspace.cpp): what tests read.
#pragma once

#include <string>
#include <vector>

#include "Workspace.hpp"

namespace gazda::control {

std::vector<std::string> AdreseDeschise();  // every address handed to NSWorkspace_openURL, in order
void UitaAdreseleDeschise();

}  // namespace gazda::control
