/*
 * Keeps the hotlink nodes of the project and reads the story range of the files they point to.
 * Both API calls accept only module nodes with a local file as source. Asking for story
 * information parses the source file as JSON and fills the node, while creating a node stores the
 * range already in it without opening the file. A caller who wants the real range therefore asks
 * for it first.
 */
#include "Hotlink.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// The stories of a project file of this host: from the lowest to the highest index. A file that
// cannot be read gives APIERR_NOTFOUND, one of another format APIERR_BADPARAMETERS, one written
// by a newer Archicad APIERR_REFUSED.
GSErrCode EtajeleSursei(const std::string& cale, API_HotlinkStoryInfo* info) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) return APIERR_NOTFOUND;
    std::stringstream s;
    s << f.rdbuf();
    rapidjson::Document d;
    d.Parse(s.str().c_str(), s.str().size());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("format") || !d["format"].IsString() ||
        std::string(d["format"].GetString()) != "gazda")
        return APIERR_BADPARAMETERS;
    // A file without a whole-number version passes this check and is read like the rest.
    if (d.HasMember("versiune") && d["versiune"].IsInt() && d["versiune"].GetInt() > 29) return APIERR_REFUSED;
    *info = API_HotlinkStoryInfo{0, 0, 1};
    // A file that lists no usable story still succeeds, with the single story 0 set just above.
    if (!d.HasMember("etaje") || !d["etaje"].IsArray()) return NoError;
    std::vector<int> indici;
    for (const auto& e : d["etaje"].GetArray())
        if (e.IsObject() && e.HasMember("index") && e["index"].IsInt()) indici.push_back(e["index"].GetInt());
    if (indici.empty()) return NoError;
    // The third value is the number of entries, not the width of the range: indices -1, 0 and 2
    // give -1, 2 and 3.
    const auto [mic, mare] = std::minmax_element(indici.begin(), indici.end());
    *info = API_HotlinkStoryInfo{static_cast<Int16>(*mic), static_cast<Int16>(*mare), static_cast<Int16>(indici.size())};
    return NoError;
}

// Both API calls run this before they dereference the node or its source location.
bool NodBun(const API_HotlinkNode* node) {
    return node != nullptr && node->type == APIHotlink_Module && node->sourceType == APIHotlink_LocalFile &&
           node->sourceLocation != nullptr;
}

}  // namespace

GSErrCode ACAPI_Hotlink_GetHotlinkStoryInfo(API_HotlinkNode* node) {
    if (!NodBun(node)) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Hotlink_GetHotlinkStoryInfo"); err != NoError) return err;
    return EtajeleSursei(node->sourceLocation->Path().ToUtf8(), &node->storyInfo);
}

GSErrCode ACAPI_Hotlink_CreateHotlinkNode(API_HotlinkNode* node) {
    if (!NodBun(node)) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Hotlink_CreateHotlinkNode"); err != NoError) return err;
    if (!InPas()) return APIERR_NOUNDOSCOPE;
    NodHotlink n;
    n.guid = GS::Guid::Generate().ToAPIGuid();
    n.sursa = node->sourceLocation->Path();
    // The name ends at the first zero or after 256 characters, so a buffer filled to the end
    // without a terminator is not read past.
    n.nume = GS::UniString(std::u16string(node->name, std::find(node->name, node->name + 256, u'\0')));
    n.primulEtaj = node->storyInfo.firstStory;
    n.ultimulEtaj = node->storyInfo.lastStory;
    P().hotlinkuri.push_back(n);
    node->guid = n.guid;
    // The undo step finds the node by guid, so it does not matter whether other nodes were added
    // or removed meanwhile.
    Noteaza([g = n.guid] {
        auto& h = P().hotlinkuri;
        h.erase(std::remove_if(h.begin(), h.end(), [&](const NodHotlink& x) { return x.guid == g; }), h.end());
    });
    return NoError;
}

namespace gazda {

// The pointer leads into the model's vector and holds only until that list changes; null means no
// such node.
const NodHotlink* GasesteNodHotlink(const API_Guid& g) {
    for (const NodHotlink& n : P().hotlinkuri)
        if (n.guid == g) return &n;
    return nullptr;
}

namespace control {

std::vector<Modul> Module() {
    std::vector<Modul> r;
    for (const NodHotlink& n : P().hotlinkuri)
        r.push_back(Modul{n.guid, n.sursa.ToUtf8(), n.nume.ToUtf8(), n.primulEtaj, n.ultimulEtaj});
    return r;
}

}  // namespace control
}  // namespace gazda
