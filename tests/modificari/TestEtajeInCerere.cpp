// A request whose later operations act on the stories its earlier ones changed: each names the
// story the user saw, which the request's own changes may rename, move or renumber, and finds it
// still; a story changed by someone else between the proposal and the "da" is refused.
#include <cstdio>

#include "Setari/Etajele.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

using proba::Json;

class EtajeInCerere : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        Proiect();
    }

    static void Proiect() {
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3},
            {"index":2,"nume":"Pod","cota":6}],
            "elemente":[{"tip":"line","etaj":1},{"tip":"line","etaj":2}])");
    }

    static std::string Setare(const std::string& actiune, const std::string& rest) {
        return R"({"tip":"setare","sectiune":"etaje","actiune":")" + actiune + "\"," + rest + "}";
    }
    // The stories as "index nume cota", from the lowest up.
    static std::string Etajele() {
        std::string r;
        for (const auto& e : setari::etaje::Lista(nullptr)) {
            char cota[32];
            std::snprintf(cota, sizeof cota, "%.2f", e.cota);
            r += (r.empty() ? "" : ", ") + std::to_string(e.index) + " " + e.nume + " " + cota;
        }
        return r;
    }
    static proba::Rezultat Modifica(const std::string& ops, const std::string& alte = "") {
        auto f = proba::Trimite("modifica", R"({"operatii":[)" + ops + "]" + alte + "}");
        return proba::Asteapta(f);
    }
};

TEST_F(EtajeInCerere, OperatiileUrmatoareGasescEtajulSchimbatDeCeleDinainte) {
    struct Caz {
        const char* ce;
        std::string ops;
        const char* etaje;  // after the request
    };
    const std::string stergePod = Setare("sterge", R"("index":2)");
    const Caz cazuri[] = {
        {"redenumit, apoi înălțat",
         Setare("modifica", R"("index":1,"nume":"Etaj 1")") + "," + Setare("modifica", R"("index":1,"inaltime":3.5)"),
         "0 Parter 0.00, 1 Etaj 1 3.00, 2 Pod 6.50"},
        {"redenumit, apoi șters", Setare("modifica", R"("index":2,"nume":"Acoperiș")") + "," + stergePod,
         "0 Parter 0.00, 1 Etaj 3.00"},
        {"mutat, apoi șters", Setare("modifica", R"("index":1,"cota":3.2)") + "," + Setare("sterge", R"("index":1)"),
         "0 Parter 0.00, 1 Pod 6.20"},
        {"etajele de deasupra mutate, apoi cel de sus șters", Setare("modifica", R"("index":0,"inaltime":3.5)") + "," + stergePod,
         "0 Parter 0.00, 1 Etaj 3.50"},
        {"cel de sus șters după o inserare din aceeași cerere",
         stergePod + "," + Setare("nou", R"("nume":"Mezanin","fata_de":0)"), "0 Parter 0.00, 1 Mezanin 3.00, 2 Etaj 6.00"},
        {"cel de sus șters după un etaj_nou din aceeași cerere",
         stergePod + R"(,{"tip":"etaj_nou","nume":"Mezanin","inaltime":3,"fata_de":0})",
         "0 Parter 0.00, 1 Mezanin 3.00, 2 Etaj 6.00"},
        {"inserat, apoi șters cel renumerotat",
         Setare("nou", R"("nume":"Mezanin","fata_de":0)") + "," + Setare("sterge", R"("index":1)"),
         "0 Parter 0.00, 1 Mezanin 3.00, 2 Pod 9.00"},
        {"inserat, apoi alt etaj nou deasupra celui renumerotat",
         Setare("nou", R"("nume":"A","fata_de":0)") + "," + Setare("nou", R"("nume":"B","fata_de":1)"),
         "0 Parter 0.00, 1 A 3.00, 2 Etaj 6.00, 3 B 9.00, 4 Pod 12.00"},
        {"redenumit ca tip propriu, apoi înălțat",
         R"({"tip":"etaj","index":1,"nume":"Etaj 1"},)" + Setare("modifica", R"("index":1,"inaltime":3.5)"),
         "0 Parter 0.00, 1 Etaj 1 3.00, 2 Pod 6.50"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        Proiect();
        gazda::control::Apasa(2);  // Modifică
        auto r = Modifica(c.ops);
        ASSERT_TRUE(r.ok) << r.eroare;
        auto d = Json(r.rezultat);
        EXPECT_EQ(d["facute"].GetInt(), 2) << r.rezultat;
        EXPECT_TRUE(d["erori"].Empty()) << r.rezultat;
        EXPECT_EQ(Etajele(), c.etaje);
    }
}

// The proposal names the story the user saw; renamed by someone else before the "da", it is not
// that story any more, and nothing of the request is applied.
TEST_F(EtajeInCerere, EtajulSchimbatDeAltcinevaIntrePropunereSiDaERefuzat) {
    std::string ops =
        Setare("modifica", R"("index":1,"nume":"Etaj 1")") + "," + Setare("modifica", R"("index":1,"inaltime":3.5)");
    auto r = Modifica(ops, R"(,"acord":"chat")");
    ASSERT_TRUE(r.ok) << r.eroare;
    std::string id = Json(r.rezultat)["propunere"].GetString();
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("altcineva"),
                                        [] { return setari::etaje::Comanda(APIStory_Rename, 1, "Altul", 0, false); }),
              NoError);
    EXPECT_EQ(proba::Eroare("modifica", R"({"propunere":")" + id + R"("})"),
              "operatia 1: de la propunere, etajul 1 e „Altul”, nu „Etaj”; propune din nou; nu s-a modificat nimic");
    EXPECT_EQ(Etajele(), "0 Parter 0.00, 1 Altul 3.00, 2 Pod 6.00");
}

}  // namespace
