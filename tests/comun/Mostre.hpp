// One small valid operation of every kind of change "modifica" knows and of every settings
// domain, for the sample project exemple/casa.pln as the end-to-end host opens it (stories 0
// "Parter" and 1 "Etaj"). The tables that prove something of every kind iterate these rows, and a
// unit test holds them to the kinds' own tables: a new kind or domain without a sample fails there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "AttributeEdit.hpp"
#include "Control.hpp"

namespace mostre {

// Elements of the sample project.
inline constexpr const char* kPereteSud0 = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";  // story 0, a door and a window in it
inline constexpr const char* kPereteEst0 = "70CAF00C-357E-5F00-8026-5C9578552002";  // story 0, (10,0)→(10,8)
inline constexpr const char* kPereteInt0 = "141D0A37-F063-5017-81F8-804DA73E660C";  // story 0, the inner one
inline constexpr const char* kUsaInt0 = "B39784B6-1694-5C42-BC3F-D8164E4DDC2D";     // story 0, in the inner wall
inline constexpr const char* kPereteEst1 = "425817D8-3E58-5472-8B6D-BC13E2EB297D";  // story 1, (10,0)→(10,8)
inline constexpr const char* kPereteInt1 = "44568F6B-3E9F-547F-BF60-CBDF6D011511";  // story 1, a door in it
inline constexpr const char* kPlaca0 = "ADD8ABB7-11AB-5B33-802D-11AB8E65C63E";      // story 0
inline constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";      // story 0
inline constexpr const char* kBucatarie = "056EC21C-28C1-5048-9E72-CE1C28DEE25D";   // story 0
inline constexpr const char* kMasa = "BFC1C1CD-7F73-5D16-B13B-9D1748693514";        // story 0, an object
inline constexpr const char* kCanapea = "DCF47870-C012-5535-AFC0-2D3A6D94F273";     // story 0, an object
inline constexpr const char* kPat = "361A44F5-C4DD-542B-81C5-ABB555848663";         // story 1, an object
inline constexpr const char* kHasura0 = "9033A3A2-1878-572B-9AFA-3BD34254B07B";     // story 0
inline constexpr const char* kStalp0 = "0AE6A070-5D55-5DA2-A2AC-B78131576739";      // story 0

inline API_Guid G(const char* text) { return GS::Guid(text).ToAPIGuid(); }

// What a sample's set-up may use of the stage it runs on: a command sent to the add-on as the
// service sends it (its answer), and the profile the add-on writes its folders in. What the last
// request approved made first stands for "{nou}" in the sample.
struct Scena {
    std::function<std::string(const std::string& comanda, const std::string& parametri)> cere;
    std::filesystem::path profil;
    std::string nou;
};

struct Mostra {
    std::string nume;                       // the kind of change, or the settings domain
    std::string operatie;                   // one operation of "modifica", as JSON text
    std::vector<int> etaje;                 // the stories it acts on (by index), none when bound to no story
    std::function<void(Scena&)> pregatire;  // what it needs before it is proposed; may be empty
    bool golesteEtajul = false;             // deletes every element of its story: one added later is deleted too
    bool faraUrmaInProiect = false;         // changes only what the host's project text leaves out: preferences, files
};

// Whether the answer to a request says it was applied whole.
inline bool AplicataToata(const rapidjson::Value& d) {
    if (!d.IsObject() || !d.HasMember("rezultat")) return false;
    const rapidjson::Value& r = d["rezultat"];
    return r.HasMember("modificat") && r["modificat"].IsTrue() && r.HasMember("erori") && r["erori"].Empty();
}

// A request the user approves in Archicad's dialog, applied whole: its answer.
inline std::string Aproba(Scena& s, const std::string& operatii) {
    gazda::control::Apasa(2);  // "Modifică"
    const std::string raspuns = s.cere("modifica", R"({"operatii":)" + operatii + "}");
    rapidjson::Document d;
    d.Parse(raspuns.c_str(), raspuns.size());
    EXPECT_TRUE(AplicataToata(d)) << operatii << ": " << raspuns;
    if (AplicataToata(d)) s.nou = d["rezultat"]["schimbari"][0]["guid"].GetString();
    return raspuns;
}

// The folder `cale` under the profile, empty.
inline std::filesystem::path Gol(Scena& s, const std::string& cale) {
    std::filesystem::remove_all(s.profil / cale);
    std::filesystem::create_directories(s.profil / cale);
    return s.profil / cale;
}

// A template among Archicad's own, holding a pen set, a line type and a zone category, read so that
// it is the source "a1" of the attribute import.
inline void SablonDeImport(Scena& s) {
    const auto archicad = Gol(s, "Archicad");
    std::filesystem::create_directories(archicad / "Defaults");
    std::ofstream(archicad / "Defaults/Birou.tpl") << R"({"format":"gazda","versiune":29,"fel":"sablon","atribute":{
      "2":[{"index":1,"nume":"Axa","tip":1,"liniute":[[6,1],[1,1]]}],
      "7":[{"index":1,"nume":"Birou","cod":"B","culoare":[1,0,0]}],
      "9":[{"index":1,"nume":"Birou 2026","creioane":[[1,[0,0,1],0.35,"Albastru"]]}]}})";
    setenv("VELTO_DOSAR_ARCHICAD", archicad.c_str(), 1);
    s.cere("setari", R"({"sectiune":"import_atribute"})");
}

// A profile for beams, as Archicad's Profile Manager would make it.
inline void Profil() {
    API_Attribute a{};
    a.header.typeID = API_ProfileID;
    std::snprintf(a.header.name, sizeof a.header.name, "%s", "Cornisa");
    a.profile.beamType = true;
    EXPECT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError);
}

inline std::string Guid(const char* g) { return std::string("\"") + g + "\""; }

// A sample in a test's name and messages.
inline void PrintTo(const Mostra& m, std::ostream* os) { *os << m.nume; }

// clang-format off
// The kinds of modificari::Toate(), in its order.
inline const std::vector<Mostra>& Tipuri() {
    static const std::vector<Mostra> t = {
        {"perete", R"({"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"grosime":0.2,"etaj":1})", {1}},
        {"usa", R"({"tip":"usa","obiect":"Ușă simplă 29","perete":)" + Guid(kPereteEst0) + R"(,"pozitie":2.5})", {0}},
        {"fereastra", R"({"tip":"fereastra","obiect":"Fereastră dublă 29","perete":)" + Guid(kPereteEst1) + R"(,"pozitie":2.5})", {1}},
        {"stalp", R"({"tip":"stalp","x":1,"y":2,"etaj":0})", {0}},
        {"scara", R"({"tip":"scara","x1":20,"y1":0,"x2":24.2,"y2":0,"latime":1.1,"etaj":0})", {0}},
        {"placa", R"({"tip":"placa","puncte":[[0,12],[6,12],[6,16],[0,16]],"etaj":1})", {1}},
        {"incapere", R"({"tip":"incapere","puncte":[[0,12],[5,12],[5,15],[0,15]],"nume":"Hol","etaj":1})", {1}},
        {"zona", R"({"tip":"zona","guid":)" + Guid(kLiving) + R"(,"nume":"Sufragerie"})", {0}},
        {"proprietate", R"({"tip":"proprietate","guid":)" + Guid(kPereteSud0) + R"(,"proprietate":"Rezistență la foc","valoare":"REI 90"})", {0}},
        {"muta", R"({"tip":"muta","guid":)" + Guid(kPat) + R"(,"dx":1})", {1}},
        {"dimensiuni", R"({"tip":"dimensiuni","guid":)" + Guid(kPlaca0) + R"(,"grosime":0.3})", {0}},
        {"etaj", R"({"tip":"etaj","index":1,"nume":"Etaj renumit"})", {1}},
        {"etaj_nou", R"({"tip":"etaj_nou","nume":"Mansardă","inaltime":3,"fata_de":1})", {1}},
        {"strat", R"({"tip":"strat","nume":"Mobilier","ascuns":true})", {}},
        {"combinatie_straturi", R"({"tip":"combinatie_straturi","nume":"Fara desen"})", {},
         [](Scena& s) { Aproba(s, R"([{"tip":"setare","sectiune":"combinatii_straturi","actiune":"creeaza","nume":"Fara desen","straturi":{"Desen 2D":"ascuns"}}])"); }},
        {.nume = "hasura_implicita", .operatie = R"({"tip":"hasura_implicita","hasura":"Gresie 30x30"})", .faraUrmaInProiect = true},
        {"hasura", R"({"tip":"hasura","guid":)" + Guid(kHasura0) + R"(,"hasura":"Beton"})", {0}},
        {"material", R"({"tip":"material","guid":)" + Guid(kStalp0) + R"(,"material":"Tencuială"})", {0}},
        {"compozit", R"({"tip":"compozit","guid":)" + Guid(kPereteInt1) + R"(,"compozit":"Perete exterior 37"})", {1}},
        {"clasificare", R"({"tip":"clasificare","guid":)" + Guid(kPereteEst0) + R"(,"clasa":"Wall"})", {0}},
        {"unitati", R"({"tip":"unitati","zecimale":3})", {}},
        {"grinda", R"({"tip":"grinda","x1":0,"y1":0,"x2":6,"y2":0,"nivel":2.8,"etaj":1})", {1}},
        {"acoperis", R"({"tip":"acoperis","puncte":[[0,12],[6,12],[6,16],[0,16]],"panta_grade":30,"etaj":1})", {1}},
        {"invelitoare", R"({"tip":"invelitoare","x1":0,"y1":20,"x2":12,"y2":20,"etaj":0})", {0}},
        {.nume = "georeferentiere", .operatie = R"({"tip":"georeferentiere","x":0,"y":0,"est":500000,"nord":400000})", .faraUrmaInProiect = true},
        {"obiect", R"({"tip":"obiect","obiect":"Masă dreptunghiulară","x":3,"y":3,"etaj":0})", {0}},
        {"setare", R"({"tip":"setare","sectiune":"straturi","actiune":"modifica","nume":"Pereți","blocat":true})", {}},
        {"pereti", R"({"tip":"pereti","puncte":[[0,12],[6,12],[6,16],[0,16]],"grosime":0.25,"etaj":0})", {0}},
        {"gol_placa", R"({"tip":"gol_placa","punct_in_placa":[[2,2]],"etaj":0,"puncte":[[1,1],[2,1],[2,2],[1,2]]})", {0}},
        {"acoperis_pante", R"({"tip":"acoperis_pante","puncte":[[-0.15,-0.15],[10.15,-0.15],[10.15,8.15],[-0.15,8.15]],"nivel":3,"etaj":0})", {0}},
        {"copiaza", R"({"tip":"copiaza","guiduri":[)" + Guid(kPereteInt0) + "," + Guid(kUsaInt0) + R"(],"etaje":[1]})", {1}},
        {"multiplica", R"({"tip":"multiplica","selectia":true,"numar":2,"dx":1,"dy":0})", {0},
         [](Scena&) { gazda::control::Selecteaza({G(kStalp0)}); }},
        {"oglindeste", R"({"tip":"oglindeste","guiduri":[)" + Guid(kStalp0) + R"(],"axa":[[0,2],[5,2]]})", {0}},
        {"roteste", R"({"tip":"roteste","guiduri":[)" + Guid(kStalp0) + R"(],"unghi":-90,"centru":[[2,3]]})", {0}},
        {"scara_forma", R"({"tip":"scara_forma","puncte":[[20,0],[25,0]],"inaltime":3,"latime":1,"etaj":0})", {0}},
        {"scara_spirala", R"({"tip":"scara_spirala","centru":[[30,0]],"raza":2,"de_la":90,"unghi":90,"sens":"orar","inaltime":3,"etaj":0})", {0}},
        {"balustrada", R"({"tip":"balustrada","scara":"{nou}"})", {0},
         [](Scena& s) { Aproba(s, R"([{"tip":"scara_forma","puncte":[[20,0],[25,0]],"inaltime":3,"latime":1,"etaj":0}])"); }},
        {"cota", R"({"tip":"cota","puncte":[[0,0],[10,0]],"directie":"x","pozitie":[[0,-4]],"etaj":0})", {0}},
        {"cota_grosime", R"({"tip":"cota_grosime","guiduri":[)" + Guid(kPereteEst1) + "]}", {1}},
        {"cota_nivel", R"({"tip":"cota_nivel","puncte":[[2,2]],"etaj":1})", {1}},
        {"text", R"({"tip":"text","text":"Parter","punct":[[1,1]],"etaj":0})", {0}},
        {"eticheta", R"({"tip":"eticheta","guid":)" + Guid(kPereteEst0) + R"(,"text":"Zid exterior"})", {0}},
        {"sectiune", R"({"tip":"sectiune","puncte":[[-2,4],[12,4]],"nume":"A-A","id":"1"})", {}},
        {"fatada", R"({"tip":"fatada","puncte":[[0,-5],[10,-5]]})", {}},
        {"fatade", R"({"tip":"fatade"})", {}},
        {"teren", R"({"tip":"teren","puncte":[[-5,-5,0],[15,-5,0.5],[15,13,1],[-5,13,0.8],[5,4,0.2]],"etaj":0})", {0}},
        {"perete_cortina", R"({"tip":"perete_cortina","puncte":[[12,0],[12,6]],"modul":1.2,"etaj":0})", {0}},
        {"muta_perete", R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5})", {0}},
        {"uneste_incaperi", R"({"tip":"uneste_incaperi","incaperi":["Dormitor","Baie"],"etaj":1})", {1}},
        {"desparte_incapere", R"({"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"})", {0}},
        {"reface_incaperi", R"({"tip":"reface_incaperi","etaj":0})", {0}},
        {"cartus", R"({"tip":"cartus","valori":{"faza":"DTAC"}})", {}},
        {"plansa", R"({"tip":"plansa","nume":"Plan parter","numar":"A.01"})", {}, [](Scena& s) { Aproba(s, R"([{"tip":"cartus"}])"); }},
        {"desen", R"({"tip":"desen","vedere":{"tip":"etaj","etaj":0},"plansa":"Plan parter"})", {0},
         [](Scena& s) { Aproba(s, R"([{"tip":"cartus"},{"tip":"plansa","nume":"Plan parter","numar":"A.01"}])"); }},
        {"cotare_plan", R"({"tip":"cotare_plan","etaj":0})", {0}},
        {"cotare_vedere", R"({"tip":"cotare_vedere","vedere":{"tip":"fatada","nume":"Fațada Sud"}})", {},
         [](Scena& s) { Aproba(s, R"([{"tip":"fatade"}])"); }},
        {"acoperis_modifica", R"({"tip":"acoperis_modifica","etaj":1,"panta_grade":40})", {1},
         [](Scena& s) { Aproba(s, R"([{"tip":"acoperis_pante","puncte":[[-0.15,-0.15],[10.15,-0.15],[10.15,8.15],[-0.15,8.15]],"nivel":3,"etaj":1}])"); }},
        {"vedere_noua", R"({"tip":"vedere_noua","vedere":{"tip":"etaj","etaj":1},"nume":"Plan etaj","scara":200})", {1}},
        {"umplere", R"({"tip":"umplere","dreptunghi":[[1,1],[3,2]],"etaj":0})", {0}},
        {"foaie_lucru", R"({"tip":"foaie_lucru","nume":"Detalii","linii":[{"puncte":[[0,0],[1,0]]}]})", {}},
        {"axe", R"({"tip":"axe","axe":[{"x1":0,"y1":-2,"x2":0,"y2":10,"eticheta":"1","capete":"ambele"}]})", {}},
        {"sterge", R"({"tip":"sterge","guid":)" + Guid(kPereteInt1) + "}", {1}},
    };
    return t;
}

// A settings change of one domain: the operation's members after "actiune".
inline std::string Setare(const char* sectiune, const char* actiune, const std::string& membri = "") {
    return std::string(R"({"tip":"setare","sectiune":")") + sectiune + R"(","actiune":")" + actiune + "\"" +
           (membri.empty() ? "" : "," + membri) + "}";
}

// The domains of setari::Sectiuni, in its order.
inline const std::vector<Mostra>& Domenii() {
    static const std::vector<Mostra> d = {
        {.nume = "etaje", .operatie = Setare("etaje", "sterge", R"("index":1)"), .etaje = {1}, .golesteEtajul = true},
        {"straturi", Setare("straturi", "sterge", R"("nume":"Mobilier")"), {0, 1}},
        {"combinatii_straturi", Setare("combinatii_straturi", "creeaza", R"("nume":"Fara mobilier","straturi":{"Mobilier":"ascuns"})"), {}},
        {"unitati", Setare("unitati", "modifica", R"("lucru":{"lungime":"cm","zecimale_lungime":1})"), {}},
        {.nume = "calcul_zone", .operatie = Setare("calcul_zone", "modifica", R"("scade_peretii_procent":30)"), .faraUrmaInProiect = true},
        {.nume = "cote_nivel", .operatie = Setare("cote_nivel", "modifica", R"("nivel_2":{"valoare_m":-0.45})"), .faraUrmaInProiect = true},
        {"info_proiect", Setare("info_proiect", "modifica", R"("valori":{"PROJECTNAME":"Vila"})"), {}},
        {.nume = "locatie", .operatie = Setare("locatie", "modifica", R"("latitudine":45.75)"), .faraUrmaInProiect = true},
        {"categorii_zone", Setare("categorii_zone", "modifica", R"("nume":"Zonă de zi","cod":"ZZ")"), {}},
        {.nume = "implicite", .operatie = Setare("implicite", "modifica", R"("unealta":"perete","strat":"Pereți","grosime":0.3)"), .faraUrmaInProiect = true},
        {"creioane", Setare("creioane", "modifica", R"("set":"Birou 2026","creioane":[{"index":1,"grosime_mm":0.5}])"), {},
         [](Scena& s) {
             SablonDeImport(s);
             Aproba(s, "[" + Setare("import_atribute", "importa", R"("sursa":"a1","tipuri":["creioane"])") + "]");
         }},
        {"linii", Setare("linii", "creeaza", R"("nume":"Axa","liniute":[{"linie_mm":6,"pauza_mm":1}])"), {}},
        {"hasuri", Setare("hasuri", "copiaza", R"("nume":"Beton 2","din":"Beton")"), {}},
        {"suprafete", Setare("suprafete", "creeaza", R"("nume":"Rosie","culoare":"#FF0000")"), {}},
        {"materiale", Setare("materiale", "modifica", R"("nume":"Tencuială","prioritate":900)"), {}},
        {"compozite", Setare("compozite", "modifica", R"("nume":"Perete exterior 37","straturi":[{"material":"Beton armat","grosime":0.25,"miez":true},{"material":"Tencuială","grosime":0.02}])"), {}},
        {"profile", Setare("profile", "modifica", R"("nume":"Cornisa","stalp":true)"), {}, [](Scena&) { Profil(); }},
        {.nume = "vederi_model", .operatie = Setare("vederi_model", "modifica", R"("stampilele_zonelor_ascunse":true)"), .faraUrmaInProiect = true},
        {"suprascrieri", Setare("suprascrieri", "creeaza_combinatie", R"("nume":"Prezentare","reguli":[])"), {}},
        {"renovare", Setare("renovare", "statut", R"("statut":"demolat","selectia":true)"), {0},
         [](Scena&) { gazda::control::Selecteaza({G(kStalp0)}); }},
        {"favorite", Setare("favorite", "creeaza", R"("nume":"Zid","guid":)" + Guid(kPereteEst0)), {}},
        {"proprietati", Setare("proprietati", "creeaza_grup", R"("nume":"Faze")"), {}},
        {"clasificari", Setare("clasificari", "creeaza", R"("id":"A-01","nume":"Arhitectura")"), {}},
        {"biblioteci", Setare("biblioteci", "reincarca"), {}},
        {"import_atribute", Setare("import_atribute", "importa", R"("sursa":"a1")"), {}, [](Scena& s) { SablonDeImport(s); }},
        {.nume = "sablon", .operatie = Setare("sablon", "salveaza", R"("nume":"Birou RO 2026")"),
         .pregatire = [](Scena& s) { Gol(s, "Documents"); }, .faraUrmaInProiect = true},
        {"view_map", Setare("view_map", "dosar", R"("dosar":"Planuri")"), {}},
        {.nume = "versiune_veche", .operatie = Setare("versiune_veche", "salveaza", R"("versiune":27,"format":"pla")"),
         .pregatire = [](Scena& s) { Gol(s, "Documents"); }, .faraUrmaInProiect = true},
        {.nume = "export_ifc", .operatie = Setare("export_ifc", "exporta"), .pregatire = [](Scena& s) { Gol(s, "Documents"); },
         .faraUrmaInProiect = true},
        {.nume = "transfer", .operatie = Setare("transfer", "exporta", R"("nume":"T")"),
         .pregatire = [](Scena& s) { Gol(s, "Documents/Velto-ai/Pentru colaboratori"); }, .faraUrmaInProiect = true},
    };
    return d;
}
// clang-format on

}  // namespace mostre
