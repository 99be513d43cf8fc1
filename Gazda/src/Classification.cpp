#include "Classification.hpp"

#include "Model.hpp"

using namespace gazda;

namespace {

void Articolele(const API_Guid& sistem, const API_Guid& parinte, GS::Array<API_ClassificationItem>& items) {
    items.Clear();
    for (const auto& a : P().articole)
        if (a.sistem == sistem && a.parinte == parinte) items.Push(a.item);
}

}  // namespace

GSErrCode ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystems"); err != NoError) return err;
    systems.Clear();
    for (const auto& s : P().sisteme) systems.Push(s);
    return NoError;
}

GSErrCode ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                GS::Array<API_ClassificationItem>& items) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystemRootItems", &systemGuid); err != NoError) return err;
    for (const auto& s : P().sisteme)
        if (s.guid == systemGuid) {
            Articolele(systemGuid, APINULLGuid, items);
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationItemChildren(const API_Guid& itemGuid, GS::Array<API_ClassificationItem>& children) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationItemChildren", &itemGuid); err != NoError) return err;
    for (const auto& a : P().articole)
        if (a.item.guid == itemGuid) {
            Articolele(a.sistem, itemGuid, children);
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationSystem(API_ClassificationSystem& system) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationSystem", &system.guid); err != NoError) return err;
    for (const auto& s : P().sisteme)
        if (s.guid == system.guid) {
            system = s;
            return NoError;
        }
    return APIERR_NOTFOUND;
}

GSErrCode ACAPI_Classification_GetClassificationItem(API_ClassificationItem& item) {
    if (GSErrCode err = Intrare("ACAPI_Classification_GetClassificationItem", &item.guid); err != NoError) return err;
    for (const auto& a : P().articole)
        if (a.item.guid == item.guid) {
            item = a.item;
            return NoError;
        }
    return APIERR_NOTFOUND;
}

