/*
 * Changes the project's working length unit and the decimals of lengths, in two steps that share a
 * record. The first checks the request against the current preferences and builds an old → new
 * sentence without altering anything; the second reads the preferences afresh, overwrites the
 * asked fields and writes them back.
 */
#include "Modificari/UnitatiLucru.hpp"

#include "Atribute/Atribute.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::unitati_lucru {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    API_WorkingUnitPrefs u{};
    if (ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID) != NoError) return "Archicad n-a dat unitățile de lucru";
    std::string lungime = raspuns::TextIntreg(op, "lungime");
    API_LengthTypeID unitate{};
    if (!lungime.empty()) {
        rec->areUnitate = true;
        if (!atribute::UnitateLungime(lungime, &unitate)) return "la unitati, `lungime` e m, dm, cm sau mm";
        rec->unitate = unitate;
    }
    auto z = op.FindMember("zecimale");
    // A `zecimale` that is not an integer, such as 2.5, counts as absent: alone it is refused
    // below, beside a valid `lungime` it is ignored.
    bool areZecimale = z != op.MemberEnd() && z->value.IsInt();
    if (!rec->areUnitate && !areZecimale) return "la unitati dai `lungime` și/sau `zecimale`";
    if (areZecimale) {
        int n = z->value.GetInt();
        if (n < 0 || n > 4) return "zecimalele merg de la 0 la 4";
        rec->zecimale = static_cast<Int16>(n);
    }
    std::string fraza = "Unitățile de lucru:";
    if (rec->areUnitate) fraza += " lungime " + atribute::NumeLungime(u.lengthUnit) + " → " + lungime;
    if (areZecimale)
        fraza += std::string(rec->areUnitate ? "," : "") + " zecimale " + std::to_string(u.lenDecimals) + " → " +
                 std::to_string(rec->zecimale);
    rec->descriere = fraza;
    return {};
}

std::string Aplica(Operatie& rec) {
    API_WorkingUnitPrefs u{};
    // The whole struct is written back, so it is read again here to keep the present value of what
    // was not asked for.
    if (GSErrCode err = ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID); err != NoError) return Cod(err);
    if (rec.areUnitate) u.lengthUnit = static_cast<API_LengthTypeID>(rec.unitate);
    // Zero decimals is a valid request, so only a negative count means unchanged.
    if (rec.zecimale >= 0) u.lenDecimals = rec.zecimale;
    return Rezultat(ACAPI_ProjectSetting_SetPreferences(&u, APIPrefs_WorkingUnitsID));
}

}  // namespace modificari::unitati_lucru
