/*
 * Runs seven reading commands in turn against one started service and checks that each answer
 * parses to an object whose `rezultat` holds the member named in the table. The cases share the
 * host's state, so the selection made by one of them is still there for the check after the loop.
 */
#include "Mediu.hpp"

namespace e2e {
namespace {

class Citire : public Mediu {};

// The reading commands answer through the service on the sample project.
TEST_F(Citire, ComenzileDeCitireRaspundPrinServiciu) {
    Porneste();
    struct Caz {
        const char* fel;
        const char* parametri;
        const char* membru;  // a member every answer of the command has
    };
    const Caz cazuri[] = {
        {"materiale", R"({"tipuri":["pereti"]})", "elemente"},
        {"suprafete", "{}", "elemente"},
        {"atribute", R"({"tipuri":["straturi"]})", "straturi"},
        {"preferinte", "{}", "unitati_de_lucru"},
        {"biblioteca", R"({"cauta":"masa"})", "rezultate"},
        {"selecteaza", R"({"elemente":["C39ED4DA-7F89-5D1B-A372-D4EC14465919"]})", "selectate"},
        {"unealta", R"({"unealta":"perete"})", "unealta"},
    };
    int i = 0;
    for (const Caz& c : cazuri) {
        std::string id = "c" + std::to_string(i++);
        serviciu->AdaugaComanda({id, c.fel, c.parametri});
        auto d = Json(Raspunsul(id));
        ASSERT_TRUE(d.IsObject()) << c.fel;
        // Stops the test here, since RapidJSON's operator[] on the next line needs the member to
        // exist.
        ASSERT_TRUE(d.HasMember("rezultat")) << c.fel << ": " << (d.HasMember("eroare") ? d["eroare"].GetString() : "");
        EXPECT_TRUE(d["rezultat"].HasMember(c.membru)) << c.fel << ": " << Raspunsul(id).substr(0, 300);
    }
    // The `selecteaza` case passes one GUID, and the `unealta` case that runs after it must leave
    // that element selected.
    EXPECT_EQ(gazda::control::Selectia().size(), 1u);
}

}  // namespace
}  // namespace e2e
