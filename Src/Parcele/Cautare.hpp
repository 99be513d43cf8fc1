// The inner steps of the parcel search: the labels that carry a number and still stand as
// indexed, the closed outline that holds each of them, and the order of the parcels found.
// Main thread only; the floor plan is the current database.
#pragma once

#include <string>
#include <vector>

#include "Parcele/Index.hpp"

namespace parcele {

// One label that matches the number. The references point into `idx` and hold for one search.
struct Gasit {
    const Text* eticheta = nullptr;
    bool exact = false;
    const Uat* uat = nullptr;
    const Contur* contur = nullptr;
    const Poligon* poligon = nullptr;
};

// The labels of the index whose tokens hold `numar` (normalised), in label order; true when a
// matching label changed in the model since the index was built (it is then no hit).
bool Gaseste(const Index& index, const std::string& numar, std::vector<Gasit>* gasite);  // fir principal
// Gives each hit the smallest closed outline that holds it, those on parcel layers first.
void Atribuie(Index& index, const std::vector<Gasit>& lista, std::vector<Gasit>* cuContur,
              std::vector<Gasit>* faraContur);  // fir principal
// Exact hits first, then smaller outlines; one hit per outline; at most `max`, with a note.
void Ordoneaza(std::vector<Gasit>& gasite, std::size_t max, std::vector<std::string>* atentie);  // orice fir

}  // namespace parcele
