// The pens of a pen set in their JSON form: the sets and the active set's pens written, pen
// changes read and written into a set. The "creioane" domain and the project transfer file both
// speak it, so the read object is also a file format.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Raspuns/Raspuns.hpp"

namespace atribute {

// One requested pen change.
struct CereCreion {
    int index = 0;  // 1..255
    bool areCuloare = false;
    bool areGrosime = false;
    bool areDescriere = false;
    API_RGBColor culoare{};
    double grosime = 0;
    std::string descriere;
};

// {"seturi": [{nume, activ_pe_model, activ_pe_plansa}], "setul_citit", "creioane": [[index,
// culoare, grosime, descriere]]}, the pens those of the set in use on the model.
void ScrieCreioanele(raspuns::Scriitor& w);  // fir principal
// The first pen set in use on the model, noted into the effect being recorded.
bool SetulActiv(Atribut& out);  // fir principal
// Reads the request's `creioane` and appends the description of every pen to `text`.
std::string Creioanele(const rapidjson::Value& operatie, std::vector<CereCreion>& cereri, std::string& text);  // orice fir
// The pens of rows as ScrieCreioanele writes them ([index, culoare, grosime, descriere], the
// description optional), each row given by `urmatorul` until it gives nullptr; rows of another shape
// are passed over. "" with no pens when none is left.
using UrmatorulRand = std::function<const rapidjson::Value*()>;                                   // orice fir
std::string CreioaneDinRanduri(const UrmatorulRand& urmatorul, std::vector<CereCreion>& cereri);  // orice fir
// Writes the pen changes into the set; a note for every description cut or changed goes to `nota`.
std::string SchimbaCreioanele(const Atribut& set, const std::vector<CereCreion>& cereri, std::string* nota);  // fir principal

}  // namespace atribute
