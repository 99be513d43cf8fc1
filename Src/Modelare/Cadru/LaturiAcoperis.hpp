// The edges of a multi-plane roof, set one by one: the slope of the plane that rises from an
// edge, a gable in its place, the eaves overhang. Read from "laturi" and "frontoane", worded for
// the proposal, and written into a roof of the model, with the walls under new gables raised and
// trimmed to the roof.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace modelare {

// One requested edge setting. An edge is named by its number (1 = from the first point of the
// outline, on through the courtyards) or by the way it faces ("nord", "sud", "est", "vest").
struct LaturaAcoperis {
    Int32 numar = 0;   // 0 when named by `nume`
    std::string nume;  // empty when named by `numar`
    bool fronton = false;
    bool arePanta = false;
    bool areStreasina = false;
    double pantaGrade = 0;
    double streasina = 0;
};

// Appends the entries of "laturi", then those of "frontoane"; "" or the first refusal.
std::string CitesteLaturile(const rapidjson::Value& operatie, std::vector<LaturaAcoperis>* laturi);  // orice fir
// "latura 2: fronton, streașină 0,60 m; latura de sud: pantă 45,00°"; "" for none.
std::string DescriereLaturi(const std::vector<LaturaAcoperis>& laturi);  // orice fir

// Edge numbers as the roof stores them: its contour counter-clockwise and its courtyards
// clockwise. `inele` holds the corner counts of the contours as given, and `inversate` which of
// them are stored reversed; the given edge k of a reversed ring of n edges is its stored edge
// n − k (k < n), edge n stays n.
void NumaraCaStocat(std::vector<LaturaAcoperis>* laturi, const std::vector<std::size_t>& inele,
                    const std::vector<bool>& inversate);  // orice fir

// Writes the list into the multi-plane roof, then raises the walls under new gables and trims
// them to the roof. `schimbate` gets the edges changed, `taiati` the walls trimmed; "" or the
// refusal (once the edges changed, "" always; what went wrong with walls goes into `nota`).
std::string AplicaLaturile(const API_Guid& acoperis, const std::vector<LaturaAcoperis>& laturi, Int32* schimbate, Int32* taiati,
                           std::string* nota);  // fir principal
// The walls AplicaLaturile raises and trims under the gables the list makes, on the roof that is,
// or on the rings a new roof gets on `etaj` (as the roof keeps them: see NumaraCaStocat); the list is
// noted as read (luate::Noteaza).
std::vector<API_Guid> PeretiiFrontoanelor(const API_Guid& acoperis, const std::vector<LaturaAcoperis>& laturi);  // fir principal
std::vector<API_Guid> PeretiiFrontoanelor(Int16 etaj, const std::vector<std::vector<API_Coord>>& inele,
                                          const std::vector<LaturaAcoperis>& laturi);  // fir principal
// The note after the edges changed: the walls trimmed, then what went wrong with walls.
std::string NotaFrontoane(Int32 taiati, const std::string& altele);  // orice fir

}  // namespace modelare
