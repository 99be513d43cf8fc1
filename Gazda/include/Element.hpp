// Reading and changing elements of the current database.
#pragma once

#include "Classification.hpp"
#include "ElementTypes.hpp"

GSErrCode ACAPI_Element_GetElemList(const API_ElemType& type, GS::Array<API_Guid>* elemList, Int32 filterBits = 0,
                                    const API_Guid& criterionGuid = APINULLGuid);
GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elementHead, UInt32 flags = 0);
// API_Element is a union: after the call read only the member that matches header.type.typeID. The
// header itself is readable for every type, since each record starts with it.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 flags = 0);
// The mask is an OR of APIMemoMask bits: outline and edge trims are 1 | 8 = 9.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask);
// The memo holds raw handles and pointers, so a plain copy of the struct shares them; dispose of
// one copy only.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
GSErrCode ACAPI_DisposeParagraphsHdl(API_ParagraphType*** paragraphs);
GSErrCode ACAPI_Element_CalcBounds(const API_Elem_Head* elementHead, API_Box3D* box3D);
// API_Quantities only carries pointers: aim them at live storage before calling.
GSErrCode ACAPI_Element_GetQuantities(const API_Guid& guid, const API_QuantityPar* params, API_Quantities* quantities,
                                      const API_QuantitiesMask* mask);
GSErrCode ACAPI_Element_GetMoreQuantities(const GS::Array<API_Guid>* elemGuids, const API_QuantityPar* params,
                                          GS::Array<API_Quantities>* quantities, const API_QuantitiesMask* mask);
// relData is untyped, so the compiler can't catch a wrong record; for a door's zones pass
// API_ZoneID with an API_DoorRelation.
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, API_ElemTypeID otherID, void* relData);
GSErrCode ACAPI_Element_GetElementInfoString(const API_Guid* guid, GS::UniString* infoString);
GSErrCode ACAPI_Element_GetClassificationItems(const API_Guid& elemGuid,
                                               GS::Array<GS::Pair<API_Guid, API_Guid>>& systemItemPairs);
GSErrCode ACAPI_Element_GetPropertyDefinitions(const API_Guid& elemGuid, API_PropertyDefinitionFilter filter,
                                               GS::Array<API_PropertyDefinition>& propertyDefinitions);
// Takes definitions such as those listed by ACAPI_Element_GetPropertyDefinitions.
GSErrCode ACAPI_Element_GetPropertyValues(const API_Guid& elemGuid, const GS::Array<API_PropertyDefinition>& propertyDefinitions,
                                          GS::Array<API_Property>& properties);
GSErrCode ACAPI_Property_GetPropertyValueString(const API_Property& property, GS::UniString* propertyValueString);
