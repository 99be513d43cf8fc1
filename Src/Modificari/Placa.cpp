/*
 * Checks the outline, thickness and level of a new slab, and later writes them onto an element
 * already read from the tool's defaults. Completeaza does not create the slab: it prepares the
 * element and its memo for the caller.
 */
#include "Modificari/Placa.hpp"

#include <cmath>

#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::placa {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (std::string e = raspuns::ColturiContur(op, &rec->contur); !e.empty()) return e;
    // The sign depends on the direction of the corners, so the absolute value accepts both. Under
    // 0.01 m², a 10 × 10 cm square, the outline counts as flat.
    double arie = std::abs(modelare::ArieSemnata(rec->contur));
    if (arie < 0.01) return "conturul nu are arie (colțurile sunt pe o linie?)";
    rec->grosime = Num(op, "grosime", 0);
    if (rec->grosime < 0 || rec->grosime > 5) return "grosimea nu arată a metri";
    if (raspuns::NumarOarecare(op, "nivel", &rec->nivel)) {
        // A given level of 0 must still replace the tool's default, hence the separate flag.
        rec->areNivel = true;
        if (std::abs(rec->nivel) > 100) return "nivelul (față de etaj) nu arată a metri";
    }
    if (std::string e = etaje::CerutOriceIntregSauActiv(op, &rec->etaj); !e.empty()) return e;
    rec->descriere = "Placă nouă, etajul " + std::to_string(rec->etaj) + ": " + std::to_string(rec->contur.size()) +
                     " colțuri, " + raspuns::MetriCuPunct(arie, 2) + " m²";
    if (rec->grosime > 0) rec->descriere += ", grosime " + raspuns::MetriCuPunct(rec->grosime, 2) + " m";
    if (rec->areNivel) rec->descriere += ", la " + raspuns::MetriCuPunct(rec->nivel, 2) + " m față de etaj";
    return {};
}

GSErrCode Completeaza(API_Element& e, API_ElementMemo& memo, const Operatie& rec, bool& simpla) {
    DoarParametrii(memo);
    if (rec.grosime > 0) {
        e.slab.thickness = rec.grosime;
        if (e.slab.modelElemStructureType == API_CompositeStructure) {
            e.slab.modelElemStructureType = API_BasicStructure;
            // `simpla` is only ever raised here, so the caller must start it as false; it reports
            // that the composite gave way to the requested thickness.
            simpla = true;
        }
    }
    if (rec.areNivel) e.slab.level = rec.nivel;
    return PoligonInMemo(rec.contur, e.slab.poly, memo, &e.slab.sideMat);
}

}  // namespace modificari::placa
