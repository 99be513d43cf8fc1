#include "Modificari.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Acord.hpp"
#include "Actiuni.hpp"
#include "Atribute.hpp"
#include "Jurnal.hpp"
#include "Marcaje.hpp"
#include "Plan.hpp"
#include "Platforma.hpp"
#include "Setari/Comun.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace modificari {

namespace {

constexpr double kPragColt = 0.01;  // corners closer than this are one corner
constexpr double kCoordonataMaxima = 100000;
constexpr std::size_t kColturiMaxime = 200;

const rapidjson::Value* Membru(const rapidjson::Value& v, const char* cheie) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(cheie);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

// The project's stories, released when it goes.
struct Etaje {
    API_StoryInfo info{};
    GSErrCode err = ACAPI_ProjectSetting_GetStorySettings(&info);
    Etaje() = default;
    Etaje(const Etaje&) = delete;
    Etaje& operator=(const Etaje&) = delete;
    ~Etaje() {
        if (info.data != nullptr) {
            GSHandle h = reinterpret_cast<GSHandle>(info.data);
            BMKillHandle(&h);
        }
    }
    bool Date() const { return err == NoError && info.data != nullptr; }
    const API_StoryType* Cu(Int16 index) const {
        if (!Date() || index < info.firstStory || index > info.lastStory) return nullptr;
        return &(*info.data)[index - info.firstStory];
    }
};

bool Aproape(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y) < kPragColt; }

// One corner, [x, y, …] or {"x", "y"}.
bool Colt(const rapidjson::Value& p, API_Coord* c) {
    if (p.IsArray() && p.Size() >= 2 && p[0].IsNumber() && p[1].IsNumber()) {
        *c = API_Coord{p[0].GetDouble(), p[1].GetDouble()};
        return true;
    }
    const rapidjson::Value* x = Membru(p, "x");
    const rapidjson::Value* y = Membru(p, "y");
    if (x == nullptr || y == nullptr || !x->IsNumber() || !y->IsNumber()) return false;
    *c = API_Coord{x->GetDouble(), y->GetDouble()};
    return true;
}

}  // namespace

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

std::string Utf8(const GS::UniString& s) { return comenzi::Utf8(s); }

std::string Text(const rapidjson::Value& v, const char* cheie) {
    const rapidjson::Value* m = Membru(v, cheie);
    if (m == nullptr || !m->IsString()) return {};
    return std::string(m->GetString(), m->GetStringLength());
}

double Num(const rapidjson::Value& v, const char* cheie, double implicit) {
    const rapidjson::Value* m = Membru(v, cheie);
    return m != nullptr && m->IsNumber() ? m->GetDouble() : implicit;
}

std::string Metri(double x) {
    // As "%.2f" writes it, whatever the C locale says about the decimal point.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string Mic(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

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

std::string Scurt(const API_Guid& g) { return Utf8(GS::Guid(g).ToUniString()).substr(0, 8) + "…"; }

std::string NumeAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    API_Attribute a{};
    GS::UniString nume;
    a.header.typeID = tip;
    a.header.index = index;
    a.header.uniStringNamePtr = &nume;
    if (ACAPI_Attribute_Get(&a) != NoError) return "?";
    return "„" + Utf8(nume) + "”";
}

std::string Etajul(const rapidjson::Value& v, Int16* etaj) {
    Etaje etaje;
    // A story index only counts as an integer; it is checked before it is narrowed to 16 bits.
    long long cerut = etaje.err == NoError ? etaje.info.actStory : 0;
    const rapidjson::Value* m = Membru(v, "etaj");
    std::string text;
    if (m != nullptr && m->IsInt64()) {
        cerut = m->GetInt64();
    } else if (m != nullptr && m->IsUint64()) {
        text = std::to_string(m->GetUint64());
        cerut = INT64_MAX;
    }
    bool inInt16 = cerut >= INT16_MIN && cerut <= INT16_MAX;
    *etaj = static_cast<Int16>(inInt16 ? cerut : (cerut < 0 ? INT16_MIN : INT16_MAX));
    if (inInt16 && etaje.Cu(*etaj) != nullptr) return {};
    return "etajul " + (text.empty() ? std::to_string(cerut) : text) + " nu există în model";
}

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
    if (const API_StoryType* urmator = etaj < INT16_MAX ? etaje.Cu(static_cast<Int16>(etaj + 1)) : nullptr)
        r.inaltime = urmator->level - e->level;
    return r;
}

std::string Puncte(const rapidjson::Value& v, std::vector<API_Coord>* colturi) {
    const rapidjson::Value* lista = Membru(v, "puncte");
    if (lista == nullptr || !lista->IsArray()) return "dă `puncte`: colțurile conturului, în metri, [[x, y], ...]";
    std::size_t inceput = colturi->size();
    for (const auto& p : lista->GetArray()) {
        API_Coord c{};
        if (!Colt(p, &c)) return "un punct nu e [x, y] în metri";
        if (std::abs(c.x) > kCoordonataMaxima || std::abs(c.y) > kCoordonataMaxima) return "coordonatele nu arată a metri";
        if (colturi->size() > inceput && Aproape(colturi->back(), c)) continue;
        colturi->push_back(c);
    }
    std::size_t n = colturi->size() - inceput;
    if (n > 1 && Aproape(colturi->back(), (*colturi)[inceput])) {
        colturi->pop_back();
        --n;
    }
    if (n < 3) return "conturul are nevoie de cel puțin 3 colțuri";
    if (n > kColturiMaxime) return "cel mult " + std::to_string(kColturiMaxime) + " colțuri";
    return {};
}

void Sir(comenzi::Scriitor& w, const std::string& text) { w.String(text.data(), static_cast<rapidjson::SizeType>(text.size())); }

// ==== Preparing the operations this file knows ===================================================

namespace {

constexpr const char* kNecunoscut =
    " (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, zona, proprietate, muta, dimensiuni, sterge)";

// The kinds that work on one existing element and are prepared here.
bool PeElement(const std::string& tip) {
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

std::string Zona(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    if (e.header.type.typeID != API_ZoneID) return "elementul nu e o zonă (încăpere)";
    std::string fraza = "Zona " + Utf8(GS::UniString(e.zone.roomNoStr)) + " „" + Utf8(GS::UniString(e.zone.roomName)) + "”:";
    auto nume = op.FindMember("nume");
    if (nume != op.MemberEnd() && nume->value.IsString()) {
        rec->primul = true;
        rec->numeZona = GS::UniString(std::string(nume->value.GetString(), nume->value.GetStringLength()));
        if (rec->numeZona.GetLength() > 255) return "numele e prea lung";
        fraza += " nume → „" + Utf8(rec->numeZona) + "”";
    }
    auto numar = op.FindMember("numar");
    if (numar != op.MemberEnd() && numar->value.IsString()) {
        rec->alDoilea = true;
        rec->numarZona = GS::UniString(std::string(numar->value.GetString(), numar->value.GetStringLength()));
        if (rec->numarZona.GetLength() > 31) return "numărul e prea lung";
        fraza += " număr → „" + Utf8(rec->numarZona) + "”";
    }
    if (!rec->primul && !rec->alDoilea) return "la zonă dai `nume` și/sau `numar`";
    rec->descriere = fraza;
    return {};
}

std::string Muta(const rapidjson::Value& op, const API_Element& e, Operatie* rec) {
    rec->cap = e.header;
    rec->dx = Num(op, "dx", 0);
    rec->dy = Num(op, "dy", 0);
    rec->dz = Num(op, "dz", 0);
    rec->unghi = Num(op, "rotire_grade", 0);
    rec->centruX = Num(op, "centru_x", 0);
    rec->centruY = Num(op, "centru_y", 0);
    if (std::abs(rec->dx) > 1000 || std::abs(rec->dy) > 1000 || std::abs(rec->dz) > 300)
        return "deplasarea e în metri; peste 1 km e sigur o greșeală";
    if (rec->unghi != 0 && (!op.HasMember("centru_x") || !op.HasMember("centru_y")))
        return "la rotire dai și centrul (centru_x, centru_y, în metri)";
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
    API_Variant& var = p.value.singleVariant;
    var = API_Variant{};
    var.type = p.definition.valueType;
    char buf[64];
    switch (p.definition.valueType) {
        case API_PropertyIntegerValueType:
            if (!v.IsInt()) return *motiv = "proprietatea cere un număr întreg", false;
            var.intValue = v.GetInt();
            *text = std::to_string(var.intValue);
            return true;
        case API_PropertyRealValueType:
            if (!v.IsNumber()) return *motiv = "proprietatea cere un număr", false;
            var.doubleValue = v.GetDouble();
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
    if (!p.definition.canValueBeEditable) return "proprietatea e calculată (nu se poate scrie)";
    if (p.definition.collectionType != API_PropertySingleCollectionType)
        return "proprietatea are o listă de valori; deocamdată se scriu doar text, număr, da/nu";
    GS::UniString vechi;
    if (p.value.variantStatus == API_VariantStatusNormal) ACAPI_Property_GetPropertyValueString(p, &vechi);
    std::string nou;
    std::string motiv;
    if (!ValoareNoua(op["valoare"], p, &nou, &motiv)) return motiv;
    p.value.variantStatus = API_VariantStatusNormal;
    p.isDefault = false;
    rec->proprietate = p;
    rec->descriere = cerut + ": „" + Utf8(vechi) + "” → „" + nou + "” (" + Scurt(e.header.guid) + ")";
    return {};
}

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
    rec->guid = GS::Guid(text.c_str()).ToAPIGuid();
    API_Element e{};
    e.header.guid = rec->guid;
    if (ACAPI_Element_Get(&e) != NoError) return "elementul " + text + " nu mai e în model";
    rec->etaj = e.header.floorInd;
    if (rec->tip == "sterge") return Sterge(e, rec);
    if (rec->tip == "clasificare") return Clasificare(op, e, rec);
    if (rec->tip == "muta") return Muta(op, e, rec);
    if (rec->tip == "zona") return Zona(op, e, rec);
    return Proprietate(op, e, rec);
}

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
std::string Compact(const rapidjson::Value& v);
}  // namespace

std::string PregatesteTip(const rapidjson::Value& operatie, Operatie* rec) {
    if (!operatie.IsObject() || !operatie.HasMember("tip") || !operatie["tip"].IsString()) return "operație fără `tip`";
    rec->tip.assign(operatie["tip"].GetString(), operatie["tip"].GetStringLength());
    std::string necunoscut = "operație necunoscută: " + rec->tip + kNecunoscut;
    if (!plan::TipCunoscut(rec->tip)) return necunoscut;
    if (modelare::EOperatie(rec->tip)) {
        rec->jsonModelare = Compact(operatie);
        std::string r = modelare::Pregateste(operatie, &rec->modelare);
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
        rec->areRenovare = true;
        sufix += (sufix.empty() ? "" : ", ") + r;
    }
    rec->descriere += " (" + sufix + ")";
    return {};
}

// ==== The "modifica" command: request, preparation, consent =========================================

namespace {

constexpr std::size_t kMaxOperatii = 200;

struct Cerere {
    rapidjson::Document doc;  // the request, or the payload of the approved proposal
    std::string propunere;
    bool chat = false;
    std::string plan;
    std::string motiv;
    std::string cerereaOmului;
};

std::string Compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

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
        c.doc.Swap(p);
    }
    if (c.doc.HasParseError() || !c.doc.IsObject() || !c.doc.HasMember("operatii") || !c.doc["operatii"].IsArray())
        throw comenzi::Eroare("parametri invalizi: lipseste lista `operatii`");
    const auto& ops = c.doc["operatii"];
    if (ops.Empty()) throw comenzi::Eroare("nicio operatie");
    if (ops.Size() > kMaxOperatii) throw comenzi::Eroare("cel mult " + std::to_string(kMaxOperatii) + " operatii o data");
    return c;
}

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
    ops.CopyFrom(c.doc["operatii"], a);
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i)
        if (ops[i].IsObject() && !ops[i].HasMember("etaj") && FaceElementeNoi(lista[i].tip))
            ops[i].AddMember("etaj", rapidjson::Value(static_cast<int>(lista[i].etaj)), a);
    d.AddMember("operatii", ops, a);
    d.AddMember("cererea_omului", rapidjson::Value(c.cerereaOmului.c_str(), static_cast<rapidjson::SizeType>(c.cerereaOmului.size()), a), a);
    return Compact(d);
}

int Evidentiaza(const std::string& id, const std::vector<Operatie>& lista) {
    std::string elemente;
    int n = 0;
    for (const auto& op : lista) {
        const API_Guid& g = op.guid != APINULLGuid ? op.guid : op.perete;
        if (g == APINULLGuid) continue;
        elemente += std::string(n++ ? "," : "") + "\"" + Utf8(GS::Guid(g).ToUniString()) + "\"";
    }
    if (n == 0) return 0;
    std::string cerere = R"({"culoare":"galben_fosforescent","motiv":"propunere Velto: se schimba doar dupa \"da\" in chat","elemente":[)" +
                         elemente + "]}";
    try {
        jurnal::Scrie("propunere " + id + ": " + marcaje::Arata(cerere));
    } catch (const std::exception& e) {
        jurnal::Scrie("propunere " + id + ": evidentierea n-a mers: " + e.what());
        return 0;
    }
    return n;
}

std::string Propune(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string id = acord::Tine("modifica", Continut(c, lista));
    int evidentiate = Evidentiaza(id, lista);
    rapidjson::StringBuffer b;
    comenzi::Scriitor w(b);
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

bool IntreabaOmul(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string mic;
    if (!c.plan.empty()) mic += "Asta iese din planul aprobat (" + motivPlan + "), de aceea te întreb.\n\n";
    mic += "AI-ul cere să modifice " + std::to_string(lista.size()) + (lista.size() == 1 ? " lucru" : " lucruri") + " în model";
    if (!c.motiv.empty()) mic += " (" + platforma::Primii(c.motiv, 200) + ")";
    mic += ":\n";
    for (std::size_t i = 0; i < lista.size() && i < 15; ++i) mic += "  " + lista[i].descriere + "\n";
    if (lista.size() > 15) mic += "  ... și încă " + std::to_string(lista.size() - 15) + "\n";
    mic += "\nToate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    return actiuni::Intreaba("Modific modelul?", mic, "Modifică");
}

std::string Refuzat(const Cerere& c, const std::string& motivPlan) {
    rapidjson::StringBuffer b;
    comenzi::Scriitor w(b);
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

bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<std::string> tipuri;
    std::vector<Int16> etaje;
    for (const auto& op : lista) {
        tipuri.push_back(op.tip == "setare" && op.setare.distructiv ? std::string("sterge") : op.tip);
        etaje.push_back(op.etaj);
    }
    return plan::Acopera(c.plan, tipuri, etaje, motiv);
}

// With consent: what applying the request will be. Until then nothing is changed and the
// assistant is told so.
[[noreturn]] void Aplica(const std::vector<Operatie>& lista, const char* acordul) {
    jurnal::Scrie("modifica: " + std::to_string(lista.size()) + " operatii cu acord (" + acordul + "), inca neaplicabile");
    throw comenzi::Eroare("acordul s-a primit, dar aplicarea modificarilor nu e inca disponibila in acest add-on; nu s-a modificat nimic");
}

}  // namespace

std::string Modifica(const std::string& parametri) {
    Cerere c = CitesteCererea(parametri);
    std::vector<Operatie> lista = Pregateste(c.doc["operatii"]);
    std::string motivPlan;
    bool acoperit = InPlan(c, lista, &motivPlan);
    std::string n = std::to_string(lista.size());
    if (!c.propunere.empty()) {
        jurnal::Scrie("modifica: propunerea " + c.propunere + " aprobata in chat (" + n + " operatii)");
        Aplica(lista, "chat");
    }
    if (acoperit) {
        jurnal::Scrie("modifica: in planul " + c.plan + ", fara dialog (" + n + " operatii)");
        Aplica(lista, "plan");
    }
    if (c.chat) return Propune(c, lista, motivPlan);
    if (!IntreabaOmul(c, lista, motivPlan)) {
        jurnal::Scrie("modifica: refuzat de om");
        return Refuzat(c, motivPlan);
    }
    Aplica(lista, "dialog");
}

}  // namespace modificari
