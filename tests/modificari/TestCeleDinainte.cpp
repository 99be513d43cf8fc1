// One request whose later operations use what its earlier ones make, rename, hide or lock: the
// favourite, layer or story an earlier one makes is there for a later one, prepared and applied;
// the layer a new element goes to is the one its sentence names, as the earlier operations leave
// it, or the operation is refused; the chat proposal's "da" prepares it all again and refuses a
// layer locked meanwhile.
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
        {"redenumit, apoi folosit pe numele nou", mobilierPod + "," + Perete(R"("strat":"Pod")"), "", " (strat „Pod”)", "Pod",
         4},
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
    }
}

}  // namespace
