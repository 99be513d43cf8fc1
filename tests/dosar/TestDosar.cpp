/*
 * Checks that a project keeps its code in one custom autotext row of Project Info: Scrie validates
 * the code, finds or creates the row and sets it in an undoable step, and Citeste reads it back.
 * Scrie returns an empty text on success and the reason otherwise.
 */
#include "Dosar.hpp"
#include "comun/Proiect.hpp"

namespace {

class Dosar : public proba::Test {
protected:
    static int Rinduri() {
        GS::Array<GS::ArrayFB<GS::UniString, 3>> t;
        ACAPI_AutoText_GetAutoTexts(&t, APIAutoText_Custom);
        return static_cast<int>(t.size());
    }
};

TEST_F(Dosar, FormaCodului) {
    // One to ten digits after "D-", leading zeros included.
    for (const char* bun : {"D-1", "D-0000000000", "D-9999999999"}) EXPECT_TRUE(dosar::FormaBuna(bun)) << bun;
    for (const char* rau : {"", "D-", "D-12345678901", "d-1", "D-1a", "D 1", "X-1"}) EXPECT_FALSE(dosar::FormaBuna(rau)) << rau;
}

TEST_F(Dosar, ScriereaCreeazaRindulSiSeAnuleazaCuUndo) {
    // An empty code is allowed: it makes the row and leaves it empty.
    EXPECT_EQ(dosar::Scrie(""), "");
    EXPECT_EQ(Rinduri(), 1);
    EXPECT_EQ(dosar::Citeste(), "");
    EXPECT_EQ(dosar::Scrie("D-42"), "");
    EXPECT_EQ(dosar::Citeste(), "D-42");
    EXPECT_EQ(Rinduri(), 1);
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "Leaga dosarul Velto-ai");
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(dosar::Citeste(), "");
    EXPECT_EQ(dosar::Scrie("D-"), "codul dosarului nu e valid");
}

TEST_F(Dosar, RindulFacutDeMinaEFolosit) {
    // The row is recognised by its label, although its key is another; no second one is made.
    proba::Proiect(R"("autotexte":[{"eticheta":"Dosar Velto-ai","cheie":"FACUT_DE_MINA","valoare":"D-1","propriu":true}])");
    EXPECT_EQ(dosar::Scrie("D-77"), "");
    EXPECT_EQ(Rinduri(), 1);
    EXPECT_EQ(dosar::Citeste(), "D-77");
}

TEST_F(Dosar, Esecuri) {
    struct Caz {
        const char* functie;
        // Calls let through before the failure: with 1, the first lookup works and the one after
        // creation fails.
        int sari;
        const char* motiv;
    };
    const Caz cazuri[] = {
        {"ACAPI_AutoText_CreateAnAutoText", 0, "nu am putut crea rindul in Project Info (cod -5)"},
        {"ACAPI_AutoText_GetAutoTexts", 1, "rindul din Project Info nu se gaseste dupa creare"},
        {"ACAPI_AutoText_SetAnAutoText", 0,
         "Project Info nu s-a putut modifica (cod -5); intr-un proiect Teamwork, rezerva intii Project Info"},
        {"ACAPI_CallUndoableCommand", 0, "Project Info nu s-a putut modifica (cod -5)"},
    };
    for (const Caz& c : cazuri) {
        // A fresh project each time: a row left by the previous case would skip the creation.
        gazda::control::ProiectNou();
        gazda::control::Esueaza(c.functie, -5, c.sari);
        EXPECT_EQ(dosar::Scrie("D-3"), c.motiv) << c.functie;
        EXPECT_EQ(dosar::Citeste(), "") << c.functie;
        gazda::control::FaraEsecuri();
    }
}

}  // namespace
