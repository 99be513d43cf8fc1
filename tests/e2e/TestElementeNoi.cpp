// New building elements asked through the service on the sample project: proposed in the chat,
// approved with "da", then in the model as one undo step.
#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

// South wall of the sample house, 10 m long; the window is placed at 5, halfway along it.
constexpr const char* kSud = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";          // (0,0)→(10,0), story 0
// Used twice in the same request: the door goes into this wall at 6.5 of its 8 m, and the last
// operation thickens it from 0.15 to 0.20 m.
constexpr const char* kDespartitor = "141D0A37-F063-5017-81F8-804DA73E660C";  // (5,0)→(5,8), story 0

class ElementeNoi : public Mediu {};

TEST_F(ElementeNoi, PropunereApoiDaApoiInModel) {
    Porneste();
    // Eight new elements, then one change to an existing wall. The checks below pick entries of
    // "schimbari" by position (5 the shell, 6 the door, 8 the thickness), so inserting or
    // reordering operations means renumbering them.
    const std::string ops = std::string(R"([
        {"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"grosime":0.2,"etaj":0},
        {"tip":"stalp","x":12,"y":12,"etaj":0},
        {"tip":"grinda","x1":0,"y1":12,"x2":12,"y2":12,"nivel":2.7,"etaj":0},
        {"tip":"placa","puncte":[[0,12],[6,12],[6,16],[0,16]],"etaj":0},
        {"tip":"acoperis","puncte":[[0,12],[6,12],[6,16],[0,16]],"etaj":1},
        {"tip":"invelitoare","x1":0,"y1":20,"x2":12,"y2":20,"etaj":0},
        {"tip":"usa","obiect":"Ușă simplă 29","perete":")") +
                            kDespartitor + R"(","pozitie":6.5},
        {"tip":"fereastra","perete":")" +
                            kSud + R"(","pozitie":5,"latime":1.2,"parapet":0.9},
        {"tip":"dimensiuni","guid":")" +
                            kDespartitor + R"(","grosime":0.2}])";
    // The sample project already holds elements, so the test compares counts before and after
    // instead of expecting fixed totals.
    std::vector<std::size_t> inainte;
    const API_ElemTypeID tipuri[] = {API_WallID, API_ColumnID, API_BeamID, API_SlabID,
                                     API_RoofID, API_ShellID,  API_DoorID, API_WindowID};
    for (API_ElemTypeID t : tipuri) inainte.push_back(gazda::control::Elemente(t).size());

    // With "acord":"chat" the answer carries a proposal id and the sentences to show, and the
    // model stays as it was.
    serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto p = Json(raspuns);
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat")) << raspuns;
    const auto& s = p["rezultat"]["schimbari"];
    ASSERT_EQ(s.Size(), 9u) << raspuns;
    EXPECT_STREQ(s[0]["descriere"].GetString(), "Perete nou, etajul 0: (0.00; 12.00) → (6.00; 12.00), 6.00 m, grosime 0.20 m");
    // The request gives no span for the shell; the sentence still has to state the 5.00 m it will
    // get.
    EXPECT_STREQ(s[5]["descriere"].GetString(),
                 "Învelitoare nouă (boltă), etajul 0: axa (0.00; 20.00) → (12.00; 20.00), 12.00 m, deschidere 5.00 m");
    EXPECT_STREQ(s[6]["descriere"].GetString(), "Ușă nouă „Ușă simplă 29” în peretele 141D0A37…, la 6.50 m de capătul lui");
    EXPECT_STREQ(s[8]["descriere"].GetString(), "Peretele 141D0A37…: grosime 0.15 → 0.20 m");
    // Still the old counts: proposing has created nothing.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(gazda::control::Elemente(tipuri[i]).size(), inainte[i]);
    std::string id = p["rezultat"]["propunere"].GetString();

    // The user said "da" in the chat: the assistant sends the approved proposal back.
    auto pasi = gazda::control::PasiDeUndo().size();
    // Only the id goes back, without the operations, so what is applied comes from the stored
    // proposal.
    serviciu->AdaugaComanda({"m2", "modifica", R"({"propunere":")" + id + R"("})"});
    raspuns = Raspunsul("m2");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_EQ(r["facute"].GetInt(), 9) << raspuns;
    EXPECT_TRUE(r["erori"].Empty()) << raspuns;
    EXPECT_STREQ(r["acord"].GetString(), "chat");
    // Nine changes add a single undo step, so one Undo takes them all back.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 9 modificări");
    // Each type grows by exactly one. For walls this also shows that the thickness change edited
    // the existing wall and did not add a second.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(gazda::control::Elemente(tipuri[i]).size(), inainte[i] + 1) << tipuri[i];

    API_Element u{};
    u.header.guid = GS::Guid(r["schimbari"][6]["guid"].GetString()).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&u), NoError);
    // A door has the same structure as a window in the API's element union, so its owner and
    // position are read through the window member.
    EXPECT_EQ(u.window.owner, GS::Guid(kDespartitor).ToAPIGuid());
    EXPECT_DOUBLE_EQ(u.window.objLoc, 6.5);
    API_Element w{};
    w.header.guid = GS::Guid(kDespartitor).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&w), NoError);
    EXPECT_DOUBLE_EQ(w.wall.thickness, 0.2);
    API_Element v{};
    v.header.guid = GS::Guid(r["schimbari"][5]["guid"].GetString()).ToAPIGuid();
    ASSERT_EQ(ACAPI_Element_Get(&v), NoError);
    // The axis runs from x = 0 to x = 12, which gives an extrusion of 12 along x.
    EXPECT_DOUBLE_EQ(v.shell.extrusionVector.x, 12);
}

}  // namespace
}  // namespace e2e
