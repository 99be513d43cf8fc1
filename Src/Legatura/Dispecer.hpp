// What the connection knows of the layers above it, given when the add-on loads: the command table,
// through which it runs commands by name, and the step after a hello. It includes none of them.
#pragma once

#include <string>

namespace http {
class Client;
}

namespace legatura {

struct Transfer;

// A step that the connection runs itself (connection thread), around the hand-off or in place of
// it: takes a text (the parameters, or the main thread's answer) and gives the next one in `iesire`;
// false with `eroare` set ends the command with that error.
using PasComanda = bool (*)(const Transfer& t, const std::string& intrare, std::string* iesire,
                            std::string* eroare);  // firul legaturii

// How long the connection waits for a command that has no row (seconds).
inline constexpr int TermenImplicit = 45;

// What the connection reads of a command's row.
struct Pasi {
    int termen = TermenImplicit;   // seconds it waits for the main thread's answer
    PasComanda inainte = nullptr;  // before the hand-off; for a command of the connection thread, its whole work
    PasComanda dupa = nullptr;     // after a hand-off that succeeded
    bool peFirulLegaturii = false;
};

// The command table, as the connection calls it.
struct Dispecer {
    // Runs a command's handler on the main thread; throws raspuns::Eroare, also for an unknown name.
    std::string (*executa)(const std::string& nume, const std::string& parametri) = nullptr;  // fir principal
    // The row of `nume`, in `pasi`; false for a name no row has.
    bool (*gaseste)(const std::string& nume, Pasi* pasi) = nullptr;  // firul legaturii
};

// Given once when the add-on loads, before the connection starts (the table lives as long as the
// add-on); until then every command is unknown.
void FolosesteDispecerul(const Dispecer* d);  // fir principal

// What follows a hello the service answered (the update offer), on the connection thread; it may
// say hello again and replace `*sesiune`.
using DupaSalut = void (*)(http::Client& client, const std::string& cheie, std::string* sesiune,
                           const std::string& raspunsSalut);  // firul legaturii
// Given at load like the table; until then nothing follows a hello.
void FolosesteDupaSalut(DupaSalut pas);  // fir principal

}  // namespace legatura
