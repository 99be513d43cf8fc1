// The protocol's bodies and small texts: the hello's body, what a long poll's answer holds, the
// fields read from the service's answers, and the texts that go into bodies and addresses.
#pragma once

#include <cstddef>
#include <string>

#include "Http.hpp"

namespace legatura {

// The longest session id the service may give (bytes): it goes into every poll's address.
inline constexpr std::size_t SesiuneMaxima = 4096;

// The most values (numbers, texts, keys, arrays, objects) a command's parameters may hold. Its handler
// builds a document of them at some 40 bytes a value while it parses; the largest a command takes is
// a PDF redraw's batch of 20,000 drawing operations, some 2 million values at 50 points each.
inline constexpr std::size_t ValoriMaxime = 8000000;

// What a long poll's answer holds, read without trusting it.
struct ComandaPrimita {
    bool comanda = false;   // the body holds a command to act on (run it, or refuse it)
    std::string id;         // a usable id: a non-empty text
    std::string fel;        // the command's name
    std::string parametri;  // the parameters' JSON text as the body has it ("{}" when missing)
    std::string refuz;      // not empty: answer this refusal and run nothing
    std::string jurnal;     // not empty: why the body was dropped or refused, for the log
};

// The hello's body; marks the project as told and gives the key of the project it names.
std::string CorpSalut(std::string* cheieProiect);  // orice fir
std::string SirJson(const std::string& text);      // orice fir
// A member asked of a body: its key, whether it is in the top object or in its member named by the
// caller, and what it holds when it is a text or a 32-bit integer ("" and none otherwise).
struct CampCerut {
    const char* cheie;
    bool inObiect = false;
    bool vazut = false;  // the reading met its first member
    std::string text;
    bool areIntreg = false;
    int intreg = 0;
};
// Reads the members asked of a JSON body in one pass, building nothing but their texts, within the
// nesting bound: a body of any size costs the texts it keeps. Only the first member of a key counts,
// as a document's look-up finds it. False, nothing read, when the body is no JSON (or nests too
// deeply); with `obiect`, false as well when its first member of that key is no object.
bool CitesteCampuri(const std::string& json, CampCerut* campuri, std::size_t n, const char* obiect = nullptr);  // orice fir
// The text of the top object's first member of that name; "" otherwise.
std::string CampText(const std::string& json, const char* nume);  // orice fir
// Keeps the folder that the service's answer names for this project.
void DosarDinRaspuns(const std::string& corp);   // orice fir
std::string MotivRefuz(const http::Raspuns& r);  // orice fir
std::wstring CodUrl(const std::string& text);    // orice fir
// This run's id, the same in every hello.
std::string Instanta();  // orice fir
// Reads a long poll's answer: a body that does not parse, nests too deeply or holds no usable id runs
// nothing; one that has an id is refused with a reason, also when its parameters hold more than
// ValoriMaxime values. The body becomes the parameters' text when they are most of it.
ComandaPrimita CitesteComanda(std::string corp);  // orice fir
// Whether the main thread's answer to a question is {"permis": true}.
bool Permis(const std::string& json);  // orice fir

}  // namespace legatura
