// The pieces of the project file's reader and writer that its four files share: small readers
// of JSON members, the writer's helpers, and what each file reads and writes for the others
// (ProjectFile.cpp: the project; ProjectFileElements.cpp: elements; ProjectFileAttributes.cpp:
// attributes; ProjectFileNavigator.cpp: the navigator).
#pragma once

#include <limits>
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
// The reader takes every member through Membru and every item through Item: a value that is no
// object has no members and one that is no array has no items, so a file of another shape reads as
// the defaults (or is refused where a part is required) and is never asked for what it does not hold.

// The member `k` of `o`; null when `o` is no object or has no such member.
inline const Value* Membru(const Value& o, const char* k) {
    if (!o.IsObject()) return nullptr;
    const auto m = o.FindMember(k);
    return m != o.MemberEnd() ? &m->value : nullptr;
}
// The member `k` of `o` when it is an array (Tablou) or an object (Obiect), else null.
inline const Value* Tablou(const Value& o, const char* k) {
    const Value* m = Membru(o, k);
    return m != nullptr && m->IsArray() ? m : nullptr;
}
inline const Value* Obiect(const Value& o, const char* k) {
    const Value* m = Membru(o, k);
    return m != nullptr && m->IsObject() ? m : nullptr;
}
// The items of the member `k` to walk: none when it is missing or no array.
inline Value::ConstArray Lista(const Value& o, const char* k) {
    static const Value gol(rapidjson::kArrayType);
    const Value* m = Tablou(o, k);
    return (m != nullptr ? *m : gol).GetArray();
}
// Item `i` of `a`; null when `a` is no array or is shorter.
inline const Value* Item(const Value& a, rapidjson::SizeType i) { return a.IsArray() && i < a.Size() ? &a[i] : nullptr; }

inline API_Guid GuidDin(const Value& v) { return v.IsString() ? GS::Guid(v.GetString()).ToAPIGuid() : APINULLGuid; }
inline API_Guid GuidMembru(const Value& o, const char* k) {
    const Value* m = Membru(o, k);
    return m != nullptr ? GuidDin(*m) : APINULLGuid;
}
inline double Real(const Value& v, double implicit = 0) { return v.IsNumber() ? v.GetDouble() : implicit; }
// The number at item `i` of `a`; 0 when there is none.
inline double RealLa(const Value& a, rapidjson::SizeType i) {
    const Value* x = Item(a, i);
    return x != nullptr ? Real(*x) : 0;
}
// `x` as the integer type T, toward zero; 0 when T cannot hold it (where a cast would be undefined).
template <class T>
T Trunchiat(double x) {
    constexpr double kSub = static_cast<double>(std::numeric_limits<T>::lowest()) - 1;
    constexpr double kPeste = static_cast<double>(std::numeric_limits<T>::max()) + 1;
    return x > kSub && x < kPeste ? static_cast<T>(x) : T{0};
}
inline API_Coord Punct(const Value& v) {
    if (!v.IsArray() || v.Size() < 2) return API_Coord{0, 0};
    return API_Coord{RealLa(v, 0), RealLa(v, 1)};
}
inline std::string Text(const Value& o, const char* k) {
    const Value* m = Membru(o, k);
    return m != nullptr && m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : "";
}
inline int Intreg(const Value& o, const char* k, int implicit = 0) {
    const Value* m = Membru(o, k);
    return m != nullptr && m->IsInt() ? m->GetInt() : implicit;
}
inline bool Logic(const Value& o, const char* k, bool implicit = false) {
    const Value* m = Membru(o, k);
    return m != nullptr && m->IsBool() ? m->GetBool() : implicit;
}
inline double RealMembru(const Value& o, const char* k, double implicit = 0) {
    const Value* m = Membru(o, k);
    return m != nullptr ? Real(*m, implicit) : implicit;
}

inline API_RGBColor Culoare(const Value& o, const char* k) {
    const Value* c = Tablou(o, k);
    if (c == nullptr || c->Size() < 3) return API_RGBColor{0, 0, 0};
    return API_RGBColor{RealLa(*c, 0), RealLa(*c, 1), RealLa(*c, 2)};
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
