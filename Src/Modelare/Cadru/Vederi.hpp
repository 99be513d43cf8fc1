// Views named by a request ("vedere"): an id from the navigator, or a kind with a name or a story;
// and the release of what Archicad hands out with a view's saved settings.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"

namespace modelare {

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

}  // namespace modelare

namespace compat {

// Releases the three blocks Archicad gives with a view's saved settings (model view options,
// layer states, pen table) and leaves their pointers empty; call it after every read of them.
void ElibereazaVedere(API_NavigatorView* vedere);  // fir principal
// Moves the item, with what lies below it, under `parinte` right after `frate` (the null GUID:
// first); the host's code.
GSErrCode MutaInViewMap(const API_Guid& item, const API_Guid& parinte, const API_Guid& frate);  // fir principal

}  // namespace compat
