// "copiaza": elements copied by a plan offset, or onto other stories (doors and windows hung in
// the copies of their walls); and what the transforms share: the summary of element kinds in their
// sentences and one edit of a list of elements.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Modelare/Cadru/Op.hpp"

namespace modelare {

// "2 pereți, 1 uși": a count per plural noun, the nouns in the order of their UTF-8 bytes.
std::string Rezumat(const std::vector<API_Elem_Head>& elemente);  // orice fir
// The stories the elements stand on, each once, from the lowest up.
std::vector<Int16> EtajeleLor(const std::vector<API_Elem_Head>& elemente);  // orice fir

// One edit of the elements that Archicad can name as neighbours; Archicad's code. With copies
// (`withDelete` false) their GUIDs go to `copii`; `editate` gets the GUIDs of the elements that
// went into the edit (either may be null).
GSErrCode Editeaza(const std::vector<API_Elem_Head>& elemente, const API_EditPars& parametri, std::vector<API_Guid>* copii,
                   std::vector<API_Guid>* editate = nullptr);  // fir principal

// The edit's parameters, zeroed but for the kind and whether the elements themselves move.
API_EditPars Parametri(GSType fel, bool cuStergere);  // orice fir
// The note's sentence for the elements Archicad could not edit; "" when there are none.
std::string Lasate(std::size_t cate);  // orice fir
// An operation's one edit: the copies, or when moving the edited elements themselves, appended to
// the op's created GUIDs; the elements left out counted in its note. "" or the error.
std::string EditeazaPentru(const std::vector<API_Elem_Head>& elemente, const API_EditPars& parametri, Op* op);  // fir principal
// How many elements one edit of `elemente` makes or moves: each of them, and the doors and windows
// of each wall among them that are not listed themselves (Archicad carries them with their wall;
// their list is noted as read, luate::Golurile).
Int32 CuGolurile(const std::vector<API_Elem_Head>& elemente);  // fir principal
// A transform's effect, noted at prepare: `ori` edits that copy (`copie`), or one that moves the
// elements in place (then they take no "strat" or "renovare", and an operation after it that reads
// one of them is refused); the count with the doors and windows carried along.
void EfectulEditarii(const std::vector<API_Elem_Head>& elemente, bool copie, int ori, Op* op);  // fir principal

}  // namespace modelare

namespace modelare::copiaza {

std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

}  // namespace modelare::copiaza
