// Every kind of change and every settings domain, proposed in the chat and approved with "da" after
// the model changed in one of the ways that matter to a change: a story inserted, a story deleted,
// two attributes' and two rooms' names swapped, the selection changed, elements added. Each "da" is
// either refused with a sentence, the model left as the change between found it, or applied exactly
// as the stored sentence says; with nothing between, it is applied.
#include <regex>

#include "Mediu.hpp"
#include "comun/Mostre.hpp"

namespace e2e {
namespace {

using mostre::Mostra;

// What happens between the proposal and the "da": requests the user approves in the dialog, in
// order, and what else the user does.
struct Schimbare {
    const char* nume;
    std::vector<std::string> cereri;
    std::function<void()> si;
};

std::string Setare(const char* sectiune, const char* nume, const char* nou) {
    return mostre::Setare(sectiune, "modifica", std::string(R"("nume":")") + nume + R"(","nume_nou":")" + nou + "\"");
}

const Schimbare kSchimbari[] = {
    {"nimic", {}, {}},
    // Below story 0 the new story takes index -1 and the others keep theirs; above it, it takes
    // index 1 and "Etaj" becomes story 2.
    {"etaj_sub_parter", {R"([{"tip":"etaj_nou","nume":"Mezanin","inaltime":2.5,"fata_de":0,"sub":true}])"}, {}},
    {"etaj_peste_parter", {R"([{"tip":"etaj_nou","nume":"Mezanin","inaltime":2.5,"fata_de":0}])"}, {}},
    {"etaj_1_sters", {"[" + mostre::Setare("etaje", "sterge", R"("index":1)") + "]"}, {}},
    // Through a free name: the materials "Beton armat" and "Tencuială", the layers "Pereți" and
    // "Mobilier", the rooms "Living" and "Bucătărie".
    {"nume_schimbate",
     {"[" + Setare("materiale", "Beton armat", "Schimb 1") + "," + Setare("straturi", "Pereți", "Schimb 2") + "]",
      "[" + Setare("materiale", "Tencuială", "Beton armat") + "," + Setare("straturi", "Mobilier", "Pereți") + "]",
      "[" + Setare("materiale", "Schimb 1", "Tencuială") + "," + Setare("straturi", "Schimb 2", "Mobilier") + "]",
      std::string(R"([{"tip":"zona","guid":")") + mostre::kLiving + R"(","nume":"Bucătărie"},{"tip":"zona","guid":")" +
          mostre::kBucatarie + R"(","nume":"Living"}])"},
     {}},
    {"alta_selectie",
     {},
     [] {
         gazda::control::Selecteaza({mostre::G(mostre::kMasa), mostre::G(mostre::kCanapea)});
     }},
    {"pereti_noi",
     {R"([{"tip":"perete","x1":100,"y1":0,"x2":104,"y2":0,"etaj":0},{"tip":"perete","x1":100,"y1":0,"x2":104,"y2":0,"etaj":1}])"},
     {}},
};

bool Are(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// Why the "da" after `s` must be refused, or "" when applying it as shown is right too.
std::string DeRefuzat(const Mostra& m, const Schimbare& s, const std::string& fraza) {
    const std::string nume = s.nume;
    const bool peEtaj1 = std::find(m.etaje.begin(), m.etaje.end(), 1) != m.etaje.end();
    // Story 1 is another story now: a sentence that names it names what the user no longer has.
    static const std::regex etaj1(R"(etaj\w* (\d+, )*1\b|(„|„1 )Etaj”)");
    if (nume == "etaj_peste_parter" && peEtaj1 && std::regex_search(fraza, etaj1)) return "numește etajul 1, acum altul";
    if (nume == "etaj_1_sters" && peEtaj1) return "lucrează pe etajul 1, șters";
    if (nume == "nume_schimbate")
        for (const char* n : {"Beton armat", "Tencuială", "Pereți", "Mobilier", "Living", "Bucătărie"})
            if (Are(m.operatie, std::string("\"") + n + "\"") || Are(fraza, std::string("„") + n + "”"))
                return std::string("numește „") + n + "”, acum altul";
    if (nume == "pereti_noi" && m.golesteEtajul) return "ar șterge și peretele nou";
    return "";
}

// Where two readings of the model part, with a little of each; "" when they agree.
std::string Diferenta(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t de = i > 60 ? i - 60 : 0;
    return "de la octetul " + std::to_string(i) + ": " + a.substr(de, 160) + "\n  devine: " + b.substr(de, 160);
}

// A refusal the assistant can pass on: words, on one line.
bool Fraza(const std::string& t) { return t.size() > 10 && Are(t, " ") && !Are(t, "\n") && t.front() != '{'; }

class EfectPeTipuri : public Mediu, public ::testing::WithParamInterface<Mostra> {
protected:
    int comenzi = 0;
    mostre::Scena scena;

    void SetUp() override {
        Mediu::SetUp();
        scena = {[this](const std::string& comanda, const std::string& parametri) { return Cere(comanda, parametri); }, profil};
    }
    void TearDown() override {
        Mediu::TearDown();
        unsetenv("VELTO_DOSAR_ARCHICAD");
    }

    std::string Cere(const std::string& comanda, const std::string& parametri) {
        const std::string id = "c" + std::to_string(++comenzi);
        serviciu->AdaugaComanda({id, comanda, parametri});
        return Raspunsul(id);
    }

    // The sample project as it opens.
    void Deschide() {
        gazda::control::GolesteRaspunsurile();
        Redeschide();
        gazda::control::Selecteaza({});
    }

    // One row: the sample proposed on a fresh project, the change made, the "da".
    void Rand(const Mostra& m, const Schimbare& s) {
        SCOPED_TRACE(m.nume + " / " + s.nume);
        Deschide();
        if (m.pregatire) m.pregatire(scena);
        std::string operatie = m.operatie;
        if (auto nou = operatie.find("{nou}"); nou != std::string::npos) operatie.replace(nou, 5, scena.nou);
        auto p = Json(Cere("modifica", R"({"acord":"chat","operatii":[)" + operatie + "]}"));
        ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
        const std::string fraza = p["rezultat"]["schimbari"][0]["descriere"].GetString();
        for (const std::string& c : s.cereri) {
            ASSERT_TRUE(mostre::AplicataToata(Json(mostre::Aproba(scena, c))));
        }
        if (s.si) s.si();
        gazda::control::RadacinaNavigator(1);  // the Project Map lists every story, as Archicad's always does
        const std::string inainte = FaraVedere(gazda::control::ProiectCaText());
        const std::string da =
            Cere("modifica", std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + "\"}");
        auto d = Json(da);
        ASSERT_TRUE(d.IsObject()) << da;
        const std::string motiv = DeRefuzat(m, s, fraza);
        if (d.HasMember("eroare")) {
            EXPECT_TRUE(Fraza(d["eroare"].GetString())) << da;
            EXPECT_EQ(Diferenta(inainte, FaraVedere(gazda::control::ProiectCaText())), "")
                << "refuzat, dar modelul s-a schimbat: " << da;
            EXPECT_STRNE(s.nume, "nimic") << "refuzat fără nicio schimbare: " << da;
            return;
        }
        EXPECT_EQ(motiv, "") << "aplicat, deși " << motiv << ": " << da;
        ASSERT_TRUE(d.HasMember("rezultat")) << da;
        const auto& r = d["rezultat"];
        EXPECT_TRUE(r["modificat"].GetBool()) << da;
        EXPECT_EQ(r["facute"].GetInt(), 1) << da;
        ASSERT_EQ(r["schimbari"].Size(), 1u) << da;
        // The proposal read the change's sentence, then what the host deletes along with it.
        EXPECT_EQ(fraza.rfind(r["schimbari"][0]["descriere"].GetString(), 0), 0u) << da;
        EXPECT_TRUE(r["schimbari"][0]["facut"].GetBool()) << da;
        if (!m.faraUrmaInProiect) {
            EXPECT_NE(FaraVedere(gazda::control::ProiectCaText()), inainte) << "aplicat, dar modelul a rămas cum era: " << da;
        }
    }
};

TEST_P(EfectPeTipuri, DaRefuzatSauAplicatCumSaVazut) {
    Porneste();
    for (const Schimbare& s : kSchimbari) Rand(GetParam(), s);
}

std::vector<Mostra> Toate() {
    std::vector<Mostra> toate = mostre::Tipuri();
    for (Mostra m : mostre::Domenii()) {
        m.nume = "setare_" + m.nume;
        toate.push_back(m);
    }
    return toate;
}

INSTANTIATE_TEST_SUITE_P(Toate, EfectPeTipuri, ::testing::ValuesIn(Toate()),
                         [](const ::testing::TestParamInfo<Mostra>& i) { return i.param.nume; });

}  // namespace
}  // namespace e2e
