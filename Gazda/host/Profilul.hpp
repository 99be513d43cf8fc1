// The host program's profile folder: $XDG_DATA_HOME (else ~/.local/share) + "/velto-gazda",
// private to the user; the keychain lives there.
#pragma once

#include <string>

namespace profilul {

std::string Dosar();  // created (0700) when missing; empty when there is no home
// Loads the keychain from the profile and keeps it there; empty text on success.
std::string PastreazaSeiful();
// Likewise the add-ons' user defaults.
std::string PastreazaValorileImplicite();

}  // namespace profilul
