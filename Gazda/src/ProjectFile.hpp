// What the host reads out of a project file that is not the open project (ProjectFile.cpp).
#pragma once

#include <string>
#include <vector>

#include "Model.hpp"

namespace gazda {

// The attributes of one type that the project file at `cale` holds, in the file's order.
// APIERR_NOTFOUND when the file cannot be read, APIERR_BADPARAMETERS when it is no project.
GSErrCode AtributeDinFisier(const std::string& cale, API_AttrTypeID tip, std::vector<Atribut>* lista);

}  // namespace gazda
