// Memory blocks handed between the add-on and the host. Every live block is counted,
// so a block that is never released shows up in the tests.
#pragma once

#include "Types.hpp"

GSHandle BMAllocateHandle(Int32 size, Int32 flags = 0, Int32 reserved = 0);
GSErrCode BMKillHandle(GSHandle* handle);
Int32 BMGetHandleSize(GSHandle handle);
GSErrCode BMReallocHandle(GSHandle* handle, Int32 size, Int32 flags = 0, Int32 reserved = 0);

GSPtr BMAllocatePtr(Int32 size, Int32 flags = 0, Int32 reserved = 0);
GSErrCode BMKillPtr(GSPtr* ptr);
Int32 BMGetPtrSize(GSPtr ptr);

// flags: ALLOCATE_CLEAR zero-fills the block.
constexpr Int32 ALLOCATE_CLEAR = 1;

// Typed handle helpers for the host's own code and for the add-on.
template <class T>
inline T** BMAllocateTypedHandle(std::size_t count, bool clear = true) {
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(count * sizeof(T)), clear ? ALLOCATE_CLEAR : 0, 0));
}
template <class T>
inline void BMKillTypedHandle(T**& h) {
    GSHandle g = reinterpret_cast<GSHandle>(h);
    BMKillHandle(&g);
    h = nullptr;
}
