/*
 * Prepares a new plane roof from the request, then turns the record into the roof element and its
 * memo. The contour drives everything: its first two corners are the base line, its size gives the
 * plan area, and its winding decides which side of the base line rises. Preparation only validates
 * and describes; the element is filled in separately from what the record kept.
 */
#include "Modificari/Acoperis.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::acoperis {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (std::string e = raspuns::ColturiContur(op, &rec->contur); !e.empty()) return e;
    rec->unghi = Num(op, "panta_grade", 30);
    if (rec->unghi < 1 || rec->unghi > 80) return "la acoperiș, `panta_grade` între 1 și 80";
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    // The signed area depends on the winding, so its absolute value gives clockwise and
    // counter-clockwise contours the same figure in the description.
    double arie = std::abs(modelare::ArieSemnata(rec->contur));
    rec->descriere = "Acoperiș plan nou, etajul " + std::to_string(rec->etaj) + ": " + std::to_string(rec->contur.size()) +
                     " colțuri, " + raspuns::MetriCuPunct(arie, 2) + " m² în plan, pantă " +
                     raspuns::MetriCuPunct(rec->unghi, 2) + "°, streașina pe latura dintre primele două colțuri";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    (void)simpla;
    DoarParametrii(memo);
    e.roof.roofClass = API_PlaneRoofID;
    e.roof.poly = API_Polygon{};
    if (GSErrCode err = PoligonInMemo(rec.contur, e.roof.poly, memo, &e.roof.sideMat); err != NoError) return err;
    // One edge type per coordinate slot, all left to Archicad.
    Elibereaza(reinterpret_cast<GSHandle>(memo.roofEdgeTypes));
    // The API numbers polygon coordinates from 1, so slot 0 exists but holds no corner: nCoords of
    // 5 needs 6 entries, and the loop below fills 0 through 5.
    memo.roofEdgeTypes = BMAllocateTypedHandle<Int32>(static_cast<std::size_t>(e.roof.poly.nCoords) + 1);
    if (memo.roofEdgeTypes == nullptr) return APIERR_OUTOFMEMORY;
    for (Int32 i = 0; i <= e.roof.poly.nCoords; ++i) (*memo.roofEdgeTypes)[i] = APIEdgeTrim_Undefined;
    e.roof.baseLineBeg = rec.contur[0];
    e.roof.baseLineEnd = rec.contur[1];
    // The record keeps degrees, the element takes radians: 30 becomes about 0.5236.
    e.roof.slope = rec.unghi * M_PI / 180.0;
    e.roof.posSign = modelare::ArieSemnata(rec.contur) > 0 ? 1 : 0;  // corners counter-clockwise: rises to the left
    return NoError;
}

}  // namespace modificari::acoperis
