// Views named by a request ("vedere"): an id from the navigator, or a kind with a name or a story;
// the word for a view's kind and the name a view is shown by.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace navigator {

// The word a request uses under "tip" for the kind of view: "etaj", "sectiune", "detaliu",
// "fatada", "fatada_interioara", "foaie_lucru", "document_3d"; "" for any other item.
std::string Tip(API_NavigatorItemTypeID tip);  // orice fir
// "1 Parter": the item's ID, a blank and its name; the name alone when it has no ID.
std::string NumeVedere(const API_NavigatorItem& item);  // orice fir
// The one view that the member "vedere" of the operation names, into `*vedere`; "" or the refusal.
// The maps are read afresh on every call, so a view made earlier in the request is found. What it
// found is noted as read ("vederea sectiune „S-1”": its GUID, "lipsă" or "mai multe").
std::string Vederea(const rapidjson::Value& operatie, API_NavigatorItem* vedere);  // fir principal
// The View Map view named exactly `nume`, noted as read ("vederea „nume” din View Map"); false when none.
bool VedereaDinViewMap(const std::string& nume, API_NavigatorItem* vedere);  // fir principal

}  // namespace navigator
