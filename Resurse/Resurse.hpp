// The add-on's resources (Resurse.json): strings 32000, menu 32500, connect dialog 32600,
// palette 32700. The host reads them from the bundle; tests register this copy themselves.
#pragma once

extern "C" const char GazdaResurse[];
