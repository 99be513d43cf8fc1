// Views named by a request, the walk of the navigator's maps, and the release of a view's settings.
#include <iterator>
#include <string>
#include <vector>

#include "Navigator/Harta.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Navigator/Vederi.hpp"
#include "comun/Proiect.hpp"

namespace {

using gazda::control::AdaugaInNavigator;
using proba::Json;

// Fills the host double's navigator with a small Project Map (map 1) and View Map (map 2), then
// checks what the navigator code makes of them. A request's JSON reference goes through Vederea
// and comes back as an item or a refusal text, while the list functions walk the same trees and
// report whether they were cut short. SetUp builds the base tree and keeps two guids that the
// tests look for later; tests then hang their own folders and views on it, parent before child,
// because a child needs its parent's guid.
std::string Text(const API_Guid& g) { return GS::Guid(g).ToUniString().ToUtf8(); }

class Vederi : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // Storey 0 is the one the storey reference below resolves to, shown as "0 Parter": index
        // first, then name.
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":2.8}])");
        API_Guid sectiuni = AdaugaInNavigator(1, APINULLGuid, API_FolderNavItem, "Secțiuni");
        // The last argument is a reference id that the display name puts in front, as in "1 A-A".
        // The two sections named "B" differ by this id alone, so the name is ambiguous while "3 b"
        // is not.
        sectiuneA = AdaugaInNavigator(1, sectiuni, API_SectionNavItem, "A-A", "1");
        AdaugaInNavigator(1, sectiuni, API_SectionNavItem, "B", "2");
        AdaugaInNavigator(1, sectiuni, API_SectionNavItem, "B", "3");
        AdaugaInNavigator(1, sectiuni, API_SectionNavItem, "");
        vedereVM = AdaugaInNavigator(2, APINULLGuid, API_StoryNavItem, "Plan DTAC", "", 0);
    }

    // The view a request names, or the refusal.
    static std::string Cauta(const std::string& vedere, API_NavigatorItem* gasit) {
        // The reference is pasted in as raw JSON, so a string case must bring its own quotes. An
        // empty argument leaves the key out altogether, which is a different refusal from a value
        // of the wrong type.
        auto d = Json(vedere.empty() ? "{}" : R"({"vedere":)" + vedere + "}");
        return navigator::Vederea(d, gasit);
    }

    API_Guid sectiuneA{}, vedereVM{};
};

constexpr const char* kProiect = "vederea cerută nu e în Project Map (vezi `vederi` din velto_dosar_pac / planse_detalii)";
constexpr const char* kFel = "`vedere` e un id sau un obiect {tip, etaj | nume}";

TEST_F(Vederi, ReferinteleGasescOVedereSauSpunDeCeNu) {
    struct Caz {
        std::string vedere;
        std::string eroare;  // empty: found
        std::string nume;    // display name of what is found
    };
    // idVM is already quoted for JSON, while idA stays bare so that the cases can also wrap it in
    // braces.
    std::string idVM = "\"" + Text(vedereVM) + "\"", idA = Text(sectiuneA);
    std::string idMic = idA;
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : idMic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Ids must match exactly: lower case or braces around the guid count as not found. Names are
    // looser: "a-*" finds "A-A" through the wildcard and without regard to case. For a storey the
    // number decides, so "oricare" does no harm beside etaj 0, yet the name "Parter" alone finds
    // nothing.
    const Caz cazuri[] = {
        {idVM, "", "Plan DTAC"},
        {"\"" + idA + "\"", "", "1 A-A"},
        {"\"" + idMic + "\"", kProiect, ""},
        {"\"{" + idA + "}\"", kProiect, ""},
        {R"("")", kProiect, ""},
        {R"({"tip":"etaj","etaj":0,"nume":"oricare"})", "", "0 Parter"},
        {R"({"tip":"etaj","nume":"Parter"})", kProiect, ""},
        {R"({"tip":"sectiune","nume":"a-*"})", "", "1 A-A"},
        {R"({"tip":"sectiune","nume":"B"})", "mai multe vederi se potrivesc; dă id-ul uneia", ""},
        {R"({"tip":"sectiune","nume":"3 b"})", "", "3 B"},
        {R"({"tip":"sectiune"})", "", ""},
        {R"({"tip":"plan","nume":"*"})", kProiect, ""},
        {R"({"nume":"*"})", kProiect, ""},
        {R"({"tip":"vedere","nume":"plan*"})", "", "Plan DTAC"},
        {R"({"tip":"vedere","nume":"Fațade"})", "vederea „Fațade” nu e în View Map (o face `vedere_noua`)", ""},
        {"null", kFel, ""},
        {"3", kFel, ""},
        {"true", kFel, ""},
        {R"(["A-A"])", kFel, ""},
        {"",
         "dai `vedere`: id-ul din planse_detalii sau {\"tip\": \"etaj\", \"etaj\": 0} / {\"tip\": \"sectiune\", \"nume\": "
         "\"...\"}",
         ""},
    };
    for (const Caz& c : cazuri) {
        // A fresh item for each case, so a name left by an earlier match can't make a later one
        // pass.
        API_NavigatorItem v{};
        EXPECT_EQ(Cauta(c.vedere, &v), c.eroare) << c.vedere;
        if (c.eroare.empty()) {
            EXPECT_EQ(navigator::NumeVedere(v), c.nume) << c.vedere;
        }
    }
}

TEST_F(Vederi, ListaTaiataLaLimiteSpuneCaSATaiat) {
    API_Guid dosar = APINULLGuid;
    // Each folder becomes the parent of the next, so the ten folders form a chain and the section
    // lands on level eleven, past the depth the walk follows.
    for (int i = 0; i < 10; ++i) dosar = AdaugaInNavigator(1, dosar, API_FolderNavItem, "Nivel " + std::to_string(i));
    AdaugaInNavigator(1, dosar, API_SectionNavItem, "Adânc", "9");
    bool taiat = false;
    auto vederi = navigator::VederiProiect(&taiat);
    EXPECT_TRUE(taiat);
    // The items gathered before the cut are still delivered with their map number.
    for (const auto& v : vederi) EXPECT_EQ(v.mapId, 1);
    API_NavigatorItem v{};
    std::string r = Cauta(R"({"tip":"sectiune","nume":"Adânc"})", &v);
    // When the list was cut, the view may exist beyond the limit, so the refusal must say that the
    // list stops instead of claiming that the view isn't in the map.
    EXPECT_NE(r, kProiect);
    EXPECT_NE(r.find("lista se oprește"), std::string::npos) << r;

    // Nine levels down is still listed.
    gazda::control::ProiectNou();
    // The old guid belongs to the discarded project, so the chain has to start again from the
    // root. Eight folders put the section on level nine.
    dosar = APINULLGuid;
    for (int i = 0; i < 8; ++i) dosar = AdaugaInNavigator(1, dosar, API_FolderNavItem, "Nivel " + std::to_string(i));
    AdaugaInNavigator(1, dosar, API_SectionNavItem, "Adânc", "9");
    EXPECT_EQ(Cauta(R"({"tip":"sectiune","nume":"Adânc"})", &v), "");
}

TEST_F(Vederi, SetarileVederiiSeElibereazaToate) {
    // The count is taken before the settings exist, so returning to it at the end shows that no
    // block was left behind.
    const std::size_t inainte = gazda::control::BlocuriVii();
    gazda::control::SetariVedere(vedereVM, 50, true);
    API_NavigatorItem item{};
    item.guid = vedereVM;
    API_NavigatorView v{};
    // The call hands over allocated blocks through the pointers in v, and from here the caller has
    // to release them.
    ASSERT_EQ(ACAPI_Navigator_GetNavigatorView(&item, &v), NoError);
    EXPECT_EQ(v.drawingScale, 50);
    EXPECT_TRUE(v.saveDScale);
    EXPECT_NE(v.modelViewOpt, nullptr);
    EXPECT_GT(gazda::control::BlocuriVii(), inainte);
    navigator::ElibereazaVedere(&v);
    // Clearing the pointers is what lets the second release below find nothing to free.
    EXPECT_EQ(v.modelViewOpt, nullptr);
    EXPECT_EQ(v.layerStats, nullptr);
    EXPECT_EQ(v.penTable, nullptr);
    EXPECT_EQ(gazda::control::BlocuriVii(), inainte);
    navigator::ElibereazaVedere(&v);  // twice is harmless
}

// One walk serves both maps: the View Map's views of every kind with their folders, the kinds a
// layout can show among them, and the Project Map's, each item marked with its map.
TEST_F(Vederi, OSinguraParcurgereSlujesteAmbeleHarti) {
    API_Guid planuri = AdaugaInNavigator(2, APINULLGuid, API_FolderNavItem, "01 Planuri");
    API_Guid dtac = AdaugaInNavigator(2, planuri, API_FolderNavItem, "DTAC");
    AdaugaInNavigator(2, dtac, API_SectionNavItem, "S-1");
    AdaugaInNavigator(2, dtac, API_PerspectiveNavItem, "Perspectiva");
    AdaugaInNavigator(2, dtac, API_DetailDrawingNavItem, "D-1");
    auto nume = [](const API_NavigatorItem& i) { return GS::UniString(i.uName).ToUtf8(); };

    std::vector<navigator::Dosar> dosare;
    API_Guid rad{};
    // The walk returns the views and fills the folders and the root guid on the side.
    const auto toate = navigator::Vederile(&dosare, &rad);
    EXPECT_EQ(rad, gazda::control::RadacinaNavigator(2));
    const std::vector<std::string> dtacCale{"01 Planuri", "DTAC"};
    struct Asteptat {
        std::string nume;
        std::vector<std::string> cale;
        bool pastrat;
    };
    // Walk order matters here: the root's own view comes first with an empty path, then the
    // content of the nested folders. The perspective is listed by this walk but is not a kind a
    // layout keeps.
    const Asteptat asteptate[] = {
        {"Plan DTAC", {}, true}, {"S-1", dtacCale, true}, {"Perspectiva", dtacCale, false}, {"D-1", dtacCale, true}};
    ASSERT_EQ(toate.size(), std::size(asteptate));
    std::vector<std::string> pastrate;
    for (std::size_t i = 0; i < toate.size(); ++i) {
        EXPECT_EQ(nume(toate[i].item), asteptate[i].nume);
        EXPECT_EQ(toate[i].cale, asteptate[i].cale) << asteptate[i].nume;
        EXPECT_EQ(toate[i].item.mapId, 2) << asteptate[i].nume;
        EXPECT_EQ(navigator::Pastrat(toate[i].item.itemType), asteptate[i].pastrat) << asteptate[i].nume;
        if (asteptate[i].pastrat) pastrate.push_back(asteptate[i].nume);
    }
    ASSERT_EQ(dosare.size(), 2u);
    // Outer folder before inner, and a folder's path includes its own name.
    EXPECT_EQ(dosare[0].guid, planuri);
    EXPECT_EQ(dosare[1].cale, dtacCale);

    // The layouts' walk of the same map keeps the kinds a layout shows, in the same order.
    bool taiat = true;
    API_Guid radacina{};
    std::vector<std::string> gasite;
    for (const auto& v : navigator::VederiViewMap(&radacina, &taiat)) {
        gasite.push_back(nume(v));
        EXPECT_EQ(v.mapId, 2);
    }
    EXPECT_EQ(gasite, pastrate);
    EXPECT_EQ(radacina, rad);
    EXPECT_FALSE(taiat);

    // The Project Map's walk: its own items, none of the View Map's.
    bool areA = false;
    // The loop's checks would pass on an empty list, so areA also demands that the known section
    // turns up.
    for (const auto& v : navigator::VederiProiect(&taiat)) {
        EXPECT_EQ(v.mapId, 1);
        EXPECT_NE(nume(v), "Plan DTAC");
        areA = areA || v.guid == sectiuneA;
    }
    EXPECT_TRUE(areA);
    EXPECT_FALSE(taiat);
}

}  // namespace
