// The user's yes or no in a native alert, with the rule for an answer that comes too late: every
// road that acts on the user's consent asks through here.
#pragma once

#include <string>

namespace intrebare {

inline constexpr const char* RaspunsTarziu = "omul a raspuns dupa ce AI-ul nu mai astepta; nu s-a facut nimic";
// The reason given when the alert closed without the user's answer: Archicad closes it as it quits.
inline constexpr const char* FaraRaspuns = "Archicad se inchide: intrebarea s-a inchis fara raspunsul omului; nu s-a facut nimic";

// The reason a request ends with when the connection stopped waiting for it before its question
// was asked: the user is not asked what no one would hear.
inline constexpr const char* Neintrebat =
    "AI-ul nu mai astepta cand trebuia intrebat omul; nu l-am intrebat si nu s-a facut nimic";

// The notice a yes given too late leaves for the user (the log, the badge, the palette): nothing
// changed. `da` is the yes button's label.
std::string DaTarziu(const std::string& da);  // orice fir

// The notice a yes leaves for the user when another project was opened (or the project closed) while
// it was asked: nothing changed. `da` is the answer's label.
std::string DaAltProiect(const std::string& da);  // orice fir

// What came of a yes/no alert: yes, no, or none at all when Archicad closed it without a press.
enum class Alegere { Da, Nu, Inchisa };

// Asks in a yes/no alert ("Renunță" and `da`); throws raspuns::Eroare(Neintrebat) without asking
// when the connection no longer waits for the request that asks (its deadline passed meanwhile). A
// yes that comes after the connection stopped waiting throws raspuns::Eroare(RaspunsTarziu), the
// user told in a notice (DaTarziu) that nothing changed; a yes given after the project changed
// under the question throws as AcelasiProiect does.
Alegere Alege(const std::string& mare, const std::string& mic, const std::string& da);  // fir principal
// The same, true only for yes.
bool Intreaba(const std::string& mare, const std::string& mic, const std::string& da);  // fir principal
// Throws raspuns::Eroare with the project-changed refusal when the project open now is not the one
// the command began on (the user opened or closed one while asked), the user told in a notice
// (DaAltProiect) that the answer `da` changed nothing. Asked after every question of a road that acts
// on consent (the alert, the clicks in the plan), before acting.
void AcelasiProiect(const std::string& da);  // fir principal
// The connection no longer waits for the command running now.
bool NuMaiAsteapta();  // fir principal
// Throws raspuns::Eroare(motiv) when the connection no longer waits for the command running now
// (its work before consent outlasted the wait and the service heard "busy"): nothing was applied,
// and the same command sent again is answered with `motiv` rather than run again unheard.
void MaiAsteapta(const std::string& motiv);  // fir principal
// Throws raspuns::Eroare(RaspunsTarziu) when the connection no longer waits for the command
// running now. Every road that acts on the user's consent asks it right before acting.
void AiulAsteapta();  // fir principal

}  // namespace intrebare
