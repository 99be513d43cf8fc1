// One request whose later operations use what its earlier ones make, rename, hide or lock: the
// favourite, layer or story an earlier one makes is there for a later one, prepared and applied;
// the layer a new element goes to is the one its sentence names, as the earlier operations leave
// it, or the operation is refused; the chat proposal's "da" prepares it all again and refuses a
// layer locked meanwhile.
#include <functional>

#include "Etaje.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

using proba::Json;

constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000A1";

class CeleDinainte : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        Proiect(3);
    }
    void TearDown() override {
        legatura::opreste = false;
        Consimtamint::TearDown();
    }

    // "Zone" carries the flags given (1 hidden, 2 locked).
    static void Proiect(int flaguriZone) {
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],"etaj_activ":0,
            "atribute":{"1":[{"index":2,"nume":"Mobilier"},{"index":3,"nume":"Zone","flags":)" +
                       std::to_string(flaguriZone) + R"(},{"index":4,"nume":"Pereți"}]},
            "elemente":[{"tip":"wall","guid":")" +
                       kPerete + R"(","begC":[0,0],"endC":[4,0],"thickness":0.3}])");
    }

    static std::string Trimis(const std::string& parametri, bool* ok) {
        auto f = proba::Trimite("modifica", parametri);
        proba::Rezultat r = proba::Asteapta(f);
        *ok = r.ok;
        return r.ok ? r.rezultat : r.eroare;
    }
    // Proposed in the chat: the proposal's id, or "" with `*refuz` set.
    static std::string Propune(const std::string& ops, std::string* refuz) {
        bool ok = false;
        const std::string r = Trimis(R"({"acord":"chat","operatii":[)" + ops + "]}", &ok);
        if (!ok) {
            *refuz = r;
            return {};
        }
        return Json(r)["propunere"].GetString();
    }
    // The "da": the applied answer, or the refusal.
    static std::string Da(const std::string& id, bool* ok) { return Trimis(R"({"propunere":")" + id + "\"}", ok); }

    static std::string Perete(const std::string& chei) {
        return R"({"tip":"perete","x1":0,"y1":5,"x2":3,"y2":5)" + (chei.empty() ? "" : "," + chei) + "}";
    }
    static std::string Straturi(const std::string& actiune, const std::string& rest) {
        return R"({"tip":"setare","sectiune":"straturi","actiune":")" + actiune + "\"," + rest + "}";
    }

    // The name of the layer an element is on.
    static std::string StratulLui(const API_Guid& g) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) != NoError) return "(lipsă)";
        GS::UniString nume;
        API_Attribute a{};
        a.header.typeID = API_LayerID;
        a.header.index = cap.layer;
        a.header.uniStringNamePtr = &nume;
        if (ACAPI_Attribute_Get(&a) != NoError) return "(fără strat)";
        return nume.ToUtf8();
    }
    // The name of the story an element is on.
    static std::string EtajulLui(const API_Guid& g) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) != NoError) return "(lipsă)";
        for (const etaje::Etaj& e : etaje::Etajele())
            if (e.index == cap.floorInd) return e.nume.ToUtf8();
        return "(fără etaj)";
    }
    static int Straturile() {
        GS::Array<API_Attribute> toate;
        ACAPI_Attribute_GetAttributesByType(API_LayerID, toate);
        return static_cast<int>(toate.size());
    }
};

// The request as the chat proposes it and its "da" applies it: each sentence, the layer each new
// element is on afterwards and how many layers the project has then; or the refusal, at once.
TEST_F(CeleDinainte, StratulElementuluiNouEsteCelDinFraza) {
    struct Caz {
        const char* ce;
        std::string ops;
        std::string refuz;  // empty: accepted
        std::string coada;  // the last sentence's end
        std::string strat;  // the layer the last operation's wall is on
        int straturi = 0;   // the project's layers after
    };
    const std::string zonePod = Straturi("modifica", R"("nume":"Zone","nume_nou":"Pod")");
    const std::string mobilierPod = Straturi("modifica", R"("nume":"Mobilier","nume_nou":"Pod")");
    const Caz cazuri[] = {
        {"redenumit, apoi folosit pe numele nou", mobilierPod + "," + Perete(R"("strat":"Pod")"), "", " (strat „Pod”)", "Pod", 4},
        {"redenumit, iar numele vechi face un strat nou", mobilierPod + "," + Perete(R"("strat":"Mobilier")"), "",
         " (strat nou „Mobilier”)", "Mobilier", 5},
        {"ascuns și blocat", Perete(R"("strat":"zone")"),
         "operatia 1: stratul „Zone” e ascuns și blocat: elementele noi nu pot merge pe el; arată-l și deblochează-l întâi "
         "(tipul strat); nu s-a modificat nimic"},
        {"ascuns și blocat, sub alt nume", zonePod + "," + Perete(R"("strat":"Pod")"),
         "operatia 2: stratul „Pod” e ascuns și blocat: elementele noi nu pot merge pe el; arată-l și deblochează-l întâi "
         "(tipul strat); nu s-a modificat nimic"},
        {"arătat și deblocat înainte",
         R"({"tip":"strat","nume":"Zone","ascuns":false,"blocat":false},)" + Perete(R"("strat":"Zone","renovare":"nou")"), "",
         " (strat „Zone”, nou)", "Zone", 4},
        {"blocat înainte", R"({"tip":"strat","nume":"Mobilier","blocat":true},)" + Perete(R"("strat":"Mobilier")"),
         "operatia 2: stratul „Mobilier” e blocat: elementele noi nu pot merge pe el; deblochează-l întâi (tipul strat); nu "
         "s-a modificat nimic"},
        {"făcut ascuns înainte", R"({"tip":"strat","nume":"Noi","creeaza":true,"ascuns":true},)" + Perete(R"("strat":"noi")"),
         "operatia 2: stratul „noi” e ascuns: elementele noi nu pot merge pe el; arată-l întâi (tipul strat); nu s-a "
         "modificat nimic"},
        {"făcut de domeniu, arătat", Straturi("creeaza", R"("nume":"Noi")") + "," + Perete(R"("strat":"Noi")"), "",
         " (strat „Noi”)", "Noi", 5},
    };
    for (const Caz& c : cazuri) {
        Proiect(3);
        const int inainte = Straturile();
        std::string refuz;
        const std::string id = Propune(c.ops, &refuz);
        if (!c.refuz.empty()) {
            EXPECT_EQ(refuz, c.refuz) << c.ce;
            EXPECT_EQ(Straturile(), inainte) << c.ce;
            continue;
        }
        ASSERT_FALSE(id.empty()) << c.ce << ": " << refuz;
        bool ok = false;
        const std::string r = Da(id, &ok);
        ASSERT_TRUE(ok) << c.ce << ": " << r;
        const auto d = Json(r);
        const auto& ultima = d["schimbari"][d["schimbari"].Size() - 1];
        const std::string fraza = ultima["descriere"].GetString();
        EXPECT_TRUE(fraza.ends_with(c.coada)) << c.ce << ": " << fraza;
        EXPECT_TRUE(ultima["facut"].GetBool()) << c.ce << ": " << r;
        EXPECT_FALSE(ultima.HasMember("atentie")) << c.ce << ": " << r;
        EXPECT_EQ(StratulLui(proba::G(ultima["guid"].GetString())), c.strat) << c.ce;
        EXPECT_EQ(Straturile(), c.straturi) << c.ce;
    }
}

// The layer's state is part of what the user agreed to: hidden or locked between the proposal and
// the "da", the "da" is refused and nothing is made.
TEST_F(CeleDinainte, StratulBlocatDupaPropunereRefuzaDa) {
    for (int flaguri : {1, 2}) {
        Proiect(0);
        std::string refuz;
        const std::string id = Propune(Perete(R"("strat":"Zone")"), &refuz);
        ASSERT_FALSE(id.empty()) << refuz;
        Proiect(flaguri);
        const auto pereti = gazda::control::Elemente(API_WallID).size();
        bool ok = true;
        const std::string r = Da(id, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(r.starts_with("operatia 1: de la propunere, starea stratului „Zone” e ")) << r;
        EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti);
        // Refused, it is used up, and quoted again it says why.
        EXPECT_EQ(Da(id, &ok), "propunerea " + id + " nu mai e valabila: la \"da\" a fost refuzata (" + r +
                                   "). Nu s-a schimbat nimic acum; propune din nou si arata-i omului lista.");
    }
}

// A layer combination made active by an earlier operation hides the layer: the preparation cannot
// tell, so applying checks the layer right before it makes anything, and the operation is not done,
// with why; no wall is left on another layer.
TEST_F(CeleDinainte, StratulAscunsLaAplicareNuPrimesteElementul) {
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}],
        "atribute":{"1":[{"index":2,"nume":"Mobilier"}],"6":[{"index":1,"nume":"Ascuns","stari":{"2":[1,1]}}]})");
    std::string refuz;
    const std::string id = Propune(R"({"tip":"combinatie_straturi","nume":"Ascuns"},)" + Perete(R"("strat":"Mobilier")"), &refuz);
    ASSERT_FALSE(id.empty()) << refuz;
    bool ok = false;
    const auto d = Json(Da(id, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(d["facute"].GetInt(), 1);
    EXPECT_FALSE(d["schimbari"][1]["facut"].GetBool());
    ASSERT_EQ(d["erori"].Size(), 1u);
    EXPECT_STREQ(d["erori"][0].GetString(),
                 "operatia 2: stratul „Mobilier” e ascuns: elementele noi nu pot merge pe el; arată-l întâi (tipul strat); "
                 "n-am făcut nimic din operația asta");
    EXPECT_TRUE(gazda::control::Elemente(API_WallID).empty());
}

// What an earlier operation makes, a later one names: prepared, proposed, and applied in order
// inside the one step, each done.
TEST_F(CeleDinainte, CeFaceOperatiaDinainteExistaPentruUrmatoarea) {
    struct Caz {
        const char* ce;
        std::string ops;
        std::vector<std::string> fraze;  // each sentence's start
        std::vector<std::string> etaje;  // the stories its new walls are on, in order
    };
    const std::string favorita = std::string(R"({"tip":"setare","sectiune":"favorite","actiune":"creeaza","nume":"F1",)") +
                                 R"("guid":")" + kPerete + "\"}";
    const Caz cazuri[] = {
        {"favorită făcută, apoi aplicată",
         favorita + R"(,{"tip":"setare","sectiune":"favorite","actiune":"aplica","nume":"f1"})",
         {"Favorită nouă „F1”", "Unealta perete cu setările favoritei „F1”"}},
        {"favorită făcută, redenumită, ștearsă",
         favorita + R"(,{"tip":"setare","sectiune":"favorite","actiune":"modifica","nume":"F1","nume_nou":"F2"},)" +
             R"({"tip":"setare","sectiune":"favorite","actiune":"sterge","nume":"F2"})",
         {"Favorită nouă „F1”", "Favorita „F1” → „F2”", "ȘTERGE favorita „F2”"}},
        {"strat făcut, apoi șters",
         Straturi("creeaza", R"("nume":"Nou")") + "," + Straturi("sterge", R"("nume":"nou")"),
         {"Strat nou „Nou”", "ȘTERGE stratul „Nou” (e gol)"}},
        {"etaj nou, apoi un perete pe el",
         R"({"tip":"etaj_nou","nume":"Pod","fata_de":1,"inaltime":2.5},)" + Perete(R"("etaj":2)"),
         {"Etaj nou „Pod”", "Perete"},
         {"Pod"}},
        {"două etaje noi, unul sub altul, apoi pereți pe ele",
         R"({"tip":"etaj_nou","nume":"Pod","inaltime":2.5},{"tip":"etaj_nou","nume":"Subsol","fata_de":0,"sub":true,)"
         R"("inaltime":3},{"tip":"etaj_nou","nume":"Mansardă","fata_de":2,"inaltime":2.5},)" +
             Perete(R"("etaj":3)") + "," + Perete(R"("etaj":-1)"),
         {"Etaj nou „Pod”", "Etaj nou „Subsol”", "Etaj nou „Mansardă”", "Perete", "Perete"},
         {"Mansardă", "Subsol"}},
    };
    for (const Caz& c : cazuri) {
        Proiect(3);
        std::string refuz;
        const std::string id = Propune(c.ops, &refuz);
        ASSERT_FALSE(id.empty()) << c.ce << ": " << refuz;
        bool ok = false;
        const std::string r = Da(id, &ok);
        ASSERT_TRUE(ok) << c.ce << ": " << r;
        const auto d = Json(r);
        ASSERT_EQ(d["schimbari"].Size(), c.fraze.size()) << c.ce;
        for (rapidjson::SizeType i = 0; i < d["schimbari"].Size(); ++i) {
            const auto& s = d["schimbari"][i];
            EXPECT_TRUE(std::string(s["descriere"].GetString()).starts_with(c.fraze[i])) << c.ce << ": " << r;
            EXPECT_TRUE(s["facut"].GetBool()) << c.ce << ": " << r;
        }
        EXPECT_EQ(d["erori"].Size(), 0u) << c.ce << ": " << r;
        std::vector<std::string> etajePereti;
        for (const auto& s : d["schimbari"].GetArray())
            if (std::string(s["tip"].GetString()) == "perete") etajePereti.push_back(EtajulLui(proba::G(s["guid"].GetString())));
        EXPECT_EQ(etajePereti, c.etaje) << c.ce;
    }
}

}  // namespace
namespace {

// Two names traded through a third, in three renames: each later rename finds what the earlier
// ones named so, and the model ends with the names traded.
TEST_F(CeleDinainte, DouaNumeSchimbatePrintrUnAlTreilea) {
    const auto schimb = [](const char* sectiune, const char* a, const char* b) {
        const auto op = [&](const char* nume, const char* nou) {
            return std::string(R"({"tip":"setare","sectiune":")") + sectiune + R"(","actiune":"modifica","nume":")" + nume +
                   R"(","nume_nou":")" + nou + "\"}";
        };
        return op(a, "Temporar") + "," + op(b, a) + "," + op("temporar", b);
    };
    // The attribute's name by its kind and index.
    const auto numele = [](API_AttrTypeID tip, int index) {
        GS::UniString nume;
        API_Attribute a{};
        a.header.typeID = tip;
        a.header.index = ACAPI_CreateAttributeIndex(index);
        a.header.uniStringNamePtr = &nume;
        return ACAPI_Attribute_Get(&a) == NoError ? nume.ToUtf8() : std::string("(lipsă)");
    };
    // The favourite's wall thickness, which tells the two apart.
    const auto grosimea = [](const char* nume) {
        API_Favorite f;
        f.name = GS::UniString(nume);
        return ACAPI_Favorite_Get(&f) == NoError ? f.element.wall.thickness : -1.0;
    };
    struct Caz {
        std::string ops;
        std::function<void()> verifica;  // the model afterwards
    };
    const Caz cazuri[] = {
        {schimb("straturi", "Mobilier", "Pereți"),
         [&] {
             EXPECT_EQ(numele(API_LayerID, 2), "Pereți");
             EXPECT_EQ(numele(API_LayerID, 3), "Mobilier");
         }},
        {schimb("materiale", "Beton", "Lemn"),
         [&] {
             EXPECT_EQ(numele(API_BuildingMaterialID, 1), "Lemn");
             EXPECT_EQ(numele(API_BuildingMaterialID, 2), "Beton");
         }},
        {schimb("suprafete", "Gri", "Alb"),
         [&] {
             EXPECT_EQ(numele(API_MaterialID, 1), "Alb");
             EXPECT_EQ(numele(API_MaterialID, 2), "Gri");
         }},
        {schimb("favorite", "F1", "F2"),
         [&] {
             EXPECT_DOUBLE_EQ(grosimea("F1"), 0.2);
             EXPECT_DOUBLE_EQ(grosimea("F2"), 0.1);
         }},
    };
    for (const Caz& c : cazuri) {
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}],
            "atribute":{"1":[{"index":2,"nume":"Mobilier"},{"index":3,"nume":"Pereți"}],
                        "5":[{"index":1,"nume":"Gri"},{"index":2,"nume":"Alb"}],
                        "12":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Lemn"}]},
            "favorite":[{"nume":"F1","element":{"tip":"wall","thickness":0.1}},
                        {"nume":"F2","element":{"tip":"wall","thickness":0.2}}])");
        std::string refuz;
        const std::string id = Propune(c.ops, &refuz);
        ASSERT_FALSE(id.empty()) << c.ops << "\n" << refuz;
        bool ok = false;
        const std::string r = Da(id, &ok);
        ASSERT_TRUE(ok) << r;
        EXPECT_EQ(Json(r)["facute"].GetInt(), 3) << r;
        c.verifica();
    }
}

}  // namespace
