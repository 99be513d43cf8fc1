/*
 * Exercises deleting, changing, creating and geometrically editing elements through the host's
 * API, mostly on a three-element project loaded afresh before each test. The project is state held
 * by the host, so the calls pass only GUIDs and error codes between them. Modifying calls run
 * through InPas as undoable steps, apart from two that expect a refusal outside one. Results are
 * read back by GUID or by comparing the whole project as text. The last test loads its own project
 * of ten kinds and checks each edit by applying one point mapping to the points read beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

// Two parallel walls, 5 long, at y = 0 and y = 4, with a door owned by the first. The second wall
// has no opening, so it serves as the element that an operation on the first must leave alone.
const char* kProiect = R"({"format":"gazda",
    "elemente":[{"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","begC":[0,0],"endC":[5,0],"thickness":0.3},
                {"tip":"door","guid":"00000000-0000-0000-0000-000000000002","owner":"00000000-0000-0000-0000-000000000001"},
                {"tip":"wall","guid":"00000000-0000-0000-0000-000000000003","begC":[0,4],"endC":[5,4],"thickness":0.3}]})";

API_Guid G(const char* t) { return GS::Guid(t).ToAPIGuid(); }
const API_Guid kPerete = G("00000000-0000-0000-0000-000000000001");
const API_Guid kUsa = G("00000000-0000-0000-0000-000000000002");
const API_Guid kAlDoilea = G("00000000-0000-0000-0000-000000000003");

class ElementEdit : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
        // The reference is the host's own output rather than kProiect, so a comparison after Undo
        // is not disturbed by layout or by members the host adds when it saves.
        model = gazda::control::ProiectCaText();
    }
    // Hands back the error of f when the command runs it. One call is one step, so a single Undo
    // afterwards takes back whatever f did, however many elements it touched.
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }
    std::string model;
};

// Deleting is all or nothing, and a wall takes its door along; Undo puts both back in place.
TEST_F(ElementEdit, StergereaIaSiGolurile) {
    GS::Array<API_Guid> doua;
    doua.Push(kPerete);
    // This GUID is not in the project. It stands second on purpose: a delete that removed elements
    // as it walked the list would already have taken the wall before failing.
    doua.Push(G("00000000-0000-0000-0000-0000000000FF"));
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Delete(doua); }), APIERR_BADID);
    EXPECT_TRUE(gazda::control::ExistaElementul(kPerete));

    GS::Array<API_Guid> unul;
    unul.Push(kPerete);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Delete(unul); }), NoError);
    // Only the wall was listed; the door goes because its owner does.
    EXPECT_FALSE(gazda::control::ExistaElementul(kUsa));
    EXPECT_TRUE(gazda::control::ExistaElementul(kAlDoilea));
    EXPECT_TRUE(gazda::control::Undo());
    // Equal text covers the door, its link to the wall and the order of the elements, not just
    // their presence.
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// A change copies only what the mask marks; outside an undoable command nothing changes.
TEST_F(ElementEdit, SchimbareaUrmeazaMasca) {
    API_Element e{};
    e.header.guid = kPerete;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    // Both fields differ from the stored wall, but only the height gets marked below, so the
    // thickness must still read 0.3 afterwards.
    e.wall.thickness = 0.5;
    e.wall.height = 9;
    API_Element masca{};
    ACAPI_SetMaskField(masca.wall.height);
    // The same element and mask succeed in the next call, so the missing undo scope is the sole
    // reason for this refusal.
    EXPECT_EQ(ACAPI_Element_Change(&e, &masca, nullptr, 0, true), APIERR_NOUNDOSCOPE);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Change(&e, &masca, nullptr, 0, true); }), NoError);
    API_Element dupa{};
    dupa.header.guid = kPerete;
    ACAPI_Element_Get(&dupa);
    EXPECT_DOUBLE_EQ(dupa.wall.height, 9);
    EXPECT_DOUBLE_EQ(dupa.wall.thickness, 0.3);
}

// A created element gets a new GUID, even over another's, and goes with the step's Undo.
TEST_F(ElementEdit, CreareaDaUnGuidNou) {
    API_Element e{};
    e.header.type = ElemType(API_ColumnID);
    // The type has to be set before this call, because it selects whose defaults are filled in.
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    // Set after the defaults have been read, so that Create really receives the GUID of an
    // existing wall.
    e.header.guid = kPerete;
    EXPECT_EQ(ACAPI_Element_Create(&e, nullptr), APIERR_NOUNDOSCOPE);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_Create(&e, nullptr); }), NoError);
    // Create writes the new GUID into the header passed to it. The variable keeps that value after
    // Undo, which lets the last check look for the vanished column.
    EXPECT_NE(e.header.guid, kPerete);
    EXPECT_TRUE(gazda::control::ExistaElementul(e.header.guid));
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_FALSE(gazda::control::ExistaElementul(e.header.guid));
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed read the test goes on with whatever e holds.
API_Element Citit(const API_Guid& g) {
    API_Element e{};
    e.header.guid = g;
    EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
    return e;
}

GS::Array<API_Neig> Lista(std::initializer_list<API_Guid> guiduri) {
    GS::Array<API_Neig> r;
    for (const API_Guid& g : guiduri) r.Push(API_Neig{APINeig_Elem, g, 0});
    return r;
}

// cuStergere chooses between moving the listed elements themselves (true) and leaving them in
// place while copies are made (false). The drags and mirrors here leave orig at zero; only the
// rotations give a centre.
API_EditPars Pars(GSType fel, bool cuStergere, API_Coord3D orig, API_Coord3D beg, API_Coord3D end) {
    return API_EditPars{fel, cuStergere, orig, beg, end};
}

// Copies get new GUIDs written back into the list; a wall's copy takes a copy of its door, which
// stands for the listed door. One Undo takes every copy away.
TEST_F(ElementEdit, CopiileIntorcGuiduriNoi) {
    // The order matters: after the edit, entry 0 is read as the wall's copy and entry 1 as the
    // door's.
    auto lista = Lista({kPerete, kUsa});
    auto editari = gazda::control::Editari().size();
    // The displacement is the end point minus the begin point, here (0, 2), so the copy of the
    // wall at y = 0 lies at y = 2.
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&lista, Pars(APIEdit_Drag, false, {}, {0, 0, 0}, {0, 2, 0})); }), NoError);
    // Fatal on failure, since the next lines read the last record and would otherwise look at an
    // older edit or at an empty list.
    ASSERT_EQ(gazda::control::Editari().size(), editari + 1);
    EXPECT_EQ(gazda::control::Editari().back().fel, APIEdit_Drag);
    EXPECT_EQ(gazda::control::Editari().back().elemente, 2u);
    API_Element perete = Citit(lista[0].guid), usa = Citit(lista[1].guid);
    EXPECT_NE(lista[0].guid, kPerete);
    EXPECT_DOUBLE_EQ(perete.wall.begC.y, 2);
    EXPECT_EQ(usa.header.type.typeID, API_DoorID);
    EXPECT_EQ(usa.window.owner, lista[0].guid);
    // One original and one copy. Copying the door both with its wall and as a listed element would
    // give three.
    EXPECT_EQ(gazda::control::Elemente(API_DoorID).size(), 2u);
    EXPECT_DOUBLE_EQ(Citit(kPerete).wall.begC.y, 0);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// In place the GUIDs stay: a mirror about the line y = 1 and a quarter turn about (0, 0); a door
// listed without its wall slides along it by a drag and is refused by a mirror.
TEST_F(ElementEdit, OglindaSiRotireaPeLoc) {
    auto lista = Lista({kAlDoilea});
    // The axis runs through the two points, so y becomes 2 * 1 - y and the wall at 4 lands on -2.
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&lista, Pars(APIEdit_Mirror, true, {}, {0, 1, 0}, {3, 1, 0})); }), NoError);
    EXPECT_EQ(lista[0].guid, kAlDoilea);
    EXPECT_NEAR(Citit(kAlDoilea).wall.begC.y, -2, 1e-9);
    ASSERT_EQ(InPas([&] {
                  // The angle goes from the begin point to the end point as seen from the centre:
                  // a counterclockwise quarter turn, (x, y) to (-y, x). The mirrored wall from (0,
                  // -2) to (5, -2) thus ends up from (2, 0) to (2, 5).
                  return ACAPI_Element_Edit(&lista, Pars(APIEdit_Rotate, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
              }),
              NoError);
    API_Element w = Citit(kAlDoilea);
    EXPECT_NEAR(w.wall.begC.x, 2, 1e-9);
    EXPECT_NEAR(w.wall.endC.x, 2, 1e-9);
    EXPECT_NEAR(w.wall.endC.y, 5, 1e-9);

    auto usa = Lista({kUsa});
    double loc = Citit(kUsa).window.objLoc;
    EXPECT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&usa, Pars(APIEdit_Mirror, true, {}, {0, 1, 0}, {3, 1, 0}));
              }),
              APIERR_REFUSED);
    // The owner runs along x, so only the 1 of the displacement (1, 5) counts and the door stays
    // in its wall.
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&usa, Pars(APIEdit_Drag, true, {}, {0, 0, 0}, {1, 5, 0})); }), NoError);
    EXPECT_NEAR(Citit(kUsa).window.objLoc, loc + 1, 1e-9);
    // Both axis points coincide and give no direction. The wall itself can be mirrored, so the
    // error comes from the parameters.
    auto gol = Lista({kPerete});
    EXPECT_EQ(InPas([&] {
                  return ACAPI_Element_Edit(&gol, Pars(APIEdit_Mirror, true, {}, {1, 1, 0}, {1, 1, 0}));
              }),
              APIERR_BADPARAMETERS);
}

// Every kind with points in the plan goes through a drag, a quarter turn and a mirror as a whole:
// lines, arcs with their ends, texts with their direction, labels, level marks, dimension chains
// with their points, mesh level points, a roof's pivot line, a shell's start and sweep, a
// hotlink's placement.
TEST_F(ElementEdit, FiecareFelUrmeazaEditarea) {
    const std::string proiect =
        R"({"format":"gazda","elemente":[)"
        R"({"tip":"line","guid":"00000000-0000-0000-0000-0000000000A1","begC":[1,0.5],"endC":[2,0.5]},)"
        R"({"tip":"arc","guid":"00000000-0000-0000-0000-0000000000A2","origC":[1,0.5],"r":1,"ratio":1,)"
        R"("begAng":0,"endAng":1.5707963267948966},)"
        R"({"tip":"text","guid":"00000000-0000-0000-0000-0000000000A3","loc":[1,0.5],"angle":0},)"
        R"({"tip":"label","guid":"00000000-0000-0000-0000-0000000000A4","begC":[1,0.5],"midC":[2,0.5],)"
        R"("endC":[2,1.5]},)"
        R"({"tip":"leveldim","guid":"00000000-0000-0000-0000-0000000000A5","loc":[1,0.5]},)"
        R"({"tip":"dimension","guid":"00000000-0000-0000-0000-0000000000A6","refC":[1,0.5],)"
        R"("direction":[1,0],"puncte_cota":[{"pos":[1,0.5]},{"pos":[2,0.5]}]},)"
        R"({"tip":"mesh","guid":"00000000-0000-0000-0000-0000000000A7","poligon":{"puncte":[[0,0],[3,0],[3,3],[0,3],[0,0]]},)"
        R"("levelLines.nCoords":1,"levelLines.nSubLines":1,)"
        R"("memo_colturi":{"cote":[0,0,0,0,0],"puncte_nivel":[[1,0.5,1,1]],"capete_nivel":[1]}},)"
        R"({"tip":"roof","guid":"00000000-0000-0000-0000-0000000000A8","baseLineBeg":[1,0.5],)"
        R"("baseLineEnd":[2,0.5],"posSign":1},)"
        R"({"tip":"shell","guid":"00000000-0000-0000-0000-0000000000A9","begC":[1,0.5,0],)"
        R"("extrusionVector":[1,0,0]},)"
        R"({"tip":"hotlink","guid":"00000000-0000-0000-0000-0000000000AA",)"
        R"("transformation":[1,0,0,1,0,1,0,0.5,0,0,1,0]}]})";
    using Puncte = std::vector<API_Coord>;
    // Turns a direction into a second point one unit away, so that the mapping used for positions
    // checks directions too. A text at (1, 0.5) with angle 0 yields (2, 0.5); after the quarter
    // turn that must be (-0.5, 2).
    auto plus = [](API_Coord a, double x, double y) { return API_Coord{a.x + x, a.y + y}; };
    // Each kind's plan points, read back through the API.
    const std::vector<std::pair<const char*, std::function<Puncte(const API_Element&)>>> feluri = {
        {"00000000-0000-0000-0000-0000000000A1",
         [](const API_Element& e) {
             return Puncte{e.line.begC, e.line.endC};
         }},
        {"00000000-0000-0000-0000-0000000000A2",
         [&](const API_Element& e) {
             const API_ArcType& a = e.arc;
             // The radius is 1, so the unit offsets are the arc's real ends: (2, 0.5) and (1,
             // 1.5). The mirror turns the span from 0 to 90 degrees into one from 90 to 180, which
             // swaps begin and end.
             return Puncte{a.origC, plus(a.origC, std::cos(a.begAng), std::sin(a.begAng)),
                           plus(a.origC, std::cos(a.endAng), std::sin(a.endAng))};
         }},
        {"00000000-0000-0000-0000-0000000000A3",
         [&](const API_Element& e) {
             return Puncte{e.text.loc, plus(e.text.loc, std::cos(e.text.angle), std::sin(e.text.angle))};
         }},
        {"00000000-0000-0000-0000-0000000000A4",
         [](const API_Element& e) {
             return Puncte{e.label.begC, e.label.midC, e.label.endC};
         }},
        {"00000000-0000-0000-0000-0000000000A5", [](const API_Element& e) { return Puncte{e.levelDimension.loc}; }},
        {"00000000-0000-0000-0000-0000000000A6",
         [&](const API_Element& e) {
             Puncte r{e.dimension.refC, plus(e.dimension.refC, e.dimension.direction.x, e.dimension.direction.y)};
             API_ElementMemo m{};
             EXPECT_EQ(ACAPI_Element_GetMemo(e.header.guid, &m, APIMemoMask_DimElems), NoError);
             // Dimension elements count from 0. The two points of the chain join the reference
             // point and its direction, four points in all.
             for (Int32 i = 0; m.dimElems != nullptr && i < e.dimension.nDimElem; ++i) r.push_back((*m.dimElems)[i].pos);
             ACAPI_DisposeElemMemoHdls(&m);
             return r;
         }},
        {"00000000-0000-0000-0000-0000000000A7",
         [](const API_Element& e) {
             Puncte r;
             API_ElementMemo m{};
             EXPECT_EQ(ACAPI_Element_GetMemo(e.header.guid, &m, APIMemoMask_MeshLevel | APIMemoMask_Polygon), NoError);
             // Polygon coordinates count from 1, so this is the first corner, (0, 0). The turn and
             // the mirror leave it where it is; the level point below is the one that shows them.
             r.push_back((*m.coords)[1]);
             r.push_back({(*m.meshLevelCoords)[0].c.x, (*m.meshLevelCoords)[0].c.y});
             ACAPI_DisposeElemMemoHdls(&m);
             return r;
         }},
        {"00000000-0000-0000-0000-0000000000A8",
         [](const API_Element& e) {
             return Puncte{e.roof.baseLineBeg, e.roof.baseLineEnd};
         }},
        {"00000000-0000-0000-0000-0000000000A9",
         [](const API_Element& e) {
             const API_ShellType& s = e.shell;
             // The sweep is a vector, not a position: it turns and mirrors but must not take up
             // the displacement of a drag. Adding it to the start makes one mapping valid for
             // both.
             return Puncte{{s.begC.x, s.begC.y}, {s.begC.x + s.extrusionVector.x, s.begC.y + s.extrusionVector.y}};
         }},
        {"00000000-0000-0000-0000-0000000000AA",
         [](const API_Element& e) {
             const double* t = e.hotlink.transformation.tmx;
             // The matrix has three rows of four, with the translation in entries 3 and 7. Entries
             // 0 and 4 are where the x axis points in the plan, so the second point reveals a turn
             // or a mirror.
             return Puncte{{t[3], t[7]}, {t[3] + t[0], t[7] + t[4]}};
         }},
    };
    struct Caz {
        const char* nume;
        API_EditPars pars;
        std::function<API_Coord(API_Coord)> asteptat;  // where a point of the plan goes
    } const cazuri[] = {
        {"deplasare", Pars(APIEdit_Drag, true, {}, {0, 0, 0}, {1, 2, 0}),
         [](API_Coord p) {
             return API_Coord{p.x + 1, p.y + 2};
         }},
        {"rotire", Pars(APIEdit_Rotate, true, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}),
         [](API_Coord p) {
             return API_Coord{-p.y, p.x};
         }},
        {"oglinda", Pars(APIEdit_Mirror, true, {}, {0, 0, 0}, {0, 1, 0}),
         [](API_Coord p) {
             return API_Coord{-p.x, p.y};
         }},
    };
    // Compared as sets: a mirror runs an arc from its other end.
    auto sortate = [](Puncte p) {
        // Rounding comes before sorting, because noise in x between points that share it would
        // otherwise decide their order and pair the wrong points. Adding 0.0 turns a negative zero
        // into a positive one.
        for (API_Coord& c : p) c = {std::round(c.x * 1e9) / 1e9 + 0.0, std::round(c.y * 1e9) / 1e9 + 0.0};
        std::sort(p.begin(), p.end(), [](const API_Coord& a, const API_Coord& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return p;
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Reloaded for each case, so that every edit starts from the same coordinates instead of
        // the previous result.
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(proiect), NoError);
        std::vector<Puncte> inainte;
        GS::Array<API_Neig> lista;
        // The points and the list are filled in the order of feluri, which lets index i below
        // match each kind with its own earlier points.
        for (const auto& [guid, puncte] : feluri) {
            inainte.push_back(puncte(Citit(G(guid))));
            lista.Push(API_Neig{APINeig_Elem, G(guid), 0});
        }
        ASSERT_EQ(InPas([&] { return ACAPI_Element_Edit(&lista, c.pars); }), NoError);
        for (std::size_t i = 0; i < feluri.size(); ++i) {
            SCOPED_TRACE(feluri[i].first);
            Puncte asteptate;
            for (const API_Coord& p : inainte[i]) asteptate.push_back(c.asteptat(p));
            const Puncte dupa = sortate(feluri[i].second(Citit(G(feluri[i].first))));
            asteptate = sortate(asteptate);
            // The loop below indexes both vectors by the size of one, so a difference must end the
            // test here.
            ASSERT_EQ(dupa.size(), asteptate.size());
            for (std::size_t k = 0; k < dupa.size(); ++k) {
                EXPECT_NEAR(dupa[k].x, asteptate[k].x, 1e-9) << k;
                EXPECT_NEAR(dupa[k].y, asteptate[k].y, 1e-9) << k;
            }
        }
        // The side a single-plane roof rises on follows its pivot line through a mirror.
        EXPECT_EQ(Citit(G("00000000-0000-0000-0000-0000000000A8")).roof.posSign, c.pars.typeID == APIEdit_Mirror ? -1 : 1);
    }
}

}  // namespace
