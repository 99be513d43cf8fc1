// The desktop's workspace: opening a web address in the user's default browser. Safe from any thread.
#pragma once

#include <string>

// Hands the address (UTF-8, as given: it is neither checked nor changed) to the desktop's opener,
// `xdg-open` found on $PATH, as its one argument, without a shell and without waiting for it; every
// address is recorded first. True when the opener started.
bool NSWorkspace_openURL(const std::string& url);
