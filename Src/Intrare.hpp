// What comes from outside (the service, a file) before anything reads it: JSON too deeply nested for
// the recursive readers, text that is no valid UTF-8, and echoes too long to send back.
// All of it is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace intrare {

// The deepest nesting of arrays and objects read from the network or a project file. The readers and
// writers recurse once per level, and a secondary thread may have a 512 KB stack.
inline constexpr int AdancimeMaxima = 128;
// How much of an outside text an answer or a log line quotes back.
inline constexpr std::size_t EcouMaxim = 200;

// The deepest nesting of arrays and objects in a JSON text, strings skipped; it stops counting once
// past `limita` (so a hostile text costs one pass at most).
int Adancime(const std::string& json, int limita = AdancimeMaxima);  // orice fir
bool PreaAdanc(const std::string& json);                             // orice fir

// True when the text is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool Utf8Valid(const std::string& text);  // orice fir
// The text with every invalid UTF-8 sequence replaced by U+FFFD; valid text comes back unchanged.
// Inside a JSON text this keeps it JSON: the structure is all ASCII.
std::string Utf8Curat(const std::string& text);  // orice fir
// An echo of outside text: valid UTF-8, at most `maxim` bytes cut at a character's edge, and a note
// of the whole length when cut.
std::string Ecou(const std::string& text, std::size_t maxim = EcouMaxim);  // orice fir

// The scalar events of a RapidJSON reader's handler, each handed to the derived handler's
// `Valoare(f)` as a call that gives the value to any handler `h` it chooses (another handler, a
// writer, a document), or to none. A text and a key the derived handler reads itself.
template <class Derivat>
class Scalari {
public:
    bool Null() {  // orice fir
        return D().Valoare([](auto& h) { return h.Null(); });
    }
    bool Bool(bool b) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Bool(b); });
    }
    bool Int(int i) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Int(i); });
    }
    bool Uint(unsigned i) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Uint(i); });
    }
    bool Int64(std::int64_t i) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Int64(i); });
    }
    bool Uint64(std::uint64_t i) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Uint64(i); });
    }
    bool Double(double x) {  // orice fir
        return D().Valoare([&](auto& h) { return h.Double(x); });
    }
    template <class Ch, class Marime>
    bool RawNumber(const Ch* s, Marime n, bool copie) {  // orice fir
        return D().Valoare([&](auto& h) { return h.RawNumber(s, n, copie); });
    }

private:
    Derivat& D() { return static_cast<Derivat&>(*this); }  // orice fir
};

}  // namespace intrare
