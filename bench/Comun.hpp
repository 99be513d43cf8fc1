// What the benchmark programs share: heap accounting (every operator new is counted and the
// peak of live bytes kept, so a benchmark reports the memory its step needed, "varf"; the whole
// heap, as malloc hands it out, while a reader of outside bytes is measured or when VELTO_HEAP is
// set, a slower run), the generated projects, the measuring loop and the pairs of a path and its
// floor (Pereche.hpp). Include it in exactly one source file of a program.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "Control.hpp"
#include "Pereche.hpp"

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

extern "C" {
void* __libc_malloc(std::size_t n);
void __libc_free(void* p);
void* __libc_calloc(std::size_t n, std::size_t m);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t aliniere, std::size_t n);
}

namespace {

// Live bytes of the whole heap, as malloc hands them out, and their peak, while counted.
const bool intregCerut = std::getenv("VELTO_HEAP") != nullptr;
std::atomic<bool> numarat{intregCerut};
std::atomic<long long> vii{0};
std::atomic<long long> virf{0};

bool Intreg() { return numarat.load(std::memory_order_relaxed); }

void Schimba(long long d) {
    long long v = vii.fetch_add(d) + d;
    long long p = virf.load();
    while (v > p && !virf.compare_exchange_weak(p, v)) {
    }
}

void* Numarat(void* p) {
    if (p != nullptr && Intreg()) Schimba(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) { return Numarat(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return Numarat(__libc_calloc(n, m)); }
void* memalign(std::size_t a, std::size_t n) { return Numarat(__libc_memalign(a, n)); }
void* aligned_alloc(std::size_t a, std::size_t n) { return Numarat(__libc_memalign(a, n)); }
int posix_memalign(void** p, std::size_t a, std::size_t n) {
    *p = Numarat(__libc_memalign(a, n));
    return *p != nullptr || n == 0 ? 0 : ENOMEM;
}
void free(void* p) {
    if (p != nullptr && Intreg()) Schimba(-static_cast<long long>(malloc_usable_size(p)));
    __libc_free(p);
}
void* realloc(void* p, std::size_t n) {
    const long long vechi = p != nullptr && Intreg() ? static_cast<long long>(malloc_usable_size(p)) : 0;
    void* q = __libc_realloc(p, n);
    if (q != nullptr && Intreg())
        Schimba(static_cast<long long>(malloc_usable_size(q)) - vechi);
    else if (n == 0)
        Schimba(-vechi);
    return q;
}
}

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

// The whole heap counted while it lives: for a reader of outside bytes, whose peak is weighed
// against its input. A peak is a difference from its step's start, so what the count held before
// does not matter.
struct HeapIntreg {
    HeapIntreg() { numarat = true; }
    ~HeapIntreg() { numarat = intregCerut; }
    HeapIntreg(const HeapIntreg&) = delete;
    HeapIntreg& operator=(const HeapIntreg&) = delete;
};

// The peak of live heap bytes around one step of a pair: the whole heap's while it is counted, else
// new's alone.
[[maybe_unused]] Varf Heap() {
    if (Intreg()) {
        static long long baza = 0;
        return {"varf", [] { virf = baza = vii.load(); }, [] { return static_cast<double>(virf.load() - baza); }};
    }
    static std::size_t baza = 0;
    return {"varf", [] { varf = baza = acum.load(); }, [] { return static_cast<double>(varf.load() - baza); }};
}

[[maybe_unused]] void Masoara(benchmark::State& st, const std::function<std::size_t()>& pas) {
    std::size_t octeti = 0;
    varf = acum.load();
    std::size_t baza = acum.load();
    for (auto _ : st) octeti = pas();
    st.counters["varf"] = static_cast<double>(varf.load() - baza);
    st.counters["octeti"] = static_cast<double>(octeti);
}

}  // namespace
