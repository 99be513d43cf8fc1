/*
 * Turns the `vedere` of a request into exactly one navigator item. Vederea picks the candidates by
 * the form of the request: an id is sought in both maps, an object with the kind "vedere" in the
 * View Map, any other object in the Project Map. Potriveste tests each candidate, using the kind
 * words of Tip and the display names of NumeVedere, and the outcome is noted with efect::Citit
 * before the answer or refusal is returned. VedereaDinViewMap is the simpler search, by exact name
 * and taking the first match.
 */
#include "Navigator/Vederi.hpp"

#include <cstring>
#include <vector>

#include "Efect.hpp"
#include "Navigator/Harta.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace navigator {

namespace {

constexpr const char* kLipsa =
    "dai `vedere`: id-ul din planse_detalii sau {\"tip\": \"etaj\", \"etaj\": 0} / {\"tip\": \"sectiune\", \"nume\": \"...\"}";
constexpr const char* kFel = "`vedere` e un id sau un obiect {tip, etaj | nume}";
constexpr const char* kNuEInProiect = "vederea cerută nu e în Project Map (vezi `vederi` din velto_dosar_pac / planse_detalii)";
constexpr const char* kTaiat =
    "vederea cerută nu e printre primele vederi din Project Map (lista se oprește la 500 de vederi și 8 niveluri de "
    "dosare); dă id-ul ei din planse_detalii";
constexpr const char* kMaiMulte = "mai multe vederi se potrivesc; dă id-ul uneia";

std::string Id(const API_NavigatorItem& v) { return std::string(v.uiId, strnlen(v.uiId, sizeof v.uiId)); }

// How one candidate is tested against the request.
struct Cerere {
    bool dupaId = false;
    std::string id, tip, nume;
    // Tells story 0, a valid request, from no story given, since `etaj` is 0 in both cases.
    bool areEtaj = false;
    int etaj = 0;
};

bool Potriveste(const Cerere& c, const API_NavigatorItem& v) {
    // Compared as text, so an id matches only when written exactly as GuidText writes it.
    if (c.dupaId) return raspuns::GuidText(v.guid) == c.id;
    // No view's name holds a zero byte: the pattern is not cut there to match another view.
    if (c.nume.find('\0') != std::string::npos) return false;
    GS::UniString tipar = raspuns::Uni(c.nume);
    if (c.tip == "vedere") return raspuns::Potriveste(tipar, GS::UniString(v.uName));
    std::string fel = Tip(v.itemType);
    // A story is chosen by its number alone; the name is not looked at, and without a number no
    // story matches.
    if (c.tip == "etaj") return fel == "etaj" && c.areEtaj && c.etaj == v.floorNum;
    // The empty kind is refused first: otherwise a request without `tip` would equal an item whose
    // kind Tip doesn't know.
    if (fel.empty() || fel == "etaj" || fel != c.tip) return false;
    // The pattern may fit the bare name or the one with the id in front: an item with id "S-1" and
    // name "Scara" answers to "Scara" and to "S-1 Scara".
    return raspuns::Potriveste(tipar, GS::UniString(v.uName)) || raspuns::Potriveste(tipar, raspuns::Uni(NumeVedere(v)));
}

// The request's view as the effect names it: "vederea cu id-ul …", "vederea etajului 1",
// "vederea sectiune „S-1”", "vederea „Plan” din View Map".
std::string Subiect(const Cerere& c) {
    if (c.dupaId) return "vederea cu id-ul " + c.id;
    if (c.tip == "etaj") return c.areEtaj ? "vederea etajului " + std::to_string(c.etaj) : "vederea etajului";
    if (c.tip == "vedere") return "vederea " + raspuns::Ghilimele(c.nume) + " din View Map";
    return "vederea " + c.tip + " " + raspuns::Ghilimele(c.nume);
}

using raspuns::GuidText;

}  // namespace

// Potriveste compares these words with the request's `tip`, so changing one changes which requests
// are accepted.
std::string Tip(API_NavigatorItemTypeID tip) {
    switch (tip) {
        case API_StoryNavItem:
            return "etaj";
        case API_SectionNavItem:
            return "sectiune";
        case API_DetailDrawingNavItem:
            return "detaliu";
        case API_ElevationNavItem:
            return "fatada";
        case API_InteriorElevationNavItem:
            return "fatada_interioara";
        case API_WorksheetDrawingNavItem:
            return "foaie_lucru";
        case API_DocumentFrom3DNavItem:
            return "document_3d";
        default:
            return "";
    }
}

// The space appears only when there is an id, so an item without one gives its plain name.
std::string NumeVedere(const API_NavigatorItem& item) {
    std::string nume = raspuns::Utf8(GS::UniString(item.uName));
    std::string id = Id(item);
    return id.empty() ? nume : id + " " + nume;
}

std::string Vederea(const rapidjson::Value& operatie, API_NavigatorItem* vedere) {
    const rapidjson::Value* v = operatie.IsObject() ? raspuns::Membru(operatie, "vedere") : nullptr;
    if (v == nullptr) return kLipsa;
    Cerere c;
    std::vector<API_NavigatorItem> candidati;
    bool taiat = false;
    if (v->IsString()) {
        c.dupaId = true;
        // The length is passed on, so a zero byte inside the id stays part of it instead of ending
        // it early.
        c.id.assign(v->GetString(), v->GetStringLength());
        candidati = VederiProiect(&taiat);
        bool taiatHarta = false;
        auto harta = VederiViewMap(nullptr, &taiatHarta);
        // An id may lie in either map, so a cut in one of them is enough to leave its absence
        // unproven.
        taiat = taiat || taiatHarta;
        candidati.insert(candidati.end(), harta.begin(), harta.end());
    } else if (!v->IsObject()) {
        return kFel;
    } else {
        c.tip = raspuns::TextIntreg(*v, "tip");
        c.nume = raspuns::TextIntreg(*v, "nume");
        c.areEtaj = raspuns::Intreg32(*v, "etaj", &c.etaj);
        candidati = c.tip == "vedere" ? VederiViewMap(nullptr, &taiat) : VederiProiect(&taiat);
    }
    int gasite = 0;
    for (const auto& x : candidati) {
        if (!Potriveste(c, x)) continue;
        // The first match is copied out at once while the counting goes on. With two matches
        // `vedere` is therefore written although a refusal is returned: only an empty result makes
        // it valid.
        if (gasite++ == 0) *vedere = x;
    }
    efect::Citit(Subiect(c), gasite == 1 ? GuidText(vedere->guid) : gasite > 1 ? "mai multe" : "lipsă");
    if (gasite == 1) return "";
    if (gasite > 1) return kMaiMulte;
    if (c.tip == "vedere") return "vederea " + raspuns::Ghilimele(c.nume) + " nu e în View Map (o face `vedere_noua`)";
    return taiat ? kTaiat : kNuEInProiect;
}

bool VedereaDinViewMap(const std::string& nume, API_NavigatorItem* vedere) {
    bool gasita = false;
    // The name must be equal byte for byte, case included, and without the id in front. Without a
    // match `vedere` is left as it was.
    for (const API_NavigatorItem& v : VederiViewMap())
        if (raspuns::Utf8(GS::UniString(v.uName)) == nume) {
            *vedere = v;
            gasita = true;
            break;
        }
    efect::Citit("vederea " + raspuns::Ghilimele(nume) + " din View Map", gasita ? GuidText(vedere->guid) : "lipsă");
    return gasita;
}

}  // namespace navigator
