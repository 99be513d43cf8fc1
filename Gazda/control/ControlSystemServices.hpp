// The control side of the system services (Gazda/src/SystemServices.cpp): what tests set and read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SystemServices.hpp"

namespace gazda::control {

// The verdict of the code-signature check for every bundle: by default none is signed.
struct VerdictSemnatura {
    enum class Fel { Nesemnat, Invalida, Valida };
    Fel fel = Fel::Nesemnat;
    OSStatus cod = 0;    // Invalida: the validation status
    std::string echipa;  // Valida: the team identifier; empty for none
};
void SemnaturaDeCod(const VerdictSemnatura& verdict);
std::vector<std::string> SemnaturiVerificate();  // the bundle paths checked, in order

// The Trash: the next `deCate` moves to it fail (-1: always; 0: none).
void EsueazaCosul(int deCate);
// Runs `lucru` once, right after the next move to the Trash (a test stops the process there).
void DupaCos(std::function<void()> lucru);
// Administrator rights: granted runs the tool as the user would with rights; refused answers 1.
void DrepturiDeAdministrator(bool date);
std::vector<std::vector<std::string>> RulariCaAdministrator();  // tool then arguments, in order
// Runs `lucru` once, right after the next tool run with the rights has ended (a test stops the
// process there).
void DupaAdministrator(std::function<void()> lucru);

void UitaServiciileSistemului();  // back to the defaults, records cleared

}  // namespace gazda::control
