/*
 * Switches the active layer combination, leaving the name look-up to the shared attribute helpers.
 */
#include "Modificari/CombinatieStraturi.hpp"

#include "Modificari/Atribut.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::combinatie_straturi {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (std::string e = PregatesteAtribut(op, rec, API_LayerCombID, "nume", "combinația de straturi", "combinatii_straturi");
        !e.empty())
        return e;
    rec->descriere = "Combinația de straturi activă → „" + raspuns::Utf8(rec->nume) + "”";
    return {};
}

std::string Aplica(Operatie& rec) {
    // The combination may have been made by an earlier operation, so its index is settled first;
    // the switch is not attempted if that fails.
    if (std::string r = Atributul(rec, API_LayerCombID); !r.empty()) return r;
    return Rezultat(ACAPI_Navigator_ChangeCurrLayerComb(rec.atribut));
}

}  // namespace modificari::combinatie_straturi
