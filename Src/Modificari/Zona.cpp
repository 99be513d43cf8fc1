/*
 * Renames or renumbers one existing zone. The first step checks the new texts against the lengths
 * the second can copy, reports the old name or number to efect and writes the sentence; the second
 * reads the zone again by its guid and changes just the fields flagged in the record.
 */
#include "Modificari/Zona.hpp"

#include <algorithm>

#include "Efect.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modificari::zona {

std::string Pregateste(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    if (e.header.type.typeID != API_ZoneID) return "elementul nu e o zonă (încăpere)";
    std::string fraza =
        "Zona " + raspuns::Utf8(GS::UniString(e.zone.roomNoStr)) + " „" + raspuns::Utf8(GS::UniString(e.zone.roomName)) + "”:";
    auto nume = op.FindMember("nume");
    if (nume != op.MemberEnd() && nume->value.IsString()) {
        rec->schimbaNumele = true;
        const std::string dat(nume->value.GetString(), nume->value.GetStringLength());
        rec->numeZona = GS::UniString(dat);
        // Counted in the string's own units, not in bytes, to match the 255 that Aplica copies.
        if (rec->numeZona.GetLength() > 255) return "numele e prea lung";
        if (std::string r = raspuns::NumeNou(dat, "`nume`"); !r.empty()) return r;
        fraza += " nume → „" + raspuns::Utf8(rec->numeZona) + "”";
    }
    auto numar = op.FindMember("numar");
    if (numar != op.MemberEnd() && numar->value.IsString()) {
        rec->schimbaNumarul = true;
        const std::string datul(numar->value.GetString(), numar->value.GetStringLength());
        rec->numarZona = GS::UniString(datul);
        if (rec->numarZona.GetLength() > 31) return "numărul e prea lung";
        if (std::string r = raspuns::NumeNou(datul, "`numar`"); !r.empty()) return r;
        fraza += " număr → „" + raspuns::Utf8(rec->numarZona) + "”";
    }
    // Values that are not texts were passed over above, so a lone `numar` given as the number 12
    // ends here; it has to be "12".
    if (!rec->schimbaNumele && !rec->schimbaNumarul) return "la zonă dai `nume` și/sau `numar`";
    // A later operation that finds the room by what it is called now would find it no more.
    if (rec->schimbaNumele)
        efect::Schimba("încăperea " + raspuns::Ghilimele(raspuns::Utf8(GS::UniString(e.zone.roomName))), "redenumit");
    // Effects are reported after the checks, so a refused operation reports none.
    if (rec->schimbaNumarul) efect::Schimba("încăperea nr. " + raspuns::Utf8(GS::UniString(e.zone.roomNoStr)), "redenumit");
    rec->descriere = fraza;
    return {};
}

std::string Aplica(Operatie& rec) {
    API_Element e{};
    e.header.guid = rec.guid;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Cod(err);
    // The mask starts empty and the change writes only the fields marked in it, so the rest of the
    // zone is left alone.
    API_Element masca{};
    if (rec.schimbaNumele) {
        GS::ucsncpy(e.zone.roomName, rec.numeZona.ToUStr(), 255);
        // The terminator is set by hand, not left to the copy: a 7-unit name gets it at index 7, a
        // 255-unit one at 255.
        e.zone.roomName[std::min<std::size_t>(rec.numeZona.GetLength(), 255)] = 0;
        ACAPI_SetMaskField(masca.zone.roomName);
    }
    if (rec.schimbaNumarul) {
        GS::ucsncpy(e.zone.roomNoStr, rec.numarZona.ToUStr(), 31);
        e.zone.roomNoStr[std::min<std::size_t>(rec.numarZona.GetLength(), 31)] = 0;
        ACAPI_SetMaskField(masca.zone.roomNoStr);
    }
    return Rezultat(ACAPI_Element_Change(&e, &masca, nullptr, 0, true));
}

}  // namespace modificari::zona
