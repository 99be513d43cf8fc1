#include <limits>
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Proiect.hpp"

namespace {

TEST(Cititori, TipurileCerute) {
    auto d = proba::Json(R"({"n":5,"z":null,"l":[1],"s":"ab\u0000cd","i":7,"mi":-7,"f":7.5,"fi":7.0,"e":3e0,
        "mare":3000000000,"b":true,"bs":"true","bn":1})");
    EXPECT_EQ(raspuns::TextIntreg(d, "n"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "z"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "l"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "s"), std::string("ab\0cd", 5));
    EXPECT_EQ(raspuns::TextIntreg(proba::Json(R"(["s"])"), "s"), "");
    EXPECT_TRUE(raspuns::Are(d, "n"));
    EXPECT_FALSE(raspuns::Are(d, "z"));
    EXPECT_FALSE(raspuns::Are(d, "lipsa"));

    struct Caz {
        const char* cheie;
        bool intreg;
        bool numar;
    };
    for (const Caz& c : {Caz{"i", true, true}, Caz{"mi", true, true}, Caz{"f", false, true}, Caz{"fi", false, true},
                         Caz{"e", false, true}, Caz{"mare", false, true}, Caz{"s", false, false}, Caz{"z", false, false}}) {
        int i = 42;
        double x = 42;
        EXPECT_EQ(raspuns::Intreg32(d, c.cheie, &i), c.intreg) << c.cheie;
        EXPECT_EQ(raspuns::NumarFinit(d, c.cheie, &x), c.numar) << c.cheie;
        if (!c.intreg) {
            EXPECT_EQ(i, 42) << c.cheie;
        }
        if (!c.numar) {
            EXPECT_EQ(x, 42) << c.cheie;
        }
    }
    bool b = false;
    EXPECT_TRUE(raspuns::Bool(d, "b", &b));
    EXPECT_TRUE(b);
    b = false;
    EXPECT_FALSE(raspuns::Bool(d, "bs", &b));
    EXPECT_FALSE(raspuns::Bool(d, "bn", &b));
    EXPECT_FALSE(b);
}

// The bounds readers: an end in or out as asked, the value written only when it is taken.
TEST(Cititori, NumereInInterval) {
    using raspuns::Capete;
    auto d = proba::Json(R"({"zero":0,"zece":10,"cinci":5,"f":2.5,"text":"5","nul":null})");
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Caz {
        const char* cheie;
        double minim, maxim;
        Capete capete;
        bool da;
    };
    for (const Caz& c : {Caz{"zero", 0, 10, Capete::Ambele, true}, Caz{"zero", 0, 10, Capete::FaraMinim, false},
                         Caz{"zece", 0, 10, Capete::FaraMinim, true}, Caz{"zece", 0, 10, Capete::Niciunul, false},
                         Caz{"zero", 0, 10, Capete::Niciunul, false}, Caz{"cinci", 0, 10, Capete::Niciunul, true},
                         Caz{"f", 2.5, 2.5, Capete::Ambele, true}, Caz{"cinci", 6, 10, Capete::Ambele, false},
                         Caz{"cinci", 0, kInf, Capete::Ambele, true}, Caz{"text", 0, 10, Capete::Ambele, false},
                         Caz{"nul", 0, 10, Capete::Ambele, false}, Caz{"lipsa", 0, 10, Capete::Ambele, false}}) {
        double x = 42;
        EXPECT_EQ(raspuns::NumarIntre(d, c.cheie, c.minim, c.maxim, &x, c.capete), c.da) << c.cheie << " " << c.minim;
        EXPECT_EQ(x, c.da ? d[c.cheie].GetDouble() : 42) << c.cheie << " " << c.minim;
    }
    struct CazIntreg {
        const char* cheie;
        int minim, maxim;
        bool da;
    };
    for (const CazIntreg& c : {CazIntreg{"cinci", 0, 5, true}, CazIntreg{"cinci", 5, 5, true}, CazIntreg{"cinci", 0, 4, false},
                               CazIntreg{"zero", 1, 255, false}, CazIntreg{"zero", -1, 255, true}, CazIntreg{"f", 0, 10, false},
                               CazIntreg{"text", 0, 10, false}, CazIntreg{"lipsa", 0, 10, false}}) {
        int i = 42;
        EXPECT_EQ(raspuns::Intreg32Intre(d, c.cheie, c.minim, c.maxim, &i), c.da) << c.cheie << " " << c.minim;
        EXPECT_EQ(i, c.da ? d[c.cheie].GetInt() : 42) << c.cheie << " " << c.minim;
    }
}

TEST(Scriitori, NumereRotunjiteSiTexteIntregi) {
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    raspuns::Cheie(w, "a", 0.12345);
    raspuns::Cheie(w, "b", -0.12345);
    raspuns::Cheie(w, "c", 2.00004);
    raspuns::Cheie(w, "d", 7);
    raspuns::Cheie(w, "e", true);
    raspuns::Cheie(w, "f", "literal");
    raspuns::Cheie(w, "g", std::string("x\0y", 3));
    raspuns::Cheie(w, "h", 1.0 / 0.0);
    w.EndObject();
    EXPECT_EQ(std::string(buf.GetString()),
              R"({"a":0.1235,"b":-0.1235,"c":2.0,"d":7,"e":true,"f":"literal","g":"x\u0000y","h":null})");
}

// Every number an answer writes is JSON: null for what is not finite, whichever way it is written
// (a member, a bare value, the writer's own Double, a document accepted into it); a number too
// large to be scaled for rounding is written as it is.
TEST(Scriitori, NumereNefiniteSiLaMargine) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    rapidjson::Document doc;
    doc.SetArray().PushBack(rapidjson::Value(inf), doc.GetAllocator()).PushBack(rapidjson::Value(1.5), doc.GetAllocator());
    const std::string t = raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("a");
        w.StartArray();
        raspuns::Real(w, 1.7e308, 3);
        raspuns::Real(w, -1.7e308, 9);
        raspuns::Real(w, inf, 3);
        raspuns::Real(w, nan);
        w.Double(-inf);
        w.Double(0.25);
        w.EndArray();
        raspuns::Numar(w, "b", nan, 2);
        raspuns::Cheie(w, "c", 1.7e308);
        w.Key("d");
        doc.Accept(w);
    });
    EXPECT_EQ(t, R"({"a":[1.7e308,-1.7e308,null,null,null,0.25],"b":null,"c":1.7e308,"d":[null,1.5]})");
}

TEST(Texte, MetriGhilimeleDaNu) {
    EXPECT_EQ(raspuns::MetriCuVirgula(3.14159, 2), "3,14");
    EXPECT_EQ(raspuns::MetriCuVirgula(-0.001, 2), "-0,00");
    EXPECT_EQ(raspuns::MetriCuVirgula(1234567.891, 2), "1234567,89");
    EXPECT_EQ(raspuns::MetriCuVirgula(2.5, 0), "2");
    EXPECT_EQ(raspuns::MetriCuVirgula(1e300, 2).size(), 304u);  // every digit, none cut
    EXPECT_EQ(raspuns::Ghilimele("Zid \"30\""), "„Zid \"30\"”");
    EXPECT_STREQ(raspuns::DaNu(true), "da");
    EXPECT_STREQ(raspuns::DaNu(false), "nu");
    EXPECT_EQ(raspuns::Utf8(raspuns::Uni("Ștergere ă")), "Ștergere ă");
}

TEST(Texte, GuidInTextSiInapoi) {
    const std::string text = "6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8A64";
    const API_Guid g = raspuns::GuidDinText(text);
    ASSERT_NE(g, APINULLGuid);
    EXPECT_EQ(raspuns::GuidText(g), text);
    EXPECT_EQ(raspuns::GuidText(g), GS::Guid(g).ToUniString().ToUtf8());
    EXPECT_EQ(raspuns::GuidText(APINULLGuid), "00000000-0000-0000-0000-000000000000");
    for (const std::string& bun : std::vector<std::string>{"6b2c9e41-7f3a-4d8b-9a51-3c0e2d7b8a64", "{" + text + "}", text})
        EXPECT_EQ(raspuns::GuidDinText(bun), g) << bun;
    const std::string cuZero = text + std::string(1, '\0') + "x";
    for (const std::string& rau :
         std::vector<std::string>{"", text.substr(1), text + "0", "{" + text, "6B2C9E41-7F3A-4D8B-9A51 3C0E2D7B8A64",
                                  "6B2C9E41-7F3A-4D8B-9A51-3C0E2D7B8AG4", "6B2C9E41-7F3A-4D8B-9A5ă3C0E2D7B8A64", cuZero})
        EXPECT_EQ(raspuns::GuidDinText(rau), APINULLGuid) << rau;
    // Cut at its zero byte, the same text would name the element: it is read whole.
    EXPECT_EQ(raspuns::GuidDinText(cuZero.c_str()), g);
}

// A step that did not run may report NoError: its refusal still names the code.
TEST(Texte, RefuzulLuiArchicad) {
    EXPECT_EQ(raspuns::Refuzat(NoError), "");
    EXPECT_EQ(raspuns::RefuzatCuCod(NoError), "Archicad a refuzat (cod 0)");
    EXPECT_EQ(raspuns::Refuzat(APIERR_GENERAL), "Archicad a refuzat (cod -2130313215)");
    EXPECT_EQ(raspuns::RefuzatCuCod(APIERR_GENERAL), raspuns::Refuzat(APIERR_GENERAL));
}

TEST(Potrivire, TiparCuStelutaSiSemnulIntrebarii) {
    struct Caz {
        const char* tipar;
        const char* text;
        bool da;
    };
    const Caz cazuri[] = {
        {"perete*", "Perete exterior", true},
        {"perete", "Perete exterior", false},
        {"?", "ă", true},
        {"?", "", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"Ș*RE", "ștergere", true},
        {"*ext*r", "Perete exterior", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyyd", false},
        {"*.pln", "casa.pln.bak", false},
        {"**a**", "bab", true},
        {"[ab]", "a", false},  // no character classes, no escapes
    };
    for (const auto& c : cazuri) EXPECT_EQ(raspuns::Potriveste(c.tipar, c.text), c.da) << c.tipar << " / " << c.text;
}

TEST(Potrivire, TiparulRauNuFugeLaNesfarsit) {
    // Exponential under naive backtracking; one pass per star here.
    std::string tipar;
    for (int i = 0; i < 30; ++i) tipar += "*a";
    tipar += "*b";
    std::string text(20000, 'a');
    EXPECT_FALSE(raspuns::Potriveste(tipar.c_str(), text.c_str()));
    EXPECT_TRUE(raspuns::Potriveste(tipar.c_str(), (text + "b").c_str()));
}

TEST(Culori, HexInSiDin) {
    EXPECT_EQ(raspuns::CuloareHex(API_RGBColor{1.2, -0.1, 0.5}), "#FF0080");
    EXPECT_EQ(raspuns::CuloareHex(API_RGBColor{0, 1, 10.0 / 255}), "#00FF0A");
    for (const char* bun : {"#ff8000", "FF8000"}) {
        API_RGBColor c{};
        EXPECT_TRUE(raspuns::CuloareDinHex(bun, &c)) << bun;
        EXPECT_DOUBLE_EQ(c.f_red, 1);
        EXPECT_DOUBLE_EQ(c.f_green, 128 / 255.0);
        EXPECT_DOUBLE_EQ(c.f_blue, 0);
    }
    for (const char* rau : {"#FF800", "#FF80000", "red", "##FF8000", "#FF80G0", ""}) {
        API_RGBColor c{0.5, 0.5, 0.5};
        EXPECT_FALSE(raspuns::CuloareDinHex(rau, &c)) << rau;
        EXPECT_EQ(c.f_red, 0.5) << rau;
    }
}

class Atribute : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"Pereți"},{"index":3,"nume":"Mobilier"}],
            "4":[{"index":1,"nume":"Zid 30","straturi":[{"material":2,"grosime":0.3}]}],
            "12":[{"index":1,"nume":"A"},{"index":2,"nume":"B"},{"index":3,"nume":"C"}]},
            "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","strat":3},
                        {"tip":"line","guid":"00000000-0000-0000-0000-000000000002","strat":3},
                        {"tip":"line","guid":"00000000-0000-0000-0000-000000000003","strat":2}])");
    }
};

TEST_F(Atribute, ListaNumeleSiCautareaDupaNume) {
    auto straturi = atribute::Atributele(API_LayerID);
    ASSERT_EQ(straturi.size(), 3u);
    EXPECT_EQ(raspuns::Utf8(straturi[0].nume), "ARCHICAD Layer");
    EXPECT_EQ(straturi[0].rec.header.uniStringNamePtr, nullptr);
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, APIApplicationLayerAttributeIndex), "ARCHICAD Layer");
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, API_AttributeIndex{2}), "Pereți");
    EXPECT_EQ(atribute::NumeAtributUtf8(API_LayerID, API_AttributeIndex{9}), "");

    API_Attribute gasit{};
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "archicad LAYER", gasit));
    EXPECT_EQ(atribute::IndexCaNumar(gasit.header.index), 1);
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "PEREȚI", gasit));
    EXPECT_EQ(atribute::IndexCaNumar(gasit.header.index), 2);
    gasit.header.index = API_AttributeIndex{77};
    EXPECT_FALSE(atribute::DupaNumeAfisat(API_LayerID, "Pere*", gasit));  // a name, never a pattern
    EXPECT_EQ(gasit.header.index.value, 77);

    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 2), "A, B…");
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 3), "A, B, C");
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 0), "…");
    EXPECT_EQ(atribute::NumeleAtributelor(API_ProfileID, 0), "");

    gazda::control::Esueaza("ACAPI_Attribute_Get", APIERR_GENERAL, 1);  // the second read fails: skipped
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 5), "A, C");
    gazda::control::Esueaza("ACAPI_Attribute_GetAttributesByType", APIERR_GENERAL);
    EXPECT_TRUE(atribute::Atributele(API_BuildingMaterialID).empty());
}

TEST_F(Atribute, CuDefinitiiCopiazaModificaSauRefuzaFaraSaScrie) {
    std::size_t blocuri = gazda::control::BlocuriVii();
    gazda::control::JurnalApeluri(true);
    gazda::control::GolesteApelurile();
    auto refuz = [](API_Attribute& a, API_AttributeDefExt&) {
        a.header.flags = 1;
        return std::string("nu se poate");
    };
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, true, "Zid nou", refuz), "nu se poate");
    EXPECT_EQ(
        gazda::control::NumarApeluri("ACAPI_Attribute_CreateExt") + gazda::control::NumarApeluri("ACAPI_Attribute_ModifyExt"), 0);
    EXPECT_EQ(atribute::Atributele(API_CompWallID).size(), 1u);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);

    // a copy under a new name, with its skins
    auto groasa = [](API_Attribute&, API_AttributeDefExt& d) {
        (*d.cwall_compItems)[0].fillThick = 0.4;
        return std::string();
    };
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, true, "Zid 40", groasa), "");
    API_Attribute copie{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_CompWallID, "zid 40", copie));
    EXPECT_EQ(copie.header.index.value, 2);
    API_AttributeDefExt d{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, copie.header.index, &d), NoError);
    EXPECT_DOUBLE_EQ((*d.cwall_compItems)[0].fillThick, 0.4);
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_DOUBLE_EQ((*d.cwall_compItems)[0].fillThick, 0.3);  // the source is untouched
    ACAPI_DisposeAttrDefsHdlsExt(&d);

    // a rename onto a taken name; an attribute that is not there; definitions that cannot be read
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, false, "Zid 40", {}),
              "Archicad a refuzat (cod -2130312915)");
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{9}, false, "", {}),
              "Archicad n-a dat atributul (cod " + std::to_string(APIERR_NOTFOUND) + ")");
    // without its definitions nothing is written: writing empty ones would wipe the skins
    gazda::control::Esueaza("ACAPI_Attribute_GetDefExt", APIERR_GENERAL);
    bool chemata = false;
    EXPECT_EQ(atribute::CuDefinitii(API_CompWallID, API_AttributeIndex{1}, false, "Zid 31",
                                    [&](API_Attribute&, API_AttributeDefExt&) {
                                        chemata = true;
                                        return std::string();
                                    }),
              "Archicad n-a dat atributul (cod " + std::to_string(APIERR_GENERAL) + ")");
    EXPECT_FALSE(chemata);
    EXPECT_EQ(atribute::NumeAtributUtf8(API_CompWallID, API_AttributeIndex{1}), "Zid 30");
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_CompWallID, API_AttributeIndex{1}, &d), NoError);
    EXPECT_NE(d.cwall_compItems, nullptr);
    ACAPI_DisposeAttrDefsHdlsExt(&d);
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
    gazda::control::JurnalApeluri(false);
}

TEST_F(Atribute, StergereaDaCodulArchicad) {
    API_Attr_Head cap{};
    cap.typeID = API_BuildingMaterialID;
    cap.index = API_AttributeIndex{3};
    EXPECT_EQ(atribute::StergeAtribut(cap), NoError);
    EXPECT_EQ(atribute::StergeAtribut(cap), APIERR_NOTFOUND);
    EXPECT_EQ(atribute::NumeleAtributelor(API_BuildingMaterialID, 5), "A, B");
}

bool PeStratul3(const API_Elem_Head& cap, void* context) {
    ++*static_cast<int*>(context);
    return cap.layer.value == 3;
}

TEST_F(Atribute, NumaraElementeleCuLimita) {
    int vazute = 0;
    EXPECT_EQ(setari::NumaraElemente(PeStratul3, &vazute, 100000), 2);
    EXPECT_EQ(vazute, 3);
    vazute = 0;
    EXPECT_EQ(setari::NumaraElemente(PeStratul3, &vazute, 1), 1);
    EXPECT_EQ(vazute, 1);  // stops at the first that passes
    EXPECT_EQ(setari::NumaraElemente::Tipuri.front(), API_WallID);
    EXPECT_EQ(setari::NumaraElemente::Tipuri.back(), static_cast<API_ElemTypeID>(72));
}

}  // namespace
