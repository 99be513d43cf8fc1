/*
 * Holds the one work plan the user approved and decides whether a request may go ahead under it.
 * Activeaza fills the shared state, Acopera checks a request without touching the counters, and
 * Numara adds what the caller reports as applied, so a covered request needs both calls, in that
 * order. Acopera, Opreste and Descriere let Expirat end a plan whose time is up before they use
 * it. An ended plan loses only its active flag; its id and counters stay until the next Activeaza.
 * No lock guards the state, so these calls belong on the main thread.
 */
#include "Plan.hpp"

#include <cstring>

#include "Etaje.hpp"
#include "Raspuns.hpp"
#include "Jurnal.hpp"

namespace plan {

// The deadline given to Activeaza must come from this same clock, because Expirat compares the two
// directly. A steady clock also keeps a change of the system time from stretching or shortening a
// plan.
Clipa (*ceas)() = [] { return std::chrono::steady_clock::now(); };

namespace {

struct TipPlan {
    // Never null: TipCunoscut and NumeTip compare it with a std::string on every row. The array
    // size must therefore equal the number of rows, since a spare row would hold a null here.
    const char* tip;
    const char* fraza;  // null: the kind's own name
};

// The kinds "modifica" prepares itself, then "setare", then the modelling operations.
const TipPlan TipuriPlan[61] = {
    {"perete", "pereți noi"},
    {"usa", "uși noi"},
    {"fereastra", "ferestre noi"},
    {"stalp", "stâlpi noi"},
    {"scara", "scări noi"},
    {"placa", "plăci noi"},
    {"incapere", "încăperi (zone) noi"},
    {"zona", "numele și numărul încăperilor"},
    {"proprietate", "proprietăți ale elementelor"},
    {"muta", "mutarea și rotirea elementelor"},
    {"dimensiuni", "grosimi și înălțimi"},
    {"etaj", "numele și înălțimea etajelor"},
    {"etaj_nou", "etaje noi"},
    {"strat", "straturi (noi, ascunse, blocate)"},
    {"combinatie_straturi", "combinația de straturi activă"},
    {"hasura_implicita", "hașura implicită a uneltei Fill"},
    {"hasura", "hașura elementelor"},
    {"material", "materialul de construcție al elementelor"},
    {"compozit", "compozitul pereților și plăcilor"},
    {"clasificare", "clasificarea elementelor"},
    {"unitati", "unitățile de lucru"},
    {"grinda", "grinzi noi"},
    {"acoperis", "acoperișuri noi"},
    {"invelitoare", "învelitori (bolți) noi"},
    {"georeferentiere", "georeferențierea proiectului (Survey Point)"},
    {"obiect", "obiecte noi din bibliotecă (mobilier, echipamente, lămpi)"},
    {"setare", "setările proiectului (etaje, straturi, combinații, unități, Project Info, locație, implicite)"},
    {"pereti", "pereți noi pe contur sau pe axe"},
    {"gol_placa", "goluri în plăci"},
    {"acoperis_pante", "acoperișuri în ape"},
    {"copiaza", "copii (și pe alte etaje)"},
    {"multiplica", "multiplicări"},
    {"oglindeste", "oglindiri"},
    {"roteste", "rotiri"},
    {"scara_forma", "scări (drepte, în L, în U)"},
    {"scara_spirala", "scări elicoidale"},
    {"balustrada", "balustrade"},
    {"cota", "lanțuri de cote"},
    {"cota_grosime", "cote pe grosimea pereților"},
    {"cota_nivel", "cote de nivel"},
    {"text", "texte"},
    {"eticheta", "etichete"},
    {"sectiune", "secțiuni"},
    {"fatada", "fațade"},
    {"fatade", "fațade"},
    {"teren", "terenul (din punctele topo)"},
    {"perete_cortina", "pereți-cortină"},
    {"muta_perete", "mutarea pereților (și a celor legați de ei)"},
    {"uneste_incaperi", "unirea încăperilor (scoate pereții dintre ele)"},
    {"desparte_incapere", "despărțirea încăperilor"},
    {"reface_incaperi", "refacerea încăperilor după pereți"},
    {"cartus", "mastere cu cartușul RO"},
    {"plansa", "planșe noi în Layout Book"},
    {"desen", "desene puse pe planșe"},
    {"cotare_plan", "cotarea planurilor (lanțuri exterioare și interioare, încăperi, cote de nivel)"},
    {"cotare_vedere", "cote de nivel pe secțiuni și fațade"},
    {"acoperis_modifica", "schimbări la acoperișuri (pante, frontoane, streașini)"},
    {"vedere_noua", nullptr},
    {"umplere", "suprafețe hașurate noi (Fill)"},
    {"foaie_lucru", "foi de lucru noi și desenul din ele (linii, texte, axe)"},
    {"axe", "axe (linie de ax, bulină, etichetă)"},
};

// Kept out of the table because it follows its own rule: TipCunoscut knows it, but Acopera refuses
// it before looking at the plan's kinds.
constexpr const char* kSterge = "sterge";

Stare stare;

// The closing parenthesis belongs to the one the log messages open before calling this.
std::string Contoare() { return std::to_string(stare.folosite) + " elemente, " + std::to_string(stare.pasi) + " pasi)"; }

// Ends a plan whose time is up; true only when it ends it now.
bool Expirat() {
    // The deadline itself already counts as expired. Once the flag is cleared this returns false,
    // so the expiry is logged once: the first Acopera after it answers "expired", later ones "no
    // longer active".
    if (!stare.activ || ceas() < stare.expira) return false;
    jurnal::Scrie("plan " + stare.id + ": a expirat (" + Contoare());
    stare.activ = false;
    return true;
}

// A story as the user reads it: "2 (Etaj 2)", or the bare index when it has no name.
std::string NumeEtaj(Int16 etaj) {
    std::string nume;
    for (const etaje::Etaj& e : etaje::Etajele())
        if (e.index == etaj) nume = raspuns::Utf8(e.nume);
    return nume.empty() ? std::to_string(etaj) : std::to_string(etaj) + " (" + nume + ")";
}

}  // namespace

bool TipCunoscut(const std::string& tip) {
    if (tip == kSterge) return true;
    for (const TipPlan& t : TipuriPlan)
        if (tip == t.tip) return true;
    return false;
}

std::string NumeTip(const std::string& tip) {
    if (tip == kSterge) return "ștergeri";
    for (const TipPlan& t : TipuriPlan)
        if (tip == t.tip) return t.fraza != nullptr ? t.fraza : t.tip;
    return tip;
}

void Activeaza(const std::string& id, const std::string& titlu, const std::set<std::string>& tipuri, const std::set<Int16>& etaje,
               Int32 maxim, Clipa expira) {
    // Filled by position, so the values must follow the field order of Stare; the two zeros are
    // folosite and pasi.
    stare = Stare{true, id, titlu, tipuri, etaje, maxim, 0, 0, expira};
}

// The first failed check decides the sentence in *motiv, which must not be null and is left alone
// on success.
bool Acopera(const std::string& id, const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje, std::string* motiv) {
    if (Expirat()) {
        *motiv = "planul aprobat a expirat";
        return false;
    }
    if (!stare.activ || id != stare.id) {
        *motiv = "planul nu mai e activ";
        return false;
    }
    for (const std::string& tip : tipuri) {
        if (tip == kSterge) {
            *motiv = "ștergerea cere mereu confirmarea ta";
            return false;
        }
        if (stare.tipuri.count(tip) == 0) {
            *motiv = NumeTip(tip) + " nu erau în plan";
            return false;
        }
    }
    // An empty set means a plan for every story, so the stories of the request are then not looked
    // at.
    if (!stare.etaje.empty())
        for (Int16 etaj : etaje)
            if (stare.etaje.count(etaj) == 0) {
                *motiv = "etajul " + NumeEtaj(etaj) + " nu era în plan";
                return false;
            }
    // Each entry of tipuri counts as one operation, repeated kinds included: with 48 used of 50,
    // two more pass and three are refused. The sum is made in 64 bits so that it cannot overflow
    // Int32.
    if (static_cast<Int64>(stare.folosite) + static_cast<Int64>(tipuri.size()) > stare.maxim) {
        *motiv = "s-ar depăși cele " + std::to_string(stare.maxim) + " elemente aprobate";
        return false;
    }
    return true;
}

void Numara(const std::string& id, Int32 numar) {
    // Expiry is not tested here: work covered just before the deadline still counts while the flag
    // is set. An id of a replaced plan is ignored, so late work is not charged to the new one.
    if (!stare.activ || id != stare.id) return;
    stare.folosite += numar;
    stare.pasi += 1;
}

bool Opreste() {
    // A plan found out of time here is logged as expired, not as stopped, and the caller gets
    // false.
    if (!stare.activ || Expirat()) return false;
    jurnal::Scrie("plan " + stare.id + ": oprit (" + Contoare());
    stare.activ = false;
    return true;
}

std::string Descriere() {
    if (!stare.activ || Expirat()) return {};
    const auto ramas = std::chrono::duration_cast<std::chrono::nanoseconds>(stare.expira - ceas()).count();
    // Whole minutes plus one, so 59 seconds show as 1 and 90 seconds as 2. The clock is read again
    // after Expirat, so the time left may have just reached zero, which shows as 0.
    const long long minute = ramas > 0 ? ramas / 60'000'000'000LL + 1 : 0;
    return "„" + stare.titlu + "”: " + std::to_string(stare.pasi) + " pași făcuți, " + std::to_string(stare.folosite) + " din " +
           std::to_string(stare.maxim) + " elemente, mai are " + std::to_string(minute) + " minute.";
}

}  // namespace plan
