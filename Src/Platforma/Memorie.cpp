#include "Platforma/Platforma.hpp"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>
#include <new>

namespace platforma {

#if defined(__linux__)
namespace {
constexpr std::size_t kPaginaMare = std::size_t{2} << 20;
}  // namespace

PaginiMari::PaginiMari(std::size_t octeti) : n_((octeti + kPaginaMare - 1) / kPaginaMare * kPaginaMare) {
    // One large page more than needed, so that a boundary falls inside; the rest goes back.
    const std::size_t cu = n_ + kPaginaMare;
    void* v = mmap(nullptr, cu, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (v == MAP_FAILED) throw std::bad_alloc();
    auto* const inceput = static_cast<unsigned char*>(v);
    const std::size_t inainte = (kPaginaMare - reinterpret_cast<std::uintptr_t>(inceput) % kPaginaMare) % kPaginaMare;
    if (inainte != 0) munmap(inceput, inainte);
    if (cu - inainte > n_) munmap(inceput + inainte + n_, cu - inainte - n_);
    p_ = inceput + inainte;
    madvise(p_, n_, MADV_HUGEPAGE);
}

PaginiMari::~PaginiMari() {
    if (p_ != nullptr) munmap(p_, n_);
}

void PaginiMari::Mareste(std::size_t octeti) {
    if (octeti <= n_) return;
    PaginiMari noua(octeti);
    // The old pages go to the start of the new block, which unmaps them where they were.
    if (p_ != nullptr && mremap(p_, n_, n_, MREMAP_MAYMOVE | MREMAP_FIXED, noua.p_) != MAP_FAILED) p_ = nullptr, n_ = 0;
    swap(noua);
}
#else
PaginiMari::PaginiMari(std::size_t octeti) : p_(::operator new(octeti)), n_(octeti) {}

PaginiMari::~PaginiMari() { ::operator delete(p_); }

void PaginiMari::Mareste(std::size_t octeti) {
    if (octeti > n_) PaginiMari(octeti).swap(*this);
}
#endif

}  // namespace platforma
