// Test helper: what the add-on's log received since a point in the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"

namespace proba {

inline std::string JurnalulIntreg() {
    std::string c;
    platforma::CitesteTot(jurnal::Calea(), &c);
    return c;
}

// A log of the test program's own, in a new folder under TMPDIR (`prefix`-XXXXXX) removed at the
// end: the tests of other programs write theirs at the same time. The log's place is fixed at its
// first line, so the program registers it before any test runs:
//   const auto* const j = ::testing::AddGlobalTestEnvironment(new proba::JurnalPropriu("velto-x"));
class JurnalPropriu : public ::testing::Environment {
public:
    explicit JurnalPropriu(std::string prefix) : prefixul(std::move(prefix)) {}
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string sablon = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/" + prefixul + "-XXXXXX";
        if (mkdtemp(sablon.data()) == nullptr) return;
        dosar = sablon;
        setenv("XDG_DATA_HOME", dosar.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dosar.empty()) std::filesystem::remove_all(dosar, ec);
    }

private:
    std::string prefixul;
    std::string dosar;
};

// Marks the log's end when made; Nou() is what came after.
class UrmaJurnalului {
public:
    UrmaJurnalului() : inceput(JurnalulIntreg().size()) {}
    std::string Nou() const { return JurnalulIntreg().substr(inceput); }

private:
    std::size_t inceput;
};

}  // namespace proba
