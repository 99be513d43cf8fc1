// A PDF redraw through the service: proposed, approved with "da" in the chat, drawn in batches
// over the sample house with its ground floor moved aside, then deleted with the user's yes.
#include "Gazda.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

class DesenPdf : public Mediu {
protected:
    rapidjson::Document Comanda(const std::string& id, const std::string& parametri) {
        serviciu->AdaugaComanda({id, "desen_pdf", parametri});
        return Json(Raspunsul(id));
    }

    // Every element of the floor plan with its story and layer.
    static std::vector<std::tuple<std::string, Int16, Int32>> Modelul() {
        std::vector<std::tuple<std::string, Int16, Int32>> r;
        for (int t = API_WallID; t <= API_RailingID; ++t)
            for (const API_Guid& g : gazda::control::Elemente(static_cast<API_ElemTypeID>(t))) {
                API_Elem_Head h{};
                h.guid = g;
                ACAPI_Element_GetHeader(&h);
                r.emplace_back(GS::Guid(g).ToUniString().ToUtf8(), h.floorInd, h.layer.value);
            }
        return r;
    }
};

TEST_F(DesenPdf, PregatesteDeseneazaSiSterge) {
    Porneste();
    const auto inainte = Modelul();
    auto d = Comanda("p1", R"({"pregateste":{"cod":"R-7","titlu":"Parter","scara":100,"elemente":4,"straturi":[1],"etaj":0}})");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("p1");
    std::string id = d["rezultat"]["propunere"].GetString();
    EXPECT_EQ(Modelul(), inainte);

    // The user said "da" in the chat: the service sends the batches with the approved proposal.
    const std::string categorii =
        R"("categorii":[{"id":1,"strat":"VELTO-PDF R-7 - contur","culoare":"#000000","grosime_mm":0.25}])";
    d = Comanda("l1", R"({"cod":"R-7","propunere":")" + id +
                          R"(","lot":0,"loturi":2,"ascunde_etaj":{"strat":"VELTO-PDF R-7 ascuns"},)" + categorii +
                          R"(,"operatii":[{"t":"l","c":1,"p":[0,0,10,0]},{"t":"h","c":1,"r":[[0,0,4,0,4,4,0,4]]}]})");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("l1");
    EXPECT_FALSE(d["rezultat"]["gata"].GetBool());
    EXPECT_GT(d["rezultat"]["mutate_pe_stratul_ascuns"].GetInt(), 0);
    d = Comanda("l2",
                R"({"cod":"R-7","propunere":")" + id +
                    R"(","lot":1,"loturi":2,"operatii":[{"t":"o","c":1,"p":[5,5,1]},{"t":"x","c":1,"p":[1,1],"s":"Living"}]})");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("l2");
    EXPECT_TRUE(d["rezultat"]["gata"].GetBool());
    EXPECT_NE(Jurnalul().find("am refăcut desenul din PDF: 4 elemente pe straturile VELTO-PDF R-7"), std::string::npos);
    EXPECT_EQ(gazda::control::Zoomuri().size(), 1u);

    gazda::control::Apasa(2);  // "Șterge"
    d = Comanda("s1", R"({"sterge":"R-7"})");
    ASSERT_TRUE(d.HasMember("rezultat")) << Raspunsul("s1");
    EXPECT_EQ(d["rezultat"]["sterse"].GetInt(), 4);
    EXPECT_EQ(d["rezultat"]["nepuse_inapoi"].GetInt(), 0);
    EXPECT_EQ(Modelul(), inainte);
}

}  // namespace
}  // namespace e2e
