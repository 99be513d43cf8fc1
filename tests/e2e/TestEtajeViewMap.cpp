// Stories, the View Map, model view options and renovation read with "setari" and changed through
// "modifica" after a "da" in the chat, and layout details, on a project with layouts and a View Map.
#include "Element.hpp"
#include "Layout.hpp"
#include "Mediu.hpp"
#include "Memory.hpp"

namespace e2e {
namespace {

constexpr const char* kLinia1 = "00000000-0000-0000-0000-0000000000E1";
constexpr const char* kLinia2 = "00000000-0000-0000-0000-0000000000E2";
constexpr const char* kLinia3 = "00000000-0000-0000-0000-0000000000E3";
constexpr const char* kPlansa = "00000000-0000-0000-0000-0000000000B3";
constexpr const char* kDesenPlan = "00000000-0000-0000-0000-0000000000D1";
constexpr const char* kDesenPdf = "00000000-0000-0000-0000-0000000000D2";

// Three stories, three lines on the ground floor, an A3 master and a layout on it with a drawing of
// the plan and a placed PDF.
const char* const kProiect = R"({"format":"gazda","versiune":29,
  "etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":3},{"index":2,"nume":"Pod","cota":6}],
  "etaj_activ":0,
  "elemente":[{"tip":"line","etaj":0,"guid":"00000000-0000-0000-0000-0000000000E1"},
              {"tip":"line","etaj":0,"guid":"00000000-0000-0000-0000-0000000000E2"},
              {"tip":"line","etaj":0,"guid":"00000000-0000-0000-0000-0000000000E3"}],
  "baze":[{"tip":9,"guid":"00000000-0000-0000-0000-0000000000B1","nume":"A3","hartie":{"latime":420,"inaltime":297}},
          {"tip":5,"guid":"00000000-0000-0000-0000-0000000000B3","nume":"Plan parter","master":"00000000-0000-0000-0000-0000000000B1",
           "elemente":[{"tip":"drawing","guid":"00000000-0000-0000-0000-0000000000D1","ratio":0,"drawingScale":0.01},
                       {"tip":"drawing","guid":"00000000-0000-0000-0000-0000000000D2"}]}]})";

class EtajeViewMap : public Mediu {
protected:
    API_Guid parter{};
    std::vector<API_Guid> filtre;

    // The add-on loaded, the project opened, and its View Map, model view options, dimension
    // standards and renovation filters as a user would have them.
    void Deschide() {
        Porneste("");
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
        const API_Guid radacina = gazda::control::RadacinaNavigator(2);
        const API_Guid planuri = gazda::control::AdaugaInNavigator(2, radacina, API_FolderNavItem, "01 Planuri");
        parter = gazda::control::AdaugaInNavigator(2, planuri, API_StoryNavItem, "Parter", "0", 0);
        gazda::control::AdaugaInNavigator(2, radacina, API_ElevationNavItem, "Fațada Sud");
        gazda::control::CombinatiiMvo({"Construcție", "Prezentare"});
        gazda::control::StiluriCote({"DTAC 1:100"});
        filtre = gazda::control::FiltreRenovare({"Existent", "Propus"});
        API_DrawingLinkInfo plan{};
        plan.linkType = API_DrawingLink_InternalViewpoint;
        plan.linkedViewGuid = parter;
        gazda::control::LegaturaDesen(GS::Guid(kDesenPlan).ToAPIGuid(), plan);
        API_DrawingLinkInfo pdf{};
        pdf.linkType = API_DrawingLink_PDF;
        pdf.name = "releveu.pdf";
        gazda::control::LegaturaDesen(GS::Guid(kDesenPdf).ToAPIGuid(), pdf);
        gazda::control::Eveniment(APINotify_Open);
    }

    std::string Setari(const std::string& id, const std::string& sectiune) {
        serviciu->AdaugaComanda({id, "setari", R"({"sectiune":")" + sectiune + "\"}"});
        return Rezultat(id);
    }

    // An answer from the service, parsed and as it came.
    struct Raspuns {
        rapidjson::Document d;
        std::string text;
    };

    Raspuns Modifica(const std::string& id, const std::string& parametri) {
        serviciu->AdaugaComanda({id, "modifica", parametri});
        Raspuns r{rapidjson::Document(), Raspunsul(id)};
        r.d = Json(r.text);
        return r;
    }

    // Proposed in the chat: the proposal's answer.
    Raspuns Propune(const std::string& id, const std::string& operatii) {
        return Modifica(id, R"({"acord":"chat","operatii":)" + operatii + "}");
    }

    // The "da" in the chat: the answer to the approved request.
    Raspuns Da(const std::string& id, const Raspuns& p) {
        const bool are = p.d.IsObject() && p.d.HasMember("rezultat") && p.d["rezultat"].HasMember("propunere");
        EXPECT_TRUE(are) << p.text;
        if (!are) return Raspuns{Json("{}"), p.text};
        return Modifica(id, R"({"propunere":")" + std::string(p.d["rezultat"]["propunere"].GetString()) + R"("})");
    }

    static std::string Descrierea(const Raspuns& r) {
        const auto& d = r.d;
        if (!d.IsObject() || !d.HasMember("rezultat") || !d["rezultat"].HasMember("schimbari") ||
            d["rezultat"]["schimbari"].Empty())
            return r.text;
        return d["rezultat"]["schimbari"][0]["descriere"].GetString();
    }

    static std::vector<std::string> Etajele() {
        API_StoryInfo info{};
        EXPECT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
        std::vector<std::string> r;
        if (info.data == nullptr) return r;
        for (Int32 i = 0; i <= info.lastStory - info.firstStory; ++i) r.push_back(GS::UniString((*info.data)[i].uName).ToUtf8());
        BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
        return r;
    }
};

// Each of the four domains is read with "setari" and changed with the user's "da" in the chat; the
// read after the change shows it.
TEST_F(EtajeViewMap, DomeniileCititeSiSchimbateCuAcordInChat) {
    Deschide();
    struct Caz {
        const char* sectiune;
        const char* citit;     // a piece of the read before the change
        const char* operatie;  // the "setare" operation's own members
        const char* descriere;
        const char* dupa;  // a piece of the read after the change
    };
    const Caz cazuri[] = {
        {"etaje", R"({"index":1,"nume":"Etaj 1","cota_m":3.0,"inaltime_m":3.0,)",
         R"("actiune":"nou","nume":"Mansardă","fata_de":1)", "Etaj nou „Mansardă”, deasupra etajului „Etaj 1”, înălțime 3,00 m",
         R"({"index":2,"nume":"Mansardă","cota_m":6.0,"inaltime_m":3.0,)"},
        {"view_map", R"("nume":"Parter","ref":"0","dosar":["01 Planuri"])",
         R"("actiune":"vedere","vedere":"parter","scara":50,"dosar":"02 Faze")",
         "Vederea „Parter” din View Map: 1:50, mutată în dosarul „02 Faze” (Undo n-o scoate; se schimbă din View Map)",
         R"("nume":"Parter","ref":"0","dosar":["02 Faze"],"etaj":0,"scara":50)"},
        {"vederi_model", R"({"nume":"Construcție","activa":true})", R"("actiune":"activeaza","nume":"PREZENTARE")",
         "Opțiunile de vedere a modelului → „Prezentare”", R"({"nume":"Prezentare","activa":true})"},
        {"renovare", R"("filtrul_activ":"Existent")", R"("actiune":"activeaza_filtrul","filtru":"propus")",
         "Filtrul de renovare activ → „propus”", R"("filtrul_activ":"Propus")"},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.sectiune);
        const std::string id = std::to_string(++n);
        std::string citit = Setari("s" + id, c.sectiune);
        EXPECT_NE(citit.find(c.citit), std::string::npos) << citit;

        auto p = Propune("p" + id, std::string(R"([{"tip":"setare","sectiune":")") + c.sectiune + "\"," + c.operatie + "}]");
        EXPECT_EQ(Descrierea(p), c.descriere);
        // Nothing changes before the "da".
        EXPECT_EQ(Setari("n" + id, c.sectiune), citit);

        auto r = Da("d" + id, p);
        ASSERT_TRUE(r.d.IsObject() && r.d.HasMember("rezultat")) << r.text;
        EXPECT_TRUE(r.d["rezultat"]["modificat"].GetBool()) << r.text;
        EXPECT_EQ(r.d["rezultat"]["facute"].GetInt(), 1) << r.text;
        EXPECT_TRUE(r.d["rezultat"]["erori"].Empty()) << r.text;
        std::string dupa = Setari("c" + id, c.sectiune);
        EXPECT_NE(dupa.find(c.dupa), std::string::npos) << dupa;
    }
    // In the host itself.
    EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Etaj 1", "Mansardă", "Pod"}));
    EXPECT_EQ(gazda::control::SetariSalvate(parter).drawingScale, 50);
    EXPECT_EQ(gazda::control::CombinatiaMvo(), 2);
    EXPECT_EQ(gazda::control::FiltrulActiv(), filtre[1]);
}

// The renovation status goes on the elements the proposal counted, though the user selected
// others before the "da".
TEST_F(EtajeViewMap, StatutulDeRenovarePeElementeleDinPropunere) {
    Deschide();
    const API_Guid a = GS::Guid(kLinia1).ToAPIGuid(), b = GS::Guid(kLinia2).ToAPIGuid(), c = GS::Guid(kLinia3).ToAPIGuid();
    gazda::control::Selecteaza({a, b});
    auto p = Propune("p", R"([{"tip":"setare","sectiune":"renovare","actiune":"statut","statut":"demolat","selectia":true}])");
    EXPECT_EQ(Descrierea(p), "Statutul de renovare → demolat pe 2 elemente");
    gazda::control::Selecteaza({c});
    auto r = Da("d", p);
    ASSERT_TRUE(r.d.IsObject() && r.d.HasMember("rezultat")) << r.text;
    EXPECT_EQ(r.d["rezultat"]["facute"].GetInt(), 1) << r.text;
    for (const auto& [g, demolat] : {std::pair{a, true}, std::pair{b, true}, std::pair{c, false}}) {
        API_Element e{};
        e.header.guid = g;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.header.renovationStatus == API_DemolishedStatus, demolat) << GS::Guid(g).ToUniString().ToUtf8();
    }
}

// A deletion approved in the chat deletes the story the user was shown, or nothing: once another
// story sits at its index, or the story has moved, the "da" is refused and no story goes.
TEST_F(EtajeViewMap, StergereaAprobataLovesteEtajulVazut) {
    Deschide();
    auto pod = Propune("p1", R"([{"tip":"setare","sectiune":"etaje","actiune":"sterge","index":2}])");
    EXPECT_EQ(Descrierea(pod), "ȘTERGE etajul „Pod” (e gol) (nu se anulează cu Undo)");

    // Meanwhile a story is added above "Pod" and "Etaj 1" goes: "Pod" moves down to index 1, at
    // its own level, and the new story takes index 2.
    auto intre = Da("d2", Propune("p2", R"([{"tip":"setare","sectiune":"etaje","actiune":"nou","nume":"Mansardă","fata_de":2},
                                            {"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1}])"));
    ASSERT_TRUE(intre.d.IsObject() && intre.d.HasMember("rezultat")) << intre.text;
    ASSERT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Pod", "Mansardă"}));

    auto r = Da("d1", pod);
    EXPECT_NE(r.text.find("de la propunere, etajul 2 e „Mansardă”, nu „Pod”; propune din nou"), std::string::npos) << r.text;
    EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Pod", "Mansardă"}));

    // A story put in below "Mansardă" lifts it to another level and index: refused, and the story
    // now at its old index stays.
    auto vechi = Propune("p3", R"([{"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1}])");
    Da("d4", Propune("p4", R"([{"tip":"setare","sectiune":"etaje","actiune":"nou","nume":"Mezanin","fata_de":0}])"));
    ASSERT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Mezanin", "Pod", "Mansardă"}));
    auto refuz = Da("d3", vechi);
    EXPECT_NE(refuz.text.find("de la propunere, etajul 1 e „Mezanin”, nu „Pod”"), std::string::npos) << refuz.text;
    EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Mezanin", "Pod", "Mansardă"}));

    // Two deletions in one request remove the two named, though the first moves the second down.
    auto doua = Da("d5", Propune("p5", R"([{"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1},
                                           {"tip":"setare","sectiune":"etaje","actiune":"sterge","index":2}])"));
    ASSERT_TRUE(doua.d.IsObject() && doua.d.HasMember("rezultat")) << doua.text;
    EXPECT_EQ(doua.d["rezultat"]["facute"].GetInt(), 2) << doua.text;
    EXPECT_EQ(Etajele(), (std::vector<std::string>{"Parter", "Mansardă"}));
}

// "planse_detalii" gives the layout's paper, master and drawings, and the View Map's views.
TEST_F(EtajeViewMap, DetaliilePlanselor) {
    Deschide();
    const API_DatabaseInfo inainte = gazda::control::BazaCurenta();
    serviciu->AdaugaComanda({"l", "planse_detalii", "{}"});
    const std::string text = Rezultat("l");
    auto r = Json(text);
    ASSERT_TRUE(r.IsObject() && r.HasMember("planse")) << text;
    ASSERT_EQ(r["planse"].Size(), 1u) << text;
    const auto& p = r["planse"][0];
    EXPECT_STREQ(p["id"].GetString(), kPlansa) << text;
    EXPECT_STREQ(p["format"].GetString(), "A3 orizontal") << text;
    EXPECT_STREQ(p["master"].GetString(), "A3") << text;
    ASSERT_EQ(p["desene"].Size(), 2u) << text;
    EXPECT_EQ(p["desene"][0]["scara"].GetInt(), 100) << text;
    ASSERT_TRUE(p["desene"][0].HasMember("vedere_id")) << text;
    EXPECT_EQ(std::string(p["desene"][0]["vedere_id"].GetString()), GS::Guid(parter).ToUniString().ToUtf8());
    EXPECT_STREQ(p["desene"][0]["sursa"].GetString(), "Parter") << text;
    EXPECT_STREQ(p["desene"][1]["tip"].GetString(), "pdf") << text;
    EXPECT_FALSE(p["desene"][1].HasMember("vedere_id")) << text;
    EXPECT_FALSE(r.HasMember("trunchiat"));
    EXPECT_NE(text.find(R"("dosare_view_map":[["01 Planuri"]])"), std::string::npos) << text;
    EXPECT_EQ(r["vederi_view_map"].Size(), 2u) << text;
    EXPECT_EQ(gazda::control::BazaCurenta().databaseUnId.elemSetId, inainte.databaseUnId.elemSetId);
}

}  // namespace
}  // namespace e2e
