// Archicad's memory the read commands hold: an element memo released on every path, and the
// number of records a handle really holds, so no count read from a record walks past it.
#pragma once

#include <cstddef>

#include "Gazda.hpp"

namespace comenzi {

struct Memo {
    API_ElementMemo memo{};
    GSErrCode cod;
    Memo(const API_Guid& g, UInt64 masca) : cod(ACAPI_Element_GetMemo(g, &memo, masca)) {}  // fir principal
    ~Memo() { ACAPI_DisposeElemMemoHdls(&memo); }                                           // fir principal
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;
};

template <class T>
std::size_t Intrari(T** h) {  // orice fir
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

}  // namespace comenzi
