// What the benchmark programs share: heap accounting (every operator new is counted and the
// peak of live bytes kept, so a benchmark reports the memory its step needed, "varf"), the
// generated projects and the measuring loop. Include it in exactly one source file of a program.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "Control.hpp"

namespace {

std::atomic<std::size_t> acum{0};
std::atomic<std::size_t> varf{0};

void Numara(std::size_t n) {
    std::size_t v = acum.fetch_add(n) + n;
    std::size_t p = varf.load();
    while (v > p && !varf.compare_exchange_weak(p, v)) {
    }
}

}  // namespace

void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (p == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    Numara(n);
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    char* b = static_cast<char*>(p) - 16;
    acum.fetch_sub(*reinterpret_cast<std::size_t*>(b));
    std::free(b);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// The library's temporary buffers (std::stable_sort) come from the nothrow form: counted the same way.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

// A project file of n elements made from ten element templates (each takes the story, then two
// numbers from the element's position), after the given header members.
[[maybe_unused]] std::string ProiectDin(const char* const (&modele)[10], int n, const std::string& antet) {
    std::string s =
        R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0},{"index":1,"nume":"E1","cota":3},)"
        R"({"index":2,"nume":"E2","cota":6},{"index":3,"nume":"E3","cota":9}],)" +
        antet + R"(,"elemente":[)";
    s.reserve(static_cast<std::size_t>(n) * 180);
    char buf[512];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, modele[i % 10], i % 4, i, i + 1);
        if (i) s += ',';
        s += buf;
    }
    return s + "]}";
}

// Loads the generated project of n elements unless it is loaded already.
[[maybe_unused]] void Incarca(int n, std::string (*proiect)(int)) {
    static int incarcat = -1;
    if (incarcat == n) return;
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(proiect(n)) != NoError) std::abort();
    incarcat = n;
}

void Masoara(benchmark::State& st, const std::function<std::size_t()>& pas) {
    std::size_t octeti = 0;
    varf = acum.load();
    std::size_t baza = acum.load();
    for (auto _ : st) octeti = pas();
    st.counters["varf"] = static_cast<double>(varf.load() - baza);
    st.counters["octeti"] = static_cast<double>(octeti);
}

}  // namespace
