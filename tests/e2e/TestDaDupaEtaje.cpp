// A chat proposal approved after someone changed the stories: a change whose sentence never showed
// a story, and that knows its story only as its element's, is applied after that story or another
// is renamed or raised; a refused "da" names what really changed since the proposal.
#include "Mediu.hpp"
#include "comun/Mostre.hpp"

namespace e2e {
namespace {

class DaDupaEtaje : public Mediu {
protected:
    void SetUp() override {
        Mediu::SetUp();
        Porneste();
    }
    std::string Cere(const std::string& id, const std::string& parametri) {
        serviciu->AdaugaComanda({id, "modifica", parametri});
        return Raspunsul(id);
    }
    // The proposal's id, the request `intre` approved in the dialog, then the answer to the "da".
    std::string DaDupa(const std::string& id, const std::string& propus, const std::string& intre) {
        auto p = Json(Cere(id + "p", R"({"acord":"chat","operatii":[)" + propus + "]}"));
        EXPECT_TRUE(p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
        if (!p.HasMember("rezultat") || !p["rezultat"].HasMember("propunere")) return {};
        gazda::control::Apasa(2);  // "Modifică"
        EXPECT_NE(Cere(id + "i", R"({"operatii":[)" + intre + "]}").find(R"("erori":[])"), std::string::npos);
        return Cere(id, std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + R"("})");
    }
};

TEST_F(DaDupaEtaje, OSchimbareCeNuArataEtajulSeAplicaDupaCeEtajeleSeSchimba) {
    const std::string propuse[] = {
        std::string(R"({"tip":"material","guid":")") + mostre::kPereteEst1 + R"(","material":"Tencuială"})",
        std::string(R"({"tip":"zona","guid":")") + mostre::kLiving + R"(","nume":"Sufragerie"})",
        std::string(R"({"tip":"sterge","guid":")") + mostre::kPereteEst1 + R"("})",
    };
    const char* intre[] = {
        R"({"tip":"etaj","index":1,"nume":"Etaj 1"})",    // its own story renamed
        R"({"tip":"etaj","index":0,"inaltime":3.5})",     // the story below raised: story 1 moves up
        R"({"tip":"etaj","index":0,"nume":"Parter 1"})",  // another story renamed
    };
    int n = 0;
    for (const std::string& p : propuse)
        for (const char* i : intre) {
            SCOPED_TRACE(p + " / " + i);
            Redeschide();
            auto d = Json(DaDupa("d" + std::to_string(++n), p, i));
            ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
            EXPECT_TRUE(d["rezultat"]["modificat"].GetBool()) << Text(d);
            EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << Text(d);
        }
}

TEST_F(DaDupaEtaje, UnDaRefuzatSpuneCeS_aSchimbatCuAdevarat) {
    struct Caz {
        const char* ce;
        std::string propus, intre;
        std::string inceput, sfarsit;  // the refusal, around what cannot be known beforehand
    };
    const Caz cazuri[] = {
        {"încăperea numită e alta: cea veche redenumită, una nouă desenată cu numele ei",
         R"({"tip":"uneste_incaperi","incaperi":["Dormitor","Baie"],"etaj":1})",
         R"({"tip":"zona","guid":"71A27B43-ACD9-5041-B4AB-88AB1B2D5160","nume":"Dormitor vechi"},)"
         R"({"tip":"incapere","puncte":[[0,12],[5,12],[5,15],[0,15]],"nume":"Dormitor","etaj":1})",
         "operatia 1: de la propunere, încăperea „Dormitor” e ",
         ", nu 71A27B43-ACD9-5041-B4AB-88AB1B2D5160; propune din nou; nu s-a modificat nimic"},
        {"alt etaj deasupra celui de sus", R"({"tip":"etaj_nou","nume":"Mezanin","inaltime":2.5})",
         R"({"tip":"etaj_nou","nume":"Pod","inaltime":2.5})",
         "operatia 1: de la propunere, etajul de sus e 2 („Pod”), nu 1 („Etaj”); propune din nou; nu s-a modificat nimic", ""},
    };
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        Redeschide();
        const std::string k = "r" + std::to_string(++n);
        auto p = Json(Cere(k + "p", R"({"acord":"chat","operatii":[)" + c.propus + "]}"));
        ASSERT_TRUE(p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
        gazda::control::Apasa(2);
        ASSERT_NE(Cere(k + "i", R"({"operatii":[)" + c.intre + "]}").find(R"("erori":[])"), std::string::npos);
        const std::string model = FaraVedere(gazda::control::ProiectCaText());
        auto d = Json(Cere(k, std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + R"("})"));
        ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
        const std::string e = d["eroare"].GetString();
        EXPECT_EQ(e.rfind(c.inceput, 0), 0u) << e;
        EXPECT_TRUE(e.size() >= c.sfarsit.size() && e.compare(e.size() - c.sfarsit.size(), c.sfarsit.size(), c.sfarsit) == 0)
            << e;
        EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
    }
}

}  // namespace
}  // namespace e2e
