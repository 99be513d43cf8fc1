// The test side of what the exports see and write (Camera.cpp, View.cpp, Export.cpp): the 3D
// camera, the zoom box of each window, the IFC translators and the knobs of the file writers.
#pragma once

#include <string>
#include <vector>

#include "Camera.hpp"
#include "ControlSave.hpp"
#include "Database.hpp"
#include "Export.hpp"

namespace gazda::control {

// ---- the 3D window (Camera.cpp) ----
API_3DProjectionInfo Camera();
void SeteazaCamera(const API_3DProjectionInfo& camera);
int ReconstruiriAle3D();  // rebuilds of the 3D view so far

// ---- zoom boxes (View.cpp) ----
// The zoom box of one window (type and database; types 1 and 4 need no id); a window never
// zoomed has the default box.
API_Box ZoomulFerestrei(API_DatabaseTypeID tip, const API_Guid& baza = APINULLGuid);

// ---- IFC translators and the IFC writer's knob (Export.cpp); the save's own knobs are in Planse.hpp ----
void SeteazaTraducatori(const std::vector<std::string>& nume);  // replaces the project's list
// An IFC is padded with a comment to exactly this many bytes (0: no padding; a smaller size than
// the IFC's own leaves it as it is).
void UmpleIfcPana(std::uint64_t octeti);

}  // namespace gazda::control
