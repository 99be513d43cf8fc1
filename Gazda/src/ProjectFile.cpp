#include "Control.hpp"
#include "Model.hpp"

namespace gazda::control {
GSErrCode IncarcaProiect(const std::string&) { return APIERR_NOTFOUND; }
}  // namespace gazda::control
