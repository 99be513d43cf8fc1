// The control side of stairs and railings (Stair.cpp): the stair solver's answers, a shift of
// the stair memo's coordinates away from the model's, a walking line set by hand, and what a
// railing was made with.
#pragma once

#include <vector>

#include "ElementTypes.hpp"
#include "Stair.hpp"

namespace gazda::control {

// The stair solver answers `cod` and `solutie` from now on, until RezolvareScaraCalculata().
void RezolvareScara(GSErrCode cod, API_StairSolutionID solutie);
void RezolvareScaraCalculata();  // solved when the tool's rules find a riser count
// Every stair memo handed out from now on is shifted by `d` from the model's coordinates.
void DecalajMemoScara(API_Coord d);
// The stair's walking line replaced: its points, its arc angles per side (missing: straight) and
// its per-side records' kinds exactly as the memo will hold them (entry 0 first).
void SeteazaLiniaDePas(const API_Guid& scara, const std::vector<API_Coord>& puncte, const std::vector<Int32>& inregistrari,
                       const std::vector<double>& unghiuri = {});

struct Balustrada {
    std::vector<API_Coord> puncte;  // the reference line
    std::vector<double> inaltimi;   // one per point
    int noduri = 0, segmente = 0;
    bool faraId = true;  // every node and segment record came with its identifier cleared
};
Balustrada CitesteBalustrada(const API_Guid& g);
std::vector<API_StairPolylineVertexData> ColturileScarii(const API_Guid& g);  // the base line's corner records

}  // namespace gazda::control
