// The title-block master: its sheet, frame and title block, the Project Info fields it fills, and
// what it leaves when Archicad refuses part of it.
#include <algorithm>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using gazda::control::Esueaza;

class Cartus : public proba::Test {
protected:
    // Loads the standard Project Info fields. A test that needs a different set starts over with
    // ProiectNou first.
    void SetUp() override {
        Test::SetUp();
        gazda::control::AutoTexteDeBaza();
    }

    static std::string Ruleaza(const std::string& json, modelare::Op* op) { return proba::RuleazaOperatia(json, op); }

    // The list gives only ids; the name comes from a second call that finds the master by typeID
    // and databaseUnId, so both are set before it.
    static std::vector<API_DatabaseInfo> Mastere() {
        GS::Array<API_DatabaseUnId> ids;
        EXPECT_EQ(ACAPI_Database_GetMasterLayoutDatabases(&ids), NoError);
        std::vector<API_DatabaseInfo> r;
        for (const auto& id : ids) {
            API_DatabaseInfo m{};
            m.typeID = APIWind_MasterLayoutID;
            m.databaseUnId = id;
            EXPECT_EQ(ACAPI_Window_GetDatabaseInfo(&m), NoError);
            r.push_back(m);
        }
        return r;
    }
    static std::string Nume(const API_DatabaseInfo& m) { return GS::UniString(m.name).ToUtf8(); }

    // The elements of a type in the master.
    static std::vector<API_Guid> In(const API_DatabaseInfo& master, API_ElemTypeID tip) {
        // Element lists are read from the current database, so the master is made current for the
        // call and the former one restored, or whatever runs next would work on the master.
        API_DatabaseInfo inainte{};
        ACAPI_Database_GetCurrentDatabase(&inainte);
        ACAPI_Database_ChangeCurrentDatabase(&master);
        GS::Array<API_Guid> lista;
        ACAPI_Element_GetElemList(ElemType(tip), &lista);
        ACAPI_Database_ChangeCurrentDatabase(&inainte);
        return {lista.begin(), lista.end()};
    }

    static std::vector<std::string> Texte(const API_DatabaseInfo& master) {
        std::vector<std::string> r;
        // The memo is released for each element, also when it held no text. Elements without
        // content are skipped, so the size of the result counts texts that could be read.
        for (const auto& g : In(master, API_TextID)) {
            API_ElementMemo m{};
            EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_TextContent), NoError);
            if (m.textContent != nullptr) r.push_back(m.textContent->ToUtf8());
            ACAPI_DisposeElemMemoHdls(&m);
        }
        return r;
    }

    // An autotext here is a triple: shown name, key, value. The custom fields are those whose key
    // starts with CUSTOM_, and their shown names come back in the order of the list.
    static std::vector<std::string> Proprii() {
        std::vector<std::string> r;
        for (const auto& a : gazda::control::AutoTexte())
            if (a[1].rfind("CUSTOM_", 0) == 0) r.push_back(a[0]);
        return r;
    }

    // The fallback keeps a missing key apart from a field that exists and is empty.
    static std::string Valoare(const std::string& cheie) {
        for (const auto& a : gazda::control::AutoTexte())
            if (a[1] == cheie) return a[2];
        return "(lipsa)";
    }
};

bool Are(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(Cartus, MasterulImplicitCuChenarCartusSiCampuri) {
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &op), "");
    EXPECT_EQ(op.propunere,
              "Master „VELTO A3 orizontal” (A3 orizontal, 420 × 297 mm) cu chenar și cartușul RO în dreapta jos, completat din "
              "Project Info");
    EXPECT_TRUE(op.inAfaraPasului);
    EXPECT_TRUE(op.create.empty());
    auto m = Mastere();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(Nume(m[0]), "VELTO A3 orizontal");
    // The frame, then 22 cells of four edges each; 19 cells show a text.
    EXPECT_EQ(In(m[0], API_LineID).size(), 4u + 22 * 4);
    auto texte = Texte(m[0]);
    EXPECT_EQ(texte.size(), 19u);
    for (const char* t : {"Proiect: <PROJECTNAME>", "Planșa nr.: <LAYOUTID>", "Data: <SHORTDATE>", "Semnătura", "Verificat"})
        EXPECT_TRUE(Are(texte, t)) << t;
    // The registration number has Archicad's own field here: five custom fields, not six.
    EXPECT_EQ(Proprii(), (std::vector<std::string>{"Faza", "Șef proiect", "Proiectat", "Desenat", "Verificat"}));
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: cartușul RO");

    // Undo takes the drawing and the values; the master and the custom fields stay.
    ASSERT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Mastere().size(), 1u);
    EXPECT_TRUE(In(m[0], API_LineID).empty());
    EXPECT_TRUE(In(m[0], API_TextID).empty());
    EXPECT_EQ(Proprii().size(), 5u);
}

TEST_F(Cartus, TextulCartusuluiPeCelule) {
    // First cell of the fourth row: at x = W - 190, y = 31 mm; texts 1.5 mm right and 2.2 mm up.
    modelare::Op op;
    // Lower case is accepted for the format, and A4 without "orientare" comes out vertical, where
    // the default A3 is horizontal.
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus","format":"a4"})", &op), "");
    auto m = Mastere();
    ASSERT_EQ(Nume(m[0]), "VELTO A4 vertical");
    bool gasit = false;
    // On a sheet 210 mm wide the cell starts at 210 - 190 = 20 mm, so the text is at 21.5 mm
    // across and 31 + 2.2 = 33.2 mm up; the element holds both in metres.
    for (const auto& g : In(m[0], API_TextID)) {
        API_Element e = proba::Citeste(g);
        API_ElementMemo memo{};
        ACAPI_Element_GetMemo(g, &memo, APIMemoMask_TextContent);
        if (memo.textContent != nullptr && memo.textContent->ToUtf8() == "Amplasament: <SITEFULLADDRESS>") {
            gasit = true;
            EXPECT_NEAR(e.text.loc.x, 0.0215, 1e-9);  // A4 portrait: the block starts on the frame's left line
            EXPECT_NEAR(e.text.loc.y, 0.0332, 1e-9);
            EXPECT_DOUBLE_EQ(e.text.size, 2);
            EXPECT_EQ(e.text.anchor, 6);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    EXPECT_TRUE(gasit);
}

TEST_F(Cartus, ValorileUmplDoarCampurileGoale) {
    // A filled field wins over the request, so "Alt nume" is dropped; one holding only spaces and
    // a tab counts as empty and takes the requested client. The 7 given for "verificat" is not
    // text, so that field stays among the blank ones in the note.
    gazda::control::SeteazaAutoText("PROJECTNAME", "Casa Pop");
    gazda::control::SeteazaAutoText("CLIENT_FULLNAME", " \t ");
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus","valori":{"proiect":"Alt nume","nr_proiect":"12/2026","amplasament":"Cluj",
                        "beneficiar":"Ion Pop","faza":"DTAC","verificat":7}})",
                      &op),
              "");
    EXPECT_NE(op.propunere.find("; câmpurile goale din Project Info se completează din dosar, cele completate rămân"),
              std::string::npos);
    EXPECT_EQ(Valoare("PROJECTNAME"), "Casa Pop");
    EXPECT_EQ(Valoare("PROJECTNUMBER"), "12/2026");
    EXPECT_EQ(Valoare("SITEADDRESS1"), "Cluj");  // an empty full address is written to its first line
    EXPECT_EQ(Valoare("SITEFULLADDRESS"), "");
    EXPECT_EQ(Valoare("CLIENT_FAMILYNAME"), "Ion Pop");
    // A field left blank holds a single space after the run, which a later run has to read as
    // empty again.
    EXPECT_EQ(Valoare("CONTACTCOMPANY"), " ");
    EXPECT_EQ(op.nota,
              "completate din dosar în Project Info: Project Number, Site Full Address, Client Full Name, Faza; "
              "goale în Project Info, rămân albe pe planșă: Company, Company Code, Șef proiect, Proiectat, Desenat, Verificat");
}

TEST_F(Cartus, ADouaOaraNuDeseneazaNimic) {
    modelare::Op unu;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &unu), "");
    const auto linii = In(Mastere()[0], API_LineID).size();
    modelare::Op doi;
    // The name matches the existing master regardless of case. The master is then left alone, yet
    // the values are still written.
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus","nume":"velto a3 ORIZONTAL","valori":{"faza":"PT"}})", &doi), "");
    // A field the first run left blank still counts as empty.
    EXPECT_EQ(
        doi.nota.rfind("masterul „velto a3 ORIZONTAL” există deja: rămâne cum e; completate din dosar în Project Info: Faza; "
                       "goale în Project Info, rămân albe pe planșă: Project Number, ",
                       0),
        0u)
        << doi.nota;
    EXPECT_EQ(Mastere().size(), 1u);
    EXPECT_EQ(In(Mastere()[0], API_LineID).size(), linii);
    EXPECT_EQ(Proprii().size(), 5u);
}

TEST_F(Cartus, UnNumeCuSteluteNuEUnTipar) {
    modelare::Op unu;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &unu), "");
    modelare::Op doi;
    // Read as a pattern, VELTO* would match the master of the first run and nothing would be
    // drawn; a second master shows that it is taken literally.
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus","nume":"VELTO*"})", &doi), "");
    EXPECT_EQ(doi.nota.find("există deja"), std::string::npos);
    EXPECT_EQ(Mastere().size(), 2u);
}

TEST_F(Cartus, CererileGresiteSuntRefuzate) {
    // One character over the limit; without its first one it is exactly 120 long and accepted.
    const std::string lung(121, 'x');
    // Formats are not trimmed, so "A3 " is refused, while a null orientation is accepted like a
    // missing one.
    const struct {
        std::string json, eroare;
    } cazuri[] = {
        {R"({"tip":"cartus","format":"A5"})", "`format` e A0, A1, A2, A3 sau A4"},
        {R"({"tip":"cartus","format":"A3 "})", "`format` e A0, A1, A2, A3 sau A4"},
        {R"({"tip":"cartus","format":3})", "`format` e A0, A1, A2, A3 sau A4"},
        {R"({"tip":"cartus","orientare":"Vertical"})", "`orientare` e \"orizontal\" sau \"vertical\""},
        {R"({"tip":"cartus","orientare":1})", "`orientare` e \"orizontal\" sau \"vertical\""},
        {R"({"tip":"cartus","nume":")" + lung + "\"}", "`nume` are peste 120 de caractere"},
        {R"({"tip":"cartus","nume":")" + lung.substr(1) + "\"}", ""},
        {R"({"tip":"cartus","format":"A0","orientare":null})", ""},
    };
    for (const auto& c : cazuri) {
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(proba::Json(c.json), &op), c.eroare) << c.json;
    }
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(proba::Json(R"({"tip":"cartus","format":"A0"})"), &op), "");
    EXPECT_NE(op.propunere.find("(A0 orizontal, 1189 × 841 mm)"), std::string::npos);
    // Preparing only words the proposal: the accepted requests above made no master either.
    EXPECT_TRUE(Mastere().empty());
}

TEST_F(Cartus, FaraCodulFirmeiCampulPropriuIntraLaElaborator) {
    // SetUp has already loaded the full set, so the project is started anew before loading the one
    // without the company code.
    gazda::control::ProiectNou();
    gazda::control::AutoTexteDeBaza(false);
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &op), "");
    EXPECT_EQ(Proprii().size(), 6u);
    // The test looks the key up by the field's shown name, so it does not depend on how custom
    // keys are numbered.
    std::string cheie;
    for (const auto& a : gazda::control::AutoTexte())
        if (a[0] == "Nr. înmatriculare elaborator") cheie = a[1];
    EXPECT_TRUE(Are(Texte(Mastere()[0]), "Elaborator: <CONTACTCOMPANY>   <" + cheie + ">"));
}

TEST_F(Cartus, FaraAutotexteStandardNotaSpuneCeLipseste) {
    gazda::control::ProiectNou();
    // With no standard set, the note names the fields to be filled by hand. Custom fields are
    // still made and are listed as blank, the registration number among them.
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &op), "");
    EXPECT_EQ(
        op.nota,
        "fără autotext în acest Archicad: Nr. proiect, Amplasament, Proiect, Beneficiar (se completează de mână pe master); "
        "goale în Project Info, rămân albe pe planșă: Nr. înmatriculare elaborator, Faza, Șef proiect, Proiectat, Desenat, "
        "Verificat");
}

// A master the request made and could not finish goes again; the next request makes it whole.
TEST_F(Cartus, MasterulNeterminatEScos) {
    const GSErrCode cod = -2130313112;
    const struct {
        const char* caz;
        std::vector<const char*> functii;
        // Calls let through before the failure: with 10 the drawing breaks off part way, so a
        // partly drawn master has to go too.
        int sari;
        std::string eroare;
    } cazuri[] = {
        {"nedeschis",
         {"ACAPI_Database_ChangeCurrentDatabase", "ACAPI_Window_ChangeWindow"},
         0,
         "masterul nou nu s-a putut deschide"},
        {"desen refuzat", {"ACAPI_Element_Create"}, 10, "cartușul nu s-a putut desena (Archicad a refuzat (cod -2130313112))"},
        {"pas refuzat", {"ACAPI_CallUndoableCommand"}, 0, "Archicad a refuzat (cod -2130313112)"},
    };
    for (const auto& c : cazuri) {
        // For "nedeschis" two functions fail together, so that neither way of switching to the new
        // master is left.
        for (const char* f : c.functii) Esueaza(f, cod, c.sari);
        modelare::Op op;
        EXPECT_EQ(Ruleaza(R"({"tip":"cartus"})", &op), c.eroare) << c.caz;
        // The failures are lifted before looking, since Mastere and the next case make Archicad
        // calls of their own. Besides the missing master, the current database must be the floor
        // plan again.
        gazda::control::FaraEsecuri();
        EXPECT_TRUE(Mastere().empty()) << c.caz;
        EXPECT_EQ(gazda::control::BazaCurenta().typeID, APIWind_FloorPlanID) << c.caz;
    }
    modelare::Op op;
    ASSERT_EQ(Ruleaza(R"({"tip":"cartus"})", &op), "");
    ASSERT_EQ(Mastere().size(), 1u);
    // 4 frame lines and 22 * 4 = 88 cell edges: the complete drawing, with nothing left over from
    // the failed runs.
    EXPECT_EQ(In(Mastere()[0], API_LineID).size(), 92u);
}

}  // namespace
