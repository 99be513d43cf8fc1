// What the modelling operations read from their request and tell back the same way (points with
// raspuns::PuncteInMetri, the story with etaje::CerutInt32SauActiv, notes joined with
// raspuns::AdaugaFraza): target elements, outlines, names for sentences, lengths, polyline memos,
// Archicad's error codes, and the straight wall under a point. Readers answer "" or the error for the
// assistant; a reader that fails may leave part of its output behind.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace modelare {

// The selection ("selectia": true) and then "guiduri", each element once, at most 500.
std::string Elementele(const rapidjson::Value& operatie, std::vector<API_Elem_Head>& elemente);  // fir principal
// The element whose GUID the text is (an operation's own "guid", "scara"), read whole and noted as
// read (efect::Element; "lipsă" when the model has none of that GUID); false when it names none.
bool ElementulDupaGuid(const std::string& text, API_Element* element);  // fir principal
bool ElementulDupaGuid(const API_Guid& guid, API_Element* element);     // fir principal
// Notes into the effect being recorded that the element goes (a room rebuilt goes too: what hangs on
// it is lost), spelled as efect::Element spells it; a wall's doors and windows go with it, and the
// labels of any of them (luate::CuElementul), each named for the user (efect::CuEl). How many
// elements go.
Int32 NoteazaStergerea(const API_Guid& element);  // fir principal

// Lengths in sentences: raspuns::MetriCuVirgula(x, 2), two decimals and a decimal comma.
// Positive counter-clockwise.
double ArieSemnata(const std::vector<API_Coord>& puncte);  // orice fir
// "pereți", "uși", ..., "elemente".
const char* NumeTip(API_ElemTypeID tip);  // orice fir

// The three memo handles of a polyline: coordinates from slot 1, one contour, and an arc for each
// non-zero angle (angle i bends the edge from point i to point i + 1). The caller releases them.
GSErrCode Polilinie(const std::vector<API_Coord>& puncte, const std::vector<double>& unghiuri, API_Coord**& coords,
                    Int32**& capete, API_PolyArc**& arce, Int32& numarArce);  // orice fir

// Archicad's refusal for the assistant as the modelling operations word it: "Archicad a refuzat
// (cod N)", the irregular outline said in full. The kinds of "modifica" word codes as advice
// instead (modificari::Cod, beside the kinds).
std::string Cod(GSErrCode cod);  // orice fir
// The elements deleted in one call: all of them, or none.
GSErrCode Sterge(const std::vector<API_Guid>& guiduri);  // fir principal

// The straight wall of the story ("etaj") whose body holds "punct", and how far
// along its reference line the point lies.
// The straight walls of the story (Archicad's list order); empty when the list cannot be read.
std::vector<API_Element> PeretiDrepti(Int16 etaj);                                                // fir principal
std::string GazdaDinPunct(const rapidjson::Value& operatie, API_Guid& perete, double& distanta);  // fir principal

}  // namespace modelare
