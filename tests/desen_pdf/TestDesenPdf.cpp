// "desen_pdf": a PDF drawing redrawn as 2D elements, batch by batch, and deleted again.
#include <cmath>
#include <filesystem>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Predare.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;

// Stories 0..2 (2 active); layers: 2 "Pereti" locked, 3 "Schita"; pens of one black at 0.18 and
// 0.50 mm and a red one; a solid and an empty fill; a dashed line type.
const char* const kProiect = R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj 1"},{"index":2,"nume":"Etaj 2"}],
  "etaj_activ":2,
  "atribute":{
    "1":[{"index":2,"nume":"Pereti","flags":2},{"index":3,"nume":"Schita"}],
    "2":[{"index":1,"nume":"Solid"},{"index":2,"nume":"Dashed line","tip":1,"liniute":[[1,1]]}],
    "3":[{"index":1,"nume":"Plin","tip":2},{"index":2,"nume":"Gol","tip":3}],
    "9":[{"index":1,"nume":"Model","pe_model":true,"creioane":[[1,[0,0,0],0.18,"a"],[2,[0,0,0],0.5,"b"],[3,[1,0,0],0.25,"r"]]}]},
  "elemente":[
    {"tip":"wall","guid":"22222222-0000-0000-0000-000000000001","etaj":0,"strat":2,"begC":[0,0],"endC":[5,0],"thickness":0.3},
    {"tip":"line","guid":"22222222-0000-0000-0000-000000000002","etaj":0,"strat":3,"begC":[0,0],"endC":[1,1]},
    {"tip":"wall","guid":"22222222-0000-0000-0000-000000000003","etaj":1,"strat":3,"begC":[0,0],"endC":[5,0],"thickness":0.3}])";

// The state under test lives in globals (desen_pdf::rulari, acord::propuneri, the host's answers
// and dialogs), so each test starts by emptying them and loading kProiect. The usual path is
// Aprobata for a proposal id, Lot to spend that id on a batch, then checks on the model, the undo
// steps and the remembered run, and Sterge to take the drawing away.
class DesenPdf : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // The log's folder, where the notices are seen.
        std::filesystem::create_directories(platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii)) +
                                            "/VELTO");
        proba::Proiect(kProiect);
        desen_pdf::Uita();
        acord::propuneri.clear();
        gazda::control::GolesteRaspunsurile();
        gazda::control::GolesteAfisarile();
        ASSERT_TRUE(proba::kScaraTimpului);
        proba::InstaleazaPredarea();
        // Read last, so that undo steps left by the preparation above are not counted as the
        // test's own by PasiNoi.
        pasi0 = gazda::control::PasiDeUndo().size();
    }
    // The flag is a global that outlives the test, so it is put back to false for the next one.
    void TearDown() override {
        legatura::opreste = false;
        proba::Test::TearDown();
    }

    // The delete form as the connection hands it over, so the user's yes counts: the answer's
    // text, or the error's.
    static std::string Sterge(const std::string& cod) {
        // No check of r.ok here: the same helper serves the tests that expect a deletion and those
        // that expect a refusal, and the caller tells them apart by the text.
        auto f = proba::Trimite("desen_pdf", R"({"sterge":")" + cod + R"("})");
        auto r = proba::Asteapta(f);
        return r.ok ? r.rezultat : r.eroare;
    }
    // The names of the undo steps added since SetUp, oldest first. The min keeps the range valid
    // if the host's list became shorter than pasi0: the result is then empty instead of starting
    // past the end.
    std::vector<std::string> PasiNoi() const {
        auto p = gazda::control::PasiDeUndo();
        return {p.begin() + static_cast<long>(std::min(pasi0, p.size())), p.end()};
    }
    std::size_t pasi0 = 0;

    // Asks for a proposal and returns its id, which a batch must carry together with the same
    // code. The story is fixed here, not in the batch; it defaults to 0, where the project has two
    // elements, although story 2 is the active one.
    static std::string Aprobata(const std::string& cod, int etaj = 0) {
        auto d = proba::Raspuns("desen_pdf", R"({"pregateste":{"cod":")" + cod + R"(","etaj":)" + std::to_string(etaj) + "}}");
        return d["propunere"].GetString();
    }
    // Pastes its pieces together without escaping: operatii must be a whole JSON array, and extra
    // must be empty or begin with a comma, since it lands just before the closing brace. Batches
    // count from 0 here, while the undo names and messages count from 1.
    static std::string Lot(const std::string& cod, const std::string& id, int lot, const std::string& operatii,
                           const std::string& extra = "") {
        return R"({"cod":")" + cod + R"(","propunere":")" + id + R"(","lot":)" + std::to_string(lot) + R"(,"operatii":)" +
               operatii + extra + "}";
    }
    // Starts with a comma because it is passed as Lot's extra. Both categories name one layer, so
    // two categories may share it; they differ in pen and line type: black at 0.5 mm matches pen 2
    // exactly, and the interrupted red one needs the dashed line.
    static constexpr const char* kCategorii =
        R"(,"categorii":[{"id":1,"strat":"VELTO-PDF R-7 - contur","culoare":"#000000","grosime_mm":0.5},)"
        R"({"id":2,"strat":"VELTO-PDF R-7 - contur","culoare":"#FF0000","intrerupta":true}])";
    // Four operations that can be drawn and a fifth of the unknown type "q": a batch of these
    // creates 4 elements and reports one error, and the bad one does not stop the others.
    static constexpr const char* kCinci =
        R"([{"t":"l","c":1,"p":[0,0,1,0]},{"t":"p","c":1,"p":[0,0,1,0,1,1],"z":1},{"t":"o","c":2,"p":[0,0,2]},)"
        R"({"t":"x","c":2,"p":[3,3],"s":"Camera"},{"t":"q","c":1}])";

    // Looks the layer up by its full name at each call, so it sees layers made a moment ago. The
    // value -1 means that no layer has the name, which the tests also use to prove that one was
    // not made.
    static API_AttributeIndex Stratul(const std::string& nume) {
        for (const auto& a : atribute::Atributele(API_LayerID))
            if (raspuns::Utf8(a.nume) == nume) return a.rec.header.index;
        return API_AttributeIndex{-1};
    }
    // Starts from 0, so a call that writes nothing reads as a layer without flags.
    static unsigned Steaguri(API_AttributeIndex s) {
        unsigned f = 0;
        desen_pdf::Steaguri(s, &f);
        return f;
    }
    // Reads the header from the model again, so a change of layer is seen. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    static API_Elem_Head Cap(const char* guid) {
        API_Elem_Head h{};
        h.guid = proba::G(guid);
        EXPECT_EQ(ACAPI_Element_GetHeader(&h), NoError);
        return h;
    }
    static std::size_t Anunturi(const std::string& jurnal) {
        std::size_t n = 0;
        for (std::size_t p = jurnal.find("acord: anunt:"); p != std::string::npos; p = jurnal.find("acord: anunt:", p + 1)) ++n;
        return n;
    }
};

// Without `etaj` the active story is taken, here 2; a missing title becomes „planșa PDF” and
// missing counts are told as 0. The stored content holds only the code and the story, the two
// things the later batches are bound to.
TEST_F(DesenPdf, PregatesteTinePropunereaPeEtajulActiv) {
    auto d = proba::Raspuns("desen_pdf", R"({"pregateste":{"cod":"R-1"}})");
    EXPECT_EQ(std::string(d["text_pentru_om"].GetString()),
              "Refac din PDF desenul „planșa PDF”: 0 elemente pe 0 straturi VELTO-PDF R-1, pe etajul 2.");
    EXPECT_EQ(d["etaj"].GetInt(), 2);
    std::string continut;
    ASSERT_TRUE(acord::Ia(d["propunere"].GetString(), "desen_pdf", &continut));
    EXPECT_EQ(continut, R"({"cod":"R-1","etaj":2})");

    // Story 0 is given on purpose: it must count as a given story and not fall back to the active
    // one, 2. The given scale adds „la 1:100” to the sentence.
    auto s = proba::Raspuns(
        "desen_pdf", R"({"pregateste":{"cod":"R-7","titlu":"Parter","scara":100,"elemente":5200,"straturi":[1,2],"etaj":0}})");
    EXPECT_EQ(std::string(s["text_pentru_om"].GetString()),
              "Refac din PDF desenul „Parter” la 1:100: 5200 elemente pe 2 straturi VELTO-PDF R-7, pe etajul 0.");
}

TEST_F(DesenPdf, FormeGresiteSuntRefuzateFaraSchimbari) {
    const std::string kCod = "`cod` = codul refacerii (R-...): 1 până la 20 de octeți, fără \" - \"";
    const std::string kLot = "lotul are nevoie de `cod`, `propunere`, `lot` și `operatii`";
    // The long code is "R-" and 19 digits, 21 bytes, one over the limit. " - " is refused because
    // it follows the code in the layer names. A `sterge` that is not text falls through to the
    // batch form and gets its error, and a `lot` of 1.0 is not an integer.
    const std::pair<const char*, std::string> cazuri[] = {
        {"[]", "parametrii `desen_pdf` nu sunt JSON"},
        {"{nu", "parametrii `desen_pdf` nu sunt JSON"},
        {R"({"pregateste":"x"})", "`pregateste` fără `cod`"},
        {R"({"pregateste":{"cod":5}})", "`pregateste` fără `cod`"},
        {R"({"pregateste":{"cod":""}})", kCod},
        {R"({"pregateste":{"cod":"R-1 - X"}})", kCod},
        {R"({"pregateste":{"cod":"R-1234567890123456789"}})", kCod},
        {R"({"sterge":5})", kLot},
        {R"({"sterge":""})", "`sterge` = codul refacerii (R-...)"},
        {R"({"sterge":"R-1234567890123456789"})", "`sterge` = codul refacerii (R-...)"},
        {R"({"sterge":"R - 1"})", "`sterge` = codul refacerii (R-...)"},
        {R"({"cod":"R-1","propunere":"a1","lot":1.0,"operatii":[]})", kLot},
        {R"({"cod":"R-1 - X","propunere":"a1","lot":1,"operatii":[]})", kCod},
    };
    for (const auto& [parametri, eroare] : cazuri) EXPECT_EQ(proba::Eroare("desen_pdf", parametri), eroare) << parametri;
    // A refusal comes before anything is stored or drawn: no undo step and no waiting proposal is
    // left.
    EXPECT_TRUE(PasiNoi().empty());
    EXPECT_TRUE(acord::propuneri.empty());
}

TEST_F(DesenPdf, MemoriaPoligoanelor) {
    // The count of live blocks is compared at the end, after both good polygons and the failed one
    // have been disposed of, so a block leaked by any of them shows.
    std::size_t vii = gazda::control::BlocuriVii();
    API_ElementMemo m{};
    API_Polygon p{};
    ASSERT_EQ(desen_pdf::Inele({{{0, 0}, {1, 0}, {1, 1}}}, true, &m, &p), NoError);
    // Three points give four coordinates, since the ring is closed by repeating its first point.
    // Coordinates count from 1, and vertexIDs[0] holds the highest vertex id, 3. The closing point
    // keeps the id of the first, because it is the same vertex.
    EXPECT_EQ(p.nCoords, 4);
    EXPECT_EQ((*m.vertexIDs)[0], 3u);
    EXPECT_EQ((*m.coords)[4].x, (*m.coords)[1].x);
    EXPECT_EQ((*m.vertexIDs)[4], (*m.vertexIDs)[1]);
    // A polygon without arcs still gets its arcs handle, with no bytes in it.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(m.parcs)), 0);
    ACAPI_DisposeElemMemoHdls(&m);

    m = API_ElementMemo{};
    ASSERT_EQ(desen_pdf::Inele({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}}}, true, &m, &p), NoError);
    // The outline takes 4 + 1 coordinates and the hole 3 + 1, so 9 in all, and the ring ends are
    // 0, 5 and 9. The ids run on through both rings, without the closing points: 4 + 3 = 7.
    EXPECT_EQ(p.nCoords, 9);
    EXPECT_EQ(std::vector<Int32>(*m.pends, *m.pends + 3), (std::vector<Int32>{0, 5, 9}));
    EXPECT_EQ((*m.vertexIDs)[0], 7u);
    ACAPI_DisposeElemMemoHdls(&m);

    gazda::control::EsueazaAlocarea(3);  // the arcs block
    m = API_ElementMemo{};
    // When an allocation fails halfway, the blocks already made stay in the memo, so the caller
    // disposes of it after an error too.
    EXPECT_EQ(desen_pdf::Inele({{{0, 0}, {1, 0}, {1, 1}}}, true, &m, &p), APIERR_OUTOFMEMORY);
    ACAPI_DisposeElemMemoHdls(&m);
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);
}

// An outline that crosses itself is no valid hatch polygon. The two diagonals here meet at (1,1),
// so the bow tie is split into two triangles, and each must carry the same pen, area display and
// colour.
TEST_F(DesenPdf, OHasuraNeregulataSeFaceDinBucati) {
    std::size_t vii = gazda::control::BlocuriVii();
    desen_pdf::Categorie c;
    c.strat = API_AttributeIndex{3};
    GS::Array<API_Guid> create;
    API_AttributeIndex plina{1};
    GSErrCode err = ACAPI_CallUndoableCommand("proba", [&] {  // a bow tie: its outline crosses itself
        return desen_pdf::Hasura(c, 1, 0, {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, "#00ff00", &plina, &create, true, nullptr, nullptr);
    });
    EXPECT_EQ(err, NoError);
    ASSERT_EQ(create.size(), 2u);
    for (const auto& g : create) {
        API_Element e{};
        e.header.guid = g;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.hatch.fillPen, 1);
        EXPECT_TRUE(e.hatch.showArea);
        EXPECT_EQ(e.hatch.colorOverride & APIHatchColorOverride_Foreground, APIHatchColorOverride_Foreground);
        EXPECT_DOUBLE_EQ(e.hatch.foregroundRGB.f_green, 1.0);
    }
    // This global outlasts the call, so it is emptied before the count: what it still holds would
    // otherwise look like a leak of the hatch.
    desen_pdf::implicite.clear();
    EXPECT_EQ(gazda::control::BlocuriVii(), vii);
}

TEST_F(DesenPdf, CreionulCelMaiApropiat) {
    // Colour decides first, thickness only between pens of equal colour. Black at 0.45 is 0.05
    // from pen 2 and 0.27 from pen 1, so it takes 2; near-red at 0.5 takes red pen 3, although
    // black pen 2 has exactly that thickness. A colour that cannot be read, or an empty one, is
    // treated as black.
    const struct {
        const char* culoare;
        double grosime;
        short creion;
    } cazuri[] = {{"#000000", 0.45, 2}, {"#000000", 0, 1}, {"#FE0000", 0, 3}, {"#fe0000", 0.5, 3}, {"rosu", 0, 1}, {"", 0.5, 2}};
    desen_pdf::Paleta paleta;
    for (const auto& c : cazuri) EXPECT_EQ(paleta.Creionul(c.culoare, c.grosime), c.creion) << c.culoare << " " << c.grosime;
}

TEST_F(DesenPdf, ModelulDeHasuraDevineOHasuraVectoriala) {
    auto model = Json(R"({"nume":"Beton PDF","linii":[{"unghi":45,"pas":0.1,"decalaj":0,"x":0,"y":0},
        {"unghi":-45,"pas":0.2,"decalaj":0.05,"x":1,"y":1,"bucati":[0.3,0.1]}]})");
    API_AttributeIndex index{}, iar{};
    // ModelHasura reports by text, empty on success, while the undoable command wants an error
    // code; the lambda turns one into the other.
    ASSERT_EQ(ACAPI_CallUndoableCommand("proba",
                                        [&] { return desen_pdf::ModelHasura(model, &index).empty() ? NoError : APIERR_GENERAL; }),
              NoError);
    API_AttributeDefExt def{};
    ASSERT_EQ(ACAPI_Attribute_GetDefExt(API_FilltypeID, index, &def), NoError);
    ASSERT_NE(def.fill_lineItems, nullptr);
    // Two lines of 48 bytes each. Items count from 0, so [1] is the line at -45 degrees, stored in
    // radians.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(def.fill_lineItems)), 96);
    EXPECT_NEAR((*def.fill_lineItems)[1].lDir, -M_PI / 4, 1e-12);
    // The dash lengths of all lines share one array. The first line has no `bucati` and is stored
    // as the pair 1, 0, so the second line's lengths, 0.3 and 0.1, begin at offset 2.
    EXPECT_EQ((*def.fill_lineItems)[1].lPartOffs, 2);
    EXPECT_EQ(std::vector<double>(*def.fill_lineLength, *def.fill_lineLength + 4), (std::vector<double>{1, 0, 0.3, 0.1}));
    ACAPI_DisposeAttrDefsHdlsExt(&def);
    // A fill with this name exists already, so its index is given back although the lines asked
    // for are different: the name alone decides.
    EXPECT_EQ(desen_pdf::ModelHasura(Json(R"({"nume":"Beton PDF","linii":[{"unghi":0,"pas":1,"decalaj":0,"x":0,"y":0}]})"), &iar),
              "");
    EXPECT_EQ(iar, index);
    EXPECT_EQ(desen_pdf::ModelHasura(Json(R"({"nume":"Alt","linii":[{"unghi":0,"pas":1e-6,"decalaj":0,"x":0,"y":0}]})"), &iar),
              "linie de model greșită");
    EXPECT_EQ(desen_pdf::ModelHasura(Json(R"({"nume":"Alt","linii":[]})"), &iar), "model de hașură greșit");
}

TEST_F(DesenPdf, UnLotDeseneazaCategoriileSiOperatiile) {
    std::string id = Aprobata("R-7", 1);
    auto d = proba::Raspuns("desen_pdf", Lot("R-7", id, 0, kCinci, kCategorii));
    // The story comes from the proposal, 1 here; the batch itself names none. The run keeps the
    // ids of the created elements, which the deletion needs later.
    EXPECT_EQ(d["create"].GetInt(), 4);
    EXPECT_EQ(proba::Text(d["erori"]), R"(["operația 4: tip necunoscut: q"])");
    API_AttributeIndex strat = Stratul("VELTO-PDF R-7 - contur");
    ASSERT_NE(strat.value, -1);
    const auto& rulare = desen_pdf::rulari.at("R-7");
    ASSERT_EQ(rulare.create.size(), 4u);
    for (const auto& g : rulare.create) {
        API_Element e{};
        e.header.guid = g;
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        EXPECT_EQ(e.header.floorInd, 1);
        EXPECT_EQ(e.header.layer, strat);
    }
    EXPECT_EQ(rulare.categorii.at(1).creion, 2);          // black, 0.5 mm
    EXPECT_EQ(rulare.categorii.at(2).tipLinie.value, 2);  // dashed
    EXPECT_EQ(PasiNoi(), std::vector<std::string>{"VELTO: desen din PDF R-7 (lotul 1)"});

    std::string rele = "[";
    // A radius of -1 makes every circle wrong. The batch has 25 of them, but the answer lists only
    // the first 20 errors, so the last one told is operation 19.
    for (int i = 0; i < 25; ++i) rele += std::string(i ? "," : "") + R"({"t":"o","c":1,"p":[0,0,-1]})";
    auto r = proba::Raspuns("desen_pdf", Lot("R-7", id, 1, rele + "]"));
    EXPECT_EQ(r["erori"].Size(), 20u);
    EXPECT_EQ(std::string(r["erori"][19].GetString()), "operația 19: cerc greșit");
}

TEST_F(DesenPdf, CategoriileUnuiPasEsuatNuIntraInRulare) {
    // The last argument below lets one call through before the failure, so the first layer is made
    // and the second is not.
    std::string id = Aprobata("R-7");
    // The second category's layer cannot be made: the step fails and nothing of it stays.
    gazda::control::Esueaza("ACAPI_Attribute_Create", APIERR_GENERAL, 1);
    EXPECT_EQ(proba::Eroare("desen_pdf",
                            Lot("R-7", id, 0, "[]",
                                R"(,"categorii":[{"id":1,"strat":"VELTO-PDF R-7 - a"},{"id":2,"strat":"VELTO-PDF R-7 - b"}])")),
              "stratul „VELTO-PDF R-7 - b” nu s-a putut face (cod -2130313215)");
    // Categories join the run only when their step succeeds; otherwise it would remember layers
    // that the failed step did not leave behind. The same batch may therefore be sent again, but
    // it must bring its categories again.
    EXPECT_TRUE(desen_pdf::rulari.at("R-7").categorii.empty());
    EXPECT_EQ(proba::Eroare("desen_pdf", Lot("R-7", id, 0, kCinci)), "lipsesc categoriile (straturile): primul lot le aduce");
}

TEST_F(DesenPdf, EtajulSeMutaPeStratulAscuns) {
    std::string id = Aprobata("R-7");
    auto d = proba::Raspuns(
        "desen_pdf", Lot("R-7", id, 0, "[]", std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"VELTO-PDF R-7 ascuns"})"));
    // Both elements of story 0 move, the wall on story 1 stays. One of the two is on the locked
    // layer 2, which must be locked again afterwards, and groups must not be left suspended.
    EXPECT_EQ(d["mutate_pe_stratul_ascuns"].GetInt(), 2);
    EXPECT_EQ(d["nemutate"].GetInt(), 0);
    API_AttributeIndex ascuns = Stratul("VELTO-PDF R-7 ascuns");
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000001").layer, ascuns);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000002").layer, ascuns);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000003").layer.value, 3);  // story 1
    EXPECT_EQ(Steaguri(API_AttributeIndex{2}), desen_pdf::kBlocat);
    EXPECT_EQ(Steaguri(ascuns) & desen_pdf::kAscuns, desen_pdf::kAscuns);
    EXPECT_FALSE(gazda::control::GrupuriSuspendate());
    // Hiding the story is an undo step of its own, before the step that draws.
    EXPECT_EQ(PasiNoi()[0], "VELTO: etajul de dimineata pe stratul ascuns (R-7)");
}

// The story is hidden by the first batch that asks; a later batch's own ask moves nothing again,
// so every moved element keeps the layer it had before the run.
TEST_F(DesenPdf, EtajulSeAscundeODataPeRulare) {
    std::string id = Aprobata("R-7");
    proba::Raspuns("desen_pdf",
                   Lot("R-7", id, 0, "[]", std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"VELTO-PDF R-7 ascuns"})"));
    const API_AttributeIndex ascuns = Stratul("VELTO-PDF R-7 ascuns");
    auto d = proba::Raspuns("desen_pdf",
                            Lot("R-7", id, 1, R"([{"t":"l","c":1,"p":[0,0,1,0]}])", R"(,"ascunde_etaj":{"strat":"Alt strat"})"));
    // The answer repeats the count of the first move. The new layer name is ignored, so no such
    // layer is made.
    EXPECT_EQ(d["mutate_pe_stratul_ascuns"].GetInt(), 2);
    EXPECT_EQ(Stratul("Alt strat").value, -1);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000001").layer, ascuns);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000002").layer, ascuns);
    const auto& mutate = desen_pdf::rulari.at("R-7").mutateCuStratul;
    ASSERT_EQ(mutate.size(), 2u);
    // The remembered layer is the one from before the move. A second move would have stored the
    // hidden layer here, and the deletion would then put the elements back where nobody sees them.
    for (const auto& m : mutate) EXPECT_FALSE(m.second == ascuns);
    EXPECT_EQ(PasiNoi(), (std::vector<std::string>{"VELTO: etajul de dimineata pe stratul ascuns (R-7)",
                                                   "VELTO: desen din PDF R-7 (lotul 1)", "VELTO: desen din PDF R-7 (lotul 2)"}));
}

TEST_F(DesenPdf, CandMutareaInBlocEsueazaSeMutaUnulCateUnul) {
    // The call that moves all elements together is refused, so the move must fall back to single
    // elements and still report 2 moved and none left.
    gazda::control::Esueaza("ACAPI_Element_ChangeMore", APIERR_GENERAL, 0, -1);
    std::string id = Aprobata("R-7");
    auto d =
        proba::Raspuns("desen_pdf", Lot("R-7", id, 0, "[]", std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"Ascuns"})"));
    EXPECT_EQ(d["mutate_pe_stratul_ascuns"].GetInt(), 2);
    EXPECT_EQ(d["nemutate"].GetInt(), 0);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000001").layer, Stratul("Ascuns"));
}

TEST_F(DesenPdf, LoturileSeTermina) {
    std::string id = Aprobata("R-7");
    proba::UrmaJurnalului urma;
    // Out of order on purpose: the run is finished when all 3 batches have been drawn, not when
    // the highest number arrives. `gata` is thus true at batch 1, the last one sent.
    for (int lot : {0, 2, 1}) {
        auto d =
            proba::Raspuns("desen_pdf", Lot("R-7", id, lot, R"([{"t":"l","c":1,"p":[0,0,1,)" + std::to_string(lot + 1) + "]}]",
                                            std::string(R"(,"loturi":3)") + (lot == 0 ? kCategorii : "")));
        EXPECT_EQ(d["gata"].GetBool(), lot == 1);
    }
    EXPECT_EQ(PasiNoi(),
              (std::vector<std::string>{"VELTO: desen din PDF R-7 (lotul 1 din 3)", "VELTO: desen din PDF R-7 (lotul 3 din 3)",
                                        "VELTO: desen din PDF R-7 (lotul 2 din 3)"}));
    // The notice and the zoom come once for the whole run, at its end, and cover the elements of
    // all three batches.
    EXPECT_EQ(Anunturi(urma.Nou()), 1u);
    EXPECT_NE(urma.Nou().find("am refăcut desenul din PDF: 3 elemente pe straturile VELTO-PDF R-7"), std::string::npos);
    ASSERT_EQ(gazda::control::Zoomuri().size(), 1u);
    EXPECT_EQ(gazda::control::Zoomuri()[0].size(), 3u);

    // A batch number already drawn is answered with `deja` and draws nothing, so a batch sent
    // twice does not double its elements.
    EXPECT_EQ(proba::Text(proba::Raspuns("desen_pdf", Lot("R-7", id, 1, "[]"))), R"({"create":0,"deja":true})");
    std::string alta = Aprobata("R-7");
    // An approval holds for its own code only: this one was given for R-7 and cannot draw R-8. An
    // id that is not known gets the general answer for a proposal that no longer exists.
    EXPECT_EQ(proba::Eroare("desen_pdf", Lot("R-8", alta, 0, "[]")), "propunerea " + alta + " nu e a refacerii R-8");
    EXPECT_EQ(proba::Eroare("desen_pdf", Lot("R-7", "a0000000000", 0, "[]")), acord::NuMaiE("a0000000000"));
    std::string multe = "[";
    // 20001 operations are refused as a malformed batch, before any of them is looked at: no list
    // of errors comes back.
    for (int i = 0; i < 20001; ++i) multe += i ? ",0" : "0";
    EXPECT_EQ(proba::Eroare("desen_pdf", Lot("R-7", id, 3, multe + "]")),
              "lotul are nevoie de `cod`, `propunere`, `lot` și `operatii`");
    EXPECT_EQ(PasiNoi().size(), 3u);
}

TEST_F(DesenPdf, StergereaCereAcordulOmului) {
    std::string id = Aprobata("R-7");
    proba::Raspuns("desen_pdf", Lot("R-7", id, 0, kCinci, std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"Ascuns"})"));
    const auto inainte = gazda::control::Elemente(API_LineID).size();

    // Refusing in the dialog must leave the lines in place. The dialog tells both effects of a
    // yes, the 4 deleted elements and the 2 put back, before anything happens.
    gazda::control::Apasa(1);  // "Renunță"
    EXPECT_NE(Sterge("R-7").find("nu s-a schimbat nimic"), std::string::npos);
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), inainte);
    auto afisari = gazda::control::Afisari();
    ASSERT_FALSE(afisari.empty());
    EXPECT_EQ(afisari.back().mic, "4 elemente ale desenului se șterg; 2 elemente ale etajului se pun înapoi pe straturile lor.");

    // The user deleted one of the redraw's elements meanwhile: it does not stop the deletion.
    ACAPI_CallUndoableCommand("omul", [&] { return ACAPI_Element_Delete({desen_pdf::rulari.at("R-7").create[0]}); });
    gazda::control::Apasa(2);
    // The count is of elements really deleted: 4 drawn less the one already gone. Each moved
    // element returns to its own former layer, 2 or 3, and the locked layer ends locked.
    EXPECT_EQ(Sterge("R-7"), R"({"sterse":3,"puse_inapoi_pe_straturile_lor":2,"nepuse_inapoi":0})");
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000001").layer.value, 2);
    EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000002").layer.value, 3);
    EXPECT_EQ(Steaguri(API_AttributeIndex{2}), desen_pdf::kBlocat);
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 1u);
    EXPECT_EQ(desen_pdf::rulari.count("R-7"), 0u);
    EXPECT_EQ(PasiNoi().back(), "VELTO: șterge desenul din PDF R-7");
}

// Archicad refusing the deletion: its code; the run, its elements and the moved story stay as
// they were, and asking again deletes it.
TEST_F(DesenPdf, StergereaRefuzataDeArchicadPastreazaRularea) {
    constexpr GSErrCode kRefuz = -2130313112;
    std::string id = Aprobata("R-7");
    proba::Raspuns("desen_pdf", Lot("R-7", id, 0, kCinci, std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"Ascuns"})"));
    const auto linii = gazda::control::Elemente(API_LineID).size();
    gazda::control::AnuleazaPasulEsuat(true);
    // The refusal is tried at two depths: the undoable command itself, and the deletion inside it.
    // In both cases the run must survive with its element ids and former layers, since without
    // them a second try could not delete or put back.
    for (const char* functie : {"ACAPI_CallUndoableCommand", "ACAPI_Element_Delete"}) {
        gazda::control::Esueaza(functie, kRefuz);
        // Each request asks the user again, so the yes is queued anew every time.
        gazda::control::Apasa(2);
        EXPECT_EQ(Sterge("R-7"), "Archicad n-a putut șterge desenul (cod -2130313112)") << functie;
        gazda::control::FaraEsecuri();
        ASSERT_EQ(desen_pdf::rulari.count("R-7"), 1u) << functie;
        EXPECT_EQ(desen_pdf::rulari.at("R-7").create.size(), 4u) << functie;
        EXPECT_EQ(desen_pdf::rulari.at("R-7").mutateCuStratul.size(), 2u) << functie;
        EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), linii) << functie;
        EXPECT_EQ(Cap("22222222-0000-0000-0000-000000000001").layer, Stratul("Ascuns")) << functie;
    }
    gazda::control::Apasa(2);
    EXPECT_EQ(Sterge("R-7"), R"({"sterse":4,"puse_inapoi_pe_straturile_lor":2,"nepuse_inapoi":0})");
    EXPECT_EQ(desen_pdf::rulari.count("R-7"), 0u);
}

TEST_F(DesenPdf, StratulOmuluiIsiRecapataSteagurileSiORulareCuEtajMutatNuSeInlocuieste) {
    std::string id = Aprobata("R-7");
    proba::Raspuns("desen_pdf", Lot("R-7", id, 0, "[]", std::string(kCategorii) + R"(,"ascunde_etaj":{"strat":"Schita"})"));
    // Hiding onto a layer the project already has changes that layer's own flags, so they must be
    // remembered and put back by the deletion. Its line is already there, so only the wall moves
    // and only 1 element returns.
    EXPECT_EQ(Steaguri(API_AttributeIndex{3}), desen_pdf::kAscuns);
    std::string alta = Aprobata("R-7");
    // A new run under the same code would drop the former layers of the moved story, so it is
    // refused until the old one is deleted.
    EXPECT_NE(proba::Eroare("desen_pdf", Lot("R-7", alta, 0, "[]", kCategorii)).find("șterge-o întâi"), std::string::npos);
    std::string continut;
    EXPECT_TRUE(acord::Ia(alta, "desen_pdf", &continut));  // the approval was not used up

    gazda::control::Apasa(2);
    EXPECT_EQ(Sterge("R-7"), R"({"sterse":0,"puse_inapoi_pe_straturile_lor":1,"nepuse_inapoi":0})");
    EXPECT_EQ(Steaguri(API_AttributeIndex{3}), 0u);
}

// Once the runs are forgotten, the elements are found by the layer names of the code. R-1 is also
// the beginning of R-12, so the match must take the whole code: one line goes and R-12's stays.
TEST_F(DesenPdf, DupaUitaSeStergDoarStraturileCodului) {
    std::string id = Aprobata("R-1");
    proba::Raspuns("desen_pdf", Lot("R-1", id, 0, R"([{"t":"l","c":1,"p":[0,0,1,0]}])",
                                    R"(,"categorii":[{"id":1,"strat":"VELTO-PDF R-1 - a"}])"));
    std::string id12 = Aprobata("R-12");
    proba::Raspuns("desen_pdf", Lot("R-12", id12, 0, R"([{"t":"l","c":1,"p":[0,0,1,0]}])",
                                    R"(,"categorii":[{"id":1,"strat":"VELTO-PDF R-12 - a"}])"));
    desen_pdf::Uita();
    gazda::control::Apasa(2);
    EXPECT_EQ(Json(Sterge("R-1"))["sterse"].GetInt(), 1);
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 2u);  // the project's and R-12's
    // A code with nothing drawn is answered with zeros, not with an error.
    EXPECT_EQ(proba::Text(proba::Raspuns("desen_pdf", R"({"sterge":"R-9"})")),
              R"({"sterse":0,"puse_inapoi_pe_straturile_lor":0,"nepuse_inapoi":0})");
}

}  // namespace
