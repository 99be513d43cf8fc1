// The control side of the 3D model (the elements with point clouds that a build of the model
// gives, and what each of the three ways of fetching it answers) and of the view in front.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Model3D.hpp"
#include "View.hpp"

namespace gazda {

struct PunctNor {
    float x = 0, y = 0, z = 0;
    UInt32 culoare = 0;  // low 24 bits
};

// One cloud. Its points are the list when it is not empty, else the function when set, else
// generated from the seed: x and y in [0, 30), z in [0, 3), in data coordinates.
struct Nor3D {
    UInt32 puncte = 0;
    float matrice[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // 3×4, by rows
    UInt64 samanta = 1;
    bool faraCuloare = false;  // generated points are all black
    std::vector<PunctNor> lista;
    std::function<PunctNor(UInt32)> functie;
    bool faraClip = false;
    bool faraSursa = false;
    bool faraPuncte = false;  // the source gives no access to its points
};

// The point generated for index i of a cloud with this seed.
PunctNor PunctGenerat(UInt64 samanta, UInt32 i, bool faraCuloare);

struct Element3D {
    API_Guid guid{};
    std::vector<std::shared_ptr<Nor3D>> nori;
};

}  // namespace gazda

namespace gazda::control {

// The elements every build of the model gives, in order; each fetch path is reset to success.
// An element whose story is given is also put on the floor plan as a point-cloud element.
void SeteazaModel3D(std::vector<Element3D> elemente);
void PuneElementNor(const API_Guid& guid, Int16 etaj);  // the point-cloud element on the floor plan

enum class Cale3D { Selectat, Fereastra, Fereastra3D };
// Selectat: ACAPI_Sight_GetSelectedSightModel. Fereastra and Fereastra3D: the sight of the window
// in front (the 3D window for the second), its attribute reader and EXPGetModel.
struct RezultatCale3D {
    GSErrCode cod = NoError;       // of the model call (the sight call for the two windows)
    GSErrCode codModel = NoError;  // of EXPGetModel
    bool gol = false;              // the model comes back without elements
    bool sightNul = false;         // the sight call answers 0 with a null handle
    bool cititorNul = false;       // the attribute reader is null
};
void SeteazaCalea3D(Cale3D cale, const RezultatCale3D& rezultat);
int SighturiVii();
int CititoriVii();
int AccesePuncteDeschise();  // point accesses not released
int ApeluriEXPGetModel(bool cuCititorNul);

// ---- the view (View.cpp) ----
void SeteazaZoom(const API_Box& box);                  // the box ACAPI_View_GetZoom gives
void SeteazaReferinta(const API_GhostRecord& record);  // the floor plan's trace reference

}  // namespace gazda::control
