// Base types of the host: integers, error codes, Unicode strings, GUIDs, containers,
// coordinates and colours. Everything the add-on exchanges with Archicad is built from these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using GSErrCode = Int32;
using GSHandle = char**;
using GSPtr = char*;
using GSType = UInt32;

// Error codes. The first ones are Archicad's own; the block from 0x81069F01 is the host's.
constexpr GSErrCode NoError = 0;
constexpr GSErrCode APIERR_GENERAL = -2130313215;           // 0x81060001
constexpr GSErrCode APIERR_OUTOFMEMORY = -2130313214;       // 0x81060002
constexpr GSErrCode APIERR_BADPARAMETERS = -2130313112;     // 0x81060068
constexpr GSErrCode APIERR_IRREGULARPOLYGON = -2130313102;  // 0x81060072
constexpr GSErrCode APIERR_NAMEINUSE = -2130312915;         // 0x8106012D
constexpr GSErrCode APIERR_LAYERLOCKED = -2130312913;       // 0x8106012F
constexpr GSErrCode APIERR_LAYERHIDDEN = -2130312912;       // 0x81060130
constexpr GSErrCode APIERR_NOTRESERVED = -2130312910;       // 0x81060132
constexpr GSErrCode APIERR_NOACCESS = -2130312909;          // 0x81060133
constexpr GSErrCode APIERR_LIBPARTMISSING = -2130312214;    // 0x810603EA
constexpr GSErrCode APIERR_BADID = -2130338047;             // 0x81069F01 no such element (GUID)
constexpr GSErrCode APIERR_BADINDEX = -2130338046;          // 0x81069F02 index or story out of range
constexpr GSErrCode APIERR_BADDATABASE = -2130338045;       // 0x81069F03 unknown database
constexpr GSErrCode APIERR_NOTFOUND = -2130338044;          // 0x81069F04 attribute, item or key not found
constexpr GSErrCode APIERR_NOUNDOSCOPE = -2130338043;       // 0x81069F05 change outside an undo step
constexpr GSErrCode APIERR_NESTEDUNDO = -2130338042;        // 0x81069F06 undoable command inside another
constexpr GSErrCode APIERR_REFUSED = -2130338041;           // 0x81069F07 request refused by the host
constexpr GSErrCode APIERR_NOTVIEW = -2130338040;           // 0x81069F08 navigator item is not a view
constexpr GSErrCode APIERR_BADELEMTYPE = -2130338039;       // 0x81069F09 unsupported element type
constexpr GSErrCode APIERR_NOSELECTION = -2130338038;       // 0x81069F0A nothing selected
constexpr GSErrCode APIERR_CANCEL = -2130338037;            // 0x81069F0B the person cancelled
constexpr GSErrCode APIERR_NOTMAINTHREAD = -2130338036;     // 0x81069F0C called off the main thread

// Text encodings accepted by the string conversions.
enum GSCharCode { CC_Default = 0, CC_UTF8 = 99, CC_System = 100 };

namespace GS {

using uchar_t = char16_t;

// Unicode text held as UTF-16, as Archicad holds it. Built from UTF-8; lengths count UTF-16 units.
class UniString {
public:
    class CStr {
    public:
        explicit CStr(std::string t) : text(std::move(t)) {}
        const char* Get() const { return text.c_str(); }
        const std::string& Text() const { return text; }

    private:
        std::string text;
    };

    UniString() = default;
    UniString(const char* utf8, GSCharCode cod = CC_UTF8);         // NOLINT: Archicad converts implicitly
    UniString(const std::string& utf8, GSCharCode cod = CC_UTF8);  // NOLINT
    UniString(const uchar_t* utf16);                               // NOLINT: up to the first 0 unit
    explicit UniString(std::u16string utf16) : units(std::move(utf16)) {}

    CStr ToCStr(GSCharCode cod = CC_UTF8) const;
    std::string ToUtf8() const;
    const std::u16string& Units() const { return units; }
    const uchar_t* ToUStr() const { return units.c_str(); }

    UInt32 GetLength() const { return static_cast<UInt32>(units.size()); }
    bool IsEmpty() const { return units.empty(); }
    uchar_t operator[](UInt32 i) const { return units[i]; }
    UniString& ToLowerCase();
    UniString& ToUpperCase();
    bool Contains(const UniString& t) const { return units.find(t.units) != std::u16string::npos; }
    bool BeginsWith(const UniString& t) const { return units.compare(0, t.units.size(), t.units) == 0; }
    UniString& Append(const UniString& t) {
        units += t.units;
        return *this;
    }
    UniString& operator+=(const UniString& t) { return Append(t); }
    UniString operator+(const UniString& t) const {
        UniString r(*this);
        r.units += t.units;
        return r;
    }
    bool operator==(const UniString& t) const { return units == t.units; }
    bool operator!=(const UniString& t) const { return units != t.units; }
    bool operator<(const UniString& t) const { return units < t.units; }

private:
    std::u16string units;
};

// Bounded copy into a fixed UTF-16 field: at most n units, the rest zero-filled.
void ucsncpy(uchar_t* dest, const uchar_t* src, std::size_t n);

template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    void Push(const T& v) { this->push_back(v); }
    void Push(T&& v) { this->push_back(std::move(v)); }
    UInt32 GetSize() const { return static_cast<UInt32>(this->size()); }
    bool IsEmpty() const { return this->empty(); }
    void Clear() { this->clear(); }
};

template <class T, std::size_t N>
using ArrayFB = Array<T>;

template <class A, class B>
struct Pair {
    A first{};
    B second{};
};

template <class T>
using Ref = std::shared_ptr<T>;

// Insert-or-overwrite map; iteration in insertion order is not promised.
template <class K, class V, class H = std::hash<K>>
class HashTable : public std::unordered_map<K, V, H> {
public:
    using std::unordered_map<K, V, H>::unordered_map;
    void Put(const K& k, const V& v) { (*this)[k] = v; }
    bool ContainsKey(const K& k) const { return this->count(k) != 0; }
    UInt32 GetSize() const { return static_cast<UInt32>(this->size()); }
    bool IsEmpty() const { return this->empty(); }
    void Clear() { this->clear(); }
};

class Guid;

}  // namespace GS

// 128-bit identifier, laid out as its text form reads: 8-4-4-4-12 hexadecimal digits.
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];

    bool operator==(const API_Guid& o) const;
    bool operator!=(const API_Guid& o) const { return !(*this == o); }
    bool operator<(const API_Guid& o) const;
};

inline constexpr API_Guid APINULLGuid{};

namespace GS {

class Guid {
public:
    Guid() = default;
    explicit Guid(const API_Guid& g) : value(g) {}
    explicit Guid(const UniString& text);  // "{…}" or bare, any case; anything else gives the null GUID
    explicit Guid(const char* text);

    static Guid Generate();
    UniString ToUniString() const;  // 36 capitals, no braces
    bool IsNull() const { return value == APINULLGuid; }
    const API_Guid& ToAPIGuid() const { return value; }
    bool operator==(const Guid& o) const { return value == o.value; }
    bool operator!=(const Guid& o) const { return value != o.value; }

private:
    API_Guid value{};
};

}  // namespace GS

struct API_GuidHash {
    std::size_t operator()(const API_Guid& g) const;
};

namespace IO {
// A file system location: a wrapped path.
class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& cale) : path(cale) {}
    GSErrCode ToPath(GS::UniString* out) const {
        *out = path;
        return NoError;
    }
    const GS::UniString& Path() const { return path; }

private:
    GS::UniString path;
};
}  // namespace IO

struct API_Coord {
    double x;
    double y;
};
struct API_Coord3D {
    double x;
    double y;
    double z;
};

// A 3 × 4 transformation, row by row: x' = tmx[0] x + tmx[1] y + tmx[2] z + tmx[3], and so on.
struct API_Tranmat {
    double tmx[12];
};
struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};
struct API_Box3D {
    double xMin;
    double yMin;
    double zMin;
    double xMax;
    double yMax;
    double zMax;
};
struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};
struct API_RGBAColor {
    double f_red;
    double f_green;
    double f_blue;
    double f_alpha;
};

// Index of an attribute within its type; opaque to the add-on, shown as an integer.
struct API_AttributeIndex {
    Int32 value;
    Int32 ToInt32_Deprecated() const { return value; }
    bool operator==(const API_AttributeIndex& o) const { return value == o.value; }
    bool operator!=(const API_AttributeIndex& o) const { return value != o.value; }
    bool operator<(const API_AttributeIndex& o) const { return value < o.value; }
};
inline API_AttributeIndex ACAPI_CreateAttributeIndex(Int32 v) { return API_AttributeIndex{v}; }

// Marks every byte of a field in a byte mask (element change masks, quantity masks).
template <class T>
inline void ACAPI_SetMaskField(T& camp) {
    auto* p = reinterpret_cast<unsigned char*>(&camp);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = 0xFF;
}
template <class T>
inline bool ACAPI_IsMaskField(const T& camp) {
    const auto* p = reinterpret_cast<const unsigned char*>(&camp);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        if (p[i] != 0) return true;
    return false;
}

template <>
struct std::hash<API_Guid> {
    std::size_t operator()(const API_Guid& g) const { return API_GuidHash{}(g); }
};
