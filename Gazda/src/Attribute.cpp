/*
 * Answers queries about stored attributes with copies, so a caller never holds the model's own
 * record or lists. Each query passes Intrare first, then looks the attribute up by type and index,
 * or walks the whole list of a type. Completeaza turns a stored record into the caller's, while
 * DefinitiiExt and DefinitiiConstructii copy the variable-length lists that belong to its type.
 * Those copies are the caller's from then on and go back through ACAPI_DisposeAttrDefsHdlsExt.
 */
#include "Attribute.hpp"

#include <algorithm>
#include <cstring>

#include "AttributeIntern.hpp"
#include "Memory.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The string pointers in attr are input: they name the caller's own strings to fill. They are
// saved first because copying a.rec over *attr wipes them, the stored record keeping them null.
void Completeaza(const Atribut& a, API_Attribute* attr) {
    GS::UniString* nume = attr->header.uniStringNamePtr;
    GS::UniString* id = nullptr;
    GS::UniString* producator = nullptr;
    GS::UniString* descriere = nullptr;
    // The building material members are read only for that type, and the stored record decides the
    // type.
    if (a.rec.header.typeID == API_BuildingMaterialID) {
        id = attr->buildingMaterial.id;
        producator = attr->buildingMaterial.manufacturer;
        descriere = attr->buildingMaterial.description;
    }
    *attr = a.rec;
    // A name longer than the field is cut where a UTF-8 character begins, never inside one.
    std::string utf8 = a.nume.ToUtf8();
    // One byte is held back for the closing zero. If the cut splits a two-byte character C4 83,
    // utf8[n] is 83, which masks to 80, so n steps back; C4 masks to C0 and stops it, leaving both
    // bytes out.
    std::size_t n = std::min(utf8.size(), sizeof attr->header.name - 1);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(attr->header.name, utf8.data(), n);
    // Clears the whole rest of the field; n is at most its size less one, so a closing zero always
    // fits.
    std::memset(attr->header.name + n, 0, sizeof attr->header.name - n);
    attr->header.uniStringNamePtr = nume;
    if (nume != nullptr) *nume = a.nume;
    if (a.rec.header.typeID == API_BuildingMaterialID) {
        attr->buildingMaterial.id = id;
        attr->buildingMaterial.manufacturer = producator;
        attr->buildingMaterial.description = descriere;
        if (id != nullptr) *id = a.id;
        if (producator != nullptr) *producator = a.producator;
        if (descriere != nullptr) *descriere = a.descriere;
    }
}

// A handle holding the list's items (an empty one for an empty list).
template <class T>
T** Copie(const std::vector<T>& v) {
    T** h = BMAllocateTypedHandle<T>(v.size());
    // An empty vector may have a null data(), so the copy is skipped; a null result therefore
    // means failed allocation, not an empty list.
    if (h != nullptr && !v.empty()) std::memcpy(*h, v.data(), v.size() * sizeof(T));
    return h;
}

// The skin lines of a composite, the stamp of a zone category, the outline of a profile.
GSErrCode DefinitiiConstructii(const Atribut& a, API_AttributeDefExt* defs) {
    API_AttrTypeID tip = a.rec.header.typeID;
    if (tip == API_CompWallID && !a.liniiStraturi.empty()) {
        defs->cwall_compLItems = Copie(a.liniiStraturi);
        if (defs->cwall_compLItems == nullptr) return APIERR_OUTOFMEMORY;
    }
    if (tip == API_ZoneCatID && !a.stampila.empty()) {
        defs->zone_addParItems = Copie(a.stampila);
        if (defs->zone_addParItems == nullptr) return APIERR_OUTOFMEMORY;
    }
    if (tip == API_ProfileID && !a.forma.empty()) {
        defs->profile_shapeItems = Copie(a.forma);
        if (defs->profile_shapeItems == nullptr) return APIERR_OUTOFMEMORY;
    }
    return NoError;
}

}  // namespace

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute) {
    if (attribute == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Attribute_Get"); err != NoError) return err;
    const Atribut* a = GasesteAtribut(attribute->header.typeID, attribute->header.index);
    if (a == nullptr) return APIERR_NOTFOUND;
    Completeaza(*a, attribute);
    return NoError;
}

// The result is cleared before the lookup, so APIERR_NOTFOUND leaves every pointer null. Whatever
// defs held before is overwritten, not released.
GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs) {
    if (defs == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Attribute_GetDefExt"); err != NoError) return err;
    *defs = API_AttributeDefExt{};
    const Atribut* a = GasesteAtribut(typeID, index);
    if (a == nullptr) return APIERR_NOTFOUND;
    return DefinitiiExt(*a, defs);
}

// Sets only the fields that the attribute's type and lists call for and leaves the others as they
// were, so defs must come in cleared. When an allocation fails, the lists copied earlier stay in
// defs for the caller to dispose of.
GSErrCode gazda::DefinitiiExt(const Atribut& atribut, API_AttributeDefExt* defs) {
    const Atribut* a = &atribut;
    const API_AttrTypeID typeID = a->rec.header.typeID;
    if (typeID == API_CompWallID && !a->straturi.empty()) {
        defs->cwall_compItems = BMAllocateTypedHandle<API_CWallComponent>(a->straturi.size());
        if (defs->cwall_compItems == nullptr) return APIERR_OUTOFMEMORY;
        std::memcpy(*defs->cwall_compItems, a->straturi.data(), a->straturi.size() * sizeof(API_CWallComponent));
    }
    if (typeID == API_PenTableID && !a->creioane.empty())
        defs->penItems = new GS::Array<API_Pen>(a->creioane.begin(), a->creioane.end());
    // There is no test for an empty list here: a dashed line without dashes gets an empty handle,
    // other line types a null one.
    if (typeID == API_LinetypeID && a->rec.linetype.type == APILine_DashedLine) {
        defs->ltype_dashItems = Copie(a->liniute);
        if (defs->ltype_dashItems == nullptr) return APIERR_OUTOFMEMORY;
    }
    // A layer combination gets a table even when it holds no states; the stored keys are plain
    // numbers and are wrapped as indices here.
    if (typeID == API_LayerCombID) {
        defs->layer_statItems = new API_LayerStatTable;
        for (const auto& [strat, stare] : a->stari) defs->layer_statItems->Put(API_AttributeIndex{strat}, stare);
    }
    if (typeID == API_FilltypeID && !a->model.empty()) {
        defs->fill_lineItems = Copie(a->model);
        if (defs->fill_lineItems == nullptr) return APIERR_OUTOFMEMORY;
    }
    if (typeID == API_FilltypeID && !a->lungimiModel.empty()) {
        defs->fill_lineLength = Copie(a->lungimiModel);
        if (defs->fill_lineLength == nullptr) return APIERR_OUTOFMEMORY;
    }
    return DefinitiiConstructii(*a, defs);
}

GSErrCode ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs) {
    if (defs == nullptr) return NoError;
    if (defs->cwall_compItems != nullptr) BMKillTypedHandle(defs->cwall_compItems);
    if (defs->ltype_dashItems != nullptr) BMKillTypedHandle(defs->ltype_dashItems);
    if (defs->fill_lineItems != nullptr) BMKillTypedHandle(defs->fill_lineItems);
    if (defs->cwall_compLItems != nullptr) BMKillTypedHandle(defs->cwall_compLItems);
    if (defs->zone_addParItems != nullptr) BMKillTypedHandle(defs->zone_addParItems);
    if (defs->profile_shapeItems != nullptr) BMKillTypedHandle(defs->profile_shapeItems);
    if (defs->fill_lineLength != nullptr) BMKillTypedHandle(defs->fill_lineLength);
    // These two were made with new, not as handles, so they need delete, which accepts null.
    // Resetting them keeps a second call from deleting them again.
    delete defs->penItems;
    defs->penItems = nullptr;
    delete defs->layer_statItems;
    defs->layer_statItems = nullptr;
    return NoError;
}

GSErrCode ACAPI_Attribute_GetAttributesByType(API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes) {
    if (GSErrCode err = Intrare("ACAPI_Attribute_GetAttributesByType"); err != NoError) return err;
    attributes.Clear();
    // Looked up with find because operator[] would add an empty list to the model for a type it
    // lacks; such a type gives an empty array and NoError.
    auto it = P().atribute.find(typeID);
    if (it == P().atribute.end()) return NoError;
    for (const auto& a : it->second) {
        // A fresh record brings no string to fill, so the name comes back only in header.name, cut
        // if it is too long.
        API_Attribute r{};
        Completeaza(a, &r);
        attributes.Push(r);
    }
    return NoError;
}
