// The "modifica" command, for the dispatcher; the pipeline lives in Modificari/.
#pragma once

#include "Modificari/Modifica.hpp"
#include "Setari/Cadru/Setari.hpp"
