#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";  // a zone of the sample project

class Modifica : public Mediu {};

// A change asked through the service: stored as a chat proposal with its target marked, or put
// to the user in a dialog; nothing changes without consent.
TEST_F(Modifica, PropunereSiDialogPrinServiciu) {
    Porneste();
    std::string model = gazda::control::ProiectCaText();
    std::string op = std::string(R"([{"tip":"zona","guid":")") + kLiving + R"(","nume":"Sufragerie"}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":)" + op + "}"});
    auto d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.HasMember("rezultat"));
    EXPECT_FALSE(d["rezultat"]["modificat"].GetBool());
    EXPECT_EQ(d["rezultat"]["evidentiate"].GetInt(), 1);
    EXPECT_STREQ(d["rezultat"]["schimbari"][0]["descriere"].GetString(), "Zona 1.01 „Living”: nume → „Sufragerie”");
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);

    gazda::control::Apasa(1);  // "Renunță"
    serviciu->AdaugaComanda({"m2", "modifica", R"({"operatii":)" + op + "}"});
    auto r = Json(Raspunsul("m2"));
    ASSERT_TRUE(r.HasMember("rezultat"));
    EXPECT_STREQ(r["rezultat"]["motiv"].GetString(), "omul a refuzat in Archicad");
    EXPECT_EQ(gazda::control::Afisari().back().mare, "Modific modelul?");

    // Showing the proposal may go to another story: a view, not the model.
    auto faraVedere = [](std::string t) {
        auto a = t.find("\"etaj_activ\"");
        return t.erase(a, t.find('\n', a) - a);
    };
    EXPECT_EQ(faraVedere(gazda::control::ProiectCaText()), faraVedere(model));
}

}  // namespace
}  // namespace e2e
