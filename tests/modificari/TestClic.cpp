// Objects placed where the user clicks after agreeing: the place, then the direction, Esc at either.
#include "Modificari/Clic.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

using proba::Json;

class Clic : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
            "biblioteca":[{"index":1,"nume":"Masă rotundă","tip":4,"a":1,"b":1},{"index":2,"nume":"Scaun","tip":4,"a":0.5,"b":0.5},
                          {"index":3,"nume":")" +
                       std::string(200, 'N') + R"(","tip":4,"a":1,"b":1}])");
    }

    static modificari::Operatie Pregatit(const std::string& json) {
        modificari::Operatie rec;
        EXPECT_EQ(modificari::PregatesteTip(Json(json), &rec), "") << json;
        return rec;
    }
    // The prompts shown for clicks, in order.
    static std::vector<std::string> Prompturi() {
        std::vector<std::string> r;
        for (const auto& a : gazda::control::Afisari())
            if (a.fel == gazda::control::Afisare::Fel::Clic) r.push_back(a.mare);
        return r;
    }
};

// The prompt keeps the name's ASCII bytes only, at most 120 of them; the direction turns the
// object so that its front faces the click (up the screen: 180, to the right: 90); a click on the
// place itself keeps the prepared rotation.
TEST_F(Clic, LoculSiDirectia) {
    std::vector<modificari::Operatie> lista{
        Pregatit(R"({"tip":"obiect","obiect":"Masă rotundă","clic":true,"etaj":1})"),
        Pregatit(R"({"tip":"obiect","obiect":"Scaun","x":1,"y":1})"),
        Pregatit(R"({"tip":"obiect","obiect":"Scaun","clic":true,"rotire_grade":30})"),
        Pregatit(R"({"tip":"obiect","obiect":")" + std::string(200, 'N') + R"(","clic":true})"),
    };
    gazda::control::SeteazaFereastra(APIWind_SectionID);
    gazda::control::Clic(2, 3);
    gazda::control::Clic(2, 5);  // up the screen
    gazda::control::Clic(4, 4);
    gazda::control::Clic(4, 4);  // the place itself
    gazda::control::Clic(0, 0);
    gazda::control::Clic(1, 0);  // to the right
    modificari::clic::Alege(lista);
    EXPECT_EQ(gazda::control::RaspunsuriRamase(), 0u);
    EXPECT_EQ(gazda::control::FereastraCurenta(), APIWind_FloorPlanID);
    const std::string directie = "VELTO: clic incotro priveste fata obiectului. Esc = nerotit.";
    EXPECT_EQ(Prompturi(), (std::vector<std::string>{
                               "VELTO: clic unde pui Mas rotund (mijlocul lui). Esc = nu-l pun.", directie,
                               "VELTO: clic unde pui Scaun (mijlocul lui). Esc = nu-l pun.", directie,
                               "VELTO: clic unde pui " + std::string(120, 'N') + " (mijlocul lui). Esc = nu-l pun.", directie}));
    EXPECT_EQ(lista[0].descriere,
              "Obiect nou „Masă rotundă” (1.00 × 1.00 m), etajul 1; locul și direcția le arăți cu clic în Archicad, după „da”; "
              "ales cu clic: (2.00; 3.00), rotit 180.00°");
    EXPECT_EQ(lista[1].descriere, "Obiect nou „Scaun” (0.50 × 0.50 m), etajul 0, punctul de inserare în (1.00; 1.00)");
    EXPECT_DOUBLE_EQ(lista[2].unghi, 30);
    EXPECT_EQ(lista[2].descriere.substr(lista[2].descriere.find("; ales")), "; ales cu clic: (4.00; 4.00), rotit 30.00°");
    EXPECT_DOUBLE_EQ(lista[3].unghi, 90);
    for (const auto& rec : lista) EXPECT_EQ(rec.motivSarit, "");
}

// Through "modifica": after the "da" in the dialog, Esc at the place of the second of three
// objects skips it alone; Esc at a direction places the object unturned.
TEST_F(Clic, EscLaLocSareDoarObiectulAcela) {
    gazda::control::Apasa(2);  // Modifică
    gazda::control::Clic(1, 1);
    gazda::control::Esc();
    gazda::control::Esc();
    gazda::control::Clic(5, 5);
    gazda::control::Clic(5, 4);  // down the screen
    auto f = proba::Trimite("modifica", R"({"operatii":[{"tip":"obiect","obiect":"Scaun","clic":true},
        {"tip":"obiect","obiect":"Scaun","clic":true},{"tip":"obiect","obiect":"Scaun","clic":true}]})");
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = Json(r.rezultat);
    EXPECT_EQ(d["facute"].GetInt(), 2) << r.rezultat;
    ASSERT_EQ(d["erori"].Size(), 1u) << r.rezultat;
    EXPECT_EQ(std::string(d["erori"][0].GetString()), "operatia 2: omul a renunțat (Esc) la clicul pentru loc");
    EXPECT_FALSE(d["schimbari"][1]["facut"].GetBool());
    EXPECT_EQ(gazda::control::Elemente(API_ObjectID).size(), 2u);
    EXPECT_EQ(Prompturi().size(), 5u);  // no direction is asked after Esc at the place
    EXPECT_EQ(gazda::control::RaspunsuriRamase(), 0u);
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
}

// No record asks for clicks: nothing is asked.
TEST_F(Clic, FaraClicNuSeIntreabaNimic) {
    std::vector<modificari::Operatie> lista{Pregatit(R"({"tip":"obiect","obiect":"Scaun","x":1,"y":1})")};
    modificari::clic::Alege(lista);
    EXPECT_TRUE(Prompturi().empty());
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
}

}  // namespace
