// What the settings domains share beyond the answer toolkit: what a change does to attributes
// and elements, noted into the effect being recorded (efect) while it is prepared; with it, the
// counting of the model's elements (Numarare.hpp) and the names within what the host keeps and as
// the request's earlier items leave them (Nume.hpp).
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Numarare.hpp"
#include "Setari/Cadru/Nume.hpp"

namespace setari {

using raspuns::Scriitor;

// The attributes of the kind whose names, as Atributele gives them, match `tipar` (* and ?), in
// the host's order: each noted as found, and the whole list as one fact, so that an attribute
// that comes to match it later is seen too. While a request is prepared, under the names its
// earlier operations leave them (lot::Acum), without those they delete.
std::vector<atribute::Atribut> DupaTipar(API_AttrTypeID tip, const std::string& tipar);  // fir principal

// The elements of every database that name the attribute, in every field the host moves when it
// goes: those on a layer; the lines, polylines, arcs, circles and fill contours drawn with a line
// type; the fills and slab covers of a fill; what is built of a composite or building material
// (column and beam segments and fills too); the slab and roof edges of a surface; the zones of a
// category; the walls, columns and beams of a profile; and the library part parameters (doors,
// windows, skylights, objects, lamps) that name a surface, fill or line type.
Gasite CuAtributul(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// The elements that go or change with a change (`unde`: "de pe stratul „X”"): their list, their
// number (but for those an earlier item of the request deletes or changes: counted there) and the
// stories the floor plan's ones stand on. Nothing for an empty list.
void CuElementele(const std::string& unde, const Gasite& elemente);  // fir principal

// What an attribute's deletion reaches: the elements that go with it (on a layer) or move to
// another attribute, how many of them lie outside the floor plan, and (a layer) the doors, windows
// and skylights that go with a wall on it while standing on another layer (counted in `elemente`).
// The tools whose defaults move ("implicitele uneltei Perete"), the favourites ("favorita „X”")
// and the other attributes that move (a composite's skins and lines, a building material's cut
// fill and surface: "compozitul „X”"); for a layer, the combinations that forget it instead.
struct Sterse {
    int elemente = 0;
    int inAfaraPlanului = 0;
    int goluri = 0;
    std::vector<std::string> unelte;
    std::vector<std::string> favorite;
    std::vector<std::string> atribute;
    std::vector<std::string> combinatii;
};

// What a deletion's sentence adds for the tools, favourites and attributes that move to `pe`
// ("hașura „X”"): "; implicitele uneltei Hașură, favorita „F” trec pe hașura „X”"; "" when none does.
std::string NumiteleTrec(const Sterse& s, const std::string& pe);  // orice fir

// An attribute deleted, named as the project spells it: deleted in the effect, project-wide, and
// the elements that go with it or move noted with their stories, those an earlier operation of the
// request moved onto it included. `index` 0: an attribute an earlier operation of the request makes.
Sterse AtributSters(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index);  // fir principal
// What used the deleted attribute is on `pe` (its replacement; `indexPe` 0 when the request makes
// it) for the request's later operations: a later deletion of `pe` counts it and moves it on.
void AtributMutat(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index, const std::string& pe,
                  API_AttributeIndex indexPe);  // fir principal

// The name of what takes a deleted attribute's place in what used it, as the host picks it: the
// first of its kind that remains once the request's earlier operations are applied, a solid line
// type among line types. Empty for a profile (its elements fall
// back to a basic structure) and when nothing of the kind remains. What it found is noted into the
// effect being recorded, so a "da" whose replacement differs is refused. With `index`, the
// project's index of it (0 for one the request makes, or none).
std::string Inlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex sters,
                       API_AttributeIndex* index = nullptr);  // fir principal

// Words one after another: "a, b, c".
std::string Insirare(const std::vector<std::string>& parti);  // orice fir

// What names the attribute: elements, tools' defaults, favourites and other attributes (a composite's skins and
// lines, a building material's cut fill and surface, a combination's layer states), as words
// ("3 elemente, implicitele uneltei Perete, favorita „F”, compozitul „X”"); "" when nothing does.
std::string Folositori(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal

// A deletion's prepare: the refusal when the attribute is in use (by what earlier operations of the
// request moved onto it too) and nothing would take its place, else "" with `*inlocuitor` the name
// of what does (empty when nothing) and `*indexInlocuitor` its index (Inlocuitor).
std::string FaraInlocuitor(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex index, std::string* inlocuitor,
                           API_AttributeIndex* indexInlocuitor = nullptr);  // fir principal

// Deletes the attribute, then checks that nothing names it any more: "" or the sentence that says
// what Archicad refused or what still names it.
std::string StergeAtributul(const API_Attr_Head& cap);  // fir principal

// A number of things as a sentence says it: "1 element", "5 elemente", "100 de elemente".
std::string Bucati(long long n, const char* unul, const char* multe);  // orice fir

}  // namespace setari
