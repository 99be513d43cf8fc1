// "strat" and "renovare" on a "modifica" operation: taken by every kind that makes elements, the
// modelling operations too; left to the settings domain on "setare"; refused on the other kinds.
#include "consimtamint/Scena.hpp"

namespace {

// This id and the next are written out again in the project JSON that SetUp loads, so an id
// changed here must change there too, or the operations built from it name an element the project
// does not have.
constexpr const char* kZona = "00000000-0000-0000-0000-0000000000E1";
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000A1";

// The cases here stop at the proposal: no "da" is sent, so what they compare is the sentence or
// the refusal, not elements made in the model.
class CheiComune : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}],
            "atribute":{"1":[{"index":2,"nume":"Pereți"}]},
            "elemente":[
              {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E1","roomName":"Hol","roomNoStr":"1.02"},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[4,0],"thickness":0.3}])");
    }

    // The operation proposed in the chat: its refusal, or "= " + its sentence.
    static std::string Propus(const std::string& op) {
        // A refusal comes back as a thrown raspuns::Eroare. The "= " put before an accepted
        // sentence keeps the two apart in one returned string. Only the first change is read, so
        // `op` has to be a single operation.
        try {
            auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + op + "]}"));
            return "= " + std::string(d["schimbari"][0]["descriere"].GetString());
        } catch (const raspuns::Eroare& e) {
            return e.what();
        }
    }
};

// `chei` follows a comma, so it must hold at least one key: an empty string would leave a trailing
// comma and invalid JSON.
std::string Pereti(const std::string& chei) {
    return R"({"tip":"pereti","puncte":[[0,2],[4,2],[4,5],[0,5]],"etaj":0,)" + chei + "}";
}

TEST_F(CheiComune, RefuzurileSiCeSeAdaugaLaPropunere) {
    const std::string doarNoi =
        "`strat` și `renovare` merg doar pe elementele noi (perete, pereti, usa, fereastra, incapere, placa...)";
    const std::string numele = "`strat` e numele stratului (cel mult 120 de caractere)";
    const std::string renovarea = "`renovare` e existent, nou sau demolat";
    // 118 one-byte letters plus "ț", two bytes in UTF-8, make 119 characters but 120 bytes, which
    // is accepted. The case that adds one more "a" has 120 characters and 121 bytes and is
    // refused, so the limit counts bytes.
    const std::string lung = std::string(118, 'a') + "ț";  // 120 bytes
    struct Caz {
        std::string op;
        std::string refuz;  // empty: accepted, and the sentence ends with `coada`
        std::string coada;
    };
    // `refuz` holds only the middle of the message; the loop adds the operation number and the
    // ending. In the accepted rows, "pereți" finds the existing „Pereți” whatever the case, so its
    // sentence does not say "nou". The "setare" row gives the sentence from its "= " on, so a
    // layer suffix added after it would fail.
    const Caz cazuri[] = {
        {std::string(R"({"tip":"zona","guid":")") + kZona + R"(","nume":"Living","strat":"Pereți"})", doarNoi, ""},
        {std::string(R"({"tip":"muta","guid":")") + kPerete + R"(","dx":1,"renovare":"nou"})", doarNoi, ""},
        {R"({"tip":"unitati","zecimale":3,"strat":"Pereți"})", doarNoi, ""},
        {Pereti(R"("strat":"")"), numele, ""},
        {Pereti(R"("strat":")" + lung + "a\""), numele, ""},
        {Pereti(R"("strat":5)"), numele, ""},
        {Pereti(R"("strat":null)"), numele, ""},
        {Pereti(R"("strat":"a\u001fb")"), "`strat` are caractere de control", ""},
        {Pereti(R"("renovare":"Nou")"), renovarea, ""},
        {Pereti(R"("renovare":2)"), renovarea, ""},
        {Pereti(R"("strat":"Pereți","renovare":"demolate")"), renovarea, ""},
        // accepted
        {Pereti(R"("strat":")" + lung + R"(","renovare":"demolat")"), "", " (strat nou „" + lung + "”, demolat)"},
        {Pereti(R"("renovare":"existent")"), "", "linia = fața interioară (existent)"},
        {std::string(R"({"tip":"copiaza","guiduri":[")") + kPerete + R"("],"dx":1,"strat":"Copii"})", "", " (strat nou „Copii”)"},
        {R"({"tip":"perete","x1":0,"y1":8,"x2":3,"y2":8,"strat":"pereți"})", "", " (strat „Pereți”)"},
        // "setare": the domain's own "strat", its sentence unchanged
        {R"({"tip":"setare","sectiune":"implicite","actiune":"modifica","unealta":"perete","strat":"Pereți","grosime":0.3})", "",
         "= Unealta perete, implicit: stratul „Pereți”, grosimea 0,30 m"},
    };
    for (const Caz& c : cazuri) {
        const std::string r = Propus(c.op);
        if (!c.refuz.empty()) {
            EXPECT_EQ(r, "operatia 1: " + c.refuz + "; nu s-a modificat nimic") << c.op;
            continue;
        }
        // A refusal where acceptance was expected ends the test here, and the remaining rows are
        // not run.
        ASSERT_EQ(r.rfind("= ", 0), 0u) << c.op << "\n" << r;
        // The size is compared first because the subtraction is unsigned: for a sentence shorter
        // than `coada` it would wrap round and `compare` would throw.
        EXPECT_TRUE(r.size() >= c.coada.size() && r.compare(r.size() - c.coada.size(), c.coada.size(), c.coada) == 0)
            << c.op << "\n"
            << r;
    }
}

// One request: a layer an earlier operation deletes is refused to a later new element; one an
// earlier operation makes, by its own "strat" or as a layer, is made once and said so once.
TEST_F(CheiComune, StratulDupaOperatiileDinainte) {
    const auto perete = [](const char* strat) {
        return std::string(R"({"tip":"perete","x1":0,"y1":8,"x2":3,"y2":8,"strat":")") + strat + "\"}";
    };
    struct Caz {
        std::string operatii;
        std::vector<std::string> cozi;  // each sentence's end; empty: refused with `refuz`
        std::string refuz;
    };
    // In the second row both walls name one layer in different case: the first sentence announces
    // it as new, the second repeats the name as typed, without "nou".
    const Caz cazuri[] = {
        {R"({"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Pereți"},)" + perete("Pereți"),
         {},
         "operatia 2: stratul „Pereți” e șters de operatia 1; nu s-a modificat nimic"},
        {perete("Goluri") + "," + perete("goluri"), {" (strat nou „Goluri”)", " (strat „goluri”)"}, ""},
        {R"({"tip":"strat","nume":"Goluri","creeaza":true},)" + perete("Goluri"),
         {"Strat nou „Goluri”", " (strat „Goluri”)"},
         ""},
    };
    for (const Caz& c : cazuri) {
        try {
            auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + c.operatii + "]}"));
            // This also catches a request that should have been refused but was accepted: its
            // `cozi` is empty, so the count cannot match. Checking it first keeps the indexing
            // below within the array.
            ASSERT_EQ(d["schimbari"].Size(), c.cozi.size()) << c.operatii;
            for (std::size_t i = 0; i < c.cozi.size(); ++i) {
                const std::string f = d["schimbari"][static_cast<rapidjson::SizeType>(i)]["descriere"].GetString();
                EXPECT_TRUE(f.size() >= c.cozi[i].size() &&
                            f.compare(f.size() - c.cozi[i].size(), c.cozi[i].size(), c.cozi[i]) == 0)
                    << c.operatii << "\n"
                    << f;
            }
        } catch (const raspuns::Eroare& e) {
            // For a row that should be accepted `refuz` is empty, so an unexpected refusal fails
            // here and its text is printed.
            EXPECT_EQ(e.what(), c.refuz) << c.operatii;
        }
    }
}

}  // namespace
