/*
 * Reads Archicad attributes, finds them by name or index, and creates, edits or deletes them. Name
 * lookups go through an index of one kind: between Incepe and Incheie it is built once and kept in
 * file-level state, outside that span it is built anew for each call. An index holds the shown and
 * the stored form of each name, because the built-in layer is stored under a control character.
 * Lookups by name also note their result for the effect being recorded. The writing functions do
 * not update a kept index, so they belong outside a request.
 */
#include "Atribute/Atribute.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace atribute {

using raspuns::Mici;
using raspuns::Refuzat;
using raspuns::Uni;
using raspuns::Utf8;

// Tip returns the type of the row whose key equals its text exactly, so keys must stay unique.
const Fel Feluri[9] = {
    {"straturi", API_LayerID},
    {"combinatii_straturi", API_LayerCombID},
    {"hasuri", API_FilltypeID},
    {"suprafete", API_MaterialID},
    {"materiale", API_BuildingMaterialID},
    {"compozite", API_CompWallID},
    {"categorii_zone", API_ZoneCatID},
    {"profile", API_ProfileID},
    {"linii", API_LinetypeID},
};

// Read in both directions: UnitateLungime searches it by name, NumeLungime takes the code as the
// row number, so rows cannot be reordered.
const Lungime Lungimi[4] = {{"m", API_Meter}, {"dm", API_Decimeter}, {"cm", API_Centimeter}, {"mm", API_Millimeter}};

namespace {

// Reads one attribute with its name; false when Archicad does not give it.
bool Citeste(API_AttrTypeID tip, API_AttributeIndex index, Atribut& a) {
    // Starting from a fresh value keeps nothing of an earlier read. The name pointer is cleared
    // below because an Atribut gets copied and moved, and a kept pointer would still aim at the
    // string of the old object.
    a = Atribut{};
    a.rec.header.typeID = tip;
    a.rec.header.index = index;
    a.rec.header.uniStringNamePtr = &a.nume;
    bool bun = ACAPI_Attribute_Get(&a.rec) == NoError;
    a.rec.header.uniStringNamePtr = nullptr;
    return bun;
}

// Archicad's built-in layer is stored under one control character.
bool NumeIntern(const GS::UniString& s) { return s.GetLength() == 1 && s[0] < 32; }
// Shared by the full list and by NumeAtributUtf8, so both show the built-in layer under the same
// name.
const char kStratIntern[] = "ARCHICAD Layer";

// The definitions' handles, released on every path once they were read.
struct Definitii {
    API_AttributeDefExt d{};
    Definitii() = default;
    // A copy would release the same handles a second time.
    Definitii(const Definitii&) = delete;
    Definitii& operator=(const Definitii&) = delete;
    ~Definitii() { ACAPI_DisposeAttrDefsHdlsExt(&d); }
};

}  // namespace

bool CuNume(const API_Attr_Head& h, API_Attribute* a, GS::UniString* nume) {
    *a = API_Attribute{};
    a->header.typeID = h.typeID;
    a->header.index = h.index;
    // Unlike Citeste, this leaves the pointer set; the caller's string must live as long as the
    // record uses it.
    a->header.uniStringNamePtr = nume;
    return ACAPI_Attribute_Get(a) == NoError;
}

namespace {

// When `stocate` is given, it receives exactly one name for each record returned, in the same
// order. Construieste depends on this, as it uses one position for both lists.
std::vector<Atribut> CitesteToate(API_AttrTypeID tip, std::vector<GS::UniString>* stocate) {
    std::vector<Atribut> r;
    GS::Array<API_Attribute> toate;
    if (ACAPI_Attribute_GetAttributesByType(tip, toate) != NoError) return r;
    r.reserve(toate.size());
    for (const auto& t : toate) {
        Atribut a;
        // Skipped before either list grows, so a failed read does not shift the positions.
        if (!Citeste(tip, t.header.index, a)) continue;
        // Must precede the replacement below, or the stored name of the built-in layer would be
        // lost.
        if (stocate != nullptr) stocate->push_back(a.nume);
        if (tip == API_LayerID && NumeIntern(a.nume)) a.nume = GS::UniString(kStratIntern);
        r.push_back(std::move(a));
    }
    return r;
}

std::shared_ptr<const Index> Construieste(API_AttrTypeID tip) {
    auto x = std::make_shared<Index>();
    x->toate = CitesteToate(tip, &x->stocate);
    x->mici.reserve(x->toate.size());
    for (std::size_t i = 0; i < x->toate.size(); ++i) {
        // Keys are lower-cased, so names that differ only in case share an entry: "Wall" at 0 and
        // "WALL" at 3 give "wall" → {0, 3}. The built-in layer sits under "archicad layer" in
        // `dupaNume` and under its control character in `dupaStocat`.
        x->mici.push_back(Mici(x->toate[i].nume).Units());
        x->dupaNume[x->mici.back()].push_back(i);
        x->dupaStocat[Mici(x->stocate[i]).Units()].push_back(i);
    }
    return x;
}

bool peCerere = false;
// `cereri` only grows while `cerere` returns to 0 between requests, so the first request is 1, the
// next 2, and data kept under an old number is not mistaken for current.
long cereri = 0, cerere = 0;
// Filled for a kind at its first lookup. A list the host refuses is kept too, as an empty index,
// until the request ends.
std::map<API_AttrTypeID, std::shared_ptr<const Index>> indexuri;

}  // namespace

// `mic` must already be lower-cased. The reference belongs to this index, so the caller has to
// hold the index while using it.
const std::vector<std::size_t>& Index::Cu(const std::u16string& mic) const {
    // Static, so that a reference to "no positions" stays valid after the return.
    static const std::vector<std::size_t> niciuna;
    auto it = dupaNume.find(mic);
    return it == dupaNume.end() ? niciuna : it->second;
}

std::shared_ptr<const Index> Indexul(API_AttrTypeID tip) {
    if (!peCerere) return Construieste(tip);
    // A reference to the map's own slot: a new kind gets a null pointer here, and the next line
    // fills it in place. Callers receive shared ownership, so an index in use survives the
    // clearing in Incheie.
    std::shared_ptr<const Index>& x = indexuri[tip];
    if (!x) x = Construieste(tip);
    return x;
}

void Incepe() {
    peCerere = true;
    cerere = ++cereri;
    // Also drops what an earlier request left if Incheie was not reached.
    indexuri.clear();
}

void Incheie() {
    peCerere = false;
    cerere = 0;
    indexuri.clear();
}

long Cererea() { return cerere; }

// Outside a request the list is read directly, without building lookup maps that nobody would use.
// The caller gets its own copy in both cases.
std::vector<Atribut> Atributele(API_AttrTypeID tip) { return peCerere ? Indexul(tip)->toate : CitesteToate(tip, nullptr); }

bool DupaNumeAfisat(API_AttrTypeID tip, const std::string& nume, Atribut& out) {
    // Holding the pointer keeps `cu` valid; outside a request this is the sole owner of the index.
    const std::shared_ptr<const Index> x = Indexul(tip);
    const std::vector<std::size_t>& cu = x->Cu(Mici(Uni(nume)).Units());
    if (!cu.empty()) {
        out = x->toate[cu.front()];
        // A hit is noted under the project's spelling, a miss under the name as asked.
        Noteaza(tip, Utf8(out.nume), &out.rec);
        return true;
    }
    Noteaza(tip, nume, nullptr);
    return false;
}

bool DupaNumeAfisat(API_AttrTypeID tip, const std::string& nume, API_Attribute& out) {
    Atribut a;
    if (!DupaNumeAfisat(tip, nume, a)) return false;
    out = a.rec;
    return true;
}

// Reads the host directly even during a request, since the index is arranged by name. Both the
// name found and a failed read are noted.
std::string NumeAtributUtf8(API_AttrTypeID tip, API_AttributeIndex index) {
    Atribut a;
    const std::string despre = std::string(Articulat(tip)) + " cu indexul " + std::to_string(IndexCaNumar(index));
    if (!Citeste(tip, index, a)) {
        efect::Citit(despre, "lipsă");
        return {};
    }
    std::string nume = NumeIntern(a.nume) ? kStratIntern : Utf8(a.nume);
    efect::Citit(despre, raspuns::Ghilimele(nume));
    return nume;
}

const char* Articulat(API_AttrTypeID tip) {
    switch (tip) {
        case API_LayerID:
            return "stratul";
        case API_LinetypeID:
            return "tipul de linie";
        case API_FilltypeID:
            return "hașura";
        case API_CompWallID:
            return "compozitul";
        case API_MaterialID:
            return "suprafața";
        case API_LayerCombID:
            return "combinația de straturi";
        case API_ZoneCatID:
            return "categoria de zonă";
        case API_ProfileID:
            return "profilul";
        case API_PenTableID:
            return "setul de creioane";
        case API_BuildingMaterialID:
            return "materialul";
        default:
            return "atributul";
    }
}

std::string Subiect(API_AttrTypeID tip, const std::string& nume) {
    return std::string(Articulat(tip)) + " " + raspuns::Ghilimele(nume);
}

void Noteaza(API_AttrTypeID tip, const std::string& nume, const API_Attribute* gasit) {
    // Leaves before the texts are built when there is no effect to note into.
    if (!efect::Activ()) return;
    efect::Citit(Subiect(tip, nume), gasit == nullptr ? "lipsă" : "indexul " + std::to_string(IndexCaNumar(gasit->header.index)));
}

std::string NumeleAtributelor(API_AttrTypeID tip, int maxim) {
    std::string r;
    int scrise = 0;
    const std::shared_ptr<const Index> x = Indexul(tip);
    for (const auto& a : x->toate) {
        // Tested before each name, so the ellipsis appears only when something is left out: with
        // `maxim` 2, three names give "A, B…" and two give "A, B".
        if (scrise >= maxim) {
            r += "…";
            break;
        }
        if (scrise++ > 0) r += ", ";
        r += Utf8(a.nume);
    }
    return r;
}

int IndexCaNumar(API_AttributeIndex index) { return index.ToInt32_Deprecated(); }

// Works on a full copy: record and definitions are read, renamed, given a new identity if `caNou`,
// passed to `schimba`, and only then written. The strings declared here are the ones the record
// points to, so they must live until the write.
std::string CuDefinitii(API_AttrTypeID tip, API_AttributeIndex index, bool caNou, const std::string& numeNou,
                        const Schimbare& schimba, API_Attr_Head* facut) {
    API_Attribute rec{};
    GS::UniString nume, id, producator, descriere;
    rec.header.typeID = tip;
    rec.header.index = index;
    rec.header.uniStringNamePtr = &nume;
    if (tip == API_BuildingMaterialID) {
        // so that a copy keeps them, and a change keeps what the callable leaves alone
        rec.buildingMaterial.id = &id;
        rec.buildingMaterial.manufacturer = &producator;
        rec.buildingMaterial.description = &descriere;
    }
    if (GSErrCode err = ACAPI_Attribute_Get(&rec); err != NoError)
        return "Archicad n-a dat atributul (cod " + std::to_string(err) + ")";

    // Writing back empty definitions would wipe the pens, dashes, pattern or skins.
    Definitii defs;
    // Reads by the `index` parameter, so a copy starts with the definitions of its source.
    if (GSErrCode err = ACAPI_Attribute_GetDefExt(tip, index, &defs.d); err != NoError)
        return "Archicad n-a dat atributul (cod " + std::to_string(err) + ")";
    // The header points at `nume`, so assigning the string renames the record.
    if (!numeNou.empty()) nume = Uni(numeNou);
    // A copy must not carry the index and guid of its source into the create call.
    if (caNou) {
        rec.header.index = ACAPI_CreateAttributeIndex(0);
        rec.header.guid = APINULLGuid;
    }
    // An empty callable means a plain copy or rename. It runs last, so it sees the record as it
    // would be written and may still change it; a refusal returns with nothing written, and `defs`
    // releases the handles.
    if (schimba) {
        std::string refuz = schimba(rec, defs.d);
        if (!refuz.empty()) return refuz;
    }
    const GSErrCode err = caNou ? ACAPI_Attribute_CreateExt(&rec, &defs.d) : ACAPI_Attribute_ModifyExt(&rec, &defs.d);
    if (facut != nullptr && err == NoError) *facut = rec.header;
    return Refuzat(err);
}

GSErrCode StergeAtribut(const API_Attr_Head& cap) { return ACAPI_Attribute_Delete(cap); }

std::string UnulDupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute* out, bool* gasit) {
    *gasit = false;
    std::vector<Potrivire> toate = atribute::TotiDupaNume(tip, nume);
    // A single match is taken whatever its case. With "Beton" and "BETON" in the project, "BETON"
    // picks the second, while "beton" matches neither spelling and gets the refusal that lists
    // both.
    const Potrivire* ales = toate.size() == 1 ? &toate.front() : nullptr;
    std::string lista;
    for (const auto& p : toate) {
        if (toate.size() > 1 && p.nume == nume) ales = &p;
        lista += (lista.empty() ? "„" : ", „") + p.nume + "”";
    }
    if (ales == nullptr && !toate.empty())
        return "numele „" + nume + "” se potrivește cu mai multe: " + lista + "; scrie-l exact ca în proiect";
    // No match is not a refusal: the text is empty and `*gasit` stays false, so a caller must test
    // both before using `*out`.
    if (ales == nullptr) return {};
    *out = ales->rec;
    *gasit = true;
    return {};
}

GSErrCode CreeazaStrat(const GS::UniString& nume, Int32 grup, Int16 steaguri, API_AttributeIndex* index) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    // The header takes a pointer to a modifiable string, hence the local copy of the const name.
    GS::UniString u = nume;
    a.header.uniStringNamePtr = &u;
    a.header.flags = steaguri;
    a.layer.conClassId = grup;
    GSErrCode cod = ACAPI_Attribute_Create(&a, nullptr);
    *index = a.header.index;
    return cod;
}

bool DupaNumeStocat(API_AttrTypeID tip, const std::string& nume, API_Attribute* out) {
    const std::shared_ptr<const Index> x = Indexul(tip);
    if (x->toate.empty()) return false;
    // Searches stored names, so the built-in layer answers here to its control character;
    // DupaNumeAfisat is the lookup that knows it by its shown name.
    auto it = x->dupaStocat.find(Mici(GS::UniString(nume)).Units());
    if (it == x->dupaStocat.end()) {
        Noteaza(tip, nume, nullptr);
        return false;
    }
    // The same position is valid in `toate` and `stocate`, and the first one is the first in the
    // host's order.
    const std::size_t i = it->second.front();
    *out = x->toate[i].rec;
    Noteaza(tip, raspuns::Utf8(x->stocate[i]), out);
    return true;
}

std::vector<Potrivire> TotiDupaNume(API_AttrTypeID tip, const std::string& nume) {
    const std::shared_ptr<const Index> x = Indexul(tip);
    std::vector<Potrivire> r;
    // Each match gets its own note; a single "missing" note is made only when there is none. Names
    // come from `stocate`, so they keep the stored spelling.
    if (auto it = x->dupaStocat.find(Mici(GS::UniString(nume)).Units()); it != x->dupaStocat.end())
        for (std::size_t i : it->second) {
            r.push_back(Potrivire{x->toate[i].rec, raspuns::Utf8(x->stocate[i])});
            Noteaza(tip, r.back().nume, &r.back().rec);
        }
    if (r.empty()) Noteaza(tip, nume, nullptr);
    return r;
}

bool UnitateLungime(const std::string& nume, API_LengthTypeID* out) {
    for (const Lungime& l : Lungimi)
        if (nume == l.nume) {
            *out = l.cod;
            return true;
        }
    return false;
}

std::string NumeLungime(API_LengthTypeID cod) {
    // Codes beyond the four metric rows are reported by number, so 4 becomes "imperial (4)".
    if (cod >= 0 && cod <= 3) return Lungimi[cod].nume;
    return "imperial (" + std::to_string(static_cast<int>(cod)) + ")";
}

bool CautaInArbore(const GS::Array<API_ClassificationItem>& articole, const GS::UniString& text, API_ClassificationItem* out,
                   int adancime) {
    for (const auto& a : articole) {
        // Only the item's side is lowered here; Clasa lowers `text` once before the search starts.
        if (Mici(a.id) == text || Mici(a.name) == text) {
            out->guid = a.guid;
            out->id = a.id;
            out->name = a.name;
            out->description = a.description;
            return true;
        }
        // Stops the descent, not the comparison: siblings at this depth are still checked.
        if (adancime >= 12) continue;
        GS::Array<API_ClassificationItem> copii;
        if (ACAPI_Classification_GetClassificationItemChildren(a.guid, copii) == NoError &&
            CautaInArbore(copii, text, out, adancime + 1))
            return true;
    }
    return false;
}

bool Clasa(const std::string& sistem, const std::string& articol, API_Guid* guid, std::string* eticheta) {
    GS::Array<API_ClassificationSystem> sisteme;
    if (ACAPI_Classification_GetClassificationSystems(sisteme) != NoError) return false;
    GS::UniString sis = Mici(GS::UniString(sistem));
    GS::UniString art = Mici(GS::UniString(articol));
    for (const auto& s : sisteme) {
        // An empty system name accepts every system, and the first one that contains the item
        // decides.
        if (!sis.IsEmpty() && Mici(s.name) != sis) continue;
        GS::Array<API_ClassificationItem> radacini;
        if (ACAPI_Classification_GetClassificationSystemRootItems(s.guid, radacini) != NoError) continue;
        API_ClassificationItem gasit;
        if (!CautaInArbore(radacini, art, &gasit, 0)) continue;
        *guid = gasit.guid;
        // The label ends with the system's name, which shows where the item was found when no
        // system was asked for.
        std::string e = raspuns::Utf8(gasit.id);
        if (!gasit.name.IsEmpty()) e.append(" ").append(raspuns::Utf8(gasit.name));
        e.append(" (").append(raspuns::Utf8(s.name)).append(")");
        *eticheta = std::move(e);
        return true;
    }
    return false;
}

API_AttrTypeID Tip(const std::string& cheie) {
    for (const Fel& f : Feluri)
        if (cheie == f.cheie) return f.tip;
    return API_ZombieAttrID;
}

}  // namespace atribute
