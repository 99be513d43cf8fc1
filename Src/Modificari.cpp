/*
 * Carries out a JSON list of changes on the open Archicad project in two passes: a preparation
 * that reads the model, checks the operations and describes them in a sentence, then an
 * application that makes the API calls. Modifica drives both and chooses how consent is obtained:
 * an approved proposal, a covering plan, a new chat proposal or a dialog. The Operatie records
 * carry the state between the passes; the application writes guids and warnings back into them and
 * the reply is built from them. A refusal in preparation throws before anything is applied, while
 * a failure in application becomes an error line and the remaining operations still run.
 */
#include "Modificari.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Acord.hpp"
#include "Modelare/Argumente.hpp"
#include "Actiuni.hpp"
#include "Atribute.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Modelare/Paza.hpp"
#include "Plan.hpp"
#include "Platforma.hpp"
#include "Setari/Comun.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace modificari {

namespace {

constexpr double kPragColt = 0.01;  // corners closer than this are one corner
// In metres, on either side of the origin. Puncte takes a larger coordinate as a sign that the
// caller did not send metres.
constexpr double kCoordonataMaxima = 100000;
// Compared after repeated corners and the closing point have been dropped, so a closed list of 201
// points still fits.
constexpr std::size_t kColturiMaxime = 200;

// Returns null both for a missing key and for a value that is not an object; RapidJSON asserts
// when FindMember is called on a non-object. The pointer leads into `v`, so it is good only while
// that document stays unchanged.
const rapidjson::Value* Membru(const rapidjson::Value& v, const char* cheie) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(cheie);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

// The project's stories, released when it goes.
struct Etaje {
    API_StoryInfo info{};
    // Must stay declared after `info`: members are initialised in declaration order, and this call
    // fills `info`. With the two swapped, `info{}` would run last and wipe the handle just
    // received.
    GSErrCode err = ACAPI_ProjectSetting_GetStorySettings(&info);
    Etaje() = default;
    // A copy would hold the same story handle, and the two destructors would free it twice.
    Etaje(const Etaje&) = delete;
    Etaje& operator=(const Etaje&) = delete;
    ~Etaje() {
        // Archicad allocates the story table and the caller has to free it. The pointer stays null
        // if the call gave no table.
        if (info.data != nullptr) {
            GSHandle h = reinterpret_cast<GSHandle>(info.data);
            BMKillHandle(&h);
        }
    }
    bool Date() const { return err == NoError && info.data != nullptr; }
    // Story indices may be negative, while the table starts at 0, hence the subtraction: with
    // firstStory -1, index 1 is entry 2. The pointer leads into the handle, so it must not outlive
    // this Etaje.
    const API_StoryType* Cu(Int16 index) const {
        if (!Date() || index < info.firstStory || index > info.lastStory) return nullptr;
        return &(*info.data)[index - info.firstStory];
    }
};

bool Aproape(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y) < kPragColt; }

// One corner, [x, y, …] or {"x", "y"}.
bool Colt(const rapidjson::Value& p, API_Coord* c) {
    // Elements after the first two are ignored, so [x, y, z] is accepted too. When the corner is
    // refused, `*c` keeps its old value.
    if (p.IsArray() && p.Size() >= 2 && p[0].IsNumber() && p[1].IsNumber()) {
        *c = API_Coord{p[0].GetDouble(), p[1].GetDouble()};
        return true;
    }
    // A malformed array also arrives here; Membru returns null for a non-object, so it ends as a
    // refusal.
    const rapidjson::Value* x = Membru(p, "x");
    const rapidjson::Value* y = Membru(p, "y");
    if (x == nullptr || y == nullptr || !x->IsNumber() || !y->IsNumber()) return false;
    *c = API_Coord{x->GetDouble(), y->GetDouble()};
    return true;
}

}  // namespace

// Meant for failures: NoError would fall into the default branch and read as "cod 0", which is why
// Rezultat tests for success first.
std::string Cod(GSErrCode cod) {
    switch (cod) {
        case APIERR_NAMEINUSE:
            return "există deja un atribut cu numele ăsta";
        case APIERR_LAYERLOCKED:
            return "elementul e pe un strat BLOCAT: deblochează stratul (operația `strat`, `blocat`: false) sau comută pe "
                   "o combinație de straturi în care e deblocat";
        case APIERR_LAYERHIDDEN:
            return "elementul e pe un strat ASCUNS: arată stratul (operația `strat`, `ascuns`: false) sau comută "
                   "combinația de straturi";
        case APIERR_NOTRESERVED:
            return "elementul nu e rezervat de tine (Teamwork)";
        case APIERR_NOACCESS:
            return "n-ai drept să schimbi asta în proiect (Teamwork: rezervă-l sau cere dreptul)";
        default:
            return "cod " + std::to_string(cod);
    }
}

std::string Utf8(const GS::UniString& s) { return raspuns::Utf8(s); }

// A missing key, a value that is not a string and an empty string all give the same empty result,
// so callers that must tell them apart look the member up themselves. The explicit length keeps
// text with an embedded zero byte whole.
std::string Text(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsString()) return {};
    return std::string(m->GetString(), m->GetStringLength());
}

// A number sent as text, such as "2", is not converted: it yields `implicit`, just like a missing
// key.
double Num(const rapidjson::Value& v, const char* cheie, double implicit) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && m->IsNumber() ? m->GetDouble() : implicit;
}

std::string Metri(double x) {
    // As "%.2f" writes it, whatever the C locale says about the decimal point.
    char buf[400];
    // The buffer covers the longest case: the largest double has 309 digits before the point, and
    // with sign, point and two decimals that makes 313 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the string is cut at `r.ptr`.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

// Lowers ASCII letters alone; the bytes of UTF-8 letters pass unchanged. In a comparison "ARIE"
// equals "arie", but "Ș" and "ș" still differ.
std::string Mic(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Gives the definite form because the callers put the word straight before a shortened guid in a
// sentence shown to the user.
std::string NumeElement(API_ElemTypeID tip) {
    switch (tip) {
        case API_WallID:
            return "peretele";
        case API_ColumnID:
            return "stâlpul";
        case API_BeamID:
            return "grinda";
        case API_WindowID:
            return "fereastra";
        case API_DoorID:
            return "ușa";
        case API_ObjectID:
            return "obiectul";
        case API_SlabID:
            return "placa";
        case API_RoofID:
            return "acoperișul";
        case API_ZoneID:
            return "încăperea";
        case API_StairID:
            return "scara";
        default:
            return "elementul";
    }
}

// The first eight characters are the first group of the guid's text. They are for reading in
// sentences; an element cannot be looked up by them.
std::string Scurt(const API_Guid& g) { return Utf8(GS::Guid(g).ToUniString()).substr(0, 8) + "…"; }

std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    // Archicad writes the name through this pointer, so `nume` has to be alive during the call.
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return "?";
    return "„" + Utf8(nume) + "”";
}

// Returns an empty text when the story exists, otherwise the refusal. Without an integer `etaj`
// the active story is taken. A request for 70000 is refused under its own number; a plain cast to
// 16 bits would have turned it into story 4464.
std::string Etajul(const rapidjson::Value& v, Int16* etaj) {
    Etaje etaje;
    // A story index only counts as an integer; it is checked before it is narrowed to 16 bits.
    long long cerut = etaje.err == NoError ? etaje.info.actStory : 0;
    const rapidjson::Value* m = Membru(v, "etaj");
    std::string text;
    if (m != nullptr && m->IsInt64()) {
        cerut = m->GetInt64();
    } else if (m != nullptr && m->IsUint64()) {
        // An integer above the signed 64-bit range is not an Int64 for RapidJSON. Its digits are
        // kept for the message, and `cerut` gets a value that is sure to fail the range test
        // below.
        text = std::to_string(m->GetUint64());
        cerut = INT64_MAX;
    }
    bool inInt16 = cerut >= INT16_MIN && cerut <= INT16_MAX;
    *etaj = static_cast<Int16>(inInt16 ? cerut : (cerut < 0 ? INT16_MIN : INT16_MAX));
    // The range test comes first because `*etaj` holds a clamped value when the number does not
    // fit, and that value must not be looked up as if it had been asked for.
    if (inInt16 && etaje.Cu(*etaj) != nullptr) return {};
    return "etajul " + (text.empty() ? std::to_string(cerut) : text) + " nu există în model";
}

// Failure shows in the result itself: `exista` is set only once the story has been found, while
// `primul` and `ultimul` are filled whenever the story table could be read.
RezumatEtaj Etaj(Int16 etaj) {
    RezumatEtaj r;
    Etaje etaje;
    if (!etaje.Date()) return r;
    r.primul = etaje.info.firstStory;
    r.ultimul = etaje.info.lastStory;
    const API_StoryType* e = etaje.Cu(etaj);
    if (e == nullptr) return r;
    r.exista = true;
    r.nume = Utf8(GS::UniString(e->uName));
    // The height is the distance to the next story's level: levels 0 and 2.8 give 2.8. The top
    // story has no next one and keeps the default height. The INT16_MAX test stops `etaj + 1` from
    // wrapping to a negative index.
    if (const API_StoryType* urmator = etaj < INT16_MAX ? etaje.Cu(static_cast<Int16>(etaj + 1)) : nullptr)
        r.inaltime = urmator->level - e->level;
    return r;
}

// Appends the cleaned contour to `colturi`; corners already there are neither compared nor
// counted. [[0,0],[4,0],[4,0],[4,3],[0,0]] adds three corners: the repeated (4,0) and the closing
// (0,0) are dropped. After a refusal the vector may hold part of the contour, so the caller should
// discard it.
std::string Puncte(const rapidjson::Value& v, std::vector<API_Coord>* colturi) {
    const rapidjson::Value* lista = Membru(v, "puncte");
    if (lista == nullptr || !lista->IsArray()) return "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]";
    std::size_t inceput = colturi->size();
    for (const auto& p : lista->GetArray()) {
        API_Coord c{};
        if (!Colt(p, &c)) return "un punct nu e [x, y] în metri";
        if (std::abs(c.x) > kCoordonataMaxima || std::abs(c.y) > kCoordonataMaxima) return "coordonatele nu arată a metri";
        // The comparison is with the last corner kept, not the last one read. Of points at 0, 6
        // and 12 mm on a line, the second is dropped and the third kept, being 12 mm from the
        // first.
        if (colturi->size() > inceput && Aproape(colturi->back(), c)) continue;
        colturi->push_back(c);
    }
    std::size_t n = colturi->size() - inceput;
    // The contour is stored open, because PoligonInMemo adds the closing point itself. A closing
    // point left here would give an edge of no length.
    if (n > 1 && Aproape(colturi->back(), (*colturi)[inceput])) {
        colturi->pop_back();
        --n;
    }
    // Tested after the cleaning, so a triangle whose corners nearly coincide is refused as well.
    if (n < 3) return "conturul are nevoie de cel puțin 3 colțuri";
    if (n > kColturiMaxime) return "cel mult " + std::to_string(kColturiMaxime) + " colțuri";
    return {};
}

// Passing the length writes the complete text even if it contains a zero byte.
void Sir(raspuns::Scriitor& w, const std::string& text) { w.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

// ==== Preparing the operations this file knows ===================================================

namespace {

constexpr const char* kNecunoscut =
    " (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, zona, proprietate, muta, dimensiuni, sterge)";

// The kinds that work on one existing element and are prepared here.
bool PeElement(const std::string& tip) {
    // These kinds are dispatched by PeUnElement, whose last branch takes whatever it has not
    // tested for as "proprietate". A kind added here needs its own branch there.
    return tip == "sterge" || tip == "clasificare" || tip == "muta" || tip == "zona" || tip == "proprietate";
}

// Kinds that make new elements: only they take "strat" and "renovare".
bool FaceElementeNoi(const std::string& tip) {
    static const char* const kNoi[] = {"perete", "usa", "fereastra", "stalp", "scara", "placa", "incapere", "grinda",
                                       "acoperis", "invelitoare", "obiect"};
    for (const char* n : kNoi)
        if (tip == n) return true;
    return false;
}

// Prepares a new name, a new number or both. `primul` and `alDoilea` record which of the two was
// given, and the applying Zona writes just those fields.
std::string Zona(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    if (e.header.type.typeID != API_ZoneID) return "elementul nu e o zonă (încăpere)";
    std::string fraza = "Zona " + Utf8(GS::UniString(e.zone.roomNoStr)) + " „" + Utf8(GS::UniString(e.zone.roomName)) + "”:";
    auto nume = op.FindMember("nume");
    if (nume != op.MemberEnd() && nume->value.IsString()) {
        rec->primul = true;
        rec->numeZona = GS::UniString(std::string(nume->value.GetString(), nume->value.GetStringLength()));
        // The limit matches the 255 characters copied when the change is applied, so a name that
        // passes here is not cut there. The length is in characters, not UTF-8 bytes.
        if (rec->numeZona.GetLength() > 255) return "numele e prea lung";
        fraza += " nume → „" + Utf8(rec->numeZona) + "”";
    }
    auto numar = op.FindMember("numar");
    if (numar != op.MemberEnd() && numar->value.IsString()) {
        rec->alDoilea = true;
        rec->numarZona = GS::UniString(std::string(numar->value.GetString(), numar->value.GetStringLength()));
        // Same agreement as for the name: the applying Zona copies at most 31 characters of the
        // number.
        if (rec->numarZona.GetLength() > 31) return "numărul e prea lung";
        fraza += " număr → „" + Utf8(rec->numarZona) + "”";
    }
    if (!rec->primul && !rec->alDoilea) return "la zonă dai `nume` și/sau `numar`";
    rec->descriere = fraza;
    return {};
}

std::string Muta(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    // The header is kept because the applying Muta needs the element's type to build the reference
    // that the edit call takes.
    rec->cap = e.header;
    rec->dx = Num(op, "dx", 0);
    rec->dy = Num(op, "dy", 0);
    rec->dz = Num(op, "dz", 0);
    rec->unghi = Num(op, "rotire_grade", 0);
    rec->centruX = Num(op, "centru_x", 0);
    rec->centruY = Num(op, "centru_y", 0);
    // The limits hold per axis, and exactly 1000 m sideways or 300 m in height still passes.
    if (std::abs(rec->dx) > 1000 || std::abs(rec->dy) > 1000 || std::abs(rec->dz) > 300)
        return "deplasarea e în metri; peste 1 km e sigur o greșeală";
    // Without this test a missing centre would count as 0 and swing the element around the
    // project's origin.
    if (rec->unghi != 0 && (!op.HasMember("centru_x") || !op.HasMember("centru_y")))
        return "la rotire dai și centrul (centru_x, centru_y, în metri)";
    // Checked after the centre rule, so a rotation alone, with the three displacements at 0, is a
    // valid move.
    if (rec->dx == 0 && rec->dy == 0 && rec->dz == 0 && rec->unghi == 0)
        return "mutarea nu schimbă nimic (dx, dy, dz, rotire_grade sunt 0)";
    std::string fraza = "Mută elementul " + Scurt(e.header.guid);
    if (rec->dx != 0 || rec->dy != 0 || rec->dz != 0)
        fraza += " cu (" + Metri(rec->dx) + "; " + Metri(rec->dy) + "; " + Metri(rec->dz) + ") m";
    if (rec->unghi != 0)
        fraza += ", rotit " + Metri(rec->unghi) + "° în jurul (" + Metri(rec->centruX) + "; " + Metri(rec->centruY) + ")";
    rec->descriere = fraza;
    return {};
}

// The new value of a property, by the definition's type; the text shown, or a refusal in `motiv`.
bool ValoareNoua(const rapidjson::Value& v, API_Property& p, std::string* text, std::string* motiv) {
    // `p` arrives holding the element's current value; its variant is overwritten in place, so the
    // caller must read the old value before calling.
    API_Variant& var = p.value.singleVariant;
    // Cleared first so that nothing of the old value remains beside the new one; the type is then
    // set from the definition.
    var = API_Variant{};
    var.type = p.definition.valueType;
    char buf[64];
    switch (p.definition.valueType) {
        case API_PropertyIntegerValueType:
            // The comma expression stores the reason and then returns false. IsInt accepts a JSON
            // integer that fits in 32 bits, so 3.5 and 3000000000 are refused.
            if (!v.IsInt()) return *motiv = "proprietatea cere un număr întreg", false;
            var.intValue = v.GetInt();
            *text = std::to_string(var.intValue);
            return true;
        case API_PropertyRealValueType:
            // Integers are accepted as well and converted: 3 is stored as 3.0.
            if (!v.IsNumber()) return *motiv = "proprietatea cere un număr", false;
            var.doubleValue = v.GetDouble();
            // This text goes into the description alone, with six decimals, so 2.5 is shown as
            // 2.500000. The property receives the unrounded double.
            std::snprintf(buf, sizeof buf, "%f", var.doubleValue);
            *text = buf;
            return true;
        case API_PropertyStringValueType:
            if (!v.IsString()) return *motiv = "proprietatea cere text", false;
            *text = std::string(v.GetString(), v.GetStringLength());
            var.uniStringValue = GS::UniString(*text);
            return true;
        case API_PropertyBooleanValueType:
            if (!v.IsBool()) return *motiv = "proprietatea cere da/nu (true/false)", false;
            var.boolValue = v.GetBool();
            *text = var.boolValue ? "da" : "nu";
            return true;
        default:
            return *motiv = "tipul proprietății nu e suportat", false;
    }
}

// Finds the property among the user-defined ones of the element, comparing names without regard to
// ASCII case, then builds a complete API_Property with the new value. The application only has to
// hand that record to SetProperty.
std::string Proprietate(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    auto nume = op.FindMember("proprietate");
    if (nume == op.MemberEnd() || !nume->value.IsString() || !op.HasMember("valoare"))
        return "la proprietate dai `proprietate` (numele ei) și `valoare`";
    std::string cerut(nume->value.GetString(), nume->value.GetStringLength());
    GS::Array<API_PropertyDefinition> definitii;
    if (ACAPI_Element_GetPropertyDefinitions(e.header.guid, API_PropertyDefinitionFilter_UserDefined, definitii) != NoError)
        return "proprietățile elementului nu se pot citi";
    GS::Array<API_PropertyDefinition> alese;
    for (const auto& d : definitii)
        if (Mic(Utf8(d.name)) == Mic(cerut)) alese.Push(d);
    if (alese.empty()) return "elementul nu are proprietatea „" + cerut + "”";
    GS::Array<API_Property> valori;
    if (ACAPI_Element_GetPropertyValues(e.header.guid, alese, valori) != NoError || valori.empty())
        return "valoarea proprietății nu se poate citi";
    API_Property p = valori.front();
    // A value computed by an expression cannot be written, so it is refused here, before the user
    // is asked to agree.
    if (!p.definition.canValueBeEditable) return "proprietatea e calculată (nu se poate scrie)";
    // ValoareNoua fills the single variant, which has no meaning for a property holding a list.
    if (p.definition.collectionType != API_PropertySingleCollectionType)
        return "proprietatea are o listă de valori; deocamdată se scriu doar text, număr, da/nu";
    GS::UniString vechi;
    // Read before ValoareNoua overwrites the value. A property with no normal value yet is shown
    // with an empty old text.
    if (p.value.variantStatus == API_VariantStatusNormal) ACAPI_Property_GetPropertyValueString(p, &vechi);
    std::string nou;
    std::string motiv;
    if (!ValoareNoua(op["valoare"], p, &nou, &motiv)) return motiv;
    // Both flags belong with the new value: the status says that a value is present, and clearing
    // `isDefault` makes it the element's own instead of the definition's default.
    p.value.variantStatus = API_VariantStatusNormal;
    p.isDefault = false;
    rec->proprietate = p;
    rec->descriere = cerut + ": „" + Utf8(vechi) + "” → „" + nou + "” (" + Scurt(e.header.guid) + ")";
    return {};
}

// Resolves the class now and keeps its identifier in `rec->clasa`, so a wrong name is refused
// before consent. `sistem` may be missing and is then passed on as empty text.
std::string Clasificare(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    std::string clasa = Text(op, "clasa");
    if (clasa.empty()) return "la clasificare dai `clasa` (ID-ul sau numele ei) și, dacă sunt mai multe sisteme, `sistem`";
    std::string eticheta;
    if (!atribute::Clasa(Text(op, "sistem"), clasa, &rec->clasa, &eticheta))
        return "clasa „" + clasa + "” nu e în sistemele de clasificare ale proiectului";
    rec->tipElement = e.header.type.typeID;
    rec->descriere = NumeElement(rec->tipElement) + " " + Scurt(e.header.guid) + ": clasificare → " + eticheta;
    return {};
}

// Changes nothing in the model; it only writes the sentence the user will judge. A zone also gets
// its name, since a short guid alone says little about which room goes.
std::string Sterge(const API_Element& e, Operatie* rec) {
    rec->tipElement = e.header.type.typeID;
    rec->descriere = "ȘTERGE " + NumeElement(rec->tipElement) + " " + Scurt(e.header.guid);
    if (rec->tipElement == API_ZoneID) rec->descriere += " „" + Utf8(GS::UniString(e.zone.roomName)) + "”";
    return {};
}

std::string PeUnElement(const rapidjson::Value& op, Operatie* rec) {
    auto g = op.FindMember("guid");
    if (g == op.MemberEnd() || !g->value.IsString()) return "operația " + rec->tip + " cere `guid`-ul elementului";
    std::string text(g->value.GetString(), g->value.GetStringLength());
    // The element is fetched now for two reasons: to refuse one that has gone, and to give the
    // specific preparations its type and fields.
    rec->guid = GS::Guid(text.c_str()).ToAPIGuid();
    API_Element e{};
    e.header.guid = rec->guid;
    if (ACAPI_Element_Get(&e) != NoError) return "elementul " + text + " nu mai e în model";
    // The story comes from the element, not from the request, so InPlan checks the plan against
    // the place where the change really happens.
    rec->etaj = e.header.floorInd;
    if (rec->tip == "sterge") return Sterge(e, rec);
    if (rec->tip == "clasificare") return Clasificare(op, e, rec);
    if (rec->tip == "muta") return Muta(op, e, rec);
    if (rec->tip == "zona") return Zona(op, e, rec);
    return Proprietate(op, e, rec);
}

// Reads the current units just to show old and new side by side; applying reads them again. At
// least one of the two keys must be given.
std::string Unitati(const rapidjson::Value& op, Operatie* rec) {
    API_WorkingUnitPrefs u{};
    if (ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID) != NoError) return "Archicad n-a dat unitățile de lucru";
    std::string lungime = Text(op, "lungime");
    API_LengthTypeID unitate{};
    if (!lungime.empty()) {
        rec->areUnitate = true;
        if (!atribute::UnitateLungime(lungime, &unitate)) return "la unitati, `lungime` e m, dm, cm sau mm";
        rec->unitate = unitate;
    }
    auto z = op.FindMember("zecimale");
    bool areZecimale = z != op.MemberEnd() && z->value.IsInt();
    if (!rec->areUnitate && !areZecimale) return "la unitati dai `lungime` și/sau `zecimale`";
    if (areZecimale) {
        int n = z->value.GetInt();
        // Zero is a valid choice, so the applying Unitati tests `zecimale >= 0` and reads a
        // negative value as "not given".
        if (n < 0 || n > 4) return "zecimalele merg de la 0 la 4";
        rec->zecimale = static_cast<Int16>(n);
    }
    std::string fraza = "Unitățile de lucru:";
    if (rec->areUnitate) fraza += " lungime " + atribute::NumeLungime(u.lengthUnit) + " → " + lungime;
    if (areZecimale)
        fraza += std::string(rec->areUnitate ? "," : "") + " zecimale " + std::to_string(u.lenDecimals) + " → " +
                 std::to_string(rec->zecimale);
    rec->descriere = fraza;
    return {};
}

}  // namespace

namespace {
// Declared ahead because PregatesteTip calls it before its definition. Unnamed namespaces in one
// source file are the same namespace, so the later definition matches.
std::string Compact(const rapidjson::Value& v);
}  // namespace

// Checks one operation and fills `rec`; an empty result means it can be applied. The order is the
// known kinds first, then modelare, then `setare`, and last the kinds prepared in this namespace,
// so modelare has precedence over a kind handled here.
std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec) {
    if (!operatie.IsObject() || !operatie.HasMember("tip") || !operatie["tip"].IsString()) return "operație fără `tip`";
    rec->tip.assign(operatie["tip"].GetString(), operatie["tip"].GetStringLength());
    std::string necunoscut = "operație necunoscută: " + rec->tip + kNecunoscut;
    if (!plan::TipCunoscut(rec->tip)) return necunoscut;
    if (modelare::EOperatie(rec->tip)) {
        // Kept as text because applying needs the operation again: Aplica parses it and passes it
        // to modelare together with the prepared Op.
        rec->jsonModelare = Compact(operatie);
        std::string r = modelare::Pregateste(operatie, &rec->modelare);
        // Copied even when `r` holds a refusal; that does no harm, since Pregateste throws and the
        // record is dropped.
        rec->descriere = rec->modelare.propunere;
        rec->etaj = rec->modelare.etaj;
        return r;
    }
    if (rec->tip == "setare") {
        rec->jsonSetare = Compact(operatie);
        std::string r = setari::Pregateste(operatie, &rec->setare);
        rec->descriere = rec->setare.propunere;
        rec->etaj = rec->setare.etaj;
        return r;
    }
    bool construit = rec->tip == "sterge" || rec->tip == "unitati" || PeElement(rec->tip);
    if (!construit) return necunoscut;
    if (rec->tip == "unitati") return Unitati(operatie, rec);
    return PeUnElement(operatie, rec);
}

// Must run after PregatesteTip, because it tests `rec->tip` and extends the description written
// there. The layer is not looked up here; PuneStratSiRenovare finds or creates it once the
// elements exist.
std::string CheiComune(const rapidjson::Value& operatie, Operatie* rec) {
    auto strat = operatie.FindMember("strat");
    auto renovare = operatie.FindMember("renovare");
    bool areStrat = strat != operatie.MemberEnd();
    bool areRenovare = renovare != operatie.MemberEnd();
    if (!areStrat && !areRenovare) return {};
    if (!FaceElementeNoi(rec->tip))
        return "`strat` și `renovare` merg doar pe elementele noi (perete, pereti, usa, fereastra, incapere, placa...)";
    std::string sufix;
    if (areStrat) {
        const auto& v = strat->value;
        if (!v.IsString() || v.GetStringLength() == 0 || v.GetStringLength() > 120)
            return "`strat` e numele stratului (cel mult 120 de caractere)";
        std::string nume(v.GetString(), v.GetStringLength());
        // The bytes are read as unsigned on purpose. A UTF-8 byte such as 200 would be negative in
        // a signed char, fall below 32 and make letters like "ș" look like control characters.
        for (unsigned char c : nume)
            if (c < 32) return "`strat` are caractere de control";
        rec->strat = nume;
        sufix = "strat „" + nume + "”";
    }
    if (areRenovare) {
        std::string r = renovare->value.IsString() ? std::string(renovare->value.GetString(), renovare->value.GetStringLength()) : "";
        if (r == "existent") rec->renovare = API_ExistingStatus;
        else if (r == "nou") rec->renovare = API_NewStatus;
        else if (r == "demolat") rec->renovare = API_DemolishedStatus;
        else return "`renovare` e existent, nou sau demolat";
        // The status itself cannot show whether one was asked for, so this separate flag tells
        // PuneStratSiRenovare to write it.
        rec->areRenovare = true;
        sufix += (sufix.empty() ? "" : ", ") + r;
    }
    // With layer "Pereți" and status "nou" the description ends in " (strat „Pereți”, nou)", so
    // the user agrees to these two as well.
    rec->descriere += " (" + sufix + ")";
    return {};
}

// ==== The "modifica" command: request, preparation, consent =========================================

namespace {

constexpr std::size_t kMaxOperatii = 200;

struct Cerere {
    rapidjson::Document doc;  // the request, or the payload of the approved proposal
    // Not empty when the user has already agreed to a stored proposal. The operations then come
    // from the stored payload, and `plan` and `motiv` stay empty.
    std::string propunere;
    bool chat = false;
    std::string plan;
    std::string motiv;
    std::string cerereaOmului;
};

// Writes the value without added spaces and takes the buffer's size, so the text can be parsed
// again later into an equal document.
std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

// Reads the operations from one of two sources: the stored payload of an approved proposal, or the
// request itself. With a proposal id, an `operatii` list sent along is ignored, so what gets
// applied is what was stored and shown.
Cerere CitesteCererea(const std::string& parametri) {
    Cerere c;
    rapidjson::Document p;
    p.Parse(parametri.c_str(), parametri.size());
    if (p.HasParseError() || !p.IsObject()) throw comenzi::Eroare("parametri invalizi");
    c.propunere = Text(p, "propunere");
    c.chat = Text(p, "acord") == "chat";
    if (!c.propunere.empty()) {
        std::string continut;
        if (!acord::Ia(c.propunere, "modifica", &continut)) throw comenzi::Eroare(acord::NuMaiE(c.propunere));
        c.doc.Parse(continut.c_str(), continut.size());
    } else {
        c.plan = Text(p, "plan");
        c.motiv = Text(p, "motiv");
        c.cerereaOmului = Text(p, "cererea_omului");
        // Swap hands the parsed tree over without copying and leaves `p` without it, so the texts
        // above have to be read first.
        c.doc.Swap(p);
    }
    // Both sources meet at this check, so a stored payload goes through the same tests as a fresh
    // request.
    if (c.doc.HasParseError() || !c.doc.IsObject() || !c.doc.HasMember("operatii") || !c.doc["operatii"].IsArray())
        throw comenzi::Eroare("parametri invalizi: lipseste lista `operatii`");
    const auto& ops = c.doc["operatii"];
    // An empty list must stop here: Anunta later takes the first record without testing.
    if (ops.Empty()) throw comenzi::Eroare("nicio operatie");
    if (ops.Size() > kMaxOperatii) throw comenzi::Eroare("cel mult " + std::to_string(kMaxOperatii) + " operatii o data");
    return c;
}

// Prepares the list as a whole or not at all: the first refusal throws and names the operation by
// its position from 1, so the third entry is "operatia 3". The records returned have the same
// order and indices as the JSON list, which Continut depends on.
std::vector<Operatie> Pregateste(const rapidjson::Value& ops) {
    setari::IncepeLot();
    std::vector<Operatie> lista;
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        Operatie rec;
        std::string motiv = PregatesteTip(ops[i], &rec);
        if (motiv.empty() && ops[i].IsObject() && (ops[i].HasMember("strat") || ops[i].HasMember("renovare")))
            motiv = CheiComune(ops[i], &rec);
        if (!motiv.empty())
            throw comenzi::Eroare("operatia " + std::to_string(i + 1) + ": " + motiv + "; nu s-a modificat nimic");
        lista.push_back(std::move(rec));
    }
    return lista;
}

// An approved proposal is applied as the user saw it: an operation that took the active story
// keeps that story when the "da" comes later.
std::string Continut(const Cerere& c, const std::vector<Operatie>& lista) {
    rapidjson::Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    rapidjson::Value ops;
    // A deep copy is needed because the request is constant here and `ops` must live in the
    // allocator of `d`.
    ops.CopyFrom(c.doc["operatii"], a);
    // Example: a wall without `etaj`, prepared on active story 2, is stored with "etaj": 2. Kinds
    // that work on an existing element are left alone, since their story is read from the element.
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i)
        if (ops[i].IsObject() && !ops[i].HasMember("etaj") && FaceElementeNoi(lista[i].tip))
            ops[i].AddMember("etaj", rapidjson::Value(static_cast<int>(lista[i].etaj)), a);
    // AddMember moves `ops` into the document, so it cannot be used after this line.
    d.AddMember("operatii", ops, a);
    d.AddMember("cererea_omului", rapidjson::Value(c.cerereaOmului.c_str(), static_cast<rapidjson::SizeType>(c.cerereaOmului.size()), a), a);
    return Compact(d);
}

// Colours the elements that a proposal concerns and returns how many guids were sent for marking.
// It counts mentions, so two operations on one wall count as two.
int Evidentiaza(const std::string& id, const std::vector<Operatie>& lista) {
    std::string elemente;
    int n = 0;
    for (const auto& op : lista) {
        // An element still to be made has no guid; its record may name a host wall instead, as a
        // door or window does, and that wall is then marked. Records with neither are skipped.
        const API_Guid& g = op.guid != APINULLGuid ? op.guid : op.perete;
        if (g == APINULLGuid) continue;
        elemente += std::string(n++ ? "," : "") + "\"" + Utf8(GS::Guid(g).ToUniString()) + "\"";
    }
    if (n == 0) return 0;
    std::string cerere = R"({"culoare":"galben_fosforescent","motiv":"propunere Velto: se schimba doar dupa \"da\" in chat","elemente":[)" +
                         elemente + "]}";
    // The marking is only a help to the eye. If it throws, the journal gets the reason and the
    // proposal goes on with 0 marked.
    try {
        jurnal::Scrie("propunere " + id + ": " + marcaje::Arata(cerere));
    } catch (const std::exception& e) {
        jurnal::Scrie("propunere " + id + ": evidentierea n-a mers: " + e.what());
        return 0;
    }
    return n;
}

// Changes no element: it stores the operations, marks what they concern and answers with the id to
// be sent back as `propunere` once the user agrees.
std::string Propune(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string id = acord::Tine("modifica", Continut(c, lista));
    // Comes after the proposal has been stored, because the journal lines written there carry its
    // id.
    int evidentiate = Evidentiaza(id, lista);
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("propunere");
    Sir(w, id);
    w.Key("valabila_minute");
    w.Int(10);
    w.Key("evidentiate");
    w.Int(evidentiate);
    if (!motivPlan.empty()) {
        w.Key("in_afara_planului");
        Sir(w, motivPlan);
    }
    w.Key("schimbari");
    w.StartArray();
    for (const auto& op : lista) {
        w.StartObject();
        w.Key("tip");
        Sir(w, op.tip);
        w.Key("descriere");
        Sir(w, op.descriere);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// Returns the user's answer to one dialog that covers the complete list. A plan id here means the
// plan did not cover the request, since Modifica applies covered requests before reaching this
// point.
bool IntreabaOmul(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string mic;
    if (!c.plan.empty()) mic += "Asta iese din planul aprobat (" + motivPlan + "), de aceea te întreb.\n\n";
    mic += "AI-ul cere să modifice " + std::to_string(lista.size()) + (lista.size() == 1 ? " lucru" : " lucruri") + " în model";
    if (!c.motiv.empty()) mic += " (" + platforma::Primii(c.motiv, 200) + ")";
    mic += ":\n";
    // At most 15 descriptions are listed so that the dialog keeps a readable size; for 18
    // operations the line after them says that 3 more follow.
    for (std::size_t i = 0; i < lista.size() && i < 15; ++i) mic += "  " + lista[i].descriere + "\n";
    if (lista.size() > 15) mic += "  ... și încă " + std::to_string(lista.size() - 15) + "\n";
    mic += "\nToate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    return actiuni::Intreaba("Modific modelul?", mic, "Modifică");
}

// A refusal is an ordinary answer with `modificat` false, not an exception, so the caller can tell
// it from an invalid request.
std::string Refuzat(const Cerere& c, const std::string& motivPlan) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("motiv");
    w.String("omul a refuzat in Archicad");
    if (!c.plan.empty()) {
        w.Key("in_afara_planului");
        Sir(w, motivPlan);
    }
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// Tells whether the plan allows the full list, judged by kinds and stories at the same positions.
// Without a plan the answer is false and `motiv` stays empty.
bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<std::string> tipuri;
    std::vector<Int16> etaje;
    for (const auto& op : lista) {
        // A destructive setting is presented to the plan as a deletion, so a plan that allows
        // settings does not cover it on that ground alone.
        tipuri.push_back(op.tip == "setare" && op.setare.distructiv ? std::string("sterge") : op.tip);
        etaje.push_back(op.etaj);
    }
    return plan::Acopera(c.plan, tipuri, etaje, motiv);
}

}  // namespace

// The branches run from consent already given to consent still to be asked: approved proposal,
// covering plan, chat proposal, dialog. A chat request covered by its plan is therefore applied at
// once, without a proposal.
std::string Modifica(const std::string& parametri) {
    Cerere c = CitesteCererea(parametri);
    // An approved proposal is prepared again too, because the model may have changed since it was
    // shown; an element deleted meanwhile is refused here.
    std::vector<Operatie> lista = Pregateste(c.doc["operatii"]);
    std::string motivPlan;
    bool acoperit = InPlan(c, lista, &motivPlan);
    std::string n = std::to_string(lista.size());
    if (!c.propunere.empty()) {
        jurnal::Scrie("modifica: propunerea " + c.propunere + " aprobata in chat (" + n + " operatii)");
        return AplicaCererea(lista, Acord::Chat, c.plan, acoperit, motivPlan);
    }
    if (acoperit) {
        jurnal::Scrie("modifica: in planul " + c.plan + ", fara dialog (" + n + " operatii)");
        return AplicaCererea(lista, Acord::Plan, c.plan, acoperit, motivPlan);
    }
    if (c.chat) return Propune(c, lista, motivPlan);
    if (!IntreabaOmul(c, lista, motivPlan)) {
        jurnal::Scrie("modifica: refuzat de om");
        return Refuzat(c, motivPlan);
    }
    return AplicaCererea(lista, Acord::Dialog, c.plan, acoperit, motivPlan);
}

}  // namespace modificari

// ==== Applying an agreed request ====================================================================

namespace modificari {

namespace {

// CreeazaIncapere also sets this code itself when the warning about a missing contour appeared
// although the creation call reported success.
constexpr GSErrCode kFaraContur = -2130313102;  // no closed polygon around the room's point
constexpr GSErrCode kZonaRefuzata = -2130313112;

// A memo released whatever happens.
struct Memo {
    API_ElementMemo m{};
    Memo() = default;
    Memo(const Memo&) = delete;
    Memo& operator=(const Memo&) = delete;
    // Frees the handles on each way out of a function, early error returns included. Copying is
    // forbidden because two copies would free the same handles.
    ~Memo() { ACAPI_DisposeElemMemoHdls(&m); }
};

// In the applying functions an empty text means success, so an API result is translated to that
// convention here.
std::string Rezultat(GSErrCode err) { return err == NoError ? std::string() : Cod(err); }

// Starts from the wall tool's defaults, so whatever the record leaves at 0 keeps the tool's
// setting.
std::string Perete(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_WallID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError)
        return "setările implicite ale peretelui nu se pot citi (" + Cod(err) + ")";
    e.header.floorInd = rec.etaj;
    e.wall.begC = API_Coord{rec.x1, rec.y1};
    e.wall.endC = API_Coord{rec.x2, rec.y2};
    // Both fields are set so that the wall is equally thick at its two ends.
    if (rec.grosime > 0) e.wall.thickness = e.wall.thickness1 = rec.grosime;
    if (rec.inaltime > 0) {
        e.wall.height = rec.inaltime;
        // Unlinks the top from the story above; a linked top would take the height from the
        // stories and not from the request.
        e.wall.relativeTopStory = 0;
    }
    // A composite brings its own thickness, so a requested one can hold only with a basic
    // structure. That is tried first, and the warning tells the user which building material
    // replaced the composite.
    if (rec.grosime > 0 && e.wall.modelElemStructureType == API_CompositeStructure) {
        e.wall.modelElemStructureType = API_BasicStructure;
        if (ACAPI_Element_Create(&e, nullptr) == NoError) {
            rec.guid = e.header.guid;
            rec.atentie = "peretele are structură simplă (materialul " +
                          NumeAtribut(API_BuildingMaterialID, e.wall.buildingMaterial) +
                          "), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu operația `compozit`";
            return {};
        }
        // The basic wall was refused, so the composite is put back for the plain creation below.
        // VerificaGrosimea then reports if the thickness differs from the one asked for.
        e.wall.modelElemStructureType = API_CompositeStructure;
    }
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err == NoError) rec.guid = e.header.guid;
    return Rezultat(err);
}

// Drags first and rotates second. The centre is a fixed point of the plan and is not moved along
// with the drag, so the order decides where the element ends up.
std::string Muta(const Operatie& rec) {
    API_NeigID neig{};
    if (GSErrCode err = ACAPI_Element_ElemTypeToNeigID(rec.cap.type, neig); err != NoError)
        return "elementul nu se poate muta (" + Cod(err) + ")";
    GS::Array<API_Neig> lista;
    lista.Push(API_Neig{neig, rec.guid, 0});
    GSErrCode err = NoError;
    if (rec.dx != 0 || rec.dy != 0 || rec.dz != 0) {
        API_EditPars p{};
        p.typeID = APIEdit_Drag;
        // With `withDelete` the original is replaced by the moved element; without it the edit
        // would leave a copy behind.
        p.withDelete = true;
        p.endC = API_Coord3D{rec.dx, rec.dy, rec.dz};
        // A failed drag ends the operation, so the element is not rotated in the wrong place.
        if ((err = ACAPI_Element_Edit(&lista, p)) != NoError) return Cod(err);
    }
    if (rec.unghi != 0) {
        double t = rec.unghi * M_PI / 180.0;
        API_EditPars p{};
        p.typeID = APIEdit_Rotate;
        p.withDelete = true;
        // The angle is given by three points: the centre, a point 1 m to its right, and that point
        // turned by `t`. For 90 degrees around (5, 5) they are (5, 5), (6, 5) and (5, 6), so
        // positive angles turn counter-clockwise.
        p.origC = API_Coord3D{rec.centruX, rec.centruY, 0};
        p.begC = API_Coord3D{rec.centruX + 1, rec.centruY, 0};
        p.endC = API_Coord3D{rec.centruX + std::cos(t), rec.centruY + std::sin(t), 0};
        err = ACAPI_Element_Edit(&lista, p);
    }
    return Rezultat(err);
}

std::string Zona(const Operatie& rec) {
    API_Element e{};
    e.header.guid = rec.guid;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return Cod(err);
    // Only fields marked in the mask are written, so a change of name leaves the zone's number as
    // it was, and the reverse.
    API_Element masca{};
    if (rec.primul) {
        GS::ucsncpy(e.zone.roomName, rec.numeZona.ToUStr(), 255);
        // A bounded copy adds no terminator when the text fills the limit, so it is written by
        // hand, at index 255 at the latest.
        e.zone.roomName[std::min<std::size_t>(rec.numeZona.GetLength(), 255)] = 0;
        ACAPI_SetMaskField(masca.zone.roomName);
    }
    if (rec.alDoilea) {
        GS::ucsncpy(e.zone.roomNoStr, rec.numarZona.ToUStr(), 31);
        e.zone.roomNoStr[std::min<std::size_t>(rec.numarZona.GetLength(), 31)] = 0;
        ACAPI_SetMaskField(masca.zone.roomNoStr);
    }
    return Rezultat(ACAPI_Element_Change(&e, &masca, nullptr, 0, true));
}

std::string Unitati(const Operatie& rec) {
    // The preferences are written back as a whole structure, so they are read first and the
    // settings that were not requested keep their values.
    API_WorkingUnitPrefs u{};
    if (GSErrCode err = ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID); err != NoError) return Cod(err);
    if (rec.areUnitate) u.lengthUnit = static_cast<API_LengthTypeID>(rec.unitate);
    if (rec.zecimale >= 0) u.lenDecimals = rec.zecimale;
    return Rezultat(ACAPI_ProjectSetting_SetPreferences(&u, APIPrefs_WorkingUnitsID));
}

// Names the kinds that CreeazaDinImplicite can build. API_ZombieElemID means "not one of these"
// and sends Aplica on to its other branches.
API_ElemTypeID TipDinImplicite(const std::string& tip) {
    if (tip == "stalp") return API_ColumnID;
    if (tip == "grinda") return API_BeamID;
    if (tip == "acoperis") return API_RoofID;
    if (tip == "scara") return API_StairID;
    if (tip == "placa") return API_SlabID;
    if (tip == "usa") return API_DoorID;
    if (tip == "fereastra") return API_WindowID;
    return API_ZombieElemID;
}

// Appends instead of replacing, so a warning about the layer does not hide an earlier one about
// the thickness.
void Adauga(std::string& atentie, const std::string& text) { atentie += (atentie.empty() ? "" : "; ") + text; }

// Works on a copy of the handle, so the caller's own pointer is not reset. Where it could be freed
// again, as in a memo, the caller must null it.
void Elibereaza(GSHandle h) {
    if (h != nullptr) BMKillHandle(&h);
}

void EroareCreare(const char* unde, GSErrCode err, const std::string& mesaj) {
    jurnal::Eroare(unde, "GSErrCode " + std::to_string(err), mesaj, "");
}

// Every memo part but the parameters is dropped, so that only the record's values shape the element.
void DoarParametrii(API_ElementMemo& m) {
    // The parameters are taken out before the disposal, which frees whatever the memo still holds,
    // and are put back afterwards. The memo thus remains their owner.
    API_AddParType** p = m.params;
    m.params = nullptr;
    ACAPI_DisposeElemMemoHdls(&m);
    m.params = p;
}

// The story made current for a call and the previous one made current again after it.
struct PeEtaj {
    Int16 vechi = 0;
    bool schimbat = false;
    explicit PeEtaj(Int16 etaj) {
        API_StoryInfo info{};
        if (ACAPI_ProjectSetting_GetStorySettings(&info) != NoError) return;
        vechi = info.actStory;
        GSHandle h = reinterpret_cast<GSHandle>(info.data);
        // Only the active story's number is needed, so the table is released at once, before the
        // early return below.
        Elibereaza(h);
        if (vechi == etaj) return;
        API_StoryCmdType c{};
        c.action = APIStory_GoTo;
        c.index = etaj;
        // Remembers whether the switch worked; the destructor goes back only in that case, and
        // does nothing if the story was already the right one.
        schimbat = ACAPI_ProjectSetting_ChangeStorySettings(&c) == NoError;
    }
    PeEtaj(const PeEtaj&) = delete;
    PeEtaj& operator=(const PeEtaj&) = delete;
    ~PeEtaj() {
        if (!schimbat) return;
        API_StoryCmdType c{};
        c.action = APIStory_GoTo;
        c.index = vechi;
        ACAPI_ProjectSetting_ChangeStorySettings(&c);
    }
};

// Auto-texts off for the creation of a zone, back on after it.
struct FaraAutoText {
    bool era = false;
    FaraAutoText() {
        // Auto-texts are turned off only if they were on, so the destructor does not enable them
        // for a user who had them off.
        if (ACAPI_AutoText_GetAutoTextFlag(&era) == NoError && era) {
            bool nu = false;
            ACAPI_AutoText_ChangeAutoTextFlag(&nu);
        }
    }
    FaraAutoText(const FaraAutoText&) = delete;
    FaraAutoText& operator=(const FaraAutoText&) = delete;
    ~FaraAutoText() {
        if (era) ACAPI_AutoText_ChangeAutoTextFlag(&era);
    }
};

}  // namespace

// Applies one prepared record; an empty result means success. A creation also stores the new guid
// in `rec`, which the layer step, the marking and the reply use afterwards.
std::string Aplica(Operatie& rec) {
    const std::string& t = rec.tip;
    if (t == "perete") return Perete(rec);
    if (API_ElemTypeID tip = TipDinImplicite(t); tip != API_ZombieElemID) return Rezultat(CreeazaDinImplicite(tip, rec));
    if (t == "invelitoare") return Rezultat(CreeazaInvelitoare(rec));
    if (t == "incapere") {
        GSErrCode err = CreeazaIncapere(rec);
        // This code gets advice in place of a number, because the user can draw the zone by hand
        // and the assistant can still name it.
        if (err == kZonaRefuzata)
            return "Archicad a refuzat încăperea nouă. Se întâmplă în proiectele aduse din versiuni mai vechi de Archicad "
                   "(într-un "
                   "proiect nou merge); spune-i omului s-o deseneze cu unealta Zonă, iar tu poți apoi să-i pui numele și numărul "
                   "(operația `zona`)";
        return Rezultat(err);
    }
    if (t == "obiect") return Rezultat(CreeazaObiect(rec));
    if (t == "sterge") {
        GS::Array<API_Guid> lista;
        lista.Push(rec.guid);
        return Rezultat(ACAPI_Element_Delete(lista));
    }
    if (t == "clasificare") return Rezultat(ACAPI_Element_AddClassificationItem(rec.guid, rec.clasa));
    if (t == "unitati") return Unitati(rec);
    if (t == "muta") return Muta(rec);
    if (t == "zona") return Zona(rec);
    if (t == "proprietate") return Rezultat(ACAPI_Element_SetProperty(rec.guid, rec.proprietate));
    if (modelare::EOperatie(t)) {
        rapidjson::Document d;
        d.Parse(rec.jsonModelare.c_str(), rec.jsonModelare.size());
        std::string r = modelare::Aplica(d, &rec.modelare);
        rec.atentie = rec.modelare.nota;
        // The first element made stands for the operation wherever one guid is expected; Marcheaza
        // relies on this and starts with the second one of the list.
        if (!rec.modelare.create.empty()) rec.guid = rec.modelare.create.front();
        return r;
    }
    if (t == "setare") {
        rapidjson::Document d;
        d.Parse(rec.jsonSetare.c_str(), rec.jsonSetare.size());
        std::string r = setari::Aplica(d, &rec.setare);
        rec.atentie = rec.setare.nota;
        return r;
    }
    return "operatia " + t + " nu se poate aplica in aceasta versiune a add-on-ului";
}

// Runs after a successful creation and changes the new elements, so the creating functions need
// not know about layers or renovation. Failures end up as warnings: the elements exist, and the
// operation still counts as done.
void PuneStratSiRenovare(Operatie& rec) {
    if (rec.strat.empty() && !rec.areRenovare) return;
    std::vector<API_Guid> elemente = rec.modelare.create;
    // The list from modelare has precedence, as one operation can make several elements; the
    // single guid serves the kinds created in this namespace.
    if (elemente.empty() && rec.guid != APINULLGuid) elemente.push_back(rec.guid);
    if (elemente.empty()) return;
    bool areStrat = false;
    API_AttributeIndex strat{0};
    if (!rec.strat.empty()) {
        API_Attribute gasit{};
        // The layer is looked up by name and created if absent. If that fails too, `areStrat`
        // stays false and the renovation status can still be applied.
        if (setari::AtributDupaNume(API_LayerID, rec.strat, gasit)) {
            strat = gasit.header.index;
            areStrat = true;
        } else {
            API_Attribute nou{};
            nou.header.typeID = API_LayerID;
            GS::UniString nume(rec.strat);
            nou.header.uniStringNamePtr = &nume;
            nou.layer.conClassId = 1;
            if (ACAPI_Attribute_Create(&nou, nullptr) == NoError) {
                strat = nou.header.index;
                areStrat = true;
            } else {
                Adauga(rec.atentie, "stratul „" + rec.strat + "” nu s-a putut face: elementele au rămas pe stratul uneltei");
            }
        }
    }
    int esecuri = 0;
    GSErrCode ultimul = NoError;
    for (const API_Guid& g : elemente) {
        API_Element e{};
        e.header.guid = g;
        GSErrCode err = ACAPI_Element_Get(&e);
        if (err == NoError) {
            API_Element masca{};
            if (areStrat) {
                e.header.layer = strat;
                ACAPI_SetMaskField(masca.header.layer);
            }
            if (rec.areRenovare) {
                e.header.renovationStatus = static_cast<API_RenovationStatusType>(rec.renovare);
                ACAPI_SetMaskField(masca.header.renovationStatus);
            }
            // Reached without a layer when it could not be created and no status was asked for:
            // there is nothing to write, and no failure is counted because the warning is already
            // there.
            if (!areStrat && !rec.areRenovare) continue;
            err = ACAPI_Element_Change(&e, &masca, nullptr, 0, true);
        }
        if (err != NoError) {
            // Failures are counted and only the last code is kept, so 3 refusals out of 8 give one
            // warning, "3 din 8", and not three.
            ++esecuri;
            ultimul = err;
        }
    }
    if (esecuri > 0)
        Adauga(rec.atentie, std::to_string(esecuri) + " din " + std::to_string(elemente.size()) +
                                " elemente noi n-au primit stratul / statutul (cod " + std::to_string(ultimul) + ")");
}

namespace {

// Either module can mark its operation as one that must run outside the undoable step;
// AplicaCererea then leaves it for a second loop.
bool InAfaraPasului(const Operatie& rec) { return rec.setare.inAfaraPasului || rec.modelare.inAfaraPasului; }

// `k` counts from 0 and the text from 1, the same numbering that Pregateste uses in its refusals.
std::string Linie(std::size_t k, const std::string& text) { return "operatia " + std::to_string(k + 1) + ": " + text; }

// A wall or slab whose tool builds it from a composite keeps the composite's thickness.
void VerificaGrosimea(Operatie& rec) {
    if ((rec.tip != "perete" && rec.tip != "placa" && rec.tip != "dimensiuni") || rec.grosime <= 0 || rec.guid == APINULLGuid)
        return;
    // Reads the element back from the project, because Archicad may have stored another thickness
    // than the one sent.
    API_Element e{};
    e.header.guid = rec.guid;
    if (ACAPI_Element_Get(&e) != NoError) return;
    double g = -1;
    if (e.header.type.typeID == API_WallID)
        g = e.wall.thickness;
    else if (e.header.type.typeID == API_SlabID)
        g = e.slab.thickness;
    // A negative `g` means the element is neither wall nor slab. The tolerance is 1 mm plus a
    // trace for rounding: 0.25 asked and 0.38 obtained gives a warning, 0.2505 does not.
    if (g < 0 || std::abs(g - rec.grosime) <= 0.001 + 1e-9) return;
    rec.atentie = "grosimea a ieșit " + Metri(g) + " m, nu " + Metri(rec.grosime) +
                  " m: unealta folosește o structură compusă (straturi), iar grosimea vine din ea. Spune-i omului; o schimbă din "
                  "setările elementului.";
}

struct Aplicare {
    // A reference, so the guids and warnings set while applying land in the caller's records, from
    // which the reply is written.
    std::vector<Operatie>& lista;
    std::vector<std::string> erori;
    // Runs parallel to `lista` and needs the same size from the start, because Una writes into it
    // by index.
    std::vector<bool> facut;
    int facute = 0;

    // One record; the "unseen Stories" watcher that the operation may have armed ends with it.
    void Una(std::size_t k, bool inPas) {
        Operatie& rec = lista[k];
        std::string r = Aplica(rec);
        // Comes before the test of `r`, so the watcher is stopped after a failed operation as
        // well.
        modelare::OpresteEtajeAscunse();
        if (!r.empty()) {
            erori.push_back(Linie(k, r));
            return;
        }
        ++facute;
        facut[k] = true;
        // Must precede PuneStratSiRenovare: the thickness check replaces `atentie`, whereas the
        // layer step appends to it. In the other order a layer warning could be lost.
        if (inPas) VerificaGrosimea(rec);
        PuneStratSiRenovare(rec);
    }
};

void ScrieRaspuns(raspuns::Scriitor& w, const Aplicare& a, Acord acord, const std::string& planId, bool inPlan,
                  const std::string& motivPlan) {
    w.StartObject();
    w.Key("modificat");
    // One operation done is enough for true; `facut` on each entry and the `erori` list show what
    // was left out.
    w.Bool(a.facute > 0);
    w.Key("facute");
    w.Int(a.facute);
    w.Key("in_plan");
    w.Bool(inPlan);
    w.Key("acord");
    w.String(acord == Acord::Chat ? "chat" : acord == Acord::Plan ? "plan" : "dialog");
    // The reason is written only if a plan was given and did not cover the request; without a plan
    // there is nothing to be outside of.
    if (!planId.empty() && !inPlan) {
        w.Key("in_afara_planului");
        Sir(w, motivPlan);
    }
    w.Key("schimbari");
    w.StartArray();
    for (std::size_t k = 0; k < a.lista.size(); ++k) {
        const Operatie& rec = a.lista[k];
        w.StartObject();
        w.Key("tip");
        Sir(w, rec.tip);
        w.Key("descriere");
        Sir(w, rec.descriere);
        w.Key("guid");
        Sir(w, Utf8(GS::Guid(rec.guid).ToUniString()));
        w.Key("facut");
        w.Bool(a.facut[k]);
        if (!rec.modelare.create.empty()) {
            w.Key("noi");
            w.StartArray();
            for (const auto& g : rec.modelare.create) Sir(w, Utf8(GS::Guid(g).ToUniString()));
            w.EndArray();
        }
        if (!rec.atentie.empty()) {
            w.Key("atentie");
            Sir(w, rec.atentie);
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("erori");
    w.StartArray();
    for (const auto& e : a.erori) Sir(w, e);
    w.EndArray();
    w.EndObject();
}

void Marcheaza(const Aplicare& a) {
    std::vector<std::string> guiduri;
    // Deleted elements are left out, as there is nothing left to mark, and so are records that
    // failed.
    for (std::size_t k = 0; k < a.lista.size(); ++k)
        if (a.facut[k] && a.lista[k].tip != "sterge" && a.lista[k].guid != APINULLGuid)
            guiduri.push_back(Utf8(GS::Guid(a.lista[k].guid).ToUniString()));
    for (std::size_t k = 0; k < a.lista.size(); ++k) {
        const auto& noi = a.lista[k].modelare.create;
        if (!a.facut[k] || noi.size() < 2) continue;
        // Starts at 1 because the first new element is already in the list as the record's own
        // guid, set in Aplica.
        for (std::size_t i = 1; i < noi.size(); ++i) guiduri.push_back(Utf8(GS::Guid(noi[i]).ToUniString()));
    }
    if (!guiduri.empty()) marcaje::Adauga(guiduri, "verde_fosforescent", "modificat de VELTO");
}

void Anunta(const Aplicare& a) {
    // Safe to take the first record because CitesteCererea refuses an empty list. With three
    // operations of which two succeeded, the message is the first description followed by " (+2
    // altele); făcute 2 din 3".
    std::string fraza = a.lista.front().descriere;
    if (fraza.size() >= 141) fraza = platforma::Primii(fraza, 140) + "…";
    std::size_t n = a.lista.size();
    if (n >= 2) fraza += " (+" + std::to_string(n - 1) + " altele)";
    if (static_cast<std::size_t>(a.facute) < n) fraza += "; făcute " + std::to_string(a.facute) + " din " + std::to_string(n);
    acord::Anunta(fraza);
}

}  // namespace

std::string AplicaCererea(std::vector<Operatie>& lista, Acord acord, const std::string& planId, bool inPlan,
                          const std::string& motivPlan) {
    Aplicare a{lista, {}, std::vector<bool>(lista.size(), false), 0};
    // Tells apart two failures that share an error code: Archicad refusing to open the step, and a
    // problem after the operations have already run.
    bool aRulat = false;
    GS::UniString nume("VELTO: " + std::to_string(lista.size()) + " modificări");
    // The operations run inside one command, so a single Undo takes them back together. The
    // function returns NoError even when some failed: their errors are collected in `a`, and the
    // successful changes stay.
    GSErrCode err = ACAPI_CallUndoableCommand(nume, [&]() -> GSErrCode {
        aRulat = true;
        for (std::size_t k = 0; k < lista.size(); ++k) {
            // A record with a reason to be skipped is reported but not applied; the reason goes
            // into the errors under its own number.
            if (!lista[k].motivSarit.empty())
                a.erori.push_back(Linie(k, lista[k].motivSarit));
            else if (!InAfaraPasului(lista[k]))
                a.Una(k, true);
        }
        return NoError;
    });
    // Archicad may refuse the step itself: the assistant hears why nothing inside it was done.
    if (err != NoError && !aRulat) {
        // The step did not run, so the loop inside it did not report the skipped records; they are
        // added here so that their reasons still reach the caller.
        for (std::size_t k = 0; k < lista.size(); ++k)
            if (!lista[k].motivSarit.empty()) a.erori.push_back(Linie(k, lista[k].motivSarit));
        a.erori.push_back("Archicad a refuzat pasul de modificare cu Undo (" + Cod(err) + "): operațiile din el nu s-au aplicat");
    }
    // These operations run after the undoable step has closed, in list order among themselves. An
    // operation placed later in the list but inside the step is therefore applied before them.
    for (std::size_t k = 0; k < lista.size(); ++k)
        if (InAfaraPasului(lista[k]) && lista[k].motivSarit.empty()) a.Una(k, false);
    // The plan is charged with the operations that succeeded, not with those requested.
    if (inPlan) plan::Numara(planId, a.facute);
    Marcheaza(a);
    jurnal::Scrie("modifica: " + std::to_string(a.facute) + " facute, " + std::to_string(a.erori.size()) + " erori");
    // After a dialog or under a plan no announcement is made; it is for the user who agreed in
    // chat.
    if (acord == Acord::Chat && a.facute > 0) Anunta(a);
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    ScrieRaspuns(w, a, acord, planId, inPlan, motivPlan);
    return std::string(b.GetString(), b.GetSize());
}

}  // namespace modificari

namespace modificari {

// Replaces the polygon in `memo` with one closed contour without holes or arcs. `colturi` must not
// be empty, since its first corner is repeated at the end. The memo keeps ownership of the new
// handles, also when only one could be allocated.
GSErrCode PoligonInMemo(const std::vector<API_Coord>& colturi, API_Polygon& poligon, API_ElementMemo& memo) {
    Elibereaza(reinterpret_cast<GSHandle>(memo.coords));
    Elibereaza(reinterpret_cast<GSHandle>(memo.pends));
    Elibereaza(reinterpret_cast<GSHandle>(memo.parcs));
    Elibereaza(reinterpret_cast<GSHandle>(memo.vertexIDs));
    // Nulled right after being freed, so a later disposal of the memo does not free them again.
    memo.coords = nullptr;
    memo.pends = nullptr;
    memo.parcs = nullptr;
    memo.vertexIDs = nullptr;
    auto n = static_cast<Int32>(colturi.size());
    // Archicad counts the closing point and leaves entry 0 of the coordinates unused. Four corners
    // give 5 coordinates in an array of 6, and `pends` holds 0 and 5.
    poligon = API_Polygon{n + 1, 1, 0};
    memo.coords = BMAllocateTypedHandle<API_Coord>(static_cast<std::size_t>(n) + 2);
    memo.pends = BMAllocateTypedHandle<Int32>(2);
    if (memo.coords == nullptr || memo.pends == nullptr) return APIERR_OUTOFMEMORY;
    for (Int32 i = 0; i < n; ++i) (*memo.coords)[i + 1] = colturi[static_cast<std::size_t>(i)];
    (*memo.coords)[n + 1] = colturi.front();
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n + 1;
    return NoError;
}

// Takes the tool's defaults and lays the record's values over them; a size of 0 leaves the default
// in place. The function serves several kinds, and the fields of `rec` that matter depend on
// `tip`.
GSErrCode CreeazaDinImplicite(API_ElemTypeID tip, Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(tip);
    Memo memo;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m); err != NoError) return err;
    e.header.floorInd = rec.etaj;
    // The default polygon data must go before a new contour is written, while the parameters are
    // kept.
    if (tip == API_SlabID || tip == API_RoofID) DoarParametrii(memo.m);
    bool simpla = false;
    GSErrCode err = NoError;
    switch (tip) {
        case API_ColumnID:
            e.column.origoPos = API_Coord{rec.x1, rec.y1};
            if (rec.inaltime > 0) {
                e.column.height = rec.inaltime;
                // As for walls, the top is unlinked from the stories so that the requested height
                // counts.
                e.column.relativeTopStory = 0;
            }
            break;
        case API_BeamID:
            e.beam.begC = API_Coord{rec.x1, rec.y1};
            e.beam.endC = API_Coord{rec.x2, rec.y2};
            // A separate flag is needed because 0 is a meaningful level and cannot stand for "not
            // given".
            if (rec.areNivel) e.beam.level = rec.nivel;
            break;
        case API_WindowID:
        case API_DoorID:
            // Doors share the window structure in the API, so one branch fills both.
            if (rec.piesa > 0) {
                double a = 0, b = 0;
                Int32 n = 0;
                API_AddParType** par = nullptr;
                if ((err = ACAPI_LibraryPart_GetParams(rec.piesa, &a, &b, &n, &par)) != NoError) break;
                // The defaults' parameters belong to another library part. They are freed and
                // replaced, and from here the memo owns `par` and releases it.
                ACAPI_DisposeAddParHdl(&memo.m.params);
                memo.m.params = par;
                e.window.openingBase.libInd = rec.piesa;
                // Sizes are laid down in layers: the tool's default, then the part's own size,
                // then the requested one further down. A part 0.9 wide with 1.0 requested becomes
                // 1.0.
                if (a > 0) e.window.openingBase.width = a;
                if (b > 0) e.window.openingBase.height = b;
            }
            e.window.owner = rec.perete;
            e.window.objLoc = rec.pozitie;
            if (rec.latime > 0) e.window.openingBase.width = rec.latime;
            if (rec.inaltime > 0) e.window.openingBase.height = rec.inaltime;
            if (rec.areParapet) e.window.lower = rec.parapet;
            break;
        case API_SlabID:
            if (rec.grosime > 0) {
                e.slab.thickness = rec.grosime;
                // Same approach as for walls: a basic structure is tried so that the thickness
                // holds, and `simpla` remembers it for the retry and the warning.
                if (e.slab.modelElemStructureType == API_CompositeStructure) {
                    e.slab.modelElemStructureType = API_BasicStructure;
                    simpla = true;
                }
            }
            if (rec.areNivel) e.slab.level = rec.nivel;
            err = PoligonInMemo(rec.contur, e.slab.poly, memo.m);
            break;
        case API_RoofID:
            e.roof.roofClass = API_PlaneRoofID;
            e.roof.poly = API_Polygon{};
            err = PoligonInMemo(rec.contur, e.roof.poly, memo.m);
            if (rec.contur.size() >= 2) {
                // The first edge of the contour becomes the base line from which the plane rises,
                // so the order of the corners decides the direction of the slope.
                e.roof.baseLineBeg = rec.contur[0];
                e.roof.baseLineEnd = rec.contur[1];
            }
            e.roof.slope = rec.unghi * M_PI / 180.0;
            e.roof.posSign = modelare::ArieSemnata(rec.contur) > 0 ? 1 : 0;  // corners counter-clockwise: rises to the left
            break;
        case API_StairID: {
            if (rec.latime > 0) e.stair.flightWidth = rec.latime;
            auto& l = memo.m.stairBaseLine;
            // The default line is freed before the structure is reset; afterwards its pointer
            // would be lost.
            Elibereaza(reinterpret_cast<GSHandle>(l.coords));
            l = API_StairPolylineData{};
            // Three entries for two points, because entry 0 is unused here as well.
            l.coords = BMAllocateTypedHandle<API_Coord>(3);
            if (l.coords == nullptr) {
                err = APIERR_OUTOFMEMORY;
                break;
            }
            (*l.coords)[1] = API_Coord{rec.x1, rec.y1};
            (*l.coords)[2] = API_Coord{rec.x2, rec.y2};
            l.pointCount = 2;
            l.contourCount = 1;
            break;
        }
        default:
            break;
    }
    if (err == NoError) {
        err = ACAPI_Element_Create(&e, &memo.m);
        // The slab with a basic structure was refused, so the composite is tried once more.
        // `simpla` is cleared to keep the warning below from claiming a structure the slab does
        // not have.
        if (err != NoError && simpla) {
            e.slab.modelElemStructureType = API_CompositeStructure;
            simpla = false;
            err = ACAPI_Element_Create(&e, &memo.m);
        }
    }
    if (err != NoError) {
        EroareCreare("modifica.element_nou", err,
                     "element nou (tip " + std::to_string(tip) + "), etaj " + std::to_string(rec.etaj) + ", colturi " +
                         std::to_string(rec.contur.size()));
        return err;
    }
    rec.guid = e.header.guid;
    if (simpla)
        rec.atentie = "placa are structură simplă (materialul " + NumeAtribut(API_BuildingMaterialID, e.slab.buildingMaterial) +
                      "), nu compozitul uneltei, ca să aibă grosimea cerută; compozitul îl pui cu operația `compozit`";
    return NoError;
}

GSErrCode CreeazaInvelitoare(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_ShellID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.floorInd = rec.etaj;
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err != NoError) {
        EroareCreare("modifica.invelitoare", err, "ACAPI_Element_Create a refuzat invelitoarea");
        return err;
    }
    rec.guid = e.header.guid;
    return NoError;
}

// Makes a zone in one of two ways: from a point, where Archicad finds the surrounding walls, or
// from a given contour. Creation problems leave `rec.guid` unset, so later steps do not touch a
// zone that is not there.
GSErrCode CreeazaIncapere(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(API_ZoneID);
    Memo memo;
    GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m);
    if (err == NoError) {
        DoarParametrii(memo.m);
        e.header.floorInd = rec.etaj;
        if (rec.dinPunct) {
            // Not manual: the polygon is left empty and Archicad derives it from what encloses the
            // reference point.
            e.zone.manual = false;
            e.zone.poly = API_Polygon{};
            e.zone.pos = e.zone.refPos = API_Coord{rec.x1, rec.y1};
        } else {
            e.zone.manual = true;
            err = PoligonInMemo(rec.contur, e.zone.poly, memo.m);
            // The zone's position is the average of the corners: (0,0), (4,0), (4,3), (0,3) give
            // (2, 1.5). The divisor 1.0 for an empty contour avoids a division by zero.
            API_Coord m{0, 0};
            for (const auto& c : rec.contur) m = API_Coord{m.x + c.x, m.y + c.y};
            double n = rec.contur.empty() ? 1.0 : static_cast<double>(rec.contur.size());
            e.zone.pos = e.zone.refPos = API_Coord{m.x / n, m.y / n};
        }
        GS::ucsncpy(e.zone.roomName, rec.numeZona.ToUStr(), 255);
        e.zone.roomName[std::min<std::size_t>(rec.numeZona.GetLength(), 255)] = 0;
        // Without a number the one from the tool's defaults stays, whereas the name is overwritten
        // even by an empty one.
        if (!rec.numarZona.IsEmpty()) {
            GS::ucsncpy(e.zone.roomNoStr, rec.numarZona.ToUStr(), 31);
            e.zone.roomNoStr[std::min<std::size_t>(rec.numarZona.GetLength(), 31)] = 0;
        }
        if (rec.inaltime > 0) e.zone.roomHeight = rec.inaltime;
    }
    if (err == NoError) {
        // The guards live in this block, so the auto-text setting and the active story are
        // restored as soon as the creation and its clean-up are over.
        FaraAutoText autoText;
        std::optional<PeEtaj> etaj;
        // Only the search from a point needs the story to be current; a zone with its own contour
        // is placed by `floorInd`.
        if (rec.dinPunct) etaj.emplace(rec.etaj);
        modelare::PazaDialog paza(L"Warning!", L"No closed polygon", L"OK");
        // Cleared so that after the call a guid that is not null proves that an element was made.
        e.header.guid = APINULLGuid;
        err = ACAPI_Element_Create(&e, &memo.m);
        if (paza.Apasat()) {
            jurnal::Eroare("modifica.incapere", "fara contur inchis", "punctul incaperii nu e inconjurat de pereti", "");
            // An error code already reported by the creation is kept; the contour code replaces
            // success alone.
            if (err == NoError) {
                // Whatever Archicad made without a polygon does not stay behind unreported.
                if (e.header.guid != APINULLGuid) {
                    GS::Array<API_Guid> facuta;
                    facuta.Push(e.header.guid);
                    ACAPI_Element_Delete(facuta);
                }
                err = kFaraContur;
            }
        }
    }
    if (err != NoError) {
        EroareCreare("modifica.incapere", err, "ACAPI_Element_Create a refuzat incaperea");
        return err;
    }
    rec.guid = e.header.guid;
    return NoError;
}

// Places a library object or lamp so that the chosen anchor, not the part's origin, lands on (x1,
// y1). It first computes the position from the sizes, then, at right angles, measures the real box
// and corrects the position.
GSErrCode CreeazaObiect(Operatie& rec) {
    API_Element e{};
    e.header.type = ElemType(rec.tipElement == API_LampID ? API_LampID : API_ObjectID);
    Memo memo;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo.m); err != NoError) return err;
    double a = 0, b = 0;
    Int32 n = 0;
    API_AddParType** par = nullptr;
    if (GSErrCode err = ACAPI_LibraryPart_GetParams(rec.piesa, &a, &b, &n, &par); err != NoError) return err;
    ACAPI_DisposeAddParHdl(&memo.m.params);
    // The memo takes over the part's parameter list; the loop below edits it through `par`, so the
    // changes reach the creation call.
    memo.m.params = par;
    double w = rec.latime > 0 ? rec.latime : a;
    double d = rec.adancime > 0 ? rec.adancime : b;
    bool areA = false, areB = false;
    for (Int32 i = 0; i < n; ++i) {
        API_AddParType& p = (*par)[i];
        if (p.typeID != APIParT_Length) continue;
        // The size is written into the parameters A and B as well as into the ratios below, so
        // that the two descriptions of it agree. Only the first length parameter of each name is
        // changed.
        if (!areA && std::string(p.name) == "A")
            p.value.real = w, areA = true;
        else if (!areB && std::string(p.name) == "B")
            p.value.real = d, areB = true;
    }
    double t = rec.unghi * M_PI / 180.0;
    e.object.xRatio = w;
    e.object.yRatio = d;
    e.object.angle = t;
    e.header.floorInd = rec.etaj;
    e.object.libInd = rec.piesa;
    if (rec.areNivel) e.object.level = rec.nivel;
    // The anchor measured from the origin along the object's own axes: the middle is half of both
    // sizes, the back is the middle of the far edge, and otherwise the origin itself stays the
    // anchor.
    double u = 0, v = 0;
    if (rec.ancora == "centru")
        u = w / 2, v = d / 2;
    else if (rec.ancora == "spate")
        u = w / 2, v = d;
    // Turns the anchor offset by the angle and subtracts it. With w = 2, d = 1, "centru" and 90
    // degrees, (1, 0.5) turns into (-0.5, 1), so the origin goes to (x1 + 0.5, y1 - 1).
    e.object.pos = API_Coord{rec.x1 - (u * std::cos(t) - v * std::sin(t)), rec.y1 - (u * std::sin(t) + v * std::cos(t))};
    if (GSErrCode err = ACAPI_Element_Create(&e, &memo.m); err != NoError) {
        EroareCreare("modifica.obiect_nou", err, "obiect nou, etaj " + std::to_string(rec.etaj));
        return err;
    }
    rec.guid = e.header.guid;
    // Distance past the last right angle: 90.3 gives 0.3 and 89.8 gives 89.8, both accepted as
    // straight, while 45 is not. A box aligned to the axes matches the object's outline only near
    // right angles, so other angles keep the computed position.
    double f = std::fmod(std::abs(rec.unghi), 90.0);
    if ((rec.ancora != "centru" && rec.ancora != "spate") || (f > 0.5 && f < 89.5)) return NoError;
    API_Box3D box{};
    // The object already exists, so failing to measure it is not an error; it simply stays where
    // it was computed.
    if (ACAPI_Element_CalcBounds(&e.header, &box) != NoError) return NoError;
    API_Coord c{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
    API_Coord m{rec.x1, rec.y1};
    if (rec.ancora == "spate") {
        double sx = box.xMax - box.xMin, sy = box.yMax - box.yMin;
        // For "spate" the box centre must lie half a depth in front of the point. The back points
        // along (-sin t, cos t), rounded to whole axes: at 0 degrees and a depth of 0.6 the target
        // is (x1, y1 - 0.3).
        m = API_Coord{rec.x1 - 0.5 * sx * std::round(-std::sin(t)), rec.y1 - 0.5 * sy * std::round(std::cos(t))};
    }
    API_Coord j{m.x - c.x, m.y - c.y};
    double l = std::hypot(j.x, j.y);
    // Offsets below 5 mm are left alone. From there up to 5 cm the object is corrected silently,
    // and beyond that the user is told.
    if (l < 0.005) return NoError;
    API_Element masca{};
    e.object.pos = API_Coord{e.object.pos.x + j.x, e.object.pos.y + j.y};
    ACAPI_SetMaskField(masca.object.pos);
    // If the correction is refused, the object stays in its first position and the creation still
    // counts as a success.
    if (ACAPI_Element_Change(&e, &masca, nullptr, 0, true) == NoError && l > 0.05)
        rec.atentie = "obiectul nu are originea în colț; l-am mutat cu " + Metri(l) + " m ca să stea unde s-a cerut";
    return NoError;
}

}  // namespace modificari
