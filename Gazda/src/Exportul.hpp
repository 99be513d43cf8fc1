// Inside the host: the writers of the files a save makes besides the project (Export.cpp), for
// the save call to hand each file type to. Each writes the window in front (PDF, PNG) or the
// model (IFC) to `cale`; `pars` is the save's record of that type.
#pragma once

#include <string>
#include <vector>

#include "Types.hpp"

namespace gazda::exportul {

// A PDF; the paper is the record's, or the given size (mm) when the record has none.
GSErrCode Pdf(const std::string& cale, const void* pars, double latimeHartie, double inaltimeHartie);
GSErrCode Png(const std::string& cale, const void* pars);
GSErrCode Ifc(const std::string& cale, const void* pars);

// The boxes of what the window in front shows: its database's elements (the floor plan's on the
// current story; every story's in the 3D window), in creation order (View.cpp).
std::vector<API_Box3D> CutiileFerestrei();

}  // namespace gazda::exportul
