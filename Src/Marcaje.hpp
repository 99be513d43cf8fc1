// Coloured markers on elements: the add-on's own set, shown through Archicad's element
// highlight, the commands "marcheaza", "sterge_marcaje" and "arata", and the menu's summary.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace marcaje {

struct Nivel {
    const char* cheie;
    const char* eticheta;
    double rosu, verde, albastru;
};
// rosu, galben, verde, verde_fosforescent, galben_fosforescent.
extern const Nivel Niveluri[5];

struct Marcaj {
    int nivel = 1;
    std::string motiv;  // at most 300 bytes
};

// By GUID text as given, with a-f upper-cased; at most 2000. Main thread only.
extern std::map<std::string, Marcaj> marcajele;

inline constexpr std::size_t MaxMarcaje = 2000;
inline constexpr std::size_t MaxMotiv = 300;

// 1 ("galben") for any other text.
int IndexNivel(const std::string& cheie);  // orice fir
void Reaplica();                           // fir principal
// "marcheaza".
std::string Marcheaza(const std::string& parametri);  // fir principal
// Marks the elements (not looked up) with one level and reason, then shows the set.
void Adauga(const std::vector<std::string>& guiduri, const std::string& nivel, const std::string& motiv);  // fir principal
void Scoate(const std::vector<std::string>& guiduri);                                                      // fir principal
// "sterge_marcaje" and the menu.
std::string Sterge();  // fir principal
// Another project: Archicad's highlight is left alone.
void Uita();  // fir principal
// The menu's summary.
std::string ListaPentruOm(int* numar);  // fir principal
// "arata".
std::string Arata(const std::string& parametri);  // fir principal

}  // namespace marcaje
