// Test helper: what the add-on's log received since a point in the test.
#pragma once

#include <string>

#include "Jurnal.hpp"
#include "Platforma.hpp"

namespace proba {

inline std::string JurnalulIntreg() {
    std::string c;
    platforma::CitesteTot(jurnal::Calea(), &c);
    return c;
}

// Marks the log's end when made; Nou() is what came after.
class UrmaJurnalului {
public:
    UrmaJurnalului() : inceput(JurnalulIntreg().size()) {}
    std::string Nou() const { return JurnalulIntreg().substr(inceput); }

private:
    std::size_t inceput;
};

}  // namespace proba
