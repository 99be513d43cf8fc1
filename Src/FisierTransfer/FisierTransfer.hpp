// The project transfer file (".velto"): the floor plan's 2D drawing with the stories, pens, layers,
// line types and fills it needs, written from one project and built into another. The export
// writes it, the reader tests and describes it, the import builds it in one undoable step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"

namespace fisier_transfer {

inline constexpr const char* Format = "velto-transfer";
inline constexpr int VersiuneFormat = 1;
inline constexpr int VersiuneArchicad = 29;
inline constexpr const char* VersiuneAddOn = "0.9.58";
inline constexpr unsigned long long MarimeMaxima = 1073741824ULL;  // bytes
inline constexpr GSErrCode CodElementRau = -2130313112;            // an element of the file that cannot be built

// The element types written, in writing order: lines, arcs, circles, polylines, fills, texts.
extern const API_ElemTypeID Tipuri2D[6];

// ---- tolerant readers of the file's members ----

// The string member, with its full length; "" when absent or of another type.
inline constexpr auto& Sir = raspuns::TextIntreg;
// Any JSON number; `implicit` otherwise.
double Nr(const rapidjson::Value& v, const char* cheie, double implicit);  // orice fir
// A JSON integer that fits 32 bits; `implicit` otherwise (2.0 is not one).
int Int(const rapidjson::Value& v, const char* cheie, int implicit);  // orice fir
// An array of two numbers, each finite and within 100 km of the origin, like every point a request
// names; the point takes both whenever both are numbers.
bool Punct(const rapidjson::Value& v, API_Coord& p);  // orice fir

// Kinds and their counts, in byte order of the kind.
using Numaratoare = std::map<std::string, int>;
// "3 arc, 120 linie, 4 text"; "nimic" when no count is above 0.
std::string Numarate(const Numaratoare& n);  // orice fir

// ---- long work that no one waits for ----

// Throws raspuns::Eroare(legatura::kOcupat) when the connection no longer waits for the request that
// runs now (its deadline passed, or the connection stops). The reading asks at every piece of the
// file, the counting of a proposal every so many items: each stops there, having changed nothing.
// Outside a request it never throws.
void OpresteDacaParasita();  // orice fir
// Counts the items of a long loop, and asks at every 4,096th.
class Veghe {
public:
    void operator()() {  // orice fir
        if (++pasi_ % 4096 == 0) OpresteDacaParasita();
    }

private:
    unsigned pasi_ = 0;
};

// ---- export ----

// Writes the project's floor plan to `cale`: "" and `rezumat` set, or "nu pot scrie fișierul „…”"
// with no file left at the path and an old one there kept whole.
std::string Exporta(const std::string& cale, std::string& rezumat);  // fir principal
void ScrieAtributeleGlobale(raspuns::Scriitor& w);                   // fir principal
void ScrieStraturile(raspuns::Scriitor& w);                          // fir principal
void ScrieDefinitiile(raspuns::Scriitor& w);                         // fir principal
void Scrie2D(raspuns::Scriitor& w, Numaratoare& numarate);           // fir principal

// ---- reading ----

// What a file is read for: the proposal (read, tested, described, what it would make counted), or the
// import, which builds it while the file is still where it was read.
enum class Pentru { Propunere, Import };
// "" when the file is accepted (and `d` holds it), else the refusal of the first rule that fails.
// With `amprenta`, the SHA-256 of the bytes read, in hexadecimal (empty when it cannot be taken),
// from the same single reading. For the import, the long outline lists of the elements are left in
// the file (see Parseaza).
std::string Citeste(const std::string& cale, rapidjson::Document& d, std::string* amprenta = nullptr,
                    Pentru pentru = Pentru::Propunere);  // fir principal
// The SHA-256 of the bytes, in hexadecimal; empty when it cannot be taken.
std::string Amprenta(const std::string& continut);  // orice fir
// What the file's bytes gave: a document, no JSON (or nesting past intrare::AdancimeMaxima, or
// anything but white space after the top value), or a failed read.
enum class Parsat { Da, Nu, NuSeCiteste };
// Parses the file's bytes as they are read, at most `marime` (a UTF-8 byte-order mark skipped,
// strict JSON in valid UTF-8), into `d`: only what the reading, the proposal and the import read is
// built, the top object's texts and numbers and the objects that hold the lists, and each list (the
// drawing's "elemente", the stories, pens, layers and definitions) is kept as one string, the JSON
// text of each item as the file has it on a line of its own. So the document costs no more than the
// file, whatever its shape. With `amprenta`, the SHA-256 of all bytes read (empty when it cannot be taken).
// With `cale` (the file's path), an outline list ("p", "capete", "arce") of an element whose text is
// longer than 64 KiB is not kept: the item holds where it lies in the file, its count of items and
// the digest of its bytes, and Randuri reads it again from there, one item at a time, only when the
// bytes are the same. So an outline of millions of points goes from the file straight into what is
// handed to Archicad.
Parsat Parseaza(std::FILE* f, std::uint64_t marime, rapidjson::Document& d, std::string* amprenta,
                const std::string* cale = nullptr);  // orice fir
// The most values (numbers, texts, arrays, objects) an item of a list is built with: an element has at
// most 2,000,000 points of two numbers, with their ends and arcs; a definition far fewer.
inline constexpr std::size_t ValoriMaxime = 8000000;
// Whether the item's JSON text holds more values than that: it is not built, at no cost for a text
// shorter than the bound.
bool PreaMulteValori(std::string_view text);  // orice fir
// An item's JSON text (as a list of the read document holds it) built into `d`: an object with only
// the members that the reading, the proposal and the import read, the first of each key (a key
// repeated counts once), a small array or object as it is, a larger list of numbers or of small arrays
// of numbers (an outline's points, a definition's motif) as its text in place, read through Randuri,
// and any other larger one passed over; an array item whole when it is small. False for anything else, or an
// item past ValoriMaxime.
bool ConstruiesteArticol(std::string_view text, rapidjson::Document& d);  // orice fir
// A list of numbers or of small arrays of numbers of an item: an array, its text as an item built by
// ConstruiesteArticol keeps it, or where it lies in the file (see Parseaza); its items one at a time,
// each a number, an array of at most 16 numbers, or null for anything else, so a list of millions
// costs no more than one of its items. A list left in the file reads false when the file no longer
// holds the same bytes there.
class Randuri {
public:
    explicit Randuri(const rapidjson::Value* v);  // orice fir
    bool Lista() const;                           // orice fir
    std::size_t Numar() const;                    // orice fir
    // Each item to `f`, in order; false once `f` refuses one (or for no list).
    bool Fiecare(const std::function<bool(const rapidjson::Value&)>& f) const;  // orice fir

private:
    bool DinFisier(const std::function<bool(const rapidjson::Value&)>& f) const;  // orice fir
    const rapidjson::Value* sir_ = nullptr;
    const rapidjson::Value* fisier_ = nullptr;  // where a list left in the file lies
    std::string_view text_;
};
// The items of a list of a read document, one at a time, each built from its text in a document the
// next one reuses. An array (a document built otherwise) reads the same, its items as they are.
class Articole {
public:
    explicit Articole(const rapidjson::Value* lista);  // orice fir
    std::size_t Numar() const;                         // orice fir
    // The next item: an object or array, one of the file built by ConstruiesteArticol (a null value
    // for an item of the file that it does not build); nullptr past the last.
    const rapidjson::Value* Urmatorul();  // orice fir
    // The next item's kind ("t"), read without building it; false past the last.
    bool UrmatorulFel(std::string& fel);  // orice fir

private:
    bool Text(std::string_view& text);       // orice fir
    const rapidjson::Value* sir_ = nullptr;  // a list that is an array
    rapidjson::SizeType i_ = 0;
    std::string_view rest_;  // the lines not read yet
    rapidjson::Value nul_;
    char prim_[16384];
    rapidjson::MemoryPoolAllocator<> pool_{prim_, sizeof prim_};
    rapidjson::Document loc_{&pool_};
};

// The text of the object's member of that key, read from the object's JSON text without building
// it; "" when it has none or holds no text there.
std::string TextDin(std::string_view obiect, std::string_view cheie);  // orice fir
// What the file holds, for the sentence the user agrees to. Texts from the file are cleaned.
std::string Descrie(const rapidjson::Document& d);  // orice fir
// A text of the file made fit for a sentence: no control or format character (direction marks,
// zero-width and other invisible ones), no double quote mark of any kind, at most 80 bytes.
std::string Curat(const std::string& text);  // orice fir
// A name of the file made fit to be written into the project (a layer, a line type, a fill, a
// story): a control character becomes a space, an invisible format character goes, the ends are
// trimmed. The project is looked up and written by this name; empty when nothing visible is left.
std::string NumeScris(const std::string& text);  // orice fir
// Whether the file's element kind ("t") is one the import builds.
bool FelCunoscut(const std::string& t);  // orice fir

// ---- import ----

// The file's definitions of one kind ("linii" or "hasuri") by their "nume", byte for byte: the first
// object of a name, as the import takes it. Built in one pass over the list (see Articole); it points
// into the document, which outlives it. A definition found is built from its text, and stays so until
// the next one is looked up.
class Definitii {
public:
    Definitii() = default;
    explicit Definitii(const rapidjson::Value* lista);               // orice fir
    Definitii(Definitii&&) noexcept;                                 // orice fir
    Definitii& operator=(Definitii&&) noexcept;                      // orice fir
    ~Definitii();                                                    // orice fir
    const rapidjson::Value* Gaseste(const std::string& nume) const;  // orice fir

private:
    std::unordered_map<std::string, const rapidjson::Value*> dinSir_;  // a list that is an array
    std::unordered_map<std::string, std::string_view> dinText_;        // a list read from a file
    mutable std::unique_ptr<rapidjson::Document> loc_;
};

struct Harta {
    std::map<std::string, API_AttributeIndex> straturiDupaNume;
    std::map<std::string, API_AttributeIndex> liniiDupaNume;
    std::map<std::string, API_AttributeIndex> hasuriDupaNume;
    API_AttributeIndex stratImplicit{1};
    API_AttributeIndex liniePlina{1};
    API_AttributeIndex hasuraPlina{1};
    std::map<std::string, int> liniiLipsa;
    std::map<std::string, int> hasuriLipsa;
    std::map<Int16, Int16> etajeDupaIndex;
    Definitii defHasuri;
    Definitii defLinii;
    std::map<std::string, int> createDinFisier;
    // Layers the import made, by exact name, and the flags of this project's layers it opened.
    std::set<std::string> straturiNoi;
    std::map<std::string, Int16> straturiDeschise;

    API_AttributeIndex Strat(const std::string& nume) const;  // orice fir
    API_AttributeIndex Linie(const std::string& nume);        // fir principal
    API_AttributeIndex Hasura(const std::string& nume);       // fir principal
};

struct Rezultat {
    Numaratoare facuteDupaFel;
    Numaratoare refuzateDupaFel;
    std::vector<std::string> mesajeRefuz;  // the first 20

    void Eroare(const std::string& fel, const std::string& text);  // orice fir
};

// What building the read document would make in the open project, counted before it is built:
// the elements of a kind it builds by the story they go on (this project's index), the stories it
// adds beyond this project's lowest and highest, the layers, line types and fills it makes (each
// looked up here by name), and whether it writes the pens of the active set.
struct Cuprins {
    std::map<Int16, int> elementePeEtaj;
    std::set<Int16> etajeNoi;
    int atributeNoi = 0;
    bool creioane = false;
};
Cuprins Cuprinde(const rapidjson::Document& d);  // fir principal

// Builds the read document into the open project, inside the caller's undoable step: "" and
// `rezumat` set, or "fișierul n-are atributele proiectului" with nothing changed.
std::string Importa(const rapidjson::Document& d, std::string& rezumat);          // fir principal
std::string PuneAtributele(const rapidjson::Document& d, Harta& h, Rezultat& r);  // fir principal
void Construieste2D(const rapidjson::Value& elemente, Harta& h, Rezultat& r);     // fir principal
// The file's hidden, locked and wireframe states on the layers the import made; the layers of
// this project it opened get their own flags back.
void InchideStraturile(const rapidjson::Document& d, const Harta& h, Rezultat& r);  // fir principal

// A line type or a fill made from the file's definition; false when it cannot be.
bool CreeazaLinie(const Definitii& definitii, const std::string& nume, API_AttributeIndex& index);   // fir principal
bool CreeazaHasura(const Definitii& definitii, const std::string& nume, API_AttributeIndex& index);  // fir principal
bool EsteLiniePlina(const Definitii& definitii, const std::string& nume);                            // orice fir

}  // namespace fisier_transfer
