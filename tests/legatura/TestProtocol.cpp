/*
 * Checks the connection's text helpers without a running service: JSON quoting, address encoding,
 * reading single fields from a body, wording a refusal and looking up deadlines. Fixed tables pair
 * an input with its exact output, while the field readers are compared with a full rapidjson parse
 * of the same body. Two tests lean on state outside themselves: the folder kept by DosarDinRaspuns
 * and the dispatcher handed to FolosesteDispecerul, so in both the setting call comes before the
 * reads.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "Comenzi/Comenzi.hpp"
#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Stare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/JurnalProba.hpp"

namespace {

TEST(Protocol, SirJson) {
    struct Caz {
        // A std::string with an explicit length, since two cases hold control or zero bytes and a
        // plain literal would end at the first zero.
        std::string text;
        const char* json;
    };
    const Caz cazuri[] = {
        {"", R"("")"},
        {"a\t\"b\"", R"("a\t\"b\"")"},
        {"c:\\d\n\r\b\f", R"("c:\\d\n\r\b\f")"},
        {std::string("x\x01y\x1f", 4), R"("x\u0001y\u001F")"},
        {std::string("\0z", 2), R"("\u0000z")"},
        {"ușă/é", "\"ușă/é\""},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(legatura::SirJson(c.text), c.json);
}

TEST(Protocol, CodUrl) {
    struct Caz {
        const char* text;
        const wchar_t* cod;
    };
    // Encoding goes byte by byte over the UTF-8 text, so the one letter ș, bytes C8 99, becomes
    // two escapes. The tilde is escaped as well, unlike the hyphen, dot and underscore.
    const Caz cazuri[] = {
        {"abc-XYZ_0.9", L"abc-XYZ_0.9"}, {"a b~c", L"a%20b%7Ec"}, {"ș", L"%C8%99"}, {"s=1&x#/", L"s%3D1%26x%23%2F"}, {"", L""},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(legatura::CodUrl(c.text), c.cod) << c.text;
}

TEST(Protocol, CampText) {
    struct Caz {
        const char* json;
        const char* valoare;
    };
    // A value that is no text, a missing key, a list at the top and a body cut short give the same
    // empty string, so a caller can't tell them apart.
    const Caz cazuri[] = {
        {R"({"sesiune":"s-1"})", "s-1"}, {R"({"sesiune":7})", ""}, {R"({"alt":"x"})", ""},
        {R"(["sesiune"])", ""},          {R"({"sesiune":"s)", ""},
    };
    for (const Caz& c : cazuri) EXPECT_EQ(legatura::CampText(c.json, "sesiune"), c.valoare) << c.json;
    // Kept out of the table because its const char* column would stop at the zero; the result must
    // hold all three bytes.
    EXPECT_EQ(legatura::CampText(R"({"sesiune":"a\u0000b"})", "sesiune"), std::string("a\0b", 3));
}

// The texts and whole numbers read from a body without building it give what a document of it would
// give: the first member of a key, in the top object or in the one member read into; nothing from a
// body that is no JSON.
TEST(Protocol, CampuriCaDinDocument) {
    const std::string cazuri[] = {
        R"({"sesiune":"s-1","dosar":"D"})",
        R"({"sesiune":"intai","sesiune":"apoi","dosar":7,"dosar":"D"})",
        R"({"x":{"sesiune":"adanc"},"y":[{"sesiune":"in sir"}],"sesiune":"sus"})",
        "\xEF\xBB\xBF{\"sesiune\":\"dupa BOM\"}",
        R"({"sesiune":"s","rest":[1,2,)",
        R"({"sesiune":"s"} {})",
        R"([{"sesiune":"s"}])",
        R"({"sesiune":"\u00e9\ud83d\ude00\n"})",
        "{\"sesiune\":\"\xff\xfe\"}",
        R"({"actualizare":{"versiune":"1.2","sha256":"ab","x":{"versiune":"nu"}},"versiune":"sus"})",
        R"({"actualizare":"1.2","actualizare":{"versiune":"nu"}})",
        R"({"actualizare":{"versiune":3,"versiune":"nu","semnatura":"s"}})",
        R"({"alt":{"versiune":"nu"},"actualizare":{"sha256":"h"}})",
        R"({"document":7,"document":8})",
        R"({"document":-2147483648})",
        R"({"document":2147483647})",
        R"({"document":2147483648})",
        R"({"document":-2147483649})",
        R"({"document":1.0})",
        R"({"document":"7"})",
        R"({"x":{"document":3}})",
        "{\"sesiune\":\"s\",\"n\":" + std::string(200, '[') + std::string(200, ']') + "}",
        "",
    };
    for (const std::string& json : cazuri) {
        rapidjson::Document d;
        d.Parse(json.c_str(), json.size());
        // The 200 nested lists are valid JSON that rapidjson parses, so the depth check has to be
        // added here for the reference to refuse what the reader refuses.
        const bool bun = !d.HasParseError() && !intrare::PreaAdanc(json);
        for (const char* cheie : {"sesiune", "dosar", "versiune"})
            EXPECT_EQ(legatura::CampText(json, cheie), bun ? raspuns::TextIntreg(d, cheie) : "") << json << " " << cheie;
        // The flag marks fields sought inside the named member; the fourth entry asks for the same
        // key at the top. With 1.2 inside actualizare and "sus" beside it, the first entry gets
        // "1.2" and the fourth "sus", and the "nu" one level deeper reaches neither.
        legatura::CampCerut campuri[] = {{"versiune", true}, {"sha256", true}, {"semnatura", true}, {"versiune"}};
        const rapidjson::Value* a = bun ? raspuns::Membru(d, "actualizare") : nullptr;
        // The result tells whether the first actualizare is an object. When "1.2" comes first and
        // an object second, it is false: the later duplicate is no fallback.
        EXPECT_EQ(legatura::CitesteCampuri(json, campuri, 4, "actualizare"), a != nullptr && a->IsObject()) << json;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(campuri[i].text, a != nullptr ? raspuns::TextIntreg(*a, campuri[i].cheie) : "") << json;
        EXPECT_EQ(campuri[3].text, bun ? raspuns::TextIntreg(d, "versiune") : "") << json;
        legatura::CampCerut document{"document"};
        legatura::CitesteCampuri(json, &document, 1);
        const rapidjson::Value* n = bun ? raspuns::Membru(d, "document") : nullptr;
        // Only a whole number that fits an int counts: 2147483647 is taken, while 2147483648, 1.0
        // and "7" are not.
        EXPECT_EQ(document.areIntreg, n != nullptr && n->IsInt()) << json;
        // GetInt asserts on any other type, so a mismatch already reported above must not reach
        // it.
        if (document.areIntreg && n != nullptr && n->IsInt()) {
            EXPECT_EQ(document.intreg, n->GetInt()) << json;
        }
    }
}

TEST(Protocol, Permis) {
    EXPECT_TRUE(legatura::Permis(R"({"permis":true})"));
    // Consent needs the JSON value true itself; the text "true", the number 1 and an unreadable
    // body all count as no.
    for (const char* json : {R"({"permis":false})", R"({"permis":"true"})", R"({"permis":1})", "{}", "[true]", "x", ""})
        EXPECT_FALSE(legatura::Permis(json)) << json;
}

TEST(Protocol, MotivRefuz) {
    http::Raspuns r;
    r.status = 401;
    r.corp = R"({"mesaj":"cheie expirata"})";
    EXPECT_EQ(legatura::MotivRefuz(r), "cheie expirata");
    r.corp = "nu e json";
    // The status set earlier is still in r, and it supplies the wording once the body gives no
    // message.
    EXPECT_EQ(legatura::MotivRefuz(r), "HTTP 401");
    // The service's words stand on the status line: valid UTF-8, one line, no turned writing, bounded.
    r.corp = "{\"mesaj\":\"alt \\u202eArchicad\\nconectat \xe4 bine\"}";
    // The direction override disappears, the line break turns into a space and the stray byte E4
    // becomes U+FFFD.
    EXPECT_EQ(legatura::MotivRefuz(r), "alt Archicad conectat \xef\xbf\xbd bine");
    r.corp = R"({"mesaj":")" + std::string(100000, 'x') + R"("})";
    EXPECT_EQ(legatura::MotivRefuz(r), std::string(200, 'x') + "… (100000 octeti)");
}

// The folder the service names reaches the log as its other words do: valid UTF-8, one line, no
// turned writing, bounded; the folder kept is the service's own.
TEST(Protocol, DosarulServiciuluiInJurnal) {
    const proba::UrmaJurnalului urma;
    legatura::DosarDinRaspuns("{\"dosar\":\"D\xff-\u202e7\\nx" + std::string(300, 'y') + "\"}");
    // The stored folder keeps its bad byte, override and line break. The literal is split after AE
    // because the 7 would otherwise be read as another hex digit of that escape.
    EXPECT_EQ(legatura::Dosar(),
              "D\xff-\xE2\x80\xAE"
              "7\nx" +
                  std::string(300, 'y'));
    const std::string nou = urma.Nou();
    // The bound of 200 counts bytes of the text as received: D, FF, the hyphen, three for the
    // override, 7, the line break and x make 9, leaving 191 of the 300 y. The total shown is 9 +
    // 300 = 309.
    EXPECT_NE(nou.find("dosar dupa server: D\xEF\xBF\xBD-7 x" + std::string(191, 'y') + "… (309 octeti)"), std::string::npos)
        << nou;
    EXPECT_EQ(nou.find("\xE2\x80\xAE"), std::string::npos);
    legatura::DosarDinRaspuns("{}");
}

// The deadlines are the dispatcher's rows, as the connection is given them; a name without a row
// waits the default.
TEST(Protocol, Termene) {
    // Has to precede the lookups, which read the rows handed over here.
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    EXPECT_EQ(legatura::TermenPentru("rezumat"), 45);
    EXPECT_EQ(legatura::TermenPentru("foi"), 45);
    EXPECT_EQ(legatura::TermenPentru("modifica"), 170);
    // A question such as _confirma_cautarea waits for a person, so these get the long deadline of
    // modifica, not the 45 of rezumat.
    for (const char* prompt : {"_info", "_confirma_cautarea", "_confirma_actualizare", "_anunta_actualizare"})
        EXPECT_EQ(legatura::TermenPentru(prompt), 170) << prompt;
    EXPECT_EQ(legatura::TermenPentru("nu_exista"), comenzi::TermenImplicit);
    for (const char* nume : {"rezumat", "modifica", "_info"}) {
        const comenzi::Comanda* c = comenzi::Gaseste(nume);
        // Stops the test on a missing row, since the next checks dereference it.
        ASSERT_NE(c, nullptr) << nume;
        EXPECT_EQ(c->termen, legatura::TermenPentru(nume));
        EXPECT_FALSE(c->PeFirulLegaturii()) << nume;
    }
}

}  // namespace
