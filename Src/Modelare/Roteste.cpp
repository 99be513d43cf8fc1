/*
 * Turns the chosen elements about a centre by an angle in degrees, in place or as copies. Citeste
 * reads and checks the request for both entry points: Pregateste fills the floors and the proposal
 * text without editing, and Aplica parses the request again and runs the edit, so neither relies
 * on state left by the other.
 */
#include "Modelare/Roteste.hpp"

#include <cmath>

#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Copiaza.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modelare::roteste {

namespace {

std::string Citeste(const rapidjson::Value& operatie, std::vector<API_Elem_Head>* elemente, double* unghi, API_Coord* centru,
                    bool* copie) {
    if (std::string e = Elementele(operatie, *elemente); !e.empty()) return e;
    // Zero is refused because it would turn nothing, and the sign is kept: -90 turns clockwise.
    if (!raspuns::NumarFinit(operatie, "unghi", unghi) || *unghi == 0 || std::abs(*unghi) > 360)
        return "dai `unghi` în grade (pozitiv = în sens trigonometric)";
    std::vector<API_Coord> puncte;
    if (!raspuns::PuncteInMetri(operatie, "centru", 1, &puncte).empty())
        return "dai `centru`: [[x, y]] — punctul în jurul căruia se rotește";
    *centru = puncte.front();
    *copie = false;
    raspuns::Bool(operatie, "copie", copie);
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Elem_Head> elemente;
    double unghi = 0;
    API_Coord c{};
    bool copie = false;
    if (std::string e = Citeste(operatie, &elemente, &unghi, &c, &copie); !e.empty()) return e;
    op->etaj = elemente.front().floorInd;
    EfectulEditarii(elemente, copie, 1, op);
    op->etaje = EtajeleLor(elemente);
    op->propunere = std::string(copie ? "Copie rotită" : "Rotire") + ": " + Rezumat(elemente) + ", " +
                    raspuns::MetriCuVirgula(unghi, 2) + "° în jurul (" + raspuns::MetriCuVirgula(c.x, 2) + "; " +
                    raspuns::MetriCuVirgula(c.y, 2) + ")";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Elem_Head> elemente;
    double unghi = 0;
    API_Coord c{};
    bool copie = false;
    if (std::string e = Citeste(operatie, &elemente, &unghi, &c, &copie); !e.empty()) return e;
    // The turn is passed as three points: the centre, a point 1 m along x from it and that point
    // turned by the angle. With centre (2; 3) and 90°, begC is (3; 3) and endC is (2; 4).
    const double a = unghi * 3.141592653589793 / 180;
    API_EditPars p = Parametri(APIEdit_Rotate, !copie);
    p.origC = API_Coord3D{c.x, c.y, 0};
    p.begC = API_Coord3D{c.x + 1, c.y, 0};
    p.endC = API_Coord3D{c.x + std::cos(a), c.y + std::sin(a), 0};
    return EditeazaPentru(elemente, p, op);
}

}  // namespace modelare::roteste
