/*
 * Turns a JSON request into a text element or a label, each in two passes that hand nothing to
 * each other but the request. Pregateste parses it and writes the story and the proposal's
 * sentence into the Op, leaving the model alone; Aplica parses it again and makes the element.
 * Both passes go through the same Citeste, whose string is empty on success and otherwise the
 * refusal shown to the user. Aplica starts from the tool's defaults, overwrites what the request
 * gives and leaves the new GUID in op->create.
 */
#include "Modelare/Text.hpp"

#include <algorithm>
#include <cmath>

#include "Etaje.hpp"
#include "Memo.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

// In bytes, as std::string counts them.
constexpr std::size_t kTextMaxim = 4000;
constexpr const char* kMarime = "`marime` e înălțimea literei în mm pe hârtie, între 0,5 și 50";

// The element and memo of a tool's defaults; the memo is released when it goes.
struct Nou {
    API_Element e{};
    API_ElementMemo memo{};
    Nou() = default;
    // A copy would hold the same memo handles, and both destructors would dispose them.
    Nou(const Nou&) = delete;
    Nou& operator=(const Nou&) = delete;
    ~Nou() { ACAPI_DisposeElemMemoHdls(&memo); }

    // The type goes in first: the host reads from the header which tool's defaults to give. What
    // the caller doesn't set afterwards stays as the tool has it.
    GSErrCode Implicit(API_ElemTypeID tip) {
        e.header.type = ElemType(tip);
        return ACAPI_Element_GetDefaults(&e, &memo);
    }
    // Makes the element; on success its GUID goes to the operation.
    std::string Creeaza(Op* op) {
        // The host writes the new element's GUID into `e.header`, so it is read after the call and
        // only on success.
        GSErrCode err = ACAPI_Element_Create(&e, &memo);
        if (err != NoError) return Cod(err);
        op->create.push_back(e.header.guid);
        return "";
    }
};

// `text` without its carriage returns: a text of only those is as empty as none.
std::string CitesteTextul(const rapidjson::Value& operatie, std::string* out, bool obligatoriu) {
    *out = raspuns::TextIntreg(operatie, "text");
    // Tested before the carriage returns go, so they count too: 3999 plain letters and two `\r`
    // are refused.
    if (out->size() > kTextMaxim) return "`text` are peste 4000 de caractere";
    out->erase(std::remove(out->begin(), out->end(), '\r'), out->end());
    if (out->empty() && obligatoriu) return "dai `text` (rândurile se despart cu \\n)";
    return "";
}

// With no `marime` the caller's 0 stays, which later means the tool's own size; a given one is at
// least 0.5, so the two can't be confused.
std::string CitesteMarimea(const rapidjson::Value& operatie, double* marime) {
    if (!raspuns::Are(operatie, "marime")) return "";
    if (!raspuns::NumarIntre(operatie, "marime", 0.5, 50, marime)) return kMarime;
    return "";
}

// The first line, cut to 57 bytes and "..." past 60 without splitting a character, in quotes,
// and how many lines follow it.
std::string Scurt(const std::string& text) {
    std::string primul = text.substr(0, text.find('\n'));
    if (primul.size() > 60) {
        // Byte 57 is the first one cut off. If it continues a character, the cut moves back to
        // where that character starts: an "ă" on bytes 56 and 57 brings n to 56 and is left out
        // whole.
        std::size_t n = 57;
        while (n > 0 && (static_cast<unsigned char>(primul[n]) & 0xC0) == 0x80) --n;
        primul = primul.substr(0, n) + "...";
    }
    // Newlines at the end start no visible line, so they go before the count: "A\nB\n\n" has one
    // line after the first, not three.
    std::string rest = text;
    while (!rest.empty() && rest.back() == '\n') rest.pop_back();
    auto linii = std::count(rest.begin(), rest.end(), '\n');
    std::string r = raspuns::Ghilimele(primul);
    if (linii >= 1) r += " (+" + std::to_string(linii) + (linii == 1 ? " rând" : " rânduri") + ", un singur element)";
    return r;
}

std::string Loc(const API_Coord& p) {
    return "(" + raspuns::MetriCuVirgula(p.x, 2) + "; " + raspuns::MetriCuVirgula(p.y, 2) + ")";
}

}  // namespace

namespace text {

namespace {

struct Cerere {
    std::string text;
    API_Coord punct{};
    double marime = 0;
    // Degrees, as the request gives them; Aplica turns them into radians.
    double unghi = 0;
    Int16 etaj = 0;
};

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = CitesteTextul(operatie, &c->text, true); !r.empty()) return r;
    if (std::string r = raspuns::PunctInMetri(operatie, "punct", &c->punct); !r.empty()) return r;
    if (std::string r = CitesteMarimea(operatie, &c->marime); !r.empty()) return r;
    // The number is read before its range is tested, so abs sees the new value; -360 and 360
    // themselves pass.
    if (raspuns::Are(operatie, "unghi") && (!raspuns::NumarFinit(operatie, "unghi", &c->unghi) || std::abs(c->unghi) > 360))
        return "`unghi` e în grade, între -360 și 360";
    return etaje::CerutInt32SauActiv(operatie, c->etaj);
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->etaj = c.etaj;
    op->propunere = "Text " + Scurt(c.text) + " pe etajul " + std::to_string(c.etaj) + ", la " + Loc(c.punct);
    if (c.marime > 0) op->propunere += ", " + raspuns::MetriCuVirgula(c.marime, 2) + " mm";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // Holds the memo for the rest of the function, so each return below releases it, a failed
    // Implicit included.
    Nou n;
    if (GSErrCode err = n.Implicit(API_TextID); err != NoError) return Cod(err);
    API_TextType& t = n.e.text;
    t.head.floorInd = c.etaj;
    t.loc = c.punct;
    // The host wants radians: 90 becomes about 1.5708.
    t.angle = c.unghi * M_PI / 180.0;
    if (c.marime > 0) t.size = c.marime;
    memo::ContinutText(&n.memo, c.text, &t);
    return n.Creeaza(op);
}

}  // namespace text

namespace eticheta {

namespace {

struct Cerere {
    API_Elem_Head cap{};
    std::string text;
    API_Coord punct{};
    // A flag of its own, since (0, 0) is a place the user may ask for.
    bool arePunct = false;
    double marime = 0;
};

// Looks the element up in the model on both passes, so one deleted after the proposal is refused
// in Aplica too. The text may be empty here, unlike in the "text" operation.
std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    std::string guid = raspuns::TextIntreg(operatie, "guid");
    if (guid.empty()) return "dai `guid`-ul elementului etichetat";
    API_Element e{};
    if (!ElementulDupaGuid(guid, &e)) return "elementul " + guid + " nu există în model";
    c->cap = e.header;
    if (std::string r = CitesteTextul(operatie, &c->text, false); !r.empty()) return r;
    if (std::string r = CitesteMarimea(operatie, &c->marime); !r.empty()) return r;
    if (raspuns::Membru(operatie, "punct") != nullptr) {
        if (std::string r = raspuns::PunctInMetri(operatie, "punct", &c->punct); !r.empty()) return r;
        c->arePunct = true;
    }
    return "";
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // A label has no story argument: it goes on the story of its element, here and in Aplica.
    op->etaj = c.cap.floorInd;
    std::string id = raspuns::GuidText(c.cap.guid).substr(0, 8);
    op->propunere = std::string("Etichetă pe ") + NumeTip(c.cap.type.typeID) + " " + id;
    op->propunere += c.text.empty() ? " (conținutul din unealta Label)" : ": " + Scurt(c.text);
    op->propunere += c.arePunct ? ", textul la " + Loc(c.punct) : ", unde o pune Archicad";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Nou n;
    if (GSErrCode err = n.Implicit(API_LabelID); err != NoError) return Cod(err);
    API_LabelType& l = n.e.label;
    l.head.floorInd = c.cap.floorInd;
    l.parentType = c.cap.type;
    l.parent = c.cap.guid;
    // the leader starts in the middle of the element; when its box cannot be had, where the tool says
    if (API_Box3D b{}; ACAPI_Element_CalcBounds(&c.cap, &b) == NoError)
        l.begC = API_Coord{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    l.createAtDefaultPosition = !c.arePunct;
    // The leader's bend and its end share the given place, so nothing is drawn between them.
    if (c.arePunct) l.midC = l.endC = c.punct;
    // Without a text, the label class and content of the tool's defaults stay as they are.
    if (!c.text.empty()) {
        l.labelClass = APILblClass_Text;
        if (c.marime > 0) l.text.size = c.marime;
        memo::ContinutText(&n.memo, c.text, &l.text);
        l.hasOwnText = true;
    }
    return n.Creeaza(op);
}

}  // namespace eticheta

}  // namespace modelare
