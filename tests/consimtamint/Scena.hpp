// The stage of the consent tests: a log of their own, a clock the test moves, and the
// add-on's consent state emptied before each test.
#pragma once

#include <chrono>
#include <string>

#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Modificari/Modifica.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/Proiect.hpp"

namespace proba {

// The clock of the proposal store and of the plan.
inline std::chrono::steady_clock::time_point acum{std::chrono::hours(1000)};
inline std::chrono::steady_clock::time_point Ceas() { return acum; }

class Consimtamint : public Test {
protected:
    void SetUp() override {
        Test::SetUp();
        acum = std::chrono::steady_clock::time_point{std::chrono::hours(1000)};
        acord::ceas = Ceas;
        plan::ceas = Ceas;
        acord::propuneri.clear();
        marcaje::marcajele.clear();
        plan::Opreste();
        gazda::control::GolesteRaspunsurile();
        gazda::control::GolesteAfisarile();
        inceput = Jurnal().size();
    }

    static std::string Jurnal() {
        std::string c;
        platforma::CitesteTot(jurnal::Calea(), &c);
        return c;
    }
    // What the log received since the test began.
    std::string JurnalNou() const { return Jurnal().substr(inceput); }

private:
    std::size_t inceput = 0;
};

}  // namespace proba
