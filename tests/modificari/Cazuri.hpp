// Test helper: operations of "modifica" prepared one by one from a table of cases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lot.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"

namespace proba {

struct CazPregatire {
    std::string op;
    std::string rezultat;  // the refusal, or "= " + the proposal sentence
};

// Each case prepared on a fresh record: the refusal, or the sentence it wrote; the project stays
// `model` and no undo step is added.
inline void VerificaPregatirea(const std::vector<CazPregatire>& cazuri, const std::string& model) {
    std::size_t pasi = gazda::control::PasiDeUndo().size();
    for (const CazPregatire& c : cazuri) {
        lot::Incepe();  // each case is a request of its own
        modificari::Operatie rec;
        std::string r = modificari::PregatesteTip(Json(c.op), &rec);
        EXPECT_EQ(r.empty() ? "= " + rec.descriere : r, c.rezultat) << c.op;
    }
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi);
    EXPECT_EQ(gazda::control::ProiectCaText(), model);
}

}  // namespace proba
