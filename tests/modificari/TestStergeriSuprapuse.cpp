// Deletions of one request that reach the same elements: a layer's, a story's, a wall's with its
// openings, an element's own, and the labels any of them takes along. What an earlier item deletes a later one is prepared
// without: counted once in the total, which is what goes, and a later item that names it is refused before anything changes, on
// the chat road and again at its "da".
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

    static int Ramase(const std::vector<const char*>& toate) {
        return static_cast<int>(std::count_if(toate.begin(), toate.end(),
                                              [](const char* g) { return gazda::control::ExistaElementul(proba::G(g)); }));
    }

    // The request proposed in the chat says `sterse` in its total and the line `fraza` (when not
    // empty); its "da" applies both items without an error, each answered with the sentence its
    // proposal showed, and leaves of `toate` all but `sterse`.
    static void TotalulEsteCeSeSterge(const std::string& ops, int sterse, const std::string& fraza,
                                      const std::vector<const char*>& toate) {
        proba::Rezultat r = Propune(ops);
        ASSERT_TRUE(r.ok) << r.eroare;
        auto p = Json(r.rezultat);
        ASSERT_TRUE(p.HasMember("in_total")) << r.rezultat;
        EXPECT_EQ(std::string(p["in_total"].GetString()),
                  "În total: " + std::to_string(sterse) + " elemente șterse sau schimbate de ștergeri.");
        if (!fraza.empty()) {
            EXPECT_NE(r.rezultat.find(fraza), std::string::npos) << r.rezultat;
        }

        auto f = proba::Trimite("modifica", R"({"propunere":")" + std::string(p["propunere"].GetString()) + "\"}");
        r = proba::Asteapta(f);
        ASSERT_TRUE(r.ok) << r.eroare;
        auto a = Json(r.rezultat);
        EXPECT_TRUE(a["erori"].Empty()) << r.rezultat;
        EXPECT_EQ(a["facute"].GetInt(), static_cast<int>(p["schimbari"].Size())) << r.rezultat;
        for (rapidjson::SizeType i = 0; i < p["schimbari"].Size(); ++i)
            EXPECT_STREQ(a["schimbari"][i]["descriere"].GetString(), p["schimbari"][i]["descriere"].GetString());
        EXPECT_EQ(Ramase(toate), static_cast<int>(toate.size()) - sterse) << r.rezultat;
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
        TotalulEsteCeSeSterge(c.ops, c.sterse, c.fraza, {std::begin(kToate), std::end(kToate)});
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

// The labels of what goes go too, whatever their layer, story or database: the wall's, its door's,
// a line's on another story; each counted once, whichever item takes it first.
constexpr const char* kE1 = "00000000-0000-0000-0000-0000000000E1";  // of the wall A1, story 1, layer Mobilier
constexpr const char* kE2 = "00000000-0000-0000-0000-0000000000E2";  // of the door D1, story 0, layer Mobilier
constexpr const char* kE3 = "00000000-0000-0000-0000-0000000000E3";  // of the wall A1, in a worksheet, layer Mobilier
constexpr const char* kE4 = "00000000-0000-0000-0000-0000000000E4";  // of the line L1, story 0, layer Pereți

constexpr const char* kE5 = "00000000-0000-0000-0000-0000000000E5";  // of the window F1, once the proposal is made

class StergeriCuEtichete : public StergeriSuprapuse {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        Proiect(false);
        model = gazda::control::ProiectCaText();
    }

    // The project; `inca`: with one more label, on the wall's window.
    static void Proiect(bool inca) {
        const auto Eticheta = [](const char* guid, const char* parinte, const char* unde) {
            return std::string(R"(,{"tip":"label","guid":")") + guid + R"(","parent":")" + parinte + "\"," + unde +
                   R"(,"begC":[1,1],"midC":[2,2],"endC":[3,2]})";
        };
        proba::Proiect(std::string(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
          "atribute":{"1":[{"index":1,"nume":"\u0001"},{"index":2,"nume":"Pereți"},{"index":3,"nume":"Mobilier"}]},
          "elemente":[{"tip":"wall","guid":")") +
                       kA1 + R"(","etaj":0,"strat":2,"begC":[0,0],"endC":[4,0]},{"tip":"door","guid":")" + kD1 +
                       R"(","etaj":0,"strat":3,"owner":")" + kA1 + R"("},{"tip":"window","guid":")" + kF1 +
                       R"(","etaj":0,"strat":2,"owner":")" + kA1 + R"("},{"tip":"line","guid":")" + kL1 +
                       R"(","etaj":1,"strat":3,"begC":[0,0],"endC":[1,0]})" + Eticheta(kE1, kA1, R"("etaj":1,"strat":3)") +
                       Eticheta(kE2, kD1, R"("etaj":0,"strat":3)") + Eticheta(kE4, kL1, R"("etaj":0,"strat":2)") +
                       (inca ? Eticheta(kE5, kF1, R"("etaj":0,"strat":3)") : "") +
                       R"(],"baze":[{"tip":12,"guid":"00000000-0000-0000-0000-0000000000C0","nume":"Foaie","elemente":[)" +
                       Eticheta(kE3, kA1, R"("strat":3)").substr(1) + "]}]");
    }
};

TEST_F(StergeriCuEtichete, TotalulNumaraEtichetele) {
    const std::vector<const char*> toate = {kA1, kD1, kF1, kL1, kE1, kE2, kE3, kE4};
    struct Caz {
        const char* ce;
        std::string ops;
        int sterse;
        std::string fraza;
    };
    const Caz cazuri[] = {
        {"un perete cu ușa, fereastra și etichetele lor", Sterge(kA1), 6,
         "ȘTERGE peretele 00000000… (și 1 ușă, 1 fereastră și 3 etichete din el)"},
        {"eticheta ușii, apoi peretele", Sterge(kE2) + "," + Sterge(kA1), 6, ""},
        {"un strat cu peretele, fără ușa lui", Strat("Pereți"), 7,
         "ȘTERGE stratul „Pereți” și cele 3 elemente de pe el, cu o ușă sau fereastră dintr-un perete al lui, cu cele 3 "
         "etichete ale lor de pe alte straturi; în total 7 elemente"},
        {"stratul etichetelor, apoi al peretelui", Strat("Mobilier") + "," + Strat("Pereți"), 8, ""},
        {"un etaj, cu eticheta de pe alt etaj a liniei de pe el", Etaj(1), 3,
         "ȘTERGE etajul „Etaj” și cele 2 elemente de pe el, cu o etichetă a lor din afara lui; în total 3 elemente"},
        {"peretele, apoi etajul cu eticheta lui", Sterge(kA1) + "," + Etaj(1), 8,
         "ȘTERGE etajul „Etaj” și elementul de pe el, cu o etichetă"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        SetUp();
        TotalulEsteCeSeSterge(c.ops, c.sterse, c.fraza, toate);
    }
}

// A label a wall's deletion takes along cannot be named by a later item.
TEST_F(StergeriCuEtichete, EtichetaLuataNuMaiPoateFiNumita) {
    const proba::Rezultat r = Propune(Sterge(kA1) + "," + Sterge(kE3));
    EXPECT_FALSE(r.ok) << r.rezultat;
    EXPECT_EQ(r.eroare, std::string("operatia 2: elementul ") + kE3 + " e șters de operatia 1; nu s-a modificat nimic");
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// One more label on what goes, between the proposal and its "da": the "da" is refused, as it would
// delete more than was shown; so it is where the proposal found none.
TEST_F(StergeriCuEtichete, EtichetaNouaDupaPropunereRefuzaDa) {
    const struct {
        const char* sters;
        std::string motiv;
    } cazuri[] = {
        {kA1, std::string("de la propunere, numărul etichetelor care pleacă cu elementul ") + kA1 + " e 4, nu 3"},
        {kF1, std::string("de la propunere, citește în plus numărul etichetelor care pleacă cu elementul ") + kF1},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.sters);
        SetUp();
        proba::Rezultat r = Propune(Sterge(c.sters));
        ASSERT_TRUE(r.ok) << r.eroare;
        const std::string id = Json(r.rezultat)["propunere"].GetString();
        Proiect(true);
        auto f = proba::Trimite("modifica", R"({"propunere":")" + id + "\"}");
        r = proba::Asteapta(f);
        EXPECT_FALSE(r.ok) << r.rezultat;
        EXPECT_NE(r.eroare.find(c.motiv), std::string::npos) << r.eroare;
        EXPECT_TRUE(gazda::control::ExistaElementul(proba::G(c.sters)));
    }
}

}  // namespace
