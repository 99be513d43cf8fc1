/*
 * Reads and changes the project's working, calculation and dimension units. The tables translate
 * between the names used in JSON and Archicad's enum values, in both directions. For a change,
 * Calculeaza loads the current preferences into a Schimbari, lays the request's values over them
 * through Lucru, Calcul and CoteDin, and flags each group that changed. Pregateste runs it only to
 * obtain the proposal phrase; Aplica runs it again on freshly read preferences and sends just the
 * flagged groups to Archicad. Those three group functions return "" when they took something, "-"
 * when the group held nothing to take, and otherwise the refusal.
 */
#include "Setari/Unitati.hpp"

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/UnVerb.hpp"

namespace setari::unitati {

using raspuns::Are;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Intreg32;
using raspuns::Refuzat;

namespace {

// One table row. Being a template on the enum, it lets the compiler reject a length table used
// with an area field.
template <class E>
struct Unitate {
    const char* nume;
    E valoare;
};

// These tables serve both reading and changing, so a name written by Citeste from a table can be
// sent back in a request.
constexpr Unitate<API_LengthTypeID> Lungimi[] = {
    {"m", API_Meter}, {"dm", API_Decimeter}, {"cm", API_Centimeter}, {"mm", API_Millimeter}};
constexpr Unitate<API_AreaTypeID> Arii[] = {{"m2", API_SqMeter}, {"cm2", API_SqCentimeter}, {"mm2", API_SqMillimeter}};
constexpr Unitate<API_VolumeTypeID> Volume[] = {
    {"m3", API_CubicMeter}, {"l", API_Liter}, {"cm3", API_CubicCentimeter}, {"mm3", API_CubicMillimeter}};
constexpr Unitate<API_AngleTypeID> Unghiuri[] = {
    {"grade", API_DecimalDegree}, {"grade_minute_secunde", API_DegreeMinSec}, {"gon", API_Grad}, {"radiani", API_Radian}};

// The refusal texts repeat the names from the tables by hand: a row added to or removed from a
// table needs the same change here.
constexpr const char* kLungime = "lungimea e m, dm, cm sau mm";
constexpr const char* kArie = "aria e m2, cm2 sau mm2";
constexpr const char* kVolum = "volumul e m3, l, cm3 sau mm3";
constexpr const char* kUnghi = "unghiul e grade, grade_minute_secunde, gon sau radiani";

// The name of a host value, or "alta (N)" for one outside the table.
template <class E, std::size_t N>
std::string Nume(const Unitate<E> (&tabel)[N], E valoare) {
    for (const auto& u : tabel)
        if (u.valoare == valoare) return u.nume;
    // This text is for display only; sent back in a request it is refused, because Din knows just
    // the names in the table.
    return "alta (" + std::to_string(static_cast<int>(valoare)) + ")";
}

// The host value of a name, compared byte for byte.
template <class E, std::size_t N>
bool Din(const Unitate<E> (&tabel)[N], const std::string& nume, E* out) {
    for (const auto& u : tabel)
        if (nume == u.nume) {
            *out = u.valoare;
            return true;
        }
    // For an unknown name `*out` is left untouched, so the current unit survives.
    return false;
}

// A unit named by the member, when it is a non-empty text; "" or the refusal.
template <class E, std::size_t N>
std::string UnitateDin(const rapidjson::Value& grup, const char* cheie, const Unitate<E> (&tabel)[N], E* out, bool* schimbat,
                       const std::string& refuz) {
    std::string nume = raspuns::TextIntreg(grup, cheie);
    // A unit that is not given is no error: the current one stays and `schimbat` is not raised.
    if (nume.empty()) return {};
    // `schimbat` is raised for any accepted name, even one equal to the current unit, so asking
    // for "mm" where mm is already set still counts as a change.
    if (!Din(tabel, nume, out)) return refuz;
    *schimbat = true;
    return {};
}

}  // namespace

// Decimals: a JSON integer from 0 to 5 when present and not null.
std::string Zecimale(const rapidjson::Value& obiect, const char* cheie, Int16* out, bool* schimbat) {
    if (!Are(obiect, cheie)) return {};
    int z = -1;
    // Both ends are allowed: 0 and 5 pass, 6 is refused and leaves `*out` and `*schimbat` as they
    // were.
    if (!raspuns::Intreg32Intre(obiect, cheie, 0, 5, &z)) return std::string("`") + cheie + "` e de la 0 la 5";
    *out = static_cast<Int16>(z);
    *schimbat = true;
    return {};
}

namespace {

void Format(raspuns::Scriitor& w, const char* cheie, const API_LengthDimFormat& f) {
    w.Key(cheie);
    w.StartObject();
    Cheie(w, "unitate", Nume(Lungimi, f.lengthUnit));
    Cheie(w, "zecimale", static_cast<int>(f.decimals));
    w.EndObject();
}

// Ties a JSON key to a field of API_DimensionPrefs through a pointer to member, so Citeste and
// CoteDin walk the same list and a new row reaches both.
struct Cota {
    const char* cheie;
    API_LengthDimFormat API_DimensionPrefs::*format;
};
// Area dimensions are not in this table: their unit is an area type kept in separate fields, so
// both users of the table handle "arie" on their own.
constexpr Cota Cote[] = {{"liniare", &API_DimensionPrefs::linear},     {"de_nivel", &API_DimensionPrefs::level},
                         {"de_cota", &API_DimensionPrefs::elevation},  {"usi_ferestre", &API_DimensionPrefs::doorWindow},
                         {"parapet", &API_DimensionPrefs::sillHeight}, {"radiale", &API_DimensionPrefs::radial}};

// All eight calls in the braced list run, left to right, before the loop looks at the first
// result. With "lungime": "cm" and "zecimale_lungime": 9, the unit is already cm in `*u` when the
// decimals are refused. That does not reach Archicad, because `*u` is the caller's copy and Aplica
// returns on a refusal before setting anything.
std::string Lucru(const rapidjson::Value& g, API_WorkingUnitPrefs* u, std::string* fraza) {
    bool schimbat = false;
    for (std::string r :
         {UnitateDin(g, "lungime", Lungimi, &u->lengthUnit, &schimbat, kLungime),
          UnitateDin(g, "arie", Arii, &u->areaUnit, &schimbat, kArie),
          UnitateDin(g, "volum", Volume, &u->volumeUnit, &schimbat, kVolum),
          UnitateDin(g, "unghi", Unghiuri, &u->angleUnit, &schimbat, kUnghi),
          Zecimale(g, "zecimale_lungime", &u->lenDecimals, &schimbat), Zecimale(g, "zecimale_arie", &u->areaDecimals, &schimbat),
          Zecimale(g, "zecimale_volum", &u->volumeDecimals, &schimbat),
          Zecimale(g, "zecimale_unghi", &u->angleDecimals, &schimbat)})
        if (!r.empty()) return r;
    // The phrase is built after the new values are in place, so it shows the resulting units,
    // including those the request did not mention.
    if (schimbat)
        raspuns::AdaugaTot(fraza, "unitățile de lucru: " + Nume(Lungimi, u->lengthUnit) + " (" + std::to_string(u->lenDecimals) +
                                      " zec.), " + Nume(Arii, u->areaUnit) + " (" + std::to_string(u->areaDecimals) + " zec.), " +
                                      Nume(Unghiuri, u->angleUnit));
    // "-" keeps an empty group apart from success, which is ""; Calculeaza skips such a group
    // without flagging it.
    return schimbat ? "" : "-";
}

// Follows the same pattern as Lucru, evaluation order included, but has no angle and adds one
// switch.
std::string Calcul(const rapidjson::Value& g, API_CalcUnitPrefs* c, std::string* fraza) {
    bool schimbat = false;
    for (std::string r :
         {UnitateDin(g, "lungime", Lungimi, &c->lengthUnit, &schimbat, kLungime),
          UnitateDin(g, "arie", Arii, &c->areaUnit, &schimbat, kArie),
          UnitateDin(g, "volum", Volume, &c->volumeUnit, &schimbat, kVolum),
          Zecimale(g, "zecimale_lungime", &c->lenDecimals, &schimbat), Zecimale(g, "zecimale_arie", &c->areaDecimals, &schimbat),
          Zecimale(g, "zecimale_volum", &c->volumeDecimals, &schimbat)})
        if (!r.empty()) return r;
    // Bool returns whether a value was taken, not the value itself, so an explicit false also
    // counts as a change.
    if (Bool(g, "valorile_afisate_in_calcul", &c->useDisplayedValues)) schimbat = true;
    if (schimbat)
        raspuns::AdaugaTot(
            fraza, "unitățile de calcul: " + Nume(Arii, c->areaUnit) + " cu " + std::to_string(c->areaDecimals) + " zecimale");
    return schimbat ? "" : "-";
}

std::string CoteDin(const rapidjson::Value& g, API_DimensionPrefs* d, std::string* fraza) {
    bool schimbat = false;
    // Kinds of dimension missing from the request are skipped and keep their current format.
    for (const Cota& c : Cote) {
        const rapidjson::Value* m = raspuns::Membru(g, c.cheie);
        if (m == nullptr) continue;
        // A reference into `*d`, so the unit and decimals are written straight into the caller's
        // preferences.
        API_LengthDimFormat& f = d->*c.format;
        bool luat = false;
        std::string refuz = UnitateDin(*m, "unitate", Lungimi, &f.lengthUnit, &luat,
                                       std::string("cotele ") + c.cheie + ": unitatea e m, dm, cm sau mm");
        // Decimals are looked at only once the unit is accepted, so the unit's refusal comes
        // first. "liniare" with "cm" and 2 adds "cotele liniare: cm, 2 zecimale" to the phrase.
        if (refuz.empty()) refuz = Zecimale(*m, "zecimale", &f.decimals, &luat);
        if (!refuz.empty()) return refuz;
        schimbat = true;
        raspuns::AdaugaTot(fraza, std::string("cotele ") + c.cheie + ": " + Nume(Lungimi, f.lengthUnit) + ", " +
                                      std::to_string(f.decimals) + " zecimale");
    }
    // Same steps as in the loop, with the area table and the separate `areaUnit` and
    // `areaDecimals` fields.
    if (const rapidjson::Value* m = raspuns::Membru(g, "arie"); m != nullptr) {
        bool luat = false;
        std::string refuz = UnitateDin(*m, "unitate", Arii, &d->areaUnit, &luat, "cotele de arie: unitatea e m2, cm2 sau mm2");
        if (refuz.empty()) refuz = Zecimale(*m, "zecimale", &d->areaDecimals, &luat);
        if (!refuz.empty()) return refuz;
        schimbat = true;
        raspuns::AdaugaTot(fraza,
                           "cotele de arie: " + Nume(Arii, d->areaUnit) + ", " + std::to_string(d->areaDecimals) + " zecimale");
    }
    return schimbat ? "" : "-";
}

// The group of that name, when the request gives it as an object.
const rapidjson::Value* Grup(const rapidjson::Value& cerere, const char* cheie) {
    const rapidjson::Value* g = raspuns::Membru(cerere, cheie);
    // A group of another JSON type counts as absent. A request holding only "lucru": "m" therefore
    // ends in the refusal of Calculeaza that asks for at least one group.
    return g != nullptr && g->IsObject() ? g : nullptr;
}

}  // namespace

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    API_WorkingUnitPrefs u{};
    // Each of the three groups is written only if Archicad returns its preferences; after a failed
    // read the key is missing, so zeros never pass for real settings.
    if (ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID) == NoError) {
        w.Key("lucru");
        w.StartObject();
        Cheie(w, "lungime", Nume(Lungimi, u.lengthUnit));
        Cheie(w, "zecimale_lungime", static_cast<int>(u.lenDecimals));
        Cheie(w, "arie", Nume(Arii, u.areaUnit));
        Cheie(w, "zecimale_arie", static_cast<int>(u.areaDecimals));
        Cheie(w, "volum", Nume(Volume, u.volumeUnit));
        Cheie(w, "zecimale_volum", static_cast<int>(u.volumeDecimals));
        Cheie(w, "unghi", Nume(Unghiuri, u.angleUnit));
        Cheie(w, "zecimale_unghi", static_cast<int>(u.angleDecimals));
        w.EndObject();
    }
    API_CalcUnitPrefs c{};
    if (ACAPI_ProjectSetting_GetPreferences(&c, APIPrefs_CalcUnitsID) == NoError) {
        w.Key("calcul");
        w.StartObject();
        Cheie(w, "lungime", Nume(Lungimi, c.lengthUnit));
        Cheie(w, "zecimale_lungime", static_cast<int>(c.lenDecimals));
        Cheie(w, "arie", Nume(Arii, c.areaUnit));
        Cheie(w, "zecimale_arie", static_cast<int>(c.areaDecimals));
        Cheie(w, "volum", Nume(Volume, c.volumeUnit));
        Cheie(w, "zecimale_volum", static_cast<int>(c.volumeDecimals));
        Cheie(w, "valorile_afisate_in_calcul", c.useDisplayedValues);
        w.EndObject();
    }
    API_DimensionPrefs d{};
    if (ACAPI_ProjectSetting_GetPreferences(&d, APIPrefs_DimensionsID) == NoError) {
        w.Key("cote");
        w.StartObject();
        // Writes one object per row of the table, under the same keys that CoteDin accepts in a
        // request.
        for (const Cota& k : Cote) Format(w, k.cheie, d.*k.format);
        w.Key("arie");
        w.StartObject();
        Cheie(w, "unitate", Nume(Arii, d.areaUnit));
        Cheie(w, "zecimale", static_cast<int>(d.areaDecimals));
        w.EndObject();
        w.EndObject();
    }
    Cheie(w, "se_pot_schimba", true);
    w.EndObject();
}

std::string Calculeaza(const rapidjson::Value& cerere, Schimbari* s) {
    *s = Schimbari{};
    // All three sets are read even when the request touches one, and a single failed read refuses
    // the whole request. Starting from current values is what lets a partial request work: giving
    // only "lungime" keeps the present decimals and the other units.
    if (ACAPI_ProjectSetting_GetPreferences(&s->lucru, APIPrefs_WorkingUnitsID) != NoError ||
        ACAPI_ProjectSetting_GetPreferences(&s->calcul, APIPrefs_CalcUnitsID) != NoError ||
        ACAPI_ProjectSetting_GetPreferences(&s->cote, APIPrefs_DimensionsID) != NoError)
        return "Archicad n-a dat preferințele";
    std::string parti;
    // One step per group: its key, the function that takes it over, and the flag that tells Aplica
    // to write it. The lambdas hold references to `parti` and `s`, which is sound because they are
    // called only within this function.
    struct Pas {
        const char* cheie;
        std::function<std::string(const rapidjson::Value&)> ia;
        bool* schimbat;
    };
    const Pas pasi[] = {{"lucru", [&](const rapidjson::Value& g) { return Lucru(g, &s->lucru, &parti); }, &s->lucruSchimbat},
                        {"calcul", [&](const rapidjson::Value& g) { return Calcul(g, &s->calcul, &parti); }, &s->calculSchimbat},
                        {"cote", [&](const rapidjson::Value& g) { return CoteDin(g, &s->cote, &parti); }, &s->coteSchimbate}};
    // The order of the steps is also the order of the parts in the phrase, since each function
    // appends to `parti`.
    for (const Pas& p : pasi) {
        const rapidjson::Value* g = Grup(cerere, p.cheie);
        if (g == nullptr) continue;
        std::string r = p.ia(*g);
        if (r == "-") continue;  // nothing taken from the group
        // The flag is set only after this check, so a refused group is never marked as changed.
        if (!r.empty()) return r;
        *p.schimbat = true;
    }
    // Reached when the groups are missing, and also when they are there but empty, as with
    // "lucru": {}.
    if (!s->lucruSchimbat && !s->calculSchimbat && !s->coteSchimbate)
        return "la unitati dai măcar unul din grupurile: lucru, calcul, cote";
    s->fraza = "Unități — " + parti;
    return {};
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    Schimbari s;
    return PregatesteUnVerb(
        "unitati", op,
        [&](std::string* fraza) {
            // After a refusal the copied phrase is empty, because Calculeaza resets `s` at its
            // start and fills `fraza` only at its end. `s` is dropped after the call; nothing is
            // set in Archicad at this stage.
            std::string r = Calculeaza(cerere, &s);
            *fraza = s.fraza;
            return r;
        },
        "");
}

std::string Aplica(const rapidjson::Value& cerere, Op* op) {
    Schimbari s;
    // Computed anew instead of carried over from Pregateste, so a setting changed in the meantime,
    // and not named in the request, is kept and not overwritten with an older value.
    if (std::string refuz = Calculeaza(cerere, &s); !refuz.empty()) return refuz;
    // The groups are set one after another and the first refusal from Archicad ends the call: if
    // `calcul` is refused, `cote` is not tried.
    if (s.lucruSchimbat)
        if (std::string r = Refuzat(ACAPI_ProjectSetting_SetPreferences(&s.lucru, APIPrefs_WorkingUnitsID)); !r.empty()) return r;
    if (s.calculSchimbat)
        if (std::string r = Refuzat(ACAPI_ProjectSetting_SetPreferences(&s.calcul, APIPrefs_CalcUnitsID)); !r.empty()) return r;
    // What follows concerns only dimensions, so a request without them is finished here.
    if (!s.coteSchimbate) return {};
    if (std::string r = Refuzat(ACAPI_ProjectSetting_SetPreferences(&s.cote, APIPrefs_DimensionsID)); !r.empty()) return r;
    API_DimensionPrefs inapoi{};
    // Archicad can accept the call and still keep its old dimension units, so the values are read
    // back. A difference in the compared fields, for example cm asked and mm read, gives a note
    // and not a refusal, as the call itself succeeded. If the read fails, no note is added.
    if (ACAPI_ProjectSetting_GetPreferences(&inapoi, APIPrefs_DimensionsID) == NoError &&
        (inapoi.linear.lengthUnit != s.cote.linear.lengthUnit || inapoi.linear.decimals != s.cote.linear.decimals ||
         inapoi.level.lengthUnit != s.cote.level.lengthUnit || inapoi.areaUnit != s.cote.areaUnit))
        op->nota =
            "Archicad n-a luat unitățile cotelor (le ține în standardul de cotare): omul le schimbă din Options > Project "
            "Preferences > Dimensions";
    return {};
}

}  // namespace setari::unitati
