/*
 * Measures bracket nesting in JSON text and checks, repairs or shortens text as UTF-8, in single
 * forward passes that keep no shared state. The validity check and the repair both step through
 * the text with one sequence decoder, so they agree on what is malformed. The shortened echo picks
 * its cut first and then goes through the repair.
 */
#include "Intrare.hpp"

#include <algorithm>

namespace intrare {

int Adancime(const std::string& json, int limita) {
    int adancime = 0;
    int maxim = 0;
    bool inSir = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inSir) {
            // Skips the escaped character, so the quote in `\"` does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inSir = false;
            continue;
        }
        if (c == '"') {
            inSir = true;
        } else if (c == '[' || c == '{') {
            maxim = std::max(maxim, ++adancime);
            // The result is then `limita` + 1, enough for `PreaAdanc`: 128 levels pass, 129 do
            // not.
            if (maxim > limita) return maxim;
        } else if ((c == ']' || c == '}') && adancime > 0) {
            --adancime;
        }
    }
    return maxim;
}

bool PreaAdanc(const std::string& json) { return Adancime(json) > AdancimeMaxima; }

namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 when the bytes there are none.
std::size_t Secventa(const std::string& t, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char min = 0x80, max = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) min = 0xA0;
        if (c == 0xED) max = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) min = 0x90;
        if (c == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end on a truncated
    // sequence.
    if (i + n > t.size()) return 0;
    if (b(i + 1) < min || b(i + 1) > max) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool Utf8Valid(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Secventa(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8Curat(const std::string& text) {
    if (Utf8Valid(text)) return text;
    std::string r;
    r.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Secventa(text, i);
        if (n == 0) {
            r += "\xEF\xBF\xBD";
            // Advances one byte only, so a valid character right after a broken lead survives: E2
            // 82 41 gives two U+FFFD, then "A".
            ++i;
        } else {
            r.append(text, i, n);
            i += n;
        }
    }
    return r;
}

std::string Ecou(const std::string& text, std::size_t maxim) {
    if (text.size() <= maxim) return Utf8Curat(text);
    // `text[maxim]` exists here, as the text is longer. With bytes 61 C4 83 and `maxim` 2, 83 is a
    // continuation, so the cut moves to 1 and keeps "a".
    std::size_t taie = maxim;
    // Back to the start of a character, so the cut leaves no half of one.
    while (taie > 0 && (static_cast<unsigned char>(text[taie]) & 0xC0) == 0x80) --taie;
    return Utf8Curat(text.substr(0, taie)) + "… (" + std::to_string(text.size()) + " octeti)";
}

}  // namespace intrare
