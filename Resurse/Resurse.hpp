// The add-on's resources, served to the host: strings 32000, menu 32500, connect dialog 32600, palette 32700.
#pragma once

extern "C" const char GazdaResurse[];
