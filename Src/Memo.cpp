/*
 * Turns the content of an element memo into one byte string that can be compared or fingerprinted,
 * and writes a text into a memo. Octeti passes the parts one by one to a Scriere, whose methods
 * all end in Octetii or Numar and append to the same string, so the order of the calls is part of
 * the result. Blocks are measured by the size the host's memory manager gives, not by counts
 * stored in the records. ContinutText is separate: it replaces the memo's text and sets the
 * matching fields of the element.
 */
#include "Memo.hpp"

#include <algorithm>
#include <cstring>

#include "Raspuns/Raspuns.hpp"

namespace memo {

namespace {

// The bytes of a block, after its size; an absent block is size 0.
class Scriere {
public:
    std::string bytes;

    // The size in front keeps neighbouring blocks apart: "ab" then "c" and "a" then "bc" would
    // otherwise give the same bytes. With size 0 the pointer is not read, so it may be null.
    void Octetii(const void* p, std::size_t n) {
        Numar(n);
        if (n > 0) bytes.append(static_cast<const char*>(p), n);
    }
    void Numar(std::size_t n) { bytes.append(reinterpret_cast<const char*>(&n), sizeof n); }
    template <class T>
    void Valoare(const T& v) {
        // Takes the value's own memory, so it suits plain fields; a pointer passed here would put
        // its address into the bytes.
        Octetii(&v, sizeof v);
    }
    template <class T>
    void Handle(T** h) {
        // A null handle is written as size 0, the same as an empty one, and is not dereferenced.
        Octetii(h == nullptr ? nullptr : *h,
                h == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(h))));
    }
    template <class T>
    void Bloc(const T* p) {
        // The cast only satisfies the signature of BMGetPtrSize; the block is not changed.
        GSPtr g = reinterpret_cast<GSPtr>(const_cast<T*>(p));
        Octetii(p, p == nullptr ? 0 : static_cast<std::size_t>(BMGetPtrSize(g)));
    }
    void Text(const GS::UniString* t) {
        // A null text and an empty one give the same bytes.
        const std::string u = t == nullptr ? std::string() : raspuns::Utf8(*t);
        Octetii(u.data(), u.size());
    }
    void Scara(const API_StairPolylineData& s) {
        Handle(s.coords);
        Handle(s.pends);
        Handle(s.parcs);
        Bloc(s.edgeData);
        Bloc(s.vertexData);
    }
    void Model(const API_CWSegmentPatternData& p) {
        Bloc(p.lengths);
        Valoare(p.nLengths);
        Valoare(p.logic);
        Valoare(p.fixedCount);
    }
    void Parametri(API_AddParType** h) {
        // The number of records comes from the size of the handle and is written first, so the
        // fields of one list cannot be taken for those of a longer one.
        const std::size_t n = Intrari(h);
        Numar(n);
        for (std::size_t i = 0; i < n; ++i) {
            const API_AddParType& p = (*h)[i];
            // Only the characters before the closing zero count; what is left in the array after
            // them may differ between two equal names.
            Octetii(p.name, strnlen(p.name, sizeof p.name));
            Valoare(p.typeID);
            Valoare(p.typeMod);
            Valoare(p.dim1);
            Valoare(p.dim2);
            Valoare(p.value.real);
            // The string ends at its first zero or after 256 units, whichever comes first. "AB"
            // gives a length of 2, written as twice the size of a unit.
            std::size_t lungime = 0;
            while (lungime < 256 && p.value.uStr[lungime] != 0) ++lungime;
            Octetii(p.value.uStr, lungime * sizeof(GS::uchar_t));
            Handle(p.value.array);
        }
    }
    void PuncteCota(API_DimElem** h) {
        const std::size_t n = Intrari(h);
        Numar(n);
        for (std::size_t i = 0; i < n; ++i) {
            const API_DimElem& d = (*h)[i];
            Valoare(d.note.contentType);
            // The note holds a pointer to its text, so the text itself is written; copying the
            // whole record would include that address.
            Text(d.note.contentUStr);
            Valoare(d.witnessForm);
            Valoare(d.witnessVal);
            Valoare(d.fixedPos);
            Valoare(d.pos);
            Valoare(d.dimVal);
            Valoare(d.base.typeID);
            Valoare(d.base.guid);
            Valoare(d.base.line);
            Valoare(d.base.special);
            Valoare(d.base.inIndex);
        }
    }
};

}  // namespace

// Bytes are comparable only when made by the same sequence of calls: adding, removing or moving a
// part changes the result for unchanged elements as well.
std::string Octeti(const API_ElementMemo& m) {
    Scriere s;
    s.Handle(m.coords);
    s.Handle(m.pends);
    s.Handle(m.parcs);
    s.Handle(m.vertexIDs);
    s.Parametri(m.params);
    s.Bloc(m.columnSegments);
    s.Bloc(m.beamSegments);
    for (const API_StairPolylineData* l : {&m.stairBaseLine, &m.stairWalkingLine, &m.stairLeftBoundary, &m.stairRightBoundary})
        s.Scara(*l);
    s.Handle(m.railingPolyline.coords);
    s.Handle(m.railingPolyline.pends);
    s.Handle(m.railingPolyline.parcs);
    s.Handle(m.railingPolyline.vertexHeights);
    s.Bloc(m.railingNodes);
    s.Bloc(m.railingSegments);
    s.Text(m.textContent);
    s.Handle(m.paragraphs);
    s.Handle(m.textHdl);
    s.Handle(m.edgeTrims);
    s.Bloc(m.sideMaterials);
    s.Handle(m.roofEdgeTypes);
    s.Handle(m.shellShape.coords);
    s.Handle(m.shellShape.pends);
    s.Handle(m.shellShape.parcs);
    s.Handle(m.shellShape.bodyFlags);
    s.PuncteCota(m.dimElems);
    s.Handle(m.pictHdl);
    s.Bloc(m.sectionSegmentMainCoords);
    s.Bloc(m.sectionSegmentDepthCoords);
    s.Bloc(m.sectionSegmentDistCoords);
    s.Model(m.cWallSegPrimaryPattern);
    s.Model(m.cWallSegSecondaryPattern);
    s.Handle(m.roofEdges);
    s.Handle(m.meshPolyZ);
    s.Handle(m.meshLevelCoords);
    s.Handle(m.meshLevelEnds);
    // `bytes` is a member, so a plain return would copy the whole string; the move hands it over.
    return std::move(s.bytes);
}

void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element) {
    GS::UniString continut = raspuns::Uni(text);
    ACAPI_DisposeParagraphsHdl(&memo->paragraphs);
    // Set to null so that releasing the memo later does not free the paragraphs a second time.
    memo->paragraphs = nullptr;
    if (memo->textHdl != nullptr) BMKillHandle(&memo->textHdl);
    // Deleting a null pointer does nothing, so a memo without text needs no test here.
    delete memo->textContent;
    memo->textContent = new GS::UniString(std::move(continut));
    element->multiStyle = false;
    element->nonBreaking = true;
    // An empty text counts as one line, "a\nb" as two, and "a\n" also as two.
    element->nLine = 1 + static_cast<Int32>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace memo
