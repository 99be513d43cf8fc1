// Archicad's element memos: the blocks released on every path, the number of records a handle
// really holds, so no count read from a record walks past it, and a text element's memo written.
#pragma once

#include <cstddef>
#include <string>

#include "Gazda.hpp"

namespace memo {

// A memo whose blocks are released whatever happens: empty, to be filled by a call, or read from
// an element with the parts of `masca`:
//   memo::Memo m(guid, APIMemoMask_Polygon);
//   if (m.cod == NoError) ... m.m.coords ...
struct Memo {
    API_ElementMemo m{};
    GSErrCode cod = NoError;
    Memo() = default;
    Memo(const API_Guid& g, UInt64 masca) : cod(ACAPI_Element_GetMemo(g, &m, masca)) {}  // fir principal
    ~Memo() { ACAPI_DisposeElemMemoHdls(&m); }                                           // fir principal
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;
};

template <class T>
std::size_t Intrari(T** h) {  // orice fir
    return h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))) / sizeof(T);
}

// What a memo holds, as bytes to fingerprint: every part's records as the host gives them, in a
// fixed order, each preceded by its size; a GDL parameter and a dimension point by their fields (their
// blocks and texts followed, never their addresses). Two memos with the same content give the same bytes.
std::string Octeti(const API_ElementMemo& m);  // orice fir

// Puts a UTF-8 text into the memo of a text element about to be made: the memo's old paragraphs
// and byte text go, the text becomes its Unicode content (freed with ACAPI_DisposeElemMemoHdls),
// and the element counts one line per "\n" plus one. Sets no length limit: callers bound their texts.
void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element);  // fir principal

}  // namespace memo
