// Test fixture for operations that may open the hidden-stories question: Archicad's alert is
// answered quickly, and the watch over hidden stories is stopped and waited out after each test.
#pragma once

#include <chrono>

#include "Modelare/Cadru/Paza.hpp"
#include "comun/Proiect.hpp"

namespace proba {

class TestCuPaza : public Test {
protected:
    void SetUp() override {
        Test::SetUp();
        gazda::control::AsteptareAlerta(std::chrono::milliseconds(300));
        gazda::control::GolesteFerestrele();
    }
    void TearDown() override {
        modelare::OpresteEtajeAscunse();
        gazda::control::RuleazaPanaCand([] { return !modelare::pazeste.load(); }, std::chrono::seconds(2));
        gazda::control::AsteptareAlerta(std::chrono::milliseconds(3000));
        Test::TearDown();
    }
};

}  // namespace proba
