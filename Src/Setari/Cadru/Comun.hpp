// What the settings domains share beyond the answer toolkit: counting the model's elements that
// use a setting, and what a change does to attributes and elements, noted into the effect being
// recorded (efect) while it is prepared.
#pragma once

#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace setari {

using raspuns::Scriitor;

// Where a count looks: the floor plan (what stands on a story), or every database a
// project-wide change reaches (the floor plan first, then sections, elevations, interior
// elevations, worksheets, details, layouts and masters).
enum class Unde { Plan, Toate };

// No limit on a count: every element that passes is counted.
inline constexpr int kFaraLimita = 2147483647;

// The number of the model's elements that pass `test`, counted up to `limita` at most, and with
// `guiduri` those elements, the floor plan's first:
//   int n = setari::NumaraElemente(Test, &context, setari::kFaraLimita);
struct NumaraElemente {
    using Test = bool (*)(const API_Elem_Head& cap, void* context);  // fir principal
    static const std::vector<API_ElemTypeID>& Tipuri;                // the element types walked, in order

    NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri = nullptr,
                   Unde unde = Unde::Plan);  // fir principal
    // NOLINTNEXTLINE: reads as a function's result
    operator int() const { return numar; }  // orice fir
    // How many of them stand on the floor plan.
    int PePlan() const { return pePlan; }  // orice fir

private:
    bool Numara(Test test, void* context, int limita, std::vector<API_Guid>* guiduri);  // fir principal
    int numar = 0;
    int pePlan = 0;
};

// Elements a change reaches, in every database: the floor plan's first, `pePlan` of them.
struct Gasite {
    std::vector<API_Guid> guiduri;
    std::size_t pePlan = 0;
};

// Every element of every database that passes `test`, uncapped.
Gasite InToateBazele(NumaraElemente::Test test, void* context);  // fir principal

// ---- the effect of a change ----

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
// and skylights that go with a wall on it while standing on another layer and the labels of any of
// those, whatever their layer or database (both counted in `elemente`).
// The tools whose defaults move ("implicitele uneltei Perete"), the favourites ("favorita „X”")
// and the other attributes that move (a composite's skins and lines, a building material's cut
// fill and surface: "compozitul „X”"); for a layer, the combinations that forget it instead.
struct Sterse {
    int elemente = 0;
    int inAfaraPlanului = 0;
    int goluri = 0;
    int etichete = 0;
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

// ---- names within what the host keeps ----

// The refusal when the text under `cheie` is longer, in UTF-16 units, than the host keeps of `ce`
// ("într-un nume de etaj"): "`nume` are 300 de caractere: Archicad păstrează cel mult 255 într-un
// nume de etaj"; "" when it is absent or fits.
std::string PreaLung(const rapidjson::Value& operatie, const char* cheie, UInt32 maxim, const char* ce);  // orice fir
// The same for a text the sentence names as `numit` ("valoarea lui „Adresă”").
std::string PreaLung(const std::string& text, const std::string& numit, UInt32 maxim, const char* ce);  // orice fir
// The names an attribute domain gives or looks up (`nume`, `nume_nou`, `set`), within what the
// host keeps of an attribute's name.
std::string NumeDeAtribut(const rapidjson::Value& operatie);  // orice fir
// The names of an attribute domain's change: within what the host keeps, and for a "modifica",
// a `nume_nou` that names no other attribute of the kind as the request's earlier operations leave
// them (NumeOcupat; a change of letter case only is a rename like any). "" or the refusal.
std::string NumeleAtributului(const rapidjson::Value& operatie, API_AttrTypeID tip, const std::string& actiune);  // fir principal
// The attribute of the kind that `nume` names, ignoring case, once the request's earlier operations
// are applied (one they make or rename to it, or the project's unless they rename or delete it),
// as it is spelled; "" when the name is free.
std::string NumeOcupat(API_AttrTypeID tip, const std::string& nume);  // fir principal

// An attribute renamed: a later operation of the request that reads it by its old name is refused,
// and one that looks it up by its new name, or by a pattern, finds it (DupaNumeAcum, DupaTipar).
void AtributRedenumit(API_AttrTypeID tip, const std::string& nume, const std::string& numeNou);  // fir principal
// The attribute named `nume` once the request's earlier operations are applied: one they rename to
// it (under that name), else the project's own, as DupaNumeAfisat finds it.
bool DupaNumeAcum(API_AttrTypeID tip, const std::string& nume, atribute::Atribut& out);  // fir principal

}  // namespace setari
