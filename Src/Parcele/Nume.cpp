/*
 * Folds Romanian and Latin-1 text to plain ASCII and cuts it into comparable names, parcel numbers
 * and tokens. NormNume and NormNumar pass their text through FaraDiacritice first, and NormUat
 * builds on NormNume, so the prefix tables meet text with no accents left. Tokeni, HashToken and
 * TokenEgal work on the raw bytes instead and ignore only ASCII case; the number given to
 * TokenEgal must already be upper case, as NormNumar returns it.
 */
#include "Parcele/Nume.hpp"

#include <cstring>

namespace parcele {

namespace {

// U+00C0 … U+00FF, one letter per code point; × and ÷ never use theirs.
constexpr char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO_OUUUUYTSaaaaaaaceeeeiiiidnooooo_ouuuuyty";
// Compared after NormNumar has folded and lower-cased the text, so an entry with a capital or an
// accent would never match.
constexpr const char* kPrefixeNumar[] = {"nr.cad.", "nr.top.", "cadastral", "numar", "topo", "top.", "top",
                                         "cad.",    "cad",     "nr.",       "nr",    "ie",   "cf"};
// Written as NormNume leaves words: upper case, no accents, no dots.
constexpr const char* kPrefixeUat[] = {"MUNICIPIUL", "MUN", "ORASUL", "ORAS", "OR", "COMUNA", "COM", "JUDETUL", "JUD"};

bool Litera(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Alfanumeric(unsigned char c) { return Litera(c) || (c >= '0' && c <= '9'); }
char Mare(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); }
char Mic(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

// The cedilla and comma forms of ș and ț give the same letter, so names typed either way compare
// equal; â and î come from the Latin-1 table.
char DinCodul(unsigned cod) {
    if (cod >= 0xC0 && cod <= 0xFF) return cod == 0xD7 || cod == 0xF7 ? ' ' : kLatin1[cod - 0xC0];
    switch (cod) {
        case 0x102:
            return 'A';
        case 0x103:
            return 'a';
        case 0x15E:
        case 0x218:
            return 'S';
        case 0x15F:
        case 0x219:
            return 's';
        case 0x162:
        case 0x21A:
            return 'T';
        case 0x163:
        case 0x21B:
            return 't';
        default:
            return ' ';
    }
}

bool IncepeCu(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void ScoateInceputNealfanumeric(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && !Alfanumeric(static_cast<unsigned char>(s[i]))) ++i;
    s.erase(0, i);
}

}  // namespace

// strchr also finds the terminating zero, so NUL is ruled out first or it would count as a
// separator.
bool Separator(char c) { return c != '\0' && std::strchr("\t\n\r ( ),:;", c) != nullptr; }

std::string FaraDiacritice(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            r += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the UTF-8 length, and a stray continuation byte counts as one. The
        // cut below keeps i within a truncated text.
        std::size_t n = b > 0xEF ? 4 : b > 0xDF ? 3 : b < 0xC0 ? 1 : 2;
        if (n > text.size() - i) n = text.size() - i;
        if (n == 2) {
            const unsigned c2 = static_cast<unsigned char>(text[i + 1]);
            // The mask drops the lead byte's marker bits: ă is C4 83, 0xC4 * 64 = 0x3100, masked
            // 0x100, and 0x83 adds 3, giving 0x103, 'a'.
            r += DinCodul(((b * 64u) & 0x7FFu) | (c2 & 0x3Fu));
        } else {
            r += ' ';
        }
        i += n;
    }
    return r;
}

std::string NormNume(const std::string& text) {
    std::string r;
    for (char c : FaraDiacritice(text)) {
        if (Alfanumeric(static_cast<unsigned char>(c)))
            r += Mare(static_cast<unsigned char>(c));
        else if (!r.empty() && r.back() != ' ')
            r += ' ';
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

std::string NormUat(const std::string& text) {
    std::string r = NormNume(text);
    for (bool scos = true; scos;) {
        scos = false;
        for (const char* p : kPrefixeUat) {
            const std::size_t n = std::strlen(p);
            // The space after the entry keeps "MUN" from cutting into "MUNICIPIUL"; a lone
            // "COMUNA" stays whole, so the result is not emptied.
            if (r.size() > n + 1 && IncepeCu(r, p) && r[n] == ' ') {
                r.erase(0, n + 1);
                scos = true;
                break;
            }
        }
    }
    return r;
}

std::string NormNumar(const std::string& text, std::string* rest) {
    std::string s = FaraDiacritice(text);
    for (char& c : s) c = Mic(static_cast<unsigned char>(c));
    // One prefix comes off per pass: "Nr. cad. 1234/5 lot" loses "nr.", then "cad.", and ends as
    // "1234/5" with "lot" in *rest, still lower case. The last pass cuts no prefix, so the text
    // then starts with a letter or digit, or is empty.
    for (bool scos = true; scos;) {
        scos = false;
        ScoateInceputNealfanumeric(s);
        for (const char* p : kPrefixeNumar) {
            const std::size_t n = std::strlen(p);
            if (!IncepeCu(s, p)) continue;
            // A final dot closes the prefix by itself; without one, no letter may follow, so
            // "ie1234" loses "ie" but "topaz" keeps "top".
            if (p[n - 1] == '.' || s.size() == n || !Litera(static_cast<unsigned char>(s[n]))) {
                s.erase(0, n);
                scos = true;
                break;
            }
        }
    }
    std::size_t sep = 0;
    while (sep < s.size() && !Separator(s[sep])) ++sep;
    std::string numar = s.substr(0, sep);
    std::string r = s.substr(sep);
    while (!numar.empty() && !Alfanumeric(static_cast<unsigned char>(numar.back()))) numar.pop_back();
    ScoateInceputNealfanumeric(r);
    for (char& c : numar) c = Mare(static_cast<unsigned char>(c));
    if (rest != nullptr) *rest = r;
    return numar;
}

std::string Trim(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && Separator(text[a])) ++a;
    while (b > a && Separator(text[b - 1])) --b;
    return text.substr(a, b - a);
}

bool IncepeCuvint(const std::string& text, const char* prefix) {
    const std::string_view p(prefix);
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((i == 0 || text[i - 1] == ' ') && text.compare(i, p.size(), p) == 0) return true;
    return false;
}

// The views point into the caller's buffer and must not outlive it.
std::vector<std::string_view> Tokeni(std::string_view text) {
    std::vector<std::string_view> r;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && Separator(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !Separator(text[j])) ++j;
        if (j > i) r.push_back(text.substr(i, j - i));
        i = j;
    }
    return r;
}

std::uint64_t HashToken(std::string_view token) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : token) {
        // Folding case here gives a token and the number TokenEgal finds equal to it the same
        // hash.
        h ^= static_cast<unsigned char>(Mare(static_cast<unsigned char>(c)));
        h *= 1099511628211ull;
    }
    return h;
}

bool TokenEgal(std::string_view token, std::string_view numar) {
    if (token.size() != numar.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (Mare(static_cast<unsigned char>(token[i])) != numar[i]) return false;
    return true;
}

}  // namespace parcele
