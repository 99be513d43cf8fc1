// The kinds that place new walls, columns, beams, slabs, roofs, shells, doors and windows, and the
// one that resizes existing elements: what their prepare steps accept and say, and what applying
// them puts in the model.
#include <cmath>

#include "Memo.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Modificari/Invelitoare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modificari/Cazuri.hpp"

namespace {

using proba::G;
using proba::Json;

constexpr const char* kPerete = "11111111-0000-4000-8000-000000000001";  // (0,0)→(5,0), story 0
constexpr const char* kPoligonal = "22222222-0000-4000-8000-000000000002";
constexpr const char* kCurb = "33333333-0000-4000-8000-000000000003";
constexpr const char* kAproapeDrept = "44444444-0000-4000-8000-000000000004";  // arc of exactly 1e-6
constexpr const char* kScurt = "55555555-0000-4000-8000-000000000005";         // 0.5 m
constexpr const char* kPlaca = "66666666-0000-4000-8000-000000000006";
constexpr const char* kStalp = "77777777-0000-4000-8000-000000000007";
constexpr const char* kGrinda = "88888888-0000-4000-8000-000000000008";
constexpr const char* kZona = "99999999-0000-4000-8000-000000000009";
constexpr const char* kLung = "AAAAAAAA-0000-4000-8000-00000000000A";  // 50 m

class ElementeNoi : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(std::string(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj 1","cota":3},
            {"index":2,"nume":"Etaj 2","cota":6},{"index":3,"nume":"Pod","cota":9}],"etaj_activ":1,
            "atribute":{"12":[{"index":1,"nume":"Beton"},{"index":7,"nume":"Cărămidă"}]},
            "biblioteca":[{"index":1,"nume":"Ușă simplă","tip":3,"a":0.8,"b":2.05},
                          {"index":2,"nume":"Fereastră dublă","tip":2,"a":1.2,"b":1.5},
                          {"index":3,"nume":"Luminator","tip":13},
                          {"index":4,"nume":"Ușă fără mărimi","tip":3}],
            "elemente":[
              {"tip":"wall","guid":")") +
                       kPerete + R"(","begC":[0,0],"endC":[5,0],"thickness":0.3,"height":2.7},
              {"tip":"wall","guid":")" +
                       kPoligonal + R"(","begC":[0,2],"endC":[5,2],"thickness":0.3,"type":2},
              {"tip":"wall","guid":")" +
                       kCurb + R"(","begC":[0,4],"endC":[5,4],"thickness":0.3,"angle":0.000002},
              {"tip":"wall","guid":")" +
                       kAproapeDrept + R"(","begC":[0,6],"endC":[5,6],"thickness":0.3,"angle":0.000001},
              {"tip":"wall","guid":")" +
                       kScurt + R"(","begC":[0,8],"endC":[0.5,8],"thickness":0.3},
              {"tip":"wall","guid":")" +
                       kLung + R"(","begC":[0,20],"endC":[50,20],"thickness":0.3},
              {"tip":"slab","guid":")" +
                       kPlaca + R"(","thickness":0.2,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]}},
              {"tip":"column","guid":")" +
                       kStalp + R"(","origoPos":[1,1],"height":3},
              {"tip":"beam","guid":")" +
                       kGrinda + R"(","begC":[0,0],"endC":[3,0]},
              {"tip":"zone","guid":")" +
                       kZona + R"(","roomName":"Hol"}])");
        model = gazda::control::ProiectCaText();
    }

    using Caz = proba::CazPregatire;
    // Each case prepared on a fresh record: the refusal, or the sentence it wrote; nothing changes.
    void Verifica(const std::vector<Caz>& cazuri) { proba::VerificaPregatirea(cazuri, model); }
    static modificari::Operatie Pregatit(const std::string& json) {
        modificari::Operatie rec;
        EXPECT_EQ(modificari::PregatesteTip(Json(json), &rec), "") << json;
        return rec;
    }
    static API_Element Citeste(const API_Guid& g) {
        API_Element e{};
        e.header.guid = g;
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e;
    }
    static std::string Cu(const char* guid) { return std::string(R"("guid":")") + guid + "\""; }
    static std::string Pe(const char* guid) { return std::string(R"("perete":")") + guid + "\""; }

    std::string model;
};

TEST_F(ElementeNoi, Perete) {
    const std::string refuzLungime = "lungimea peretelui iese 0.05 m; verifică coordonatele (sunt în metri)";
    const std::string lipsa = "la perete dai x1, y1, x2, y2 (în metri)";
    const std::string metri = "grosimea sau înălțimea nu arată a metri";
    Verifica({
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"grosime":0.3,"etaj":0})",
         "= Perete nou, etajul 0: (0.00; 0.00) → (5.00; 0.00), 5.00 m, grosime 0.30 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0})", "= Perete nou, etajul 1: (0.00; 0.00) → (5.00; 0.00), 5.00 m"},
        {R"({"tip":"perete","x1":-1.005,"y1":2,"x2":2,"y2":6,"grosime":0.25,"inaltime":2.7})",
         "= Perete nou, etajul 1: (-1.00; 2.00) → (2.00; 6.00), 5.00 m, grosime 0.25 m, înălțime 2.70 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":0.05,"y2":0})", "= Perete nou, etajul 1: (0.00; 0.00) → (0.05; 0.00), 0.05 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":1000,"y2":0})",
         "= Perete nou, etajul 1: (0.00; 0.00) → (1000.00; 0.00), 1000.00 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":0.049,"y2":0})", refuzLungime},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":1000.01,"y2":0})",
         "lungimea peretelui iese 1000.01 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"perete","x1":3,"y1":3,"x2":3,"y2":3})",
         "lungimea peretelui iese 0.00 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"perete","x1":"3","y1":0,"x2":5,"y2":0})", lipsa},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5})", lipsa},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"grosime":3})",
         "= Perete nou, etajul 1: (0.00; 0.00) → (5.00; 0.00), 5.00 m, grosime 3.00 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"grosime":3.01})", metri},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"grosime":"0.3"})",
         "= Perete nou, etajul 1: (0.00; 0.00) → (5.00; 0.00), 5.00 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"inaltime":-0.1})", metri},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"inaltime":100.5})", metri},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":0.049,"y2":0,"etaj":99})", refuzLungime},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"etaj":2.0})",
         "= Perete nou, etajul 1: (0.00; 0.00) → (5.00; 0.00), 5.00 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"etaj":"2"})",
         "= Perete nou, etajul 1: (0.00; 0.00) → (5.00; 0.00), 5.00 m"},
        {R"({"tip":"perete","x1":0,"y1":0,"x2":5,"y2":0,"etaj":99})", "etajul 99 nu există în model"},
    });
}

TEST_F(ElementeNoi, StalpSiGrinda) {
    const std::string coordonate = "coordonatele nu arată a metri";
    Verifica({
        {R"({"tip":"stalp","x":1,"y":2,"inaltime":3,"etaj":0})", "= Stâlp nou, etajul 0, în (1.00; 2.00), înălțime 3.00 m"},
        {R"({"tip":"stalp","x":1,"y":2,"etaj":0})", "= Stâlp nou, etajul 0, în (1.00; 2.00)"},
        {R"({"tip":"stalp","x":1,"y":2,"inaltime":0,"etaj":0})", "= Stâlp nou, etajul 0, în (1.00; 2.00)"},
        {R"({"tip":"stalp","x":100000,"y":-100000})", "= Stâlp nou, etajul 1, în (100000.00; -100000.00)"},
        {R"({"tip":"stalp","x":100000.5,"y":0})", coordonate},
        {R"({"tip":"stalp","x":0,"y":-100001})", coordonate},
        {R"({"tip":"stalp","x":0,"y":0,"inaltime":100})", "= Stâlp nou, etajul 1, în (0.00; 0.00), înălțime 100.00 m"},
        {R"({"tip":"stalp","x":0,"y":0,"inaltime":100.5})", "înălțimea nu arată a metri"},
        {R"({"tip":"stalp","x":0,"y":0,"inaltime":-1})", "înălțimea nu arată a metri"},
        {R"({"tip":"stalp","x":0})", "la stâlp dai x, y (în metri)"},
        {R"({"tip":"stalp","x":0,"y":"1"})", "la stâlp dai x, y (în metri)"},
        {R"({"tip":"stalp","x":200000,"y":0,"etaj":99})", coordonate},
        {R"({"tip":"stalp","x":0,"y":0,"etaj":1.0})", "= Stâlp nou, etajul 1, în (0.00; 0.00)"},
        {R"({"tip":"stalp","x":0,"y":0,"etaj":-1})", "etajul -1 nu există în model"},

        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":2.8,"etaj":1})",
         "= Grindă nouă, etajul 1: (0.00; 0.00) → (6.00; 0.00), 6.00 m, la 2.80 m față de etaj"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":0,"etaj":0})",
         "= Grindă nouă, etajul 0: (0.00; 0.00) → (6.00; 0.00), 6.00 m, la 0.00 m față de etaj"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"etaj":0})",
         "= Grindă nouă, etajul 0: (0.00; 0.00) → (6.00; 0.00), 6.00 m"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":"2.8"})",
         "= Grindă nouă, etajul 1: (0.00; 0.00) → (6.00; 0.00), 6.00 m"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":-50})",
         "= Grindă nouă, etajul 1: (0.00; 0.00) → (6.00; 0.00), 6.00 m, la -50.00 m față de etaj"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":5000})",
         "= Grindă nouă, etajul 1: (0.00; 0.00) → (6.00; 0.00), 6.00 m, la 5000.00 m față de etaj"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":0.05,"y2":0})", "= Grindă nouă, etajul 1: (0.00; 0.00) → (0.05; 0.00), 0.05 m"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":1000.5,"y2":0})",
         "lungimea grinzii iese 1000.50 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"grinda","x1":200000,"y1":0,"x2":200006,"y2":0})",
         "= Grindă nouă, etajul 1: (200000.00; 0.00) → (200006.00; 0.00), 6.00 m"},
        {R"({"tip":"grinda","x1":0,"y1":0,"y2":0})", "la grindă dai x1, y1, x2, y2 (în metri)"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":0,"y2":0,"etaj":99})",
         "lungimea grinzii iese 0.00 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"etaj":"1"})",
         "= Grindă nouă, etajul 1: (0.00; 0.00) → (6.00; 0.00), 6.00 m"},
    });
}

TEST_F(ElementeNoi, Placa) {
    const std::string faraArie = "conturul nu are arie (colțurile sunt pe o linie?)";
    Verifica({
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"grosime":0.25,"nivel":0.5,"etaj":0})",
         "= Placă nouă, etajul 0: 4 colțuri, 20.00 m², grosime 0.25 m, la 0.50 m față de etaj"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4],[0.005,0]],"etaj":0})",
         "= Placă nouă, etajul 0: 4 colțuri, 20.00 m²"},
        {R"({"tip":"placa","puncte":[[0,0],[0,4],[5,4],[5,0]],"etaj":0})", "= Placă nouă, etajul 0: 4 colțuri, 20.00 m²"},
        {R"({"tip":"placa","puncte":[{"x":0,"y":0},{"x":5,"y":0},{"x":5,"y":4}]})",
         "= Placă nouă, etajul 1: 3 colțuri, 10.00 m²"},
        {R"({"tip":"placa","puncte":[[0,0],[1,0],[2,0]]})", faraArie},
        {R"({"tip":"placa","puncte":[[0,0],[0.05,0],[0.05,0.1],[0,0.1]]})", faraArie},
        {R"({"tip":"placa","puncte":[[0,0],[1,0],[2,0]],"etaj":99})", faraArie},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"grosime":5})",
         "= Placă nouă, etajul 1: 4 colțuri, 20.00 m², grosime 5.00 m"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"grosime":5.01})", "grosimea nu arată a metri"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"grosime":-0.1})", "grosimea nu arată a metri"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"nivel":-100})",
         "= Placă nouă, etajul 1: 4 colțuri, 20.00 m², la -100.00 m față de etaj"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"nivel":100.5})", "nivelul (față de etaj) nu arată a metri"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"nivel":0})",
         "= Placă nouă, etajul 1: 4 colțuri, 20.00 m², la 0.00 m față de etaj"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"nivel":"1"})", "= Placă nouă, etajul 1: 4 colțuri, 20.00 m²"},
        {R"({"tip":"placa"})", "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]"},
        {R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"etaj":7})", "etajul 7 nu există în model"},
    });
}

TEST_F(ElementeNoi, AcoperisSiInvelitoare) {
    const std::string panta = "la acoperiș, `panta_grade` între 1 și 80";
    const std::string latime = "la învelitoare, `latime` (deschiderea bolții) între 1 și 60 m";
    const std::string dreptunghi = R"("puncte":[[0,0],[10,0],[10,8],[0,8]])";
    const std::string sufix = "°, streașina pe latura dintre primele două colțuri";
    Verifica({
        {R"({"tip":"acoperis",)" + dreptunghi + "}",
         "= Acoperiș plan nou, etajul 1: 4 colțuri, 80.00 m² în plan, pantă 30.00" + sufix},
        {R"({"tip":"acoperis","etaj":0,"panta_grade":1,)" + dreptunghi + "}",
         "= Acoperiș plan nou, etajul 0: 4 colțuri, 80.00 m² în plan, pantă 1.00" + sufix},
        {R"({"tip":"acoperis","panta_grade":80,)" + dreptunghi + "}",
         "= Acoperiș plan nou, etajul 1: 4 colțuri, 80.00 m² în plan, pantă 80.00" + sufix},
        {R"({"tip":"acoperis","panta_grade":"45",)" + dreptunghi + "}",
         "= Acoperiș plan nou, etajul 1: 4 colțuri, 80.00 m² în plan, pantă 30.00" + sufix},
        {R"({"tip":"acoperis","panta_grade":0,)" + dreptunghi + "}", panta},
        {R"({"tip":"acoperis","panta_grade":0.5,)" + dreptunghi + "}", panta},
        {R"({"tip":"acoperis","panta_grade":80.5,)" + dreptunghi + "}", panta},
        {R"({"tip":"acoperis","panta_grade":90,"etaj":99,)" + dreptunghi + "}", panta},
        {R"({"tip":"acoperis","puncte":[[0,0],[1,0],[2,0]]})",
         "= Acoperiș plan nou, etajul 1: 3 colțuri, 0.00 m² în plan, pantă 30.00" + sufix},
        {R"({"tip":"acoperis","puncte":[[0,0],[1,1]]})", "conturul are nevoie de cel puțin 3 colțuri"},
        {R"({"tip":"acoperis","etaj":4,)" + dreptunghi + "}", "etajul 4 nu există în model"},

        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12,"y2":0,"etaj":0})",
         "= Învelitoare nouă (boltă), etajul 0: axa (0.00; 0.00) → (12.00; 0.00), 12.00 m, deschidere 5.00 m"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":0.5,"y2":0,"latime":1})",
         "= Învelitoare nouă (boltă), etajul 1: axa (0.00; 0.00) → (0.50; 0.00), 0.50 m, deschidere 1.00 m"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":500,"y2":0,"latime":60})",
         "= Învelitoare nouă (boltă), etajul 1: axa (0.00; 0.00) → (500.00; 0.00), 500.00 m, deschidere 60.00 m"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":0.4,"y2":0})", "lungimea învelitorii iese 0.40 m; verifică axa (în metri)"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":500.01,"y2":0})",
         "lungimea învelitorii iese 500.01 m; verifică axa (în metri)"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12,"y2":0,"latime":0.5})", latime},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12,"y2":0,"latime":61,"etaj":99})", latime},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12,"y2":0,"latime":"8"})",
         "= Învelitoare nouă (boltă), etajul 1: axa (0.00; 0.00) → (12.00; 0.00), 12.00 m, deschidere 5.00 m"},
        {R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12})", "la învelitoare dai axa: x1, y1, x2, y2 (în metri)"},
    });
}

TEST_F(ElementeNoi, UsiSiFerestre) {
    const std::string lipsaUsa =
        "la ușă dai `perete` (guid-ul peretelui-gazdă) și `pozitie` (metri de la capătul de început al peretelui până la "
        "mijlocul golului), sau `punct` [[x, y]] pe perete și `etaj`";
    const std::string lipsaFereastra =
        "la fereastră dai `perete` (guid-ul peretelui-gazdă) și `pozitie` (metri de la capătul de început al peretelui până la "
        "mijlocul golului), sau `punct` [[x, y]] pe perete și `etaj`";
    const std::string metri = "lățimea, înălțimea sau parapetul nu arată a metri";
    const std::string p = Pe(kPerete);
    Verifica({
        {R"({"tip":"usa",)" + p + R"(,"pozitie":2.5})", "= Ușă nouă în peretele 11111111…, la 2.50 m de capătul lui"},
        {R"({"tip":"usa","obiect":"Ușă simplă",)" + p + R"(,"pozitie":2.5})",
         "= Ușă nouă „Ușă simplă” în peretele 11111111…, la 2.50 m de capătul lui"},
        {R"({"tip":"fereastra",)" + p + R"(,"pozitie":2.35,"latime":1.2,"parapet":0.9})",
         "= Fereastră nouă în peretele 11111111…, la 2.35 m de capătul lui, 1.20 × ? m, parapet 0.90 m"},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":2.5,"inaltime":2.1})",
         "= Ușă nouă în peretele 11111111…, la 2.50 m de capătul lui, ? × 2.10 m"},
        {R"({"tip":"fereastra",)" + p + R"(,"pozitie":2.5,"parapet":0})",
         "= Fereastră nouă în peretele 11111111…, la 2.50 m de capătul lui, parapet 0.00 m"},
        {R"({"tip":"fereastra",)" + p + R"(,"pozitie":2.5,"parapet":"0.9","latime":"1"})",
         "= Fereastră nouă în peretele 11111111…, la 2.50 m de capătul lui"},
        {R"({"tip":"usa","obiect":"Fereastră dublă",)" + p + R"(,"pozitie":2.5})", "„Fereastră dublă” nu e o ușă din bibliotecă"},
        {R"({"tip":"fereastra","obiect":"Luminator",)" + p + R"(,"pozitie":2.5})", "„Luminator” nu e o fereastră din bibliotecă"},
        {R"({"tip":"usa","obiect":"Nimic",)" + p + R"(,"pozitie":2.5})",
         "obiectul „Nimic” nu e în bibliotecile încărcate ale proiectului (caută-l cu velto_archicad_biblioteca)"},
        {R"({"tip":"usa","obiect":7,)" + p + R"(,"pozitie":2.5})", "= Ușă nouă în peretele 11111111…, la 2.50 m de capătul lui"},
        {R"({"tip":"usa"})", lipsaUsa},
        {R"({"tip":"fereastra",)" + p + "}", lipsaFereastra},
        {R"({"tip":"usa",)" + p + R"(,"punct":[[2,0.1]],"etaj":0})", lipsaUsa},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":"2"})", lipsaUsa},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":1,"punct":[[2,0.1]],"etaj":0})",
         "= Ușă nouă în peretele 11111111…, la 1.00 m de capătul lui"},
        {R"({"tip":"usa","punct":[[2,0.1]],"etaj":0})", "= Ușă nouă în peretele 11111111…, la 2.00 m de capătul lui"},
        {R"({"tip":"usa","punct":[[50,50]],"etaj":0})", "pe etajul 0 niciun perete drept nu trece prin punctul (50,00; 50,00)"},
        {R"({"tip":"usa","perete":"nu-e-guid","pozitie":1})", "peretele-gazdă nu mai e în model"},
        {R"({"tip":"usa","perete":"12345678-0000-4000-8000-000000000000","pozitie":1})", "peretele-gazdă nu mai e în model"},
        {R"({"tip":"usa",)" + Pe(kZona) + R"(,"pozitie":1})", "elementul dat la `perete` nu e un perete"},
        {R"({"tip":"usa",)" + Pe(kPoligonal) + R"(,"pozitie":1})",
         "peretele e poligonal; ușile și ferestrele se pun doar în pereți drepți"},
        {R"({"tip":"usa",)" + Pe(kCurb) + R"(,"pozitie":1})",
         "peretele e curb; deocamdată ușile și ferestrele se pun doar în pereți drepți"},
        {R"({"tip":"usa",)" + Pe(kAproapeDrept) + R"(,"pozitie":1})",
         "= Ușă nouă în peretele 44444444…, la 1.00 m de capătul lui"},
        {R"({"tip":"fereastra",)" + Pe(kLung) + R"(,"pozitie":25,"latime":20})",
         "= Fereastră nouă în peretele AAAAAAAA…, la 25.00 m de capătul lui, 20.00 × ? m"},
        {R"({"tip":"fereastra",)" + Pe(kLung) + R"(,"pozitie":25,"latime":20.01})", metri},
        {R"({"tip":"fereastra",)" + p + R"(,"pozitie":2.5,"inaltime":-1})", metri},
        {R"({"tip":"fereastra",)" + p + R"(,"pozitie":2.5,"parapet":21})", metri},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":0.3})", "= Ușă nouă în peretele 11111111…, la 0.30 m de capătul lui"},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":4.7})", "= Ușă nouă în peretele 11111111…, la 4.70 m de capătul lui"},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":0.29})",
         "golul iese din perete: peretele are 5.00 m, iar mijlocul golului trebuie să fie între 0.30 și 4.70 m de la capătul de "
         "început"},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":0.5,"latime":1})",
         "= Ușă nouă în peretele 11111111…, la 0.50 m de capătul lui, 1.00 × ? m"},
        {R"({"tip":"usa",)" + p + R"(,"pozitie":4.6,"latime":1})",
         "golul iese din perete: peretele are 5.00 m, iar mijlocul golului trebuie să fie între 0.50 și 4.50 m de la capătul de "
         "început"},
        {R"({"tip":"usa",)" + Pe(kScurt) + R"(,"pozitie":0.25})",
         "golul iese din perete: peretele are 0.50 m, iar mijlocul golului trebuie să fie între 0.30 și 0.20 m de la capătul de "
         "început"},
    });
}

// The record of an opening: the part, the host and the host's story, whatever story is active.
TEST_F(ElementeNoi, GolulTineGazdaSiPiesa) {
    auto rec = Pregatit(R"({"tip":"fereastra","obiect":"Fereastră dublă","punct":[[3,-0.1]],"etaj":0,"parapet":0})");
    EXPECT_EQ(rec.piesa, 2);
    EXPECT_EQ(rec.perete, G(kPerete));
    EXPECT_EQ(rec.etaj, 0);
    EXPECT_NEAR(rec.pozitie, 3, 1e-12);
    EXPECT_TRUE(rec.areParapet);
    EXPECT_EQ(rec.guid, APINULLGuid);
}

TEST_F(ElementeNoi, Dimensiuni) {
    const std::string metri = "grosimea sau înălțimea nu arată a metri";
    const std::string tipul = "dimensiunile se schimbă doar la pereți, plăci și stâlpi";
    const std::string w = R"({"tip":"dimensiuni",)" + Cu(kPerete);
    Verifica({
        {w + R"(,"grosime":0.25,"inaltime":3})", "= Peretele 11111111…: grosime 0.30 → 0.25 m, înălțime 2.70 → 3.00 m"},
        {w + R"(,"inaltime":3})", "= Peretele 11111111…: înălțime 2.70 → 3.00 m"},
        {w + R"(,"grosime":0.25})", "= Peretele 11111111…: grosime 0.30 → 0.25 m"},
        {w + R"(,"grosime":5})", "= Peretele 11111111…: grosime 0.30 → 5.00 m"},
        {w + R"(,"grosime":0})", metri},
        {w + R"(,"grosime":5.001})", metri},
        {w + R"(,"inaltime":100.5})", metri},
        {w + R"(,"inaltime":"3"})", "la dimensiuni dai `grosime` și/sau `inaltime` (în metri)"},
        {w + "}", "la dimensiuni dai `grosime` și/sau `inaltime` (în metri)"},
        {R"({"tip":"dimensiuni",)" + Cu(kPlaca) + R"(,"grosime":0.3})", "= Placa 66666666…: grosime 0.20 → 0.30 m"},
        {R"({"tip":"dimensiuni",)" + Cu(kPlaca) + R"(,"grosime":0.3,"inaltime":1})", "la placă se schimbă doar grosimea"},
        {R"({"tip":"dimensiuni",)" + Cu(kStalp) + R"(,"inaltime":3.5})", "= Stâlpul 77777777…: înălțime 3.00 → 3.50 m"},
        {R"({"tip":"dimensiuni",)" + Cu(kStalp) + R"(,"inaltime":3.5,"grosime":0.4})",
         "la stâlp se schimbă doar înălțimea; secțiunea rămâne cum e"},
        {R"({"tip":"dimensiuni",)" + Cu(kGrinda) + R"(,"grosime":0.3})", tipul},
        {R"({"tip":"dimensiuni",)" + Cu(kGrinda) + R"(,"grosime":6})", metri},
        {R"({"tip":"dimensiuni",)" + Cu(kZona) + R"(,"inaltime":3})", tipul},
        {R"({"tip":"dimensiuni","grosime":0.3})", "operația dimensiuni cere `guid`-ul elementului"},
    });
}

// Creation fills only what the record asks over the tool's defaults; each kind's own parts
// (profiles, edge types, side materials, hosts) reach the model; the whole request is one step.
TEST_F(ElementeNoi, OCerereCuMulteFeluriEUnPas) {
    API_Element roof{};
    roof.header.type = ElemType(API_RoofID);
    roof.roof.thickness = 0.25;
    roof.roof.sideMat = API_OverriddenAttribute{API_AttributeIndex{7}, true};
    gazda::control::SeteazaImplicite(roof);
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"perete","x1":0,"y1":10,"x2":6,"y2":10,"grosime":0.2,"inaltime":2.5,"etaj":0})"),
        Pregatit(R"({"tip":"stalp","x":2,"y":3,"inaltime":4,"etaj":2})"),
        Pregatit(R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":2.8})"),
        Pregatit(R"({"tip":"placa","puncte":[[0,0],[5,0],[5,4],[0,4]],"nivel":0.5,"etaj":0})"),
        Pregatit(R"({"tip":"acoperis","puncte":[[0,0],[10,0],[10,8],[0,8]],"panta_grade":45,"etaj":1})"),
        Pregatit(R"({"tip":"invelitoare","x1":1,"y1":2,"x2":13,"y2":2,"etaj":0})"),
        Pregatit(R"({"tip":"usa","obiect":"Ușă simplă",)" + Pe(kPerete) + R"(,"pozitie":1.5})"),
        Pregatit(R"({"tip":"fereastra",)" + Pe(kPerete) + R"(,"pozitie":3.5,"latime":1,"parapet":1.1})"),
        Pregatit(R"({"tip":"dimensiuni",)" + Cu(kStalp) + R"(,"inaltime":3.5})"),
    };
    std::size_t pasi = gazda::control::PasiDeUndo().size();
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    EXPECT_EQ(d["facute"].GetInt(), 9) << proba::Text(d);
    EXPECT_TRUE(d["erori"].Empty()) << proba::Text(d);
    ASSERT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 9 modificări");

    API_Element w = Citeste(lista[0].guid);
    EXPECT_EQ(w.header.floorInd, 0);
    EXPECT_DOUBLE_EQ(w.wall.begC.y, 10);
    EXPECT_DOUBLE_EQ(w.wall.endC.x, 6);
    EXPECT_DOUBLE_EQ(w.wall.thickness, 0.2);
    EXPECT_DOUBLE_EQ(w.wall.height, 2.5);
    EXPECT_EQ(w.wall.relativeTopStory, 0);

    API_Element c = Citeste(lista[1].guid);
    EXPECT_EQ(c.header.floorInd, 2);
    EXPECT_DOUBLE_EQ(c.column.origoPos.x, 2);
    EXPECT_DOUBLE_EQ(c.column.height, 4);
    EXPECT_EQ(c.column.relativeTopStory, 0);

    API_Element b = Citeste(lista[2].guid);
    EXPECT_EQ(b.header.floorInd, 1);  // the active story
    EXPECT_DOUBLE_EQ(b.beam.endC.x, 6);
    EXPECT_DOUBLE_EQ(b.beam.level, 2.8);

    API_Element s = Citeste(lista[3].guid);
    EXPECT_DOUBLE_EQ(s.slab.level, 0.5);
    EXPECT_EQ(s.slab.poly.nCoords, 5);
    {
        memo::Memo m;
        ASSERT_EQ(ACAPI_Element_GetMemo(lista[3].guid, &m.m, APIMemoMask_Polygon), NoError);
        EXPECT_DOUBLE_EQ((*m.m.coords)[3].x, 5);
        EXPECT_DOUBLE_EQ((*m.m.coords)[5].x, 0);  // closed on the first corner
    }

    API_Element r = Citeste(lista[4].guid);
    EXPECT_EQ(r.roof.roofClass, API_PlaneRoofID);
    EXPECT_NEAR(r.roof.slope, M_PI / 4, 1e-12);
    EXPECT_DOUBLE_EQ(r.roof.baseLineEnd.x, 10);
    EXPECT_EQ(r.roof.posSign, 1);
    {
        memo::Memo m;
        ASSERT_EQ(ACAPI_Element_GetMemo(lista[4].guid, &m.m,
                                        APIMemoMask_RoofEdgeTypes | APIMemoMask_SideMaterials | APIMemoMask_EdgeTrims),
                  NoError);
        ASSERT_NE(m.m.roofEdgeTypes, nullptr);
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(m.m.roofEdgeTypes)), static_cast<Int32>(6 * sizeof(Int32)));
        EXPECT_EQ((*m.m.roofEdgeTypes)[2], APIEdgeTrim_Undefined);
        ASSERT_NE(m.m.sideMaterials, nullptr);
        EXPECT_EQ(BMGetPtrSize(reinterpret_cast<GSPtr>(m.m.sideMaterials)),
                  static_cast<Int32>(6 * sizeof(API_OverriddenAttribute)));
        EXPECT_EQ(m.m.sideMaterials[5].attributeIndex, API_AttributeIndex{7});
        EXPECT_TRUE(m.m.sideMaterials[5].hasValue);
        ASSERT_NE(m.m.edgeTrims, nullptr);
        EXPECT_EQ((*m.m.edgeTrims)[1].sideType, 0);
    }

    API_Element v = Citeste(lista[5].guid);
    EXPECT_EQ(v.header.type.typeID, API_ShellID);
    EXPECT_DOUBLE_EQ(v.shell.begPlaneTilt, M_PI / 2);
    EXPECT_DOUBLE_EQ(v.shell.endPlaneTilt, M_PI / 2);
    EXPECT_DOUBLE_EQ(v.shell.begC.x, 1);
    EXPECT_DOUBLE_EQ(v.shell.begC.y, 2);
    EXPECT_DOUBLE_EQ(v.shell.extrusionVector.x, 12);
    EXPECT_DOUBLE_EQ(v.shell.extrusionVector.y, 0);
    EXPECT_DOUBLE_EQ(v.shell.thickness, 0.2);  // the tool's

    API_Element u = Citeste(lista[6].guid);
    EXPECT_EQ(u.header.type.typeID, API_DoorID);
    EXPECT_EQ(u.window.owner, G(kPerete));
    EXPECT_DOUBLE_EQ(u.window.objLoc, 1.5);
    EXPECT_EQ(u.window.openingBase.libInd, 1);
    EXPECT_DOUBLE_EQ(u.window.openingBase.width, 0.8);  // the part's A and B
    EXPECT_DOUBLE_EQ(u.window.openingBase.height, 2.05);
    EXPECT_EQ(u.header.floorInd, 0);

    API_Element f = Citeste(lista[7].guid);
    EXPECT_EQ(f.header.type.typeID, API_WindowID);
    EXPECT_DOUBLE_EQ(f.window.openingBase.width, 1);
    EXPECT_DOUBLE_EQ(f.window.openingBase.height, 1.4);  // the tool's
    EXPECT_DOUBLE_EQ(f.window.lower, 1.1);

    API_Element st = Citeste(G(kStalp));
    EXPECT_DOUBLE_EQ(st.column.height, 3.5);
    EXPECT_EQ(st.column.relativeTopStory, 0);
    EXPECT_EQ(lista[8].guid, G(kStalp));

    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// The vault's profile follows the span: the springings and the crown's chord at 0.4 and 0.5 of it,
// one arc of −200° between them, the base edge not part of the body.
TEST_F(ElementeNoi, ProfilulBoltii) {
    auto rec = Pregatit(R"({"tip":"invelitoare","x1":0,"y1":0,"x2":0,"y2":-8,"latime":5,"etaj":0})");
    GSErrCode err = -1;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        err = modificari::CreeazaInvelitoare(rec);
        return NoError;
    });
    ASSERT_EQ(err, NoError);
    API_Element v = Citeste(rec.guid);
    EXPECT_EQ(v.shell.shapePoly.nCoords, 5);
    EXPECT_EQ(v.shell.shapePoly.nSubPolys, 1);
    EXPECT_EQ(v.shell.shapePoly.nArcs, 1);
    EXPECT_DOUBLE_EQ(v.shell.extrusionVector.y, -8);
    memo::Memo m;
    ASSERT_EQ(ACAPI_Element_GetMemo(rec.guid, &m.m, APIMemoMask_ShellShape), NoError);
    const API_ShellShapeData& f = m.m.shellShape;
    const API_Coord colturi[] = {{-2, 0}, {-2.5, 2}, {2.5, 2}, {2, 0}, {-2, 0}};
    const UInt8 steaguri[] = {0, 1, 1, 1, 0, 1};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR((*f.coords)[i].x, colturi[i - 1].x, 1e-12) << i;
        EXPECT_NEAR((*f.coords)[i].y, colturi[i - 1].y, 1e-12) << i;
    }
    for (int i = 0; i <= 5; ++i) EXPECT_EQ((*f.bodyFlags)[i], steaguri[i]) << i;
    EXPECT_EQ((*f.pends)[1], 5);
    EXPECT_EQ((*f.parcs)[0].begIndex, 2);
    EXPECT_EQ((*f.parcs)[0].endIndex, 3);
    EXPECT_DOUBLE_EQ((*f.parcs)[0].arcAngle, -3.490658503988659);
}

// Memory running out while the vault's profile is made: nothing is created and nothing leaks.
TEST_F(ElementeNoi, ProfilulFaraMemorie) {
    auto rec = Pregatit(R"({"tip":"invelitoare","x1":0,"y1":0,"x2":12,"y2":0})");
    for (int a = 1; a <= 4; ++a) {
        GSErrCode err = NoError;
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            gazda::control::EsueazaAlocarea(a);
            err = modificari::CreeazaInvelitoare(rec);
            return NoError;
        });
        gazda::control::EsueazaAlocarea(0);
        EXPECT_EQ(err, APIERR_OUTOFMEMORY) << a;
        EXPECT_TRUE(gazda::control::Elemente(API_ShellID).empty()) << a;
        EXPECT_EQ(gazda::control::BlocuriVii(), 0u) << a;
    }
}

// A door whose part gives no sizes keeps the tool's, unless the operation gives its own.
TEST_F(ElementeNoi, UsaFaraMarimiIaMarimileUneltei) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"usa","obiect":"Ușă fără mărimi",)" + Pe(kPerete) + R"(,"pozitie":1.5})"),
        Pregatit(R"({"tip":"usa","obiect":"Ușă fără mărimi",)" + Pe(kPerete) + R"(,"pozitie":3.5,"inaltime":2.3})"),
    };
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    ASSERT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    API_Element a = Citeste(lista[0].guid);
    EXPECT_DOUBLE_EQ(a.window.openingBase.width, 0.9);
    EXPECT_DOUBLE_EQ(a.window.openingBase.height, 2.1);
    EXPECT_EQ(a.window.openingBase.libInd, 4);
    EXPECT_DOUBLE_EQ(Citeste(lista[1].guid).window.openingBase.height, 2.3);
}

// Resizing writes only the sizes asked for; a wall's new height no longer follows the story above.
TEST_F(ElementeNoi, DimensiuniAplicate) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"dimensiuni",)" + Cu(kPerete) + R"(,"inaltime":3.2})"),
        Pregatit(R"({"tip":"dimensiuni",)" + Cu(kPlaca) + R"(,"grosime":0.35})"),
    };
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    ASSERT_EQ(d["facute"].GetInt(), 2) << proba::Text(d);
    EXPECT_FALSE(d["schimbari"][1].HasMember("atentie"));
    API_Element w = Citeste(G(kPerete));
    EXPECT_DOUBLE_EQ(w.wall.height, 3.2);
    EXPECT_DOUBLE_EQ(w.wall.thickness, 0.3);
    EXPECT_EQ(w.wall.relativeTopStory, 0);
    EXPECT_DOUBLE_EQ(Citeste(G(kPlaca)).slab.thickness, 0.35);
}

}  // namespace

namespace {

TEST_F(ElementeNoi, Scara) {
    const std::string lipsa = "la scară dai x1, y1, x2, y2 (linia de bază, pe mijlocul rampei, în metri)";
    const std::string sfarsit = "; treptele le calculează Archicad din setările uneltei Scară";
    Verifica({
        {R"({"tip":"scara","x1":0,"y1":0,"x2":4.2,"y2":0,"latime":1.1})",
         "= Scară nouă, etajul 1: (0.00; 0.00) → (4.20; 0.00), 4.20 m în plan, lățime 1.10 m" + sfarsit},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":0.5,"y2":0,"latime":0,"etaj":0})",
         "= Scară nouă, etajul 0: (0.00; 0.00) → (0.50; 0.00), 0.50 m în plan" + sfarsit},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":50,"y2":0,"latime":5})",
         "= Scară nouă, etajul 1: (0.00; 0.00) → (50.00; 0.00), 50.00 m în plan, lățime 5.00 m" + sfarsit},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":3,"y2":0,"latime":"1"})",
         "= Scară nouă, etajul 1: (0.00; 0.00) → (3.00; 0.00), 3.00 m în plan" + sfarsit},
        {R"({"tip":"scara","x1":2,"y1":2,"x2":2,"y2":2})", "lungimea scării iese 0.00 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":0.49,"y2":0})",
         "lungimea scării iese 0.49 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":50.01,"y2":0})",
         "lungimea scării iese 50.01 m; verifică coordonatele (sunt în metri)"},
        {R"({"tip":"scara","x1":"0","y1":0,"x2":3,"y2":0})", lipsa},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":3})", lipsa},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":3,"y2":0,"latime":5.01})", "lățimea nu arată a metri"},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":3,"y2":0,"latime":-0.1})", "lățimea nu arată a metri"},
        {R"({"tip":"scara","x1":0,"y1":0,"x2":3,"y2":0,"etaj":9})", "etajul 9 nu există în model"},
    });

    const std::size_t blocuri = gazda::control::BlocuriVii();
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"scara","x1":0,"y1":10,"x2":4,"y2":10,"latime":1.1,"etaj":0})")};
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    EXPECT_EQ(d["facute"].GetInt(), 1) << proba::Text(d);
    API_Element s = Citeste(lista[0].guid);
    EXPECT_EQ(s.header.floorInd, 0);
    EXPECT_DOUBLE_EQ(s.stair.flightWidth, 1.1);
    EXPECT_EQ(s.stair.baseLineLocation, APIStairBaseLine_Center);
    EXPECT_GE(s.stair.riserNum, 2);  // the tool's rules chose the steps
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
}

}  // namespace
