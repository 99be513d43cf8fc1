// What the user reads before agreeing, through the real add-on: a name the service gives is refused
// when a dialog could not show it as it is; the chat proposal says what the dialog says (what goes
// with an element, what Undo does not take back, the total); model names stand on one line.
#include <algorithm>
#include <optional>

#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kPereteUsaFereastra = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";  // story 0, a door and a window in it
constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";

// `sablon` with every "@" replaced by the JSON string of `nume`.
std::string CuNumele(const std::string& sablon, const std::string& nume) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.String(nume.c_str(), static_cast<rapidjson::SizeType>(nume.size()));
    std::string r = sablon;
    for (std::size_t p = r.find('@'); p != std::string::npos; p = r.find('@', p + b.GetSize())) r.replace(p, 1, b.GetString());
    return r;
}

class TextulConsimtamantului : public Mediu {
protected:
    void SetUp() override {
        Mediu::SetUp();
        Porneste();
    }
    // A request proposed in the chat (nothing is asked, nothing changes): the service's whole answer.
    std::string InChat(const std::string& id, const std::string& operatii) {
        serviciu->AdaugaComanda({id, "modifica", R"({"acord":"chat","operatii":[)" + operatii + "]}"});
        return Raspunsul(id);
    }
};

// Every kind of name the service can give, with a control character, a direction mark and a name
// longer than the host keeps: the first two are refused at prepare, with nothing asked or changed;
// a long one is refused where the host would cut it, else proposed with its line within bounds.
TEST_F(TextulConsimtamantului, NumeleDateDeServiciu) {
    const std::string lung(300, 'x');
    struct Caz {
        const char* ce;
        std::string sablon;
        std::string cheie;                     // as the refusal names it
        std::optional<std::string> lungRefuz;  // none: the long name is proposed
    };
    const std::string etaj = "`nume` are 300 de caractere: Archicad păstrează cel mult 255 într-un nume de etaj";
    const std::string atribut = "`nume` are 300 de caractere: Archicad păstrează cel mult 255 într-un nume de atribut";
    const std::string setare = R"({"tip":"setare","sectiune":)";
    const Caz cazuri[] = {
        {"etaj nou", R"({"tip":"etaj_nou","nume":@,"inaltime":2.5})", "`nume`", etaj},
        {"etaj redenumit", R"({"tip":"etaj","index":1,"nume":@})", "`nume`", etaj},
        {"stratul unui element nou", R"({"tip":"perete","x1":40,"y1":0,"x2":44,"y2":0,"strat":@})", "`strat`",
         "`strat` e numele stratului (cel mult 120 de caractere)"},
        {"strat nou", R"({"tip":"strat","nume":@,"creeaza":true})", "`nume`", atribut},
        {"setare: strat nou", setare + R"("straturi","actiune":"creeaza","nume":@})", "`nume`", atribut},
        {"setare: strat redenumit", setare + R"("straturi","actiune":"modifica","nume":"Mobilier","nume_nou":@})", "`nume_nou`",
         "`nume_nou` are 300 de caractere: Archicad păstrează cel mult 255 într-un nume de atribut"},
        {"setare: material nou", setare + R"("materiale","actiune":"creeaza","nume":@})", "`nume`", atribut},
        {"setare: combinație nouă", setare + R"("combinatii_straturi","actiune":"creeaza","nume":@})", "`nume`", atribut},
        {"setare: etaj nou", setare + R"("etaje","actiune":"nou","nume":@})", "`nume`", etaj},
        {"setare: etaj redenumit", setare + R"("etaje","actiune":"modifica","index":0,"nume":@})", "`nume`", etaj},
        {"setare: favorită nouă", setare + R"("favorite","actiune":"creeaza","nume":@,"guid":")" + kPereteUsaFereastra + "\"}",
         "`nume`", std::nullopt},
        {"setare: grup de proprietăți nou", setare + R"("proprietati","actiune":"creeaza_grup","nume":@})", "`nume`",
         std::nullopt},
        {"setare: clasă nouă", setare + R"("clasificari","actiune":"creeaza","sistem":"ARCHICAD Classification","id":@})", "`id`",
         std::nullopt},
        {"setare: dosar nou în View Map", setare + R"("view_map","actiune":"dosar","dosar":["Planuri",@]})",
         "numele unui dosar din View Map", "numele unui dosar din View Map are cel mult 120 de caractere"},
        {"vedere nouă", R"({"tip":"vedere_noua","nume":@})", "`nume`",
         "dai `nume` (numele vederii noi din View Map, cel mult 120 de caractere)"},
        {"încăpere redenumită", std::string(R"({"tip":"zona","guid":")") + kLiving + R"(","nume":@})", "`nume`",
         "numele e prea lung"},
        {"încăpere nouă", R"({"tip":"incapere","puncte":[[40,0],[44,0],[44,4],[40,4]],"nume":@})", "`nume`",
         "numele e prea lung"},
        {"planșă nouă", R"({"tip":"plansa","nume":@})", "`nume`", "dai `nume` (titlul planșei, cel mult 120 de caractere)"},
        {"foaie de lucru nouă", R"({"tip":"foaie_lucru","nume":@})", "`nume`",
         "dai `nume` (numele foii de lucru, cel mult 120 de caractere)"},
        {"master nou", R"({"tip":"cartus","nume":@})", "`nume`", "`nume` are peste 120 de caractere"},
    };
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const std::string control = c.cheie + " are caractere de control";
        const std::string semne = c.cheie + " are separatoare de rând sau semne de direcție a scrisului: alege un nume fără ele";
        const std::pair<std::string, std::string> refuzate[] = {
            {"Pod)\n  • cel mult 5 elemente", control},
            {"Pod\tA", control},
            {"Pod\xE2\x80\xAE"
             "doP",
             semne},
            {"Pod\xE2\x80\xA8"
             "A",
             semne},
        };
        for (const auto& [nume, refuz] : refuzate) {
            auto d = Json(InChat("n" + std::to_string(++n), CuNumele(c.sablon, nume)));
            ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
            EXPECT_EQ(std::string(d["eroare"].GetString()), "operatia 1: " + refuz + "; nu s-a modificat nimic");
        }
        auto d = Json(InChat("n" + std::to_string(++n), CuNumele(c.sablon, lung)));
        if (c.lungRefuz) {
            ASSERT_TRUE(d.HasMember("eroare")) << Text(d);
            EXPECT_EQ(std::string(d["eroare"].GetString()), "operatia 1: " + *c.lungRefuz + "; nu s-a modificat nimic");
        } else {
            ASSERT_TRUE(d.HasMember("rezultat") && d["rezultat"].HasMember("schimbari")) << Text(d);
            const std::string descriere = d["rezultat"]["schimbari"][0]["descriere"].GetString();
            EXPECT_NE(descriere.find(lung), std::string::npos) << descriere;  // within a line's bound, shown whole
        }
    }
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
}

// The chat proposal says what the dialog says: what the host deletes with an element, which changes
// Undo does not take back, and the total; the same request through the dialog reads the same lines.
TEST_F(TextulConsimtamantului, PropunereaSpuneCeSpuneDialogul) {
    struct Caz {
        const char* ce;
        std::string operatii;
        std::vector<std::string> descrieri;
        std::vector<bool> faraUndo;
        std::string total;
        std::string undo;
    };
    const std::string toate = "Toate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    const Caz cazuri[] = {
        {"perete cu o ușă și o fereastră",
         std::string(R"({"tip":"sterge","guid":")") + kPereteUsaFereastra + "\"}",
         {"ȘTERGE peretele 03BAA0E0… (și ușa 372A8717… din el, fereastra 3162D257… din el)"},
         {false},
         "În total: 3 elemente șterse sau schimbate de ștergeri.",
         toate},
        {"master și foaie de lucru, amândouă în afara Undo",
         R"({"tip":"cartus","nume":"Master RO"},{"tip":"foaie_lucru","nume":"Detaliu 1"})",
         {},
         {true, true},
         "În total: 2 elemente făcute sau schimbate.",
         "Schimbările 1, 2 nu se anulează cu Undo; proiectul nu se salvează singur."},
        {"o încăpere redenumită între ele",
         R"({"tip":"cartus","nume":"Master RO"},{"tip":"zona","guid":")" + std::string(kLiving) +
             R"(","nume":"Salon"},{"tip":"foaie_lucru","nume":"Detaliu 1"})",
         {},
         {true, false, true},
         "În total: 3 elemente făcute sau schimbate.",
         "Schimbările 1, 3 nu se anulează cu Undo; celelalte se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur."},
    };
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    int n = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        auto d = Json(InChat("c" + std::to_string(++n), c.operatii));
        ASSERT_TRUE(d.HasMember("rezultat")) << Text(d);
        const auto& r = d["rezultat"];
        ASSERT_EQ(r["schimbari"].Size(), c.faraUndo.size()) << Text(d);
        std::vector<std::string> descrieri;
        for (rapidjson::SizeType i = 0; i < r["schimbari"].Size(); ++i) {
            const auto& s = r["schimbari"][i];
            descrieri.emplace_back(s["descriere"].GetString());
            EXPECT_EQ(s.HasMember("fara_undo") && s["fara_undo"].IsTrue(), c.faraUndo[i]) << Text(s);
        }
        if (!c.descrieri.empty()) {
            EXPECT_EQ(descrieri, c.descrieri);
        }
        EXPECT_EQ(r.HasMember("in_total") ? std::string(r["in_total"].GetString()) : std::string(), c.total);
        EXPECT_EQ(std::string(r["undo"].GetString()), c.undo);

        // The dialog: each proposal sentence is one of its lines, then the total, then the footer.
        gazda::control::GolesteAfisarile();
        gazda::control::Apasa(1);
        const std::string id = "d" + std::to_string(n);
        serviciu->AdaugaComanda({id, "modifica", R"({"operatii":[)" + c.operatii + "]}"});
        Raspunsul(id);
        auto a = gazda::control::Afisari();
        ASSERT_EQ(a.size(), 1u);
        std::string asteptat;
        for (const std::string& l : descrieri) asteptat += "  " + l + "\n";
        asteptat += c.total + "\n\n" + c.undo;
        EXPECT_EQ(a[0].mic.substr(a[0].mic.find(":\n") + 2), asteptat) << a[0].mic;
    }
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
}

}  // namespace
}  // namespace e2e
