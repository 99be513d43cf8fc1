// The parcel index: the survey drawing of the floor plan as the parcel search sees it. Every text
// is a label with its tokens, every closed polyline an outline or, on an administrative layer, a
// UAT outline named by the label inside it. One global index, built on demand, kept between
// searches and forgotten with the project.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Gazda.hpp"

namespace parcele {

struct Punct {
    double x = 0, y = 0;
};

struct Poligon {
    std::vector<Punct> puncte;
    std::vector<std::size_t> capete;  // ring k: from the previous end (0 first) up to, not including, its end
    bool inchis = false;
    double arie = 0;       // of the first ring
    double perimetru = 0;  // of the first ring
    Punct minim, maxim;
    std::size_t varfuri = 0;
};

struct Text {
    API_Guid guid{};
    Punct ancora;
    Int32 strat = 0;
    Int16 etaj = 0;
    std::uint32_t inceput = 0;  // in the text pool
    std::uint32_t lungime = 0;
};

struct Contur {
    API_Guid guid{};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    float arie = 0;
    Int32 strat = 0;
    Int16 etaj = 0;
    bool peParcela = false;
};

struct Uat {
    API_Guid guid{};
    Int32 strat = 0;
    Poligon poligon;
    std::string nume;
    std::string numeNorm;
};

struct Semn {
    std::string proiect;
    Int32 texte = 0;
    Int32 polilinii = 0;
};

// Layer classes.
enum Clasa : int { Alta = 0, Parcela = 1, Cladire = 2, Administrativ = 3 };

struct Index {
    bool construit = false;
    Semn semn;
    std::vector<Text> etichete;
    std::string texte;                                            // every label's text, one after the other
    std::vector<std::pair<std::uint64_t, std::uint32_t>> tokeni;  // (hash, label), sorted
    std::vector<Contur> contururi;
    std::vector<Uat> uaturi;
    std::map<Int32, std::string> numeStraturi;
    std::map<Int32, int> claseStraturi;
    unsigned cladiriSarite = 0;
    Int64 durata = 0;                                    // ms of the last build
    std::unordered_map<std::string, Poligon> poligoane;  // the search's cache, by GUID text
    std::vector<std::string> ultimulMarcaj;              // GUID texts the last search marked
    unsigned neinchise = 0;

    std::string_view TextulEtichetei(const Text& t) const {  // orice fir
        return std::string_view(texte).substr(t.inceput, t.lungime);
    }
};

// The build, the search and Uita all run on the main thread.
extern Index idx;

int ClasaStratului(const std::string& numeNormalizat);  // orice fir
// A layer whose labels name UAT outlines.
bool NumesteUat(const std::string& numeNormalizat);  // orice fir

void Construieste(const Semn& semn, const GS::Array<API_Guid>& texte, const GS::Array<API_Guid>& polilinii);  // fir principal
void Uita();                                                                                                  // fir principal
bool CitesteTextul(const API_Guid& g, Text* rec, std::string* text);                                          // fir principal
bool CitestePoligon(const API_Guid& g, Poligon* out);                                                         // fir principal
// Even-odd rule over every ring: a point in a hole is outside.
bool InContur(const Poligon& p, Punct pt);  // orice fir

}  // namespace parcele
