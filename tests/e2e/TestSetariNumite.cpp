/*
 * Exercises settings that are found by name: Project Info, graphic overrides, favourites,
 * properties and classifications. The fixture starts the host on a small project, and the tests
 * send batches in which later operations use names created by earlier ones. One test follows an
 * accepted batch through reading, applying a favourite and undoing; the other shows that a failed
 * operation discards the whole batch. Comparison with a state saved at the start is the final
 * check in both.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

// Must match the wall's GUID in the project text below, which repeats it as a literal.
constexpr const char* kPerete = "EEEEEEEE-0000-0000-0000-000000000001";

// A project with one wall, Project Info fields, a classification system, a custom property group
// and one override rule in its group.
const char* kProiect = R"({"format":"gazda","versiune":29,
  "elemente":[{"tip":"wall","guid":"EEEEEEEE-0000-0000-0000-000000000001","begC":[0,0],"endC":[6,0],"thickness":0.25,"height":2.8}],
  "autotexte":[{"eticheta":"Numele proiectului","cheie":"PROJECTNAME","valoare":"Casa"}],
  "clasificari":[{"nume":"Clase","versiune":"1","articole":[{"id":"B","nume":"Cladire"}]}],
  "grupuri_proprietati":[{"nume":"Generale","propriu":false}],
  "suprascrieri":{"grupuri":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000A1","nume":"Reguli"}],
                  "reguli":[{"guid":"EEEEEEEE-0000-0000-0000-0000000000B1","nume":"R1","grup":"EEEEEEEE-0000-0000-0000-0000000000A1"}]}})";

// Builds one operation as JSON text. `rest` is the remaining members without braces and cannot be
// empty, since a comma is placed before it. Nothing is escaped, so the arguments must already be
// valid inside JSON.
std::string Setare(const std::string& sectiune, const std::string& actiune, const std::string& rest) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
}

class SetariNumite : public Mediu {
protected:
    // The base set-up runs before the project file is written into `profil`, and the file is
    // complete before the host starts on it.
    void SetUp() override {
        Mediu::SetUp();
        std::ofstream(profil / "numite.pln") << kProiect;
        Porneste((profil / "numite.pln").string());
    }

    // Returns the raw answer; callers parse it and keep the document alive while they hold
    // references into it.
    std::string Citeste(const std::string& id) {
        serviciu->AdaugaComanda(
            {id, "setari", R"({"sectiuni":["info_proiect","suprascrieri","favorite","proprietati","clasificari"]})"});
        return Raspunsul(id);
    }
};

// Every domain read through "setari"; one request creates names that its later operations use,
// agreed in the dialog and applied as one undo step.
TEST_F(SetariNumite, CitireSiCerereCuNumeCreateMaiDevreme) {
    // Kept until the end of the test, where the state after Undo is compared with it.
    auto inainte = Json(Citeste("s1"));
    ASSERT_TRUE(inainte.HasMember("rezultat"));
    const auto& s = inainte["rezultat"];
    EXPECT_STREQ(s["info_proiect"]["campuri"][0]["valoare"].GetString(), "Casa");
    EXPECT_STREQ(s["suprascrieri"]["reguli"][0].GetString(), "R1");
    EXPECT_TRUE(s["favorite"].ObjectEmpty());
    EXPECT_FALSE(s["proprietati"]["grupuri"][0]["propriu"].GetBool());
    EXPECT_STREQ(s["clasificari"]["sisteme"][0]["clase"][0]["id"].GetString(), "B");

    // Order carries the dependencies: R2 is copied before the combination lists it, class A-01
    // exists before its child A-01.1, and group "Birou" before the property placed in it. The
    // favourite takes its settings from the wall already in the project.
    std::string ops =
        "[" + Setare("suprascrieri", "copiaza_regula", R"("nume":"R2","din":"R1")") + "," +
        Setare("suprascrieri", "creeaza_combinatie", R"("nume":"Prezentare","reguli":["R1","R2"])") + "," +
        Setare("clasificari", "creeaza", R"("id":"A-01","nume":"Arhitectura")") + "," +
        Setare("clasificari", "creeaza", R"("id":"A-01.1","parinte":"A-01")") + "," +
        Setare("proprietati", "creeaza_grup", R"("nume":"Birou")") + "," +
        Setare("proprietati", "creeaza", R"("nume":"Faza","grup":"Birou","tip_valoare":"lista","valori":["DTAC","PT"])") + "," +
        Setare("favorite", "creeaza", R"("nume":"Perete 25","guid":")" + std::string(kPerete) + "\"") + "," +
        Setare("info_proiect", "modifica",
               R"("valori":{"numele proiectului":"Vila"},"campuri_noi":[{"eticheta":"Beneficiar","valoare":"SC X"}])") +
        "]";
    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto m = Json(raspuns);
    ASSERT_TRUE(m.HasMember("rezultat")) << raspuns;
    EXPECT_EQ(m["rezultat"]["facute"].GetInt(), 8) << raspuns;
    EXPECT_TRUE(m["rezultat"]["erori"].Empty()) << raspuns;
    // Entry 1 is the second operation, and its text names R2, which did not exist when the request
    // arrived.
    EXPECT_STREQ(m["rezultat"]["schimbari"][1]["descriere"].GetString(), "Combinație de suprascrieri nouă „Prezentare”: R1, R2");
    // Eight operations make one undo step, and its title carries their count.
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 8 modificări");

    auto dupa = Json(Citeste("s2"));
    const auto& d = dupa["rezultat"];
    // The existing field plus the new "Beneficiar".
    EXPECT_EQ(d["info_proiect"]["campuri"].Size(), 2u);
    // The request wrote "numele proiectului" in lower case, so field labels are matched without
    // regard to case.
    EXPECT_STREQ(d["info_proiect"]["campuri"][0]["valoare"].GetString(), "Vila");
    EXPECT_STREQ(d["info_proiect"]["campuri"][1]["valoare"].GetString(), "SC X");
    const auto& c = d["suprascrieri"]["combinatii"][0];
    EXPECT_STREQ(c["nume"].GetString(), "Prezentare");
    ASSERT_EQ(c["reguli"].Size(), 2u);
    EXPECT_STREQ(c["reguli"][1].GetString(), "R2");
    // Favourites are grouped by element kind, here the wall's.
    EXPECT_STREQ(d["favorite"]["perete"][0].GetString(), "Perete 25");
    EXPECT_STREQ(d["proprietati"]["grupuri"][1]["definitii"][0]["tip"].GetString(), "lista");
    // A-01 had no parent, so it follows "B" at the top level, while A-01.1 is nested inside it.
    const auto& a01 = d["clasificari"]["sisteme"][0]["clase"][1];
    EXPECT_STREQ(a01["id"].GetString(), "A-01");
    EXPECT_STREQ(a01["clase"][0]["id"].GetString(), "A-01.1");

    // The favourite just made is applied by a later request: the wall tool takes its settings.
    gazda::control::Apasa(2);
    // The name is again in lower case and must find "Perete 25".
    serviciu->AdaugaComanda(
        {"m2", "modifica", R"({"operatii":[)" + Setare("favorite", "aplica", R"("nume":"perete 25")") + "]}"});
    auto a = Json(Raspunsul("m2"));
    ASSERT_TRUE(a.HasMember("rezultat"));
    EXPECT_EQ(a["rezultat"]["facute"].GetInt(), 1);
    EXPECT_EQ(gazda::control::UneltaActiva(), API_WallID);

    // One Undo takes the whole first request back.
    EXPECT_TRUE(gazda::control::Undo());
    // The second call is needed because the favourite was applied after the first request, so that
    // later step comes off first.
    EXPECT_TRUE(gazda::control::Undo());
    auto inapoi = Json(Citeste("s3"));
    // Compares all the sections at once, so the favourite, the classes and the property group must
    // be gone too.
    EXPECT_EQ(inapoi["rezultat"], inainte["rezultat"]);
}

// A refusal of a later operation leaves everything as it was, the names made earlier included.
TEST_F(SetariNumite, UnRefuzNuSchimbaNimic) {
    std::string model = gazda::control::ProiectCaText();
    // The second id differs from the first only in case. It clashes with a class that exists just
    // within this request, so the check has to see earlier operations of the same batch.
    std::string ops =
        "[" + Setare("clasificari", "creeaza", R"("id":"A-01")") + "," + Setare("clasificari", "creeaza", R"("id":"a-01")") + "]";
    // No button is chosen here: the refusal is expected as an "eroare" answer, not through the
    // dialog.
    serviciu->AdaugaComanda({"m1", "modifica", R"({"operatii":)" + ops + "}"});
    std::string raspuns = Raspunsul("m1");
    auto m = Json(raspuns);
    ASSERT_TRUE(m.HasMember("eroare")) << raspuns;
    // The message quotes the id as the request wrote it, "a-01", and names the system where the
    // clash is.
    EXPECT_NE(std::string(m["eroare"].GetString()).find("clasa „a-01” există deja în „Clase”"), std::string::npos);
    // The first operation was valid by itself, yet it must leave no trace in the project.
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

}  // namespace
}  // namespace e2e
