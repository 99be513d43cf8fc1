#include "Modificari/Clic.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "Etaje.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::clic {

namespace {

constexpr std::size_t kNumeMaxim = 120;
constexpr double kDirectieMinima = 0.001;  // metres from the place to the direction's click

// The part's name as the input bar can show it: ASCII only, at most 120 bytes.
std::string NumeInPrompt(const GS::UniString& nume) {
    std::string r;
    for (char c : raspuns::Utf8(nume))
        if (static_cast<unsigned char>(c) < 128) r += c;
    return r.substr(0, kNumeMaxim);
}

void Alege(Operatie& rec) {
    etaje::InPlanLa(rec.etaj);  // what fails here does not stop the clicks
    API_GetPointType punct{};
    std::snprintf(punct.prompt, sizeof punct.prompt, "VELTO: clic unde pui %s (mijlocul lui). Esc = nu-l pun.",
                  NumeInPrompt(rec.nume).c_str());
    if (ACAPI_UserInput_GetPoint(&punct) != NoError) {
        rec.motivSarit = "omul a renunțat (Esc) la clicul pentru loc";
        return;
    }
    rec.x1 = punct.pos.x;
    rec.y1 = punct.pos.y;
    API_GetLineType linie{};
    std::snprintf(linie.prompt, sizeof linie.prompt, "%s", "VELTO: clic incotro priveste fata obiectului. Esc = nerotit.");
    linie.startCoord = punct.pos;
    if (ACAPI_UserInput_GetLine(&linie) == NoError) {
        double dx = linie.pos.x - punct.pos.x, dy = linie.pos.y - punct.pos.y;
        if (std::hypot(dx, dy) > kDirectieMinima) rec.unghi = std::atan2(dy, dx) * 180.0 / M_PI + 90.0;
    }
    rec.descriere += "; ales cu clic: (" + raspuns::MetriCuPunct(rec.x1, 2) + "; " + raspuns::MetriCuPunct(rec.y1, 2) +
                     "), rotit " + raspuns::MetriCuPunct(rec.unghi, 2) + "°";
}

}  // namespace

void Alege(std::vector<Operatie>& lista) {
    for (Operatie& rec : lista)
        if (rec.clic) Alege(rec);
}

}  // namespace modificari::clic
