// The log of each test process in a folder of its own: the tests count the notices in it, and
// test processes run side by side.
#include "platforma/Ajutor.hpp"

namespace {

testing::Environment* const suport = testing::AddGlobalTestEnvironment(new SuportAplicatiiTest);

}  // namespace
