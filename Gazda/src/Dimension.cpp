// Linear dimensions: their points, handed out in the memo with the custom texts on the heap.
#include "Memory.hpp"
#include "Model.hpp"

namespace gazda {

bool DaPuncteCota(const Element& e, API_ElementMemo* memo) {
    if (e.puncteCota.empty()) return true;
    memo->dimElems = BMAllocateTypedHandle<API_DimElem>(e.puncteCota.size());
    if (memo->dimElems == nullptr) return false;
    for (std::size_t i = 0; i < e.puncteCota.size(); ++i) {
        API_DimElem& d = (*memo->dimElems)[i];
        d = e.puncteCota[i].rec;
        // The copied record still carries the stored note's own pointer, so it is replaced at
        // once: a custom note gets a string the memo owns, any other gets null, and each entry can
        // later be passed to delete.
        d.note.contentUStr = d.note.contentType == API_NoteContent_Custom ? new GS::UniString(e.puncteCota[i].text) : nullptr;
    }
    return true;
}

void EliberezaPuncteCota(API_ElementMemo* memo) {
    if (memo->dimElems == nullptr) return;
    // The count comes from the handle's size in bytes: 3 points occupy 3 * sizeof(API_DimElem).
    Int32 n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo->dimElems)) / static_cast<Int32>(sizeof(API_DimElem));
    for (Int32 i = 0; i < n; ++i) delete (*memo->dimElems)[i].note.contentUStr;
    BMKillTypedHandle(memo->dimElems);
}

}  // namespace gazda
