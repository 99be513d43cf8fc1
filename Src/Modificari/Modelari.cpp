/*
 * Adapts modelling operations to the shared prepare and apply steps: the row carries each
 * operation's own steps, preparation runs them into the nested record, and applying copies the
 * outcome back to the outer one.
 */
#include "Modificari/Modelari.hpp"

#include "Modelare/Cadru/Modelare.hpp"

#include "Modificari/Comun.hpp"

namespace modificari::modelari {

Tip Rand(const char* nume, modelare::Pas pregateste, modelare::Pas aplica, const char* fraza, bool noi) {
    return {.nume = nume,
            .fraza = fraza,
            .pregateste = Pregateste,
            .aplica = Aplica,
            .noi = noi,
            .modelarePregateste = pregateste,
            .modelareAplica = aplica};
}

std::string Pregateste(const rapidjson::Value& operatie, Operatie* rec) {
    rec->json = Pastrat(operatie);
    // The row must already be set in the record, since the operation's own steps are read through
    // it.
    std::string r = modelare::Pregateste(operatie, &rec->modelare, rec->rand->modelarePregateste, rec->rand->modelareAplica);
    rec->descriere = rec->modelare.propunere;
    rec->etaj = rec->modelare.etaj;
    return r;
}

std::string Aplica(Operatie& rec) {
    if (rec.modelare.aplicarea == nullptr || rec.json == nullptr)
        return "operatia " + rec.tip + " nu se poate aplica in aceasta versiune a add-on-ului";
    std::string r = modelare::Aplica(*rec.json, &rec.modelare);
    rec.atentie = rec.modelare.nota;
    // One GUID stands for the whole operation: the first element created, else the first changed;
    // with neither, the record's GUID stays as it was.
    if (!rec.modelare.create.empty())
        rec.guid = rec.modelare.create.front();
    else if (!rec.modelare.schimbate.empty())
        rec.guid = rec.modelare.schimbate.front();
    return r;
}

}  // namespace modificari::modelari
