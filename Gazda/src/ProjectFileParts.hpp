// The pieces of the project file's reader and writer that its four files share: small readers
// of JSON members, the writer's helpers, and what each file reads and writes for the others
// (ProjectFile.cpp: the project; ProjectFileElements.cpp: elements; ProjectFileAttributes.cpp:
// attributes; ProjectFileNavigator.cpp: the navigator).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Model.hpp"

namespace gazda::fisier {

using rapidjson::Value;
using Scriitor = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// ---- reading members ----

inline API_Guid GuidDin(const Value& v) { return v.IsString() ? GS::Guid(v.GetString()).ToAPIGuid() : APINULLGuid; }
inline API_Guid GuidMembru(const Value& o, const char* k) { return o.IsObject() && o.HasMember(k) ? GuidDin(o[k]) : APINULLGuid; }
inline double Real(const Value& v, double implicit = 0) { return v.IsNumber() ? v.GetDouble() : implicit; }
inline API_Coord Punct(const Value& v) {
    if (!v.IsArray() || v.Size() < 2) return API_Coord{0, 0};
    return API_Coord{Real(v[0]), Real(v[1])};
}
inline std::string Text(const Value& o, const char* k) {
    return o.IsObject() && o.HasMember(k) && o[k].IsString() ? std::string(o[k].GetString(), o[k].GetStringLength()) : "";
}
inline int Intreg(const Value& o, const char* k, int implicit = 0) {
    return o.IsObject() && o.HasMember(k) && o[k].IsInt() ? o[k].GetInt() : implicit;
}
inline bool Logic(const Value& o, const char* k, bool implicit = false) {
    return o.IsObject() && o.HasMember(k) && o[k].IsBool() ? o[k].GetBool() : implicit;
}
inline double RealMembru(const Value& o, const char* k, double implicit = 0) {
    return o.IsObject() && o.HasMember(k) ? Real(o[k], implicit) : implicit;
}

inline API_RGBColor Culoare(const Value& o, const char* k) {
    if (!o.HasMember(k) || !o[k].IsArray() || o[k].Size() < 3) return API_RGBColor{0, 0, 0};
    const Value& c = o[k];
    return API_RGBColor{Real(c[0]), Real(c[1]), Real(c[2])};
}

inline void CopiazaUtf16(GS::uchar_t* dest, std::size_t loc, const std::string& utf8) {
    GS::ucsncpy(dest, GS::UniString(utf8).ToUStr(), loc - 1);
    dest[loc - 1] = 0;
}

// ---- writing ----

using Scriitor = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

inline void Sir(Scriitor& w, const GS::UniString& s) {
    std::string t = s.ToUtf8();
    w.String(t.c_str(), static_cast<rapidjson::SizeType>(t.size()));
}
inline void Sir(Scriitor& w, const API_Guid& g) { Sir(w, GS::Guid(g).ToUniString()); }
inline void Punct(Scriitor& w, const API_Coord& c) {
    w.StartArray();
    w.Double(c.x);
    w.Double(c.y);
    w.EndArray();
}

// ---- elements (ProjectFileElements.cpp) ----

// One element of "elemente" (or of a database, a favourite); null with the reason when it is none.
std::unique_ptr<Element> CitesteElement(const Value& v, std::string& eroare);
void ScrieElement(Scriitor& w, const Element& e);
// A library part's or an object's parameter: {"nume", "tip", "dim1", "dim2", "valoare"}.
Parametru CitesteParametru(const Value& v);
void ScrieParametri(Scriitor& w, const std::vector<Parametru>& lista);

// ---- attributes (ProjectFileAttributes.cpp) ----

Atribut CitesteAtribut(API_AttrTypeID tip, const Value& v);
// Every attribute of the open project, under "atribute".
void ScrieAtribute(Scriitor& w);

// ---- the navigator (ProjectFileNavigator.cpp) ----

// The Project Map and the View Map from "navigator"; a file without it leaves them to be made on use.
void CitesteNavigator(const Value& d);
void ScrieNavigator(Scriitor& w);
// The maps' roots take the project's name.
void NumeleRadacinilor();

}  // namespace gazda::fisier
