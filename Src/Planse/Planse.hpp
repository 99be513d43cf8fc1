// Layouts and views of the project: the details of layouts and views, and what the exports of
// layouts, plans, sheets and the 3D view share (the layout record, the Layout Book, file names,
// the temporary folder and the save of one file).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

// "planse_detalii": every layout (at most 200) with its paper, master and drawings and their
// sources; the Project Map's views with their wall, roof and dimension counts; the View Map's views
// with their saved settings, and its folders. Reads only; the current database is restored.
// Throws raspuns::Eroare when the layouts cannot be listed.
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
    static std::string Al(double latime, double inaltime);  // orice fir
};

// One layout of the Layout Book; the exports of plans and sheets fill only the title.
struct Plansa {
    API_Guid baza{};  // the layout database's id
    std::string id;   // its text form, the id the assistant quotes
    GS::UniString ref;
    GS::UniString nume;
    GS::UniString titlu;
};

// The layouts in the Layout Book's order; those whose information cannot be read are left out.
std::vector<Plansa> Toate();  // fir principal
// "VELTO-planse" in the user's temporary folder, created when missing.
std::wstring DosarTemporar();  // orice fir
// The PDF's name for a record: the title, else reference and name; characters a file name cannot
// hold become "-", trailing spaces and dots go, at most 120 characters, then ".pdf".
std::wstring NumeFisier(const Plansa& p);  // orice fir

// One entry of an export answer's "fisiere": {"id", "nume", "cale"}.
void ScrieFisier(raspuns::Scriitor& w, const std::string& id, const std::wstring& nume, const std::wstring& cale);  // orice fir

// The export answer: {"exportat": true, "era_in_3d" when given, "fisiere": what `fisiere` writes,
// "erori": the texts of `erori`, read after `fisiere` ran}.
std::string RaspunsExport(const std::function<void(raspuns::Scriitor&)>& fisiere, const std::vector<std::string>& erori,
                          const bool* eraIn3D = nullptr);  // orice fir

// Saves the window in front as a file of the host's type `tip` (48 PDF, 16 PNG, 35 IFC) with
// that type's record; the host's code.
GSErrCode Salveaza(const std::wstring& cale, Int32 tip, const void* parametri);  // fir principal

// The window in front, recorded to be put back once at the end of an export.
struct Fereastra {
    API_WindowInfo info{};
    bool citita = false;
    Fereastra();  // fir principal
    // Nothing when it could not be read.
    void PuneInapoi() const;                                                 // fir principal
    bool E3D() const { return citita && info.typeID == APIWind_3DModelID; }  // orice fir
};

// The commands "planse", "ia_planse", "plan_etaj", "vedere_3d", "foi" and "foaie": each takes
// the parameters as JSON text and answers JSON text, or throws raspuns::Eroare.
std::string Lista();                                     // fir principal
std::string Exporta(const std::string& parametri);       // fir principal
std::string ExportaEtaj(const std::string& parametri);   // fir principal
std::string Exporta3D(const std::string& parametri);     // fir principal
std::string ListaFoi();                                  // fir principal
std::string ExportaFoaie(const std::string& parametri);  // fir principal

// The smallest box holding both.
API_Box3D Reuniune(const API_Box3D& a, const API_Box3D& b);  // orice fir

// The building's plan box on a story: the plan boxes of its walls, columns, beams, slabs, roofs,
// shells, zones and stairs, without pieces far from the rest, plus a margin; false when the story
// has none. `razlete` counts the pieces left out.
bool CutiaCladirii(short etaj, API_Box* cutie, unsigned long* razlete);  // fir principal

}  // namespace planse
