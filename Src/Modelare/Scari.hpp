// Stairs and railings: "scara_forma" (a stair along a line of points), "scara_spirala" (a spiral
// stair) and "balustrada" (railings on a stair's edges or along a free line). The two stair
// operations share one request, `scari::Cerere`, and one creation ladder, `scari::Creeaza`; the
// railings have their own request, `balustrada::Cerere`, and their own `balustrada::Creeaza`.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"

namespace modelare {

namespace scari {

// A stair as the item asks for it.
struct Cerere {
    std::vector<API_Coord> puncte;    // the line's corners, in the direction of climbing
    std::vector<double> unghiuriArc;  // one arc angle per side (radians, counter-clockwise); missing: straight
    double latime = 0;                // flight width; 0: the tool's
    double inaltime = 0;              // total height; 0: the tool's
    double treapta = 0;               // tread depth on the walking line; 0: not given
    int contratrepte = 0;             // riser count; 0: not given
    std::string cotitura;             // "", "podest" or "balansat"
    std::string linia = "ax";         // "ax", "stanga" or "dreapta": where the line lies on the flight
    Int16 etaj = 0;
};

// The keys both stair operations read: latime, inaltime, treapta, contratrepte, etaj.
std::string Comun(const rapidjson::Value& operatie, Cerere& c);  // fir principal
// The given line's length, arcs measured along their curve.
double LungimeLinie(const Cerere& c);  // orice fir
// The riser count, riser height and tread depth that put the steps evenly on the given line,
// weighed against the Stair tool's rules held in the record; written into the record and logged.
void Potriveste(const Cerere& c, API_Element* scara);  // orice fir
// The risers and treads Archicad made, for the assistant; "" when the stair cannot be read back.
std::string Trepte(const API_Guid& scara, const Cerere& c);  // fir principal
// Makes the stair through a ladder of attempts that ask less and less of Archicad; "" when one
// was accepted (its GUID and the compromises then in `op`), else the failure.
std::string Creeaza(const Cerere& c, Op* op);  // fir principal

}  // namespace scari

namespace scara_forma {
std::string Citeste(const rapidjson::Value& operatie, scari::Cerere& c);  // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);         // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);             // fir principal
}  // namespace scara_forma

namespace scara_spirala {
struct Spirala {
    API_Coord centru{0, 0};
    double raza = 0;     // of the base line, on the flight's axis
    double unghi = 360;  // degrees the stair turns
    double de_la = 0;    // degrees from the x axis where it begins
    bool orar = false;   // turns clockwise
};
// Also lays the base line, one arc, into the request.
std::string Citeste(const rapidjson::Value& operatie, scari::Cerere& c, Spirala& s);  // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);                     // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);                         // fir principal
}  // namespace scara_spirala

namespace balustrada {

// A railing as the item asks for it: on a stair's edges, or along a free line.
struct Cerere {
    std::vector<API_Coord> puncte;  // the free line
    bool inchis = false;
    double la_cota = 0;  // above the story
    bool areCota = false;
    Int16 etaj = 0;
    API_Guid scara{};  // zero: free-line mode
    bool stanga = true;
    bool dreapta = true;
};

// One edge of a stair as a railing line: plan points in the model's coordinates and, at each,
// how far the stair has climbed.
struct Latura {
    std::vector<API_Coord> puncte;
    std::vector<double> inaltimi;
};

std::string Citeste(const rapidjson::Value& operatie, Cerere& c);  // fir principal
// The stair's left and then right edge, its story and its total height; "" or the refusal.
std::string LaturileScarii(const API_Guid& scara, std::vector<Latura>& laturi, Int16& etaj, double& inaltime);  // fir principal
// One railing from the tool's defaults along the points, each lifted by its height (missing: 0).
std::string Creeaza(const std::vector<API_Coord>& puncte, const std::vector<double>& inaltimi, Int16 etaj, bool areCota,
                    double cota, Op* op);                          // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace balustrada

}  // namespace modelare
