// The fixture of the parcel tests: a project loaded from text, the index built from its texts and
// polylines, and forgotten after each test.
#pragma once

#include "Parcele/Index.hpp"
#include "comun/Proiect.hpp"

namespace proba {

class ParceleTest : public Test {
protected:
    void TearDown() override {
        parcele::Uita();
        Test::TearDown();
    }
    static void Construieste(const parcele::Semn& semn = {}) {
        GS::Array<API_Guid> texte, polilinii;
        ACAPI_Element_GetElemList(ElemType(API_TextID), &texte);
        ACAPI_Element_GetElemList(ElemType(API_PolyLineID), &polilinii);
        parcele::Construieste(semn, texte, polilinii);
    }
};

}  // namespace proba
