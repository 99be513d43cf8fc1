// Layouts and views of the project: the walk of the navigator's maps that finds the views a
// layout can show.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Gazda.hpp"

namespace planse {

// "planse_detalii": every layout (at most 200) with its paper, master and drawings and their
// sources; the Project Map's views with their wall, roof and dimension counts; the View Map's views
// with their saved settings, and its folders. Reads only; the current database is restored.
// Throws comenzi::Eroare when the layouts cannot be listed.
std::string Detalii(const std::string& parametri);  // fir principal
// The dimensions (and level dimensions) of a database, counted per story into `peEtaj` when given;
// -1 when the host does not switch to it. The caller switches back.
int CoteInBaza(API_WindowInfo baza, std::map<Int16, int>* peEtaj);  // fir principal
// The paper format of a width and height in mm: "A3 orizontal", "A4 vertical", or "nestandard".
struct Format {
    struct Foaie {
        const char* nume;
        double latime, inaltime;  // portrait, mm
    };
    static const Foaie A[5];
    static std::string Al(double latime, double inaltime);
};
std::string Utf8(const GS::UniString& s);

// The views of the Project Map (stories, sections, details, elevations, interior elevations,
// worksheets, 3D documents), depth first in the navigator's order, each marked with map 1.
// The walk goes at most nine levels below the root and stops descending once more than 500
// views are listed; `taiat`, when given, tells whether it left out items for that reason.
std::vector<API_NavigatorItem> VederiProiect(bool* taiat = nullptr);  // fir principal
// The same walk over the public View Map (map 2); `radacina` receives its root's GUID.
std::vector<API_NavigatorItem> VederiViewMap(API_Guid* radacina = nullptr, bool* taiat = nullptr);  // fir principal

// One level of the walk: the children of `item` at `adancime` below the root, appended to `vederi`.
void Parcurge(const API_NavigatorItem& item, int adancime, std::vector<API_NavigatorItem>* vederi, bool* taiat = nullptr);  // fir principal

}  // namespace planse
