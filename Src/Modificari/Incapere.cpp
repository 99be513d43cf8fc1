/*
 * Makes a new zone either from a point, with its outline found from the walls, or from the corners
 * given in the request. The prepare step picks the mode, checks the name, number, height and
 * story, and writes the sentence. The creation starts from the zone defaults, sets the place or
 * the polygon, then the name and height, and hands back Archicad's code. The apply step turns that
 * code into text, with advice of its own for one particular refusal.
 */
#include "Modificari/Incapere.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari {

namespace {

constexpr GSErrCode kZonaRefuzata = -2130313112;

// Point mode: "punct" is exactly two numbers and "puncte" is absent.
bool DinPunct(const rapidjson::Value& op) {
    // The mere presence of "puncte" chooses the outline, even beside a valid "punct". A malformed
    // "punct" also falls through to the outline's checks and their refusal.
    if (op.HasMember("puncte")) return false;
    auto p = op.FindMember("punct");
    return p != op.MemberEnd() && p->value.IsArray() && p->value.Size() == 2 && p->value[0].IsNumber() && p->value[1].IsNumber();
}

}  // namespace

std::string incapere::Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (DinPunct(op)) {
        rec->dinPunct = true;
        rec->x1 = op["punct"][0].GetDouble();
        rec->y1 = op["punct"][1].GetDouble();
        if (!raspuns::InDepartare(rec->x1) || !raspuns::InDepartare(rec->y1)) return "coordonatele nu arată a metri";
    } else {
        if (std::string e = raspuns::ColturiContur(op, &rec->contur); !e.empty()) return e;
        // The sign of the area depends on the direction of the corners, so its size is compared. A
        // 0.05 by 0.1 m rectangle has 0.005 m² and is refused.
        if (std::abs(modelare::ArieSemnata(rec->contur)) < 0.01) return "conturul nu are arie (colțurile sunt pe o linie?)";
    }
    auto nume = op.FindMember("nume");
    if (nume == op.MemberEnd() || !nume->value.IsString() || nume->value.GetStringLength() == 0)
        return "la încăpere dai `nume` (de pildă „Dormitor”)";
    // Built with the explicit length, so a zero byte inside the name reaches the checks instead of
    // cutting the text short.
    const std::string dat(nume->value.GetString(), nume->value.GetStringLength());
    rec->numeZona = raspuns::Uni(dat);
    if (rec->numeZona.GetLength() > 255) return "numele e prea lung";
    if (std::string r = raspuns::NumeNou(dat, "`nume`"); !r.empty()) return r;
    auto numar = op.FindMember("numar");
    // A number that is missing or not a text is passed over without a refusal, and the zone takes
    // the one from the defaults.
    if (numar != op.MemberEnd() && numar->value.IsString()) {
        const std::string datul(numar->value.GetString(), numar->value.GetStringLength());
        rec->numarZona = raspuns::Uni(datul);
        if (rec->numarZona.GetLength() > 31) return "numărul e prea lung";
        if (std::string r = raspuns::NumeNou(datul, "`numar`"); !r.empty()) return r;
    }
    // 0 stands for "not given" and keeps the default height; a negative value is refused.
    rec->inaltime = Num(op, "inaltime", 0);
    if (rec->inaltime < 0 || rec->inaltime > 100) return "înălțimea nu arată a metri";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    std::string numarText = raspuns::Utf8(rec->numarZona);
    rec->descriere = "Încăpere nouă, etajul " + std::to_string(rec->etaj) + ": " + (numarText.empty() ? "" : numarText + " ") +
                     "„" + raspuns::Utf8(rec->numeZona) + "”, ";
    if (rec->dinPunct)
        rec->descriere += "conturul după pereți, din punctul (" + raspuns::MetriCuPunct(rec->x1, 2) + "; " +
                          raspuns::MetriCuPunct(rec->y1, 2) + ")";
    else
        rec->descriere += raspuns::MetriCuPunct(std::abs(modelare::ArieSemnata(rec->contur)), 2) + " m² (" +
                          std::to_string(rec->contur.size()) + " colțuri)";
    return {};
}

GSErrCode CreeazaIncapere(Operatie& rec) {
    modelare::ZonaNoua z;
    GSErrCode err = z.DinImplicite(rec.etaj);
    // A reference into the zone object, not a copy: the fields set here are the ones created, and
    // the new GUID is read through it afterwards.
    API_Element& e = z.e;
    if (err == NoError) {
        if (rec.dinPunct) {
            z.LaPunct(API_Coord{rec.x1, rec.y1});
        } else {
            e.zone.manual = true;
            // A failed polygon does not leave at once, but its code skips the creation below and
            // ends in the report.
            err = PoligonInMemo(rec.contur, e.zone.poly, z.memo);
            API_Coord m{0, 0};
            for (const auto& c : rec.contur) m = API_Coord{m.x + c.x, m.y + c.y};
            // The zone's position is the mean of its corners: (0,0), (4,0), (4,3), (0,3) add up to
            // (8,6), and a quarter of that is (2, 1.5). An empty outline divides by 1 instead of
            // 0.
            double n = rec.contur.empty() ? 1.0 : static_cast<double>(rec.contur.size());
            e.zone.pos = e.zone.refPos = API_Coord{m.x / n, m.y / n};
        }
        z.Nume(rec.numeZona, rec.numarZona.IsEmpty() ? GS::UniString(e.zone.roomNoStr) : rec.numarZona);
        if (rec.inaltime > 0) e.zone.roomHeight = rec.inaltime;
    }
    if (err == NoError) {
        bool faraContur = false;
        err = z.Creeaza(rec.dinPunct, faraContur);
        // The missing closed outline gets its own log entry, apart from the general one written
        // below when the creation fails.
        if (faraContur)
            jurnal::Eroare("modifica.incapere", "fara contur inchis", "punctul incaperii nu e inconjurat de pereti", "");
    }
    if (err != NoError) {
        EroareCreare("modifica.incapere", err, "ACAPI_Element_Create a refuzat incaperea");
        return err;
    }
    rec.guid = e.header.guid;
    return NoError;
}

std::string incapere::Aplica(Operatie& rec) {
    GSErrCode err = CreeazaIncapere(rec);
    // This code is answered with a way forward for the user; every other result goes through the
    // shared wording, where success is the empty text.
    if (err == kZonaRefuzata)
        return "Archicad a refuzat încăperea nouă. Se întâmplă în proiectele aduse din versiuni mai vechi de Archicad "
               "(într-un "
               "proiect nou merge); spune-i omului s-o deseneze cu unealta Zonă, iar tu poți apoi să-i pui numele și numărul "
               "(operația `zona`)";
    return Rezultat(err);
}

}  // namespace modificari
