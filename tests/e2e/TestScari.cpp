// Stairs and railings asked through the service on the sample project: a straight, an L and a
// spiral stair proposed in the chat and approved, then railings on the straight one.
#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

class Scari : public Mediu {
protected:
    // Proposed in the chat, then approved with "da": the answer to the approval.
    rapidjson::Document PropusApoiAprobat(const std::string& id, const std::string& operatii,
                                          std::vector<std::string>* propuneri) {
        // The proposal runs under the id with a "p" added and the approval under the plain id,
        // which keeps the two answers apart.
        serviciu->AdaugaComanda({id + "p", "modifica", R"({"acord":"chat","operatii":)" + operatii + "}"});
        std::string raspuns = Raspunsul(id + "p");
        auto p = Json(raspuns);
        EXPECT_TRUE(p.IsObject() && p.HasMember("rezultat")) << raspuns;
        // A fatal ASSERT can't be used in a function that returns a value, so the failure is
        // recorded above and the unusable answer is returned for the caller's own check.
        if (!p.IsObject() || !p.HasMember("rezultat")) return p;
        // Descriptions are appended, never cleared here, so a caller that reuses the vector
        // empties it first.
        for (const auto& s : p["rezultat"]["schimbari"].GetArray()) propuneri->push_back(s["descriere"].GetString());
        serviciu->AdaugaComanda(
            {id, "modifica", R"({"propunere":")" + std::string(p["rezultat"]["propunere"].GetString()) + R"("})"});
        raspuns = Raspunsul(id);
        auto d = Json(raspuns);
        EXPECT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
        return d;
    }
};

TEST_F(Scari, TreiScariSiBalustrade) {
    Porneste();
    // Counts taken before any change, so the checks below measure only what was added, whatever
    // the sample project already holds.
    const std::size_t scari = gazda::control::Elemente(API_StairID).size();
    const std::size_t balustradeInainte = gazda::control::Elemente(API_RailingID).size();
    std::vector<std::string> propuneri;
    auto d = PropusApoiAprobat("s1", R"([
        {"tip":"scara_forma","puncte":[[20,0],[25,0]],"inaltime":3,"latime":1,"etaj":0},
        {"tip":"scara_forma","puncte":[[20,5],[24,5],[24,7.2]],"latime":1.1,"inaltime":3,"cotitura":"podest","etaj":0},
        {"tip":"scara_spirala","centru":[[30,0]],"raza":2,"de_la":90,"unghi":90,"sens":"orar","inaltime":3,"etaj":0}])",
                               &propuneri);
    ASSERT_TRUE(d.HasMember("rezultat"));
    ASSERT_EQ(propuneri.size(), 3u);
    EXPECT_EQ(propuneri[0],
              "Scară dreaptă, etajul 0, linia de 5,00 m (pe ax), lățime 1,00 m, înălțime 3,00 m; treptele le socotește Archicad "
              "din regulile uneltei");
    // The length is the sum of both flights along the axis: 4 m from (20,5) to (24,5) plus 2.2 m
    // to (24,7.2) gives 6.20 m.
    EXPECT_EQ(propuneri[1],
              "Scară în L, etajul 0, linia de 6,20 m (pe ax), lățime 1,10 m, înălțime 3,00 m, cu podest; treptele le socotește "
              "Archicad din regulile uneltei");
    EXPECT_EQ(propuneri[2],
              "Scară elicoidală, etajul 0: centru (30,00; 0,00), rază 2,00 m pe ax, 90,00° în sens orar, înălțime 3,00 m");
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 3);
    EXPECT_TRUE(r["erori"].Empty());
    EXPECT_EQ(gazda::control::Elemente(API_StairID).size(), scari + 3);
    const auto& s = r["schimbari"];
    ASSERT_EQ(s.Size(), 3u);
    // 3.00 m over 17 risers is 17.65 cm each. They leave 16 treads on the 5 m line, so 5.00 / 16 =
    // 31.25 cm, and 2 x 17.65 + 31.25 gives about 66.54 cm.
    EXPECT_STREQ(
        s[0]["atentie"].GetString(),
        "17 contratrepte de 17,65 cm, trepte de 31,25 cm pe linia de pas (2h + b = 66,54 cm), înălțime 3,00 m, lățime 1,00 m");
    // 3.00 m over 18 risers is 16.67 cm. Here the answer gives no tread size and refers to the
    // tool's rules instead.
    EXPECT_STREQ(s[1]["atentie"].GetString(),
                 "18 contratrepte de 16,67 cm, treapta din regulile uneltei Scară, înălțime 3,00 m, lățime 1,10 m");
    const std::string dreapta = s[0]["guid"].GetString();

    propuneri.clear();
    auto b = PropusApoiAprobat("s2", R"([{"tip":"balustrada","scara":")" + dreapta + R"("}])", &propuneri);
    ASSERT_TRUE(b.HasMember("rezultat"));
    ASSERT_EQ(propuneri.size(), 1u);
    EXPECT_EQ(propuneri[0],
              "Balustradă pe scară (ambele laturi), pe marginile ei, urcând cu treptele până la 3,00 m; tipul din setările "
              "uneltei Railing; nu e legată de scară (dacă scara se schimbă, se pune din nou)");
    EXPECT_EQ(b["rezultat"]["facute"].GetInt(), 1);
    const auto balustrade = gazda::control::Elemente(API_RailingID);
    // One operation counts as one change done, yet it places two railings, one for each side of
    // the stair.
    ASSERT_EQ(balustrade.size(), balustradeInainte + 2);
    // Relies on the host listing new elements after the existing ones, so the first new railing
    // sits at the old count.
    for (std::size_t i = balustradeInainte; i < balustrade.size(); ++i) {
        const API_Guid& g = balustrade[i];
        const auto x = gazda::control::CitesteBalustrada(g);
        // The two heights must run from 0 to the stair's full 3 m, which shows that the railing
        // climbs with it and does not lie flat.
        ASSERT_EQ(x.inaltimi.size(), 2u);
        EXPECT_NEAR(x.inaltimi[0], 0, 1e-9);
        EXPECT_NEAR(x.inaltimi[1], 3, 1e-9);
    }
}

}  // namespace
}  // namespace e2e
