// The service key: the form a key has, and its one item in the keychain. Nothing here keeps
// state between calls, and no function writes the key to the log. Safe from any thread.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace cheie {

// Values that belong to the service.
inline constexpr char Prefix[] = "vlt";                  // how every key begins
inline constexpr char Serviciu[] = "Velto-ai Archicad";  // the keychain item's service and label
inline constexpr char Cont[] = "velto";                  // the keychain item's account
inline constexpr char Portal[] = "velto.ai";             // where a user finds the key

// At least 20 bytes: the prefix, eight characters, "_" or "." at index 11, then the rest; only
// ASCII letters, digits and "+", "-", ".", "_", "~".
bool FormaBuna(const std::string& text);  // orice fir

// The key to use, or empty: the test key of the environment when a test service is named
// (VELTO_SERVER set and VELTO_CHEIE_PROBA of 1 to 254 bytes), else the keychain's.
std::string Citeste();  // orice fir
// The keychain's key without trailing NUL, line feed, carriage return and space; empty when
// there is none or the keychain refused.
std::string CitesteDinSeif();  // orice fir
// Stores the key, replacing the item's data or creating the item; true on success.
bool Salveaza(const std::string& cheie);  // orice fir
// True when no key is left: the item was deleted or there was none.
bool Sterge();  // orice fir
// The query that names the item: generic password, the service, the account.
SecItemQuery Interogare();  // orice fir

}  // namespace cheie
