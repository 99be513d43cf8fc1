#include "Intrebare.hpp"

#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura/Predare.hpp"
#include "Raspuns/Eroare.hpp"

namespace intrebare {

// The alert answers the button pressed, 1 "Renunță" or 2 `da`; 0 when it closed without a press.
Alegere Alege(const std::string& mare, const std::string& mic, const std::string& da) {
    if (legatura::CerereaParasita()) {
        jurnal::Scrie("dialog: neintrebat, AI-ul nu mai astepta");
        throw raspuns::Eroare(Neintrebat);
    }
    const Int16 buton = DGAlert(-2, GS::UniString("VELTO"), GS::UniString(mare), GS::UniString(mic), GS::UniString("Renunță"),
                                GS::UniString(da), GS::UniString());
    jurnal::Scrie("dialog: raspuns " + std::to_string(buton));
    if (buton == 0) return Alegere::Inchisa;
    if (buton != 2) return Alegere::Nu;
    AiulAsteapta();
    return Alegere::Da;
}

bool Intreaba(const std::string& mare, const std::string& mic, const std::string& da) {
    return Alege(mare, mic, da) == Alegere::Da;
}

void AiulAsteapta() {
    if (!legatura::Revendica()) throw raspuns::Eroare(RaspunsTarziu);
}

}  // namespace intrebare
