// The test side of attribute edits (AttributeEdit.cpp): a host whose move of a deleted
// attribute's users leaves one field behind.
#pragma once

#include <string>

namespace gazda::control {

// When an attribute goes, the host moves its users field by field; this field of the element
// records ("slab.floorFillInd", "segmente.buildingMaterial", "parametri.Mater", ...) is left naming
// the deleted one, in elements, tool defaults and favourites, as a faulty host would leave it.
// Empty: none, as at start; it holds until set again.
void StergereaUitaCampul(const std::string& camp);

}  // namespace gazda::control
