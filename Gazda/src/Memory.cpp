/*
 * Allocates, resizes and frees memory blocks, and records the size of each in one table. A handle
 * is a small allocated cell that points to its data block, so the data can move while the handle
 * stays put. Handles and plain pointers share the table, its lock and the countdown to a scripted
 * failure, so the count of live blocks covers both.
 */
#include "Memory.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "Control.hpp"

namespace {

struct Registru {
    std::mutex lacat;
    std::unordered_map<void*, Int32> blocuri;  // handle or pointer → size
    int esecLa = 0;                            // the n-th allocation from now fails
};

// Built at first use, so allocations made while other static objects are being set up find it
// ready.
Registru& R() {
    static Registru r;
    return r;
}

// Call with the lock held. With esecLa at 2 the first call leaves 1 and passes, the second reaches
// 0 and fails, and later calls pass again.
bool PoateAloca() {
    Registru& r = R();
    if (r.esecLa <= 0) return true;
    return --r.esecLa != 0;
}

char* Aloca(Int32 size, Int32 flags) {
    // An empty block still takes one byte, so null can only mean failure.
    std::size_t n = size > 0 ? static_cast<std::size_t>(size) : 1;
    char* p = static_cast<char*>((flags & ALLOCATE_CLEAR) ? std::calloc(n, 1) : std::malloc(n));
    return p;
}

}  // namespace

// The cell and its data count as one allocation in the countdown. The table keeps the requested
// size, 0 included.
GSHandle BMAllocateHandle(Int32 size, Int32 flags, Int32) {
    if (size < 0) return nullptr;
    std::lock_guard<std::mutex> g(R().lacat);
    if (!PoateAloca()) return nullptr;
    auto h = static_cast<GSHandle>(std::malloc(sizeof(char*)));
    if (h == nullptr) return nullptr;
    *h = Aloca(size, flags);
    if (*h == nullptr) {
        std::free(h);
        return nullptr;
    }
    R().blocuri[h] = size;
    return h;
}

GSErrCode BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr) return NoError;
    {
        std::lock_guard<std::mutex> g(R().lacat);
        // The entry goes before the memory is freed: once freed, the address could be handed to
        // another thread, whose new entry would then be the one erased.
        R().blocuri.erase(*handle);
    }
    std::free(**handle);
    std::free(*handle);
    *handle = nullptr;
    return NoError;
}

// Null and unregistered handles give 0, the same as an empty block.
Int32 BMGetHandleSize(GSHandle handle) {
    if (handle == nullptr) return 0;
    std::lock_guard<std::mutex> g(R().lacat);
    auto it = R().blocuri.find(handle);
    return it == R().blocuri.end() ? 0 : it->second;
}

// The handle keeps its own address, so copies of it see the new block, while pointers into the old
// data become invalid. If allocation fails, the old block is untouched.
GSErrCode BMReallocHandle(GSHandle* handle, Int32 size, Int32 flags, Int32) {
    if (handle == nullptr || *handle == nullptr || size < 0) return APIERR_BADPARAMETERS;
    std::lock_guard<std::mutex> g(R().lacat);
    auto it = R().blocuri.find(*handle);
    if (it == R().blocuri.end()) return APIERR_BADPARAMETERS;
    char* nou = Aloca(size, flags);
    if (nou == nullptr) return APIERR_OUTOFMEMORY;
    // The smaller size limits the copy: growing from 10 to 16 bytes copies 10, shrinking from 16
    // to 10 also copies 10.
    std::memcpy(nou, **handle, static_cast<std::size_t>(std::min(size, it->second)));
    if ((flags & ALLOCATE_CLEAR) && size > it->second)
        std::memset(nou + it->second, 0, static_cast<std::size_t>(size - it->second));
    std::free(**handle);
    **handle = nou;
    it->second = size;
    return NoError;
}

GSPtr BMAllocatePtr(Int32 size, Int32 flags, Int32) {
    if (size < 0) return nullptr;
    std::lock_guard<std::mutex> g(R().lacat);
    if (!PoateAloca()) return nullptr;
    char* p = Aloca(size, flags);
    if (p != nullptr) R().blocuri[p] = size;
    return p;
}

GSErrCode BMKillPtr(GSPtr* ptr) {
    if (ptr == nullptr || *ptr == nullptr) return NoError;
    {
        std::lock_guard<std::mutex> g(R().lacat);
        R().blocuri.erase(*ptr);
    }
    std::free(*ptr);
    *ptr = nullptr;
    return NoError;
}

Int32 BMGetPtrSize(GSPtr ptr) {
    if (ptr == nullptr) return 0;
    std::lock_guard<std::mutex> g(R().lacat);
    auto it = R().blocuri.find(ptr);
    return it == R().blocuri.end() ? 0 : it->second;
}

namespace gazda::control {

std::size_t BlocuriVii() {
    std::lock_guard<std::mutex> g(R().lacat);
    return R().blocuri.size();
}

// 1 makes the next allocation fail; 0 or less cancels a pending failure.
void EsueazaAlocarea(int aNumea) {
    std::lock_guard<std::mutex> g(R().lacat);
    R().esecLa = aNumea;
}

}  // namespace gazda::control
