/*
 * Copies the chosen elements several times, each row one more step away from the originals. Both
 * the prepare and the apply step read the request through `Citeste`; the first turns it into a
 * proposal, the second makes the rows one by one and collects the new elements in `op->create`. A
 * failure after some copies exist ends the series with a note instead of an error.
 */
#include "Modelare/Multiplica.hpp"

#include <algorithm>
#include <cmath>

#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Copiaza.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::multiplica {

namespace {

struct Cerere {
    std::vector<API_Elem_Head> elemente;
    double dx = 0;
    double dy = 0;
    int numar = 0;
};

// The last copy, `numar` steps away, stays within 100 km of its source (every copy before it does).
bool InDepartare(const Cerere& c) {
    // At least 1, so that a count of zero or less, possible when it isn't checked, can't spoil the
    // division.
    const double n = std::max(c.numar, 1);
    // The limit is divided instead of the step multiplied: with 100 copies the step may be at most
    // 1 km along each axis.
    return raspuns::InDepartare(c.dx) && raspuns::InDepartare(c.dy) && std::abs(c.dx) <= raspuns::kDepartareMaxima / n &&
           std::abs(c.dy) <= raspuns::kDepartareMaxima / n;
}

// With `verifica` the step and the count are checked, as the proposal needs them; how far the
// copies go is checked always.
std::string Citeste(const rapidjson::Value& operatie, Cerere* c, bool verifica) {
    if (std::string e = Elementele(operatie, c->elemente); !e.empty()) return e;
    raspuns::NumarFinit(operatie, "dx", &c->dx);
    raspuns::NumarFinit(operatie, "dy", &c->dy);
    bool intreg = raspuns::Intreg32(operatie, "numar", &c->numar);
    // One axis is enough; the step is refused only when both are zero, which would stack the
    // copies on their originals.
    if (verifica && c->dx == 0 && c->dy == 0) return "la multiplicare dai pasul `dx`/`dy` (metri, între copii)";
    if (verifica && (!intreg || c->numar < 1 || c->numar > 100)) return "`numar` = câte copii, de la 1 la 100";
    if (!InDepartare(*c)) return "`dx`/`dy` sunt în metri: pasul ori `numar` (până la ultima copie) e cel mult 100 km";
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c, true); !e.empty()) return e;
    op->etaj = c.elemente.front().floorInd;
    EfectulEditarii(c.elemente, true, c.numar, op);
    op->etaje = EtajeleLor(c.elemente);
    const std::string pas = "(" + raspuns::MetriCuVirgula(c.dx, 2) + "; " + raspuns::MetriCuVirgula(c.dy, 2) + ") m";
    op->propunere = std::to_string(c.numar) + " copii ale lui " + Rezumat(c.elemente) + ", din " + pas + " în " + pas;
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string e = Citeste(operatie, &c, false); !e.empty()) return e;
    std::vector<API_Guid> editate;
    for (int i = 1; i <= c.numar; ++i) {
        API_EditPars p = Parametri(APIEdit_Drag, false);
        // The shift is measured from the originals, which are the source of every row: a `dx` of 2
        // gives 2, 4, 6.
        p.endC = API_Coord3D{i * c.dx, i * c.dy, 0};
        // Emptied for each row, so that after the loop it describes the last row tried, not the
        // sum of them.
        editate.clear();
        GSErrCode cod = Editeaza(c.elemente, p, &op->create, &editate);
        if (cod == NoError) continue;
        // With nothing made there is nothing to keep, so the failure is returned as a plain error.
        if (op->create.empty()) return Cod(cod);
        // The rows made stay; the note says where the series stopped.
        op->nota = std::to_string(i - 1) + " din " + std::to_string(c.numar) + " rânduri de copii făcute, apoi " + Cod(cod);
        break;
    }
    std::string lasate = Lasate(c.elemente.size() - editate.size());
    if (!lasate.empty()) raspuns::AdaugaFraza(&op->nota, lasate);
    return {};
}

}  // namespace modelare::multiplica
