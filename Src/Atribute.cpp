/*
 * Answers two read-only queries as JSON text, the attribute names of the requested kinds and the
 * working units, and resolves names to attribute records or classification items. Lista checks its
 * parameters first, then has ListeazaFelul stream one kind after another into the same writer.
 * Names come from a second read of each record, in which CuNume supplies the string that receives
 * the name. Nothing is kept between calls, so each lookup by name asks Archicad again. Attribute
 * and classification names are compared lower-cased, while kind keys and unit names must match
 * exactly.
 */
#include "Atribute.hpp"

#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Comenzi/Eroare.hpp"
#include "Raspuns.hpp"
#include "Jurnal.hpp"

namespace atribute {

// The keys are both the values accepted in "tipuri" and the JSON keys of the answer. The refusal
// in FelurileCerute spells the same list by hand, so a new row also needs that text and both array
// sizes changed.
const Fel Feluri[9] = {
    {"straturi", API_LayerID},   {"combinatii_straturi", API_LayerCombID}, {"hasuri", API_FilltypeID},
    {"suprafete", API_MaterialID}, {"materiale", API_BuildingMaterialID}, {"compozite", API_CompWallID},
    {"categorii_zone", API_ZoneCatID}, {"profile", API_ProfileID},        {"linii", API_LinetypeID},
};

// NumeLungime uses the unit code as the row number, so the order matters: code 2 must find "cm".
const Lungime Lungimi[4] = {{"m", API_Meter}, {"dm", API_Decimeter}, {"cm", API_Centimeter}, {"mm", API_Millimeter}};

namespace {

// Limits the entries written for one kind, not the count of matches.
constexpr std::size_t kMaxPeFel = 400;

GS::UniString Mici(GS::UniString s) {
    s.ToLowerCase();
    return s;
}

// Reads an attribute again with its name; false when Archicad refuses.
bool CuNume(const API_Attr_Head& h, API_Attribute* a, GS::UniString* nume) {
    *a = API_Attribute{};
    // Type and index select the attribute. The record still points at `nume` afterwards, so a
    // caller that lets the record outlive that string must clear the pointer, as DupaNume does.
    a->header.typeID = h.typeID;
    a->header.index = h.index;
    a->header.uniStringNamePtr = nume;
    return ACAPI_Attribute_Get(a) == NoError;
}

// The built-in layer's stored name is one control character.
std::string NumePentruAsistent(const GS::UniString& nume) {
    if (nume.GetLength() == 1 && nume[0] < 0x20) return "ARCHICAD Layer";
    return raspuns::Utf8(nume);
}

// A missing, empty or non-array "tipuri" means every kind. Otherwise the result follows the order
// of the request, and the pointers stay valid because they refer to the static table.
std::vector<const Fel*> FelurileCerute(const rapidjson::Document& d) {
    std::vector<const Fel*> r;
    auto t = d.FindMember("tipuri");
    if (t != d.MemberEnd() && t->value.IsArray() && !t->value.Empty()) {
        for (const auto& x : t->value.GetArray()) {
            if (!x.IsString()) continue;
            std::string cheie(x.GetString(), x.GetStringLength());
            const Fel* gasit = nullptr;
            for (const Fel& f : Feluri)
                if (cheie == f.cheie) gasit = &f;
            // One unknown key refuses the whole request. Lista calls this before it opens the
            // writer, so no partial answer exists at that point.
            if (gasit == nullptr)
                throw comenzi::Eroare("tip de atribut necunoscut: " + cheie +
                                      "; cunosc: straturi, combinatii_straturi, hasuri, suprafete, materiale, compozite, "
                                      "categorii_zone, profile, linii");
            r.push_back(gasit);
        }
        return r;
    }
    for (const Fel& f : Feluri) r.push_back(&f);
    return r;
}

// With 450 matching attributes, `scrise` ends at 400 and `potrivite` at 450; the difference is how
// Lista detects a cut list.
struct Numarate {
    std::size_t scrise = 0;
    std::size_t potrivite = 0;
};

// Writes only array elements: the caller opens and closes the array around this call. If the host
// refuses the list, nothing is written, both counts are zero and the error is left in `*cod`.
Numarate ListeazaFelul(raspuns::Scriitor& w, const Fel& fel, const GS::UniString& filtru, GSErrCode* cod) {
    Numarate n;
    GS::Array<API_Attribute> toate;
    *cod = ACAPI_Attribute_GetAttributesByType(fel.tip, toate);
    if (*cod != NoError) return n;
    for (const auto& a : toate) {
        API_Attribute citit;
        GS::UniString nume;
        // An attribute that cannot be read again enters neither count, so it does not make the
        // list look cut.
        if (!CuNume(a.header, &citit, &nume)) continue;
        // `filtru` must arrive lower-cased, since only the attribute's name is lowered here; it
        // matches anywhere in the name.
        if (!filtru.IsEmpty() && !Mici(nume).Contains(filtru)) continue;
        ++n.potrivite;
        // The loop goes on past the limit so that `potrivite` reaches the full total.
        if (n.scrise >= kMaxPeFel) continue;
        std::string text = NumePentruAsistent(nume);
        // Layers become objects because they carry two states besides the name; the other kinds
        // are plain strings, so a reader of the answer meets both forms.
        if (fel.tip == API_LayerID) {
            w.StartObject();
            raspuns::Text(w, "nume", text);
            w.Key("ascuns");
            w.Bool((citit.header.flags & APILay_Hidden) != 0);
            w.Key("blocat");
            w.Bool((citit.header.flags & APILay_Locked) != 0);
            w.EndObject();
        } else {
            w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        }
        ++n.scrise;
    }
    return n;
}

}  // namespace

std::string Lista(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // FindMember, used from here on, requires the root to be an object.
    if (d.HasParseError() || !d.IsObject()) throw comenzi::Eroare("parametri invalizi");
    std::vector<const Fel*> feluri = FelurileCerute(d);
    GS::UniString filtru;
    // A missing or non-string "cauta" leaves the filter empty, which lets every name through.
    if (auto c = d.FindMember("cauta"); c != d.MemberEnd() && c->value.IsString())
        filtru = Mici(GS::UniString(std::string(c->value.GetString(), c->value.GetStringLength())));
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.StartObject();
    std::vector<std::pair<const char*, std::size_t>> trunchiate;
    for (const Fel* f : feluri) {
        w.Key(f->cheie);
        w.StartArray();
        // A kind that fails still appears in the answer, as an empty array; its error code goes
        // only to the log line, and the remaining kinds are still listed.
        GSErrCode cod = NoError;
        Numarate n = ListeazaFelul(w, *f, filtru, &cod);
        w.EndArray();
        if (n.scrise < n.potrivite) trunchiate.emplace_back(f->cheie, n.potrivite);
        std::string linie = "atribute: " + std::string(f->cheie) + " " + std::to_string(n.scrise) + "/" + std::to_string(n.potrivite);
        if (cod != NoError) linie += ", cod " + std::to_string(cod);
        jurnal::Scrie(linie);
    }
    // Written only when some kind was cut. 450 matching layers give "trunchiat":{"straturi":450},
    // the number of matches and not the number left out.
    if (!trunchiate.empty()) {
        w.Key("trunchiat");
        w.StartObject();
        for (const auto& [cheie, n] : trunchiate) {
            w.Key(cheie);
            w.Uint64(n);
        }
        w.EndObject();
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

std::string Preferinte() {
    API_WorkingUnitPrefs u{};
    GSErrCode cod = ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID);
    // Thrown before any JSON is written, so the caller gets either a complete object or the error.
    if (cod != NoError) throw comenzi::Eroare("Archicad n-a dat preferințele (cod " + std::to_string(cod) + ")");
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.StartObject();
    w.Key("unitati_de_lucru");
    w.StartObject();
    raspuns::Text(w, "lungime", NumeLungime(u.lengthUnit));
    w.Key("zecimale_lungime");
    w.Int(u.lenDecimals);
    w.Key("zecimale_arie");
    w.Int(u.areaDecimals);
    w.Key("zecimale_unghi");
    w.Int(u.angleDecimals);
    w.EndObject();
    w.Key("se_pot_schimba");
    w.Bool(true);
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

bool DupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute* out) {
    GS::UniString cautat = Mici(GS::UniString(nume));
    GS::Array<API_Attribute> toate;
    if (ACAPI_Attribute_GetAttributesByType(tip, toate) != NoError || toate.empty()) return false;
    for (const auto& a : toate) {
        API_Attribute citit;
        GS::UniString n;
        if (!CuNume(a.header, &citit, &n)) continue;
        if (Mici(n) != cautat) continue;
        // The pointer refers to `n`, which ends with this iteration; copied out as it is, it would
        // dangle.
        citit.header.uniStringNamePtr = nullptr;
        *out = citit;
        return true;
    }
    return false;
}

// An empty result stands both for no match and for a list the host refused.
std::vector<Potrivire> TotiDupaNume(API_AttrTypeID tip, const std::string& nume) {
    GS::UniString cautat = Mici(GS::UniString(nume));
    GS::Array<API_Attribute> toate;
    std::vector<Potrivire> r;
    if (ACAPI_Attribute_GetAttributesByType(tip, toate) != NoError) return r;
    for (const auto& a : toate) {
        API_Attribute citit;
        GS::UniString n;
        if (!CuNume(a.header, &citit, &n) || Mici(n) != cautat) continue;
        citit.header.uniStringNamePtr = nullptr;
        r.push_back(Potrivire{citit, raspuns::Utf8(n)});
    }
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
    // The bounds check protects the table access; a code of 5 gives "imperial (5)".
    if (cod >= 0 && cod <= 3) return Lungimi[cod].nume;
    return "imperial (" + std::to_string(static_cast<int>(cod)) + ")";
}

bool CautaInArbore(const GS::Array<API_ClassificationItem>& articole, const GS::UniString& text, API_ClassificationItem* out,
                   int adancime) {
    for (const auto& a : articole) {
        // An item is tested before its children, and its whole subtree before its next sibling, so
        // a deep match under the first item wins over the second item itself.
        if (Mici(a.id) == text || Mici(a.name) == text) {
            out->guid = a.guid;
            out->id = a.id;
            out->name = a.name;
            out->description = a.description;
            return true;
        }
        // Roots are at depth 0. Items at depth 12 are still compared, but their children are not
        // fetched, which bounds the recursion.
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
        // Systems are tried in the host's order until one holds the item; one with another name,
        // unreadable roots or no match is passed over.
        if (!sis.IsEmpty() && Mici(s.name) != sis) continue;
        GS::Array<API_ClassificationItem> radacini;
        if (ACAPI_Classification_GetClassificationSystemRootItems(s.guid, radacini) != NoError) continue;
        API_ClassificationItem gasit;
        if (!CautaInArbore(radacini, art, &gasit, 0)) continue;
        *guid = gasit.guid;
        // Id "21", name "Walls" and system "S" give "21 Walls (S)"; without a name the label is
        // "21 (S)".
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
