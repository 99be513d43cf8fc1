/*
 * Answers every question about element kinds from one constant table: by type, by parameter name
 * or by tool key. The ordered lists hold pointers to its rows, so a name changed in the table
 * changes everywhere. Lookups return null when nothing matches, while the naming functions put a
 * general word in its place. A new kind needs a row, and also a place in kOrdineParametri or
 * kOrdineUnelte if it has a parameter name or a tool key; otherwise it can be looked up but is not
 * listed.
 */
#include "Tipuri.hpp"

#include <algorithm>
#include <iterator>

namespace tipuri {

namespace {

// A kind this host knows only by its code.
constexpr auto kTip72 = static_cast<API_ElemTypeID>(72);

// clang-format off
constexpr Tip kTabel[] = {
    // api                    parametru      unealta           eticheta               articulat     plural         numarat: unul, multe
    {API_WallID,              "pereti",      "perete",         "Perete",              "peretele",   "pereți",      "perete",      "pereți"},
    {API_ColumnID,            "stalpi",      "stalp",          "Stâlp",               "stâlpul",    "stâlpi",      "stâlp",       "stâlpi"},
    {API_BeamID,              "grinzi",      "grinda",         "Grindă",              "grinda",     "grinzi",      "grindă",      "grinzi"},
    {API_WindowID,            "ferestre",    "fereastra",      "Fereastră",           "fereastra",  "ferestre",    "fereastră",   "ferestre"},
    {API_DoorID,              "usi",         "usa",            "Ușă",                 "ușa",        "uși",         "ușă",         "uși"},
    {API_ObjectID,            "obiecte",     "obiect",         "Obiect",              "obiectul",   "obiecte",     "obiect",      "obiecte"},
    {API_LampID,              nullptr,       "lampa",          "Lampă",               nullptr,      nullptr,       nullptr,       nullptr},
    {API_SlabID,              "plansee",     "placa",          "Placă",               "placa",      "plăci",       "planșeu",     "planșee"},
    {API_RoofID,              "acoperisuri", "acoperis",       "Acoperiș",            "acoperișul", "acoperișuri", "acoperiș",    "acoperișuri"},
    {API_MeshID,              nullptr,       "teren",          "Teren (Mesh)",        nullptr,      nullptr,       nullptr,       nullptr},
    {API_DimensionID,         nullptr,       "cota",           "Cotă",                nullptr,      nullptr,       nullptr,       nullptr},
    {API_RadialDimensionID,   nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_LevelDimensionID,    nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_AngleDimensionID,    nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_TextID,              nullptr,       "text",           "Text",                nullptr,      nullptr,       nullptr,       nullptr},
    {API_LabelID,             nullptr,       "eticheta",       "Etichetă",            "eticheta",   "etichete",    "etichetă",    "etichete"},
    {API_ZoneID,              "zone",        "zona",           "Zonă (încăpere)",     "încăperea",  "încăperi",    "zonă",        "zone"},
    {API_HatchID,             "hasuri",      "hasura",         "Hașură (Fill)",       nullptr,      nullptr,       nullptr,       nullptr},
    {API_LineID,              "linii",       "linie",          "Linie",               nullptr,      nullptr,       nullptr,       nullptr},
    {API_PolyLineID,          "polilinii",   "polilinie",      "Polilinie",           nullptr,      nullptr,       nullptr,       nullptr},
    {API_ArcID,               "arce",        "arc",            "Arc / cerc",          nullptr,      nullptr,       nullptr,       nullptr},
    {API_CircleID,            nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_SplineID,            nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_HotspotID,           nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
    {API_CurtainWallID,       nullptr,       "perete_cortina", "Perete-cortină",      nullptr,      nullptr,       nullptr,       nullptr},
    {API_ShellID,             "invelitori",  "invelitoare",    "Învelitoare (Shell)", nullptr,      nullptr,       "învelitoare", "învelitori"},
    {API_SkylightID,          nullptr,       "luminator",      "Luminator",           nullptr,      nullptr,       nullptr,       nullptr},
    {API_MorphID,             nullptr,       "morf",           "Morf",                nullptr,      nullptr,       nullptr,       nullptr},
    {API_StairID,             "scari",       "scara",          "Scară",               "scara",      "scări",       "scară",       "scări"},
    {API_RailingID,           "balustrade",  "balustrada",     "Balustradă",          nullptr,      nullptr,       "balustradă",  "balustrade"},
    {kTip72,                  nullptr,       nullptr,          nullptr,               nullptr,      nullptr,       nullptr,       nullptr},
};

// The order in which answers list the kinds named in parameters.
constexpr API_ElemTypeID kOrdineParametri[] = {
    API_ZoneID,  API_WallID,    API_DoorID,   API_WindowID, API_ColumnID, API_BeamID,  API_SlabID,     API_RoofID,
    API_StairID, API_RailingID, API_ObjectID, API_ShellID,  API_HatchID,  API_LineID,  API_PolyLineID, API_ArcID,
};

// The order in which the "unealta" command lists its tools.
constexpr API_ElemTypeID kOrdineUnelte[] = {
    API_WallID,   API_CurtainWallID, API_ColumnID,  API_BeamID,  API_SlabID,      API_RoofID,  API_ShellID,    API_DoorID,
    API_WindowID, API_SkylightID,    API_StairID,   API_RailingID, API_ObjectID,  API_LampID,  API_ZoneID,     API_MeshID,
    API_MorphID,  API_DimensionID,   API_TextID,    API_LabelID, API_HatchID,     API_LineID,  API_PolyLineID, API_ArcID,
};
// clang-format on

std::vector<const Tip*> Vedere(std::span<const API_ElemTypeID> ordine) {
    // The pointers lead into kTabel, which lives as long as the program, so they do not expire. A
    // type in `ordine` without a row would put a null in the list, and callers would have to check
    // for it; both orders above name only types that have one.
    std::vector<const Tip*> r;
    for (API_ElemTypeID api : ordine) r.push_back(DupaApi(api));
    return r;
}

// `camp` is a pointer to one of Tip's name fields, so the same search serves parameters and tool
// keys. The match is exact, with case and diacritics counted, and the first row wins, so a name
// should not repeat within its column.
template <class Camp>
const Tip* Cauta(std::string_view text, Camp camp) {
    // The null test must come first: many rows lack the name, and comparing a string_view with a
    // null pointer is undefined.
    auto it =
        std::find_if(std::begin(kTabel), std::end(kTabel), [&](const Tip& t) { return t.*camp != nullptr && text == t.*camp; });
    return it == std::end(kTabel) ? nullptr : &*it;
}

// Falls back in two cases: the type has no row, or its row has no such name. Plural of API_SlabID
// gives "plăci"; of API_MeshID, whose row has a null there, "elemente".
const char* Sau(API_ElemTypeID api, const char* Tip::*camp, const char* altfel) {
    const Tip* t = DupaApi(api);
    return t != nullptr && t->*camp != nullptr ? t->*camp : altfel;
}

}  // namespace

// A view over the static array, not a copy; it stays valid for the whole run.
std::span<const Tip> Toate() { return kTabel; }

const std::vector<const Tip*>& CuParametru() {
    // Built at the first call and kept. The language makes this initialization happen once even
    // when several threads arrive together, and nothing writes to the list later.
    static const std::vector<const Tip*> v = Vedere(kOrdineParametri);
    return v;
}

const std::vector<const Tip*>& Unelte() {
    static const std::vector<const Tip*> v = Vedere(kOrdineUnelte);
    return v;
}

const std::vector<API_ElemTypeID>& Numarate() {
    // Takes every row, including those with no names at all, such as API_CircleID and kTip72.
    // Adding or moving a row in kTabel therefore also changes what is counted and in which order.
    static const std::vector<API_ElemTypeID> v = [] {
        std::vector<API_ElemTypeID> r;
        for (const Tip& t : kTabel) r.push_back(t.api);
        return r;
    }();
    return v;
}

// A linear search, which suits a table this short. Test the result before using it, as Sau does,
// since the host may hand over a type without a row.
const Tip* DupaApi(API_ElemTypeID api) {
    auto it = std::find_if(std::begin(kTabel), std::end(kTabel), [&](const Tip& t) { return t.api == api; });
    return it == std::end(kTabel) ? nullptr : &*it;
}

// The two keys are not interchangeable: "pereti" is found only here and "perete" only by
// DupaUnealta, though both lead to the wall row.
const Tip* DupaParametru(std::string_view parametru) { return Cauta(parametru, &Tip::parametru); }
const Tip* DupaUnealta(std::string_view unealta) { return Cauta(unealta, &Tip::unealta); }

// The fallback is not a key of the table: "altele" passed on to DupaParametru gives null, and
// NumePentruOm then counts plain "elemente".
const char* Parametru(API_ElemTypeID api) { return Sau(api, &Tip::parametru, "altele"); }
const char* Plural(API_ElemTypeID api) { return Sau(api, &Tip::plural, "elemente"); }
const char* Articulat(API_ElemTypeID api) { return Sau(api, &Tip::articulat, "elementul"); }

// Only 1 takes the singular; 0 and the rest take the plural. "plansee" with 1 gives "1 planșeu"
// and with 3 "3 planșee", from the counting names, not from `plural`, which for slabs is "plăci".
// "hasuri" with 2 gives "2 elemente", because that row has no counting names.
std::string NumePentruOm(const std::string& parametru, int n) {
    const Tip* t = DupaParametru(parametru);
    std::string numar = std::to_string(n);
    // Only numaratUnul is tested for null, so a row must have both counting names or neither; with
    // the plural missing, any count but 1 would append a null pointer.
    if (t != nullptr && t->numaratUnul != nullptr) return numar + " " + (n == 1 ? t->numaratUnul : t->numaratMulte);
    return numar + (n == 1 ? " element" : " elemente");
}

}  // namespace tipuri
