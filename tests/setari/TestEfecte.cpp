// The effect every settings domain gives at prepare, as the pipeline completes it and keeps it
// beside a chat proposal: the stories it acts on, how many elements, the attributes it makes,
// whether it deletes or replaces, is bound to no story or is beyond Undo; and what a later
// operation of the same request may no longer read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Acord.hpp"
#include "Efect.hpp"
#include "Fisiere.hpp"
#include "Lot.hpp"
#include "Modificari/Modifica.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "Raspuns/Eroare.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kL1 = "EEEEEEEE-0000-0000-0000-000000000001";  // line, story 0, layer Mobilier, dashed
constexpr const char* kL2 = "EEEEEEEE-0000-0000-0000-000000000002";  // line, story 1, layer Mobilier
constexpr const char* kW1 = "EEEEEEEE-0000-0000-0000-000000000003";  // wall, story 0: composite Perete 30, class, value
constexpr const char* kW2 = "EEEEEEEE-0000-0000-0000-000000000004";  // wall, story 1: building material Tencuială

// Two stories and one of every attribute kind, with the elements that use them; a classification,
// a property with a value, a favourite, override rules, a loaded library and Project Info.
std::string Model(const std::string& biblioteca) {
    return std::string(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
 "atribute":{
  "1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Mobilier"},{"index":3,"nume":"Pereti"}],
  "2":[{"index":1,"nume":"Plina","flags":1,"tip":0},{"index":2,"nume":"Intrerupta","tip":1,"liniute":[[3,3]]}],
  "3":[{"index":1,"nume":"Beton","tip":0,"flags":7},{"index":2,"nume":"Caramida","tip":0,"flags":2}],
  "4":[{"index":1,"nume":"Perete 30","flags":1,"straturi":[{"material":1,"grosime":0.3,"flags":6,"creion":7}],
        "linii":[[1,4,1],[1,5,0]]},
       {"index":2,"nume":"Gol","flags":3}],
  "5":[{"index":1,"nume":"Sticla","transparenta":80,"luciu":9000,"culoare":[0,0.5,1]}],
  "6":[{"index":1,"nume":"Toate","activa":true,"stari":{"2":[0,1]}}],
  "7":[{"index":1,"nume":"Birouri","cod":"B1","culoare":[1,0,0]},{"index":2,"nume":"Holuri","cod":"H","culoare":[0,0,1]}],
  "8":[{"index":1,"nume":"Cornisa","folosiri":[true,false,false,false,true],"forma":[[0,0],[0.3,0],[0.3,0.2]]}],
  "9":[{"index":1,"nume":"Standard","pe_model":true,"creioane":[[1,[0,0,0],0.35,""]]},
       {"index":2,"nume":"Vechi","creioane":[[1,[0,0,0],0.5,""]]}],
  "12":[{"index":1,"nume":"Beton armat","hasura":1,"suprafata":1},{"index":2,"nume":"Tencuială","hasura":2,"suprafata":1}]},
 "clasificari":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000C0","nume":"Clase","articole":[
   {"guid":"EEEEEEEE-0000-0000-0000-0000000000C1","id":"A-01","nume":"Pereti","copii":[
     {"guid":"EEEEEEEE-0000-0000-0000-0000000000C2","id":"A-02"}]}]}],
 "grupuri_proprietati":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000D0","nume":"Birou","propriu":true}],
 "proprietati":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000D1","nume":"Cod","tip":"text","grup":"EEEEEEEE-0000-0000-0000-0000000000D0"}],
 "favorite":[{"nume":"Perete 30","element":{"tip":"wall","thickness":0.3}}],
 "suprascrieri":{"grupuri":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000B0","nume":"Reguli"}],
   "reguli":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000B1","nume":"R1","grup":"EEEEEEEE-0000-0000-0000-0000000000B0"}],
   "combinatii":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000B2","nume":"Vechi","reguli":["EEEEEEEE-0000-0000-0000-0000000000B1"]}]},
 "biblioteci":[{"cale":")") +
           biblioteca + R"(","nume":"Incarcata"}],
 "autotexte":[{"eticheta":"Numele proiectului","cheie":"PROJECTNAME","valoare":"Casa"}],
 "elemente":[
  {"tip":"line","guid":")" +
           kL1 + R"(","etaj":0,"strat":2,"ltypeInd":2,"begC":[0,0],"endC":[1,0]},
  {"tip":"line","guid":")" +
           kL2 + R"(","etaj":1,"strat":2,"ltypeInd":1,"begC":[0,0],"endC":[1,0]},
  {"tip":"wall","guid":")" +
           kW1 + R"(","etaj":0,"strat":3,"begC":[0,0],"endC":[5,0],"thickness":0.3,"modelElemStructureType":1,
   "composite":1,"buildingMaterial":1,"clasificari":[["EEEEEEEE-0000-0000-0000-0000000000C0","EEEEEEEE-0000-0000-0000-0000000000C2"]],
   "proprietati":{"EEEEEEEE-0000-0000-0000-0000000000D1":"W-1"}},
  {"tip":"wall","guid":")" +
           kW2 + R"(","etaj":1,"strat":3,"begC":[0,0],"endC":[5,0],"thickness":0.2,"modelElemStructureType":0,
   "composite":2,"buildingMaterial":2},
  {"tip":"zone","guid":"EEEEEEEE-0000-0000-0000-000000000005","etaj":0,"catInd":2},
  {"tip":"zone","guid":"EEEEEEEE-0000-0000-0000-000000000006","etaj":1,"catInd":1}])";
}

// A transfer file: two lines on the ground floor, a text on a third story the project lacks, a
// kind no import builds, and a layer the project lacks.
constexpr const char* kTransfer =
    R"({"format":"velto-transfer","atribute":{"etaje":{"lista":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"},)"
    R"({"index":2,"nume":"Pod","inaltime_m":3}]},"straturi":[{"nume":"Mobilier"},{"nume":"Nou"}]},)"
    R"("elemente":[{"t":"linie","etaj":0,"strat":"Nou","a":[0,0],"b":[1,0]},{"t":"linie","etaj":0,"a":[0,1],"b":[1,1]},)"
    R"({"t":"text","etaj":2,"s":"x","p":[0,0]},{"t":"zid","etaj":1}]})";

// A project to import attributes from: one line type the project lacks, one it has.
constexpr const char* kSursa = R"({"format":"gazda","versiune":29,"atribute":{
  "2":[{"index":1,"nume":"Plina"},{"index":2,"nume":"Axa","tip":1,"liniute":[[5,1]]}]}})";

std::string Setare(const std::string& sectiune, const std::string& membri) {
    return R"({"tip":"setare","sectiune":")" + sectiune + "\"," + membri + "}";
}

class Efecte : public proba::Test {
protected:
    DosarTest d;

    void SetUp() override {
        Test::SetUp();
        acord::propuneri.clear();
        fs::create_directories(d.Cale("Lib"));
        fs::create_directories(d.Cale("Iesiri"));
        std::ofstream(d.Cale("t.velto")) << kTransfer;
        std::ofstream(d.Cale("S.pln")) << kSursa;
        proba::Proiect(Model(d.Cale("Lib")));
        gazda::control::CombinatiiMvo({"Construcție", "Prezentare"});
        gazda::control::RadacinaNavigator(2);  // the View Map's root, made on its first reading
        {
            std::lock_guard<std::mutex> g(fisiere::lacat);
            fisiere::caiDupaId["f1"] = d.Lat("S.pln");
        }
    }
    void TearDown() override {
        acord::propuneri.clear();
        plan::Opreste();
        {
            std::lock_guard<std::mutex> g(fisiere::lacat);
            fisiere::caiDupaId.clear();
        }
        Test::TearDown();
    }

    // "modifica" asked on the chat road: the stored proposal's effects, or the refusal; nothing applied.
    static std::vector<efect::Efect> Efectele(const std::string& operatii, std::string* refuz, const std::string& plan = "") {
        std::string raspuns;
        try {
            raspuns = modificari::Modifica(R"({"acord":"chat",)" + (plan.empty() ? "" : R"("plan":")" + plan + "\",") +
                                           R"("operatii":[)" + operatii + "]}");
        } catch (const raspuns::Eroare& e) {
            *refuz = e.what();
            return {};
        }
        auto r = proba::Json(raspuns);
        if (r.HasMember("in_afara_planului")) *refuz = r["in_afara_planului"].GetString();
        if (!r.HasMember("propunere")) {
            *refuz = raspuns;
            return {};
        }
        auto insotire = proba::Json(acord::propuneri.at(r["propunere"].GetString()).insotire);
        std::vector<efect::Efect> lista;
        for (const auto& o : insotire.GetArray()) {
            efect::Efect e;
            EXPECT_TRUE(efect::Citeste(o["efect"], &e));
            lista.push_back(e);
        }
        return lista;
    }

    // The operation's effect as a chat proposal keeps it, with what it does not keep (beyond Undo,
    // what it deletes or renames) from the operation prepared alone while an effect is recorded.
    static efect::Efect Efectul(const std::string& operatie) {
        std::string refuz;
        auto lista = Efectele(operatie, &refuz);
        EXPECT_EQ(refuz, "") << operatie;
        efect::Efect e = lista.empty() ? efect::Efect{} : lista.front();
        efect::Efect local;
        {
            efect::Inregistrare r(local);
            lot::Incepe();
            modificari::Operatie rec;
            EXPECT_EQ(modificari::PregatesteTip(proba::Json(operatie), &rec), "") << operatie;
        }
        e.faraUndo = local.faraUndo;
        e.schimbate = local.schimbate;
        return e;
    }
};

// "etaje:0,1 elemente:2 atribute:1 sterge global faraUndo", each part only when it holds.
std::string Rezumat(const efect::Efect& e) {
    std::vector<Int16> etaje = e.etaje;
    std::sort(etaje.begin(), etaje.end());
    std::string r = "etaje:";
    for (std::size_t i = 0; i < etaje.size(); ++i) r += (i ? "," : "") + std::to_string(etaje[i]);
    r += " elemente:" + std::to_string(e.elemente);
    if (e.atribute > 0) r += " atribute:" + std::to_string(e.atribute);
    if (e.distructiv) r += " sterge";
    if (e.global) r += " global";
    if (e.faraUndo) r += " faraUndo";
    return r;
}

std::string Schimbate(const efect::Efect& e) {
    std::string r;
    for (const auto& s : e.schimbate) r += (r.empty() ? "" : "; ") + s.despre + " " + s.valoare;
    return r;
}

struct Exemplu {
    std::string membri;  // the operation's members beside "tip" and "sectiune"
    std::string efect;
};

// Every domain of the table has at least one example here: a new domain without one fails.
std::map<std::string, std::vector<Exemplu>> Exemple(const DosarTest& d) {
    const std::string iesiri = d.Cale("Iesiri");
    return {
        {"etaje", {{R"("actiune":"modifica","index":1,"nume":"Etaj 1")", "etaje:1 elemente:1"}}},
        {"straturi",
         {{R"("actiune":"creeaza","nume":"Nou")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"modifica","tipar":"Mob*","ascuns":true)", "etaje: elemente:1 global"},
          {R"("actiune":"sterge","nume":"mobilier")", "etaje:0,1 elemente:2 sterge global"}}},
        {"combinatii_straturi",
         {{R"("actiune":"creeaza","nume":"Noua","straturi":{"Mob*":"ascuns"})", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"sterge","nume":"Toate")", "etaje: elemente:0 sterge global"}}},
        {"unitati", {{R"("actiune":"modifica","lucru":{"lungime":"cm","zecimale_lungime":1})", "etaje: elemente:1 global"}}},
        {"calcul_zone",
         {{R"("actiune":"modifica","reduceri":[{"sub_inaltimea_m":2,"se_socoteste_procent":50}])", "etaje: elemente:1 global"}}},
        {"cote_nivel", {{R"("actiune":"modifica","nivel_1":{"nume":"Zero","valoare_m":3})", "etaje: elemente:1 global"}}},
        {"info_proiect", {{R"("actiune":"modifica","valori":{"PROJECTNAME":"Vila"})", "etaje: elemente:1 global"}}},
        {"locatie", {{R"("actiune":"modifica","nord_grade":90)", "etaje: elemente:1 global"}}},
        {"categorii_zone",
         {{R"("actiune":"creeaza","nume":"Baie")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"sterge","nume":"Holuri")", "etaje:0 elemente:1 sterge global"}}},
        {"implicite", {{R"("actiune":"modifica","unealta":"perete","grosime":0.25)", "etaje: elemente:1 global"}}},
        {"creioane",
         {{R"("actiune":"creeaza","nume":"Nou","din":"Standard")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"sterge","set":"Vechi")", "etaje: elemente:0 sterge global"}}},
        {"linii",
         {{R"("actiune":"creeaza","nume":"Punct")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"sterge","nume":"Intrerupta")", "etaje:0 elemente:1 sterge global"}}},
        {"hasuri", {{R"("actiune":"copiaza","nume":"Noua","din":"Beton")", "etaje: elemente:1 atribute:1 global"}}},
        {"suprafete", {{R"("actiune":"creeaza","nume":"Lemn")", "etaje: elemente:1 atribute:1 global"}}},
        {"materiale",
         {{R"("actiune":"creeaza","nume":"Ipsos","din":"Beton armat")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"sterge","nume":"tencuială")", "etaje:1 elemente:1 sterge global"}}},
        {"compozite",
         {{R"("actiune":"modifica","nume":"Perete 30","straturi":[{"material":"Beton armat","grosime":0.25,"miez":true}])",
           "etaje:0 elemente:1 global"},
          {R"("actiune":"sterge","nume":"Gol")", "etaje:1 elemente:1 sterge global"}}},
        {"profile", {{R"("actiune":"copiaza","nume":"Cornisa 2","din":"Cornisa")", "etaje: elemente:1 atribute:1 global"}}},
        {"vederi_model", {{R"("actiune":"activeaza","nume":"Prezentare")", "etaje: elemente:1 global"}}},
        {"suprascrieri", {{R"("actiune":"sterge_regula","nume":"R1")", "etaje: elemente:1 sterge global"}}},
        {"renovare",
         {{R"("actiune":"statut","statut":"demolat","guiduri":[")" + std::string(kL2) + R"(",")" + kW1 + R"("])",
           "etaje:0,1 elemente:2"}}},
        {"favorite", {{R"("actiune":"sterge","nume":"perete 30")", "etaje: elemente:1 sterge global"}}},
        {"proprietati",
         {{R"("actiune":"creeaza","nume":"Faza","grup":"Birou","tip_valoare":"text")", "etaje: elemente:1 global"},
          {R"("actiune":"sterge","nume":"Cod","grup":"Birou")", "etaje:0 elemente:1 sterge global"}}},
        {"clasificari",
         {{R"("actiune":"creeaza","sistem":"Clase","id":"B-01")", "etaje: elemente:1 global"},
          {R"("actiune":"sterge","sistem":"Clase","id":"A-01")", "etaje:0 elemente:1 sterge global"}}},
        {"biblioteci",
         {{R"("actiune":"reincarca")", "etaje: elemente:1 global"},
          {R"("actiune":"scoate","nume":"Incarcata")", "etaje: elemente:1 sterge global faraUndo"}}},
        {"import_atribute",
         {{R"("actiune":"importa","sursa":"f1")", "etaje: elemente:1 atribute:1 global"},
          {R"("actiune":"importa","sursa":"f1","suprascrie":true)", "etaje: elemente:1 atribute:1 sterge global"}}},
        {"sablon", {{R"("actiune":"salveaza","nume":"Birou","unde":")" + iesiri + "\"", "etaje: elemente:1 global faraUndo"}}},
        {"view_map", {{R"("actiune":"dosar","dosar":"Noi")", "etaje: elemente:1 global faraUndo"}}},
        {"versiune_veche",
         {{R"("actiune":"salveaza","versiune":28,"nume":"Casa","unde":")" + iesiri + "\"", "etaje: elemente:1 global faraUndo"}}},
        {"export_ifc", {{R"("actiune":"exporta","nume":"Casa","unde":")" + iesiri + "\"", "etaje: elemente:1 global"}}},
        {"transfer",
         {{R"("actiune":"exporta","nume":"Casa","unde":")" + iesiri + "\"", "etaje: elemente:1 global"},
          {R"("actiune":"importa","nume":"t.velto","unde":")" + d.Cale() + "\"", "etaje:0,2 elemente:3 atribute:1"}}},
    };
}

// Every domain of the table, each example prepared as "modifica" prepares it: its effect, and the
// project untouched. The common keys "strat" and "renovare" are refused by every domain but the
// one that reads "strat" itself (the tools' defaults), and nothing changes.
TEST_F(Efecte, FiecareDomeniuDinTabelCuEfectulLui) {
    const auto exemple = Exemple(d);
    const std::string model = gazda::control::ProiectCaText();
    for (const setari::Sectiune* s : setari::Sectiuni.Toate()) {
        auto it = exemple.find(s->nume);
        if (it == exemple.end() || it->second.empty()) {
            ADD_FAILURE() << "domeniul " << s->nume << " n-are niciun exemplu";
            continue;
        }
        for (const Exemplu& x : it->second) {
            const std::string op = Setare(s->nume, x.membri);
            EXPECT_EQ(Rezumat(Efectul(op)), x.efect) << op;
        }
        const std::string membri = it->second.front().membri;
        for (const char* cheie : {R"("strat":"Mobilier")", R"("renovare":"nou")"}) {
            const std::string op = Setare(s->nume, membri + "," + cheie);
            std::string refuz;
            Efectele(op, &refuz);
            const bool citeste = std::string(s->nume) == "implicite" && std::string(cheie).find("strat") != std::string::npos;
            EXPECT_EQ(refuz, citeste ? ""
                                     : "operatia 1: `strat` și `renovare` nu se dau la setarea „" + std::string(s->nume) +
                                           "”; nu s-a modificat nimic")
                << op;
        }
        EXPECT_EQ(gazda::control::ProiectCaText(), model) << s->nume;
    }
}

// What an earlier operation deletes, renames or replaces, a later one of the same request may not
// read: the whole request is refused at prepare.
TEST_F(Efecte, CeStergeOOperatieNuMaiCitesteUrmatoarea) {
    struct Caz {
        std::string inainte, dupa, refuz;
    };
    const std::string material = R"({"tip":"material","guid":")" + std::string(kW1) + R"(","material":"Tencuială"})";
    const Caz cazuri[] = {
        {Setare("materiale", R"("actiune":"sterge","nume":"Tencuială")"), material,
         "operatia 2: materialul „Tencuială” e șters de operatia 1; nu s-a modificat nimic"},
        {Setare("materiale", R"("actiune":"modifica","nume":"tencuială","nume_nou":"Ipsos")"), material,
         "operatia 2: materialul „Tencuială” e redenumit de operatia 1; nu s-a modificat nimic"},
        {Setare("straturi", R"("actiune":"modifica","nume":"Mobilier","nume_nou":"Mobila")"),
         Setare("straturi", R"("actiune":"modifica","nume":"Mobilier","ascuns":true)"),
         "operatia 2: stratul „Mobilier” e redenumit de operatia 1; nu s-a modificat nimic"},
        {Setare("compozite", R"("actiune":"sterge","nume":"Perete 30")"),
         R"({"tip":"compozit","guid":")" + std::string(kW2) + R"(","compozit":"Perete 30"})",
         "operatia 2: compozitul „Perete 30” e șters de operatia 1; nu s-a modificat nimic"},
        {Setare("biblioteci", R"("actiune":"scoate","nume":"Incarcata")"),
         Setare("biblioteci", R"("actiune":"scoate","nume":"Incarcata")"),
         "operatia 2: biblioteca „Incarcata” e ștearsă de operatia 1; nu s-a modificat nimic"},
        {Setare("suprascrieri", R"("actiune":"modifica_regula","nume":"R1","nume_nou":"R2")"),
         Setare("suprascrieri", R"("actiune":"modifica_combinatie","nume":"Vechi","reguli":["R1"])"),
         "operatia 2: regula de suprascriere „R1” e redenumită de operatia 1; nu s-a modificat nimic"},
        {Setare("export_ifc", R"("actiune":"exporta","nume":"t","format":"ifc","unde":")" + d.Cale() + "\""),
         Setare("import_atribute", R"("actiune":"importa","sursa":"f1")"), ""},
    };
    const std::string model = gazda::control::ProiectCaText();
    for (const Caz& c : cazuri) {
        std::string refuz;
        Efectele(c.inainte + "," + c.dupa, &refuz);
        EXPECT_EQ(refuz, c.refuz) << c.inainte << " | " << c.dupa;
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
    }
}

// Writing over a file that is there deletes it (and a later read of it is refused); over nothing,
// it deletes nothing.
TEST_F(Efecte, UnFisierInlocuitEDistructiv) {
    struct Caz {
        std::string sectiune, membri, fisier;
    };
    const std::string unde = R"(,"suprascrie":true,"unde":")" + d.Cale("Iesiri") + "\"";
    const Caz cazuri[] = {
        {"sablon", R"("actiune":"salveaza","nume":"Birou")" + unde, "Birou.tpl"},
        {"versiune_veche", R"("actiune":"salveaza","versiune":28,"nume":"Casa")" + unde, "Casa.pln"},
        {"export_ifc", R"("actiune":"exporta","nume":"Casa")" + unde, "Casa.ifc"},
        {"transfer", R"("actiune":"exporta","nume":"Casa")" + unde, "Casa.velto"},
    };
    for (const Caz& c : cazuri) {
        const std::string op = Setare(c.sectiune, c.membri);
        const std::string cale = d.Cale("Iesiri/" + c.fisier);
        efect::Efect e = Efectul(op);
        EXPECT_FALSE(e.distructiv) << op;
        // A new file is only written: a later operation of the request that writes it again is refused.
        EXPECT_EQ(Schimbate(e), "fișierul „" + cale + "” scris") << op;
        std::ofstream(cale) << "vechi";
        e = Efectul(op);
        EXPECT_TRUE(e.distructiv) << op;
        EXPECT_TRUE(e.global) << op;
        EXPECT_EQ(Schimbate(e), "fișierul „" + cale + "” înlocuit") << op;
        fs::remove(cale);
    }
    // The transfer file replaced by an export is not imported after it in the same request.
    std::string refuz;
    Efectele(Setare("transfer", R"("actiune":"exporta","nume":"t","suprascrie":true,"unde":")" + d.Cale() + "\"") + "," +
                 Setare("transfer", R"("actiune":"importa","nume":"t.velto","unde":")" + d.Cale() + "\""),
             &refuz);
    EXPECT_EQ(refuz, "operatia 2: fișierul „" + d.Cale("t.velto") + "” e înlocuit de operatia 1; nu s-a modificat nimic");
}

// The import counts every element the file builds on the story it goes on, so a plan for some
// stories does not cover one that builds on another, nor more elements than it allows.
TEST_F(Efecte, ImportulTransferuluiNumaraElementeleSiEtajele) {
    const std::string op = Setare("transfer", R"("actiune":"importa","nume":"t.velto","unde":")" + d.Cale() + "\"");
    const efect::Efect e = Efectul(op);
    EXPECT_EQ(Rezumat(e), "etaje:0,2 elemente:3 atribute:1");
    EXPECT_EQ(Schimbate(e), "");

    struct Caz {
        std::set<Int16> etaje;
        Int32 maxim;
        std::string motiv;
    };
    const Caz cazuri[] = {
        {{0}, 10, "etajul 2 nu era în plan"},
        {{0, 1}, 10, "etajul 2 nu era în plan"},
        {{}, 2, "s-ar depăși cele 2 elemente aprobate"},
    };
    for (const Caz& c : cazuri) {
        plan::Activeaza("p1", "transferul", {"setare"}, c.etaje, c.maxim, plan::ceas() + std::chrono::hours(1));
        std::string motiv;
        Efectele(op, &motiv, "p1");
        EXPECT_EQ(motiv, c.motiv);
    }
    EXPECT_EQ(gazda::control::Elemente(API_TextID).size(), 0u);
}

// A "da" to a deletion is refused when the deletion would take more than the user was shown: one
// more element stands on the layer since the proposal, on a story of the floor plan or in a
// worksheet (the count and the list a "da" is checked against reach every database).
TEST_F(Efecte, DaLaStergereaUnuiStratCuUnElementInPlus) {
    API_DatabaseInfo foaie{};
    foaie.typeID = APIWind_WorksheetID;
    GS::ucsncpy(foaie.name, GS::UniString("Detalii").ToUStr(), 255);
    ASSERT_EQ(ACAPI_Database_NewDatabase(&foaie), NoError);
    API_DatabaseInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    for (const API_DatabaseInfo& unde : {plan, foaie}) {
        SCOPED_TRACE(unde.typeID);
        acord::propuneri.clear();
        std::string refuz;
        Efectele(Setare("straturi", R"("actiune":"sterge","nume":"Mobilier")"), &refuz);
        ASSERT_EQ(refuz, "");
        ASSERT_EQ(acord::propuneri.size(), 1u);
        const std::string id = acord::propuneri.begin()->first;
        ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&unde), NoError);
        ASSERT_EQ(ACAPI_CallUndoableCommand("proba",
                                            [] {
                                                API_Element e{};
                                                e.header.type = ElemType(API_LineID);
                                                if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError)
                                                    return err;
                                                e.header.layer = API_AttributeIndex{2};
                                                e.header.floorInd = 1;
                                                e.line.endC = API_Coord{2, 2};
                                                return ACAPI_Element_Create(&e, nullptr);
                                            }),
                  NoError);
        ASSERT_EQ(ACAPI_Database_ChangeCurrentDatabase(&plan), NoError);
        const std::string model = gazda::control::ProiectCaText();
        try {
            modificari::Modifica(R"({"propunere":")" + id + "\"}");
            ADD_FAILURE() << "da-ul a trecut";
        } catch (const raspuns::Eroare& e) {
            EXPECT_STREQ(e.what(),
                         "operatia 1: de la propunere, numărul elementelor de pe stratul „Mobilier” e 3, nu 2; propune din "
                         "nou; nu s-a modificat nimic");
        }
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
        ASSERT_TRUE(gazda::control::Undo());  // the line made for the case
    }
}

}  // namespace
