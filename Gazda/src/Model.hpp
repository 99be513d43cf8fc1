// The host's model in memory: the open project with its stories, databases, elements,
// attributes and the rest, plus the call log, the failure script and the undo journal.
// Internal to the host; the add-on sees it only through the API calls.
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Attribute.hpp"
#include "AttributeEdit.hpp"
#include "Control.hpp"
#include "Database.hpp"
#include "ElementTypes.hpp"
#include "GeoLocation.hpp"
#include "GraphicalOverride.hpp"
#include "Layout.hpp"
#include "Library.hpp"
#include "Navigator.hpp"
#include "PreferencesIntern.hpp"
#include "Project.hpp"
#include "Property.hpp"
#include "Selection.hpp"

namespace gazda {

struct Parametru {
    std::string nume;
    API_AddParID tip = APIParT_RealNum;
    Int16 mod = API_ParSimple;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    double real = 0;
    GS::UniString text;
    std::vector<double> valori;
};

// A parameter as the API hands it out (an array's values in a fresh block).
API_AddParType ParametruApi(const Parametru& p);

// One point of a linear dimension: the record (its note's text pointer unused) and the note's text.
struct PunctCota {
    API_DimElem rec{};
    GS::UniString text;
};

// A curtain wall's grid pattern as the host keeps it.
struct GrilaCortina {
    std::vector<double> lungimi;
    Int32 logica = 0;
    Int32 fixe = 0;
};

// A record of the API with every byte zero: `{}` on a union sets only its first member, and some
// compilers leave the rest as it was.
template <typename T>
T Zero() {
    T t{};
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    return t;
}

// One element with everything the host keeps beside its record.
struct Element {
    API_Element rec = Zero<API_Element>();
    std::vector<API_Coord> coords;  // from entry 1; entry 0 unused
    std::vector<Int32> pends;       // entry 0 = 0
    std::vector<API_PolyArc> arce;
    std::vector<UInt32> varfuri;
    std::vector<Parametru> parametri;
    std::vector<API_AssemblySegmentData> segmente;
    std::vector<API_Coord> liniePas;    // stair walking line, from entry 1
    std::vector<API_Coord> liniaBazei;  // stair base line, from entry 1
    // stairs (Stair.cpp): arcs and corners of the base line; arcs and per-side records (entry 0
    // unused) of the walking line; the left and right boundaries, from entry 1
    std::vector<API_PolyArc> arceBaza, arcePas, arceStanga, arceDreapta;
    std::vector<API_StairPolylineVertexData> colturiBaza;
    std::vector<Int32> feluriPas;
    std::vector<API_Coord> margineStanga, margineDreapta;
    // railings (Stair.cpp): the reference line is the polygon; heights per vertex (entry 0 unused)
    std::vector<double> inaltimiVarfuri;
    std::vector<API_RailingNodeType> noduri;
    std::vector<API_RailingSegmentType> segmenteBalustrada;
    std::vector<UInt8> steaguriForma;                        // shell: the profile's flag bytes (the profile is the polygon above)
    std::vector<Int32> tipuriMargini;                        // single-plane roof: edge types, one per coordinate slot
    std::vector<API_EdgeTrim> taieturi;                      // slab, roof: edge trims
    std::vector<API_OverriddenAttribute> materialeLaterale;  // slab, roof: side materials
    std::vector<PunctCota> puncteCota;                       // linear dimension: its points
    std::vector<API_RoofEdgeData> laturiAcoperis;            // multi-plane roof: one per coordinate slot
    std::vector<double> cotePoligon;                         // mesh: heights of the coordinate slots
    std::vector<API_MeshLevelCoord> puncteNivel;             // mesh: level-line points
    std::vector<Int32> capeteNivel;                          // mesh: level-line ends
    std::optional<API_Box3D> cutie;
    std::map<std::string, double> cantitati;  // values set by hand, by field name
    std::optional<std::vector<API_CompositeQuantity>> compozite;
    std::vector<std::pair<API_Guid, API_Guid>> clasificari;                    // system, item
    std::vector<std::pair<API_Guid, std::optional<API_Variant>>> proprietati;  // definition, value (none = null)
    std::optional<API_WindowRelation> relatie;
    GS::UniString id;
    std::optional<GS::UniString> text;
    std::vector<char> imagine;                               // a picture's image bytes
    std::vector<API_Coord> linieSectiune, adancimeSectiune;  // section, elevation: main and depth lines
    std::vector<GrilaCortina> grile;                         // curtain wall: the mullions' and the transoms' patterns

    const API_Guid& Guid() const { return rec.header.guid; }
    API_ElemTypeID Tip() const { return rec.header.type.typeID; }
};

// The settings of a master layout or a layout: paper and margins in millimetres, the name shown
// in the Layout Book, the own number and the custom data.
struct SetariPlansa {
    double latime = 420;
    double inaltime = 297;
    double stanga = 10;
    double sus = 10;
    double dreapta = 10;
    double jos = 10;
    GS::UniString nume;
    bool numarPropriu = false;
    std::string numar;  // 8-bit, as the host keeps it
    std::vector<std::pair<GS::UniString, GS::UniString>> date;
};

// A database's elements in creation order. Each place has a key, larger for each element added, so
// the list stays sorted by key and the index finds an element's place by it. An element taken out
// leaves a hole where it stood, so that a deletion costs what it removes and Undo puts it back in
// that same place; once the holes are as many as the elements, they are closed in one pass. A walk
// over the list sees the elements only.
class ListaElemente {
public:
    struct Loc {
        UInt64 cheie = 0;
        std::unique_ptr<Element> element;  // null: a hole
    };
    using Locuri = std::vector<Loc>;

    // Over the elements, skipping the holes; gives the owning pointer, as the list holds it.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::unique_ptr<Element>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::unique_ptr<Element>*;
        using reference = const std::unique_ptr<Element>&;
        Iterator() = default;
        Iterator(Locuri::const_iterator i, Locuri::const_iterator sfarsit) : i_(i), sfarsit_(sfarsit) { Sari(); }
        reference operator*() const { return i_->element; }
        pointer operator->() const { return &i_->element; }
        Iterator& operator++() {
            ++i_;
            Sari();
            return *this;
        }
        Iterator operator++(int) {
            Iterator r = *this;
            ++*this;
            return r;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        void Sari() {
            while (i_ != sfarsit_ && i_->element == nullptr) ++i_;
        }
        Locuri::const_iterator i_, sfarsit_;
    };

    Iterator begin() const { return Iterator(locuri_.begin(), locuri_.end()); }
    Iterator end() const { return Iterator(locuri_.end(), locuri_.end()); }
    std::size_t size() const { return locuri_.size() - goluri_; }
    bool empty() const { return size() == 0; }
    void reserve(std::size_t n) { locuri_.reserve(n); }
    // At the end, under a new key, which it returns.
    UInt64 push_back(std::unique_ptr<Element> e);
    // The places with their keys, holes among them.
    const Locuri& Toate() const { return locuri_; }
    // The element of that key taken out, its place left a hole; null when none is there.
    std::unique_ptr<Element> Scoate(UInt64 cheie);
    // Elements taken out put back each at its key's place: into its hole when it is still there,
    // otherwise among the others in one pass.
    void PuneInapoi(std::vector<Loc> inapoi);

private:
    Locuri::iterator Cauta(UInt64 cheie);
    Locuri locuri_;
    std::size_t goluri_ = 0;
    UInt64 urmatoarea_ = 1;
};

struct Baza {
    API_DatabaseTypeID tip = APIWind_FloorPlanID;
    API_Guid id{};
    GS::UniString nume;
    GS::UniString ref;
    GS::UniString titlu;
    API_Guid master{};       // layouts: the master they use
    ListaElemente elemente;  // in creation order
    double scara = 100;      // the drawing scale, N of 1:N
    SetariPlansa plansa;     // masters and layouts
};

// One item of the Project Map or the View Map, with its place in the tree (Navigator.cpp).
struct NodNavigator {
    API_NavigatorItem item{};
    API_Guid parinte{};          // null for a map's root
    double scara = 0;            // saved settings: own scale when not 0
    bool setariProprii = false;  // the view saves its own layers, pens and model view options
    API_NavigatorView salvat{};  // the other saved settings: names, saves flags, filter, overrides; no blocks
};

// A renovation filter of the project.
struct FiltruRenovare {
    API_Guid guid{};
    GS::UniString nume;
};

struct Etaj {
    Int16 index = 0;
    GS::UniString nume;
    double cota = 0;
    bool pePlanuri = true;
};

struct Atribut {
    API_Attribute rec = Zero<API_Attribute>();  // name pointers are never kept
    GS::UniString nume;
    // The name in small letters and the name it was made from, for the host's checks that ignore
    // letter case: made again only when the name is no longer the one it was made from.
    GS::UniString numeMic, numeMicDin;
    std::vector<API_CWallComponent> straturi;           // composites
    GS::UniString id, producator, descriere;            // building materials
    std::vector<API_Pen> creioane;                      // pen tables
    std::vector<API_DashItems> liniute;                 // line types
    std::map<Int32, API_LayerStat> stari;               // layer combinations: layer index → state
    std::vector<API_FillLine> model;                    // fill types: the pattern
    std::vector<API_CWallLineComponent> liniiStraturi;  // composites: skins + 1 lines
    std::vector<API_AddParType> stampila;               // zone categories: scalar stamp parameters, no arrays
    std::vector<API_Coord> forma;                       // profiles: the outline
    std::vector<double> lungimiModel;                   // fill types: the pattern's part lengths
    struct Motiv {                                      // symbol fills
        std::vector<API_Coord> puncte;
        std::vector<API_SFill_Line> segmente;
        std::vector<API_SFill_Arc> arce;
        std::vector<API_SFill_SolidFill> suprafete;
        std::vector<API_Coord> virfuri;
        std::vector<Int32> inele;
        std::vector<API_PolyArc> arceInele;
    } motiv;
};

struct AutoText {
    GS::UniString eticheta;
    GS::UniString cheie;
    GS::UniString valoare;
    bool propriu = false;  // custom field
    bool rezervat = false;
};

struct ArticolClasificare {
    API_ClassificationItem item;
    API_Guid sistem{};
    API_Guid parinte{};
};

struct DefinitieProprietate {
    API_PropertyDefinition def;
    bool pentruToate = true;  // available to every element
};

// A favourite: the settings of its element's tool (Favorite.cpp).
struct Favorita {
    GS::UniString nume;
    Element element;
};

struct RegulaSuprascriere {
    API_OverrideRule rec;
    API_Guid grup{};
};

struct CombinatieSuprascriere {
    API_OverrideCombination rec;
    std::vector<API_Guid> reguli;  // in the order they apply
};

struct PiesaBiblioteca {
    API_LibPart rec{};
    GS::UniString nume;
    GS::UniString cale;
    std::vector<Parametru> parametri;
    double a = 0, b = 0;  // default sizes
};

struct Marquee {
    API_SelTypeID tip = API_SelEmpty;
    std::vector<API_Coord> coords;  // from entry 1
    API_Box box{};
    double unghi = 0;
};

// A hotlinked module's source, as the project keeps it.
struct NodHotlink {
    API_Guid guid{};
    GS::UniString sursa;  // the source file's path
    GS::UniString nume;
    Int16 primulEtaj = 0, ultimulEtaj = 0;  // the source's stories
};

// The project's geolocation and the survey point's transformation, read and set whole.
struct Geolocatie {
    API_GeoLocation loc{};
    API_Tranmat transformare{};
};

// One trim of elements by another element (a roof), with its kind.
struct TaiereElemente {
    std::vector<API_Guid> elemente;
    API_Guid cu{};
    GSType fel = 0;
};

struct Proiect {
    GS::UniString nume;
    GS::UniString cale;
    bool nesalvat = true;
    bool teamwork = false;
    bool deschis = true;  // false once the project was closed and nothing else opened
    Int32 versiune = 29;
    std::vector<Etaj> etaje;  // lowest first, indices contiguous
    Int16 etajActiv = 0;
    std::vector<std::unique_ptr<Baza>> baze;
    Baza* bazaCurenta = nullptr;  // where elements are created and listed
    Baza* fereastra = nullptr;    // the database of the window in front
    API_DatabaseTypeID fereastraCurenta = APIWind_FloorPlanID;
    std::map<API_AttrTypeID, std::vector<Atribut>> atribute;  // by index order
    std::vector<AutoText> autotexte;
    std::vector<API_ClassificationSystem> sisteme;
    std::vector<ArticolClasificare> articole;
    std::vector<DefinitieProprietate> proprietati;
    std::vector<API_PropertyGroup> grupuriProprietati;
    std::vector<Favorita> favorite;  // in creation order, every tool together
    std::vector<API_OverrideRuleGroup> grupuriDeReguli;
    std::vector<RegulaSuprascriere> reguli;
    std::vector<CombinatieSuprascriere> combinatii;
    std::vector<PiesaBiblioteca> biblioteca;
    std::vector<API_LibraryInfo> biblioteci;  // the loaded libraries, in the project's order
    std::vector<API_Neig> selectie;
    Marquee marquee;
    GS::HashTable<API_Guid, API_RGBAColor> evidentiere;
    std::vector<std::vector<API_Guid>> zoomuri;  // every zoom to elements, in order
    std::vector<API_Box> zoomuriCutie;           // every zoom to a box, in order
    API_WorkingUnitPrefs unitati{API_Meter, API_SqMeter, API_CubicMeter, API_DecimalDegree, 2, 2, 2, 2};
    Preferinte preferinte;  // the other preference records and the place
    API_ElemTypeID uneltaActiva = API_ZombieElemID;
    std::vector<API_ElemTypeID> dialoguriDeSetari;  // every settings dialog opened, by tool
    std::map<API_ElemTypeID, Element> implicite;    // tool defaults set by tests or the add-on
    bool versiuneVeche = false;                     // a project from an older Archicad: new zones refused
    bool alerteArchicad = false;                    // Archicad raises its own alerts during creation
    bool zonaGoalaRamane = false;                   // a zone without a closed polygon is made anyway
    bool grilaRefuzata = false;                     // a curtain wall whose grid differs from the tool's is refused
    Geolocatie geolocatie;
    bool autoText = true;                        // auto-texts shown as their values
    bool schimbat = false;                       // changed since opened or saved
    std::vector<NodHotlink> hotlinkuri;          // the hotlinked modules' sources, in creation order
    std::vector<NodNavigator> navigator;         // both maps, each parent's children in display order
    bool anuleazaPasulEsuat = false;             // an undoable command whose function fails is rolled back
    bool grupuriSuspendate = false;              // group suspension: grouped elements change one by one
    std::vector<TaiereElemente> taieri;          // every trim of elements by another, in order
    std::vector<GS::UniString> combinatiiMvo;    // model view options combinations, index 1 first
    Int16 combinatiaMvo = 1;                     // the one the view in front uses
    bool stampileAscunse = false;                // the view in front hides the zone stamps of hidden zones
    std::vector<GS::UniString> stiluriCote;      // dimension standards, index 1 first
    std::vector<FiltruRenovare> filtreRenovare;  // in the host's order
    API_Guid filtruActiv{};
    bool dosarFaraGuid = false;  // a new View Map folder is reported made, without a GUID
    bool cloneFaraGuid = false;  // a view cloned into the View Map is reported made, without a GUID
    std::unordered_map<API_Guid, API_DrawingLinkInfo, API_GuidHash> legaturiDesene;  // links set by tests (PDF, image, ...)
    std::vector<control::Editare> editari;                                           // every element edit asked, in order
    std::unordered_map<API_Guid, API_Box, API_GuidHash> intinderiVederi;  // what views show, set by tests (Drawing.cpp)
};

// The one model of the process.
Proiect& P();
void ProiectGol();  // an untitled project with story 0 and the floor plan

// Lookup of elements in any database, and of the doors, windows and skylights standing in an
// element; the index follows creation, deletion, a change in place and the project opened.
Element* GasesteElement(const API_Guid& g);
// The element added at the end of the database, and indexed.
Element* AdaugaElement(Baza& b, std::unique_ptr<Element> e);
// The element taken out of its database and the index; null when there is none.
std::unique_ptr<Element> ScoateElement(const API_Guid& g);
// The element changed in place (its record replaced): the index follows the element it stands in
// or is tied to.
void ElementSchimbat(const Element& e);
// The element forgotten by the index, its database about to drop it.
void ScoateDinIndex(const API_Guid& g);
void ReconstruiesteIndexul();
// What hangs on `g`, in the order it was indexed: the doors, windows and skylights set in it, and
// the labels tied to it (their parent). Archicad deletes them with it.
const std::vector<API_Guid>& LegateDe(const API_Guid& g);

// Elements taken out of their databases, each kept whole beside its place's key, so that Undo puts
// them back where they were (ScoateElementele, PuneInapoiElementele; Model.cpp). Kept behind a
// shared pointer: the undo journal's step holds them, not a copy of them.
struct ElementeScoase {
    struct Scos {
        Baza* baza = nullptr;
        UInt64 cheie = 0;  // its place in the database
        std::unique_ptr<Element> element;
    };
    std::vector<Scos> scoase;
};
// Takes out every element `pleaca` names that is in a database, each found through the index, with
// what hangs on it (LegateDe), and on that in turn: a wall's door goes with its label.
std::shared_ptr<ElementeScoase> ScoateElementele(const std::unordered_set<API_Guid, API_GuidHash>& pleaca);
// Puts them back where they stood (the databases as they were left after taking them out).
void PuneInapoiElementele(ElementeScoase& s);
// Whether a wall is among them (not yet put back).
bool ArePereti(const ElementeScoase& s);

// A counter that every change of the model moves on; what the host derives from the model
// (the openings of walls and zones) is kept until it moves.
// The first `unitati` UTF-16 units of the text, a surrogate pair never split: how the host keeps
// a name or value longer than its kind holds.
GS::UniString Taiat(const GS::UniString& s, UInt32 unitati);

UInt64 VersiuneModel();
// A counter that moves on with every change that may touch a wall: what the host derives from the
// walls alone (the index of their bodies that rooms are traced in) is kept until it moves.
UInt64 VersiunePereti();
// The model changed; `pereti` false only where the change is known to touch no wall (an element of
// another kind made or taken out), so that the walls' index stays.
void ModelSchimbat(bool pereti = true);

Atribut* GasesteAtribut(API_AttrTypeID tip, API_AttributeIndex index);
// The dashes and the symbol fill's motif of an older-form definition, where its blocks are given.
void PuneDefinitiaVeche(Atribut& a, const API_AttributeDef& d);
const Etaj* GasesteEtaj(Int16 index);

// The memo parts that `masca` names: out of a stored element in fresh blocks (Element.cpp), and
// into one (ElementEdit.cpp; false when the polygon counts disagree).
GSErrCode MemoDin(const Element& e, API_ElementMemo* memo, UInt64 masca);
bool DinMemo(const API_ElementMemo& m, UInt64 masca, Element& e);

// Stairs and railings (Stair.cpp): a new one built from its record and memo (its walking line,
// boundaries and steps, or its reference line), refused as Archicad would; their memo parts
// handed out and freed; the tools' default memo parts; a stair's plan box.
GSErrCode ConstruiesteScaraSauBalustrada(Element& e, const API_ElementMemo* memo);
GSErrCode MemoScaraSauBalustrada(const Element& e, API_ElementMemo* memo, UInt64 masca);
void ElibereazaMemoScariiSauBalustradei(API_ElementMemo* memo);
GSErrCode MemoImplicitScaraSauBalustrada(API_ElemTypeID tip, API_ElementMemo* memo);
bool CutieScara(const Element& e, API_Box& box);

// An element's 3D box, as ACAPI_Element_CalcBounds gives it (Element.cpp), for the host's own
// use: no call logged, no scripted failure.
GSErrCode CutieElement(const Element& e, API_Box3D* box3D);

// Every API call begins here: main-thread check, call log, scripted failure.
GSErrCode Intrare(const char* functie, const API_Guid* pentru = nullptr);
// The scripted failure of a call that works on several elements, for one more of them (rules
// aimed at that element only; the call was logged once by Intrare).
GSErrCode IntrarePentru(const char* functie, const API_Guid& pentru);

// Undo journal: a change made inside a step records how to take it back.
bool InPas();
void Noteaza(std::function<void()> inversa, bool pereti = true);  // `pereti` as for ModelSchimbat
// Forgets every step (another project was opened).
void GolesteUndo();

const NodHotlink* GasesteNodHotlink(const API_Guid& g);

// The points of a linear dimension as the memo hands them out (Dimension.cpp); false when out of memory.
bool DaPuncteCota(const Element& e, API_ElementMemo* memo);
void EliberezaPuncteCota(API_ElementMemo* memo);

// Annotations (Adnotari.cpp): the tools' built-in defaults and default memos of texts, labels,
// dimensions and fills; a dimension's points taken from a memo; what the host works out when an
// annotation is made (refused when its points or parent do not hold); the plan box of an
// annotation, door or window (false for other types).
void ImpliciteAdnotare(Element& e);
GSErrCode MemoImplicitAdnotare(const Element& implicit, API_ElementMemo* memo);
void PuncteCotaDinMemo(const API_ElementMemo& m, Element& e);
GSErrCode ConstruiesteAdnotare(Element& e);
bool CutieAdnotare(const Element& e, API_Box& box);

}  // namespace gazda

namespace gazda {
// Archicad's own alert, as a window of the window system: runs its modal loop (timers keep
// firing) until its button is pressed, by a watcher or by a person from the queue.
void AlertaArchicad(const std::string& titlu, const std::string& text, const std::string& buton);
void AlertaArchicadCu(const std::string& titlu, const std::string& text, const std::string& buton, bool butonActiv);
// Fires the timers that are due; called by the event loop, also inside modal loops.
std::size_t CeasuriScadente();
// When the add-on goes, so does its code: its timers and the work it posted are dropped first,
// as they are when Archicad quits.
void UitaCeasurile();
void UitaLucrarile();
}  // namespace gazda
