// Deletions of one request that reach the same elements: a layer's, a story's, a wall's with its
// openings, an element's own. What an earlier item deletes a later one is prepared without: counted
// once in the total, which is what goes, and a later item that names it is refused before anything
// changes, on the chat road and again at its "da".
#include <algorithm>
#include <string>
#include <vector>

#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

using proba::Json;

constexpr const char* kA1 = "00000000-0000-0000-0000-0000000000A1";  // wall, story 0, layer Pereți
constexpr const char* kD1 = "00000000-0000-0000-0000-0000000000D1";  // its door, layer Mobilier
constexpr const char* kF1 = "00000000-0000-0000-0000-0000000000F1";  // its window, layer Pereți
constexpr const char* kA2 = "00000000-0000-0000-0000-0000000000A2";  // wall, story 0, layer Mobilier
constexpr const char* kF2 = "00000000-0000-0000-0000-0000000000F2";  // its window, layer Mobilier
constexpr const char* kA3 = "00000000-0000-0000-0000-0000000000A3";  // wall, story 1, layer Pereți
constexpr const char* kL1 = "00000000-0000-0000-0000-0000000000B1";  // line, story 1, layer Mobilier

const char* const kToate[] = {kA1, kD1, kF1, kA2, kF2, kA3, kL1};

class StergeriSuprapuse : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        proba::Proiect(std::string(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
          "atribute":{"1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Pereți"},{"index":3,"nume":"Mobilier"}]},
          "elemente":[
            {"tip":"wall","guid":")") +
                       kA1 + R"(","etaj":0,"strat":2,"begC":[0,0],"endC":[4,0]},
            {"tip":"door","guid":")" +
                       kD1 + R"(","etaj":0,"strat":3,"owner":")" + kA1 + R"("},
            {"tip":"window","guid":")" +
                       kF1 + R"(","etaj":0,"strat":2,"owner":")" + kA1 + R"("},
            {"tip":"wall","guid":")" +
                       kA2 + R"(","etaj":0,"strat":3,"begC":[0,2],"endC":[4,2]},
            {"tip":"window","guid":")" +
                       kF2 + R"(","etaj":0,"strat":3,"owner":")" + kA2 + R"("},
            {"tip":"wall","guid":")" +
                       kA3 + R"(","etaj":1,"strat":2,"begC":[0,0],"endC":[4,0]},
            {"tip":"line","guid":")" +
                       kL1 + R"(","etaj":1,"strat":3,"begC":[0,0],"endC":[1,0]}])");
        model = gazda::control::ProiectCaText();
    }

    static std::string Sterge(const char* guid) { return std::string(R"({"tip":"sterge","guid":")") + guid + "\"}"; }
    static std::string Strat(const char* nume) {
        return std::string(R"({"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":")") + nume + "\"}";
    }
    static std::string Etaj(int index) {
        return R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","index":)" + std::to_string(index) + "}";
    }

    // The request proposed in the chat: its answer, or its refusal.
    static proba::Rezultat Propune(const std::string& ops) {
        auto f = proba::Trimite("modifica", R"({"acord":"chat","operatii":[)" + ops + "]}");
        return proba::Asteapta(f);
    }

    static int Ramase() {
        return static_cast<int>(std::count_if(std::begin(kToate), std::end(kToate),
                                              [](const char* g) { return gazda::control::ExistaElementul(proba::G(g)); }));
    }

    std::string model;
};

// Each element counted once, whichever item takes it first; the total is what goes, and the "da"
// applies every item without an error, each answered with the sentence its proposal showed.
TEST_F(StergeriSuprapuse, TotalulEsteCeSeSterge) {
    struct Caz {
        const char* ce;
        std::string ops;
        int sterse;
        std::string fraza;  // a line of the proposal, when it matters
    };
    const Caz cazuri[] = {
        {"ușa, apoi peretele ei", Sterge(kD1) + "," + Sterge(kA1), 3,
         "ȘTERGE peretele 00000000… (și fereastra 00000000… din el)"},
        {"un perete, apoi stratul lui", Sterge(kA1) + "," + Strat("Pereți"), 4, "ȘTERGE stratul „Pereți” și elementul de pe el"},
        {"un perete cu fereastra, apoi ce mai e pe stratul lor", Sterge(kA2) + "," + Strat("Mobilier"), 4, ""},
        {"un strat, apoi celălalt", Strat("Mobilier") + "," + Strat("Pereți"), 7, ""},
        {"un strat, apoi un etaj", Strat("Pereți") + "," + Etaj(1), 5, "ȘTERGE etajul „Etaj” și elementul de pe el"},
        {"un etaj, apoi un strat", Etaj(1) + "," + Strat("Pereți"), 5, ""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        SetUp();
        proba::Rezultat r = Propune(c.ops);
        ASSERT_TRUE(r.ok) << r.eroare;
        auto p = Json(r.rezultat);
        ASSERT_TRUE(p.HasMember("in_total")) << r.rezultat;
        EXPECT_EQ(std::string(p["in_total"].GetString()),
                  "În total: " + std::to_string(c.sterse) + " elemente șterse sau schimbate de ștergeri.");
        if (!c.fraza.empty()) {
            EXPECT_NE(r.rezultat.find(c.fraza), std::string::npos) << r.rezultat;
        }

        auto f = proba::Trimite("modifica", R"({"propunere":")" + std::string(p["propunere"].GetString()) + "\"}");
        r = proba::Asteapta(f);
        ASSERT_TRUE(r.ok) << r.eroare;
        auto a = Json(r.rezultat);
        EXPECT_TRUE(a["erori"].Empty()) << r.rezultat;
        EXPECT_EQ(a["facute"].GetInt(), 2) << r.rezultat;
        for (rapidjson::SizeType i = 0; i < 2; ++i)
            EXPECT_STREQ(a["schimbari"][i]["descriere"].GetString(), p["schimbari"][i]["descriere"].GetString());
        EXPECT_EQ(Ramase(), 7 - c.sterse) << r.rezultat;
    }
}

// A later item that names what an earlier one takes (on its layer, on its story, in its wall) is
// refused with that reason, and nothing changes.
TEST_F(StergeriSuprapuse, CeNumesteCeIaUnaDinainteSeRefuza) {
    struct Caz {
        std::string ops;
        const char* element;
    };
    const std::string muta = std::string(R"({"tip":"muta","guid":")") + kA2 + R"(","dx":1})";
    const Caz cazuri[] = {
        {Strat("Pereți") + "," + Sterge(kA1), kA1},
        {Strat("Pereți") + "," + Sterge(kD1), kD1},  // a door of another layer, in a wall of it
        {Etaj(1) + "," + Sterge(kL1), kL1},
        {Sterge(kA1) + "," + Sterge(kD1), kD1},
        {Strat("Mobilier") + "," + muta, kA2},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ops);
        const proba::Rezultat r = Propune(c.ops);
        EXPECT_FALSE(r.ok) << r.rezultat;
        EXPECT_EQ(r.eroare, std::string("operatia 2: elementul ") + c.element + " e șters de operatia 1; nu s-a modificat nimic");
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
    }
    EXPECT_TRUE(acord::propuneri.empty());
}

}  // namespace
