// Display order: each element's signed 8-bit order among the elements of its story.
#include "Grouping.hpp"

#include <algorithm>
#include <climits>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The orders of the other elements of the same story, in the element's database.
template <class F>
void CeilaltiDePeEtaj(const Element& e, F&& f) {
    // Finds the element's database by comparing addresses, so e must be the stored element and not
    // a copy; for a copy f is never called. The return ends the search once the database is found.
    for (const auto& b : P().baze)
        for (const auto& x : b->elemente)
            if (x.get() == &e) {
                for (const auto& y : b->elemente)
                    if (y.get() != &e && y->rec.header.floorInd == e.rec.header.floorInd) f(y->rec.header.drwIndex);
                return;
            }
}

// One below the lowest of the others: with others at 3 and 5, an element at 4 goes to 2. One
// already lowest, or alone on its story, keeps its order. At the bottom the result stops at -128,
// where orders can tie.
Int8 InSpate(const Element& e) {
    int cel_mai_jos = INT_MAX;
    CeilaltiDePeEtaj(e, [&](Int8 o) { cel_mai_jos = std::min<int>(cel_mai_jos, o); });
    if (cel_mai_jos == INT_MAX || e.rec.header.drwIndex < cel_mai_jos) return e.rec.header.drwIndex;
    return static_cast<Int8>(std::max(-128, cel_mai_jos - 1));
}

// The next order up; none (false) at +127.
bool InFata(const Element& e, Int8* nou) {
    // With others at 3 and 7, an element at 3 moves to 7, sharing that order, and from 7 it moves
    // to 8.
    int acum = e.rec.header.drwIndex;
    if (acum >= 127) return false;
    int urmator = INT_MAX;
    CeilaltiDePeEtaj(e, [&](Int8 o) {
        if (o > acum) urmator = std::min<int>(urmator, o);
    });
    *nou = static_cast<Int8>(urmator == INT_MAX ? acum + 1 : urmator);
    return true;
}

}  // namespace

GSErrCode ACAPI_Grouping_Tool(const GS::Array<API_Guid>& elemGuids, GSType toolCommand, void*) {
    if (GSErrCode err = Intrare("ACAPI_Grouping_Tool", elemGuids.empty() ? nullptr : &elemGuids.front()); err != NoError)
        return err;
    // Flips the setting on each call. It is handled before the check for an undo scope, so it
    // needs none and notes no undo step.
    if (toolCommand == APITool_SuspendGroups) {
        P().grupuriSuspendate = !P().grupuriSuspendate;
        return NoError;
    }
    if (toolCommand != APITool_SendToBack && toolCommand != APITool_BringForward) return APIERR_BADPARAMETERS;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    // Elements are handled in turn, each seeing the orders already given to those before it, so
    // the sequence of the guids affects the result.
    for (const auto& g : elemGuids) {
        Element* e = GasesteElement(g);
        if (e == nullptr) return APIERR_BADID;
        Int8 nou = 0;
        if (toolCommand == APITool_SendToBack)
            nou = InSpate(*e);
        else if (!InFata(*e, &nou))
            return APIERR_REFUSED;
        Int8 vechi = e->rec.header.drwIndex;
        e->rec.header.drwIndex = nou;
        // Keeps the guid rather than the pointer and looks the element up again, because it may no
        // longer exist when the undo runs.
        Noteaza([g, vechi] {
            if (Element* x = GasesteElement(g)) x->rec.header.drwIndex = vechi;
        });
    }
    return NoError;
}

GSErrCode ACAPI_View_IsSuspendGroupOn(bool* isSuspendGroupOn) {
    if (isSuspendGroupOn == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_View_IsSuspendGroupOn"); err != NoError) return err;
    *isSuspendGroupOn = P().grupuriSuspendate;
    return NoError;
}

namespace gazda::control {
bool GrupuriSuspendate() { return P().grupuriSuspendate; }
}  // namespace gazda::control
