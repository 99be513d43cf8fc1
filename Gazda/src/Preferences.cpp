/*
 * Reads and writes the project's preference records, picked by type ID. The pointer is cast
 * without a check, so it must be non-null and lead to the structure that belongs to the ID. A
 * write first validates the incoming record, then replaces stored fields through Inlocuieste,
 * which notes the undo, so a refused record changes nothing. The working units are handled by the
 * callers in Project.cpp, which also see to it that an undo step is open before a write.
 */
#include "Preferences.hpp"

#include <cmath>

#include "Control.hpp"
#include "Model.hpp"

namespace gazda {

namespace {

bool Zecimale(Int16 z) { return z >= 0 && z <= 5; }

// The unit test is a range, so it leans on the order of the enumeration from API_Meter to
// API_DecInch.
bool Lungime(const API_LengthDimFormat& f) {
    return f.lengthUnit >= API_Meter && f.lengthUnit <= API_DecInch && Zecimale(f.decimals);
}

bool CoteBune(const API_DimensionPrefs& c) {
    for (const API_LengthDimFormat* f : {&c.linear, &c.radial, &c.level, &c.elevation, &c.doorWindow, &c.sillHeight})
        if (!Lungime(*f)) return false;
    return Zecimale(c.areaDecimals);
}

bool ZoneBune(const API_ZonePrefs& z) {
    // The count has to be checked first, since it bounds the loop over the limits. Entries beyond
    // it are not looked at: with a count of 2, the third and fourth may hold anything.
    if (z.nrOfHeightLimits > 4 || z.wallPercent > 100 || z.columnPercent > 100) return false;
    for (int i = 0; i < z.nrOfHeightLimits; ++i)
        if (!std::isfinite(z.heightLimits[i]) || z.heightLimitPercents[i] > 100) return false;
    return std::isfinite(z.wallAreaLimit) && std::isfinite(z.columnAreaLimit);
}

// Writes one record and notes how to take it back.
template <class T>
void Inlocuieste(T& camp, const T& nou) {
    // The old value is captured by copy but the field by reference, so camp must be a field that
    // still exists when the step is undone, not a local.
    T vechi = camp;
    camp = nou;
    Noteaza([&camp, vechi] { camp = vechi; });
}

}  // namespace

GSErrCode CitestePreferinte(void* prefs, API_PrefsTypeID tip) {
    Preferinte& p = P().preferinte;
    switch (tip) {
        case APIPrefs_ReferenceLevelsID: {
            auto& r = *static_cast<API_RefLevelsPrefs*>(prefs);
            // The name strings belong to the caller; a null pointer means that name is not wanted.
            if (r.refLevel1Name != nullptr) *r.refLevel1Name = p.cota1;
            if (r.refLevel2Name != nullptr) *r.refLevel2Name = p.cota2;
            r.refLevel1Val = p.valoare1;
            r.refLevel2Val = p.valoare2;
            return NoError;
        }
        case APIPrefs_DimensionsID:
            *static_cast<API_DimensionPrefs*>(prefs) = p.cote;
            return NoError;
        case APIPrefs_CalcUnitsID:
            *static_cast<API_CalcUnitPrefs*>(prefs) = p.calcul;
            return NoError;
        case APIPrefs_ZonesID:
            *static_cast<API_ZonePrefs*>(prefs) = p.zone;
            return NoError;
        default:
            return APIERR_BADPARAMETERS;
    }
}

GSErrCode ScriePreferinte(const void* prefs, API_PrefsTypeID tip) {
    Preferinte& p = P().preferinte;
    switch (tip) {
        case APIPrefs_ReferenceLevelsID: {
            const auto& r = *static_cast<const API_RefLevelsPrefs*>(prefs);
            // Both values are tested before either is written, so one bad level cannot leave the
            // pair half changed.
            if (!std::isfinite(r.refLevel1Val) || !std::isfinite(r.refLevel2Val)) return APIERR_BADPARAMETERS;
            Inlocuieste(p.valoare1, r.refLevel1Val);
            Inlocuieste(p.valoare2, r.refLevel2Val);
            // With the names locked the levels have still been written, and the call reports
            // success.
            if (p.numeVechi) return NoError;
            // A null name leaves the stored one alone.
            if (r.refLevel1Name != nullptr) Inlocuieste(p.cota1, Taiat(*r.refLevel1Name, API_RefLevelNameLen));
            if (r.refLevel2Name != nullptr) Inlocuieste(p.cota2, Taiat(*r.refLevel2Name, API_RefLevelNameLen));
            return NoError;
        }
        case APIPrefs_DimensionsID: {
            const auto& c = *static_cast<const API_DimensionPrefs*>(prefs);
            if (!CoteBune(c)) return APIERR_BADPARAMETERS;
            // A locked record is dropped silently, but after the check, so bad input is still an
            // error.
            if (!p.cotePastrate) Inlocuieste(p.cote, c);
            return NoError;
        }
        case APIPrefs_CalcUnitsID: {
            const auto& c = *static_cast<const API_CalcUnitPrefs*>(prefs);
            if (!Zecimale(c.lenDecimals) || !Zecimale(c.areaDecimals) || !Zecimale(c.volumeDecimals)) return APIERR_BADPARAMETERS;
            Inlocuieste(p.calcul, c);
            return NoError;
        }
        case APIPrefs_ZonesID: {
            const auto& z = *static_cast<const API_ZonePrefs*>(prefs);
            if (!ZoneBune(z)) return APIERR_BADPARAMETERS;
            Inlocuieste(p.zone, z);
            return NoError;
        }
        default:
            return APIERR_BADPARAMETERS;
    }
}

}  // namespace gazda

namespace gazda::control {
void CoteleDinStandard(bool pastrate) { P().preferinte.cotePastrate = pastrate; }
void NumeleCotelorVechi(bool pastrate) { P().preferinte.numeVechi = pastrate; }
}  // namespace gazda::control
