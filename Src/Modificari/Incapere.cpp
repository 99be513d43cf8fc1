#include "Modificari/Incapere.hpp"

#include <algorithm>
#include <optional>

#include "Jurnal.hpp"
#include "Modelare/Paza.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Setari/Comun.hpp"
#include "Etaje.hpp"

namespace modificari {

namespace {

constexpr GSErrCode kFaraContur = -2130313102;  // no closed polygon around the room's point
constexpr GSErrCode kZonaRefuzata = -2130313112;

// The story made current for a call and the previous one made current again after it.
struct PeEtaj {
    Int16 vechi = 0;
    bool schimbat = false;
    explicit PeEtaj(Int16 etaj) {
        std::optional<Int16> activ = etaje::Activ();
        if (!activ || *activ == etaj) return;
        vechi = *activ;
        API_StoryCmdType c{};
        c.action = APIStory_GoTo;
        c.index = etaj;
        schimbat = ACAPI_ProjectSetting_ChangeStorySettings(&c) == NoError;
    }
    PeEtaj(const PeEtaj&) = delete;
    PeEtaj& operator=(const PeEtaj&) = delete;
    ~PeEtaj() {
        if (!schimbat) return;
        API_StoryCmdType c{};
        c.action = APIStory_GoTo;
        c.index = vechi;
        ACAPI_ProjectSetting_ChangeStorySettings(&c);
    }
};

// Auto-texts off for the creation of a zone, back on after it.
struct FaraAutoText {
    bool era = false;
    FaraAutoText() {
        if (ACAPI_AutoText_GetAutoTextFlag(&era) == NoError && era) {
            bool nu = false;
            ACAPI_AutoText_ChangeAutoTextFlag(&nu);
        }
    }
    FaraAutoText(const FaraAutoText&) = delete;
    FaraAutoText& operator=(const FaraAutoText&) = delete;
    ~FaraAutoText() {
        if (era) ACAPI_AutoText_ChangeAutoTextFlag(&era);
    }
};

}  // namespace

GSErrCode CreeazaIncapere(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_ZoneID);
    Memo memo;
    GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m);
    if (err == NoError) {
        DoarParametrii(memo.m);
        e.header.floorInd = rec.etaj;
        if (rec.dinPunct) {
            e.zone.manual = false;
            e.zone.poly = API_Polygon{};
            e.zone.pos = e.zone.refPos = API_Coord{rec.x1, rec.y1};
        } else {
            e.zone.manual = true;
            err = PoligonInMemo(rec.contur, e.zone.poly, memo.m);
            API_Coord m{0, 0};
            for (const auto& c : rec.contur) m = API_Coord{m.x + c.x, m.y + c.y};
            double n = rec.contur.empty() ? 1.0 : static_cast<double>(rec.contur.size());
            e.zone.pos = e.zone.refPos = API_Coord{m.x / n, m.y / n};
        }
        GS::ucsncpy(e.zone.roomName, rec.numeZona.ToUStr(), 255);
        e.zone.roomName[std::min<std::size_t>(rec.numeZona.GetLength(), 255)] = 0;
        if (!rec.numarZona.IsEmpty()) {
            GS::ucsncpy(e.zone.roomNoStr, rec.numarZona.ToUStr(), 31);
            e.zone.roomNoStr[std::min<std::size_t>(rec.numarZona.GetLength(), 31)] = 0;
        }
        if (rec.inaltime > 0) e.zone.roomHeight = rec.inaltime;
    }
    if (err == NoError) {
        FaraAutoText autoText;
        std::optional<PeEtaj> etaj;
        if (rec.dinPunct) etaj.emplace(rec.etaj);
        modelare::PazaDialog paza(L"Warning!", L"No closed polygon", L"OK");
        e.header.guid = APINULLGuid;
        err = ACAPI_Element_Create(&e, &memo.m);
        if (paza.Apasat()) {
            jurnal::Eroare("modifica.incapere", "fara contur inchis", "punctul incaperii nu e inconjurat de pereti", "");
            if (err == NoError) {
                // Whatever Archicad made without a polygon does not stay behind unreported.
                if (e.header.guid != APINULLGuid) {
                    GS::Array<API_Guid> facuta;
                    facuta.Push(e.header.guid);
                    ACAPI_Element_Delete(facuta);
                }
                err = kFaraContur;
            }
        }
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
    if (err == kZonaRefuzata)
        return "Archicad a refuzat încăperea nouă. Se întâmplă în proiectele aduse din versiuni mai vechi de Archicad "
               "(într-un "
               "proiect nou merge); spune-i omului s-o deseneze cu unealta Zonă, iar tu poți apoi să-i pui numele și numărul "
               "(operația `zona`)";
    return Rezultat(err);
}

}  // namespace modificari
