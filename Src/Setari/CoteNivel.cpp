#include "Setari/CoteNivel.hpp"

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/UnVerb.hpp"

namespace setari::cote_nivel {

using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::NumarFinit;
using raspuns::Refuzat;

GSErrCode Niveluri::Citeste() {
    rec = API_RefLevelsPrefs{};
    Leaga();
    GSErrCode err = ACAPI_ProjectSetting_GetPreferences(&rec, APIPrefs_ReferenceLevelsID);
    if (rec.refLevel1Name != nullptr && rec.refLevel1Name != &nume1) nume1 = *rec.refLevel1Name;
    if (rec.refLevel2Name != nullptr && rec.refLevel2Name != &nume2) nume2 = *rec.refLevel2Name;
    Leaga();
    return err;
}

namespace {

void Nivel(raspuns::Scriitor& w, const char* cheie, const GS::UniString& nume, double valoare) {
    w.Key(cheie);
    w.StartObject();
    Cheie(w, "nume", raspuns::Utf8(nume));
    Cheie(w, "valoare_m", valoare);
    w.EndObject();
}

std::string Ia(const rapidjson::Value& nivel, GS::UniString* nume, double* valoare, std::string* fraza) {
    std::string text = raspuns::TextIntreg(nivel, "nume");
    if (std::string r = PreaLung(nivel, "nume", API_RefLevelNameLen, "într-un nume de cotă de referință"); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(nivel, "nume"), "`nume`"); !r.empty()) return r;
    if (!text.empty()) *nume = raspuns::Uni(text);
    if (Are(nivel, "valoare_m")) {
        double v = 0;
        if (!NumarFinit(nivel, "valoare_m", &v) || v < -1000 || v > 9000) return "`valoare_m` e cota în metri";
        *valoare = v;
    }
    raspuns::AdaugaTot(fraza, Ghilimele(raspuns::Utf8(*nume)) + " = " + raspuns::MetriCuVirgula(*valoare, 3) + " m");
    return {};
}

}  // namespace

void Citeste(raspuns::Scriitor& w) {
    w.StartObject();
    Niveluri n;
    if (n.Citeste() == NoError) {
        Nivel(w, "nivel_1", n.nume1, n.rec.refLevel1Val);
        Nivel(w, "nivel_2", n.nume2, n.rec.refLevel2Val);
    }
    Cheie(w, "se_poate_schimba", true);
    w.EndObject();
}

std::string Calculeaza(const rapidjson::Value& cerere, Niveluri* n, std::string* fraza) {
    if (n->Citeste() != NoError) return "Archicad n-a dat cotele de referință";
    const rapidjson::Value* n1 = raspuns::Membru(cerere, "nivel_1");
    const rapidjson::Value* n2 = raspuns::Membru(cerere, "nivel_2");
    if (n1 == nullptr && n2 == nullptr) return "la cote_nivel dai nivel_1 și/sau nivel_2, cu nume și valoare_m";
    if (n1 != nullptr)
        if (std::string r = Ia(*n1, &n->nume1, &n->rec.refLevel1Val, fraza); !r.empty()) return r;
    if (n2 != nullptr)
        if (std::string r = Ia(*n2, &n->nume2, &n->rec.refLevel2Val, fraza); !r.empty()) return r;
    return {};
}

std::string Pregateste(const rapidjson::Value& cerere, Op* op) {
    Niveluri n;
    return PregatesteUnVerb(
        "cote_nivel", op, [&](std::string* fraza) { return Calculeaza(cerere, &n, fraza); }, "Cotele de referință: ");
}

std::string Aplica(const rapidjson::Value& cerere, Op* op) {
    Niveluri n;
    std::string fraza;
    if (std::string refuz = Calculeaza(cerere, &n, &fraza); !refuz.empty()) return refuz;
    if (std::string r = Refuzat(ACAPI_ProjectSetting_SetPreferences(&n.rec, APIPrefs_ReferenceLevelsID)); !r.empty()) return r;
    Niveluri inapoi;
    if (inapoi.Citeste() == NoError && (inapoi.nume1 != n.nume1 || inapoi.nume2 != n.nume2))
        op->nota =
            "Archicad a luat valorile, dar nu și numele cotelor de referință: omul le redenumește din Options > Project "
            "Preferences > Reference Levels";
    return {};
}

}  // namespace setari::cote_nivel
