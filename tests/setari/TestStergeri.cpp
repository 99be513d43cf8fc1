// Deleting an attribute through "modifica", approved in Archicad's dialog, on the sample project:
// what used it moves to one that remains, the proposal names which, and nothing reads back empty.
#include <algorithm>
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"
#include "setari/Domeniu.hpp"

namespace {

// The request approved in Archicad's dialog, sent as the service sends it: the answer (or the
// refusal), and the sentence the dialog showed.
struct Aprobat {
    std::string raspuns;
    std::string fraza;
};

Aprobat Aproba(const std::string& operatie) {
    gazda::control::GolesteAfisarile();
    gazda::control::Apasa(2);  // "Modifică"
    auto f = proba::Trimite("modifica", R"({"operatii":[)" + operatie + "]}");
    const proba::Rezultat r = proba::Asteapta(f);
    Aprobat a;
    a.raspuns = r.ok ? r.rezultat : r.eroare;
    const auto afisari = gazda::control::Afisari();
    if (!afisari.empty()) a.fraza = afisari.back().mic;
    return a;
}

bool AplicatTot(const std::string& raspuns) {
    rapidjson::Document d;
    d.Parse(raspuns.c_str(), raspuns.size());
    return d.IsObject() && d.HasMember("modificat") && d["modificat"].IsTrue() && d.HasMember("erori") && d["erori"].Empty();
}

std::string Setare(const std::string& sectiune, const std::string& actiune, const std::string& membri) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"," + membri + "}";
}

// What the reads that name attributes give, side by side.
std::string Citirile() {
    std::string r;
    for (const char* s : {"implicite", "materiale", "compozite"}) r += proba::Citit(s) + "\n";
    return r;
}

std::size_t Goale(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t p = text.find(":\"\""); p != std::string::npos; p = text.find(":\"\"", p + 1)) ++n;
    return n;
}

// The category of every zone, by name.
std::vector<std::string> CategoriileZonelor() {
    std::vector<std::string> r;
    for (const API_Guid& g : gazda::control::Elemente(API_ZoneID)) {
        API_Element z{};
        z.header.guid = g;
        EXPECT_EQ(ACAPI_Element_Get(&z), NoError);
        r.push_back(atribute::NumeAtributUtf8(API_ZoneCatID, z.zone.catInd));
    }
    return r;
}

class Stergeri : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
        // The tools place on the sample's first layer and composite, zone category and fill.
        for (const char* implicit :
             {R"("unealta":"perete","strat":"Pereți","compozit":"Perete exterior 37")",
              R"("unealta":"zona","strat":"Zone","categorie":"Zonă de zi")", R"("unealta":"hasura","hasura":"Beton")"}) {
            const Aprobat a = Aproba(Setare("implicite", "modifica", implicit));
            ASSERT_TRUE(AplicatTot(a.raspuns)) << a.raspuns;
        }
    }
};

TEST_F(Stergeri, CeFoloseaAtributulTrecePeCelNumitInPropunereSiNimicNuRamaneGol) {
    struct Caz {
        std::string sectiune, nume;
        std::string fraza;  // in the proposal
        std::string citit;  // in the reads afterwards
    };
    const std::vector<Caz> cazuri = {
        {"straturi", "Pereți", "implicitele uneltei Perete trec pe stratul „ARCHICAD Layer”",
         R"("perete":{"strat":"ARCHICAD Layer")"},
        {"straturi", "Zone", "implicitele uneltei Zonă (încăpere) trec pe stratul „ARCHICAD Layer”",
         R"("zona":{"strat":"ARCHICAD Layer")"},
        {"compozite", "Perete exterior 37", "trec pe compozitul „Placă 20”", R"("structura":"compozit","compozit":"Placă 20")"},
        {"compozite", "Placă 20", "trec pe compozitul „Perete exterior 37”", R"("nume":"Perete exterior 37")"},
        {"suprafete", "Lemn natur", "trec pe suprafața „Vopsea albă”", R"("suprafata":"Vopsea albă")"},
        {"hasuri", "Beton", "trec pe hașura „Gresie 30x30”", R"("hasura":{"strat":"ARCHICAD Layer","hasura":"Gresie 30x30"})"},
        {"categorii_zone", "Zonă de zi", "zone trec pe categoria „Zonă de noapte”", R"("categorie":"Zonă de noapte")"},
        {"materiale", "Beton armat", "trec pe materialul „Cărămidă”", R"("material":"Cărămidă")"},
        {"materiale", "Cărămidă", "trec pe materialul „Beton armat”", R"("material":"Beton armat")"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.sectiune + " " + c.nume);
        SetUp();
        const std::string inainte = Citirile();
        const Aprobat a = Aproba(Setare(c.sectiune, "sterge", R"("nume":")" + c.nume + "\""));
        ASSERT_TRUE(AplicatTot(a.raspuns)) << a.raspuns;
        EXPECT_NE(a.fraza.find(c.fraza), std::string::npos) << a.fraza;
        const std::string dupa = Citirile();
        EXPECT_NE(dupa.find(c.citit), std::string::npos) << dupa;
        EXPECT_EQ(dupa.find("\"" + c.nume + "\""), std::string::npos) << dupa;
        EXPECT_EQ(Goale(dupa), Goale(inainte)) << dupa;
        for (const std::string& categorie : CategoriileZonelor()) {
            EXPECT_FALSE(categorie.empty());
            EXPECT_NE(categorie, c.nume);
        }
    }
}

// The last zone category the zones use cannot go: nothing would take its place.
TEST_F(Stergeri, UltimulFolositSeRefuzaLaPropunere) {
    for (const char* alta : {"Zonă de noapte", "Zonă umedă"})
        ASSERT_TRUE(AplicatTot(Aproba(Setare("categorii_zone", "sterge", std::string(R"("nume":")") + alta + "\"")).raspuns));
    const std::string r = Aproba(Setare("categorii_zone", "sterge", R"("nume":"Zonă de zi")")).raspuns;
    EXPECT_NE(r.find("nu se poate șterge categoria de zonă „Zonă de zi”: o folosesc 4 elemente, "), std::string::npos) << r;
    EXPECT_NE(r.find("implicitele uneltei Zonă (încăpere) și nu rămâne alta care să-i ia locul"), std::string::npos) << r;
    EXPECT_EQ(atribute::NumeleAtributelor(API_ZoneCatID, 5), "Zonă de zi");
}

}  // namespace
