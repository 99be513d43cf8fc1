// What a chat proposal names is noted by what it is, not by its name alone: a favourite by its
// element record and memo, the layer a new element goes to by its index (or as one to make), a
// view's saved model view options and dimension style by their index, its renovation filter and
// override combination by their GUID. Another of them given the name before the "da" refuses it
// with the true reason and changes nothing; with nothing between, the "da" does exactly what the
// proposal said.
#include <algorithm>

#include "Gazda.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

// One story; the built-in layer and two more; two wall favourites told apart by their records and
// two object favourites by their GDL parameters alone; two override combinations.
const char* kProiect = R"({"format":"gazda","versiune":29,
  "etaje":[{"index":0,"nume":"Parter","cota":0}],"etaj_activ":0,
  "atribute":{"1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Pereți"},{"index":3,"nume":"Mobilier"}]},
  "favorite":[{"nume":"Gros","element":{"tip":"wall","thickness":0.3,"height":3.0}},
              {"nume":"Subtire","element":{"tip":"wall","thickness":0.15,"height":3.0}},
              {"nume":"Scaun A","element":{"tip":"object","parametri":[{"nume":"A","tip":2,"valoare":0.9}]}},
              {"nume":"Scaun B","element":{"tip":"object","parametri":[{"nume":"A","tip":2,"valoare":1.2}]}}],
  "suprascrieri":{"grupuri":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000A1","nume":"Reguli"}],
    "reguli":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000B1","nume":"R1","grup":"EEEEEEEE-0000-0000-0000-0000000000A1"}],
    "combinatii":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000C1","nume":"Tehnic","reguli":["EEEEEEEE-0000-0000-0000-0000000000B1"]},
                  {"guid":"EEEEEEEE-0000-0000-0000-0000000000C2","nume":"Prezentare","reguli":[]}]}})";

const API_Guid kTehnic = GS::Guid("EEEEEEEE-0000-0000-0000-0000000000C1").ToAPIGuid();
const API_Guid kPrezentare = GS::Guid("EEEEEEEE-0000-0000-0000-0000000000C2").ToAPIGuid();

std::string Refuz(const std::string& diferenta) {
    return "operatia 1: de la propunere, " + diferenta + "; propune din nou; nu s-a modificat nimic";
}

std::string Setare(const std::string& sectiune, const std::string& actiune, const std::string& rest) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
}

// A change made by the user between the proposal and the "da", as one undo step.
void InModel(const std::function<GSErrCode()>& f) { ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("om"), f), NoError); }

GSErrCode SchimbaFavoritele(const char* a, const char* b) {
    if (GSErrCode err = ACAPI_Favorite_Rename(GS::UniString(a), GS::UniString("~")); err != NoError) return err;
    if (GSErrCode err = ACAPI_Favorite_Rename(GS::UniString(b), GS::UniString(a)); err != NoError) return err;
    return ACAPI_Favorite_Rename(GS::UniString("~"), GS::UniString(b));
}

GSErrCode RedenumesteStratul(int index, const std::string& nume) {
    API_Attribute a{};
    GS::UniString vechi;
    a.header.typeID = API_LayerID;
    a.header.index = API_AttributeIndex{index};
    a.header.uniStringNamePtr = &vechi;
    if (GSErrCode err = ACAPI_Attribute_Get(&a); err != NoError) return err;
    GS::UniString nou(nume.c_str());
    a.header.uniStringNamePtr = &nou;
    return ACAPI_Attribute_Modify(&a, nullptr);
}

GSErrCode SchimbaStraturile() {
    if (GSErrCode err = RedenumesteStratul(2, "~"); err != NoError) return err;
    if (GSErrCode err = RedenumesteStratul(3, "Pereți"); err != NoError) return err;
    return RedenumesteStratul(2, "Mobilier");
}

GSErrCode FaStrat(const char* nume) {
    API_Attribute a{};
    GS::UniString n(nume);
    a.header.typeID = API_LayerID;
    a.header.uniStringNamePtr = &n;
    return ACAPI_Attribute_Create(&a, nullptr);
}

GSErrCode StergeStratul(int index) {
    API_Attr_Head h{};
    h.typeID = API_LayerID;
    h.index = API_AttributeIndex{index};
    return ACAPI_Attribute_Delete(h);
}

GSErrCode RedenumesteCombinatia(const API_Guid& g, const char* nume) {
    API_OverrideCombination c{};
    c.guid = g;
    c.name = GS::UniString(nume);
    return ACAPI_GraphicalOverride_ChangeOverrideCombination(c, nullptr);
}

GSErrCode SchimbaCombinatiile() {
    if (GSErrCode err = RedenumesteCombinatia(kTehnic, "~"); err != NoError) return err;
    if (GSErrCode err = RedenumesteCombinatia(kPrezentare, "Tehnic"); err != NoError) return err;
    return RedenumesteCombinatia(kTehnic, "Prezentare");
}

std::vector<std::string> Favoritele(API_ElemTypeID tip) {
    GS::Array<GS::UniString> nume;
    short n = 0;
    ACAPI_Favorite_GetNum(ElemType(tip), &n, nullptr, &nume);
    std::vector<std::string> r;
    for (const auto& x : nume) r.push_back(x.ToUtf8());
    return r;
}

double GrosimeaFavoritei(const char* nume) {
    API_Favorite f;
    f.name = GS::UniString(nume);
    f.element = API_Element{};
    return ACAPI_Favorite_Get(&f) == NoError ? f.element.wall.thickness : -1;
}

double GrosimeaImplicita() {
    API_Element e{};
    e.header.type = ElemType(API_WallID);
    return ACAPI_Element_GetDefaults(&e, nullptr) == NoError ? e.wall.thickness : -1;
}

// The first GDL parameter of the object tool's defaults.
double ParametrulImplicit() {
    API_Element e{};
    API_ElementMemo m{};
    e.header.type = ElemType(API_ObjectID);
    double v = -1;
    if (ACAPI_Element_GetDefaults(&e, &m) == NoError && m.params != nullptr) v = (*m.params)[0].value.real;
    ACAPI_DisposeElemMemoHdls(&m);
    return v;
}

std::string NumeleStratului(API_AttributeIndex index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = API_LayerID;
    a.header.index = index;
    a.header.uniStringNamePtr = &nume;
    return ACAPI_Attribute_Get(&a) == NoError ? nume.ToUtf8() : "(fără strat)";
}

class Identitati : public Mediu {
protected:
    int comenzi = 0;
    API_Guid vedere{};
    std::vector<API_Guid> filtre;
    std::vector<API_Guid> pereti;

    void SetUp() override {
        Mediu::SetUp();
        std::ofstream(profil / "identitati.pln") << kProiect;
        Porneste("");
    }

    // The project as it opens, with a View Map view of the ground floor, two model view options
    // combinations, two dimension styles and two renovation filters.
    void Deschide() {
        ASSERT_EQ(gazda::control::IncarcaProiect((profil / "identitati.pln").string()), NoError);
        gazda::control::Eveniment(APINotify_Open);
        ServiciulStie("identitati.pln");
        vedere = gazda::control::AdaugaInNavigator(2, gazda::control::RadacinaNavigator(2), API_StoryNavItem, "Parter", "0", 0);
        gazda::control::CombinatiiMvo({"Construcție", "Prezentare"});
        gazda::control::StiluriCote({"DTAC", "PT"});
        filtre = gazda::control::FiltreRenovare({"Existent", "Propus"});
        pereti = gazda::control::Elemente(API_WallID);
    }

    std::string Cere(const std::string& parametri) {
        const std::string id = "c" + std::to_string(++comenzi);
        serviciu->AdaugaComanda({id, "modifica", parametri});
        return Raspunsul(id);
    }

    // The layer of the one wall made since the project opened.
    std::string StratulPeretelui() {
        std::vector<API_Guid> noi;
        for (const API_Guid& g : gazda::control::Elemente(API_WallID))
            if (std::find(pereti.begin(), pereti.end(), g) == pereti.end()) noi.push_back(g);
        if (noi.size() != 1) return std::to_string(noi.size()) + " pereți noi";
        API_Elem_Head h{};
        h.guid = noi[0];
        return ACAPI_Element_GetHeader(&h) == NoError ? NumeleStratului(h.layer) : "(citit greșit)";
    }

    struct Caz {
        const char* ce;
        std::string operatie;
        std::function<void()> intre;  // what the user does between the proposal and the "da"; none: nothing
        std::string refuz;            // the "da"'s refusal; empty: applied
        std::function<void()> dupa;   // what is checked once applied
        std::string fraza = "";       // the sentence the proposal ends with, when it matters
    };

    // Every row on a fresh project: proposed in the chat, the model changed or not, the "da".
    void Ruleaza(const std::vector<Caz>& cazuri) {
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(c.ce);
            Deschide();
            auto p = Json(Cere(R"({"acord":"chat","operatii":[)" + c.operatie + "]}"));
            ASSERT_TRUE(p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
            const std::string fraza = p["rezultat"]["schimbari"][0]["descriere"].GetString();
            EXPECT_TRUE(fraza.size() >= c.fraza.size() &&
                        fraza.compare(fraza.size() - c.fraza.size(), c.fraza.size(), c.fraza) == 0)
                << fraza;
            if (c.intre) c.intre();
            const std::string model = FaraVedere(gazda::control::ProiectCaText());
            const double grosime = GrosimeaImplicita(), parametru = ParametrulImplicit();
            auto d = Json(Cere(std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + "\"}"));
            if (!c.refuz.empty()) {
                ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
                EXPECT_EQ(std::string(d["eroare"].GetString()), c.refuz);
                EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
                EXPECT_EQ(GrosimeaImplicita(), grosime);  // the tools' defaults too
                EXPECT_EQ(ParametrulImplicit(), parametru);
                continue;
            }
            ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
            EXPECT_EQ(d["rezultat"]["facute"].GetInt(), 1) << Text(d);
            EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << Text(d);
            if (c.dupa) c.dupa();
        }
    }
};

// Two favourites that swap names between the proposal and the "da": neither is applied nor
// deleted in the other's place; the ones that stayed are applied and deleted as shown.
TEST_F(Identitati, FavoritaDupaCeEaNuDupaNume) {
    const std::string gros = Refuz("conținutul favoritei „Gros” s-a schimbat");
    const auto schimbaPeretii = [] { InModel([] { return SchimbaFavoritele("Gros", "Subtire"); }); };
    Ruleaza({
        {"aplica după schimb", Setare("favorite", "aplica", R"("nume":"Gros")"), schimbaPeretii, gros, {}},
        {"sterge după schimb", Setare("favorite", "sterge", R"("nume":"gros")"), schimbaPeretii, gros, {}},
        // The records are alike: only the memo's parameters tell them apart.
        {"obiecte schimbate",
         Setare("favorite", "aplica", R"("nume":"Scaun A")"),
         [] { InModel([] { return SchimbaFavoritele("Scaun A", "Scaun B"); }); },
         Refuz("conținutul favoritei „Scaun A” s-a schimbat"),
         {}},
        {"aplica", Setare("favorite", "aplica", R"("nume":"Gros")"), {}, "", [] { EXPECT_DOUBLE_EQ(GrosimeaImplicita(), 0.3); }},
        {"aplica obiectul",
         Setare("favorite", "aplica", R"("nume":"Scaun B")"),
         {},
         "",
         [] { EXPECT_DOUBLE_EQ(ParametrulImplicit(), 1.2); }},
        {"sterge",
         Setare("favorite", "sterge", R"("nume":"Gros")"),
         {},
         "",
         [] {
             EXPECT_EQ(Favoritele(API_WallID), std::vector<std::string>{"Subtire"});
             EXPECT_DOUBLE_EQ(GrosimeaFavoritei("Subtire"), 0.15);
         }},
        // Another favourite renamed, or one renamed and back, is no change to this one.
        {"alta redenumită", Setare("favorite", "aplica", R"("nume":"Subtire")"),
         [] { InModel([] { return ACAPI_Favorite_Rename(GS::UniString("Gros"), GS::UniString("Foarte gros")); }); }, "",
         [] { EXPECT_DOUBLE_EQ(GrosimeaImplicita(), 0.15); }},
    });
}

// The layer of a new element: looked up when proposed, said to be made when it is missing, and a
// "da" after the layers changed is refused.
TEST_F(Identitati, StratulElementuluiNou) {
    const auto perete = [](const std::string& strat) {
        return R"({"tip":"perete","x1":0,"y1":5,"x2":4,"y2":5,"etaj":0,"strat":")" + strat + "\"}";
    };
    Ruleaza({
        {"straturi schimbate",
         perete("Pereți"),
         [] { InModel(SchimbaStraturile); },
         Refuz("stratul „Pereți” e indexul 3, nu indexul 2"),
         {},
         " (strat „Pereți”)"},
        {"strat șters",
         perete("Mobilier"),
         [] { InModel([] { return StergeStratul(3); }); },
         Refuz("stratul „Mobilier” e lipsă, nu indexul 3"),
         {},
         " (strat „Mobilier”)"},
        {"strat nou făcut de altcineva",
         perete("Goluri"),
         [] { InModel([] { return FaStrat("Goluri"); }); },
         Refuz("stratul „Goluri” e indexul 4, nu lipsă"),
         {},
         " (strat nou „Goluri”)"},
        {"pe stratul care e", perete("pereți"), {}, "", [this] { EXPECT_EQ(StratulPeretelui(), "Pereți"); }, " (strat „Pereți”)"},
        {"pe un strat nou",
         perete("Goluri"),
         {},
         "",
         [this] {
             EXPECT_EQ(StratulPeretelui(), "Goluri");
             EXPECT_EQ(NumeleStratului(API_AttributeIndex{4}), "Goluri");
         },
         " (strat nou „Goluri”)"},
    });
}

// A view's saved settings that are no attributes: another combination, style or filter given the
// name before the "da" refuses it; with nothing between, the view takes exactly the ones shown.
TEST_F(Identitati, SetarileSalvateAleVederii) {
    const auto vederea = [](const std::string& setari) { return Setare("view_map", "vedere", R"("vedere":"Parter",)" + setari); };
    Ruleaza({
        {"suprascrieri schimbate",
         vederea(R"("suprascrieri":"tehnic")"),
         [] { InModel(SchimbaCombinatiile); },
         Refuz("combinația de suprascrieri „Tehnic” s-a schimbat"),
         {}},
        {"opțiuni de vedere schimbate",
         vederea(R"("optiuni_vedere":"Construcție")"),
         [] {
             gazda::control::CombinatiiMvo({"Prezentare", "Construcție"});
         },
         Refuz("opțiunile de vedere „Construcție” e indexul 2, nu indexul 1"),
         {}},
        {"stiluri de cote schimbate",
         vederea(R"("stil_cote":"PT")"),
         [] {
             gazda::control::StiluriCote({"PT", "DTAC"});
         },
         Refuz("stilul cotelor „PT” e indexul 1, nu indexul 2"),
         {}},
        {"filtre schimbate",
         vederea(R"("filtru_renovare":"Propus")"),
         [] {
             gazda::control::FiltreRenovare({"Propus", "Existent"});
         },
         Refuz("filtrul de renovare „Propus” s-a schimbat"),
         {}},
        {"toate, nimic între",
         vederea(R"("suprascrieri":"Tehnic","optiuni_vedere":"Prezentare","stil_cote":"PT","filtru_renovare":"Propus")"),
         {},
         "",
         [this] {
             API_NavigatorView v = gazda::control::SetariSalvate(vedere);
             EXPECT_EQ(GS::UniString(v.overrideCombination).ToUtf8(), "Tehnic");
             EXPECT_STREQ(v.modelViewOptName, "Prezentare");
             EXPECT_STREQ(v.dimName, "PT");
             EXPECT_TRUE(v.renovationFilterGuid == filtre[1]);
         }},
    });
}

// The renovation domain's active filter is the filter the proposal named, not its name.
TEST_F(Identitati, FiltrulActivDupaCeE) {
    Ruleaza({
        {"filtre schimbate",
         Setare("renovare", "activeaza_filtrul", R"("filtru":"Propus")"),
         [] {
             gazda::control::FiltreRenovare({"Propus", "Existent"});
         },
         Refuz("filtrul de renovare „Propus” s-a schimbat"),
         {}},
        {"nimic între",
         Setare("renovare", "activeaza_filtrul", R"("filtru":"Propus")"),
         {},
         "",
         [this] { EXPECT_TRUE(gazda::control::FiltrulActiv() == filtre[1]); }},
    });
}

}  // namespace
}  // namespace e2e
