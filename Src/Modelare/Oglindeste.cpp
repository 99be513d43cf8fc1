/*
 * Mirrors the chosen elements across an axis given by two points, either in place or as copies
 * beside the originals. One reader serves both entry points, so the proposal and the edit apply
 * the same checks. Pregateste records the expected effect and words the proposal, and Aplica
 * passes the same list to EditeazaPentru as a mirror edit.
 */
#include "Modelare/Oglindeste.hpp"

#include <cmath>

#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Copiaza.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::oglindeste {

namespace {

std::string Citeste(const rapidjson::Value& operatie, std::vector<API_Elem_Head>* elemente, std::vector<API_Coord>* axa,
                    bool* copie) {
    if (std::string e = Elementele(operatie, *elemente); !e.empty()) return e;
    if (!raspuns::PuncteInMetri(operatie, "axa", 2, axa).empty())
        return "dai `axa`: [[x1, y1], [x2, y2]] — două puncte ale axei de oglindire";
    const API_Coord& a = (*axa)[0];
    const API_Coord& b = (*axa)[1];
    // Points less than 1 cm apart give no dependable direction: (0, 0) and (0.005, 0) are refused.
    if (std::hypot(b.x - a.x, b.y - a.y) < 0.01) return "punctele axei sunt prea aproape";
    *copie = false;
    raspuns::Bool(operatie, "copie", copie);
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Elem_Head> elemente;
    std::vector<API_Coord> axa;
    bool copie = false;
    if (std::string e = Citeste(operatie, &elemente, &axa, &copie); !e.empty()) return e;
    op->etaj = elemente.front().floorInd;
    EfectulEditarii(elemente, copie, 1, op);
    op->etaje = EtajeleLor(elemente);
    op->propunere = std::string(copie ? "Copie în oglindă" : "Oglindire") + ": " + Rezumat(elemente) + ", față de axa (" +
                    raspuns::MetriCuVirgula(axa[0].x, 2) + "; " + raspuns::MetriCuVirgula(axa[0].y, 2) + ") → (" +
                    raspuns::MetriCuVirgula(axa[1].x, 2) + "; " + raspuns::MetriCuVirgula(axa[1].y, 2) + ")";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Elem_Head> elemente;
    std::vector<API_Coord> axa;
    bool copie = false;
    if (std::string e = Citeste(operatie, &elemente, &axa, &copie); !e.empty()) return e;
    // The flag is the reverse of `copie`: mirroring in place passes true, copying passes false.
    API_EditPars p = Parametri(APIEdit_Mirror, !copie);
    // The axis travels in the begin and end points of the edit, with z at zero because it is drawn
    // in plan.
    p.begC = API_Coord3D{axa[0].x, axa[0].y, 0};
    p.endC = API_Coord3D{axa[1].x, axa[1].y, 0};
    return EditeazaPentru(elemente, p, op);
}

}  // namespace modelare::oglindeste
