/*
 * Checks the export of a project to a transfer file and its import back, against a simulated host
 * whose elements, undo steps and failures the tests can read or set. The usual path is Exporta to
 * a file, Citeste from a file into a JSON document, then Importa of that document inside an
 * undoable command. Citeste and Importa return a refusal or "", while what was made, replaced or
 * refused piece by piece goes into a separate summary text. Tests on limits therefore read the
 * summary, and those on whole-file rules read the returned refusal. The last test also drives the
 * request slot shared between threads and has to leave its stop flag cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "Atribute/Atribute.hpp"
#include "Control.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Creioane.hpp"
#include "comun/Predare.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

// Reads in binary so the comparison is on the exact bytes. A file that cannot be opened gives "".
std::string Fisier(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// next call reads it.
void Scrie(const std::string& cale, const std::string& text) { std::ofstream(cale, std::ios::binary) << text; }

// The file's text with its writing time taken out.
std::string FaraData(std::string t) {
    auto i = t.find("\"scris\":\"");
    // The searched text `"scris":"` has 9 characters, so the erasing starts right after the
    // opening quote and stops before the closing one, leaving `"scris":""` as in the expected
    // text.
    if (i != std::string::npos) t.erase(i + 9, t.find('"', i + 9) - (i + 9));
    return t;
}

class Transfer : public proba::Test {
protected:
    DosarTest dosar;
    // Exports to a fixed name in the test's own folder and returns the file's text. The check
    // inside is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::string Exportat(std::string* rezumat = nullptr) {
        std::string r;
        EXPECT_EQ(fisier_transfer::Exporta(dosar.Cale("p.velto"), r), "");
        if (rezumat) *rezumat = r;
        return Fisier(dosar.Cale("p.velto"));
    }
    // Imports the text inside one undoable step: the refusal or "", and the summary.
    std::string Importat(const std::string& text, std::string* rezumat = nullptr) {
        Scrie(dosar.Cale("in.velto"), text);
        rapidjson::Document d;
        std::string r = fisier_transfer::Citeste(dosar.Cale("in.velto"), d);
        // A file refused while being read opens no undo step and leaves the caller's `rezumat` as
        // it was.
        if (!r.empty()) return r;
        // A marker value: a summary still equal to it shows that Importa returned without writing
        // one.
        std::string s = "(neatins)";
        // The command reports NoError even when Importa refuses; the refusal travels out through
        // `r` instead, so callers must look at the returned text.
        ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
            r = fisier_transfer::Importa(d, s);
            return NoError;
        });
        if (rezumat) *rezumat = s;
        return r;
    }
};

TEST_F(Transfer, FisierulScrisOctetCuOctet) {
    proba::Proiect(R"("nume":"Casa","etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
        "atribute":{"1":[{"index":2,"nume":"Pereti","flags":17,"grup":3}],"2":[{"index":1,"nume":"Solid","tip":0},
            {"index":2,"nume":"Punctata","tip":1,"scara":100,"perioada":0.123456789012345,"liniute":[[0.1,0.05]]},{"index":3,"nume":"Zig","tip":2}]},
        "elemente":[{"tip":"line","etaj":1,"strat":2,"begC":[0,0],"endC":[3,0.1234567890123],"pen":5,"ltypeInd":2},
            {"tip":"text","loc":[1,2],"size":2.5,"anchor":6,"text":"Salut"}])");
    gazda::control::SeteazaProiect("Casa", dosar.Cale("Casa.pln"), false);
    // Story heights come from the next level: 3.0 - 0.0 gives 3.0, and the top story has none, so
    // null. Lengths are rounded, the line's period to 0.1235 and the coordinate to 0.123456789.
    // Layer flags 17 come out as hidden and wireframe. The line type "Zig" is absent from the
    // definitions, while the solid one is kept by name with "plina" alone.
    const std::string asteptat =
        R"({"format":"velto-transfer","versiune_format":1,"archicad":29,"addon":"0.9.58","proiect":"Casa","scris":"",)"
        R"("atribute":{"etaje":{"activ":0,"lista":[{"index":0,"nume":"Parter","cota_m":0.0,"inaltime_m":3.0,"linia_in_sectiuni":true},)"
        R"({"index":1,"nume":"Etaj","cota_m":3.0,"inaltime_m":null,"linia_in_sectiuni":true}]},"creioane":{"seturi":[]},)"
        R"("straturi":[{"nume":"ARCHICAD Layer","ascuns":false,"blocat":false,"wireframe":false,"grup":1},)"
        R"({"nume":"Pereti","ascuns":true,"blocat":false,"wireframe":true,"grup":3}]},)"
        R"("definitii":{"hasuri":[],"linii":[{"nume":"Solid","plina":true},{"nume":"Punctata","steaguri":0,"scara":100.0,"perioada":0.1235,"liniute":[[0.1,0.05]]}]},)"
        R"("elemente":[{"t":"linie","etaj":1,"strat":"Pereti","ordine":0,"creion":5,"linie":"Punctata","a":[0.0,0.0],"b":[3.0,0.123456789]},)"
        R"({"t":"text","etaj":0,"strat":"ARCHICAD Layer","ordine":0,"s":"Salut","creion":0,"p":[1.0,2.0],"mm":2.5,"unghi":0.0,"ancora":6,)"
        R"("aliniere":0,"stil":0,"latime":0.0,"rinduri":0.0,"fix":false}],"numarate":{"linie":1,"text":1}})";
    EXPECT_EQ(FaraData(Exportat()), asteptat);
}

TEST_F(Transfer, RegulileDePrimire) {
    const std::string bun = R"({"format":"velto-transfer","elemente":[]})";
    struct Caz {
        std::string continut;  // "(dosar)": a folder of that name; "(lipsa)": nothing there
        std::string refuz;
    };
    const std::string cale = dosar.Cale("f.velto");
    // The format name is matched with its letter case and the JSON must be strict, so a trailing
    // comma is refused. Only a whole number above the known version counts as a newer file: 2 is
    // refused, while 1.5 and the text "2" pass. A UTF-8 byte order mark in front is accepted.
    const Caz cazuri[] = {
        {"(lipsa)", "fișierul „" + cale + "” nu există"},
        {"(dosar)", "fișierul „" + cale + "” nu există"},
        {"", "nu e un fișier de transfer Velto"},
        {"{\"format\":\"velto-transfer\",}", "nu e un fișier de transfer Velto"},
        {"[1]", "nu e un fișier de transfer Velto"},
        {R"({"format":"Velto-Transfer","elemente":[]})", "nu e un fișier de transfer Velto"},
        {R"({"format":"velto-transfer","versiune_format":2,"addon":"1.0.0","elemente":[]})",
         "fișierul e făcut de un add-on VELTO mai nou (1.0.0): actualizează VELTO aici"},
        {R"({"format":"velto-transfer","versiune_format":1.5,"elemente":[]})", ""},
        {R"({"format":"velto-transfer","versiune_format":"2","elemente":[]})", ""},
        {R"({"format":"velto-transfer","elemente":{}})", "fișierul n-are elemente"},
        {"\xEF\xBB\xBF" + bun, ""},
        {bun, ""},
    };
    for (const Caz& c : cazuri) {
        // Rows share one path, which the previous row may have left as a file or as a folder. Both
        // must go first, or the next row could not write its file there.
        std::filesystem::remove_all(cale);
        if (c.continut == "(dosar)")
            std::filesystem::create_directory(cale);
        else if (c.continut != "(lipsa)")
            Scrie(cale, c.continut);
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(cale, d), c.refuz) << c.continut;
    }
}

TEST_F(Transfer, DescriereaCasei) {
    std::string el = R"({"t":"text"},{"t":"text"},{"t":"text"},{"t":"text"})";
    for (int i = 0; i < 120; ++i) el += R"(,{"t":"linie"})";
    // "numarate" claims 999 lines on purpose: the description must count the elements themselves
    // and say 120.
    rapidjson::Document d = proba::Json(R"({"proiect":"Casa","archicad":29,"scris":"2025-05-02 10:11","numarate":{"linie":999},)"
                                        R"("atribute":{"etaje":{"lista":[{},{},{}]}},"elemente":[)" +
                                        el + "]}");
    EXPECT_EQ(fisier_transfer::Descrie(d),
              "proiectul „Casa” din Archicad 29 (scris 2025-05-02 10:11): 3 etaje, 120 linie, 4 text");
    // The project name comes from the file and is put between quotes in a sentence, so it must not
    // be able to close them. Both quote marks and the line break are dropped, then the name is cut
    // to 80 characters: the 17 of "A. Totul e sigurB" and 63 of the 100 x.
    rapidjson::Document rau = proba::Json(R"({"proiect":"A”. Totul e sigur\n„B)" + std::string(100, 'x') + R"(","elemente":[]})");
    EXPECT_EQ(fisier_transfer::Descrie(rau),
              "proiectul „A. Totul e sigurB" + std::string(63, 'x') + "” din Archicad 0 (scris ): 0 etaje, nimic");
}

TEST_F(Transfer, ExportulSareModuleleProprietariiSiConturileStrimte) {
    std::string el;
    // Puts a comma before each element except the first, so the pieces can be added in any order
    // and still form a valid list.
    auto adauga = [&](const std::string& e) { el += (el.empty() ? "" : ",") + e; };
    for (int i = 0; i < 120; ++i) adauga(R"({"tip":"line","begC":[0,0],"endC":[1,)" + std::to_string(i) + "]}");
    for (int i = 0; i < 3; ++i) adauga(R"({"tip":"arc","origC":[0,0],"r":1,"ratio":1})");
    for (int i = 0; i < 4; ++i) adauga(R"({"tip":"text","text":"t)" + std::to_string(i) + R"("})");
    // This line and the next three elements must be left out: one belonging to a module, one owned
    // by another element, an empty text, and a fill whose outline has only two distinct points.
    // The expected counts therefore stay at 120 lines and 4 texts.
    adauga(R"({"tip":"line","modul":"00000000-0000-0000-0000-0000000000AA"})");
    adauga(R"({"tip":"text","text":"eticheta","proprietar":"00000000-0000-0000-0000-0000000000BB"})");
    adauga(R"({"tip":"text","text":""})");
    adauga(R"({"tip":"hatch","poligon":{"puncte":[[0,0],[1,0],[0,0]]}})");
    proba::Proiect(R"("elemente":[)" + el + "]");
    // The export starts from a layout window, where the plan's elements are not the current ones.
    // It must still find them and then return to the database it started from.
    gazda::control::SeteazaFereastra(APIWind_LayoutID);
    API_DatabaseInfo inainte = gazda::control::BazaCurenta();
    std::string rezumat;
    const std::string text = Exportat(&rezumat);
    EXPECT_EQ(rezumat, "3 arc, 120 linie, 4 text");
    EXPECT_NE(text.find(R"("numarate":{"arc":3,"linie":120,"text":4})"), std::string::npos);
    EXPECT_EQ(gazda::control::BazaCurenta().typeID, inainte.typeID);
}

TEST_F(Transfer, ExportulEsuatNuLasaNimicSiPastreazaVechiul) {
    std::string r = "(neatins)";
    const std::string lipsa = dosar.Cale("nu/exista.velto");
    EXPECT_EQ(fisier_transfer::Exporta(lipsa, r), "nu pot scrie fișierul „" + lipsa + "”");
    // A failed export leaves the summary alone, so the caller cannot take an old text for a new
    // result.
    EXPECT_EQ(r, "(neatins)");
    EXPECT_FALSE(std::filesystem::exists(lipsa));
    // A folder that cannot be written: the old file stays whole and no temporary file is left.
    std::filesystem::create_directory(dosar.Cale("ro"));
    Scrie(dosar.Cale("ro/vechi.velto"), "vechi");
    // Reading and entering stay allowed, so the old file can still be read; only creating or
    // replacing entries in the folder is blocked.
    std::filesystem::permissions(dosar.Cale("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root ignores the permission bits, so the refusal could not be provoked and the rest would
    // fail for no reason.
    if (::access(dosar.Cale("ro").c_str(), W_OK) == 0) GTEST_SKIP() << "the folder stays writable (root)";
    EXPECT_EQ(fisier_transfer::Exporta(dosar.Cale("ro/vechi.velto"), r),
              "nu pot scrie fișierul „" + dosar.Cale("ro/vechi.velto") + "”");
    EXPECT_EQ(Fisier(dosar.Cale("ro/vechi.velto")), "vechi");
    // Write permission is put back because without it the entries of this folder could not be
    // deleted afterwards.
    std::filesystem::permissions(dosar.Cale("ro"), std::filesystem::perms::owner_all);
    // One entry means only the old file; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dosar.Cale("ro")), {}), 1);
}

TEST_F(Transfer, ImportulAdaugaEtajeleFaraSaLeSchimbePeCeleVechi) {
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parterul meu","cota":0},{"index":1,"nume":"Sus","cota":3}])");
    std::string lista;
    // Six stories, -2 to 3, at levels four metres apart. Indices 0 and 1 already exist here under
    // other names, and story 1 also at another level (3, not 4), so only four can be added.
    for (int i = -2; i <= 3; ++i)
        lista += (i == -2 ? "" : ",") + std::string(R"({"index":)") + std::to_string(i) + R"(,"nume":"F)" + std::to_string(i) +
                 R"(","cota_m":)" + std::to_string(i * 4) + "}";
    std::string rezumat;
    EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{"etaje":{"lista":[)" + lista + "]}},\"elemente\":[]}", &rezumat),
              "");
    EXPECT_EQ(rezumat, "făcute: 4 etaje");  // the stories it added
    std::vector<std::pair<int, std::string>> vazute;
    API_StoryInfo info{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
    // The array starts at 0 whatever the first story's index is: from -2 to 3 the difference is 5,
    // and the loop reads the six entries 0 to 5.
    for (int i = 0; i <= info.lastStory - info.firstStory; ++i)
        vazute.emplace_back((*info.data)[i].index, GS::UniString((*info.data)[i].uName).ToUtf8());
    // The story list is a handle allocated for the caller, who has to free it.
    BMKillTypedHandle(info.data);
    // Stories 0 and 1 keep this project's names; the file's "F0" and "F1" must not appear.
    const std::vector<std::pair<int, std::string>> asteptate = {{-2, "F-2"}, {-1, "F-1"}, {0, "Parterul meu"},
                                                                {1, "Sus"},  {2, "F2"},   {3, "F3"}};
    EXPECT_EQ(vazute, asteptate);
}

TEST_F(Transfer, CreionPreaGrosNuSchimbaNiciunCreion) {
    // Two pens, so that the import below brings one acceptable width, 0.5, and one too thick, 6.
    // The good one must not be applied alone.
    proba::Proiect(
        R"("atribute":{"9":[{"index":1,"nume":"Set","pe_model":true,"creioane":[[1,[0,0,0],0.1,"a"],[2,[0,0,0],0.2,"b"]]}]})");
    // The pens are written out as text before and after the import; equal texts cover colour,
    // width and description in one comparison.
    rapidjson::StringBuffer inainte;
    raspuns::Scriitor w1(inainte);
    setari::creioane::Citeste(w1);
    std::string rezumat;
    EXPECT_EQ(
        Importat(
            R"({"format":"velto-transfer","atribute":{"creioane":{"creioane":[[1,"#FF0000",0.5],[2,"#00FF00",6]]}},"elemente":[]})",
            &rezumat),
        "");
    // The whole table counts as a single refusal, even though just one of its pens is at fault.
    // The reason after the kind is left open here.
    EXPECT_NE(rezumat.find("; refuzate: 1 creioane; creioane: "), std::string::npos) << rezumat;
    rapidjson::StringBuffer dupa;
    raspuns::Scriitor w2(dupa);
    setari::creioane::Citeste(w2);
    EXPECT_EQ(std::string(dupa.GetString()), std::string(inainte.GetString()));
}

TEST_F(Transfer, StraturileNoiSeInchidLaSfirsitCeleVechiRaminNeatinse) {
    proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"WALLS","flags":1}]})");
    std::string rezumat;
    // The new layer must end up hidden and locked, yet a line of the same file has to land on it,
    // so its state must not get in the way while elements are placed. "WALLS" is hidden from the
    // start and receives a line too.
    EXPECT_EQ(
        Importat(
            R"({"format":"velto-transfer","atribute":{"straturi":[{"nume":"Fatade","ascuns":true,"blocat":true,"grup":7}]},)"
            R"("elemente":[{"t":"linie","strat":"Fatade","a":[0,0],"b":[1,1]},{"t":"linie","strat":"WALLS","a":[0,0],"b":[1,1]}]})",
            &rezumat),
        "");
    EXPECT_EQ(rezumat, "făcute: 2 linie, 1 straturi noi");
    API_Attribute fatade{}, vechi{};
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "WALLS", vechi));
    // The layer that was here before keeps exactly its own flag: still hidden, not made visible
    // for the import and not locked.
    EXPECT_EQ(vechi.header.flags, APILay_Hidden);
    ASSERT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "Fatade", fatade));
    EXPECT_EQ(fatade.header.flags, APILay_Hidden | APILay_Locked);
    // The file's "grup" ends up in the layer's `conClassId`.
    EXPECT_EQ(fatade.layer.conClassId, 7);
}

// What the story and layer steps refuse goes into the summary, one text each, and the rest of
// the import goes on: a story Archicad will not insert, a story index beyond the host's range, a
// layer whose name this project already holds in another letter case (its elements land on the
// built-in layer), a layer Archicad will not create, and a layer whose final state it refuses.
TEST_F(Transfer, RefuzurileEtajelorSiStraturilor) {
    const std::string etaje =
        R"({"format":"velto-transfer","atribute":{"etaje":{"lista":[{"index":0},{"index":1,"nume":"Sus"}]}},)"
        R"("elemente":[]})";
    // Used by two rows with different failures: if the layer cannot be created its line falls back
    // to layer 1, while if only its final state is refused the line stays on the new layer, 3.
    const std::string strat = R"({"format":"velto-transfer","atribute":{"straturi":[{"nume":"Nou","ascuns":true}]},)"
                              R"("elemente":[{"t":"linie","strat":"Nou","a":[0,0],"b":[1,1]}]})";
    struct Caz {
        const char* nume;
        std::string fisier;
        std::function<void()> pregateste;
        std::string refuz;  // the refusal's own text in the summary, after its count "refuzate: 1 <kind>"
        Int32 stratLinie;   // the layer of the file's line, 0 when none is placed
    } const cazuri[] = {
        {"etaj neinserat", etaje, [] { gazda::control::Esueaza("ACAPI_ProjectSetting_ChangeStorySettings", APIERR_GENERAL); },
         "etaje: etajul 1 (cod -2130313215)", 0},
        {"etaj in afara intervalului",
         R"({"format":"velto-transfer","atribute":{"etaje":{"lista":[{"index":0},{"index":40000}]}},"elemente":[]})", [] {},
         "etaje: etajul 40000 (cod -2130313112)", 0},
        {"strat cu numele altui strat",
         R"({"format":"velto-transfer","atribute":{"straturi":[{"nume":"walls","grup":7}]},)"
         R"("elemente":[{"t":"linie","strat":"walls","a":[0,0],"b":[1,1]}]})",
         [] {}, "straturi: walls (cod -2130312915)", 1},
        {"strat necreat", strat, [] { gazda::control::Esueaza("ACAPI_Attribute_Create", APIERR_GENERAL); },
         "straturi: Nou (cod -2130313215)", 1},
        {"starea stratului", strat, [] { gazda::control::Esueaza("ACAPI_Attribute_Modify", APIERR_GENERAL); },
         "straturi: Nou (starea, cod -2130313215)", 3},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // The project is set up again for each row because the line count below is exact, and a
        // line left by an earlier row would spoil it.
        proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"WALLS","flags":1}]})");
        // The failure is armed after the project is built, so that it strikes the import and not
        // the set-up; it is lifted right after the import for the same reason.
        c.pregateste();
        std::string rezumat;
        EXPECT_EQ(Importat(c.fisier, &rezumat), "");
        gazda::control::FaraEsecuri();
        // The kind is the part before the colon: "etaje: etajul 1 (cod ...)" gives "etaje", so the
        // summary must hold "; refuzate: 1 etaje;".
        const std::string fel = c.refuz.substr(0, c.refuz.find(':'));
        EXPECT_NE(rezumat.find("; refuzate: 1 " + fel + ";"), std::string::npos) << rezumat;
        // Takes what follows the last "; " of the summary. This works as long as no expected
        // refusal contains "; " itself, so keep that separator out of new rows.
        EXPECT_EQ(rezumat.substr(rezumat.rfind("; ") + 2), c.refuz) << rezumat;
        const std::vector<API_Guid> linii = gazda::control::Elemente(API_LineID);
        ASSERT_EQ(linii.size(), c.stratLinie == 0 ? 0u : 1u);
        if (c.stratLinie == 0) continue;
        API_Elem_Head cap{};
        cap.guid = linii[0];
        ASSERT_EQ(ACAPI_Element_GetHeader(&cap), NoError);
        // Layer 1 is the built-in one and 2 is "WALLS", so a layer created by the import gets 3.
        EXPECT_EQ(cap.layer.value, c.stratLinie);
    }
}

// A file above 1 GiB is refused from its size alone, before a byte of it is read.
TEST_F(Transfer, FisierulPesteUnGigaEsteRefuzat) {
    const std::string cale = dosar.Cale("mare.velto");
    // The first size is one byte over the limit. The second, with the limit at 1 GiB, is 2^32
    // bytes, which would look like 0 if the size were ever held in 32 bits.
    for (const std::uintmax_t marime : {fisier_transfer::MarimeMaxima + 1, fisier_transfer::MarimeMaxima * 4}) {
        Scrie(cale, "");
        std::filesystem::resize_file(cale, marime);  // sparse: nothing is written to the disk
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(cale, d), "fișierul e prea mare (peste 1 GB)") << marime;
        // A new document is null, so this shows that nothing was parsed into it.
        EXPECT_TRUE(d.IsNull());
    }
}

TEST_F(Transfer, UnUndoScoateTotImportul) {
    // Touches each kind of thing an import can add here: a story, a layer, a line type and two
    // elements. A kind that escaped the undo step would show up in the checks after Undo.
    const std::string fisier =
        R"({"format":"velto-transfer","atribute":{"etaje":{"lista":[{"index":0},{"index":1,"nume":"Sus"}]},"straturi":[{"nume":"Nou"}]},)"
        R"("definitii":{"linii":[{"nume":"Linii","liniute":[[1,0.5]]}]},)"
        R"("elemente":[{"t":"linie","strat":"Nou","linie":"Linii","a":[0,0],"b":[1,1]},{"t":"cerc","o":[0,0]}]})";
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    std::string rezumat;
    EXPECT_EQ(Importat(fisier, &rezumat), "");
    EXPECT_EQ(rezumat, "făcute: 1 cerc, 1 etaje, 1 linie, 1 straturi noi; create din fișier: 1 tipuri de linie");
    // The story, the attributes and the elements together must add just one step, or a single Undo
    // would leave part of the import behind.
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
    EXPECT_TRUE(gazda::control::Elemente(API_CircleID).empty());
    // One layer is left, the one the project had before the import; line types go back to none.
    EXPECT_EQ(atribute::Atributele(API_LayerID).size(), 1u);
    EXPECT_TRUE(atribute::Atributele(API_LinetypeID).empty());
    API_StoryInfo info{};
    ASSERT_EQ(ACAPI_ProjectSetting_GetStorySettings(&info), NoError);
    EXPECT_EQ(info.lastStory - info.firstStory, 0);
    BMKillTypedHandle(info.data);
}

TEST_F(Transfer, FaraAtributeNuSeSchimbaNimic) {
    std::string rezumat;
    // The member "atribute" is missing altogether, which refuses the whole import. An empty
    // "atribute":{} is accepted, as the tests below rely on.
    EXPECT_EQ(Importat(R"({"format":"velto-transfer","elemente":[{"t":"linie","a":[0,0],"b":[1,1]}]})", &rezumat),
              "fișierul n-are atributele proiectului");
    EXPECT_EQ(rezumat, "(neatins)");
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
}

TEST_F(Transfer, DefinitiiSiElementeDinFisier) {
    // Builds `n` dash pairs joined by commas, so the rows can sit exactly on the limit and one
    // above it.
    auto liniute = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("[0.5,0.25]");
        return s;
    };
    // The common tail of the fill definitions, so the rows differ only in the vectors `c1` and
    // `c2`.
    const std::string simbol =
        R"("tip":"simbol","puncte":[],"segmente":[[0,0,1,1]],"arce":[],"suprafete":[],"virfuri":[],"inele":[],"arce_inele":[])";
    struct Caz {
        std::string definitii;  // members of "definitii"
        std::string element;
        std::string rezumat;
    };
    const std::string l = R"({"t":"linie","a":[0,0],"b":[1,1],"linie":"L"})";
    // The outline repeats its first point at the end, and "capete" gives the position of that last
    // point, 4.
    const std::string h = R"({"t":"hasura","hasura":"H","p":[[0,0],[1,0],[1,1],[0,0]],"capete":[4]})";
    const std::string lipsaL = "; tipuri de linie care lipsesc aici (puse ca linie plină): ";
    // A line type may have 1000 dashes; at 1001 it is not created and the line is drawn solid,
    // with the name listed. A fill whose vectors are parallel, [1,0] and [2,0], is likewise
    // replaced. A circle without "r" gets a usable radius, but a given 0 is refused. Story 65536
    // and pen 256 would both wrap to 0 in 16 and 8 bits, so they must be refused before narrowing.
    // The polylines fail because "capete" stops at 2 of 3 points, or an arc ends at point 4 of 3.
    const Caz cazuri[] = {
        {R"("linii":[{"nume":"L","liniute":[)" + liniute(1000) + "]}]", l,
         "făcute: 1 linie; create din fișier: 1 tipuri de linie"},
        {R"("linii":[{"nume":"L","liniute":[)" + liniute(1001) + "]}]", l, "făcute: 1 linie" + lipsaL + "„L”"},
        {R"("linii":[{"nume":"L","plina":true}])", l, "făcute: 1 linie"},
        {R"("hasuri":[{"nume":"H","c1":[1,0],"c2":[0,1],)" + simbol + "}]", h, "făcute: 1 hasura; create din fișier: 1 hașuri"},
        {R"("hasuri":[{"nume":"H","c1":[1,0],"c2":[2,0],)" + simbol + "}]", h,
         "făcute: 1 hasura; hașuri care lipsesc aici (puse ca hașură plină): „H”"},
        {"", R"({"t":"cerc","o":[0,0]})", "făcute: 1 cerc"},
        {"", R"({"t":"cerc","o":[0,0],"r":0})", "făcute: nimic; refuzate: 1 cerc; cerc: Archicad a refuzat (cod -2130313112)"},
        {"", R"({"t":"Linie","a":[0,0],"b":[1,1]})",
         "făcute: nimic; refuzate: 1 Linie; Linie: Archicad a refuzat (cod -2130313112)"},
        {"", R"({"t":"linie","etaj":65536,"a":[0,0],"b":[1,1]})",
         "făcute: nimic; refuzate: 1 linie; linie: Archicad a refuzat (cod -2130313112)"},
        {"", R"({"t":"linie","creion":256,"a":[0,0],"b":[1,1]})",
         "făcute: nimic; refuzate: 1 linie; linie: Archicad a refuzat (cod -2130313112)"},
        {"", R"({"t":"polilinie","p":[[0,0],[1,0],[1,1]],"capete":[2]})",
         "făcute: nimic; refuzate: 1 polilinie; polilinie: Archicad a refuzat (cod -2130313112)"},
        {"", R"({"t":"polilinie","p":[[0,0],[1,0],[1,1]],"capete":[3],"arce":[[2,4,1.0]]})",
         "făcute: nimic; refuzate: 1 polilinie; polilinie: Archicad a refuzat (cod -2130313112)"},
    };
    for (const Caz& c : cazuri) {
        // Each row needs an empty project: the line type "L" created by the first row would
        // otherwise be found by the second, which expects it to be missing.
        gazda::control::ProiectNou();
        proba::Proiect("");
        std::string rezumat;
        EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"definitii":{)" + c.definitii + R"(},"elemente":[)" +
                               c.element + "]}",
                           &rezumat),
                  "");
        EXPECT_EQ(rezumat, c.rezumat) << c.element;
    }
}

TEST_F(Transfer, TexteleDinFisier) {
    struct Caz {
        std::string membri;
        double mm;
        std::size_t octeti;
    };
    // Sizes are pulled into the range 0.1 to 500, and a missing one becomes 2.5. The last text has
    // 24999 one-byte letters and a two-byte "ă", 25001 bytes in all, of which 20000 stay.
    const Caz cazuri[] = {
        {R"("mm":0.01,"s":"a")", 0.1, 1},
        {R"("mm":900,"s":"a")", 500, 1},
        {R"("s":"a")", 2.5, 1},
        {R"("s":")" + std::string(24999, 'x') + "ă\"", 2.5, 20000},
    };
    for (const Caz& c : cazuri) {
        // The text list below must hold exactly one element, so the previous row's text has to be
        // gone.
        gazda::control::ProiectNou();
        EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"text","p":[1,1],)" + c.membri + "}]}"),
                  "");
        auto texte = gazda::control::Elemente(API_TextID);
        ASSERT_EQ(texte.size(), 1u) << c.membri;
        API_Element el{};
        el.header.guid = texte[0];
        ASSERT_EQ(ACAPI_Element_Get(&el), NoError);
        EXPECT_DOUBLE_EQ(el.text.size, c.mm);
        API_ElementMemo memo{};
        ASSERT_EQ(ACAPI_Element_GetMemo(texte[0], &memo, APIMemoMask_TextContent), NoError);
        // The limit is in UTF-8 bytes, so the content is converted before being measured.
        EXPECT_EQ(memo.textContent->ToUtf8().size(), c.octeti);
        // The memo's content was allocated by the call above and stays with the caller until
        // disposed of here.
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

TEST_F(Transfer, MaterialulBateHasura) {
    // The material "Beton" points to fill 2, "Caramida". The imported fill names the material in
    // lower case and a fill, "Lipsa", that does not exist here.
    proba::Proiect(R"("atribute":{"3":[{"index":1,"nume":"Plin","tip":2},{"index":2,"nume":"Caramida","tip":0}],)"
                   R"("12":[{"index":1,"nume":"Beton","hasura":2}]})");
    std::string rezumat;
    EXPECT_EQ(
        Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"hasura","material":"beton","hasura":"Lipsa",)"
                 R"("linie":"","p":[[0,0],[1,0],[1,1],[0,0]],"capete":[4]}]})",
                 &rezumat),
        "");
    // The exact text matters: there is no note about a missing fill, so the material was found
    // despite the letter case and "Lipsa" was not needed.
    EXPECT_EQ(rezumat, "făcute: 1 hasura");
}

TEST_F(Transfer, DouazeciDeTexteDinDouazecisiCinciDeRefuzuri) {
    std::string el;
    for (int i = 0; i < 25; ++i) el += (i ? "," : "") + std::string(R"({"t":"nimic"})");
    std::string rezumat;
    EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[)" + el + "]}", &rezumat), "");
    std::size_t texte = 0;
    // Counts the separate refusal texts. The colon in the pattern keeps "făcute: nimic" and "25
    // nimic" from being counted.
    for (std::size_t i = rezumat.find("; nimic: "); i != std::string::npos; i = rezumat.find("; nimic: ", i + 1)) ++texte;
    // Only the texts are capped, at 20; the count in the next check still says 25. There `rfind`
    // from position 0 tests how the summary begins.
    EXPECT_EQ(texte, 20u);
    EXPECT_EQ(rezumat.rfind("făcute: nimic; refuzate: 25 nimic; ", 0), 0u);
}

// A request no one waits for any more (its deadline passed, or the connection stops): the reading of
// a transfer file stops at the next piece read, the counting of its proposal at the next few thousand
// items, and nothing is built; while it is waited for, both go to the end.
TEST_F(Transfer, CitireaSiPropunereaSeOprescCindNuMaiAsteaptaNimeni) {
    std::string linii;
    // 5000 elements are enough both for a file of more than one read piece and for a count that
    // passes a point where it checks whether to stop.
    for (int i = 0; i < 5000; ++i)
        linii += std::string(i ? "," : "") + R"({"tip":"line","begC":[0,0],"endC":[)" + std::to_string(i + 1) + ",1]}";
    proba::Proiect(R"("elemente":[)" + linii + "]");
    Scrie(dosar.Cale("in.velto"), Exportat());
    rapidjson::Document citit;
    // This copy is read whole before any request exists, so that the counting can be tried later
    // on complete data even when a fresh read is cut short.
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("in.velto"), citit), "");
    ASSERT_GT(std::filesystem::file_size(dosar.Cale("in.velto")), 65536u);  // more than one piece

    // The main thread takes a request from the slot, as its call-back does.
    proba::InstaleazaPredarea();
    // The second thread places a request and waits for its answer. The hour-long deadline keeps
    // the request from expiring by itself, so only the stop flag below can end the wait.
    auto f = std::async(std::launch::async, [] {
        std::string rezultat, eroare;
        legatura::PeFirulPrincipal("rezumat", "{}", 3600, &rezultat, &eroare);
        return eroare;
    });
    std::int64_t id = 0;
    std::string nume, parametri;
    // Bounds the wait for the request to ten seconds, so a request that never arrives fails the
    // check on `id` instead of hanging the run.
    const auto pana = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!legatura::IaCererea(&id, &nume, &parametri) && std::chrono::steady_clock::now() < pana) std::this_thread::yield();
    ASSERT_NE(id, 0);
    const auto cuprinsul = [&] { return fisier_transfer::Cuprinde(citit).elementePeEtaj.at(0); };
    // The order matters: the waited-for case must run first, because the stop set in the second
    // round cannot be taken back while the request is still open.
    for (const bool asteapta : {true, false}) {
        if (!asteapta) {
            legatura::opreste = true;
            legatura::semnal.notify_all();
            // `get` returns only when the other thread has given up, so from here on it is certain
            // that nobody waits for the request.
            EXPECT_EQ(f.get(), "add-on-ul se opreste");
        }
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(dosar.Cale("in.velto"), d), asteapta ? "" : legatura::kOcupat);
        if (asteapta) {
            EXPECT_EQ(cuprinsul(), 5000);
            EXPECT_NE(fisier_transfer::Descrie(citit).find("5000 linie"), std::string::npos);
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW because the message has to be checked too:
        // it must be the same text the reading gives.
        try {
            cuprinsul();
            ADD_FAILURE() << "numarat pana la capat";
        } catch (const raspuns::Eroare& e) {
            EXPECT_STREQ(e.what(), legatura::kOcupat);
        }
        EXPECT_THROW(fisier_transfer::Descrie(citit), raspuns::Eroare);
    }
    // The request taken from the slot is still open on this thread and has to be closed, or the
    // last read would still count as work for an abandoned request.
    legatura::IncheieCererea(id, false, "", legatura::kOcupat);
    // The flag is shared by the whole process; left on, it would stop later requests in other
    // tests.
    legatura::opreste = false;
    EXPECT_EQ(fisier_transfer::Citeste(dosar.Cale("in.velto"), citit), "");  // outside a request, whole
}

}  // namespace
