#include "Intrebare.hpp"

#include "Acord.hpp"
#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura/Predare.hpp"
#include "Raspuns/Eroare.hpp"

namespace intrebare {

std::string DaTarziu(const std::string& da) {
    return "ai răspuns „" + da + "” după ce AI-ul nu mai aștepta: nu s-a schimbat nimic; cere din nou dacă o vrei";
}

std::string DaAltProiect(const std::string& da) {
    return "ai răspuns „" + da +
           "”, dar între timp s-a schimbat proiectul deschis: nu s-a schimbat nimic; cere din nou dacă o vrei";
}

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
    if (!legatura::Revendica()) {
        // The question was asked in time, the yes came after the connection had answered busy: the
        // user is told that it did nothing, rather than left waiting for a change that will not come.
        acord::Anunta(DaTarziu(da));
        throw raspuns::Eroare(RaspunsTarziu);
    }
    AcelasiProiect(da);
    return Alegere::Da;
}

void AcelasiProiect(const std::string& da) {
    const std::string refuz = legatura::ProiectulCereriiSchimbat();
    if (refuz.empty()) return;
    jurnal::Scrie("dialog: proiectul s-a schimbat cat era intrebat omul; nu s-a facut nimic");
    // The notice first: the user learns it before the service does, as of every answer that did nothing.
    acord::Anunta(DaAltProiect(da));
    throw raspuns::Eroare(refuz);
}

bool Intreaba(const std::string& mare, const std::string& mic, const std::string& da) {
    return Alege(mare, mic, da) == Alegere::Da;
}

bool NuMaiAsteapta() { return legatura::CerereaParasita(); }

void MaiAsteapta(const std::string& motiv) {
    if (!legatura::CerereaParasita()) return;
    jurnal::Scrie("comanda parasita inainte de acord: " + motiv);
    legatura::SpuneMotivul();
    throw raspuns::Eroare(motiv);
}

void AiulAsteapta() {
    if (!legatura::Revendica()) throw raspuns::Eroare(RaspunsTarziu);
}

}  // namespace intrebare
