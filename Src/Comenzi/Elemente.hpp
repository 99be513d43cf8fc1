// "elemente": element records from the selection, a list of GUIDs or a filter by kind and story.
#pragma once

#include <string>

namespace comenzi {

std::string Elemente(const std::string& parametri);  // fir principal

}  // namespace comenzi
