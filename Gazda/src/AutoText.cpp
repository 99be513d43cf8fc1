/*
 * Keeps the project's autotexts, a list of label, key and value, together with the flag that turns
 * autotexts on or off. The API functions pass through Intrare before they touch the project, and
 * those that create or set an entry leave an undo step with Noteaza. The control functions below
 * fill, set and read the same list directly, with no entry check and no undo.
 */
#include "AutoText.hpp"

#include "Model.hpp"

using namespace gazda;

GSErrCode ACAPI_AutoText_GetAutoTexts(GS::Array<GS::ArrayFB<GS::UniString, 3>>* autotexts, API_AutotextType type) {
    if (autotexts == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_AutoText_GetAutoTexts"); err != NoError) return err;
    autotexts->Clear();
    // The custom type narrows the list to the project's own fields; with another type the custom
    // and the built-in entries both come out, in list order.
    for (const auto& a : P().autotexte) {
        if (type == APIAutoText_Custom && !a.propriu) continue;
        autotexts->Push(GS::ArrayFB<GS::UniString, 3>{a.eticheta, a.cheie, a.valoare});
    }
    return NoError;
}

// A custom field's key carries the GUID it was made with.
GSErrCode ACAPI_AutoText_CreateAnAutoText(const API_Guid& guid, const GS::UniString& label) {
    if (GSErrCode err = Intrare("ACAPI_AutoText_CreateAnAutoText", &guid); err != NoError) return err;
    AutoText a;
    a.eticheta = Taiat(label, API_AutoTextLabelLen);
    a.cheie = GS::UniString("CUSTOM_") + GS::Guid(guid).ToUniString();
    a.propriu = true;
    P().autotexte.push_back(a);
    GS::UniString cheie = a.cheie;
    // The undo step finds the entry by its key, because its position may have changed by the time
    // the step runs.
    Noteaza([cheie] {
        auto& v = P().autotexte;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->cheie == cheie) {
                v.erase(it);
                // The erase invalidates the iterator, so the loop must not go on.
                break;
            }
    });
    return NoError;
}

GSErrCode ACAPI_AutoText_SetAnAutoText(const GS::UniString& key, const GS::UniString& value) {
    if (GSErrCode err = Intrare("ACAPI_AutoText_SetAnAutoText"); err != NoError) return err;
    for (auto& a : P().autotexte) {
        if (a.cheie != key) continue;
        if (a.rezervat) return APIERR_NOTRESERVED;
        // The old value is taken before the overwrite and kept by the undo step, which looks the
        // entry up again by key and so holds no reference into the vector.
        GS::UniString vechi = a.valoare;
        // A longer value is cut to the limit and still counts as success.
        a.valoare = Taiat(value, API_AutoTextValueLen);
        Noteaza([key, vechi] {
            for (auto& b : P().autotexte)
                if (b.cheie == key) b.valoare = vechi;
        });
        return NoError;
    }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_AutoText_GetAutoTextFlag(bool* flag) {
    if (flag == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_AutoText_GetAutoTextFlag"); err != NoError) return err;
    *flag = P().autoText;
    return NoError;
}

GSErrCode ACAPI_AutoText_ChangeAutoTextFlag(bool* flag) {
    if (flag == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_AutoText_ChangeAutoTextFlag"); err != NoError) return err;
    // The pointer is an input here: the flag takes the value pointed to, it is not toggled. No
    // undo step is left.
    P().autoText = *flag;
    return NoError;
}

namespace gazda::control {

// Archicad's own Project Info fields, with empty values; the company's registration code is a
// field only some Archicads have.
void AutoTexteDeBaza(bool cuCodFirma) {
    static const char* const kCampuri[][2] = {
        {"Project Name", "PROJECTNAME"},
        {"Project Number", "PROJECTNUMBER"},
        {"Site Full Address", "SITEFULLADDRESS"},
        {"Site Address", "SITEADDRESS"},
        {"Site Address Line 1", "SITEADDRESS1"},
        {"Client Full Name", "CLIENT_FULLNAME"},
        {"Client Company", "CLIENTCOMPANY"},
        {"Client Family Name", "CLIENT_FAMILYNAME"},
        {"Company", "CONTACTCOMPANY"},
        {"Company Code", "CONTACT_COMPANYCODE"},
        {"Layout ID", "LAYOUTID"},
        {"Layout Name", "LAYOUTNAME"},
        {"Drawing Scale", "DRAWINGSCALE"},
        {"Date (short)", "SHORTDATE"},
        {"Date (long)", "LONGDATE"},
    };
    // The entries are appended to what the list already holds, so a second call on the same
    // project would list them twice.
    for (const auto& c : kCampuri) {
        if (!cuCodFirma && std::string(c[1]) == "CONTACT_COMPANYCODE") continue;
        P().autotexte.push_back(AutoText{GS::UniString(c[0]), GS::UniString(c[1]), GS::UniString(), false, false});
    }
}

// Unlike the API setter, this one does not look at rezervat, does not shorten the value and says
// nothing when the key is unknown.
void SeteazaAutoText(const std::string& cheie, const std::string& valoare) {
    for (auto& a : P().autotexte)
        if (a.cheie == GS::UniString(cheie)) a.valoare = GS::UniString(valoare);
}

std::vector<std::vector<std::string>> AutoTexte() {
    std::vector<std::vector<std::string>> r;
    for (const auto& a : P().autotexte) r.push_back({a.eticheta.ToUtf8(), a.cheie.ToUtf8(), a.valoare.ToUtf8()});
    return r;
}

}  // namespace gazda::control
