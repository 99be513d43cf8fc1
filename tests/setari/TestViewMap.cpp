/*
 * Checks the View Map and the settings its views depend on: model view options, renovation,
 * layouts, layer combinations and pen sets. Most tests build a small navigator tree in the
 * simulated host, send a request through setari::Pregateste and setari::Aplica, then inspect the
 * tree or the saved view settings. The order matters: preparation fills an Op with the proposal
 * and what it resolved, and applying adds notes about what could not be done. Reads are also
 * checked for released memory and for restoring the current database.
 */
#include "Control.hpp"
#include "Layout.hpp"
#include "Navigator/Harta.hpp"
#include "Planse/Planse.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/Renovare.hpp"
#include "Setari/VederiModel.hpp"
#include "Setari/ViewMap.hpp"
#include "setari/Domeniu.hpp"

namespace {

using proba::Citit;
using proba::Pregatit;

// Nodes go into map 2, the one whose root RadacinaNavigator(2) returns. The returned guid serves
// as the parent of deeper nodes, so parents must be added before their children.
API_Guid Nod(const API_Guid& parinte, API_NavigatorItemTypeID tip, const std::string& nume) {
    return gazda::control::AdaugaInNavigator(2, parinte, tip, nume);
}

// Gives a guid the same text form as the `id` in the JSON reading, so it can be put into requests
// and expected texts.
std::string Guid(const API_Guid& g) { return raspuns::Utf8(GS::Guid(g).ToUniString()); }

// Tests start from this tree: the root holds "01 Planuri" and the view "Fațada Sud"; "01 Planuri"
// holds "DTAC", which holds the view "Parter". Having two items under the root matters, since a
// single top folder would itself become the start of the walk.
class ViewMap : public proba::Test {
protected:
    API_Guid radacina{}, planuri{}, dtac{}, parter{}, fatada{};
    void SetUp() override {
        Test::SetUp();
        radacina = gazda::control::RadacinaNavigator(2);
        planuri = Nod(radacina, API_FolderNavItem, "01 Planuri");
        dtac = Nod(planuri, API_FolderNavItem, "DTAC");
        // The extra arguments give the view the reference "0" and story 0. They come back as `ref`
        // and `etaj`, and as "0 Parter" in refusals.
        parter = gazda::control::AdaugaInNavigator(2, dtac, API_StoryNavItem, "Parter", "0", 0);
        fatada = Nod(radacina, API_ElevationNavItem, "Fațada Sud");
        gazda::control::CombinatiiMvo({"Construcție", "Prezentare"});
        gazda::control::StiluriCote({"DTAC 1:100"});
        gazda::control::FiltreRenovare({"Existent", "Propus"});
    }
    // Runs preparation and, if it gives no refusal, applying with the same document and Op. An
    // empty result therefore means both succeeded, while other text may come from either step.
    // `membri` is raw JSON and may not be empty.
    static std::string Aplicat(const std::string& membri, const char* actiune, setari::Op* op) {
        auto d =
            proba::Json(R"({"tip":"setare","sectiune":"view_map","actiune":")" + std::string(actiune) + "\"," + membri + "}");
        std::string r = setari::Pregateste(d, op);
        return r.empty() ? setari::Aplica(d, op) : r;
    }
};

TEST_F(ViewMap, CaleaDinCerere) {
    struct Caz {
        std::string cerere;
        std::string refuz;
        std::vector<std::string> cale;
    };
    const std::string a120(120, 'a');
    // The limit on a folder name is measured in UTF-8 bytes: 61 letters of two bytes make 122 and
    // are refused, while a120 is exactly at the limit of 120 and passes.
    const std::string a61 = [] {
        std::string s;
        for (int i = 0; i < 61; ++i) s += "ă";
        return s;
    }();
    // A string is split at "/", its parts are trimmed and empty ones dropped, so "01 Planuri/
    // DTAC/" has two levels. List entries are taken whole, which lets a folder name contain "/",
    // and empty or non-string entries are skipped. A missing `dosar` means the empty path, but
    // null is refused. Nine levels exceed the limit of 8.
    const std::vector<Caz> cazuri = {
        {R"({"dosar":"01 Planuri/ DTAC/"})", "", {"01 Planuri", "DTAC"}},
        {R"({"dosar":" / "})", "", {}},
        {R"({"dosar":""})", "", {}},
        {R"({})", "", {}},
        {R"({"dosar":["01 Planuri/DTAC"]})", "", {"01 Planuri/DTAC"}},
        {R"({"dosar":["DTAC","",3]})", "", {"DTAC"}},
        {R"({"dosar":null})", "`dosar` e calea dosarului din View Map: [\"01 Planuri\", \"DTAC\"] sau \"01 Planuri/DTAC\"", {}},
        {R"({"dosar":5})", "`dosar` e calea dosarului din View Map: [\"01 Planuri\", \"DTAC\"] sau \"01 Planuri/DTAC\"", {}},
        {R"({"dosar":"1/2/3/4/5/6/7/8/9"})", "dosarul din View Map are cel mult 8 niveluri", {}},
        {R"({"dosar":[")" + a61 + "\"]}", "numele unui dosar din View Map are cel mult 120 de caractere", {}},
        {R"({"dosar":[")" + a120 + "\"]}", "", {a120}},
    };
    for (const Caz& c : cazuri) {
        // The output starts with a leftover entry, so the cases that expect an empty path also
        // prove that the function clears it.
        std::vector<std::string> cale{"x"};
        std::string cerere = c.cerere;
        EXPECT_EQ(navigator::CitesteCale(proba::Json(cerere), "dosar", &cale), c.refuz) << cerere;
        if (c.refuz.empty()) {
            EXPECT_EQ(cale, c.cale) << cerere;
        }
    }
    EXPECT_EQ(navigator::TextCale({"01 Planuri", "DTAC"}), "01 Planuri / DTAC");
}

TEST_F(ViewMap, ParcurgereaPeOHartaFacuta) {
    std::vector<navigator::Dosar> dosare;
    API_Guid rad{};
    // The walk returns views with their folder paths, and fills in the folders and the node it
    // started from. It goes depth first, so "Parter" inside DTAC comes before "Fațada Sud", whose
    // path is empty because it lies directly in the root.
    auto vederi = navigator::Vederile(&dosare, &rad);
    EXPECT_EQ(rad, radacina);
    ASSERT_EQ(vederi.size(), 2u);
    EXPECT_EQ(vederi[0].cale, (std::vector<std::string>{"01 Planuri", "DTAC"}));
    EXPECT_TRUE(vederi[1].cale.empty());
    ASSERT_EQ(dosare.size(), 2u);

    // A single top folder is the walk root: no path begins with it, and new folders go inside it.
    gazda::control::ProiectNou();
    // A new project has a new tree, so the root is asked for again and the fixture's other guids
    // are no longer used in this test.
    radacina = gazda::control::RadacinaNavigator(2);
    API_Guid p = Nod(radacina, API_FolderNavItem, "P");
    API_Guid v = Nod(p, API_StoryNavItem, "Parter");
    // Nine nested folders below P: the ninth is listed, what it holds is not.
    API_Guid f = p;
    for (int i = 1; i <= 9; ++i) {
        f = Nod(f, API_FolderNavItem, "N" + std::to_string(i));
        if (i == 8) Nod(f, API_SectionNavItem, "in 8");
    }
    Nod(f, API_SectionNavItem, "in 9");
    // 600 views in one folder, then a folder after it whose view is not listed.
    API_Guid multe = Nod(p, API_FolderNavItem, "Multe");
    // The cap on views is not checked inside a folder: one that was begun is listed to its end,
    // even when it holds 600.
    for (int i = 0; i < 600; ++i) Nod(multe, API_DetailDrawingNavItem, "D");
    API_Guid dupa = Nod(p, API_FolderNavItem, "Dupa");
    Nod(dupa, API_DetailDrawingNavItem, "nelistat");
    // A 121-byte name is made whole by the host and read back whole.
    const std::string lung(121, 'b');
    Nod(p, API_FolderNavItem, lung);

    // Emptied so that the indexes below count the folders of this walk alone.
    dosare.clear();
    vederi = navigator::Vederile(&dosare, &rad);
    EXPECT_EQ(rad, p);
    EXPECT_EQ(vederi.front().item.guid, v);
    EXPECT_TRUE(vederi.front().cale.empty());
    // That is "Parter", "in 8" and the 600 details, 602 in all; "in 9" and "nelistat" are missing.
    EXPECT_EQ(vederi.size(), 1u + 1u + 600u);  // "in 8", and all 600 of the folder begun under the cap
    EXPECT_EQ(vederi[1].cale.size(), 8u);
    // Index 0 is N1, so index 8 is N9 with a path of nine names. P is the start of the walk and
    // appears in no path.
    EXPECT_EQ(dosare[8].cale.size(), 9u);
    EXPECT_EQ(dosare.back().cale, (std::vector<std::string>{lung}));
    std::string eroare;
    // With true, missing folders are created; with false they are just looked up, without regard
    // to letter case. The new folder lands inside P, after its existing children.
    API_Guid x = navigator::Dosarul({"X"}, true, &eroare);
    ASSERT_NE(x, APINULLGuid) << eroare;
    EXPECT_EQ(navigator::UltimulCopil(p, APINULLGuid), x);
    EXPECT_EQ(navigator::Dosarul({"multe"}, false, &eroare), multe);
    // A failed lookup gives a null guid and leaves the error empty, which lets a caller tell "not
    // there" from "could not be made".
    EXPECT_EQ(navigator::Dosarul({"nu", "e"}, false, &eroare), APINULLGuid);
    EXPECT_EQ(eroare, "");
    // With this switch on, creation ends in a null guid although the code in the message is 0,
    // which is NoError. The missing guid by itself has to count as a failure.
    gazda::control::DosarFaraGuid(true);
    EXPECT_EQ(navigator::Dosarul({"Y"}, true, &eroare), APINULLGuid);
    EXPECT_EQ(eroare, "dosarul „Y” nu s-a putut face în View Map (0)");
}

TEST_F(ViewMap, DosarNouEUltimulInParinte) {
    setari::Op op;
    // The first two levels exist, so just "Faza 2" is created, under DTAC.
    EXPECT_EQ(Aplicat(R"("dosar":"01 Planuri/DTAC/Faza 2")", "dosar", &op), "");
    EXPECT_EQ(op.propunere, "Dosar nou în View Map „01 Planuri / DTAC / Faza 2” (Undo n-o scoate; se schimbă din View Map)");
    // The operation is marked as lying outside the undo step, in line with the proposal's warning
    // that Undo does not remove it.
    EXPECT_TRUE(op.inAfaraPasului);
    std::string eroare;
    API_Guid nou = navigator::Dosarul({"01 planuri", "dtac", "faza 2"}, false, &eroare);
    ASSERT_NE(nou, APINULLGuid);
    EXPECT_EQ(navigator::UltimulCopil(dtac, APINULLGuid), nou);  // after the view "Parter"

    // Asking for an existing folder is no error: applying succeeds and the note says that nothing
    // changed.
    setari::Op deja;
    EXPECT_EQ(Aplicat(R"("dosar":["01 Planuri"])", "dosar", &deja), "");
    EXPECT_EQ(deja.nota, "dosarul „01 Planuri” e deja în View Map: rămâne cum e");
    // The path is validated before the action, so a wrong `dosar` is reported even with "sterge".
    EXPECT_EQ(Pregatit("view_map", R"("dosar":5)", "sterge").refuz,
              "`dosar` e calea dosarului din View Map: [\"01 Planuri\", \"DTAC\"] sau \"01 Planuri/DTAC\"");
}

TEST_F(ViewMap, VedereaSetariNumeSiDosar) {
    // A second view whose name differs in letter case alone. Matching ignores case for "Ț" and "ț"
    // as well, so the name becomes ambiguous and the request must give an `id`.
    Nod(radacina, API_SectionNavItem, "fațada sud");
    EXPECT_EQ(Pregatit("view_map", R"("vedere":"FAȚADA SUD","nume_nou":"X")", "vedere").refuz,
              "sunt 2 vederi „FAȚADA SUD” în View Map: dă `id`-ul uneia");
    // When both are given, `id` decides: the request is refused although "Parter" would have been
    // found by name.
    EXPECT_EQ(Pregatit("view_map", R"("id":"nu-e-guid","vedere":"Parter","nume_nou":"X")", "vedere").refuz,
              "nu e în View Map vederea „nu-e-guid”");
    EXPECT_EQ(Pregatit("view_map", R"("vedere":"Parter","nume_nou":")" + std::string(121, 'n') + "\"", "vedere").refuz,
              "`nume_nou` are cel mult 120 de caractere");

    setari::Op op;
    // Mixes valid values with a dimension style the project does not have. The missing style ends
    // up in the note, and the scale, view options and move are still carried out.
    std::string membri = R"("vedere":"parter","scara":100,"optiuni_vedere":"prezentare","stil_cote":"Lipsă","dosar":"Noi")";
    EXPECT_EQ(Aplicat(membri, "vedere", &op), "");
    EXPECT_EQ(op.propunere,
              "Vederea „Parter” din View Map: 1:100, opțiunile de vedere (Model View Options) „prezentare”, stilul "
              "cotelor „Lipsă”, mutată în dosarul „Noi” (Undo n-o scoate; se schimbă din View Map)");
    EXPECT_EQ(op.nota, "nu există în proiect stilul cotelor „Lipsă”: vederea rămâne cu ce avea");
    API_NavigatorView s = gazda::control::SetariSalvate(parter);
    EXPECT_EQ(s.drawingScale, 100);
    // The view stores the project's spelling, not the "prezentare" of the request.
    EXPECT_STREQ(s.modelViewOptName, "Prezentare");
    // The save flag stays off for the unknown style, so the view is not tied to a name that refers
    // to nothing.
    EXPECT_FALSE(s.saveDim);
    std::string eroare;
    EXPECT_EQ(navigator::UltimulCopil(navigator::Dosarul({"Noi"}, false, &eroare), APINULLGuid), parter);

    // A refused rename keeps the settings written and does not move the view.
    gazda::control::Esueaza("ACAPI_Navigator_ChangeNavigatorView", APIERR_REFUSED, 1);
    setari::Op altul;
    EXPECT_EQ(Aplicat(R"("id":")" + Guid(fatada) + R"(","set_creioane":"","scara":50,"nume_nou":"Sud","dosar":"Alt")", "vedere",
                      &altul),
              "numele vederii n-a putut fi pus (" + std::to_string(APIERR_REFUSED) + ")");
    EXPECT_EQ(gazda::control::SetariSalvate(fatada).drawingScale, 50);
    EXPECT_EQ(navigator::Dosarul({"Alt"}, false, &eroare), APINULLGuid);

    // An item that cannot be read again is renamed and moved from the record found before.
    gazda::control::Esueaza("ACAPI_Navigator_GetNavigatorItem", APIERR_GENERAL);
    setari::Op treilea;
    EXPECT_EQ(Aplicat(R"("id":")" + Guid(fatada) + R"(","scara":200,"nume_nou":"Sud","dosar":"Alt")", "vedere", &treilea), "");
    API_Guid alt = navigator::Dosarul({"Alt"}, false, &eroare);
    EXPECT_EQ(navigator::UltimulCopil(alt, APINULLGuid), fatada);
    gazda::control::FaraEsecuri();
    API_NavigatorItem i{};
    ASSERT_EQ(ACAPI_Navigator_GetNavigatorItem(&fatada, &i), NoError);
    EXPECT_EQ(raspuns::Utf8PanaLaZero(GS::UniString(i.uName)), "Sud");
    // The rename works from a full item record, so the type has to survive it; a record with just
    // the name filled in would lose it.
    EXPECT_EQ(i.itemType, API_ElevationNavItem);
}

TEST_F(ViewMap, CitireaNuLasaBlocuriVii) {
    // Gives this view settings of its own instead of named ones, which the reading lists under
    // `proprii`.
    gazda::control::SetariVedere(fatada, 0, true);
    // Scale and pen set have their save flags switched on, while the renovation filter and the
    // override combination are given by content alone. All four must appear in the reading.
    API_NavigatorView s{};
    s.saveDScale = true;
    s.drawingScale = 50;
    s.savePenSet = true;
    std::snprintf(s.penSetName, sizeof s.penSetName, "%s", "Color");
    s.renovationFilterGuid = gazda::control::FiltreRenovare({"Existent", "Propus"})[1];
    GS::ucsncpy(s.overrideCombination, GS::UniString("Tehnic").ToUStr(), 255);
    gazda::control::SetariVedereSalvate(parter, s);
    // Counted after the setup, which may allocate too. An equal count after reading means that the
    // memory taken for the views' settings was given back.
    std::size_t blocuri = gazda::control::BlocuriVii();
    std::string citit = Citit("view_map");
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
    EXPECT_EQ(citit,
              R"({"dosare":[["01 Planuri"],["01 Planuri","DTAC"]],"vederi":[{"id":")" + Guid(parter) +
                  R"(","nume":"Parter","ref":"0","dosar":["01 Planuri","DTAC"],"etaj":0,"scara":50,"set_creioane":"Color",)"
                  R"("filtru_renovare":"Propus","suprascrieri":"Tehnic"},{"id":")" +
                  Guid(fatada) + R"(","nume":"Fațada Sud","dosar":[],"proprii":["straturi","creioane","optiuni_vedere"]}]})");
    // The layout details list the same folders and views, so this reading is held to the same
    // count of live blocks.
    auto d = proba::Raspuns("planse_detalii");
    EXPECT_EQ(gazda::control::BlocuriVii(), blocuri);
    EXPECT_EQ(proba::Text(d["dosare_view_map"]), R"([["01 Planuri"],["01 Planuri","DTAC"]])");
    EXPECT_EQ(d["vederi_view_map"].Size(), 2u);
}

TEST_F(ViewMap, VederiModelSiRenovare) {
    EXPECT_EQ(
        Citit("vederi_model"),
        R"({"combinatii":[{"nume":"Construcție","activa":true},{"nume":"Prezentare","activa":false}],"stampilele_zonelor_ascunse":false})");
    auto p = proba::Schimba("vederi_model", R"("nume":"PREZENTARE")");
    EXPECT_EQ(Pregatit("vederi_model", R"("nume":"PREZENTARE")", "activeaza").op.propunere,
              "Opțiunile de vedere a modelului → „Prezentare”");
    // The refusal lists the valid names, so the next request can be put right without another
    // reading.
    EXPECT_EQ(Pregatit("vederi_model", R"("nume":"Alta")", "activeaza").refuz,
              "nu există combinația „Alta”; merg: Construcție, Prezentare");
    // The number 1 is not taken as true; the member counts as not given.
    EXPECT_EQ(Pregatit("vederi_model", R"("stampilele_zonelor_ascunse":1)").refuz,
              "la modificare dai `stampilele_zonelor_ascunse`: true / false (restul se schimbă în Archicad sau activând altă "
              "combinație)");
    EXPECT_EQ(proba::Schimba("vederi_model", R"("stampilele_zonelor_ascunse":true)").refuz, "");
    EXPECT_TRUE(gazda::control::StampileAscunse());
    // No current view.
    gazda::control::SeteazaFereastra(APIWind_LayoutID);
    EXPECT_EQ(Citit("vederi_model"),
              R"({"combinatii":[{"nume":"Construcție","activa":false},{"nume":"Prezentare","activa":false}]})");
    EXPECT_EQ(proba::Schimba("vederi_model", R"("stampilele_zonelor_ascunse":false)").refuz,
              "Archicad n-a dat vederea curentă (cod " + std::to_string(APIERR_NOTVIEW) + "); deschide un plan");
    (void)p;

    EXPECT_EQ(Citit("renovare"), R"({"filtrul_activ":"Existent","filtre":["Existent","Propus"]})");
    auto f = Pregatit("renovare", R"("filtru":"propus")", "activeaza_filtrul");
    // This proposal repeats the request's "propus", whereas the one for model view options shows
    // the project's spelling.
    EXPECT_EQ(f.op.propunere, "Filtrul de renovare activ → „propus”");
    EXPECT_EQ(Pregatit("renovare", R"("filtru":"X")", "activeaza_filtrul").refuz,
              "nu există filtrul de renovare „X”; merg: Existent, Propus");
}

TEST_F(ViewMap, StatutulDeRenovarePeElementeleNumarate) {
    proba::Proiect(R"("elemente":[{"tip":"line","guid":"00000000-0000-0000-0000-000000000001"},)"
                   R"({"tip":"line","guid":"00000000-0000-0000-0000-000000000002"},)"
                   R"({"tip":"line","guid":"00000000-0000-0000-0000-000000000003"}])");
    const API_Guid a = proba::G("00000000-0000-0000-0000-000000000001"), b = proba::G("00000000-0000-0000-0000-000000000002");
    // The selection is resolved during preparation: the Op keeps these two elements, and the
    // proposal the user agrees to counts them.
    gazda::control::Selecteaza({a, b});
    auto d = proba::Json(R"({"tip":"setare","sectiune":"renovare","actiune":"statut","statut":"demolat","selectia":true})");
    setari::Op op;
    ASSERT_EQ(setari::Pregateste(d, &op), "");
    EXPECT_EQ(op.propunere, "Statutul de renovare → demolat pe 2 elemente");
    gazda::control::Selecteaza({proba::G("00000000-0000-0000-0000-000000000003")});  // the user selects another
    // Makes the change fail for b alone. A partial failure is not an error for the whole
    // operation: the result stays empty and the note gives 1 of 2 together with the code.
    gazda::control::Esueaza("ACAPI_Element_Change", APIERR_REFUSED, 0, 1, b);
    std::string r;
    // Element changes have to run inside an undoable command. The lambda stores the message in r
    // and returns APIERR_CANCEL when there is one, so the host drops the step; with an empty
    // message the step is kept.
    ACAPI_CallUndoableCommand(GS::UniString("proba"),
                              [&] { return (r = setari::Aplica(d, &op)).empty() ? NoError : APIERR_CANCEL; });
    EXPECT_EQ(r, "");
    EXPECT_EQ(op.nota, "1 din 2 elemente schimbate (celelalte: cod " + std::to_string(APIERR_REFUSED) + ")");
    API_Element e{};
    e.header.guid = a;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(e.header.renovationStatus, API_DemolishedStatus);
    // This element was selected at the time of applying but not when the request was prepared, so
    // it must keep its status.
    e.header.guid = proba::G("00000000-0000-0000-0000-000000000003");
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_NE(e.header.renovationStatus, API_DemolishedStatus);

    // The limit is on the length of the list, not on distinct elements: one guid repeated 2000
    // times passes, and 2001 times is refused.
    for (int n : {2000, 2001}) {
        std::string guiduri;
        for (int i = 0; i < n; ++i) guiduri += std::string(i ? "," : "") + "\"00000000-0000-0000-0000-000000000001\"";
        auto p = Pregatit("renovare", R"("statut":"nou","guiduri":[)" + guiduri + "]", "statut");
        EXPECT_EQ(p.refuz, n == 2000 ? "" : "cel mult 2000 de elemente o dată") << n;
    }
    // The status is case-sensitive and is checked before the guids, so "Nou" is reported rather
    // than "x".
    EXPECT_EQ(Pregatit("renovare", R"("statut":"Nou","guiduri":["x"])", "statut").refuz, "`statut` e existent, nou sau demolat");
    // The text "true" is not the boolean true, so no elements have been named.
    EXPECT_EQ(Pregatit("renovare", R"("statut":"nou","selectia":"true")", "statut").refuz,
              "dai `guiduri` sau `selectia`: true (și omul are ceva selectat)");
}

class Detalii : public proba::Test {};

TEST_F(Detalii, PlanseCuHartieMasterSiDesene) {
    // The layout B3 has no paper of its own here and refers to the master B1, 420 by 297. Drawing
    // D1 has ratio 0 and a drawing scale of 0.01; D2 has neither and gets a link further down.
    std::string baze =
        R"({"tip":9,"guid":"00000000-0000-0000-0000-0000000000B1","nume":"A3","hartie":{"latime":420,"inaltime":297}},)"
        R"({"tip":5,"guid":"00000000-0000-0000-0000-0000000000B3","nume":"Plan","master":"00000000-0000-0000-0000-0000000000B1",)"
        R"("elemente":[{"tip":"drawing","guid":"00000000-0000-0000-0000-0000000000D1","ratio":0,"drawingScale":0.01},)"
        R"({"tip":"drawing","guid":"00000000-0000-0000-0000-0000000000D2"}]})";
    // With "Plan" this makes 250 layouts, 50 more than one answer lists.
    for (int i = 0; i < 249; ++i) {
        // The text takes 36 characters and a terminating zero. Numbers 1000 to 1248 keep four
        // digits, so the last group always has twelve.
        char g[40];
        std::snprintf(g, sizeof g, "00000000-0000-0000-0000-00000000%04d", 1000 + i);
        baze += std::string(R"(,{"tip":5,"guid":")") + g + R"(","nume":"P"})";
    }
    proba::Proiect(R"("baze":[)" + baze + "]");
    API_DrawingLinkInfo pdf{};
    pdf.linkType = API_DrawingLink_PDF;
    pdf.name = "releveu.pdf";
    gazda::control::LegaturaDesen(proba::G("00000000-0000-0000-0000-0000000000D2"), pdf);
    // Remembered because reading layouts can switch the current database; after both readings
    // below the user must be back where they were.
    API_DatabaseInfo inainte = gazda::control::BazaCurenta();

    auto d = proba::Raspuns("planse_detalii");
    // The list stops at 200, but `total` still counts all 250, and `trunchiat` tells the caller
    // that some are missing.
    EXPECT_EQ(d["planse"].Size(), 200u);
    EXPECT_EQ(d["total"].GetInt(), 250);
    EXPECT_TRUE(d["trunchiat"].GetBool());
    EXPECT_EQ(gazda::control::BazaCurenta().databaseUnId.elemSetId, inainte.databaseUnId.elemSetId);

    // Asking for a layout by guid gives that one alone, without the truncation mark, although the
    // project still has 250.
    d = proba::Raspuns("planse_detalii", R"({"planse":["00000000-0000-0000-0000-0000000000B3"]})");
    ASSERT_EQ(d["planse"].Size(), 1u) << proba::Text(d);
    const auto& p = d["planse"][0];
    EXPECT_STREQ(p["format"].GetString(), "A3 orizontal") << proba::Text(p);
    EXPECT_EQ(p["latime_mm"].GetDouble(), 420);
    EXPECT_STREQ(p["master"].GetString(), "A3");
    ASSERT_EQ(p["desene"].Size(), 2u);
    // The scale is the inverse of the stored factor: 1 / 0.01 = 100.
    EXPECT_EQ(p["desene"][0]["scara"].GetInt(), 100) << proba::Text(p);
    EXPECT_STREQ(p["desene"][1]["tip"].GetString(), "pdf");
    // A drawing linked to a PDF has no view behind it, so the member is left out.
    EXPECT_FALSE(p["desene"][1].HasMember("vedere_id"));
    EXPECT_FALSE(d.HasMember("trunchiat"));
    EXPECT_EQ(gazda::control::BazaCurenta().databaseUnId.elemSetId, inainte.databaseUnId.elemSetId);
}

TEST(Format, FoiAStandard) {
    struct Caz {
        double l, h;
        const char* format;
    };
    // A sheet may differ slightly from the standard size: 299.9 is 2.9 mm off 297 and still A3,
    // while 300 is 3 mm off and is not. Swapping the sides changes the orientation, not the
    // format.
    for (const Caz& c : {Caz{420, 297, "A3 orizontal"}, Caz{297, 420, "A3 vertical"}, Caz{299.9, 420, "A3 vertical"},
                         Caz{300, 420, "nestandard"}, Caz{841, 1189, "A0 vertical"}})
        EXPECT_EQ(planse::Format::Al(c.l, c.h), c.format) << c.l << "x" << c.h;
}

}  // namespace

namespace {

// The folders the read lists, as JSON text.
std::string Dosarele() {
    const std::string citit = proba::Citit("view_map");
    const std::size_t p = citit.find("\"dosare\":");
    // The list of paths ends at the first "]]", since inside it a path's "]" is followed by a
    // comma. The 2 includes both brackets, so at least one folder must exist. Without the member,
    // the whole reading is returned and shows up in the failed comparison.
    return p == std::string::npos ? citit : citit.substr(p, citit.find("]]", p) + 2 - p);
}

// A path made in an empty View Map reads back as it was asked, and asking for it again (in either
// spelling) changes nothing: the folder made first is not taken for the host's own top folder.
TEST_F(ViewMap, CaleaCerutaDeDouaOriSeCitesteCaCerutaSiNuSeDubleaza) {
    gazda::control::ProiectNou();
    struct Caz {
        std::string dosar;
        bool exista;
        std::string dosare;
    };
    // The cases run in order on one project and build on each other: the first creates both
    // folders, the next two ask for them again, and the last adds a second folder under the
    // existing "Velto".
    const std::vector<Caz> cazuri = {
        {R"(["Velto","Planuri"])", false, R"("dosare":[["Velto"],["Velto","Planuri"]])"},
        {R"(["Velto","Planuri"])", true, R"("dosare":[["Velto"],["Velto","Planuri"]])"},
        {R"("velto/planuri")", true, R"("dosare":[["Velto"],["Velto","Planuri"]])"},
        {R"("Velto/Fatade")", false, R"("dosare":[["Velto"],["Velto","Planuri"],["Velto","Fatade"]])"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.dosar);
        setari::Op op;
        op.actiune = "dosar";
        ASSERT_EQ(Aplicat(R"("dosar":)" + c.dosar, "dosar", &op), "");
        // A note is expected exactly when the path was already there; new folders produce none.
        EXPECT_EQ(!op.nota.empty(), c.exista) << op.nota;
        EXPECT_EQ(Dosarele(), c.dosare);
    }
}

// A view is given a whole name or none: a combination's name past what the view's record keeps is
// refused before anything changes. A combination or pen set a view names is not deleted from
// under it.
TEST_F(ViewMap, VedereaPastreazaNumeIntregiSiCeNumesteNuSeSterge) {
    std::string lung;
    for (int i = 0; i < 200; ++i) lung += "ă";  // 200 units, 400 bytes of UTF-8
    for (const auto& [tip, nume] : std::vector<std::pair<API_AttrTypeID, std::string>>{
             {API_LayerCombID, lung}, {API_LayerCombID, "Scurta"}, {API_PenTableID, "Color"}, {API_PenTableID, "Alb"}}) {
        // The attribute holds just a pointer to this string, so the string has to live until
        // ACAPI_Attribute_Create returns.
        GS::UniString u = raspuns::Uni(nume);
        API_Attribute a{};
        a.header.typeID = tip;
        a.header.uniStringNamePtr = &u;
        ASSERT_EQ(ACAPI_Attribute_Create(&a, nullptr), NoError) << nume;
    }
    // The name is measured in bytes, 200 letters of 2 bytes making 400, against the 255 a view can
    // store. The refusal already comes from preparation, and the check below confirms that the
    // view was not tied to any combination.
    EXPECT_EQ(Pregatit("view_map", R"("vedere":"parter","combinatie_straturi":")" + lung + "\"", "vedere").refuz,
              "combinația de straturi „" + lung +
                  "” are un nume de 400 de octeți, iar o vedere păstrează cel mult 255: ar rămâne cu un nume tăiat, care nu "
                  "numește nimic; scurtează-i numele întâi");
    EXPECT_FALSE(gazda::control::SetariSalvate(parter).saveLaySet);

    // The names are written straight into the view's saved settings, with their save flags on, so
    // the deletions below find a view that uses them.
    API_NavigatorView s{};
    s.saveLaySet = true;
    std::snprintf(s.layerCombination, sizeof s.layerCombination, "%s", "Scurta");
    s.savePenSet = true;
    std::snprintf(s.penSetName, sizeof s.penSetName, "%s", "Color");
    gazda::control::SetariVedereSalvate(parter, s);
    // A view refers to a combination by name, so deleting it would leave the view pointing at
    // nothing. The refusal names the view as reference plus name, "0 Parter", so the user can find
    // it.
    EXPECT_EQ(Pregatit("combinatii_straturi", R"("nume":"scurta")", "sterge").refuz,
              "nu se poate șterge combinația de straturi „Scurta”: o numește vederea „0 Parter”; dă-le întâi altă combinație "
              "(secțiunea view_map)");
    EXPECT_EQ(Pregatit("creioane", R"("set":"Color")", "sterge").refuz,
              "nu se poate șterge setul de creioane „Color”: îl numește vederea „0 Parter”; dă-le întâi alt set (secțiunea "
              "view_map)");
    EXPECT_EQ(Pregatit("creioane", R"("set":"Alb")", "sterge").refuz, "");  // no view names it
}

}  // namespace
