#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

using namespace std::chrono_literals;

// A wall as the project file writes it: centred on its line unless a location is given.
std::string Perete(double x0, double y0, double x1, double y1, double grosime = 0.2, int loc = 1) {
    char b[200];
    std::snprintf(b, sizeof b, R"({"tip":"wall","begC":[%g,%g],"endC":[%g,%g],"thickness":%g,"referenceLineLocation":%d})", x0,
                  y0, x1, y1, grosime, loc);
    return b;
}

std::string Inel(const std::vector<std::pair<double, double>>& p, double grosime = 0.2, int loc = 1) {
    std::string s;
    for (std::size_t i = 0; i < p.size(); ++i) {
        auto [a, b] = p[i];
        auto [c, d] = p[(i + 1) % p.size()];
        s += (s.empty() ? "" : ",") + Perete(a, b, c, d, grosime, loc);
    }
    return s;
}

struct Urma {
    bool facuta = false;
    std::vector<std::vector<API_Coord>> inele;  // outer first, closing point dropped
    double arie = 0;
};

double Arie(const std::vector<API_Coord>& r) {
    double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) s += r[i].x * r[(i + 1) % r.size()].y - r[(i + 1) % r.size()].x * r[i].y;
    return s / 2;
}

class Urmarire : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        gazda::control::AsteptareAlerta(5ms);
        gazda::control::GolesteFerestrele();
    }
    void TearDown() override { gazda::control::AsteptareAlerta(3000ms); }

    static void Pereti(const std::string& pereti) {
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(R"({"format":"gazda","elemente":[)" + pereti + "]}"), NoError);
    }
    // An automatic zone traced at the point, read back.
    static Urma La(double x, double y) {
        Urma u;
        API_Element z{};
        z.header.type = ElemType(API_ZoneID);
        z.zone.refPos = z.zone.pos = API_Coord{x, y};
        GSErrCode err = ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Create(&z, nullptr); });
        EXPECT_EQ(err, NoError);
        if (z.header.guid == APINULLGuid) return u;
        u.facuta = true;
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(z.header.guid, &m, APIMemoMask_Polygon), NoError);
        Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(m.pends)) / static_cast<Int32>(sizeof(Int32));
        EXPECT_EQ(n - 1, z.zone.poly.nSubPolys);
        for (Int32 k = 1; k < n; ++k) {
            std::vector<API_Coord> inel((*m.coords) + (*m.pends)[k - 1] + 1, (*m.coords) + (*m.pends)[k]);
            u.arie += (k == 1 ? 1 : -1) * std::abs(Arie(inel));
            u.inele.push_back(inel);
        }
        ACAPI_DisposeElemMemoHdls(&m);
        return u;
    }
};

// The room is the free region the wall bodies close, whatever its shape, with its holes.
TEST_F(Urmarire, ConturulUrmeazaCorpurilePeretilor) {
    // An L of six walls, centred, 0.2 thick: the inner faces lie 0.1 inside the lines.
    Pereti(Inel({{0, 0}, {6, 0}, {6, 3}, {3, 3}, {3, 6}, {0, 6}}));
    Urma l = La(1, 1);
    ASSERT_TRUE(l.facuta);
    ASSERT_EQ(l.inele.size(), 1u);
    // 5.8 × 2.8 along the bottom, 2.8 × 3 up the side, and the 0.1 × 0.1 notch the two walls of the
    // inner corner leave, as walls that are not joined do.
    EXPECT_EQ(l.inele[0].size(), 8u);
    EXPECT_NEAR(l.arie, 5.8 * 2.8 + 2.8 * 3.0 + 0.01, 1e-6);
    EXPECT_GT(Arie(l.inele[0]), 0);  // the outer contour runs counter-clockwise

    // A pier inside the room is a hole in it; a point inside the pier gives no room.
    Pereti(Inel({{0, 0}, {5, 0}, {5, 4}, {0, 4}}) + "," + Perete(2, 2, 2.5, 2, 0.5, 0));
    Urma g = La(1, 1);
    ASSERT_EQ(g.inele.size(), 2u);
    EXPECT_LT(Arie(g.inele[1]), 0);
    EXPECT_NEAR(g.arie, 4.8 * 3.8 - 0.25, 1e-6);
    EXPECT_FALSE(La(2.2, 2.2).facuta);
}

// Walls whose bodies lie outside the line and only meet at the corners still close the room, to
// the line; a point in a wall body or in a region open to the outside gives no room.
TEST_F(Urmarire, ColturiSiLocuriFaraIncapere) {
    Pereti(Inel({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, 0.3, 2));
    Urma u = La(2, 2);
    ASSERT_TRUE(u.facuta);
    EXPECT_NEAR(u.arie, 20, 1e-9);
    for (const auto& c : u.inele[0]) EXPECT_TRUE((c.x == 0 || c.x == 5) && (c.y == 0 || c.y == 4)) << c.x << " " << c.y;
    EXPECT_FALSE(La(2, -0.1).facuta);  // in the bottom wall's body
    EXPECT_FALSE(La(9, 9).facuta);     // outside every wall

    Pereti(Inel({{0, 0}, {5, 0}, {5, 4}, {0, 4}}) + "," + Perete(0, 2, 2, 2));  // a wall ending in the room
    EXPECT_NEAR(La(4, 3).arie, 4.8 * 3.8 - (2 - 0.1) * 0.2, 1e-6);

    Pereti(Perete(0, 0, 5, 0) + "," + Perete(5, 0, 5, 4) + "," + Perete(5, 4, 0, 4));  // three sides only
    gazda::control::GolesteFerestrele();
    EXPECT_FALSE(La(2, 2).facuta);
    auto alerte = gazda::control::FerestreArchicad();
    ASSERT_EQ(alerte.size(), 1u);
    EXPECT_EQ(alerte[0].titlu, "Warning!");
    EXPECT_NE(alerte[0].text.find("No closed polygon"), std::string::npos);
}

// Deleting several elements is all or nothing, also when one of them in the middle is refused.
TEST_F(Urmarire, StergereaRefuzataPentruUnElement) {
    Pereti(Perete(0, 0, 5, 0) + "," + Perete(5, 0, 5, 4) + "," + Perete(5, 4, 0, 4));
    auto pereti = gazda::control::Elemente(API_WallID);
    ASSERT_EQ(pereti.size(), 3u);
    GS::Array<API_Guid> toti;
    for (const auto& g : pereti) toti.Push(g);
    gazda::control::Esueaza("ACAPI_Element_Delete", APIERR_REFUSED, 0, 1, pereti[1]);
    EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Delete(toti); }), APIERR_REFUSED);
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), 3u);
    EXPECT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Delete(toti); }), NoError);
    EXPECT_TRUE(gazda::control::Elemente(API_WallID).empty());
}

// Rooms among many: each is traced from the walls near it, a hall much larger than the first place
// looked in is found whole, with the pier inside it as a hole, and a point beyond every wall still
// gives no room.
TEST_F(Urmarire, MulteIncaperiSiOSalaMare) {
    std::string pereti = Inel({{0, 0}, {40, 0}, {40, 30}, {0, 30}}) + "," + Perete(20, 15, 21, 15, 0.5, 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double x = 50 + 5 * i, y = 5 * j;
            pereti += "," + Inel({{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}});
        }
    Pereti(pereti);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            Urma u = La(52 + 5 * i, 2 + 5 * j);
            ASSERT_TRUE(u.facuta) << i << " " << j;
            EXPECT_EQ(u.inele.size(), 1u);
            EXPECT_NEAR(u.arie, 3.8 * 3.8, 1e-6) << i << " " << j;
        }
    Urma sala = La(1, 1);
    ASSERT_TRUE(sala.facuta);
    ASSERT_EQ(sala.inele.size(), 2u);
    EXPECT_NEAR(sala.arie, 39.8 * 29.8 - 0.5, 1e-6);
    EXPECT_FALSE(La(120, 120).facuta);
    EXPECT_FALSE(La(49, 2).facuta);  // between the hall and the rooms, open to the outside
}

// The walls' index follows every change of a wall: one made, changed or deleted, and each taken
// back by Undo, is seen by the next room traced; rooms made meanwhile change nothing of it.
TEST_F(Urmarire, TrasareaUrmeazaPeretiiSchimbati) {
    Pereti(Inel({{0, 0}, {6, 0}, {6, 4}, {0, 4}}));
    const double toata = 5.8 * 3.8;
    EXPECT_NEAR(La(1, 2).arie, toata, 1e-6);
    API_Element w{};
    w.header.type = ElemType(API_WallID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&w, nullptr), NoError);
    w.wall.begC = {2, 0};
    w.wall.endC = {2, 4};
    w.wall.thickness = w.wall.thickness1 = 0.2;
    w.wall.referenceLineLocation = APIWallRefLine_Center;
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("perete"), [&] { return ACAPI_Element_Create(&w, nullptr); }), NoError);
    EXPECT_NEAR(La(1, 2).arie, 1.8 * 3.8, 1e-6);

    API_Element masca{};
    ACAPI_SetMaskField(masca.wall.begC);
    ACAPI_SetMaskField(masca.wall.endC);
    w.wall.begC = {4, 0};
    w.wall.endC = {4, 4};
    ASSERT_EQ(
        ACAPI_CallUndoableCommand(GS::UniString("mutat"), [&] { return ACAPI_Element_Change(&w, &masca, nullptr, 0, true); }),
        NoError);
    EXPECT_NEAR(La(1, 2).arie, 3.8 * 3.8, 1e-6);

    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("sters"),
                                        [&] { return ACAPI_Element_Delete(GS::Array<API_Guid>{w.header.guid}); }),
              NoError);
    EXPECT_NEAR(La(1, 2).arie, toata, 1e-6);

    // Each room traced is a step of its own, taken back before the wall's step under it.
    ASSERT_TRUE(gazda::control::Undo());  // the last room
    ASSERT_TRUE(gazda::control::Undo());  // the deletion
    EXPECT_NEAR(La(1, 2).arie, 3.8 * 3.8, 1e-6);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(gazda::control::Undo());  // two rooms, then the move
    EXPECT_NEAR(La(1, 2).arie, 1.8 * 3.8, 1e-6);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(gazda::control::Undo());  // two rooms, then the wall
    EXPECT_NEAR(La(1, 2).arie, toata, 1e-6);
}

}  // namespace
