// The service's commands: the dispatcher, the read commands answered here and the records
// (elements, zones, stories, openings) that every answer writes the same way.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Gazda.hpp"

namespace comenzi {

// A refusal or failure of a command: one Romanian sentence for the assistant.
class Eroare : public std::runtime_error {
public:
    explicit Eroare(const std::string& mesaj) : std::runtime_error(mesaj) {}
};

using Scriitor = rapidjson::Writer<rapidjson::StringBuffer>;

struct Tip {
    const char* nume;
    API_ElemTypeID tip;
};
// The element kinds named in command parameters.
extern const Tip Tipuri[16];

struct Etaj {
    Int16 index = 0;
    GS::UniString nume;
    double cota = 0;
    double inaltime = 0;
    bool inaltimeStiuta = false;
};

// One skin of a composite: its building material and thickness (m).
struct Strat {
    API_AttributeIndex material;
    double grosime = 0;
};

// Runs a command and returns its answer text; throws Eroare. // fir principal
std::string Executa(const std::string& nume, const std::string& parametri);

// Quantities (fir principal): building materials part by part, and measured surfaces.
std::string Materiale(const std::string& parametri);
std::string Suprafete(const std::string& parametri);

const char* NumeTip(API_ElemTypeID tip);  // "altele" outside the table
std::string NumeleProiectului();          // fir principal
std::string CaleaProiectului();           // fir principal

// One text member, its length given, so no value is cut at a zero byte.
void Text(Scriitor& w, const char* nume, const std::string& valoare);
double Rotunjeste(double x, int zecimale);  // halves away from zero

// Records (all fir principal).
std::string Utf8(const GS::UniString& s);
std::string NumeAtribut(API_AttrTypeID tip, const API_AttributeIndex& index);
std::vector<API_Guid> Selectia();
std::string RezumatSelectie();
std::string NumePentruOm(const std::string& tip, int n);
std::vector<Etaj> Etajele(short* activ);
void ScrieEtaj(Scriitor& w, const Etaj& etaj);
void ScrieStructura(Scriitor& w, API_ModelElemStructureType tip, const API_AttributeIndex& material,
                    const API_AttributeIndex* compozit);
void ScrieZona(Scriitor& w, const API_Element& zona);
void ScrieElement(Scriitor& w, const API_Element& element, bool proprietati, bool tamplarie);
double LungimeLinie(const API_StairPolylineData& linie);

// Doors and windows (fir principal).
void ScriePozitieGol(Scriitor& w, const API_Element& gol);
std::string ZonaPentruOm(const API_Guid& zona);
void ScrieTamplarie(Scriitor& w, const API_Element& gol);

}  // namespace comenzi
