// The user's off switch: a marker file beside the log, kept across restarts.
// Safe from any thread: this run's choice is kept under a lock.
#pragma once

#include <string>

namespace activare {

// The marker's path; empty without a log folder.
std::wstring Semnul();  // orice fir
bool Dezactivat();      // orice fir
// Switches the add-on off (true) or on (false) and says whether that will hold after a restart.
bool Seteaza(bool oprit);  // orice fir

}  // namespace activare
