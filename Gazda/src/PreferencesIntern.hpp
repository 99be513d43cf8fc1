// The project's preference records beyond the working units, and where it stands, as the model
// keeps them for Preferences.cpp.
#pragma once

#include "PlaceInfo.hpp"
#include "Preferences.hpp"

namespace gazda {

struct Preferinte {
    GS::UniString cota1{"Nivelul mării"};
    GS::UniString cota2{"Cota terenului"};
    double valoare1 = 0;
    double valoare2 = 0;
    API_DimensionPrefs cote{{API_Meter, 2}, {API_Meter, 2}, {API_Meter, 2}, {API_Meter, 2},
                            {API_Meter, 2}, {API_Meter, 2}, API_SqMeter,    2};
    API_CalcUnitPrefs calcul{API_Meter, API_SqMeter, API_CubicMeter, 2, 2, 2, false};
    API_ZonePrefs zone{0, {0, 0, 0, 0}, {0, 0, 0, 0}, true, true, 100, 100, 0, 0};
    bool cotePastrate = false;  // the dimension units stay as the dimension standard has them
    bool numeVechi = false;     // the reference levels keep their names when written
    API_PlaceInfo loc{26.1, 44.43, 80, 0, 0, 0, 120, true, 2025, 6, 21, 12, 0, 0};
};

}  // namespace gazda
