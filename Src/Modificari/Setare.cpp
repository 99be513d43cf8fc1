#include "Modificari/Setare.hpp"

#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Setari.hpp"

namespace modificari::setare {

std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec) {
    rec->jsonSetare = raspuns::Compact(operatie);
    std::string r = setari::Pregateste(operatie, &rec->setare);
    rec->descriere = rec->setare.propunere;
    rec->etaj = rec->setare.etaj;
    return r;
}

std::string Aplica(Operatie& rec) {
    rapidjson::Document d;
    d.Parse(rec.jsonSetare.c_str(), rec.jsonSetare.size());
    std::string r = setari::Aplica(d, &rec.setare);
    rec.atentie = rec.setare.nota;
    return r;
}

}  // namespace modificari::setare
