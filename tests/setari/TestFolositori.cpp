// A deleted attribute's users as the add-on counts and names them at prepare (every field of every
// element kind, every database, the openings of a deleted layer's walls, the favourites, the
// combinations), and its own check after applying, against a host made to forget one field.
#include <cstdio>
#include <string>
#include <vector>

#include "ControlAtribute.hpp"
#include "Memo.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

namespace {

std::string G(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "FFFFFFFF-0000-0000-0000-%012d", n);
    return t;
}

// One user of every kind for each attribute kind, each naming index 1: the records, a column's and
// a beam's segments, a slab's edges, a door's and an object's parameters, lines in a worksheet and
// a detail, a favourite. Layer 2 "Pereti" holds two walls and a window of its own; a door and a
// window on layer 3 stand in those walls. Layer 4 is used by a favourite only; the combination
// "Toate" names layer 2.
std::string Proiect() {
    const std::string parametri =
        R"("parametri":[{"nume":"gs_leaf_mat","tip":9,"valoare":1},{"nume":"gs_fill","tip":10,"valoare":1},)"
        R"({"nume":"gs_lt","tip":8,"valoare":1}])";
    const std::string segmente = R"("segmente":[{"structura":2,"material":1,"profil":1}])";
    auto el = [](int n, const std::string& membri) { return R"({"guid":")" + G(n) + R"(",)" + membri + "}"; };
    return R"("atribute":{"1":[{"index":2,"nume":"Pereti"},{"index":3,"nume":"Usi"},{"index":4,"nume":"Doar favorit"}],
                "2":[{"index":1,"nume":"Intrerupt","tip":1},{"index":2,"nume":"Plina","tip":0}],
                "3":[{"index":1,"nume":"Beton"},{"index":2,"nume":"Gresie"}],
                "4":[{"index":1,"nume":"Zid","straturi":[{"material":2,"grosime":0.3}]},
                     {"index":2,"nume":"Placa","straturi":[{"material":2,"grosime":0.2}]}],
                "5":[{"index":1,"nume":"Lemn"},{"index":2,"nume":"Vopsea"}],
                "6":[{"index":1,"nume":"Toate","stari":{"2":[0,1]}}],
                "7":[{"index":1,"nume":"Zi"},{"index":2,"nume":"Noapte"}],
                "8":[{"index":1,"nume":"Cornisa"}],
                "12":[{"index":1,"nume":"Beton armat","hasura":2,"suprafata":2},
                      {"index":2,"nume":"Caramida","hasura":2,"suprafata":2}]},
    "elemente":[)" +
           el(1, R"("tip":"wall","strat":2,"begC":[0,0],"endC":[5,0],"thickness":0.3,"height":3,"composite":1,)"
                 R"("buildingMaterial":1,"profileAttr":1)") +
           "," + el(2, R"("tip":"wall","strat":2,"begC":[5,0],"endC":[5,5],"thickness":0.3,"height":3)") + "," +
           el(3, R"("tip":"door","strat":3,"owner":")" + G(1) + R"(","objLoc":1,)" + parametri) + "," +
           el(4, R"("tip":"window","strat":3,"owner":")" + G(2) + R"(","objLoc":1)") + "," +
           el(5, R"("tip":"window","strat":2,"owner":")" + G(1) + R"(","objLoc":3)") + "," +
           el(6, R"("tip":"slab","strat":3,"composite":1,"buildingMaterial":1,"floorFillInd":1,)"
                 R"("memo_colturi":{"materiale_laterale":[[1,1]]})") +
           "," + el(7, R"("tip":"shell","strat":3,"composite":1,"buildingMaterial":1)") + "," +
           el(8, R"("tip":"zone","strat":3,"catInd":1)") + "," +
           el(9, R"("tip":"hatch","strat":3,"fillInd":1,"contLType":1,"buildingMaterial":1)") + "," +
           el(10, R"("tip":"line","strat":3,"ltypeInd":1)") + "," + el(11, R"("tip":"arc","strat":3,"ltypeInd":1)") + "," +
           el(12, R"("tip":"column","strat":3,)" + segmente) + "," + el(13, R"("tip":"beam","strat":3,)" + segmente) + "," +
           el(14, R"("tip":"object","strat":3,)" + parametri) + R"(],
    "baze":[{"tip":12,"guid":")" +
           G(20) + R"(","nume":"Detalii","elemente":[)" + el(15, R"("tip":"line","strat":2,"ltypeInd":1)") + "," +
           el(16, R"("tip":"polyline","strat":2)") + R"(]},
            {"tip":3,"guid":")" +
           G(21) + R"(","nume":"Nod","elemente":[)" + el(17, R"("tip":"line","strat":3,"ltypeInd":1)") + R"(]}],
    "favorite":[{"nume":"Placa groasa","element":{"tip":"slab","strat":3,"floorFillInd":1,"buildingMaterial":1}},
                {"nume":"Mobila","element":{"tip":"object","strat":4}}])";
}

class Folositori : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        proba::Proiect(Proiect());
    }
};

struct Stergere {
    std::string propunere;
    std::string raspuns;  // of prepare, else of apply
};

// The deletion prepared and, when prepare agrees, applied as one undoable step.
Stergere Sterge(const std::string& sectiune, const std::string& nume) {
    auto d = proba::Json(R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":"sterge","nume":")" + nume + "\"}");
    setari::Op op;
    Stergere s;
    s.raspuns = setari::Pregateste(d, &op);
    s.propunere = op.propunere;
    if (!s.raspuns.empty()) return s;
    ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
        s.raspuns = setari::Aplica(d, &op);
        return s.raspuns.empty() ? NoError : APIERR_CANCEL;
    });
    return s;
}

// A layer's deletion counts what it takes from every database and the openings its walls carry
// though they stand on another layer; it names the favourites that move and the combination
// that forgets it; and it takes exactly that.
TEST_F(Folositori, StratulNumaraToateBazeleUsileDinPeretiSiFavoritele) {
    const Stergere s = Sterge("straturi", "Pereti");
    EXPECT_EQ(s.propunere,
              "ȘTERGE stratul „Pereti” și cele 5 elemente de pe el (2 sunt în foi de lucru, detalii, secțiuni, fațade sau "
              "planșe), cu cele 2 uși și ferestre din pereții lui; în total 7 elemente; combinația de straturi „Toate” îl uită");
    EXPECT_EQ(s.raspuns, "");
    for (int n : {1, 2, 3, 4, 5, 15, 16}) EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(G(n).c_str()).ToAPIGuid())) << n;
    EXPECT_EQ(gazda::control::Elemente(API_DoorID).size() + gazda::control::Elemente(API_WindowID).size(), 0u);

    EXPECT_EQ(Sterge("straturi", "Doar favorit").propunere,
              "ȘTERGE stratul „Doar favorit” (e gol); favorita „Mobila” trece pe stratul „ARCHICAD Layer”");
}

// The check after applying reads every field itself: a field the host forgot to move is reported,
// with the elements (in any database) and favourites that still name the deleted attribute.
TEST_F(Folositori, VerificareaDupaAplicareGasesteCampulUitatDeGazda) {
    struct Caz {
        std::string sectiune, nume, camp, raspuns;
    };
    const std::vector<Caz> cazuri = {
        {"hasuri", "Beton", "slab.floorFillInd",
         "Archicad a șters hașura „Beton”, dar încă o folosesc: 1 element, favorita „Placa groasa”"},
        {"hasuri", "Beton", "parametri.FillPat", "Archicad a șters hașura „Beton”, dar încă o folosesc: 2 elemente"},
        {"linii", "Intrerupt", "line.ltypeInd", "Archicad a șters tipul de linie „Intrerupt”, dar încă îl folosesc: 3 elemente"},
        {"linii", "Intrerupt", "arc.ltypeInd", "Archicad a șters tipul de linie „Intrerupt”, dar încă îl folosește: 1 element"},
        {"linii", "Intrerupt", "hatch.contLType",
         "Archicad a șters tipul de linie „Intrerupt”, dar încă îl folosește: 1 element"},
        {"materiale", "Beton armat", "segmente.buildingMaterial",
         "Archicad a șters materialul „Beton armat”, dar încă îl folosesc: 2 elemente"},
        {"materiale", "Beton armat", "hatch.buildingMaterial",
         "Archicad a șters materialul „Beton armat”, dar încă îl folosește: 1 element"},
        {"suprafete", "Lemn", "materialeLaterale", "Archicad a șters suprafața „Lemn”, dar încă o folosește: 1 element"},
        {"suprafete", "Lemn", "parametri.Mater", "Archicad a șters suprafața „Lemn”, dar încă o folosesc: 2 elemente"},
        {"profile", "Cornisa", "segmente.profileAttr", "Archicad a șters profilul „Cornisa”, dar încă îl folosesc: 2 elemente"},
        {"compozite", "Zid", "shell.composite", "Archicad a șters compozitul „Zid”, dar încă îl folosește: 1 element"},
        {"categorii_zone", "Zi", "zone.catInd", "Archicad a șters categoria de zonă „Zi”, dar încă o folosește: 1 element"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.camp);
        SetUp();
        EXPECT_EQ(Sterge(c.sectiune, c.nume).raspuns, "");  // a host that moves everything
        ASSERT_TRUE(gazda::control::Undo());
        gazda::control::StergereaUitaCampul(c.camp);
        EXPECT_EQ(Sterge(c.sectiune, c.nume).raspuns, c.raspuns);
        gazda::control::StergereaUitaCampul("");
    }
}

// The tools' defaults are read whole too: a door tool whose parameter names the surface keeps
// naming it when the host forgets the parameters.
TEST_F(Folositori, VerificareaCitesteSiParametriiUneltei) {
    API_Element usa{};
    usa.header.type = ElemType(API_DoorID);
    memo::Memo m;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&usa, &m.m), NoError);
    API_AddParType p{};
    std::snprintf(p.name, sizeof p.name, "%s", "gs_leaf_mat");
    p.typeID = APIParT_Mater;
    p.value.real = 1;
    GSHandle vechi = reinterpret_cast<GSHandle>(m.m.params);
    BMKillHandle(&vechi);  // the tool's own parameters give way to the one
    m.m.params = reinterpret_cast<API_AddParType**>(BMAllocateHandle(sizeof p, ALLOCATE_CLEAR, 0));
    ASSERT_NE(m.m.params, nullptr);
    (*m.m.params)[0] = p;
    API_Element masca{};
    ASSERT_EQ(ACAPI_Element_ChangeDefaults(&usa, &m.m, &masca), NoError);
    gazda::control::StergereaUitaCampul("parametri.Mater");
    EXPECT_EQ(Sterge("suprafete", "Lemn").raspuns,
              "Archicad a șters suprafața „Lemn”, dar încă o folosesc: 2 elemente, implicitele uneltei Ușă");
    gazda::control::StergereaUitaCampul("");
}

// What the host would refuse is refused at prepare: the last zone category, used by a favourite
// alone, cannot go; once the favourite is gone, it can.
TEST_F(Folositori, UltimaCategorieFolositaDoarDeOFavoritaSeRefuzaLaPregatire) {
    proba::Proiect(R"("atribute":{"7":[{"index":1,"nume":"Zi"}]},
        "favorite":[{"nume":"Camera","element":{"tip":"zone","catInd":1}}])");
    EXPECT_EQ(Sterge("categorii_zone", "Zi").raspuns,
              "nu se poate șterge categoria de zonă „Zi”: o folosește favorita „Camera” și nu rămâne alta care să-i ia locul");
    ASSERT_EQ(ACAPI_Favorite_Delete(GS::UniString("Camera")), NoError);
    const Stergere s = Sterge("categorii_zone", "Zi");
    EXPECT_EQ(s.propunere, "ȘTERGE categoria de zonă „Zi” (nicio zonă nu o folosește)");
    EXPECT_EQ(s.raspuns, "");
}

// Counts are whole: more than 100,000 elements on a story and on a layer are all counted and
// named, as all of them go.
TEST_F(Folositori, NumaratoareaNuSeOpresteLaOSutaDeMii) {
    constexpr int kMulte = 100001;
    std::string elemente;
    elemente.reserve(kMulte * 40);
    for (int i = 0; i < kMulte; ++i) elemente += std::string(i == 0 ? "" : ",") + R"({"tip":"line","etaj":1,"strat":2})";
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
        "atribute":{"1":[{"index":2,"nume":"Linii"}]},"elemente":[)" +
                   elemente + "]");
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(proba::Json(R"({"tip":"setare","sectiune":"straturi","actiune":"sterge","nume":"Linii"})"), &op),
              "");
    EXPECT_EQ(op.propunere, "ȘTERGE stratul „Linii” și cele 100001 elemente de pe el");
    setari::Op etaj;
    ASSERT_EQ(setari::Pregateste(proba::Json(R"({"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1})"), &etaj), "");
    EXPECT_EQ(etaj.propunere, "ȘTERGE etajul „Etaj” și cele 100001 elemente de pe el (nu se anulează cu Undo)");
}

}  // namespace
