// The project at a glance: "_info" (project, Archicad version, language), "context" (project,
// linked folder, active story, view, selection) and "rezumat" (stories, zones, slabs, counts).
#pragma once

#include <string>

namespace comenzi {

std::string Info();                                 // fir principal
std::string Context();                              // fir principal
std::string Rezumat(const std::string& parametri);  // fir principal

}  // namespace comenzi
