/*
 * Exercises the "sablon" domain: the read that lists templates, and the operation that saves the
 * open project as one. Each test starts from the fixture's temporary home with casa.pln loaded,
 * sets the host's behaviour through gazda::control, runs requests, then compares sentences, files
 * and log lines. Steps inside a test depend on their order, because a successful save leaves a
 * file that the next request meets and may change which project is open.
 */
#include <algorithm>

#include "Proiect/Proiect.hpp"
#include "Salvari.hpp"

namespace {

namespace fs = std::filesystem;

// rest holds the operation's members already written as JSON, so callers do their own quoting.
std::string Op(const std::string& rest, const char* actiune = "salveaza") { return proba::Setare("sablon", actiune, rest); }

class Sablon : public proba::Salvari {
protected:
    // Only a path: the folder is not created here, and a save into it must still succeed. Base
    // members are initialised first, so documente is ready to use.
    fs::path sabloane = documente / "Velto-ai/Sabloane";
};

// The read lists the templates of the add-on's folder, then Archicad's own, at most 100 from each.
TEST_F(Sablon, CitesteSabloaneleDinCeleDouaDosare) {
    // More files than the limit of 100, so the list has to be cut.
    for (int i = 0; i < 150; ++i) Scrie(sabloane / ("S" + std::to_string(i) + ".tpl"));
    const fs::path archicad = radacina / "Sabloane Archicad";
    // The only entry expected from this folder: the extension is matched in any case. A name that
    // merely contains .tpl, a name without extension, a directory called sub.tpl and the file
    // inside it are all left out.
    Scrie(archicad / "Birou.TPL");
    Scrie(archicad / "Birou.tpl.bak");
    Scrie(archicad / "fara");
    Scrie(archicad / "sub.tpl/inauntru.tpl");
    gazda::control::DosarSpecial(API_TemplatesFolderID, archicad.string());

    auto d = proba::Json(proba::Citit("sablon"));
    EXPECT_STREQ(d["proiect"].GetString(), "casa");
    EXPECT_EQ(d["fisier"].GetString(), Cale("casa.pln"));
    EXPECT_EQ(d["folder_sabloane_velto"].GetString(), sabloane.string());
    EXPECT_EQ(d["folder_sabloane_archicad"].GetString(), archicad.string());
    const auto& lista = d["sabloane"];
    ASSERT_EQ(lista.Size(), 101u);
    // Which 100 of the 150 are kept is left open; each path only has to match its own name.
    for (rapidjson::SizeType i = 0; i < 100; ++i)
        EXPECT_EQ(lista[i]["cale"].GetString(), (sabloane / lista[i]["nume"].GetString()).string());
    // Index 100 comes right after the first folder's full share, which shows that the limit
    // applies to each folder and not to the total.
    EXPECT_EQ(proba::Text(lista[100]), R"({"nume":"Birou.TPL","cale":")" + (archicad / "Birou.TPL").string() + R"("})");
    EXPECT_STREQ(d["nota"].GetString(),
                 "Proiectele noi pornesc dintr-un șablon: File > New > New Project, Use a Template, Browse.");

    // Losing one folder empties its path and drops its entries, while the other list stays
    // complete.
    gazda::control::DosarSpecialRefuzat(API_TemplatesFolderID, APIERR_GENERAL);
    d = proba::Json(proba::Citit("sablon"));
    EXPECT_STREQ(d["folder_sabloane_archicad"].GetString(), "");
    EXPECT_EQ(d["sabloane"].Size(), 100u);
}

// A template named without a folder goes to Documents/Velto-ai/Sabloane; it is the host's project
// file of a template, and the open project goes on as the template when Archicad says so.
TEST_F(Sablon, SalveazaCaSablonInDosarulVelto) {
    // Makes the host treat the saved file as the open project; the path check and the own-file
    // refusal below depend on it.
    gazda::control::SalvareDeschideFisierul(true);
    setari::Op op;
    // The name already ends in .tpl, which is not added twice. The later requests leave it out and
    // reach the same file.
    ASSERT_EQ(Ruleaza(Op(R"("nume":"Birou RO 2026.tpl")"), &op), "");
    const fs::path tinta = sabloane / "Birou RO 2026.tpl";
    // 29 is the version of the project loaded in SetUp; the kind shows that a template was
    // written, not a copy of the project.
    EXPECT_EQ(Fel(tinta), "29 sablon");
    EXPECT_TRUE(op.inAfaraPasului);
    EXPECT_EQ(op.propunere,
              "Proiectul deschis (cu etajele, straturile, combinațiile, atributele și elementele lui) se salvează "
              "ca șablon „" +
                  tinta.string() +
                  "”. După salvare, proiectul deschis E șablonul (ca la Save As); "
                  "fișierul „" +
                  Cale("casa.pln") + "” rămâne cum era la ultima salvare. Nu se anulează cu Undo.");
    EXPECT_EQ(op.nota, "șablonul e „" + tinta.string() +
                           "”; proiectul deschis e acum șablonul: ce schimbi de aici intră în el "
                           "la salvare. Proiectele noi: File > New > Use a Template > Browse");
    EXPECT_EQ(proiect::CaleaProiectului(), tinta.string());
    EXPECT_NE(JurnalNou().find("sablon: salvat " + tinta.string() + ", cod 0"), std::string::npos);

    // Never over the open project's own file, which the template now is; over another project's
    // template only with "suprascrie": true, the boolean.
    EXPECT_EQ(Ruleaza(Op(R"("nume":"Birou RO 2026","suprascrie":true)")),
              "„" + tinta.string() + "” e chiar fișierul proiectului deschis: alt `nume` sau alt `unde`");
    // Opens casa again, so the template is no longer the open project's file. Otherwise the
    // own-file refusal, which even "suprascrie": true does not lift, would hide the overwrite
    // check.
    gazda::control::SeteazaProiect("casa", Cale("casa.pln"), false);
    const std::string refuz = "există deja „" + tinta.string() + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)";
    EXPECT_EQ(Ruleaza(Op(R"("nume":"Birou RO 2026","suprascrie":"true")")), refuz);
    EXPECT_EQ(Ruleaza(Op(R"("nume":"Birou RO 2026","suprascrie":true)")), "");
}

TEST_F(Sablon, RefuzaInainteDeSalvare) {
    // Exactly the longest name accepted. One more letter makes 121 bytes and gets the same
    // sentence as a forbidden character.
    const std::string lung(120, 'a');
    // The file that the last case collides with. That case gives the folder as alt/../alt, and the
    // refusal must name the standardised path.
    Scrie(radacina / "alt/Ex.tpl");
    struct Caz {
        std::string operatie, refuz;
    } cazuri[] = {
        {Op(R"("nume":"X")", "sterge"), "la șablon, `actiune` e salveaza"},
        {Op(R"("nume":7)"), "dai `nume`: numele șablonului (de pildă „Birou RO 2026”)"},
        {Op(R"("nume":"a/b")"), "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {Op(R"("nume":")" + lung + "a\""), "`nume` nu poate avea \\ / : * ? \" < > | (e un nume de fișier)"},
        {Op(R"("nume":"Ex","unde":"alt")"), "`unde` e o cale întreagă, de la / (nu „alt”)"},
        {Op(R"("nume":"Ex","unde":")" + Cale("lipsa") + "\""), "folderul „" + Cale("lipsa") + "” nu există"},
        {Op(R"("nume":"Ex","unde":")" + Cale("alt/../alt") + "\""),
         "există deja „" + Cale("alt/Ex.tpl") + "”: alt `nume` sau `suprascrie`: true (cu acordul omului)"},
    };
    // Counting the host's calls proves that the refusals come before any save, which their
    // sentences alone would not show.
    gazda::control::JurnalApeluri(true);
    for (const Caz& c : cazuri) EXPECT_EQ(Ruleaza(c.operatie), c.refuz) << c.operatie;
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_ProjectOperation_Save"), 0);
    gazda::control::JurnalApeluri(false);
    gazda::control::GolesteApelurile();
    // 120 bytes is a name; ".tpl" alone is kept whole; "Birou.TPL" keeps its capitals.
    EXPECT_EQ(Ruleaza(Op(R"("nume":")" + lung + "\"")), "");
    EXPECT_EQ(Ruleaza(Op(R"("nume":".tpl","unde":")" + Cale("alt") + "\"")), "");
    // Dropping the ending would leave an empty name, so ".tpl" is taken as the name and gets the
    // extension as well.
    EXPECT_TRUE(fs::exists(radacina / "alt/.tpl.tpl"));
    EXPECT_EQ(Ruleaza(Op(R"("nume":"Birou.TPL")")), "");
    // On a given name only the lower-case ending is recognised, unlike in the listing, where
    // Birou.TPL counts as a template.
    EXPECT_TRUE(fs::exists(sabloane / "Birou.TPL.tpl"));
}

// A failed save, or one that wrote nothing, is reported; the connection hears of the project
// either way.
TEST_F(Sablon, SalvareEsuataSauFaraFisier) {
    gazda::control::Esueaza("ACAPI_ProjectOperation_Save", -2130313215);
    EXPECT_EQ(Ruleaza(Op(R"("nume":"A")")), "Archicad n-a salvat șablonul (cod -2130313215)");
    EXPECT_NE(JurnalNou().find("sablon: salvat " + (sabloane / "A.tpl").string() + ", cod -2130313215"), std::string::npos);
    EXPECT_NE(JurnalNou().find("proiect: casa"), std::string::npos);

    // The host now reports success without writing, so the return code is not enough and the file
    // itself has to be looked for. The name A can be reused because the failed save left no file;
    // otherwise the "există deja" refusal would come first.
    gazda::control::SalvareFaraFisier(true);
    EXPECT_EQ(Ruleaza(Op(R"("nume":"A")")),
              "Archicad a spus că a salvat, dar fișierul „" + (sabloane / "A.tpl").string() + "” nu există");
    EXPECT_FALSE(fs::exists(sabloane / "A.tpl"));
    // The log does not say it was saved.
    EXPECT_NE(JurnalNou().find("sablon: nesalvat " + (sabloane / "A.tpl").string() + ": Archicad a spus"), std::string::npos);
    // The path and code 0 together are the success line, so its absence is checked as well as the
    // presence of the other.
    EXPECT_EQ(JurnalNou().find("sablon: salvat " + (sabloane / "A.tpl").string() + ", cod 0"), std::string::npos);
}

// A project never saved: no clause on its file. No documents folder: nothing to save into.
TEST_F(Sablon, ProiectNesalvatSiFaraDocumente) {
    gazda::control::ProiectNou();
    setari::Op op;
    // Prepared but not applied: the proposal can be read while the project stays without a file,
    // as the read below expects.
    proba::Cerere c({Op(R"("nume":"B")")});
    ASSERT_EQ(c.Pregateste(), "");
    EXPECT_EQ(c.op[0].propunere,
              "Proiectul deschis (cu etajele, straturile, combinațiile, atributele și elementele lui) se "
              "salvează ca șablon „" +
                  (sabloane / "B.tpl").string() +
                  "”. După salvare, proiectul deschis E "
                  "șablonul (ca la Save As). Nu se anulează cu Undo.");
    EXPECT_STREQ(proba::Json(proba::Citit("sablon"))["fisier"].GetString(), "");

    gazda::control::DosarSpecialRefuzat(API_UserDocumentsFolderID, APIERR_GENERAL);
    // Without a documents folder the default target is an empty path, and the save is refused as
    // for a missing folder. op is filled even on refusal, so its flag can still be checked.
    EXPECT_EQ(Ruleaza(Op(R"("nume":"B")"), &op), "folderul „” nu există");
    EXPECT_TRUE(op.inAfaraPasului);
    EXPECT_STREQ(proba::Json(proba::Citit("sablon"))["folder_sabloane_velto"].GetString(), "");
}

}  // namespace
