/*
 * Reports Archicad's zone area preferences as JSON and changes them from a request. Calculeaza
 * does the merge: it loads the host's record, lays the given members over it and builds the
 * sentence that describes them. Pregateste runs it on a scratch record for the sentence alone, and
 * Aplica runs it again on a freshly loaded record before saving, so preferences the request
 * doesn't name keep the values the host holds at that moment.
 */
#include "Setari/CalculZone.hpp"

#include <cmath>
#include <limits>

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/UnVerb.hpp"

namespace setari::calcul_zone {

using raspuns::Are;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Intreg32;
using raspuns::NumarFinit;
using raspuns::Refuzat;

namespace {

// Caps both the list a request may give and the pairs Citeste writes.
constexpr int kPraguri = 4;

// A threshold list that replaces the host's whole; "" or the refusal.
std::string Reduceri(const rapidjson::Value& lista, API_ZonePrefs* z, std::string* fraza) {
    if (!lista.IsArray() || lista.Size() > kPraguri)
        return "`reduceri` e o listă de cel mult 4 praguri {sub_inaltimea_m, se_socoteste_procent}";
    // Starting at 0 makes the first height positive, and each later one must exceed the one
    // before: 1.5 then 2.2 passes, while 2.2 then 2.2 is refused.
    double anterior = 0;
    int n = 0;
    for (const auto& prag : lista.GetArray()) {
        double h = 0;
        if (!NumarFinit(prag, "sub_inaltimea_m", &h) || h <= anterior || h > 10)
            return "pragurile `sub_inaltimea_m` cresc, între 0 și 10 m";
        int procent = -1;
        if (!Intreg32(prag, "se_socoteste_procent", &procent) || procent < 0 || procent > 100)
            return "`se_socoteste_procent` e de la 0 la 100";
        // Pairs go into the record as they are checked, so a refusal at the third leaves the first
        // two written; Calculeaza passes the refusal on and Aplica then stops before saving.
        z->heightLimits[n] = h;
        z->heightLimitPercents[n] = static_cast<unsigned char>(procent);
        raspuns::AdaugaTot(fraza, "sub " + raspuns::MetriCuVirgula(h, 2) + " m se socotește " + std::to_string(procent) + "%");
        anterior = h;
        ++n;
    }
    // The count is what shortens the list: with three host thresholds and one given, the second
    // and third slots keep their old numbers but fall outside it. An empty array gives 0.
    z->nrOfHeightLimits = static_cast<UInt8>(n);
    if (n == 0) raspuns::AdaugaTot(fraza, "fără reducere după înălțime");
    return {};
}

// A deduction percentage, when given; one out of range is refused rather than passed over.
std::string Procent(const rapidjson::Value& cerere, const char* cheie, const char* din, unsigned char* out, bool* luat,
                    std::string* fraza) {
    // An absent member leaves the record alone, so the host's percentage survives and `luat` isn't
    // raised.
    if (!Are(cerere, cheie)) return {};
    int p = -1;
    if (!raspuns::Intreg32Intre(cerere, cheie, 0, 100, &p)) return std::string("`") + cheie + "` e de la 0 la 100";
    *out = static_cast<unsigned char>(p);
    *luat = true;
    raspuns::AdaugaTot(fraza, std::string("din ") + din + " se scade " + std::to_string(p) + "%");
    return {};
}

// An area limit of the deduction, when given; a negative or non-number one is refused.
std::string Prag(const rapidjson::Value& cerere, const char* cheie, const char* ce, double* out, bool* luat, std::string* fraza) {
    if (!Are(cerere, cheie)) return {};
    double a = -1;
    if (!raspuns::NumarIntre(cerere, cheie, 0, std::numeric_limits<double>::infinity(), &a))
        return std::string("`") + cheie + "` e aria în m2, de la 0 în sus";
    *out = a;
    *luat = true;
    raspuns::AdaugaTot(fraza, std::string("se scad ") + ce + " peste " + raspuns::MetriCuVirgula(a, 2) + " m2");
    return {};
}

void Scade(const rapidjson::Value& cerere, const char* cheie, const char* ce, bool* out, bool* luat, std::string* fraza) {
    if (!Bool(cerere, cheie, out)) return;
    *luat = true;
    raspuns::AdaugaTot(fraza, std::string(*out ? "scade" : "nu scade") + " " + ce + " din arie");
}

}  // namespace

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    API_ZonePrefs z{};
    // If the host gives no preferences, the object still closes properly and holds just
    // `se_poate_schimba`.
    if (ACAPI_ProjectSetting_GetPreferences(&z, APIPrefs_ZonesID) == NoError) {
        w.Key("reduceri");
        w.StartArray();
        for (int i = 0; i < std::min<int>(z.nrOfHeightLimits, kPraguri); ++i) {
            w.StartObject();
            Cheie(w, "sub_inaltimea_m", z.heightLimits[i]);
            Cheie(w, "se_socoteste_procent", static_cast<int>(z.heightLimitPercents[i]));
            w.EndObject();
        }
        w.EndArray();
        Cheie(w, "scade_peretii", z.deductWalls);
        Cheie(w, "scade_peretii_procent", static_cast<int>(z.wallPercent));
        Cheie(w, "scade_peretii_peste_m2", z.wallAreaLimit);
        Cheie(w, "scade_stalpii", z.deductColumns);
        Cheie(w, "scade_stalpii_procent", static_cast<int>(z.columnPercent));
        Cheie(w, "scade_stalpii_peste_m2", z.columnAreaLimit);
    }
    Cheie(w, "se_poate_schimba", true);
    w.EndObject();
}

std::string Calculeaza(const rapidjson::Value& cerere, API_ZonePrefs* z, std::string* fraza) {
    *z = API_ZonePrefs{};
    if (ACAPI_ProjectSetting_GetPreferences(z, APIPrefs_ZonesID) != NoError) return "Archicad n-a dat preferințele zonelor";
    // Raised by whichever member is taken; if it is still false at the end, the request named no
    // change and is refused.
    bool luat = false;
    // FindMember needs an object, so any other JSON value skips the list.
    if (cerere.IsObject()) {
        if (auto r = cerere.FindMember("reduceri"); r != cerere.MemberEnd()) {
            if (std::string refuz = Reduceri(r->value, z, fraza); !refuz.empty()) return refuz;
            luat = true;
        }
    }
    Scade(cerere, "scade_peretii", "pereții", &z->deductWalls, &luat, fraza);
    Scade(cerere, "scade_stalpii", "stâlpii", &z->deductColumns, &luat, fraza);
    // Braces evaluate left to right, and all four calls finish before the loop looks at a result.
    // With both percentages out of range, the walls' refusal is returned because it comes first.
    for (std::string refuz : {Procent(cerere, "scade_peretii_procent", "pereți", &z->wallPercent, &luat, fraza),
                              Procent(cerere, "scade_stalpii_procent", "stâlpi", &z->columnPercent, &luat, fraza),
                              Prag(cerere, "scade_peretii_peste_m2", "pereții", &z->wallAreaLimit, &luat, fraza),
                              Prag(cerere, "scade_stalpii_peste_m2", "stâlpii", &z->columnAreaLimit, &luat, fraza)})
        if (!refuz.empty()) return refuz;
    if (!luat) return "la calcul_zone dai reduceri, scade_peretii sau scade_stalpii";
    return {};
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    API_ZonePrefs z{};
    // The lambda may hold `z` and `cerere` by reference because the merge runs before this call
    // returns.
    return PregatesteUnVerb(
        "calcul_zone", op, [&](std::string* fraza) { return Calculeaza(cerere, &z, fraza); },
        "Calculul ariei zonelor: ", " (se recalculează toate zonele)");
}

std::string Aplica(const rapidjson::Value& cerere, Op*) {
    API_ZonePrefs z{};
    std::string fraza;
    if (std::string refuz = Calculeaza(cerere, &z, &fraza); !refuz.empty()) return refuz;
    return Refuzat(ACAPI_ProjectSetting_SetPreferences(&z, APIPrefs_ZonesID));
}

}  // namespace setari::calcul_zone
