// Self-update of the add-on: checks and installs the signed packages the service offers.
// Safe from any thread.
#pragma once

#include <string>

namespace actualizare {

// The SHA-256 digest of `octeti` as 64 lower-case hexadecimal digits; empty when hashing fails.
std::string Sha256(const std::string& octeti);

}  // namespace actualizare
