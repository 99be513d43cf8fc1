/*
 * Reads and changes the project's place record: coordinates, altitude, north, time zone and the
 * moment for the sun. Calculeaza starts from the host's current record, overwrites only what the
 * request gives and adds a phrase for each change. Pregateste runs it for the phrase and drops the
 * record; Aplica runs it again on the record as it then stands and sends the result to the host.
 * Members that the request leaves out therefore keep the values they have at apply time.
 */
#include "Setari/Locatie.hpp"

#include <cstdio>
#include <regex>

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/UnVerb.hpp"

namespace setari::locatie {

using raspuns::Are;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Intreg32;
using raspuns::NumarFinit;
using raspuns::Refuzat;

namespace {

constexpr double kPi = 3.141592653589793;

// North and the sun angles are radians in the host's record and degrees in requests and answers;
// latitude and longitude are passed on unchanged.
double Grade(double radiani) { return radiani * 180 / kPi; }
double Radiani(double grade) { return grade * kPi / 180; }

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2024 and in 2000,
// but 28 in 1900, which divides by 100 and not by 400.
int ZileInLuna(int an, int luna) {
    static const int zile[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bisect = (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
    return luna == 2 && bisect ? 29 : zile[luna - 1];
}

// A number member in [min, max] when present and not null: 1 taken, 0 absent, -1 refused.
int Interval(const rapidjson::Value& cerere, const char* cheie, double min, double max, double* out) {
    if (!Are(cerere, cheie)) return 0;
    return raspuns::NumarIntre(cerere, cheie, min, max, out) ? 1 : -1;
}

}  // namespace

bool DataOra(const std::string& text, API_PlaceInfo* loc) {
    // The time is optional only as a whole, so an hour without minutes does not match. The digit
    // counts are bounded, which keeps the conversions below from overflowing.
    static const std::regex kForma(R"(([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?: ([0-9]{1,2}):([0-9]{1,2}))?)");
    std::smatch m;
    if (!std::regex_match(text, m, kForma)) return false;
    int an = std::stoi(m[1]), luna = std::stoi(m[2]), zi = std::stoi(m[3]);
    int ora = m[4].matched ? std::stoi(m[4]) : 0, minut = m[5].matched ? std::stoi(m[5]) : 0;
    // The month is tested before the day because ZileInLuna may not be called with a month outside
    // the table.
    if (an < 1900 || an > 2200 || luna < 1 || luna > 12 || zi < 1 || zi > ZileInLuna(an, luna)) return false;
    if (ora > 23 || minut > 59) return false;
    // The record is touched only from here on, after every check, so a refused text leaves it
    // unchanged.
    loc->year = static_cast<UInt16>(an);
    loc->month = static_cast<UInt16>(luna);
    loc->day = static_cast<UInt16>(zi);
    loc->hour = static_cast<UInt16>(ora);
    loc->minute = static_cast<UInt16>(minut);
    // Cleared so that the seconds of the earlier moment do not stay behind.
    loc->second = 0;
    return true;
}

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    API_PlaceInfo p{};
    // If the host gives no record, the answer is an empty object.
    if (ACAPI_GeoLocation_GetPlaceSets(&p) == NoError) {
        Cheie(w, "latitudine", p.latitude);
        Cheie(w, "longitudine", p.longitude);
        Cheie(w, "altitudine_m", p.altitude);
        Cheie(w, "nord_grade", Grade(p.north));
        Cheie(w, "fus_orar_minute", static_cast<int>(p.timeZoneInMinutes));
        Cheie(w, "ora_de_vara", p.summerTime);
        char data[64];
        // Padded with zeros into the form that DataOra accepts, for example 2024-06-05 09:30.
        std::snprintf(data, sizeof data, "%04u-%02u-%02u %02u:%02u", unsigned{p.year}, unsigned{p.month}, unsigned{p.day},
                      unsigned{p.hour}, unsigned{p.minute});
        Cheie(w, "data_ora_soare", std::string(data));
        // The sun angles are only reported; Calculeaza takes no request for them.
        Cheie(w, "soare_azimut_grade", Grade(p.sunAngXY));
        Cheie(w, "soare_inaltime_grade", Grade(p.sunAngZ));
    }
    w.EndObject();
}

// `fraza` must come in empty, because its emptiness at the end is the test for a request without
// changes. On a refusal `p` may already hold some of the new values and must not be used.
std::string Calculeaza(const rapidjson::Value& cerere, API_PlaceInfo* p, std::string* fraza) {
    using raspuns::MetriCuVirgula;
    *p = API_PlaceInfo{};
    if (ACAPI_GeoLocation_GetPlaceSets(p) != NoError) return "Archicad n-a dat locul proiectului";
    double v = 0;
    switch (Interval(cerere, "latitudine", -90, 90, &v)) {
        case -1:
            return "`latitudine` e în grade, între -90 și 90";
        case 1:
            // The phrase is built before the assignment, while the record still has the old value
            // to show.
            raspuns::AdaugaTot(fraza, "latitudine " + MetriCuVirgula(p->latitude, 5) + " → " + MetriCuVirgula(v, 5));
            p->latitude = v;
            break;
        default:
            break;
    }
    switch (Interval(cerere, "longitudine", -180, 180, &v)) {
        case -1:
            return "`longitudine` e în grade, între -180 și 180";
        case 1:
            raspuns::AdaugaTot(fraza, "longitudine " + MetriCuVirgula(p->longitude, 5) + " → " + MetriCuVirgula(v, 5));
            p->longitude = v;
            break;
        default:
            break;
    }
    switch (Interval(cerere, "altitudine_m", -500, 9000, &v)) {
        case -1:
            return "`altitudine_m` e în metri";
        case 1:
            raspuns::AdaugaTot(fraza, "altitudine " + MetriCuVirgula(v, 2) + " m");
            p->altitude = v;
            break;
        default:
            break;
    }
    switch (Interval(cerere, "nord_grade", -360, 360, &v)) {
        case -1:
            return "`nord_grade` e unghiul nordului în grade";
        case 1:
            // The old north is turned into degrees for the phrase and the new one into radians for
            // the record: 90 is stored as about 1.5708.
            raspuns::AdaugaTot(fraza, "nordul " + MetriCuVirgula(Grade(p->north), 2) + "° → " + MetriCuVirgula(v, 2) + "°");
            p->north = Radiani(v);
            break;
        default:
            break;
    }
    if (Are(cerere, "fus_orar_minute")) {
        int fus = 0;
        // The range runs from 12 hours behind Greenwich to 14 hours ahead, which also fits the
        // 16-bit field.
        if (!Intreg32(cerere, "fus_orar_minute", &fus) || fus < -720 || fus > 840)
            return "`fus_orar_minute` e diferența față de Greenwich (România: 120)";
        p->timeZoneInMinutes = static_cast<Int16>(fus);
        raspuns::AdaugaTot(fraza, "fusul orar " + std::to_string(fus) + " min");
    }
    if (Bool(cerere, "ora_de_vara", &p->summerTime))
        raspuns::AdaugaTot(fraza, std::string("ora de vară: ") + DaNu(p->summerTime));
    // A date without a time also replaces the hour and minute of the current record, with 00:00.
    if (std::string data = raspuns::TextIntreg(cerere, "data_ora_soare"); !data.empty()) {
        if (!DataOra(data, p)) return "`data_ora_soare` e „AAAA-LL-ZZ HH:MM”, ora locului";
        raspuns::AdaugaTot(fraza, "soarele la " + data);
    }
    if (fraza->empty())
        return "la locatie dai măcar unul din: latitudine, longitudine, altitudine_m, nord_grade, fus_orar_minute, ora_de_vara, "
               "data_ora_soare";
    return {};
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    // Scratch record: only the phrase leaves this function.
    API_PlaceInfo p{};
    return PregatesteUnVerb(
        "locatie", op, [&](std::string* fraza) { return Calculeaza(cerere, &p, fraza); }, "Locul proiectului: ");
}

std::string Aplica(const rapidjson::Value& cerere, Op*) {
    API_PlaceInfo p{};
    std::string fraza;
    // Calculated anew instead of being kept from the proposal, so changes made to other members in
    // between are not overwritten. The phrase is not needed here.
    if (std::string refuz = Calculeaza(cerere, &p, &fraza); !refuz.empty()) return refuz;
    return Refuzat(ACAPI_GeoLocation_ChangePlaceSets(&p));
}

}  // namespace setari::locatie
