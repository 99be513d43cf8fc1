// Settings domain "view_map": the View Map's folders and views with their saved settings; a new
// folder path, or one view's settings, name and folder changed. Every change runs after the
// request's undoable step: Undo does not take it back.
#include "Setari/ViewMap.hpp"

#include <cstring>

#include "Efect.hpp"
#include "Navigator/Harta.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari::view_map {

using navigator::AreSetari;
using navigator::CitesteCale;
using navigator::DescrieSetarile;
using navigator::Dosar;
using navigator::Dosarul;
using navigator::PuneSetarile;
using navigator::ScrieCale;
using navigator::ScrieDosare;
using navigator::ScrieSetarile;
using navigator::TextCale;
using navigator::UltimulCopil;
using navigator::Vedere;
using navigator::Vederile;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;

namespace {

constexpr std::size_t kNumeMaxim = 120;  // bytes
constexpr UInt32 kUnitati = API_NavigatorNameLen;
// Ends both proposals, for a folder and for a view, so the user reads it before agreeing.
constexpr const char* kFaraUndo = " (Undo n-o scoate; se schimbă din View Map)";

using raspuns::GuidText;

std::string NumeItem(const API_NavigatorItem& i) { return raspuns::Utf8PanaLaZero(GS::UniString(i.uName)); }

void ScrieVedere(Scriitor& w, Vedere& v) {
    w.StartObject();
    Cheie(w, "id", GuidText(v.item.guid));
    Cheie(w, "nume", NumeItem(v.item));
    // strnlen bounds the read to the array, in case uiId fills it with no closing zero. A view
    // without such an id gets no "ref" key.
    std::string ref = raspuns::Utf8PanaLaZero(
        GS::UniString(std::string(v.item.uiId, strnlen(v.item.uiId, sizeof v.item.uiId)).c_str(), CC_UTF8));
    if (!ref.empty()) Cheie(w, "ref", ref);
    ScrieCale(w, "dosar", v.cale);
    // floorNum is written for story items only; other views get no "etaj" key.
    if (v.item.itemType == API_StoryNavItem) Cheie(w, "etaj", static_cast<int>(v.item.floorNum));
    ScrieSetarile(w, v.item);
    w.EndObject();
}

// Checks the request and describes it without changing the view. `cale` is the already parsed
// `dosar`; empty means that the view stays in its folder.
std::string PregatesteVedere(const rapidjson::Value& o, const std::vector<std::string>& cale, Op* op) {
    API_NavigatorItem item{};
    if (std::string r = Vederea(o, &item); !r.empty()) return r;
    std::string numeNou = raspuns::TextIntreg(o, "nume_nou");
    if (numeNou.size() > kNumeMaxim) return "`nume_nou` are cel mult 120 de caractere";
    // At least one of the three kinds of change is needed; otherwise the proposal would have
    // nothing after the view's name.
    if (!AreSetari(o, true) && numeNou.empty() && cale.empty())
        return "spune ce se schimbă la vedere: setările (combinatie_straturi, set_creioane, optiuni_vedere, stil_cote, "
               "filtru_renovare, suprascrieri, scara), `nume_nou` sau `dosar`";
    if (std::string r = navigator::NuIncape(o); !r.empty()) return r;
    std::string lipsa;
    std::string d = DescrieSetarile(o, &lipsa, true);
    // Each part adds its comma only when something stands before it, so a rename alone starts
    // straight with "numele" and a rename after settings follows ", ".
    if (!numeNou.empty()) d += (d.empty() ? "" : ", ") + std::string("numele ") + Ghilimele(numeNou);
    if (!cale.empty()) d += (d.empty() ? "" : ", ") + std::string("mutată în dosarul ") + Ghilimele(TextCale(cale));
    op->propunere = "Vederea " + Ghilimele(NumeItem(item)) + " din View Map: " + d + kFaraUndo;
    // Names missing from the project do not refuse the request here; they reach the user as a note
    // beside the proposal.
    if (!lipsa.empty()) op->nota = "nu există (încă) în proiect " + lipsa;
    if (!numeNou.empty()) efect::Schimba("vederea " + Ghilimele(NumeItem(item)), "redenumit");
    return "";
}

// Works in three steps: settings, name, folder. Each is written to the host at once, so when a
// later one fails, the earlier ones remain in place and the returned text speaks only of the
// failed step.
std::string AplicaVedere(const rapidjson::Value& o, const std::vector<std::string>& cale, Op* op) {
    API_NavigatorItem item{};
    if (std::string r = Vederea(o, &item); !r.empty()) return r;
    // Drops the note left by the proposal, so that what PuneSetarile writes stands alone.
    op->nota.clear();
    if (AreSetari(o, true)) {
        if (std::string r = PuneSetarile(o, &item, &op->nota); !r.empty()) return r;
        // The rename and the move go on from the record read again, or from the one found before.
        API_NavigatorItem din_nou{};
        if (ACAPI_Navigator_GetNavigatorItem(&item.guid, &din_nou) == NoError) item = din_nou;
        // Set after the read, because the fresh record replaces the whole item, this field
        // included.
        item.mapId = 2;
    }
    if (std::string numeNou = raspuns::TextIntreg(o, "nume_nou"); !numeNou.empty()) {
        GS::UniString u = raspuns::Uni(numeNou);
        // Clears the old name first, so that no tail of a longer one stays behind a shorter new
        // one.
        std::memset(item.uName, 0, sizeof item.uName);
        GS::ucsncpy(item.uName, u.ToUStr(), kUnitati);
        item.uName[kUnitati] = 0;
        item.customName = true;
        // The null leaves the view's saved settings out of this call; only the item record is
        // written.
        if (GSErrCode err = ACAPI_Navigator_ChangeNavigatorView(&item, nullptr); err != NoError)
            return "numele vederii n-a putut fi pus (" + std::to_string(err) + ")";
    }
    if (cale.empty()) return "";
    std::string eroare;
    // With true, folders missing from the path are made; Pregateste asks with false and only
    // looks. The null guid means failure, explained in eroare.
    API_Guid dosar = Dosarul(cale, true, &eroare);
    if (dosar == APINULLGuid) return eroare;
    // The view is placed after the folder's last child, at the end of its list.
    API_Guid dupa = UltimulCopil(dosar, item.guid);
    if (GSErrCode err = navigator::MutaInViewMap(item.guid, dosar, dupa); err != NoError)
        return "vederea n-a putut fi mutată în dosarul " + Ghilimele(TextCale(cale)) + " (" + std::to_string(err) + ")";
    return "";
}

}  // namespace

void Citeste(Scriitor& w) {
    std::vector<Dosar> dosare;
    // One call fills both lists, so the folders and the views come from the same walk.
    std::vector<Vedere> vederi = Vederile(&dosare, nullptr);
    w.StartObject();
    ScrieDosare(w, "dosare", dosare);
    w.Key("vederi");
    w.StartArray();
    for (auto& v : vederi) ScrieVedere(w, v);
    w.EndArray();
    w.EndObject();
}

// An id wins over a name when both are given. *item is valid only when the result is "": with
// several matches it holds the last one found.
std::string Vederea(const rapidjson::Value& o, API_NavigatorItem* item) {
    std::string id = raspuns::TextIntreg(o, "id");
    std::string nume = raspuns::TextIntreg(o, "vedere");
    if (id.empty() && nume.empty()) return "dai `vedere` (numele vederii din View Map) sau `id`";
    API_Guid cautat = id.empty() ? APINULLGuid : raspuns::GuidDinText(id);
    GS::UniString numeMic = Mici(raspuns::Uni(nume));
    int gasite = 0;
    for (const auto& v : Vederile(nullptr, nullptr)) {
        // An id that reads as the null guid matches nothing. Names are compared ignoring case, so
        // "PARTER" finds "Parter".
        bool da = !id.empty() ? (cautat != APINULLGuid && v.item.guid == cautat) : Mici(GS::UniString(v.item.uName)) == numeMic;
        if (!da) continue;
        *item = v.item;
        // The walk goes on after a match, to count duplicates. Two views called "Parter" give 2
        // and a request for the id, instead of a change to whichever came first.
        ++gasite;
    }
    if (gasite == 0) {
        efect::Citit("vederea " + Ghilimele(id.empty() ? nume : id), "lipsă");
        return "nu e în View Map vederea " + Ghilimele(id.empty() ? nume : id);
    }
    if (gasite > 1) return "sunt " + std::to_string(gasite) + " vederi " + Ghilimele(nume) + " în View Map: dă `id`-ul uneia";
    efect::Citit("vederea " + Ghilimele(NumeItem(*item)), GuidText(item->guid), false);
    return "";
}

std::string Pregateste(const rapidjson::Value& o, Op* op) {
    op->inAfaraPasului = true;
    efect::FaraUndo();
    std::vector<std::string> cale;
    // Parsed before the action is looked at, because both use it: as the folder to make, or as the
    // place to move the view to.
    if (std::string r = CitesteCale(o, "dosar", &cale); !r.empty()) return r;
    if (op->actiune == "dosar") {
        if (cale.empty()) return "dai `dosar` (calea dosarului nou din View Map)";
        std::string eroare;
        // A folder already there is no refusal, only a note, because applying the request then
        // leaves it as it is.
        if (Dosarul(cale, false, &eroare) != APINULLGuid)
            op->nota = "dosarul " + Ghilimele(TextCale(cale)) + " e deja în View Map: rămâne cum e";
        op->propunere = "Dosar nou în View Map " + Ghilimele(TextCale(cale)) + kFaraUndo;
        return "";
    }
    if (op->actiune == "vedere") return PregatesteVedere(o, cale, op);
    return "la view_map, `actiune` e `dosar` (dosar nou) sau `vedere` (setările, numele sau dosarul unei vederi)";
}

std::string Aplica(const rapidjson::Value& o, Op* op) {
    std::vector<std::string> cale;
    if (std::string r = CitesteCale(o, "dosar", &cale); !r.empty()) return r;
    if (op->actiune == "dosar") {
        std::string eroare;
        // An existing folder also returns its guid, so asking twice for the same path succeeds
        // both times.
        return Dosarul(cale, true, &eroare) != APINULLGuid ? "" : eroare;
    }
    // Any action other than "dosar" lands here; Pregateste is what limits it to "vedere".
    return AplicaVedere(o, cale, op);
}

}  // namespace setari::view_map
