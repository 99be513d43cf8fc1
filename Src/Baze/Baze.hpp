// Working in another database: layouts, masters, worksheets, sections and elevations keep their
// elements apart from the floor plan, and elements are made only in the current database. The
// guards that switch to one and back, and the finders of a database by its name or its view.
#pragma once

#include <string>
#include <vector>

#include "Gazda.hpp"

namespace baze {

// Makes a database current, and its window the one in front, until the guard goes out of scope;
// then the database and the window that were current come back, also when the work in between
// failed. Test Reusit() right after making it: only then is the target the current database.
//   baze::InBaza baza(info);
//   if (!baza.Reusit()) return APIERR_GENERAL;
class InBaza {
public:
    explicit InBaza(const API_WindowInfo& tinta);  // fir principal
    ~InBaza();                                     // fir principal
    InBaza(const InBaza&) = delete;
    InBaza& operator=(const InBaza&) = delete;

    bool Reusit() const { return reusit; }  // orice fir

private:
    API_WindowInfo fereastra{};
    bool areFereastra = false;
    API_DatabaseInfo baza{};
    bool areBaza = false;
    bool reusit = false;
};

// Makes the floor plan the current database while it lives, when another one was; puts that one
// back when it goes, also when an exception leaves its scope.
class PePlan {
public:
    PePlan();   // fir principal
    ~PePlan();  // fir principal
    PePlan(const PePlan&) = delete;
    PePlan& operator=(const PePlan&) = delete;

private:
    API_DatabaseInfo inainte{};
    bool schimbat = false;
};

// Puts back, when it goes, the database that was current when it was made (when the host told
// it), whatever the work in between switched to; the window in front stays as that work left it.
class Revine {
public:
    Revine();   // fir principal
    ~Revine();  // fir principal
    Revine(const Revine&) = delete;
    Revine& operator=(const Revine&) = delete;

private:
    API_DatabaseInfo inainte{};
    bool citita = false;
};

// The databases beside the floor plan, kind by kind: sections, elevations, interior elevations,
// worksheets, details, layouts and masters, each in the host's order (a kind it does not list is
// left out). Their elements stand apart from the floor plan's.
std::vector<API_DatabaseInfo> Celelalte();  // fir principal

// How a finder reads the name it is given: as a wildcard pattern ("*", "?", letter case ignored),
// or as the very name, letter case ignored (for something about to be created under that name).
enum class Nume { Tipar, Exact };

// The finders below note what they found into the effect being recorded ("masterul „A3”",
// "planșa „Plan parter”", "foaia de lucru „Detalii”": the database's GUID, or "lipsă").
// The first master layout whose name matches; an empty name looks for "VELTO*"
// and falls back on the first master there is.
bool MasterDupaNume(const std::string& nume, API_WindowInfo& info, Nume fel = Nume::Tipar);  // fir principal
// The first layout of the Layout Book whose name, ID or title matches the text, or
// whose database GUID written as text is the text itself. An empty text finds nothing.
bool PlansaDupaNume(const std::string& text, API_WindowInfo& info, Nume fel = Nume::Tipar);  // fir principal
// The first worksheet whose name, or else ID, matches the name as a pattern. An empty name finds nothing.
bool FoaiaDupaNume(const std::string& nume, API_WindowInfo& info);  // fir principal
// The database behind a Project Map or View Map item: a section, elevation or
// interior elevation by its name and ID (by its name alone when the ID changed); any other item
// carries its own.
bool BazaVederii(const API_NavigatorItem& item, API_WindowInfo& info);  // fir principal
// The paper, margins, name and number of a master or layout, without its custom data (released
// here, so that writing the record back leaves the custom data as it is); 0 or Archicad's code.
GSErrCode SetariPlansei(const API_DatabaseUnId& baza, API_LayoutInfo* info);  // fir principal

}  // namespace baze
