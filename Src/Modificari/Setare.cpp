/*
 * Passes a settings operation on to setari: Pregateste keeps its JSON and fills rec.setare, and
 * Aplica needs both, so it refuses a record that has no JSON.
 */
#include "Modificari/Setare.hpp"

#include "Modificari/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"

namespace modificari::setare {

std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec) {
    rec->json = Pastrat(operatie);
    std::string r = setari::Pregateste(operatie, &rec->setare);
    rec->descriere = rec->setare.propunere;
    rec->etaj = rec->setare.etaj;
    return r;
}

std::string Aplica(Operatie& rec) {
    if (rec.json == nullptr) return "operatia nu a fost pregatita";
    std::string r = setari::Aplica(*rec.json, &rec.setare);
    rec.atentie = rec.setare.nota;
    return r;
}

}  // namespace modificari::setare
