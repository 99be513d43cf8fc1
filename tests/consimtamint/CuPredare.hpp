// The consent stage with the connection's hand-off installed: commands sent as the connection
// sends them, so that a yes in a dialog counts.
#pragma once

#include "Scena.hpp"
#include "comun/Predare.hpp"

namespace proba {

class ConsimtamintCuPredare : public Consimtamint {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaraTimpului);
        Consimtamint::SetUp();
        InstaleazaPredarea();
    }
    void TearDown() override {
        legatura::opreste = false;
        Consimtamint::TearDown();
    }
};

}  // namespace proba
