// The record of one operation of a "modifica" request: what its preparation worked out, read
// back by its apply step and by the answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Efect.hpp"
#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"
#include "Setari/Cadru/Op.hpp"

namespace modificari {

struct Tip;

// One operation of a request, as its preparation worked it out; the apply stage and the answer
// read it back. Only the fields of its kind carry meaning (the kind's comment says which).
struct Operatie {
    std::string tip;                  // the operation's "tip"
    std::shared_ptr<const Tip> rand;  // its row of the kinds, found once when it is prepared
    efect::Efect efect;               // what it does, as its preparation worked it out
    API_Guid guid{};                  // the element changed, or the first one created
    Int16 etaj = 0;                   // the story the operation works on
    bool schimbaNumele = false;       // "zona": the name changes; "etaj": the story is renamed
    bool schimbaNumarul = false;      // "zona": the number changes
    GS::UniString numeZona;           // "zona", "incapere"
    GS::UniString numarZona;          // "zona", "incapere"
    API_Property proprietate;         // "proprietate": the definition found and the value to write
    API_Elem_Head cap{};              // "muta": the moved element's header
    double dx = 0, dy = 0, dz = 0;    // "muta", metres
    double unghi = 0;                 // degrees: rotation, slope, direction picked by a click
    double centruX = 0, centruY = 0;  // "muta": centre of the rotation
    double x1 = 0, y1 = 0;            // first point
    double x2 = 0, y2 = 0;            // second point
    std::vector<API_Coord> contur;    // corners, without the closing repeat
    double grosime = 0;               // 0: the tool's or the element's own
    double inaltime = 0;              // 0: unchanged or the tool's
    bool areNivel = false;            // the level below was given
    double nivel = 0;
    API_Guid perete{};   // "usa", "fereastra": the wall that receives the opening
    double pozitie = 0;  // along the wall, to the opening's middle
    double latime = 0;   // 0: the default
    double parapet = 0;
    bool areParapet = false;
    API_ElemTypeID tipElement = API_ZombieElemID;
    std::string descriere;                   // the sentence shown to the user
    std::string atentie;                     // what the user is told after applying
    GS::UniString nume;                      // a name as the request spelled it
    API_AttributeIndex atribut{0};           // the existing attribute found under that name
    bool areAscuns = false, ascuns = false;  // "strat"
    bool areBlocat = false, blocat = false;  // "strat"
    bool creeaza = false;                    // "strat": the layer is to be made
    bool dedesubt = false;                   // "etaj_nou": below the reference story
    API_Guid clasa{};                        // "clasificare"
    Int32 unitate = 0;                       // "unitati": Archicad's length unit
    bool areUnitate = false;
    Int16 zecimale = -1;     // "unitati": -1 unchanged
    Int32 piesa = 0;         // library part to place; 0: the tool's default
    double adancime = 0;     // "obiect"; 0: the part's own
    std::string ancora;      // "obiect": "colt", "centru" or "spate"
    bool clic = false;       // the position is picked by the user after consent
    bool dinPunct = false;   // "incapere": the outline is traced from the first point
    std::string motivSarit;  // not empty: not applied, reported as its error
    // "setare" and the modelling kinds: the operation object as prepared, for the apply step
    std::shared_ptr<const rapidjson::Document> json;
    setari::Op setare;
    modelare::Op modelare;
    std::string strat;  // the layer new elements go to
    bool areRenovare = false;
    Int32 renovare = -1;  // 1 existent, 2 nou, 3 demolat; -1 none
};

}  // namespace modificari
