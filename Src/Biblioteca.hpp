// Library parts: the catalog of placeable parts with their kinds, the "biblioteca" search, and
// the resolution of a part named by id or name for the placing operations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace biblioteca {

// One node of the subtype tree, keyed by the main id of the part's own unique id.
struct Nod {
    std::string nume;
    std::string parinte;  // main id of the parent unique id
};

// One placeable part of the catalog.
struct Piesa {
    std::string nume;
    std::string id;
    std::string tip;
    std::string subtip;
    std::string subtipuri;
    std::string dosar;
    std::string numePliat;
    std::string subtipuriPliate;
    std::string dosarPliat;
    Int32 index = 0;
    Int32 scor = 0;
};

// The subtype tree and the part count of the last catalog build (-1: none yet). Main thread only.
extern std::map<std::string, Nod> arboreCache;
extern Int32 arboreNumar;

// "biblioteca"; throws raspuns::Eroare.
std::string Cauta(const std::string& parametri);     // fir principal
std::vector<Piesa> Catalog(const std::string& tip);  // fir principal
// Empty on success (the record and the kind filled), else the refusal.
std::string Gaseste(const std::string& obiect, API_LibPart* piesa, std::string* fel);                     // fir principal
std::string Clasifica(API_LibTypeID tip, const std::vector<std::string>& stramosi);                       // orice fir
std::vector<std::string> Stramosi(const std::map<std::string, Nod>& arbore, const std::string& parinte);  // orice fir
std::string Principal(const char* id);                                                                    // orice fir
std::string Pliaza(const std::string& text);                                                              // orice fir
// 0 none, 1 inside a word, 2 whole.
int Contine(const std::string& text, const std::string& cuvant);  // orice fir

}  // namespace biblioteca
