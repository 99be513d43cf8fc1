/*
 * Registers a SuportAplicatiiTest environment with GoogleTest while globals are being initialised.
 */
#include "platforma/Ajutor.hpp"

namespace {

// GoogleTest takes ownership and deletes it.
testing::Environment* const suport = testing::AddGlobalTestEnvironment(new SuportAplicatiiTest);

}  // namespace
