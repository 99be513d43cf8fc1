/*
 * Checks how an Archicad 29 project is saved for an older version through the `versiune_veche`
 * setting. Op builds the JSON of a request and Ruleaza runs it: an empty result is a success, any
 * other is the exact refusal text. The tests then look at the copies in `vechi`, at the filled
 * setari::Op and at the log. The gazda::control calls change what the host does next, so their
 * place among the requests matters.
 */
#include "Proiect/Proiect.hpp"
#include "Salvari.hpp"
#include "Setari/VersiuneVeche.hpp"

namespace {

namespace fs = std::filesystem;

// `rest` is pasted as raw JSON members, so a case can send a wrong type or leave a member out.
std::string Op(const std::string& rest, const char* actiune = "salveaza") {
    return proba::Setare("versiune_veche", actiune, rest);
}

class VersiuneVeche : public proba::Salvari {
protected:
    fs::path vechi = documente / "Velto-ai/Versiuni vechi";
};

TEST_F(VersiuneVeche, Citeste) {
    // The whole text is compared, so the order of the members counts as well as their values. The
    // versions run down from 28, one below the running 29, to 25.
    EXPECT_EQ(proba::Citit("versiune_veche"),
              R"({"proiect":"casa","fisier":")" + Cale("casa.pln") + R"(","archicad":29,"folder_implicit":")" + vechi.string() +
                  R"(","versiuni":[28,27,26,25],"nota":"Archicad salvează sigur în versiunea dinainte (28); mai vechi de atât )"
                  R"(poate refuza: atunci se salvează pas cu pas, în fiecare Archicad. Ce e nou în versiunea aceasta se pierde )"
                  R"(sau se simplifică. Formatul pla duce și obiectele de bibliotecă."})");
    EXPECT_TRUE(fs::is_directory(vechi));
    // With the documents folder refused by the host there is no default folder: the read gives an
    // empty one, and a save without `unde` is refused with that empty name.
    gazda::control::DosarSpecialRefuzat(API_UserDocumentsFolderID, APIERR_GENERAL);
    EXPECT_STREQ(proba::Json(proba::Citit("versiune_veche"))["folder_implicit"].GetString(), "");
    EXPECT_EQ(Ruleaza(Op(R"("versiune":28)")), "folderul „” nu există");
}

// Each version and format is saved with its own file type, which the host writes into the file.
TEST_F(VersiuneVeche, VersiuneaSiFormatulDauTipulFisierului) {
    struct Caz {
        // `fisier` is the expected name, built from the project's name, the version and the
        // extension: casa, 25 and pla give "casa AC25.pla". An empty `format` counts as pln.
        std::string membri;
        int cod;
        std::string fisier, fel;
    } cazuri[] = {
        {R"("versiune":25,"format":"pla")", 62, "casa AC25.pla", "25 arhiva"},
        {R"("versiune":28,"format":"pln")", 67, "casa AC28.pln", "28 proiect"},
        {R"("versiune":26)", 63, "casa AC26.pln", "26 proiect"},
        {R"("versiune":27,"format":"")", 65, "casa AC27.pln", "27 proiect"},
    };
    for (const Caz& c : cazuri) {
        setari::Op op;
        EXPECT_EQ(Ruleaza(Op(c.membri), &op), "") << c.membri;
        // Fel is asked about the file on disk, so the case proves which version and format the
        // host was given, not just that a file with the right name appeared.
        EXPECT_EQ(Fel(vechi / c.fisier), c.fel) << c.membri;
        EXPECT_TRUE(op.inAfaraPasului);
    }
    EXPECT_EQ(setari::versiune_veche::CodFisier(25, true), 62);
    EXPECT_EQ(setari::versiune_veche::CodFisier(28, false), 67);
    // A successful save leaves a log line with the version, format, full path and the host's code
    // 0.
    EXPECT_NE(JurnalNou().find("versiune_veche: AC25 pla " + (vechi / "casa AC25.pla").string() + ", cod 0"), std::string::npos);

    const std::string faraVersiune = "dai `versiune`: Archicad-ul pentru care se salvează (de pildă 28)";
    const std::string format = "`format` e pln sau pla (arhiva, cu obiectele de bibliotecă folosite)";
    const struct {
        // The pair 20 and "zip" gets the format message, so the format is judged before the
        // version. 27.0 and "27" get the same answer as a missing `versiune`: only a JSON integer
        // is accepted. "PLA" is refused because `format` is case-sensitive, unlike the extension
        // in a name.
        std::string membri, refuz;
    } refuzuri[] = {
        {R"("versiune":29)", "acesta e Archicad 29: salvează doar pentru versiuni mai vechi"},
        {R"("versiune":24)", "Archicad 29 nu cunoaște formatul Archicad 24"},
        {R"("versiune":27,"format":"PLA")", format},
        {R"("versiune":20,"format":"zip")", format},
        {R"("versiune":27.0)", faraVersiune},
        {R"("versiune":"27")", faraVersiune},
        {R"("format":"pln")", faraVersiune},
    };
    for (const auto& r : refuzuri) EXPECT_EQ(Ruleaza(Op(r.membri)), r.refuz) << r.membri;
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27)", "copiaza")), "la versiune_veche, `actiune` e salveaza");
}

// Only the extensions of project files are dropped from a name, and a name that is only one is
// refused rather than written as a hidden file.
TEST_F(VersiuneVeche, NumeleCopiei) {
    const struct {
        // No `format` is given, so the copies end in .pln: "Casa.pla" loses its extension and
        // becomes "Casa.pln", while ".1" and ".final" stay part of the name.
        std::string nume, fisier;
    } cazuri[] = {
        {"Casa.pla", "Casa.pln"},
        {"Vila.PLN", "Vila.pln"},
        {"Casa etapa 2.1", "Casa etapa 2.1.pln"},
        {"Casa.final", "Casa.final.pln"},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":")" + c.nume + "\"")), "") << c.nume;
        EXPECT_TRUE(fs::is_regular_file(vechi / c.fisier)) << c.nume;
    }
    for (const char* doar : {".pln", ".PLA", ".tpl"})
        EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":")" + std::string(doar) + "\"")),
                  "`nume` e doar o extensie: dai numele copiei (de pildă „Casa AC28”)")
            << doar;
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":"a|b")")), "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)");
    // "Casa.pln" is already there from the first case above, so this request meets an existing
    // file and the next one must ask to overwrite it.
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":"Casa")")),
              "există deja „" + (vechi / "Casa.pln").string() + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)");
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":"Casa","suprascrie":true)")), "");

    // A new project has no name to build the copy's name from, so `nume` becomes required; `unde`
    // then replaces the default folder.
    gazda::control::ProiectNou();
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27)")), "proiectul n-are încă nume: dai `nume` (numele copiei)");
    EXPECT_EQ(Ruleaza(Op(R"("versiune":27,"nume":"Nou","unde":")" + radacina.string() + "\"")), "");
    EXPECT_TRUE(fs::is_regular_file(radacina / "Nou.pln"));
}

// The user is told before agreeing that the work may go on in the copy, and the note says which
// project is open afterwards.
TEST_F(VersiuneVeche, PropunereaSiNotaSpunCeProiectEDeschis) {
    const std::string tinta = (vechi / "casa AC27.pla").string();
    setari::Op op;
    ASSERT_EQ(Ruleaza(Op(R"("versiune":27,"format":"pla")"), &op), "");
    EXPECT_EQ(op.propunere,
              "Proiectul deschis se salvează pentru Archicad 27 ca „" + tinta +
                  "” (arhivă, cu obiectele de bibliotecă). Ce e nou față de Archicad 27 se pierde sau se simplifică "
                  "în copie. După salvare, proiectul deschis poate fi copia (ca la Save As): ce schimbi atunci "
                  "intră în ea. Nu se anulează cu Undo.");
    EXPECT_EQ(op.nota, "copia pentru Archicad 27 e „" + tinta + "”; proiectul deschis a rămas cel de dinainte");

    // From here the host leaves the saved copy open, as Save As does, so the note must warn that
    // later changes go into it.
    gazda::control::SalvareDeschideFisierul(true);
    const std::string copie = (vechi / "casa AC26.pln").string();
    ASSERT_EQ(Ruleaza(Op(R"("versiune":26)"), &op), "");
    EXPECT_EQ(op.nota, "copia pentru Archicad 26 e „" + copie + "”; proiectul deschis e acum copia veche (" + copie +
                           "): ce schimbi intră în ea");
    EXPECT_EQ(proiect::CaleaProiectului(), copie);
}

TEST_F(VersiuneVeche, SalvareEsuataSauFaraFisier) {
    // The failure covers the first save only: the second reaches the host's success answer, and is
    // refused because the file is not on disk.
    gazda::control::Esueaza("ACAPI_ProjectOperation_Save", -2130313215);
    EXPECT_EQ(Ruleaza(Op(R"("versiune":25)")),
              "Archicad n-a salvat pentru Archicad 25 (cod -2130313215); dacă e mai vechi decât versiunea dinainte, salvează pas "
              "cu pas");
    EXPECT_NE(JurnalNou().find("proiect: casa"), std::string::npos);
    gazda::control::SalvareFaraFisier(true);
    EXPECT_EQ(Ruleaza(Op(R"("versiune":25)")),
              "Archicad a spus că a salvat, dar fișierul „" + (vechi / "casa AC25.pln").string() + "” nu există");
}

}  // namespace
