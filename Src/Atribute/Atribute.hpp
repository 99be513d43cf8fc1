// Attributes side by side: read with their names, looked up by name or index, changed with their
// definitions, deleted, a layer made by name; the attribute kinds and length units the commands
// name; classification items by name.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Gazda.hpp"

namespace atribute {

// One attribute as Archicad gave it: the record (its name pointer cleared) and its name, the
// built-in layer's under "ARCHICAD Layer".
struct Atribut {
    API_Attribute rec{};
    GS::UniString nume;
};

std::vector<Atribut> Atributele(API_AttrTypeID tip);  // fir principal

// ---- what a request reads ----
// While a request is prepared (Incepe .. Incheie), each kind's attributes are read from the host
// once, at the first look-up of that kind, and every later look-up of the request (the whole list,
// by name, by pattern) reads that index: a request costs what it names plus the attributes of the
// kinds it names, not their product. Preparing changes no attribute, so the index says what a read
// of its own would. Outside a request every look-up reads the host anew.
struct Index {
    std::vector<Atribut> toate;          // as Atributele gives them, in the host's order
    std::vector<GS::UniString> stocate;  // their names as stored (the built-in layer's control character)
    std::vector<std::u16string> mici;    // their names as Atributele gives them, lower-cased
    // Lower-cased name → positions in `toate`, in the host's order: by the name Atributele gives
    // and by the stored name.
    std::unordered_map<std::u16string, std::vector<std::size_t>> dupaNume, dupaStocat;
    // The positions named so (lower-cased), none when none is.
    const std::vector<std::size_t>& Cu(const std::u16string& mic) const;  // orice fir
};
// The kind's index: the request's while one is prepared, else one read now.
std::shared_ptr<const Index> Indexul(API_AttrTypeID tip);  // fir principal
void Incepe();                                             // fir principal
void Incheie();                                            // fir principal
// The number of the request being prepared (each Incepe a new one), 0 outside one: what another
// look-up keeps for the request is good while it stays the same.
long Cererea();  // fir principal
// Reads an attribute again with its name; false when Archicad refuses.
bool CuNume(const API_Attr_Head& h, API_Attribute* a, GS::UniString* nume);  // fir principal

// ---- by name: three lookups, each kept for its callers ----
// Each notes what it found under the name (its index, or none) into the effect being recorded.

// "materialul", "stratul", … "atributul": the kind as a sentence names one attribute.
const char* Articulat(API_AttrTypeID tip);  // orice fir
// "materialul „Tencuială”": one attribute as an effect names it.
std::string Subiect(API_AttrTypeID tip, const std::string& nume);  // orice fir
// Notes into the effect being recorded what the name gave: the attribute found, or none.
void Noteaza(API_AttrTypeID tip, const std::string& nume, const API_Attribute* gasit);  // fir principal

// The first attribute of the type whose name, as Atributele gives it (the built-in layer as
// "ARCHICAD Layer"), equals the UTF-8 `nume` ignoring case.
bool DupaNumeAfisat(API_AttrTypeID tip, const std::string& nume, API_Attribute& out);  // fir principal
bool DupaNumeAfisat(API_AttrTypeID tip, const std::string& nume, Atribut& out);        // fir principal
// The first attribute of the kind whose stored name (the built-in layer's control character kept)
// equals `nume` ignoring case; the record is copied out (its name pointer cleared) only when found.
bool DupaNumeStocat(API_AttrTypeID tip, const std::string& nume, API_Attribute* out);  // fir principal
// Every attribute of the kind whose name equals `nume` ignoring case, in the host's order, with
// its name as the project spells it (records with their name pointer cleared).
struct Potrivire {
    API_Attribute rec;
    std::string nume;
};
std::vector<Potrivire> TotiDupaNume(API_AttrTypeID tip, const std::string& nume);  // fir principal
// The one attribute of the kind named so, ignoring case; `gasit` false when none is. Several that
// answer to the name give the refusal, unless exactly one is spelled as asked.
std::string UnulDupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute* out, bool* gasit);  // fir principal

// ---- by index ----

// Empty when not given; noted into the effect being recorded.
std::string NumeAtributUtf8(API_AttrTypeID tip, API_AttributeIndex index);  // fir principal
// The names joined as "A, B…", at most `maxim` of them.
std::string NumeleAtributelor(API_AttrTypeID tip, int maxim);  // fir principal
int IndexCaNumar(API_AttributeIndex index);                    // orice fir

// ---- changing ----

// A change of an attribute and its definitions; returns the refusal, or empty to write it.
using Schimbare = std::function<std::string(API_Attribute& atribut, API_AttributeDefExt& definitii)>;  // fir principal
// Edits the attribute, or writes a copy of it as a new one (`caNou`), renamed when `numeNou` is
// not empty; empty text on success, else the refusal or Archicad's error. `facut` takes the header
// the new one has.
std::string CuDefinitii(API_AttrTypeID tip, API_AttributeIndex index, bool caNou, const std::string& numeNou,
                        const Schimbare& schimba, API_Attr_Head* facut = nullptr);  // fir principal
GSErrCode StergeAtribut(const API_Attr_Head& cap);                                  // fir principal
// A new layer named `nume` in the intersection group `grup` with the flags `steaguri`; `*index`
// takes the index the record holds after the call, made or not.
GSErrCode CreeazaStrat(const GS::UniString& nume, Int32 grup, Int16 steaguri, API_AttributeIndex* index);  // fir principal

// ---- kinds, units, classifications ----

struct Fel {
    const char* cheie;
    API_AttrTypeID tip;
};
// The attribute kinds that "atribute" lists, in the order of its answer.
extern const Fel Feluri[9];

struct Lungime {
    const char* nume;
    API_LengthTypeID cod;
};
// The metric length units; row i holds code i.
extern const Lungime Lungimi[4];

bool UnitateLungime(const std::string& nume, API_LengthTypeID* out);  // orice fir
std::string NumeLungime(API_LengthTypeID cod);                        // orice fir
// A classification item by system name (empty: every system) and item id or name.
bool Clasa(const std::string& sistem, const std::string& articol, API_Guid* guid, std::string* eticheta);  // fir principal
// Depth-first search of one level of a tree for an item whose id or name, lower-cased, is `text`.
bool CautaInArbore(const GS::Array<API_ClassificationItem>& articole, const GS::UniString& text, API_ClassificationItem* out,
                   int adancime);  // fir principal
// 0 for a text that is no kind's key.
API_AttrTypeID Tip(const std::string& cheie);  // orice fir

}  // namespace atribute
