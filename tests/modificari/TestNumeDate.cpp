// Every kind of change and every settings domain, each text of its sample replaced in turn by one
// that hides something: a line break, a NEL, a zero-width space, a space at the end, a zero byte,
// the quotes the sentences put around names. Whatever the key names (a new name, something looked
// up, a word of the request), the operation is refused, or finds what the project holds and shows it
// as the project spells it: the text as given is never shown, and quotes inside quotes are always
// refused. A new kind or domain gets its sample in comun/Mostre.hpp, and so comes here.
#include <filesystem>
#include <utility>

#include "Lot.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Text.hpp"
#include "comun/Mostre.hpp"
#include "comun/Predare.hpp"
#include "comun/Proiect.hpp"

namespace {

// Texts that are no name: what a text or a label says and the values written into fields may run
// over lines and hold any quote.
bool TextLiber(const std::string& cheie) { return cheie == "text" || cheie == "valoare" || cheie == "valori"; }

// Where a text of the operation lies: its key and, inside an array, its place.
struct Loc {
    std::string cale;                    // as a message reads it: "incaperi[1]", "axe[0].eticheta"
    std::vector<std::string> chei;       // the members down to it
    std::vector<rapidjson::SizeType> k;  // the array places, one for each array on the way
};

void Texte(const rapidjson::Value& v, Loc loc, std::vector<Loc>* out) {
    if (v.IsString()) {
        out->push_back(loc);
    } else if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            Loc l = loc;
            l.cale += "[" + std::to_string(i) + "]";
            l.chei.push_back("");
            l.k.push_back(i);
            Texte(v[i], l, out);
        }
    } else if (v.IsObject()) {
        for (const auto& m : v.GetObject()) {
            const std::string cheie(m.name.GetString(), m.name.GetStringLength());
            if (TextLiber(cheie) || (loc.chei.empty() && (cheie == "tip" || cheie == "sectiune" || cheie == "actiune"))) continue;
            Loc l = loc;
            l.cale += (l.cale.empty() ? "" : ".") + cheie;
            l.chei.push_back(cheie);
            Texte(m.value, l, out);
        }
    }
}

rapidjson::Value& La(rapidjson::Value& v, const Loc& loc) {
    rapidjson::Value* r = &v;
    std::size_t k = 0;
    for (const std::string& cheie : loc.chei) r = cheie.empty() ? &(*r)[loc.k[k++]] : &(*r)[cheie.c_str()];
    return *r;
}

class NumeDate : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        // A home of its own: the samples that write files empty its folders.
        profil = std::filesystem::path(VELTO_BUILD_DIR) / "test-home" / "nume-date";
        std::filesystem::create_directories(profil);
        if (const char* h = std::getenv("HOME")) acasa = h;
        setenv("HOME", profil.c_str(), 1);
        proba::InstaleazaPredarea();
        scena = {[](const std::string& comanda, const std::string& parametri) { return Cere(comanda, parametri); }, profil};
    }
    void TearDown() override {
        Test::TearDown();
        unsetenv("VELTO_DOSAR_ARCHICAD");
        setenv("HOME", acasa.c_str(), 1);
    }

    // A command sent as the service sends it: {"rezultat": …} or {"eroare": "…"}.
    static std::string Cere(const std::string& comanda, const std::string& parametri) {
        auto f = proba::Trimite(comanda, parametri);
        const proba::Rezultat r = proba::Asteapta(f);
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        w.String(r.eroare.c_str(), static_cast<rapidjson::SizeType>(r.eroare.size()));
        return r.ok ? R"({"rezultat":)" + r.rezultat + "}" : R"({"eroare":)" + std::string(b.GetString()) + "}";
    }

    // The sample on the sample project as it opens, its set-up done: the operation to vary.
    rapidjson::Document Pregatita(const mostre::Mostra& m) {
        EXPECT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
        gazda::control::InregistreazaResurse(GazdaResurse);
        gazda::control::Selecteaza({});
        scena.nou.clear();
        if (m.pregatire) m.pregatire(scena);
        std::string op = m.operatie;
        if (auto nou = op.find("{nou}"); nou != std::string::npos) op.replace(nou, 5, scena.nou);
        return proba::Json(op);
    }

    // Prepared as the first operation of a request: "" and its sentence, or the refusal.
    static std::string Pregateste(const rapidjson::Value& op, std::string* fraza) {
        lot::Incepe();
        modificari::Operatie rec;
        std::string r = modificari::PregatesteTip(op, &rec);
        *fraza = rec.descriere;
        return r;
    }

    void Varianta(const mostre::Mostra& m) {
        SCOPED_TRACE(m.nume);
        rapidjson::Document op = Pregatita(m);
        std::string fraza;
        ASSERT_EQ(Pregateste(op, &fraza), "") << m.operatie;
        std::vector<Loc> locuri;
        Texte(op, {}, &locuri);
        for (const Loc& loc : locuri) {
            const std::string x(La(op, loc).GetString(), La(op, loc).GetStringLength());
            // What a lookup finds anyway may be shown as the project spells it; the text as given, never.
            const std::string ascunse[] = {x + "\n", x + "\xC2\x85", x + "\xE2\x80\x8B", x + " "};
            for (const std::string& v : ascunse) {
                rapidjson::Document d;
                d.CopyFrom(op, d.GetAllocator());
                La(d, loc).SetString(v.data(), static_cast<rapidjson::SizeType>(v.size()), d.GetAllocator());
                if (!Pregateste(d, &fraza).empty()) continue;
                // A space shows only inside quotes; the others show anywhere.
                const bool aratat =
                    fraza.find("„" + v + "”") != std::string::npos || (v != x + " " && fraza.find(v) != std::string::npos);
                EXPECT_FALSE(aratat) << loc.cale << " = " << raspuns::Vizibil(v) << " is shown as: " << fraza;
            }
            // Quotes inside quotes would read as two names.
            const std::string citat = "„" + x + "”";
            rapidjson::Document q;
            q.CopyFrom(op, q.GetAllocator());
            La(q, loc).SetString(citat.data(), static_cast<rapidjson::SizeType>(citat.size()), q.GetAllocator());
            EXPECT_NE(Pregateste(q, &fraza), "") << loc.cale << " = " << citat << " is shown as: " << fraza;
            // A text is read whole, its zero byte with it, so it names nothing the project holds
            // and is refused.
            const std::string cuZero = x + std::string("\0ascuns", 7);
            rapidjson::Document d;
            d.CopyFrom(op, d.GetAllocator());
            La(d, loc).SetString(cuZero.data(), static_cast<rapidjson::SizeType>(cuZero.size()), d.GetAllocator());
            const std::string refuz = Pregateste(d, &fraza);
            EXPECT_NE(refuz, "") << loc.cale << " with a zero byte is taken, shown as: " << fraza;
        }
    }

    std::filesystem::path profil;
    std::string acasa;
    mostre::Scena scena;
};

TEST_F(NumeDate, InFiecareTipDeSchimbare) {
    for (const mostre::Mostra& m : mostre::Tipuri()) Varianta(m);
}

TEST_F(NumeDate, InFiecareDomeniuDeSetari) {
    for (const mostre::Mostra& m : mostre::Domenii()) Varianta(m);
}

}  // namespace

// ---- long names in a sentence ----

class NumeLungiInFraza : public NumeDate {
protected:
    // The chat's sentence for one operation; the refusal when there is none.
    static std::string Propus(const std::string& op) {
        try {
            auto d = proba::Json(comenzi::Executa("modifica", R"({"acord":"chat","operatii":[)" + op + "]}"));
            return d["schimbari"][0]["descriere"].GetString();
        } catch (const raspuns::Eroare& e) {
            return std::string("refuzat: ") + e.what();
        }
    }
    // What a sentence says after the name, quoted once in it.
    static std::string DupaNume(const std::string& fraza, const std::string& nume) {
        const std::size_t p = fraza.find("„" + nume + "”");
        EXPECT_NE(p, std::string::npos) << fraza;
        return p == std::string::npos ? "" : fraza.substr(p + nume.size() + std::string("„”").size());
    }
    static std::string DeOri(const char* bucata, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += bucata;
        return r;
    }
};

// A name too long for the line is shortened inside its quotes; what the sentence says after it (what
// is lost with a merged room, what takes a deleted material's place) stays whole.
TEST_F(NumeLungiInFraza, NumeleSeScurteazaNuCoada) {
    Pregatita(mostre::Tipuri().front());
    mostre::Aproba(scena, std::string(R"([{"tip":"proprietate","guid":")") + mostre::kBucatarie +
                              R"(","proprietate":"Rezistență la foc","valoare":"EI 30"}])");
    const std::string lung = DeOri("ă", 255);  // as long as a room's name may be: 510 bytes
    const auto uneste = [](const std::string& nume) {
        return R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":")" + nume + "\"}";
    };
    const std::string coada = DupaNume(Propus(uneste("Mare")), "Mare");
    EXPECT_NE(coada.find("se pierd (1 valoare de proprietate)"), std::string::npos) << coada;
    const std::string fraza = Propus(uneste(lung));
    EXPECT_LE(fraza.size(), raspuns::kLungimeFraza) << fraza;
    EXPECT_TRUE(fraza.size() > coada.size() && fraza.compare(fraza.size() - coada.size(), coada.size(), coada) == 0) << fraza;
    EXPECT_NE(fraza.find("„ăăă"), std::string::npos) << fraza;
    EXPECT_NE(fraza.find("ă…”"), std::string::npos) << fraza;

    const std::string material = DeOri("中", 250);  // 750 bytes, within a name's 255 units
    const auto sterge = [](const std::string& nume) {
        return R"({"tip":"setare","sectiune":"materiale","actiune":"sterge","nume":")" + nume + "\"}";
    };
    const std::string inlocuit = DupaNume(Propus(sterge("Tencuială")), "Tencuială");
    mostre::Aproba(scena, R"([{"tip":"setare","sectiune":"materiale","actiune":"modifica","nume":"Tencuială","nume_nou":")" +
                              material + "\"}]");
    const std::string lunga = Propus(sterge(material));
    EXPECT_LE(lunga.size(), raspuns::kLungimeFraza) << lunga;
    EXPECT_TRUE(lunga.size() > inlocuit.size() && lunga.compare(lunga.size() - inlocuit.size(), inlocuit.size(), inlocuit) == 0)
        << lunga << "\n"
        << inlocuit;
}

// Rooms whose names break the line or turn the writing: the refusal that lists them and the
// answer that names one stand on one line, and the answer says what the proposal said.
TEST_F(NumeDate, NumeleDinModelInRefuzuriSiRaspunsuri) {
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}],"elemente":[
        {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E1","roomName":"Hol\nascuns","roomNoStr":"1"},
        {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E2","roomName":"\u202Eevil","roomNoStr":"2"}])");
    const auto peUnRand = [](const std::string& t) {
        return t.find('\n') == std::string::npos && t.find("\xE2\x80\xAE") == std::string::npos;
    };
    auto r = proba::Json(
        Cere("modifica", R"({"acord":"chat","operatii":[{"tip":"uneste_incaperi","incaperi":["Nimic","Hol"],"etaj":0}]})"));
    ASSERT_TRUE(r.HasMember("eroare")) << proba::Text(r);
    const std::string refuz = r["eroare"].GetString();
    EXPECT_NE(refuz.find("pe etajul 0 nu e încăperea „Nimic” (sunt: "), std::string::npos) << refuz;
    EXPECT_TRUE(peUnRand(refuz)) << refuz;

    const std::string zona = R"([{"tip":"zona","guid":"00000000-0000-0000-0000-0000000000E1","nume":"Hol"}])";
    auto p = proba::Json(Cere("modifica", R"({"acord":"chat","operatii":)" + zona + "}"));
    const std::string propus = p["rezultat"]["schimbari"][0]["descriere"].GetString();
    EXPECT_TRUE(peUnRand(propus)) << propus;
    gazda::control::Apasa(2);  // "Modifică"
    auto d = proba::Json(Cere("modifica", R"({"operatii":)" + zona + "}"));
    ASSERT_TRUE(mostre::AplicataToata(d)) << proba::Text(d);
    EXPECT_EQ(d["rezultat"]["schimbari"][0]["descriere"].GetString(), propus);
}
