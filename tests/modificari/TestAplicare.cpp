#include <chrono>
#include <cmath>

#include "Atribute/Atribute.hpp"
#include "Marcaje.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Modificari/Incapere.hpp"
#include "Modificari/Modelari.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

#include "Control.hpp"

namespace {

using namespace std::chrono_literals;
using proba::G;
using proba::Json;

constexpr const char* kZona = "00000000-0000-0000-0000-0000000000E1";
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000A1";
constexpr const char* kBlocat = "00000000-0000-0000-0000-0000000000A2";

bool armatInTimp = false;

class Aplicare : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
            "atribute":{"1":[{"index":2,"nume":"Blocat","flags":2}],
                        "4":[{"index":1,"nume":"Zid","straturi":[{"material":1,"grosime":0.3}]},
                             {"index":2,"nume":"Subtire","straturi":[{"material":1,"grosime":0.251}]}]},
            "proprietati":[{"guid":"00000000-0000-0000-0000-00000000FF01","nume":"Cost","tip":"real"}],
            "elemente":[
              {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E1","roomName":"Hol","roomNoStr":"1.02"},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[4,0],"thickness":0.3},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A2","begC":[0,5],"endC":[4,5],"thickness":0.3,"strat":2}])");
        model = gazda::control::ProiectCaText();
        gazda::control::AsteptareAlerta(300ms);
        gazda::control::GolesteFerestrele();
    }
    void TearDown() override {
        modelare::OpresteEtajeAscunse();
        gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, 2s);
        gazda::control::AlerteleLuiArchicad(false);
        gazda::control::ZonaFaraConturRamane(false);
        gazda::control::AsteptareAlerta(3000ms);
        Test::TearDown();
    }

    static modificari::Operatie Pregatit(const std::string& json) {
        auto d = Json(json);
        modificari::Operatie rec;
        std::string motiv = modificari::PregatesteTip(d, &rec);
        EXPECT_EQ(motiv, "") << json;
        return rec;
    }
    // Runs `f` inside one undoable command, as the pipeline does.
    static void InPas(const std::function<void()>& f) {
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            f();
            return NoError;
        });
    }
    // The row a prepared record carries, for records built by hand.
    static std::shared_ptr<const modificari::Tip> Rand(const std::string& tip) {
        return std::make_shared<const modificari::Tip>(*modificari::Gaseste(tip));
    }
    static int Straturi() { return static_cast<int>(atribute::Atributele(API_LayerID).size()); }

    std::string model;
};

// One request, one Undo: the failing operation is reported and the others stand until undone together.
TEST_F(Aplicare, OCerereEUnPasDeUndo) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(std::string(R"({"tip":"zona","guid":")") + kZona + R"(","nume":"Living","numar":"7"})"),
        Pregatit(std::string(R"({"tip":"muta","guid":")") + kBlocat + R"(","dx":1})"),
        Pregatit(std::string(R"({"tip":"muta","guid":")") + kPerete + R"(","dx":1,"rotire_grade":90,"centru_x":0,"centru_y":0})"),
        Pregatit(R"({"tip":"unitati","lungime":"mm","zecimale":3})"),
        Pregatit(std::string(R"({"tip":"sterge","guid":")") + kPerete + "\"}"),
    };
    lista[4].motivSarit = "omul a sarit peste ea";
    std::string r = modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, "");
    auto d = Json(r);
    EXPECT_TRUE(d["modificat"].GetBool());
    EXPECT_EQ(d["facute"].GetInt(), 3);
    ASSERT_EQ(d["erori"].Size(), 2u) << r;
    EXPECT_EQ(std::string(d["erori"][0].GetString()), "operatia 2: " + modificari::Cod(APIERR_LAYERLOCKED));
    EXPECT_EQ(std::string(d["erori"][1].GetString()), "operatia 5: omul a sarit peste ea");
    EXPECT_FALSE(d["schimbari"][1]["facut"].GetBool());
    EXPECT_STREQ(d["schimbari"][2]["guid"].GetString(), kPerete);
    EXPECT_EQ(gazda::control::PasiDeUndo(), std::vector<std::string>{"VELTO: 5 modificări"});

    API_Element z{};
    z.header.guid = G(kZona);
    ASSERT_EQ(ACAPI_Element_Get(&z), NoError);
    EXPECT_EQ(GS::UniString(z.zone.roomName).ToUtf8(), "Living");
    EXPECT_EQ(GS::UniString(z.zone.roomNoStr).ToUtf8(), "7");
    API_Element w{};
    w.header.guid = G(kPerete);
    ASSERT_EQ(ACAPI_Element_Get(&w), NoError);
    // Moved by one metre, then turned about the origin, not about the moved wall.
    EXPECT_NEAR(w.wall.begC.x, 0, 1e-9);
    EXPECT_NEAR(w.wall.begC.y, 1, 1e-9);
    EXPECT_NEAR(w.wall.endC.y, 5, 1e-9);
    API_WorkingUnitPrefs u{};
    ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID);
    EXPECT_EQ(u.lengthUnit, API_Millimeter);
    EXPECT_EQ(u.lenDecimals, 3);

    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// Archicad refusing the undoable command itself: the assistant hears it, with the code.
TEST_F(Aplicare, PasulRefuzatSpuneDeCe) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(std::string(R"({"tip":"zona","guid":")") + kZona + R"(","nume":"Living"})")};
    gazda::control::Esueaza("ACAPI_CallUndoableCommand", APIERR_REFUSED);
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Plan, "", false, ""));
    EXPECT_FALSE(d["modificat"].GetBool());
    EXPECT_FALSE(d["schimbari"][0]["facut"].GetBool());
    ASSERT_EQ(d["erori"].Size(), 1u);
    EXPECT_EQ(std::string(d["erori"][0].GetString()),
              "Archicad a refuzat pasul de modificare cu Undo (cod -2130338041): operațiile din el nu s-au aplicat");
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// An element gone by the time its change is applied is said in words, not as the host's code.
TEST_F(Aplicare, ElementulDisparutSeSpuneInCuvinte) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(std::string(R"({"tip":"zona","guid":")") + kZona + R"(","nume":"Living"})")};
    gazda::control::Esueaza("ACAPI_Element_Change", APIERR_BADID);
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Plan, "", false, ""));
    ASSERT_EQ(d["erori"].Size(), 1u);
    EXPECT_EQ(std::string(d["erori"][0].GetString()),
              "operatia 1: elementul nu mai e în model (l-a șters o operație de dinainte sau altcineva)");
}

// A record that runs after the step reports its failure after every failure of the step.
TEST_F(Aplicare, CeleDinAfaraPasuluiVinDupa) {
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"unitati","zecimale":1})"),
        Pregatit(std::string(R"({"tip":"sterge","guid":")") + kBlocat + "\"}"),
    };
    lista[0].setare.inAfaraPasului = true;  // changing units outside any step is refused by Archicad
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    ASSERT_EQ(d["erori"].Size(), 2u);
    EXPECT_EQ(std::string(d["erori"][0].GetString()).rfind("operatia 2: ", 0), 0u);
    EXPECT_EQ(std::string(d["erori"][1].GetString()).rfind("operatia 1: ", 0), 0u);
    EXPECT_EQ(d["facute"].GetInt(), 0);
}

// A wall whose tool keeps its composite comes out as thick as the composite: the answer says so.
TEST_F(Aplicare, GrosimeaCareNuSaPrins) {
    struct Caz {
        int compozit;
        std::string atentie;
    };
    const Caz cazuri[] = {
        {1,
         "grosimea a ieșit 0.30 m, nu 0.25 m: unealta folosește o structură compusă (straturi), iar grosimea vine din ea. "
         "Spune-i omului; o schimbă din setările elementului."},
        {2, ""},  // 0.251 against 0.25: within a millimetre
    };
    for (const auto& c : cazuri) {
        API_Element impl{};
        impl.header.type = ElemType(API_WallID);
        impl.wall.height = 3;
        impl.wall.modelElemStructureType = API_CompositeStructure;
        impl.wall.composite = API_AttributeIndex{c.compozit};
        gazda::control::SeteazaImplicite(impl);
        modificari::Operatie perete;
        perete.tip = "perete";
        perete.rand = Rand("perete");
        perete.x2 = 4;
        perete.grosime = 0.25;
        std::vector<modificari::Operatie> lista = {perete};
        gazda::control::Esueaza("ACAPI_Element_Create", APIERR_GENERAL);  // the basic wall is refused
        auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
        EXPECT_TRUE(d["schimbari"][0]["facut"].GetBool());
        EXPECT_EQ(d["schimbari"][0].HasMember("atentie") ? d["schimbari"][0]["atentie"].GetString() : "", c.atentie);
    }
}

// New elements take their layer (made once, found again ignoring case) and renovation status.
TEST_F(Aplicare, StratSiRenovare) {
    int inainte = Straturi();
    modificari::Operatie a;
    a.tip = "perete";
    a.rand = Rand("perete");
    a.x2 = 3;
    a.strat = "Mobilier";
    a.areRenovare = true;
    a.renovare = API_DemolishedStatus;
    modificari::Operatie b = a;
    b.strat = "MOBILIER";
    b.areRenovare = false;
    b.y1 = b.y2 = 2;
    modificari::Operatie c;
    c.areRenovare = true;
    c.renovare = API_ExistingStatus;
    InPas([&] {
        EXPECT_EQ(modificari::Aplica(a), "");
        modificari::PuneStratSiRenovare(a);
        EXPECT_EQ(modificari::Aplica(b), "");
        modificari::PuneStratSiRenovare(b);
        c.modelare.create = {a.guid, G("00000000-0000-0000-0000-0000000000FF")};
        modificari::PuneStratSiRenovare(c);
    });
    EXPECT_EQ(Straturi(), inainte + 1);
    API_Attribute strat{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "mobilier", strat));
    for (const auto* rec : {&a, &b}) {
        API_Element e{};
        e.header.guid = rec->guid;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.header.layer, strat.header.index);
    }
    API_Element e{};
    e.header.guid = a.guid;
    ACAPI_Element_Get(&e);
    EXPECT_EQ(e.header.renovationStatus, API_ExistingStatus);  // the last one given
    EXPECT_EQ(a.atentie, "");
    EXPECT_EQ(c.atentie, "1 din 2 elemente noi n-au primit stratul / statutul (cod " + std::to_string(APIERR_BADID) + ")");

    // A layer that cannot be made: the elements stay on the tool's layer, the status still comes.
    modificari::Operatie d = a;
    d.strat = "Nou";
    d.atentie = "peretele are structură simplă";
    gazda::control::Esueaza("ACAPI_Attribute_Create", APIERR_NOACCESS);
    InPas([&] {
        EXPECT_EQ(modificari::Aplica(d), "");
        modificari::PuneStratSiRenovare(d);
    });
    EXPECT_EQ(d.atentie,
              "peretele are structură simplă; stratul „Nou” nu s-a putut face: elementele au rămas pe stratul uneltei");
}

// The watcher against Archicad's own alerts: it presses only the alert it was made for.
TEST_F(Aplicare, PazaApasaDoarAlertaEi) {
    struct Caz {
        const char* titlu;
        const char* text;
        bool activ;
        bool apasat;
    };
    const Caz cazuri[] = {
        {"Warning!", "No closed polygon found around the point.", true, true},
        {"", "No closed polygon", true, true},  // an untitled panel
        {"Warning!", "Something else", true, false},
        {"Information", "No closed polygon", true, false},
        {"Warning!", "No closed polygon", false, false},  // its button is disabled
    };
    for (const auto& c : cazuri) {
        modelare::PazaDialog paza(L"Warning!", L"No closed polygon", L"OK");
        gazda::control::RidicaAlerta(c.titlu, c.text, "OK", c.activ);
        EXPECT_EQ(gazda::control::FerestreArchicad().back().apasata, c.apasat) << c.titlu << " / " << c.text;
        EXPECT_EQ(paza.Apasat(), c.apasat);
    }
    gazda::control::RuleazaPanaCand([] { return gazda::control::Ceasuri() == 0; }, 2s);
    EXPECT_EQ(gazda::control::Ceasuri(), 0);
}

// "unseen Stories": pressed while the operation runs, left alone once it has ended.
TEST_F(Aplicare, EtajeAscunseDoarCatTineOperatia) {
    gazda::control::AlerteleLuiArchicad(true);
    modificari::Operatie stalp;
    stalp.tip = "stalp";
    stalp.rand = Rand("stalp");
    stalp.etaj = 1;  // not the current story
    std::vector<modificari::Operatie> lista = {stalp};
    modelare::ContinuaDupaEtajeAscunse();
    modelare::ContinuaDupaEtajeAscunse();  // one timer, the deadline moved on
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    EXPECT_EQ(d["facute"].GetInt(), 1) << proba::Text(d);
    auto f = gazda::control::FerestreArchicad();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].titlu, "Information");
    EXPECT_TRUE(f[0].apasata);

    // The operation is over: the user's own alert is not answered for them.
    ASSERT_TRUE(gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, 2s));
    gazda::control::RidicaAlerta("Information", "The element will be placed on unseen Stories.", "Continue");
    EXPECT_FALSE(gazda::control::FerestreArchicad().back().apasata);
}

// A room traced from a point that no walls enclose: the alert is pressed away and nothing stays.
TEST_F(Aplicare, IncapereFaraConturNuRamane) {
    gazda::control::ZonaFaraConturRamane(true);
    auto inainte = gazda::control::Elemente(API_ZoneID).size();
    modificari::Operatie rec;
    rec.dinPunct = true;
    rec.x1 = 50;
    rec.y1 = 50;
    GSErrCode err = NoError;
    InPas([&] { err = modificari::CreeazaIncapere(rec); });
    EXPECT_EQ(err, APIERR_IRREGULARPOLYGON);
    EXPECT_EQ(gazda::control::Elemente(API_ZoneID).size(), inainte);
    EXPECT_TRUE(gazda::control::FerestreArchicad().back().apasata);
    EXPECT_EQ(rec.guid, APINULLGuid);

    // Four walls around the point: the room takes the space between them.
    proba::Proiect(R"("elemente":[
        {"tip":"wall","begC":[0,0],"endC":[6,0],"thickness":0.2,"referenceLineLocation":1},
        {"tip":"wall","begC":[6,0],"endC":[6,4],"thickness":0.2,"referenceLineLocation":1},
        {"tip":"wall","begC":[6,4],"endC":[0,4],"thickness":0.2,"referenceLineLocation":1},
        {"tip":"wall","begC":[0,4],"endC":[0,0],"thickness":0.2,"referenceLineLocation":1}])");
    rec.x1 = 2;
    rec.y1 = 2;
    rec.numeZona = GS::UniString("Birou");
    InPas([&] { err = modificari::CreeazaIncapere(rec); });
    ASSERT_EQ(err, NoError);
    API_Element z{};
    z.header.guid = rec.guid;
    ASSERT_EQ(ACAPI_Element_Get(&z), NoError);
    EXPECT_EQ(GS::UniString(z.zone.roomName).ToUtf8(), "Birou");
    EXPECT_EQ(z.zone.poly.nCoords, 5);
}

// A roof's eave is its first edge; the roof rises to the left of it when the corners run
// counter-clockwise.
TEST_F(Aplicare, AcoperisulUrcaDinStreasina) {
    for (bool invers : {false, true}) {
        modificari::Operatie rec;
        rec.contur = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
        if (invers) rec.contur = {{0, 0}, {0, 4}, {6, 4}, {6, 0}};
        rec.unghi = 30;
        GSErrCode err = -1;
        InPas([&] { err = modificari::CreeazaDinImplicite(*Rand("acoperis"), rec); });
        ASSERT_EQ(err, NoError);
        API_Element e{};
        e.header.guid = rec.guid;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.roof.posSign, invers ? 0 : 1);
        EXPECT_DOUBLE_EQ(e.roof.baseLineEnd.x, invers ? 0 : 6);
        EXPECT_DOUBLE_EQ(e.roof.baseLineEnd.y, invers ? 4 : 0);
        EXPECT_NEAR(e.roof.slope, std::atan(1.0) * 4 / 6, 1e-12);
    }
}

// Creation from the tool's defaults: only the record's values are put over them.
TEST_F(Aplicare, CreareDinImplicite) {
    API_Element impl{};
    impl.header.type = ElemType(API_SlabID);
    impl.slab.thickness = 0.35;
    impl.slab.modelElemStructureType = API_CompositeStructure;
    impl.slab.buildingMaterial = API_AttributeIndex{9};
    gazda::control::SeteazaImplicite(impl);
    modificari::Operatie placa;
    placa.contur = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    placa.grosime = 0.25;
    modificari::Operatie fara = placa;
    fara.grosime = 0;
    GSErrCode a = -1, b = -1;
    InPas([&] {
        a = modificari::CreeazaDinImplicite(*Rand("placa"), placa);
        b = modificari::CreeazaDinImplicite(*Rand("placa"), fara);
    });
    ASSERT_EQ(a, NoError);
    ASSERT_EQ(b, NoError);
    EXPECT_EQ(
        placa.atentie,
        "placa are structură simplă (materialul ?), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu "
        "operația `compozit`");
    EXPECT_EQ(fara.atentie, "");
    API_Element e{};
    e.header.guid = fara.guid;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_DOUBLE_EQ(e.slab.thickness, 0.35);
    EXPECT_EQ(e.slab.modelElemStructureType, API_CompositeStructure);
    EXPECT_EQ(e.slab.poly.nCoords, 5);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

// A modelling operation of the test's own: three columns on the story it names.
std::string PregatesteStalpi(const rapidjson::Value& op, modelare::Op* rec) {
    rec->etaj = static_cast<Int16>(op["etaj"].GetInt());
    rec->propunere = "Trei stâlpi";
    return {};
}
std::string AplicaStalpi(const rapidjson::Value&, modelare::Op* rec) {
    armatInTimp = modelare::pazeste.load();
    for (int i = 0; i < 3; ++i) {
        API_Element e{};
        e.header.type = ElemType(API_ColumnID);
        ACAPI_Element_GetDefaults(&e, nullptr);
        e.header.floorInd = rec->etaj;
        e.column.origoPos = API_Coord{static_cast<double>(i), 0};
        if (GSErrCode err = ACAPI_Element_Create(&e, nullptr); err != NoError) return modificari::Cod(err);
        rec->create.push_back(e.header.guid);
    }
    rec->nota = "stâlpii stau pe grila";
    return {};
}
// A settings domain of the test's own that runs after the step and fails there.
void CitesteNimic(raspuns::Scriitor& w) { w.Null(); }
std::string PregatesteNimic(const rapidjson::Value&, setari::Op* rec) {
    rec->propunere = "Nimic";
    rec->inAfaraPasului = true;
    return {};
}
std::string AplicaNimic(const rapidjson::Value&, setari::Op* rec) {
    rec->nota = "n-a mers";
    return "domeniul a refuzat";
}

// The frameworks' operations: created elements listed and marked, notes as warnings, the
// watcher armed for another story only while the operation runs, outside-step failures last.
TEST_F(Aplicare, OperatiileCadrelor) {
    modificari::TipDeProba stalpi{modificari::modelari::Rand("pereti", PregatesteStalpi, AplicaStalpi, nullptr)};
    setari::SectiuneDeProba nimic{{"nimic", "nimic", CitesteNimic, PregatesteNimic, AplicaNimic}};
    marcaje::marcajele.clear();
    std::vector<modificari::Operatie> lista = {
        Pregatit(R"({"tip":"setare","sectiune":"nimic","actiune":"x"})"),
        Pregatit(R"({"tip":"pereti","etaj":1})"),
        Pregatit(std::string(R"({"tip":"muta","guid":")") + kBlocat + R"(","dx":1})"),
    };
    armatInTimp = false;
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    EXPECT_TRUE(armatInTimp);
    EXPECT_EQ(modelare::termen.load(), 0u);  // disarmed when the operation ended
    const auto& s = d["schimbari"][1];
    ASSERT_EQ(s["noi"].Size(), 3u);
    EXPECT_STREQ(s["guid"].GetString(), s["noi"][0].GetString());
    EXPECT_STREQ(s["atentie"].GetString(), "stâlpii stau pe grila");
    EXPECT_STREQ(d["schimbari"][0]["atentie"].GetString(), "n-a mers");
    ASSERT_EQ(d["erori"].Size(), 2u);
    EXPECT_EQ(std::string(d["erori"][0].GetString()).rfind("operatia 3: ", 0), 0u);
    EXPECT_EQ(std::string(d["erori"][1].GetString()), "operatia 1: domeniul a refuzat");
    EXPECT_EQ(marcaje::marcajele.size(), 3u);
    marcaje::marcajele.clear();
}

// A modelling operation of the test's own that makes one column and moves both walls in place.
std::string PregatesteMutaSiFace(const rapidjson::Value&, modelare::Op* rec) {
    rec->propunere = "Un stâlp și pereții mutați";
    return {};
}
std::string AplicaMutaSiFace(const rapidjson::Value& op, modelare::Op* rec) {
    if (op.HasMember("stalp")) {
        API_Element e{};
        e.header.type = ElemType(API_ColumnID);
        ACAPI_Element_GetDefaults(&e, nullptr);
        if (GSErrCode err = ACAPI_Element_Create(&e, nullptr); err != NoError) return modificari::Cod(err);
        rec->create.push_back(e.header.guid);
    }
    for (const char* g : {kPerete, kBlocat}) rec->schimbate.push_back(G(g));
    return {};
}

// Elements made and elements changed in place are two lists inside, one in the answer: "noi" holds
// every element of the operation's list, what was made first and then what moved in place; the
// change's "guid" is its first, and the marks get them all.
TEST_F(Aplicare, FacuteSiSchimbateInLocSuntDouaListe) {
    modificari::TipDeProba rand{modificari::modelari::Rand("pereti", PregatesteMutaSiFace, AplicaMutaSiFace, nullptr, false)};
    marcaje::marcajele.clear();
    std::vector<modificari::Operatie> lista = {Pregatit(R"({"tip":"pereti","stalp":true})"), Pregatit(R"({"tip":"pereti"})")};
    auto d = Json(modificari::AplicaCererea(lista, modificari::Acord::Dialog, "", false, ""));
    const auto& facut = d["schimbari"][0];
    ASSERT_TRUE(facut.HasMember("noi")) << proba::Text(d);
    ASSERT_EQ(facut["noi"].Size(), 3u);
    EXPECT_STREQ(facut["guid"].GetString(), facut["noi"][0].GetString());
    EXPECT_STREQ(facut["noi"][1].GetString(), kPerete);
    EXPECT_STREQ(facut["noi"][2].GetString(), kBlocat);
    const auto& mutat = d["schimbari"][1];
    ASSERT_TRUE(mutat.HasMember("noi")) << proba::Text(d);
    ASSERT_EQ(mutat["noi"].Size(), 2u);
    EXPECT_STREQ(mutat["guid"].GetString(), kPerete);
    EXPECT_STREQ(mutat["noi"][0].GetString(), kPerete);
    EXPECT_EQ(lista[1].modelare.create.size(), 0u);  // inside, nothing was made
    EXPECT_EQ(marcaje::marcajele.size(), 3u);        // the column and both walls
    EXPECT_EQ(marcaje::marcajele.count(kBlocat), 1u);
    marcaje::marcajele.clear();
}

}  // namespace
