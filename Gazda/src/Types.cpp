/*
 * Implements the text and identifier types: 8-bit text is turned into UTF-16 units and back, case
 * is changed through ICU, and Guids are parsed, generated, printed, compared and hashed. UniString
 * keeps UTF-16 units, and the character code passed in picks between the Mac Roman table and UTF-8
 * in both directions. A Guid built from a UniString goes through UTF-8 to the same parser as one
 * built from plain characters. Bad input raises no error: undecodable text gets replacement
 * characters, and a Guid text of the wrong shape gives APINULLGuid.
 */
#include "Types.hpp"

#include <unicode/ucasemap.h>
#include <unicode/ustring.h>

#include <cstring>
#include <random>

namespace {

// Strict UTF-8 → UTF-16; malformed bytes become U+FFFD.
std::u16string DinUtf8(const char* s, std::size_t n) {
    std::u16string out;
    // n units are enough: no UTF-8 sequence yields more units than it has bytes, and a malformed
    // byte yields one.
    out.reserve(n);
    std::size_t i = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(s);
    while (i < n) {
        unsigned char c = b[i];
        char32_t cp = 0;
        std::size_t len = 0;
        // The lead byte sets the length. len stays 0 for stray continuation bytes, for C0 and C1,
        // which could only start overlong forms, and for bytes above F4, which would pass
        // U+10FFFF.
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            len = 4;
        }
        // A sequence cut off by the end of the text is rejected here, before the loop could read
        // past n.
        bool bun = len > 0 && i + len <= n;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        for (std::size_t k = 1; bun && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                bun = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Refuses overlong forms, such as E0 80 80 for zero, and surrogates, which are not
        // characters of their own.
        if (bun && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) bun = false;
        if (bun && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) bun = false;
        if (!bun) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so the bytes after a bad lead are looked at again: E2 82
            // 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits give D83D and its
            // lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Writes the shortest form, for example C3 A9 for U+00E9. Surrogates are not caught here and would
// come out as three bytes, so the caller must replace them first.
void AdaugaUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The host's 8-bit system encoding is Mac Roman: bytes above 127 map through this table.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9,
    0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9,
    0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8,
    0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0,
    0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178,
    0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB,
    0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The host's default and system 8-bit encodings are one table, Mac Roman; a character it lacks is
// written as "?".
bool OptBiti(GSCharCode cod) { return cod == CC_System || cod == CC_Default; }

std::u16string DinSistem(const char* s, std::size_t n) {
    std::u16string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // The table starts at byte 0x80, so 0x8E reads entry 14, U+00E9.
        out.push_back(c < 0x80 ? static_cast<char16_t>(c) : kMacRoman[c - 0x80]);
    }
    return out;
}

// Works unit by unit, so a character outside the basic plane becomes two question marks, one for
// each surrogate.
std::string InSistem(const std::u16string& u) {
    std::string out;
    for (char16_t c : u) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char gasit = '?';
        for (int k = 0; k < 128; ++k)
            if (kMacRoman[k] == c) gasit = static_cast<char>(0x80 + k);
        out.push_back(gasit);
    }
    return out;
}

std::u16string Transforma(const std::u16string& in, bool mici) {
    if (in.empty()) return in;
    // Case mapping can lengthen text, as when "ß" becomes "SS", so the buffer starts larger than
    // the input.
    std::u16string out(in.size() * 2 + 4, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    auto f = mici ? u_strToLower : u_strToUpper;
    int32_t n = f(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                  reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), "", &err);
    // On overflow ICU returns the length it needs, and the second call uses exactly that. A buffer
    // filled to the last unit only brings a warning about the missing terminator, which U_FAILURE
    // does not count.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(n), u'\0');
        err = U_ZERO_ERROR;
        n = f(reinterpret_cast<UChar*>(out.data()), n, reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()),
              "", &err);
    }
    // If ICU fails, the text comes back unchanged rather than empty.
    if (U_FAILURE(err)) return in;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

int ValoareHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes 36 characters in the 8-4-4-4-12 layout, bare or in braces (38), with hex digits in either
// case.
API_Guid GuidDinText(const std::string& t) {
    std::string s = t;
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return APINULLGuid;
    unsigned char octeti[16];
    int k = 0;
    for (std::size_t i = 0; i < 36;) {
        if (s[i] == '-') {
            ++i;
            continue;
        }
        int a = ValoareHex(s[i]);
        int b = ValoareHex(s[i + 1]);
        if (a < 0 || b < 0) return APINULLGuid;
        octeti[k++] = static_cast<unsigned char>(a * 16 + b);
        i += 2;
    }
    API_Guid g{};
    // Bytes are joined in the order of the text, most significant first, so the result does not
    // depend on the host's byte order: "00112233" gives 0x00112233.
    g.time_low = (UInt32(octeti[0]) << 24) | (UInt32(octeti[1]) << 16) | (UInt32(octeti[2]) << 8) | octeti[3];
    g.time_mid = static_cast<UInt16>((octeti[4] << 8) | octeti[5]);
    g.time_hi_and_version = static_cast<UInt16>((octeti[6] << 8) | octeti[7]);
    g.clock_seq_hi_and_reserved = octeti[8];
    g.clock_seq_low = octeti[9];
    std::memcpy(g.node, octeti + 10, 6);
    return g;
}

}  // namespace

namespace GS {

// A null pointer gives an empty string. The text ends at its first zero byte, while the
// std::string constructor passes its full size and so keeps embedded zeros.
UniString::UniString(const char* text, GSCharCode cod) {
    if (text == nullptr) return;
    std::size_t n = std::strlen(text);
    units = OptBiti(cod) ? DinSistem(text, n) : DinUtf8(text, n);
}

UniString::UniString(const std::string& text, GSCharCode cod)
    : units(OptBiti(cod) ? DinSistem(text.data(), text.size()) : DinUtf8(text.data(), text.size())) {}

UniString::UniString(const uchar_t* utf16) {
    if (utf16 == nullptr) return;
    while (*utf16 != 0) units.push_back(*utf16++);
}

std::string UniString::ToUtf8() const {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one is joined into one character, D83D DE00 into
        // U+1F600, and both units are consumed. A lone half becomes U+FFFD, which keeps the output
        // valid UTF-8.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AdaugaUtf8(out, c);
    }
    return out;
}

UniString::CStr UniString::ToCStr(GSCharCode cod) const { return CStr(OptBiti(cod) ? InSistem(units) : ToUtf8()); }

UniString& UniString::ToLowerCase() {
    units = Transforma(units, true);
    return *this;
}

UniString& UniString::ToUpperCase() {
    units = Transforma(units, false);
    return *this;
}

// Writes exactly n units, zero-filling after the end of src; a null src gives all zeros. If src
// has n units or more, no terminator is written, as with strncpy.
void ucsncpy(uchar_t* dest, const uchar_t* src, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && src != nullptr && src[i] != 0; ++i) dest[i] = src[i];
    for (; i < n; ++i) dest[i] = 0;
}

Guid::Guid(const UniString& text) : value(GuidDinText(text.ToUtf8())) {}
Guid::Guid(const char* text) : value(GuidDinText(text != nullptr ? text : "")) {}

Guid Guid::Generate() {
    // Seeded once, on the first call, and shared by the calls that follow.
    static std::mt19937_64 gen{std::random_device{}()};
    API_Guid g{};
    UInt64 a = gen();
    UInt64 b = gen();
    // Two 8-byte halves fill the structure, which relies on API_Guid being 16 bytes without
    // padding.
    std::memcpy(&g, &a, 8);
    std::memcpy(reinterpret_cast<char*>(&g) + 8, &b, 8);
    // Marks a random (version 4) identifier: the third printed group starts with 4, and the fourth
    // with 8, 9, A or B.
    g.time_hi_and_version = static_cast<UInt16>((g.time_hi_and_version & 0x0FFF) | 0x4000);
    g.clock_seq_hi_and_reserved = static_cast<UInt8>((g.clock_seq_hi_and_reserved & 0x3F) | 0x80);
    return Guid(g);
}

UniString Guid::ToUniString() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Starts as 36 dashes and the digits are written over them; each ++i between groups steps over
    // a dash left in place.
    std::u16string t(36, u'-');
    std::size_t i = 0;
    auto scrie = [&](UInt64 v, int cifre) {
        // Highest digit first, with leading zeros kept: 0x1A in four digits is "001A".
        for (int k = cifre - 1; k >= 0; --k) t[i++] = static_cast<char16_t>(kHex[(v >> (4 * k)) & 0xF]);
    };
    scrie(value.time_low, 8);
    ++i;
    scrie(value.time_mid, 4);
    ++i;
    scrie(value.time_hi_and_version, 4);
    ++i;
    // The two single-byte fields share the fourth group, so they are printed as one 16-bit number.
    scrie((UInt64(value.clock_seq_hi_and_reserved) << 8) | value.clock_seq_low, 4);
    ++i;
    for (UInt8 o : value.node) scrie(o, 2);
    return UniString(std::move(t));
}

}  // namespace GS

bool API_Guid::operator==(const API_Guid& o) const {
    return time_low == o.time_low && time_mid == o.time_mid && time_hi_and_version == o.time_hi_and_version &&
           clock_seq_hi_and_reserved == o.clock_seq_hi_and_reserved && clock_seq_low == o.clock_seq_low &&
           std::memcmp(node, o.node, 6) == 0;
}

// Compares fields in printed order, so sorting Guids matches sorting their ToUniString texts. Only
// Guids equal under == are unordered here, as ordered containers need.
bool API_Guid::operator<(const API_Guid& o) const {
    if (time_low != o.time_low) return time_low < o.time_low;
    if (time_mid != o.time_mid) return time_mid < o.time_mid;
    if (time_hi_and_version != o.time_hi_and_version) return time_hi_and_version < o.time_hi_and_version;
    if (clock_seq_hi_and_reserved != o.clock_seq_hi_and_reserved) return clock_seq_hi_and_reserved < o.clock_seq_hi_and_reserved;
    if (clock_seq_low != o.clock_seq_low) return clock_seq_low < o.clock_seq_low;
    return std::memcmp(node, o.node, 6) < 0;
}

std::size_t API_GuidHash::operator()(const API_Guid& g) const {
    // The two words hold all 128 bits, a the first three fields and b the rest, so Guids equal
    // under == hash alike. Multiplying a before the XOR keeps two equal halves from simply
    // cancelling out.
    UInt64 a = (UInt64(g.time_low) << 32) | (UInt64(g.time_mid) << 16) | g.time_hi_and_version;
    UInt64 b = (UInt64(g.clock_seq_hi_and_reserved) << 8) | g.clock_seq_low;
    for (UInt8 o : g.node) b = (b << 8) | o;
    return std::hash<UInt64>{}((a * 0x9E3779B97F4A7C15ULL) ^ b);
}
