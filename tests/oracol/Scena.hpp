// What the oracle's tables set up before a request: requests approved in the dialog, the
// selection, a project text patched, and the test fixture that gives the oracle its stage.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Control.hpp"
#include "oracol/Oracol.hpp"
#include "oracol/Proiecte.hpp"

namespace oracol {

// A request approved in Archicad's dialog, which must apply whole.
inline void Aproba(const std::string& operatii) {
    gazda::control::Apasa(2);
    std::string r;
    Executa(R"({"operatii":)" + operatii + "}", &r);
    gazda::control::GolesteRaspunsurile();
    ASSERT_NE(r.find(R"("modificat":true)"), std::string::npos) << operatii << "\n" << r;
    ASSERT_NE(r.find(R"("erori":[])"), std::string::npos) << operatii << "\n" << r;
}

// The project loaded again with every `vechi` of its text made `nou` (a name the host holds as it is).
inline void Inlocuieste(const Proiect& p, const std::string& vechi, const std::string& nou) {
    std::string t = p.text;
    for (std::size_t a = t.find(vechi); a != std::string::npos; a = t.find(vechi, a + nou.size()))
        t.replace(a, vechi.size(), nou);
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(t, p.cale), NoError);
}

class Oracol : public ::testing::Test {
protected:
    void SetUp() override { Pregateste(); }
    void TearDown() override {
        gazda::control::FaraEsecuri();
        gazda::control::GolesteRaspunsurile();
    }

    // The oracle's findings, one a line.
    static std::string Greseli(const Verdict& v) {
        std::string r;
        for (const std::string& g : v.greseli) r += "  " + g + "\n";
        return r;
    }
};

}  // namespace oracol
