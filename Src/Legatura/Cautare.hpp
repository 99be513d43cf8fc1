// The command "fisiere" on the connection thread: the user's consent to search (asked on the main
// thread, kept for the run or until the connection stops for a disconnect, a new key or the off
// switch), then the search of `fisiere`.
#pragma once

#include <string>

namespace legatura {

struct Transfer;

// The command's whole work; `parametri` is its JSON, the answer goes into `rezultat`.
bool CautaFisiere(const Transfer& t, const std::string& parametri, std::string* rezultat,
                  std::string* eroare);  // firul legaturii
// Forgets the consent to search the default folders and every named folder.
void UitaPermisiunileDeCautare();  // orice fir
// Whether the user allowed the default folders in this run (tests and the status).
bool CautareaPermisa();  // orice fir

}  // namespace legatura
