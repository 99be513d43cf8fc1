// What an element holds beside its record: one classification item per system and its property
// values, read back, offered by class, and taken back by Undo with the element.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"

namespace {

API_Guid G(const char* t) { return GS::Guid(t).ToAPIGuid(); }

const API_Guid kZona = G("00000000-0000-0000-0000-000000000001");
const API_Guid kSistemA = G("A0000000-0000-0000-0000-000000000000");
const API_Guid kSistemB = G("B0000000-0000-0000-0000-000000000000");
const API_Guid kCamera = G("A0000000-0000-0000-0000-000000000001");
const API_Guid kBaie = G("A0000000-0000-0000-0000-000000000002");  // a child of kCamera
const API_Guid kSpatiu = G("B0000000-0000-0000-0000-000000000001");
const API_Guid kFoc = G("F0000000-0000-0000-0000-000000000001");      // text, for every element
const API_Guid kFaianta = G("F0000000-0000-0000-0000-000000000002");  // real, for bathrooms only

const char* kProiect = R"({"format":"gazda",
    "clasificari":[
        {"guid":"A0000000-0000-0000-0000-000000000000","nume":"A","articole":[
            {"guid":"A0000000-0000-0000-0000-000000000001","id":"Camera","copii":[
                {"guid":"A0000000-0000-0000-0000-000000000002","id":"Baie"}]}]},
        {"guid":"B0000000-0000-0000-0000-000000000000","nume":"B","articole":[
            {"guid":"B0000000-0000-0000-0000-000000000001","id":"Spatiu"}]}],
    "proprietati":[
        {"guid":"F0000000-0000-0000-0000-000000000001","nume":"Foc","tip":"text"},
        {"guid":"F0000000-0000-0000-0000-000000000002","nume":"Faianta","tip":"real","toate":false,
         "clase":["A0000000-0000-0000-0000-000000000002"]}],
    "elemente":[{"tip":"zone","guid":"00000000-0000-0000-0000-000000000001","manual":true,"roomName":"Z",
                 "poligon":{"puncte":[[0,0],[4,0],[4,4],[0,4],[0,0]]}}]})";

class DateElement : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        ASSERT_EQ(gazda::control::IncarcaProiectDinText(kProiect), NoError);
    }
    static GSErrCode InPas(const std::function<GSErrCode()>& f) { return ACAPI_CallUndoableCommand(GS::UniString("proba"), f); }
    static std::vector<std::pair<API_Guid, API_Guid>> Clase(const API_Guid& g) {
        GS::Array<GS::Pair<API_Guid, API_Guid>> perechi;
        EXPECT_EQ(ACAPI_Element_GetClassificationItems(g, perechi), NoError);
        std::vector<std::pair<API_Guid, API_Guid>> r;
        for (const auto& p : perechi) r.emplace_back(p.first, p.second);
        return r;
    }
    // The definitions offered to the element, by name, and the values it holds ("Foc=EI 60").
    static std::vector<std::string> Valori(const API_Guid& g) {
        GS::Array<API_PropertyDefinition> definitii;
        GS::Array<API_Property> valori;
        EXPECT_EQ(ACAPI_Element_GetPropertyDefinitions(g, API_PropertyDefinitionFilter_UserDefined, definitii), NoError);
        EXPECT_EQ(ACAPI_Element_GetPropertyValues(g, definitii, valori), NoError);
        std::vector<std::string> r;
        for (const API_Property& p : valori) {
            GS::UniString text;
            ACAPI_Property_GetPropertyValueString(p, &text);
            const bool are = p.value.variantStatus == API_VariantStatusNormal && !p.isDefault;
            r.push_back(p.definition.name.ToUtf8() + (are ? "=" + text.ToUtf8() : ""));
        }
        return r;
    }
    static API_Property Valoare(const API_Guid& definitie, API_VariantType tip) {
        API_Property p;
        p.definition.guid = definitie;
        p.definition.valueType = p.value.singleVariant.type = tip;
        p.value.variantStatus = API_VariantStatusNormal;
        return p;
    }
};

// One item per system: a class of a system the element has replaces it; another system's adds.
// A property kept for a class is offered once the element has it.
TEST_F(DateElement, OClasaPeSistemSiProprietatiPeClasa) {
    EXPECT_EQ(ACAPI_Element_AddClassificationItem(kZona, kCamera), APIERR_NOUNDOSCOPE);
    EXPECT_EQ(InPas([] { return ACAPI_Element_AddClassificationItem(kZona, G("A0000000-0000-0000-0000-0000000000FF")); }),
              APIERR_BADID);
    EXPECT_EQ(Valori(kZona), (std::vector<std::string>{"Foc"}));
    ASSERT_EQ(InPas([] { return ACAPI_Element_AddClassificationItem(kZona, kCamera); }), NoError);
    ASSERT_EQ(InPas([] { return ACAPI_Element_AddClassificationItem(kZona, kSpatiu); }), NoError);
    ASSERT_EQ(InPas([] { return ACAPI_Element_AddClassificationItem(kZona, kBaie); }), NoError);
    EXPECT_EQ(Clase(kZona), (std::vector<std::pair<API_Guid, API_Guid>>{{kSistemB, kSpatiu}, {kSistemA, kBaie}}));
    EXPECT_EQ(Valori(kZona), (std::vector<std::string>{"Foc", "Faianta"}));
}

// A value of the definition's type is kept and read back as the element's own; another type or an
// unknown definition is refused. Undo takes a value back, and brings a deleted element back with
// its classes and values; an element made anew holds none.
TEST_F(DateElement, ValorileSeCitescSiRevinCuUndo) {
    API_Property foc = Valoare(kFoc, API_PropertyStringValueType);
    foc.value.singleVariant.uniStringValue = GS::UniString("EI 60");
    API_Property gresit = Valoare(kFoc, API_PropertyRealValueType);
    EXPECT_EQ(InPas([&] { return ACAPI_Element_SetProperty(kZona, gresit); }), APIERR_BADPARAMETERS);
    EXPECT_EQ(InPas([&] {
                  return ACAPI_Element_SetProperty(
                      kZona, Valoare(G("F0000000-0000-0000-0000-0000000000FF"), API_PropertyStringValueType));
              }),
              APIERR_BADID);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_AddClassificationItem(kZona, kCamera); }), NoError);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_SetProperty(kZona, foc); }), NoError);
    const std::string model = gazda::control::ProiectCaText();
    foc.value.singleVariant.uniStringValue = GS::UniString("EI 90");
    ASSERT_EQ(InPas([&] { return ACAPI_Element_SetProperty(kZona, foc); }), NoError);
    EXPECT_EQ(Valori(kZona), (std::vector<std::string>{"Foc=EI 90"}));
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Valori(kZona), (std::vector<std::string>{"Foc=EI 60"}));

    GS::Array<API_Guid> zona;
    zona.Push(kZona);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Delete(zona); }), NoError);
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(Clase(kZona), (std::vector<std::pair<API_Guid, API_Guid>>{{kSistemA, kCamera}}));
    EXPECT_EQ(Valori(kZona), (std::vector<std::string>{"Foc=EI 60"}));
    EXPECT_EQ(gazda::control::ProiectCaText(), model);

    API_Element e{};
    e.header.guid = kZona;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(kZona, &memo, APIMemoMask_Polygon), NoError);
    ASSERT_EQ(InPas([&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_TRUE(Clase(e.header.guid).empty());
    EXPECT_EQ(Valori(e.header.guid), (std::vector<std::string>{"Foc"}));
}

}  // namespace
