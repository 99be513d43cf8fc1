// The oracle's projects: the sample house, and a project of about 1,100 elements built on it
// (30 walls on „Pereți” holding 503 windows, 99 layers „Strat 0001” to „Strat 0099” of which the
// last is empty and „Strat 0011” holds 20 walls with 20 windows and 100 columns, 400 columns
// spread over the others, an empty story „Gol”), and the sample house with labels on walls, doors,
// windows and a room, some on other layers and stories than what they label.
#pragma once

#include <string>

#include "oracol/Oracol.hpp"

namespace oracol {

const Proiect& Casa();
const Proiect& Mare();
const Proiect& Etichetat();
const Proiect& DupaNume(const std::string& nume);  // "casa", "mare" or "etichete"
// Another file of the sample house, for the person to open while a question is up: the project
// changes though what it holds does not.
std::string AltFisier();

// The GUIDs of the big project's own elements: walls on „Pereți” ('A', 0-29), walls on
// „Strat 0011” ('B', 0-19, story 1; the first 10 hold two windows each), windows ('F', 0-522: the first 503 in the walls on
// „Pereți”), columns
// ('C', 0-499: the first 100 on „Strat 0011”).
std::string GuidMare(char fel, int i);
// The GUIDs of the labelled house's labels: of the south wall of the ground floor, of its window, of
// its door (all three on „Desen 2D”), of the north wall (on „Pereți”), of the window upstairs (on the
// ground floor), of the inner door, of the kitchen (0-6).
std::string GuidEticheta(int i);

}  // namespace oracol
