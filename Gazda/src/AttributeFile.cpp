/*
 * Reads the attributes of one type from a project file and hands them out as records paired with
 * their extended definitions. AtributeDinFisier supplies the list, PuneNume fits each name into
 * the record's header and DefinitiiExt fills the definitions. The pairs gather in a local array
 * first, so a failure leaves the caller's array as it was.
 */
#include "AttributeFile.hpp"

#include <algorithm>
#include <cstring>

#include "AttributeIntern.hpp"
#include "ProjectFile.hpp"

using namespace gazda;

namespace {

// The name into the header's field, cut where a UTF-8 character begins.
void PuneNume(const GS::UniString& nume, API_Attr_Head& cap) {
    const std::string utf8 = nume.ToUtf8();
    // One byte stays free for the closing zero: with a 10-byte name and an 8-byte field, n starts
    // at 7 and moves back while utf8[n] is a continuation byte.
    std::size_t n = std::min(utf8.size(), sizeof cap.name - 1);
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memset(cap.name, 0, sizeof cap.name);
    std::memcpy(cap.name, utf8.data(), n);
    cap.uniStringNamePtr = nullptr;
}

}  // namespace

GSErrCode ACAPI_Attribute_GetAttributesFromProject(const IO::Location& file, API_AttrTypeID typeID,
                                                   GS::Array<GS::Pair<API_Attribute, API_AttributeDefExt>>& attributes) {
    if (GSErrCode err = Intrare("ACAPI_Attribute_GetAttributesFromProject"); err != NoError) return err;
    if (typeID != API_PenTableID && typeID != API_LinetypeID && typeID != API_FilltypeID && typeID != API_ZoneCatID)
        return APIERR_BADPARAMETERS;
    std::vector<Atribut> lista;
    if (GSErrCode err = AtributeDinFisier(file.Path().ToUtf8(), typeID, &lista); err != NoError) return err;
    GS::Array<GS::Pair<API_Attribute, API_AttributeDefExt>> citite;
    for (const Atribut& a : lista) {
        GS::Pair<API_Attribute, API_AttributeDefExt> p;
        p.first = a.rec;
        PuneNume(a.nume, p.first.header);
        GSErrCode err = DefinitiiExt(a, &p.second);
        // Pushed before the error is checked, so that a partly filled definition is also among
        // those the loop below disposes of.
        citite.Push(p);
        if (err != NoError) {
            for (auto& c : citite) ACAPI_DisposeAttrDefsHdlsExt(&c.second);
            return err;
        }
    }
    for (const auto& c : citite) attributes.Push(c);
    return NoError;
}
