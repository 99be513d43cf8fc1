// The transforms of existing elements and a wall's move, as the "modifica" pipeline runs them:
// copies onto other stories carried by (dx, dy) kind by kind, how far the copies may go, and
// every refusal of their prepare steps with its exact text.
#include <functional>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Modificari/Invelitoare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"
#include "modelare/Paza.hpp"

namespace {

using proba::Citeste;
using proba::G;
using proba::PregatesteSiAplica;

// Members of the project JSON without the outer braces, so a test can append its "elemente" after
// them. Stories 0, 1 and 2 are the valid targets, which is why the tests below expect 99 and 65537
// to be refused. The hotlink node declared here is the one the hotlink case refers to by GUID, so
// the two GUIDs must stay equal.
constexpr const char* kEtaje =
    R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj","cota":3},{"index":2,"nume":"Pod","cota":6}],"etaj_activ":0,)"
    R"("hotlinkuri":[{"guid":"D0000000-0000-0000-0000-00000000000D","sursa":"modul.pln","nume":"Modul"}])";
// The GUID given to the element under test. The cases reuse it one after another, each on a model
// built afresh by Model.
constexpr const char* kSursa = "F0000000-0000-0000-0000-000000000001";
// The column that Model adds to its projects at (1, 1) on story 0. It serves as the plain element
// in the tests that look at the operation's arguments rather than at the kind of element.
constexpr const char* kStalp = "F0000000-0000-0000-0000-000000000002";

// Gives the "guiduri" member holding one GUID, with no braces or trailing comma, so that callers
// can join further members after it with a comma.
std::string Cu(const char* guid) { return R"("guiduri":[")" + std::string(guid) + R"("])"; }

// The points of a memo's polygon (slot 0 holds none).
std::vector<API_Coord> Poligonul(const API_Guid& g) {
    // Memo arrays count from 1. Slot 0 is dropped here, so a polygon with five stored points gives
    // a vector of five, and an array that is missing or holds just slot 0 gives an empty vector
    // instead of an invalid range.
    auto c = proba::CitesteMemo(g, APIMemoMask_Polygon).coords;
    return c.size() > 1 ? std::vector<API_Coord>(c.begin() + 1, c.end()) : std::vector<API_Coord>{};
}

// Takes the vector by value and returns the extended copy. It is used for kinds whose plan
// position is split between the memo polygon and points kept in the element record.
std::vector<API_Coord> Plus(std::vector<API_Coord> v, std::initializer_list<API_Coord> altele) {
    v.insert(v.end(), altele);
    return v;
}

// One element's record changed in place, outside the project file (which does not hold the field).
void Schimba(const API_Guid& g, const std::function<void(API_Element&, API_Element&)>& schimba) {
    // The mask starts zeroed, so the change touches just the fields that `schimba` marks in it. A
    // callback that sets a field without marking it in the second argument changes nothing.
    API_Element e = Citeste(g), masca{};
    schimba(e, masca);
    // The change has to run inside an undoable command, as Archicad demands of anything that
    // modifies the database. A failed ASSERT leaves this function but not the calling test, which
    // then goes on with the unprepared element.
    ASSERT_EQ(
        ACAPI_CallUndoableCommand(GS::UniString("pregatire"), [&] { return ACAPI_Element_Change(&e, &masca, nullptr, 0, true); }),
        NoError);
}

class Transformari : public proba::TestCuPaza {
protected:
    // Builds the project from the given element list and puts the column kStalp behind it. The
    // comma before the column is fixed, so `elemente` must hold at least one element; tests that
    // need none of their own pass a line far off at (9, 9).
    static void Model(const std::string& elemente) {
        proba::Proiect(std::string(kEtaje) + R"(,"elemente":[)" + elemente + R"(,{"tip":"column","guid":")" + kStalp +
                       R"(","etaj":0,"origoPos":[1,1]}])");
    }
};

// ---- copies onto other stories, shifted ----

// Every kind that is copied onto another story comes out with every plan point moved by (dx, dy)
// and nothing else of its place changed.
TEST_F(Transformari, CopiaPeAltEtajMutaFiecarePunct) {
    using Puncte = std::function<std::vector<API_Coord>(const API_Guid&)>;
    // Reads the plan points of an element by its GUID. The same reader is applied to the source
    // and to its copy, so the two lists come out in the same order and can be compared index by
    // index.
    struct Caz {
        const char* fel;
        std::string element;                             // on story 0, its GUID kSursa
        Puncte puncte;                                   // every plan point of it
        // Left empty for most kinds, hence the test for it before the call in the loop.
        std::function<void(const API_Guid&)> pregatire;  // a field the project file does not hold
    };
    // Ends with a comma, so each case must put at least one more member after it.
    const std::string g = std::string(R"("guid":")") + kSursa + R"(","etaj":0,)";
    // A closed outline: five points for four corners, the last repeating the first. The repeated
    // point has to move too, or the copy's outline would no longer close.
    const std::string patrat = R"("poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]})";
    // A new kind is added with its element JSON and a reader that returns all the points which
    // place it in plan. A point left out of the reader is not checked, so a copy that forgot to
    // move it would still pass.
    const Caz cazuri[] = {
        {"wall", R"({"tip":"wall",)" + g + R"("begC":[0,0],"endC":[4,0],"thickness":0.2})",
         [](const API_Guid& x) {
             auto e = Citeste(x);
             return std::vector<API_Coord>{e.wall.begC, e.wall.endC};
         }},
        {"column", R"({"tip":"column",)" + g + R"("origoPos":[1,2]})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).column.origoPos}; }},
        {"beam", R"({"tip":"beam",)" + g + R"("begC":[0,1],"endC":[3,1]})",
         [](const API_Guid& x) {
             auto e = Citeste(x);
             return std::vector<API_Coord>{e.beam.begC, e.beam.endC};
         }},
        {"object", R"({"tip":"object",)" + g + R"("pos":[1,2]})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).object.pos}; }},
        {"lamp", R"({"tip":"lamp",)" + g + R"("pos":[2,1]})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).lamp.pos}; }},
        {"slab", R"({"tip":"slab",)" + g + patrat + "}", Poligonul},
        {"single-plane roof",
         R"({"tip":"roof",)" + g + R"("roofClass":0,"baseLineBeg":[0,0],"baseLineEnd":[4,0],"posSign":1,)" + patrat + "}",
         [](const API_Guid& x) {
             auto e = Citeste(x);
             // The pivot line lives in the element record, not in the memo polygon, so its two
             // ends are added by hand. If they stayed behind while the outline moved, the roof
             // plane would lie differently over the outline.
             return Plus(Poligonul(x), {e.roof.baseLineBeg, e.roof.baseLineEnd});
         }},
        {"multi-plane roof", R"({"tip":"roof",)" + g + R"("roofClass":1,"levelNum":1,)" + patrat + "}", Poligonul},
        {"mesh",
         R"({"tip":"mesh",)" + g + patrat +
             R"(,"levelLines.nCoords":2,"levelLines.nSubLines":1,"memo_colturi":{"cote":[0,0,0,0,0,0],"puncte_nivel":[[1,1,0.5,1],[3,2,0.7,2]],"capete_nivel":[2]}})",
         [](const API_Guid& x) {
             std::vector<API_Coord> r = Poligonul(x);
             // Level points sit in a memo array of their own, and the ones read here have no
             // unused first slot to skip. Just x and y are taken, since the heights are looked at
             // in the next test.
             for (const auto& p : proba::CitesteMemo(x, APIMemoMask_MeshLevel).puncteNivel) r.push_back({p.c.x, p.c.y});
             return r;
         }},
        {"manual zone", R"({"tip":"zone",)" + g + R"("manual":true,"roomName":"A","pos":[1,1],"refPos":[2,2],)" + patrat + "}",
         [](const API_Guid& x) {
             auto e = Citeste(x);
             // The zone's stamp position and its reference point are separate record fields, given
             // different coordinates here, so each has to be carried in its own right.
             return Plus(Poligonul(x), {e.zone.pos, e.zone.refPos});
         }},
        {"hatch", R"({"tip":"hatch",)" + g + patrat + "}",
         [](const API_Guid& x) { return Plus(Poligonul(x), {Citeste(x).hatch.hatchOrientation.origo}); },
         [](const API_Guid& x) {
             Schimba(x, [](API_Element& e, API_Element& m) {
                 // Puts the pattern's origin at (0.5, 0.5), away from the outline's corners. After
                 // the copy by (2, -3) it is expected at (2.5, -2.5).
                 e.hatch.hatchOrientation = API_HatchOrientation{1, {0.5, 0.5}, 1, 0, 0, 1};
                 ACAPI_SetMaskField(m.hatch.hatchOrientation);
             });
         }},
        {"line", R"({"tip":"line",)" + g + R"("begC":[0,0],"endC":[2,1]})",
         [](const API_Guid& x) {
             auto e = Citeste(x);
             return std::vector<API_Coord>{e.line.begC, e.line.endC};
         }},
        {"polyline", R"({"tip":"polyline",)" + g + R"("poligon":{"puncte":[[0,0],[3,0],[3,2]]}})", Poligonul},
        {"arc", R"({"tip":"arc",)" + g + R"("origC":[1,1],"r":1,"ratio":1,"begAng":0,"endAng":1.5})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).arc.origC}; }},
        {"circle", R"({"tip":"circle",)" + g + R"("origC":[2,1],"r":1,"ratio":1,"endAng":6.283185307179586})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).circle.origC}; }},
        {"text", R"({"tip":"text",)" + g + R"("loc":[1,1],"text":"Nota"})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).text.loc}; }},
        {"level dimension", R"({"tip":"leveldim",)" + g + R"("loc":[1,1],"dimVal":0})",
         [](const API_Guid& x) { return std::vector<API_Coord>{Citeste(x).levelDimension.loc}; }},
        {"dimension of free points",
         R"({"tip":"dimension",)" + g + R"("refC":[0,-1],"direction":[1,0],"puncte_cota":[{"pos":[0,-1]},{"pos":[4,-1]}]})",
         [](const API_Guid& x) {
             std::vector<API_Coord> r{Citeste(x).dimension.refC};
             // Each measured point contributes two coordinates, its place on the dimension line
             // and the location of its base. Both must move, otherwise the chain would be drawn in
             // one place and measure in another.
             for (const API_DimElem& p : proba::PuncteCota(x)) r.push_back(p.pos), r.push_back(p.base.loc);
             return r;
         }},
        {"picture", R"({"tip":"picture",)" + g + R"("colorDepth":6})",
         [](const API_Guid& x) {
             // A picture is placed by a box, so two opposite corners stand for it: with the box
             // set below, (1, 1) and (3, 2) become (3, -2) and (5, -1). Moving both by the same
             // amount also proves that the size is kept.
             const API_Box b = Citeste(x).picture.destBox;
             return std::vector<API_Coord>{{b.xMin, b.yMin}, {b.xMax, b.yMax}};
         },
         [](const API_Guid& x) {
             Schimba(x, [](API_Element& e, API_Element& m) {
                 e.picture.destBox = API_Box{1, 1, 3, 2};
                 ACAPI_SetMaskField(m.picture.destBox);
             });
         }},
        {"hotlink",
         R"({"tip":"hotlink",)" + g +
             R"("type":1,"hotlinkNodeGuid":"D0000000-0000-0000-0000-00000000000D","transformation":[1,0,0,5,0,1,0,6,0,0,1,0]})",
         [](const API_Guid& x) {
             // The transformation is a 3 × 4 matrix stored row by row, so elements 3 and 7 are the
             // x and y translation. The case starts at (5, 6) and its copy must end at (7, 3).
             const API_Tranmat t = Citeste(x).hotlink.transformation;
             return std::vector<API_Coord>{{t.tmx[3], t.tmx[7]}};
         }},
    };
    // Must agree with the `dx` and `dy` written in the operation text below. The two differ in
    // size and in sign, so swapped axes or a lost minus cannot pass unnoticed.
    const API_Coord d{2, -3};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fel);
        Model(c.element);
        // Has to come before the points are read: the prepared field is part of the position that
        // the copy is compared with.
        if (c.pregatire) c.pregatire(G(kSursa));
        const std::vector<API_Coord> inainte = c.puncte(G(kSursa));
        modelare::Op op;
        // The helper returns the refusal text, empty when the operation went through, and leaves
        // the GUIDs of the new elements in op.create.
        ASSERT_EQ(PregatesteSiAplica(R"({"tip":"copiaza",)" + Cu(kSursa) + R"(,"etaje":[1],"dx":2,"dy":-3})", &op), "");
        ASSERT_EQ(op.create.size(), 1u) << op.nota;
        EXPECT_EQ(Citeste(op.create[0]).header.floorInd, 1);
        const std::vector<API_Coord> copia = c.puncte(op.create[0]);
        // The sizes are settled before the loop indexes both vectors, and the check for emptiness
        // below keeps a reader that returns nothing from passing with no comparison made.
        ASSERT_EQ(copia.size(), inainte.size());
        ASSERT_FALSE(copia.empty());
        for (std::size_t i = 0; i < copia.size(); ++i) {
            // For the wall, the end at (4, 0) must come out at (6, -3).
            EXPECT_DOUBLE_EQ(copia[i].x, inainte[i].x + d.x) << i;
            EXPECT_DOUBLE_EQ(copia[i].y, inainte[i].y + d.y) << i;
        }
        EXPECT_EQ(c.puncte(G(kSursa)).size(), inainte.size());  // the source stays
        // A sample is enough to tell a copy from a move: had the source itself been shifted, its
        // first x would now be 2 larger.
        EXPECT_DOUBLE_EQ(c.puncte(G(kSursa)).front().x, inainte.front().x);
    }
}

// A mesh's level points keep their heights; a single-plane roof keeps its height over the copied
// outline (its pivot line came along).
TEST_F(Transformari, CopiaPastreazaInaltimile) {
    Model(R"({"tip":"mesh","guid":")" + std::string(kSursa) +
          R"(","etaj":0,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]},"levelLines.nCoords":1,"levelLines.nSubLines":1,)"
          R"("memo_colturi":{"cote":[0,0,0,0,0,0],"puncte_nivel":[[1,1,0.5,1]],"capete_nivel":[1]}},)"
          R"({"tip":"roof","guid":"F0000000-0000-0000-0000-000000000003","etaj":0,"roofClass":0,"slope":0.5,"baseLineBeg":[0,0],)"
          R"("baseLineEnd":[4,0],"posSign":1,"poligon":{"puncte":[[0,0],[4,0],[4,3],[0,3],[0,0]]}})");
    API_Box3D acoperis{};
    API_Elem_Head cap = Citeste(G("F0000000-0000-0000-0000-000000000003")).header;
    // The source roof's bounds are taken before the operation, so they describe the roof as it was
    // built.
    ASSERT_EQ(ACAPI_Element_CalcBounds(&cap, &acoperis), NoError);
    modelare::Op op;
    // Both elements go through one operation. The indexes used on op.create below rely on the
    // copies being listed in the order of `guiduri`: the mesh first, then the roof.
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[")" + std::string(kSursa) +
                                     R"(","F0000000-0000-0000-0000-000000000003"],"etaje":[1],"dy":10})",
                                 &op),
              "");
    ASSERT_EQ(op.create.size(), 2u);
    auto nivel = proba::CitesteMemo(op.create[0], APIMemoMask_MeshLevel).puncteNivel;
    ASSERT_EQ(nivel.size(), 1u);
    // The level point began at (1, 1, 0.5). With dy = 10 its y becomes 11, while its z must not
    // pick up the shift or the height of the target story.
    EXPECT_DOUBLE_EQ(nivel[0].c.y, 11);
    EXPECT_DOUBLE_EQ(nivel[0].c.z, 0.5);
    API_Box3D copie{};
    cap = Citeste(op.create[1]).header;
    ASSERT_EQ(ACAPI_Element_CalcBounds(&cap, &copie), NoError);
    // Heights are compared as a difference, zMax - zMin, so the elevation of story 1 cancels out.
    // The yMin check next to it makes sure that the body really moved by 10 in plan and did not
    // just keep its shape in the old place.
    EXPECT_DOUBLE_EQ(copie.zMax - copie.zMin, acoperis.zMax - acoperis.zMin);
    EXPECT_DOUBLE_EQ(copie.yMin, acoperis.yMin + 10);
}

// A shell is placed by its start point; its profile lies in its own plane and stays as it is.
TEST_F(Transformari, CopiaInveliteriiMutaPunctulDeStart) {
    Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
    modificari::Operatie rec{};
    // The shell is made through the program's own creation routine and not from project JSON. Its
    // GUID is therefore known only after the call, through rec.guid, and is written into the
    // operation text at run time.
    rec.x1 = 0, rec.y1 = 0, rec.x2 = 6, rec.y2 = 0, rec.latime = 5, rec.etaj = 0;
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("pregatire"), [&] { return modificari::CreeazaInvelitoare(rec); }),
              NoError);
    const API_Guid sursa = rec.guid;
    modelare::Op op;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[")" + GS::Guid(sursa).ToUniString().ToUtf8() +
                                     R"("],"etaje":[2],"dx":1.5,"dy":2})",
                                 &op),
              "");
    ASSERT_EQ(op.create.size(), 1u);
    const API_ShellType a = Citeste(sursa).shell, b = Citeste(op.create[0]).shell;
    EXPECT_DOUBLE_EQ(b.begC.x, a.begC.x + 1.5);
    EXPECT_DOUBLE_EQ(b.begC.y, a.begC.y + 2);
    // The shift is a plan shift, so the z of the start point has to stay equal although the copy
    // sits two stories higher.
    EXPECT_DOUBLE_EQ(b.begC.z, a.begC.z);
    EXPECT_DOUBLE_EQ(b.extrusionVector.x, a.extrusionVector.x);
    // Returns the profile as a vector of its own, so the memo can be disposed before the function
    // ends. The memo handles belong to the caller of GetMemo and would leak without that call.
    auto forma = [](const API_Guid& g) {
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_ShellShape), NoError);
        std::vector<API_Coord> r = proba::Bloc(m.shellShape.coords);
        ACAPI_DisposeElemMemoHdls(&m);
        return r;
    };
    const auto fa = forma(sursa), fb = forma(op.create[0]);
    ASSERT_EQ(fa.size(), fb.size());
    // Starts at 1 because slot 0 of a memo coordinate array holds no point. If the shift were
    // wrongly applied to the profile as well, these x values would be 1.5 larger and the shell
    // would be displaced twice.
    for (std::size_t i = 1; i < fa.size(); ++i) EXPECT_DOUBLE_EQ(fb[i].x, fa[i].x) << i;
}

// A kind that cannot be carried onto another story is refused before anything is copied; without
// a shift it is copied as before.
TEST_F(Transformari, FelNedeplasabilRefuzatInainte) {
    // The shared tail of the refusals. It opens with the bracket that closes "(Etichetă" or "(alt
    // fel de element", so each case supplies the start of the sentence up to the name of the kind.
    const std::string urmare = ") nu se poate deplasa pe alt etaj cu `dx`/`dy`: copiază-l fără deplasare sau lasă-l deoparte";
    struct Caz {
        const char* fel;
        std::string element;
        std::string refuz;
    };
    const Caz cazuri[] = {
        {"label",
         R"({"tip":"label","guid":")" + std::string(kSursa) + R"(","etaj":0,"parent":")" + kStalp +
             R"(","begC":[1,1],"midC":[2,2],"endC":[3,2]})",
         "elementul " + std::string(kSursa) + " (Etichetă" + urmare},
        {"section element", R"({"tip":"sectelem","guid":")" + std::string(kSursa) + R"(","etaj":0})",
         "elementul " + std::string(kSursa) + " (alt fel de element" + urmare},
        {"point cloud", R"({"tip":"pointcloud","guid":")" + std::string(kSursa) + R"(","etaj":0})",
         "elementul " + std::string(kSursa) + " (alt fel de element" + urmare},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fel);
        Model(c.element);
        // A text snapshot of the whole project, compared again after the refusal to catch any
        // change, including ones that op.create would not report.
        const std::string model = gazda::control::ProiectCaText();
        modelare::Op op;
        // The column, which can be moved, is listed first and the element that cannot comes
        // second. An implementation that checked each element just before copying it would already
        // have made the column's copy, so the empty op.create shows that the whole list is
        // examined first.
        EXPECT_EQ(
            PregatesteSiAplica(
                R"({"tip":"copiaza","guiduri":[")" + std::string(kStalp) + R"(",")" + kSursa + R"("],"etaje":[1],"dx":1})", &op),
            c.refuz);
        EXPECT_TRUE(op.create.empty());
        EXPECT_EQ(gazda::control::ProiectCaText(), model);
    }
    // A dimension chain tied to walls: its points follow the source walls, so it cannot be carried.
    Model(R"({"tip":"wall","guid":")" + std::string(kSursa) +
          R"(","etaj":0,"begC":[0,0],"endC":[4,0],"thickness":0.2},)"
          R"({"tip":"wall","guid":"F0000000-0000-0000-0000-000000000004","etaj":0,"begC":[4,0],"endC":[4,3],"thickness":0.2})");
    // The chain is made by the "cota" operation from the two walls, which ties its points to them.
    // The free-point chain in the earlier test has no such tie and can be carried.
    modelare::Op cota;
    ASSERT_EQ(PregatesteSiAplica(R"({"tip":"cota","guiduri":[")" + std::string(kSursa) +
                                     R"(","F0000000-0000-0000-0000-000000000004"],"pozitie":[[0,-1]]})",
                                 &cota),
              "");
    ASSERT_EQ(cota.create.size(), 1u);
    const std::string g = GS::Guid(cota.create[0]).ToUniString().ToUtf8();
    modelare::Op op;
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[")" + g + R"("],"etaje":[1],"dy":1})", &op),
              "elementul " + g + " (cotă legată de elemente" + urmare);
    // Without a shift nothing has to be carried: the label is copied as before.
    Model(cazuri[0].element);
    modelare::Op fara;
    // The same label that was refused above, now with `etaje` alone, which shows that the refusal
    // depends on the shift and not on the kind by itself.
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"copiaza","guiduri":[")" + std::string(kSursa) + R"("],"etaje":[1]})", &fara), "");
    EXPECT_EQ(fara.create.size(), 1u);
}

// ---- how far the copies go ----

TEST_F(Transformari, DeplasareaMarginita) {
    struct Caz {
        std::string operatie;
        const char* raspuns;  // "" when accepted
        double x, y;          // then where the last copy of the column at (1, 1) lies
    };
    const char* kCopiaza = "`dx`/`dy` sunt în metri, cel mult 100 km";
    const char* kMultiplica = "`dx`/`dy` sunt în metri: pasul ori `numar` (până la ultima copie) e cel mult 100 km";
    // The limit of 100 km is inclusive and holds for the farthest copy. For "multiplica" that is
    // step times `numar`: 10000 × 10 = 100000 is accepted and puts the last column at x = 1 +
    // 100000 = 100001, while 10000.01 × 10 = 100000.1 is refused although the step alone is small.
    // Each axis and both signs are tried, so a check that forgot the absolute value would fail
    // here.
    const Caz cazuri[] = {
        {R"("tip":"copiaza","dx":1e307)", kCopiaza, 0, 0},
        {R"("tip":"copiaza","dx":100000.01)", kCopiaza, 0, 0},
        {R"("tip":"copiaza","dy":-100000.01,"etaje":[1])", kCopiaza, 0, 0},
        {R"("tip":"copiaza","dx":-1e307,"etaje":[1])", kCopiaza, 0, 0},
        {R"("tip":"copiaza","dx":100000)", "", 100001, 1},
        {R"("tip":"copiaza","dy":-100000,"etaje":[1])", "", 1, -99999},
        {R"("tip":"multiplica","dx":1e307,"numar":20)", kMultiplica, 0, 0},
        {R"("tip":"multiplica","dx":100000.01,"numar":1)", kMultiplica, 0, 0},
        {R"("tip":"multiplica","dy":-100000.01,"numar":1)", kMultiplica, 0, 0},
        {R"("tip":"multiplica","dx":10000.01,"numar":10)", kMultiplica, 0, 0},
        {R"("tip":"multiplica","dx":1,"dy":-5000.01,"numar":20)", kMultiplica, 0, 0},
        {R"("tip":"multiplica","dx":10000,"numar":10)", "", 100001, 1},
        {R"("tip":"multiplica","dy":-5000,"numar":20)", "", 1, -99999},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.operatie);
        Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
        const std::string model = gazda::control::ProiectCaText();
        modelare::Op op;
        ASSERT_EQ(PregatesteSiAplica("{" + c.operatie + "," + Cu(kStalp) + "}", &op), c.raspuns);
        // A refused case ends here. It must not reach op.create.back() below, which is undefined
        // on an empty vector.
        if (*c.raspuns != 0) {
            EXPECT_EQ(gazda::control::ProiectCaText(), model);
            continue;
        }
        ASSERT_FALSE(op.create.empty());
        // back() is taken as the farthest copy, which relies on the copies being listed in order
        // of growing distance from the source.
        const API_Coord p = Citeste(op.create.back()).column.origoPos;
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

// ---- the refusals of the prepare steps ----

struct Refuz {
    // Written without a leading comma; Refuzuri adds one when the text is not empty, so an item
    // with no members at all is still valid JSON.
    std::string membri;  // the item's members besides "tip"
    std::string refuz;
};

// Runs the cases against one and the same model and compares its text once, at the end. EXPECT is
// used throughout, so one wrong message does not hide the rest, and the streamed members tell
// which case failed.
void Refuzuri(const char* tip, const std::vector<Refuz>& cazuri) {
    const std::string model = gazda::control::ProiectCaText();
    for (const Refuz& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(
            PregatesteSiAplica(R"({"tip":")" + std::string(tip) + "\"" + (c.membri.empty() ? "" : ",") + c.membri + "}", &op),
            c.refuz)
            << c.membri;
        // A refused item must not leave a half-built proposal behind that could later be shown or
        // applied.
        EXPECT_TRUE(op.propunere.empty()) << c.membri;
    }
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

// The answer shared by copying, multiplying, mirroring and rotating when no element is named.
// Moving a wall has its own text, since it finds the wall by rooms or by a single GUID.
const char* kNimicDat = "dai `guiduri` (din velto_archicad_elemente / schimbari) sau `selectia`: true, cu ceva selectat";

TEST_F(Transformari, RefuzurileCopierii) {
    Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
    const std::string s = Cu(kStalp);
    // Members of the wrong type count as not given: `etaje` as a bare number and `dx` as text end
    // in the same answer as leaving both out, and so does a zero shift. Inside the list, 1.0 is
    // not taken for an index. The value 65537 would become 1, an existing story, if it were cut to
    // 16 bits before the check.
    Refuzuri("copiaza", {
                            {R"("dx":1)", kNimicDat},
                            {R"("guiduri":[1],"dx":1)", "`guiduri` sunt texte"},
                            {R"("guiduri":["F0000000-0000-0000-0000-0000000000FF"],"dx":1)",
                             "elementul F0000000-0000-0000-0000-0000000000FF nu există în model"},
                            {s + R"(,"etaje":[1.0])", "`etaje` sunt indexurile etajelor"},
                            {s + R"(,"etaje":["1"])", "`etaje` sunt indexurile etajelor"},
                            {s + R"(,"etaje":[1,99])", "etajul 99 nu există"},
                            {s + R"(,"etaje":[65537])", "etajul 65537 nu există"},
                            {s, "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)"},
                            {s + R"(,"etaje":[])", "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)"},
                            {s + R"(,"etaje":1,"dx":"1")", "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)"},
                            {s + R"(,"dx":0,"dy":0)", "la copiere dai `dx`/`dy` (în plan) sau `etaje` (pe alte etaje)"},
                            {s + R"(,"dx":1e300)", "`dx`/`dy` sunt în metri, cel mult 100 km"},
                        });
}

TEST_F(Transformari, RefuzurileMultiplicarii) {
    Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
    const std::string s = Cu(kStalp);
    const char* numar = "`numar` = câte copii, de la 1 la 100";
    // `numar` must be a whole number, so 2.5 and "3" are refused like 0 and 101. The value
    // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits. The last case has a valid
    // count, but 2000 × 100 = 200000 m passes the distance limit.
    Refuzuri("multiplica", {
                               {R"("dx":1,"numar":2)", kNimicDat},
                               {s + R"(,"numar":2)", "la multiplicare dai pasul `dx`/`dy` (metri, între copii)"},
                               {s + R"(,"dx":"4","numar":2)", "la multiplicare dai pasul `dx`/`dy` (metri, între copii)"},
                               {s + R"(,"dx":1)", numar},
                               {s + R"(,"dx":1,"numar":0)", numar},
                               {s + R"(,"dx":1,"numar":101)", numar},
                               {s + R"(,"dx":1,"numar":2.5)", numar},
                               {s + R"(,"dx":1,"numar":"3")", numar},
                               {s + R"(,"dx":1,"numar":100000)", numar},
                               {s + R"(,"dx":1,"numar":4294967296)", numar},
                               {s + R"(,"dx":2000,"numar":100)",
                                "`dx`/`dy` sunt în metri: pasul ori `numar` (până la ultima copie) e cel mult 100 km"},
                           });
    modelare::Op op;  // the bounds of `numar` themselves are accepted
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"multiplica",)" + s + R"(,"dx":1,"numar":100})", &op), "");
    // `numar` counts the copies alone; the source is not among the hundred.
    EXPECT_EQ(op.create.size(), 100u);
}

TEST_F(Transformari, RefuzurileOglindirii) {
    Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
    const std::string s = Cu(kStalp);
    const char* axa = "dai `axa`: [[x1, y1], [x2, y2]] — două puncte ale axei de oglindire";
    // The axis needs two nested pairs, so one pair or four loose numbers are refused, and a
    // coordinate as large as 1e307 gets the same answer as a malformed axis. Points closer than
    // 0.01 m are refused separately, because so short a segment gives no dependable direction:
    // 0.005 and 0.0099 fail.
    Refuzuri("oglindeste", {
                               {R"("axa":[[0,0],[5,0]])", kNimicDat},
                               {s, axa},
                               {s + R"(,"axa":[[0,0]])", axa},
                               {s + R"(,"axa":[0,0,5,0])", axa},
                               {s + R"(,"axa":[[0,0],[1e307,0]])", axa},
                               {s + R"(,"axa":[[0,0],[0.005,0]])", "punctele axei sunt prea aproape"},
                               {s + R"(,"axa":[[1,1],[1,1.0099]])", "punctele axei sunt prea aproape"},
                           });
    modelare::Op op;
    // Exactly 0.01 m apart is accepted, so the smallest distance is inclusive.
    EXPECT_EQ(PregatesteSiAplica(R"({"tip":"oglindeste",)" + s + R"(,"axa":[[0,0],[0,0.01]]})", &op), "");
}

TEST_F(Transformari, RefuzurileRotirii) {
    Model(R"({"tip":"line","etaj":0,"begC":[9,9],"endC":[10,9]})");
    const std::string s = Cu(kStalp);
    const char* unghi = "dai `unghi` în grade (pozitiv = în sens trigonometric)";
    const char* centru = "dai `centru`: [[x, y]] — punctul în jurul căruia se rotește";
    // The angle is in degrees, not zero, and at most 360 either way. The centre must be a pair
    // inside a list, which is why [2,3] is refused, and a coordinate of -1e6 is turned away with
    // the same text as a missing centre.
    Refuzuri("roteste", {
                            {R"("unghi":90,"centru":[[0,0]])", kNimicDat},
                            {s + R"(,"centru":[[0,0]])", unghi},
                            {s + R"(,"unghi":0,"centru":[[0,0]])", unghi},
                            {s + R"(,"unghi":"90","centru":[[0,0]])", unghi},
                            {s + R"(,"unghi":360.01,"centru":[[0,0]])", unghi},
                            {s + R"(,"unghi":-400,"centru":[[0,0]])", unghi},
                            {s + R"(,"unghi":90)", centru},
                            {s + R"(,"unghi":90,"centru":[2,3])", centru},
                            {s + R"(,"unghi":90,"centru":[[-1e6,0]])", centru},
                        });
    // Full turns in both directions are still accepted, so the limit is inclusive even though the
    // elements end up where they began.
    for (const char* u : {"360", "-360"}) {
        modelare::Op op;
        EXPECT_EQ(PregatesteSiAplica(R"({"tip":"roteste",)" + s + R"(,"unghi":)" + u + R"(,"centru":[[0,0]]})", &op), "") << u;
    }
}

// A 12 × 4 box: Living parted from Bucătărie at x = 4 by two collinear walls M1 and M2, Bucătărie
// from Baie at x = 8 by one wall; S runs from M1 into Bucătărie; a curved wall and a column stand apart.
TEST_F(Transformari, RefuzurileMutariiPeretelui) {
    // `altele` must begin with a comma, as it is placed right before the closing brace. The buffer
    // holds 299 characters and snprintf cuts longer text silently, which would leave broken JSON;
    // a longer extra member needs a larger buffer.
    auto perete = [](const char* guid, double x1, double y1, double x2, double y2, const char* altele = "") {
        char b[300];
        std::snprintf(
            b, sizeof b,
            R"({"tip":"wall","guid":"%s","etaj":0,"begC":[%g,%g],"endC":[%g,%g],"thickness":0.2,"referenceLineLocation":1%s})",
            guid, x1, y1, x2, y2, altele);
        return std::string(b);
    };
    const char* kM1 = "A0000000-0000-0000-0000-000000000001";
    const char* kS = "A0000000-0000-0000-0000-000000000003";
    const char* kCurb = "A0000000-0000-0000-0000-000000000004";
    proba::Proiect(std::string(kEtaje) + R"(,"elemente":[)" + perete("B0000000-0000-0000-0000-000000000001", 0, 0, 12, 0) + "," +
                   perete("B0000000-0000-0000-0000-000000000002", 12, 0, 12, 4) + "," +
                   perete("B0000000-0000-0000-0000-000000000003", 12, 4, 0, 4) + "," +
                   perete("B0000000-0000-0000-0000-000000000004", 0, 4, 0, 0) + "," + perete(kM1, 4, 0, 4, 2) + "," +
                   perete("A0000000-0000-0000-0000-000000000002", 4, 2, 4, 4) + "," +
                   perete("A0000000-0000-0000-0000-000000000005", 8, 0, 8, 4) + "," + perete(kS, 4, 0.8, 6, 0.8) + "," +
                   perete(kCurb, 20, 0, 24, 0, R"(,"angle":0.5)") + R"(,{"tip":"column","guid":")" + kStalp +
                   R"(","etaj":0,"origoPos":[30,30]}])");
    // The rooms are automatic zones grown from a point inside the walls, so the walls must already
    // be in the model. The point (6.5, 2) stays clear of S, which ends at x = 6.
    for (auto [nume, punct] : {std::pair<const char*, API_Coord>{"Living", {1, 2}}, {"Bucătărie", {6.5, 2}}, {"Baie", {10, 2}}}) {
        API_Guid g{};
        int cod = -1;
        // `punct` and `nume` are structured bindings, which C++17 does not let a lambda capture
        // directly, hence the copies made in the capture list. The command itself returns NoError,
        // so the zone's outcome travels through `cod`; its starting value of -1 makes the check
        // fail if the body never ran.
        ACAPI_CallUndoableCommand(GS::UniString("camere"), [&, p = punct, n = nume] {
            cod = modelare::ZonaAutomata(0, p, n, "", nullptr, &g);
            return NoError;
        });
        ASSERT_EQ(cod, NoError) << nume;
    }
    const std::string m1 = R"("guid":")" + std::string(kM1) + "\"";
    const char* distanta = "dai `distanta` (metri, cu cât se mută peretele)";
    const char* kSpre = "`spre` e una din cele două încăperi: peretele intră în ea (ea se micșorează)";
    // The distance must lie between 0.005 and 20 m in size, either way. Two rooms are enough only
    // when a single straight wall parts them: Living and Bucătărie have M1 and M2 between them, so
    // a GUID is asked for. With a pair given, `spre` must be one of the two, so even the existing
    // Living is refused for Bucătărie and Baie. S runs within Bucătărie, so naming that room does
    // not pick a side of it.
    Refuzuri(
        "muta_perete",
        {
            {m1, distanta},
            {m1 + R"(,"distanta":"0.5")", distanta},
            {m1 + R"(,"distanta":0.004)", distanta},
            {m1 + R"(,"distanta":-0.004)", distanta},
            {m1 + R"(,"distanta":20.01)", distanta},
            {m1 + R"(,"distanta":-20.01)", distanta},
            {m1 + R"(,"distanta":1e307)", distanta},
            {R"("distanta":0.5)",
             "dai `incaperi` (cele două dintre care e peretele) sau `guid`-ul peretelui, plus `distanta` și `spre`"},
            {R"("distanta":0.5,"guid":"")",
             "dai `incaperi` (cele două dintre care e peretele) sau `guid`-ul peretelui, plus `distanta` și `spre`"},
            {R"("distanta":0.5,"incaperi":["Living"])", "dai `incaperi`: [\"Living\", \"Bucătărie\"] (numele sau numerele lor)"},
            {R"("distanta":0.5,"incaperi":["Living","Hol"])", "pe etajul 0 nu e încăperea „Hol” (sunt: Living, Bucătărie, Baie)"},
            {R"("distanta":0.5,"incaperi":["Living","Living"])", "între „Living” și „Living” nu e niciun perete drept"},
            {R"("distanta":0.5,"incaperi":["Living","Bucătărie"])",
             "între „Living” și „Bucătărie” sunt 2 pereți: dă `guid`-ul celui de mutat"},
            {R"("distanta":0.5,"guid":"F0000000-0000-0000-0000-0000000000FF")", "`guid` nu e un perete din model"},
            {R"("distanta":0.5,"guid":"nu e guid")", "`guid` nu e un perete din model"},
            {R"("distanta":0.5,"guid":")" + std::string(kStalp) + "\"", "`guid` nu e un perete din model"},
            {R"("distanta":0.5,"guid":")" + std::string(kCurb) + "\"",
             "peretele e poligonal sau curb: se mută doar pereții drepți"},
            {R"("distanta":0.5,"incaperi":["Bucătărie","Baie"],"spre":"Living")", kSpre},
            {R"("distanta":0.5,"incaperi":["Bucătărie","Baie"],"spre":"Hol")", kSpre},
            {m1 + R"(,"distanta":0.5,"spre":"Hol")", "pe etajul 0 nu e încăperea „Hol” (sunt: Living, Bucătărie, Baie)"},
            {R"("distanta":0.5,"guid":")" + std::string(kS) + R"(","spre":"Bucătărie")", "„Bucătărie” nu e lângă perete"},
        });
    // The bounds of `distanta` are accepted, either way.
    for (const char* d : {"0.005", "-20"}) {
        modelare::Op op;
        // Calls the prepare step directly, without applying it, so the second distance is judged
        // against the same unmoved wall as the first.
        std::string r =
            modificari::PregatesteModelare(proba::Json(R"({"tip":"muta_perete",)" + m1 + R"(,"distanta":)" + d + "}"), &op);
        EXPECT_EQ(r, "") << d;
    }
}

}  // namespace
