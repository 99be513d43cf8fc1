#include "Setari/Comun.hpp"
#include "Tipuri.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace setari {

namespace {

using raspuns::Membru;
using raspuns::Uni;
using raspuns::Utf8;

// Reads one attribute with its name; false when Archicad does not give it.
bool Citeste(API_AttrTypeID tip, API_AttributeIndex index, Atribut& a) {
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
const char kStratIntern[] = "ARCHICAD Layer";

// The definitions' handles, released on every path once they were read.
struct Definitii {
    API_AttributeDefExt d{};
    Definitii() = default;
    Definitii(const Definitii&) = delete;
    Definitii& operator=(const Definitii&) = delete;
    ~Definitii() { ACAPI_DisposeAttrDefsHdlsExt(&d); }
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int Componenta(double x) { return static_cast<int>(std::round(std::clamp(x, 0.0, 1.0) * 255)); }

}  // namespace

// ---- readers ----

bool Are(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && !m->IsNull();
}

bool Numar(const rapidjson::Value& v, const char* cheie, double& out) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsNumber()) return false;
    out = m->GetDouble();
    return std::isfinite(out);
}

bool Bool(const rapidjson::Value& v, const char* cheie, bool& out) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsBool()) return false;
    out = m->GetBool();
    return true;
}

bool Intreg(const rapidjson::Value& v, const char* cheie, int& out) {
    // A number written with a decimal point or an exponent is parsed as a double, never as an int.
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsInt()) return false;
    out = m->GetInt();
    return true;
}

// ---- writers ----

void Cheie(Scriitor& w, const char* cheie, const std::string& text) { raspuns::Text(w, cheie, text); }
void Cheie(Scriitor& w, const char* cheie, const char* text) { raspuns::Text(w, cheie, text != nullptr ? text : ""); }

void Cheie(Scriitor& w, const char* cheie, double numar) {
    w.Key(cheie);
    // JSON has no value for what is not finite: null rather than a member without a value.
    if (!std::isfinite(numar)) {
        w.Null();
        return;
    }
    w.Double(std::round(numar * 10000) / 10000);
}

void Cheie(Scriitor& w, const char* cheie, int numar) {
    w.Key(cheie);
    w.Int(numar);
}

void Cheie(Scriitor& w, const char* cheie, bool da) {
    w.Key(cheie);
    w.Bool(da);
}

// ---- text ----

std::string Ghilimele(const std::string& text) { return "„" + text + "”"; }
const char* DaNu(bool da) { return da ? "da" : "nu"; }

GS::UniString Mici(GS::UniString s) {
    s.ToLowerCase();
    return s;
}


// ---- matching ----

bool Potriveste(const GS::UniString& tipar, const GS::UniString& text) { return Glob(Mici(tipar).ToUStr(), Mici(text).ToUStr()); }

bool Glob(const char16_t* tipar, const char16_t* text) {
    // Greedy, remembering only the last "*": when a later part fails, that star takes one more
    // unit of text. Earlier stars never need to be revisited, so no backtracking can run away.
    const char16_t* stea = nullptr;     // the pattern just after the last "*"
    const char16_t* reluare = nullptr;  // where the text resumes for that star
    while (*text != 0) {
        if (*tipar == u'*') {
            stea = ++tipar;
            reluare = text;
        } else if (*tipar != 0 && (*tipar == u'?' || *tipar == *text)) {
            ++tipar;
            ++text;
        } else if (stea != nullptr) {
            tipar = stea;
            text = ++reluare;
        } else {
            return false;
        }
    }
    while (*tipar == u'*') ++tipar;
    return *tipar == 0;
}

// ---- stories ----

// ---- attributes ----

std::vector<Atribut> Atributele(API_AttrTypeID tip) {
    std::vector<Atribut> r;
    GS::Array<API_Attribute> toate;
    if (ACAPI_Attribute_GetAttributesByType(tip, toate) != NoError) return r;
    r.reserve(toate.size());
    for (const auto& t : toate) {
        Atribut a;
        if (!Citeste(tip, t.header.index, a)) continue;
        if (tip == API_LayerID && NumeIntern(a.nume)) a.nume = GS::UniString(kStratIntern);
        r.push_back(std::move(a));
    }
    return r;
}

bool AtributDupaNume(API_AttrTypeID tip, const std::string& nume, Atribut& out) {
    GS::UniString cautat = Mici(Uni(nume));
    for (auto& a : Atributele(tip))
        if (Mici(a.nume) == cautat) {
            out = std::move(a);
            return true;
        }
    return false;
}

bool AtributDupaNume(API_AttrTypeID tip, const std::string& nume, API_Attribute& out) {
    Atribut a;
    if (!AtributDupaNume(tip, nume, a)) return false;
    out = a.rec;
    return true;
}

std::string NumeAtributUtf8(API_AttrTypeID tip, API_AttributeIndex index) {
    Atribut a;
    if (!Citeste(tip, index, a)) return {};
    return NumeIntern(a.nume) ? kStratIntern : Utf8(a.nume);
}

std::string NumeleAtributelor(API_AttrTypeID tip, int maxim) {
    std::string r;
    int scrise = 0;
    for (const auto& a : Atributele(tip)) {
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

std::string CuDefinitii(API_AttrTypeID tip, API_AttributeIndex index, bool caNou, const std::string& numeNou,
                        const Schimbare& schimba) {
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
    if (GSErrCode err = ACAPI_Attribute_GetDefExt(tip, index, &defs.d); err != NoError)
        return "Archicad n-a dat atributul (cod " + std::to_string(err) + ")";
    if (!numeNou.empty()) nume = Uni(numeNou);
    if (caNou) {
        rec.header.index = ACAPI_CreateAttributeIndex(0);
        rec.header.guid = APINULLGuid;
    }
    if (schimba) {
        std::string refuz = schimba(rec, defs.d);
        if (!refuz.empty()) return refuz;
    }
    return Refuzat(caNou ? ACAPI_Attribute_CreateExt(&rec, &defs.d) : ACAPI_Attribute_ModifyExt(&rec, &defs.d));
}

GSErrCode StergeAtribut(const API_Attr_Head& cap) { return ACAPI_Attribute_Delete(cap); }

std::string Refuzat(GSErrCode cod) { return cod == NoError ? std::string() : "Archicad a refuzat (cod " + std::to_string(cod) + ")"; }

// ---- colours ----

std::string CuloareHex(const API_RGBColor& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Componenta(c.f_red), Componenta(c.f_green), Componenta(c.f_blue));
    return buf;
}

bool CuloareDinHex(const std::string& text, API_RGBColor& out) {
    std::string_view s(text);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6) return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        int a = Hex(s[2 * i]);
        int b = Hex(s[2 * i + 1]);
        if (a < 0 || b < 0) return false;
        v[i] = a * 16 + b;
    }
    out = API_RGBColor{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0};
    return true;
}

// ---- counting ----

const std::vector<API_ElemTypeID>& NumaraElemente::Tipuri = tipuri::Numarate();

NumaraElemente::NumaraElemente(Test test, void* context, int limita) {
    if (limita <= 0) return;
    for (API_ElemTypeID tip : Tipuri) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const auto& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            if (ACAPI_Element_GetHeader(&cap) != NoError || !test(cap, context)) continue;
            if (++numar >= limita) return;
        }
    }
}

// ---- the batch ----

std::map<int, std::vector<GS::UniString>> lot;

void IncepeLot() { lot.clear(); }

void NoteazaInLot(int cheie, const std::string& nume) { lot[cheie].push_back(Uni(nume)); }

bool InLot(int cheie, const std::string& nume) {
    auto it = lot.find(cheie);
    if (it == lot.end()) return false;
    GS::UniString cautat = Mici(Uni(nume));
    return std::any_of(it->second.begin(), it->second.end(), [&](const GS::UniString& n) { return Mici(n) == cautat; });
}

int PotrivesteInLot(int cheie, const GS::UniString& tipar) {
    auto it = lot.find(cheie);
    if (it == lot.end()) return 0;
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [&](const GS::UniString& n) { return Potriveste(tipar, n); }));
}

}  // namespace setari
