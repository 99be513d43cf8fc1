// A "modifica" whose preparation outlasts the connection's wait: the service heard "busy", nothing
// was asked or applied, a chat proposal it quoted is still there for the same id, and the service is
// told why when it sends the command again, rather than having it run again unheard.
#include <future>

#include "CuPredare.hpp"

namespace {

using namespace std::chrono_literals;
using proba::Json;

constexpr const char* kPerete = R"({"tip":"perete","x1":0,"y1":0,"x2":4,"y2":0})";

class PesteTermen : public proba::ConsimtamintCuPredare {
protected:
    void SetUp() override {
        ConsimtamintCuPredare::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}])");
    }

    struct Trimis {
        proba::Rezultat r;
        bool faraRezultat = false;
        std::int64_t luata = 0;
    };

    // The command sent with a short wait; the main thread takes it, and only once the sender gave
    // up does it run it (as a preparation longer than the wait would). Its fate is then given back.
    static legatura::Soarta PreaLunga(const std::string& parametri, std::string* eroare) {
        auto f = std::async(std::launch::async, [&parametri] {
            Trimis t;
            t.r.ok = legatura::PeFirulPrincipal("modifica", parametri, 1, &t.r.rezultat, &t.r.eroare, &t.faraRezultat, &t.luata);
            return t;
        });
        std::int64_t id = 0;
        std::string nume, p;
        const auto pana = std::chrono::steady_clock::now() + 10s;
        while (!legatura::IaCererea(&id, &nume, &p) && std::chrono::steady_clock::now() < pana) std::this_thread::yield();
        EXPECT_NE(id, 0);
        EXPECT_EQ(f.wait_for(10s), std::future_status::ready);
        Trimis t = f.get();
        EXPECT_EQ(t.r.eroare, legatura::kOcupat);
        EXPECT_NE(t.luata, 0);
        bool ok = false;
        std::string rezultat, motiv;
        try {
            rezultat = comenzi::Executa(nume, p);
            ok = true;
        } catch (const raspuns::Eroare& e) {
            motiv = e.what();
        }
        legatura::IncheieCererea(id, ok, rezultat, motiv);
        return legatura::SoartaCererii(t.luata, &ok, &rezultat, eroare);
    }
};

TEST_F(PesteTermen, DaulPastreazaPropunereaSiSpuneDeCe) {
    const std::string id =
        Json(comenzi::Executa("modifica", std::string(R"({"acord":"chat","operatii":[)") + kPerete + "]}"))["propunere"]
            .GetString();
    std::string eroare;
    EXPECT_EQ(PreaLunga(R"({"propunere":")" + id + "\"}", &eroare), legatura::Soarta::Spune);
    EXPECT_EQ(eroare,
              "pregatirea a durat mai mult decat asteapta legatura, care a raspuns ca Archicad e ocupat; nu s-a "
              "schimbat nimic. Propunerea " +
                  id + " ramane valabila: trimite-o din nou");
    EXPECT_TRUE(gazda::control::Elemente(API_WallID).empty());
    EXPECT_EQ(acord::propuneri.count(id), 1u);

    // Sent again in time, it applies, once.
    auto f = proba::Trimite("modifica", R"({"propunere":")" + id + "\"}");
    proba::Rezultat r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(Json(r.rezultat)["facute"].GetInt(), 1);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), 1u);
    auto g = proba::Trimite("modifica", R"({"propunere":")" + id + "\"}");
    r = proba::Asteapta(g);
    EXPECT_EQ(r.eroare, "propunerea " + id +
                            " nu mai e valabila: s-a aplicat deja. Nu s-a schimbat nimic acum; propune din nou si arata-i "
                            "omului lista.");
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), 1u);
}

TEST_F(PesteTermen, DialogulNeintrebatSpuneDeCe) {
    std::string eroare;
    EXPECT_EQ(PreaLunga(std::string(R"({"operatii":[)") + kPerete + "]}", &eroare), legatura::Soarta::Spune);
    EXPECT_EQ(eroare,
              "pregatirea a durat mai mult decat asteapta legatura, care a raspuns ca Archicad e ocupat; nu l-am "
              "intrebat pe om si nu s-a schimbat nimic. Trimite cererea din nou (sau in bucati mai mici)");
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_TRUE(gazda::control::Elemente(API_WallID).empty());
}

}  // namespace
