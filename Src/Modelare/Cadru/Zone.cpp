#include "Modelare/Cadru/Zone.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Modelare/Cuprins.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

const char* const kRefacereRefuzata = "încăperile nu s-au putut reface (";

namespace {

constexpr GSErrCode kFaraContur = APIERR_IRREGULARPOLYGON;  // no closed polygon around the point
constexpr std::size_t kListaNume = 300;                     // bytes of the story's room names in a refusal
constexpr double kPragArie = 0.05;                          // m²: smaller area changes are not reported

template <class T>
void Elibereaza(T**& h) {
    if (h != nullptr) BMKillTypedHandle(h);
    h = nullptr;
}

// The outer contour of a polygon memo: from slot 1 up to, not including, the first contour's
// closing slot. A memo whose ends point past its coordinates gives nothing.
std::vector<API_Coord> PrimulContur(const API_ElementMemo& m) {
    if (m.coords == nullptr || m.pends == nullptr) return {};
    auto coordonate = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(m.coords))) / sizeof(API_Coord);
    auto capete = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(m.pends))) / sizeof(Int32);
    if (capete < 2) return {};
    Int32 capat = (*m.pends)[1];
    if (capat < 2 || static_cast<std::size_t>(capat) >= coordonate) return {};
    return std::vector<API_Coord>(*m.coords + 1, *m.coords + capat);
}

std::vector<API_Coord> ConturulZonei(const API_Guid& g) {
    API_ElementMemo memo{};
    std::vector<API_Coord> r;
    if (ACAPI_Element_GetMemo(g, &memo, APIMemoMask_Polygon) == NoError) r = PrimulContur(memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    return r;
}

// `n` units at most of the text, without leaving half of a surrogate pair at the cut.
void Copiaza(const GS::UniString& text, GS::uchar_t* tinta, UInt32 n) {
    UInt32 k = std::min(text.GetLength(), n);
    if (k < text.GetLength() && k > 0 && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF) --k;
    for (UInt32 i = 0; i < k; ++i) tinta[i] = text[i];
    tinta[k] = 0;
}

// The story made current for a creation, and the one before made current again after it.
class PeEtaj {
public:
    explicit PeEtaj(Int16 etaj) {
        std::optional<Int16> activ = etaje::Activ();
        if (!activ || *activ == etaj) return;
        vechi = *activ;
        schimbat = Mergi(etaj);
    }
    ~PeEtaj() {
        if (schimbat) Mergi(vechi);
    }
    PeEtaj(const PeEtaj&) = delete;
    PeEtaj& operator=(const PeEtaj&) = delete;

private:
    static bool Mergi(Int16 etaj) {
        API_StoryCmdType c{};
        c.action = APIStory_GoTo;
        c.index = etaj;
        return ACAPI_ProjectSetting_ChangeStorySettings(&c) == NoError;
    }
    Int16 vechi = 0;
    bool schimbat = false;
};

// Auto-texts off for a creation, back on after it.
class FaraAutoText {
public:
    FaraAutoText() {
        if (ACAPI_AutoText_GetAutoTextFlag(&era) == NoError && era) {
            bool nu = false;
            ACAPI_AutoText_ChangeAutoTextFlag(&nu);
        } else {
            era = false;
        }
    }
    ~FaraAutoText() {
        if (era) ACAPI_AutoText_ChangeAutoTextFlag(&era);
    }
    FaraAutoText(const FaraAutoText&) = delete;
    FaraAutoText& operator=(const FaraAutoText&) = delete;

private:
    bool era = false;
};

// The zone, when it can be read and stands on `etaj` (on any story when none is given).
bool CitesteZona(const API_Guid& g, std::optional<Int16> etaj, Zona* z) {
    API_Element e{};
    e.header.guid = g;
    if (ACAPI_Element_Get(&e) != NoError || (etaj && e.header.floorInd != *etaj)) return false;
    z->guid = g;
    z->nume = raspuns::Utf8PanaLaZero(GS::UniString(e.zone.roomName));
    z->numar = raspuns::Utf8PanaLaZero(GS::UniString(e.zone.roomNoStr));
    z->manuala = e.zone.manual;
    z->punct = e.zone.manual ? e.zone.pos : e.zone.refPos;
    z->categorie = e.zone.catInd;
    z->etaj = e.header.floorInd;
    return true;
}

void CitesteConturul(Zona* z) {
    z->contur = ConturulZonei(z->guid);
    z->arie = std::abs(ArieSemnata(z->contur));
}

// The zones of the story (of every story when none is given), their contours read when asked.
std::vector<Zona> Citeste(std::optional<Int16> etaj, bool cuContur) {
    std::vector<Zona> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_ZoneID), &lista) != NoError) return r;
    for (const API_Guid& g : lista) {
        Zona z;
        if (!CitesteZona(g, etaj, &z)) continue;
        if (cuContur) CitesteConturul(&z);
        r.push_back(std::move(z));
    }
    return r;
}

// The rooms of every story, read at the request's first look-up; each story's contours at the
// first look-up there, and its folded names and numbers once one is looked up by name there.
struct ZoneleCererii {
    struct Etaj {
        std::vector<Zona> zone;
        bool contururi = false;
        std::optional<std::unordered_map<std::string, std::vector<std::size_t>>> dupaNume;
        std::optional<cuprins::Lista> automate;  // the automatic rooms, once all of them are traced again
    };
    bool citite = false;
    std::map<Int16, Etaj> etaje;
};

// The story's rooms in the request's index; none outside a request.
ZoneleCererii::Etaj* DinCerere(Int16 etaj) {
    ZoneleCererii* index = cuprins::Al<ZoneleCererii>();
    if (index == nullptr) return nullptr;
    if (!index->citite) {
        for (Zona& z : Citeste(std::nullopt, false)) index->etaje[z.etaj].zone.push_back(std::move(z));
        index->citite = true;
    }
    ZoneleCererii::Etaj& e = index->etaje[etaj];
    if (!e.contururi)
        for (Zona& z : e.zone) CitesteConturul(&z);
    e.contururi = true;
    return &e;
}

// The story's rooms whose folded name or number is `cheie`, in the list's order.
std::vector<const Zona*> CuNumele(Int16 etaj, const std::vector<Zona>& zone, const std::string& cheie) {
    std::vector<const Zona*> r;
    ZoneleCererii::Etaj* index = DinCerere(etaj);
    if (index == nullptr) {
        for (const Zona& z : zone)
            if (Pliaza(z.nume) == cheie || (!z.numar.empty() && Pliaza(z.numar) == cheie)) r.push_back(&z);
        return r;
    }
    if (!index->dupaNume) {
        auto& dupa = index->dupaNume.emplace();
        for (std::size_t i = 0; i < index->zone.size(); ++i) {
            const Zona& z = index->zone[i];
            const std::string nume = Pliaza(z.nume);
            dupa[nume].push_back(i);
            if (z.numar.empty()) continue;
            if (const std::string numar = Pliaza(z.numar); numar != nume) dupa[numar].push_back(i);
        }
    }
    if (auto it = index->dupaNume->find(cheie); it != index->dupaNume->end())
        for (std::size_t i : it->second) r.push_back(&index->zone[i]);
    return r;
}

// The story's rooms: the request's index, or `proprii` read from the model outside a request.
const std::vector<Zona>& Zonele(Int16 etaj, std::vector<Zona>& proprii) {
    if (const ZoneleCererii::Etaj* index = DinCerere(etaj)) return index->zone;
    return proprii = Citeste(etaj, true);
}

}  // namespace

std::vector<Zona> ZoneleEtajului(Int16 etaj) {
    std::vector<Zona> proprii;
    return Zonele(etaj, proprii);
}

std::string Pliaza(const std::string& text) {
    static const std::pair<const char*, char> kDiacritice[] = {
        {"ă", 'a'}, {"Ă", 'a'}, {"â", 'a'}, {"Â", 'a'}, {"î", 'i'}, {"Î", 'i'}, {"ș", 's'},
        {"Ș", 's'}, {"ş", 's'}, {"Ş", 's'}, {"ț", 't'}, {"Ț", 't'}, {"ţ", 't'}, {"Ţ", 't'},
    };
    std::string r;
    for (std::size_t i = 0; i < text.size();) {
        const char* litera = nullptr;
        char ascii = 0;
        if (i + 1 < text.size())
            for (const auto& [l, a] : kDiacritice)
                if (text.compare(i, 2, l) == 0) {
                    litera = l;
                    ascii = a;
                    break;
                }
        if (litera != nullptr) {
            r += ascii;
            i += 2;
            continue;
        }
        char c = text[i++];
        if (c == ' ') {
            if (!r.empty() && r.back() != ' ') r += ' ';
        } else {
            r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

std::string ZonaDupaNume(Int16 etaj, const std::string& text, Zona* out) {
    const std::string cheie = Pliaza(text);
    std::vector<Zona> proprii;
    const std::vector<Zona>& zone = Zonele(etaj, proprii);
    const std::vector<const Zona*> gasite = CuNumele(etaj, zone, cheie);
    const std::string pe = "pe etajul " + std::to_string(etaj);
    if (gasite.size() == 1) {
        *out = *gasite.front();
        const bool dupaNume = Pliaza(out->nume) == cheie;
        const auto subiect = [&](const std::string& cum) {
            return dupaNume ? "încăperea " + raspuns::Ghilimele(cum) : "încăperea nr. " + cum;
        };
        efect::Citit(subiect(text), raspuns::GuidText(out->guid));
        // Under what the model calls it, as an earlier operation of the request that renames it says.
        if (const std::string numit = subiect(dupaNume ? out->nume : out->numar); numit != subiect(text))
            efect::Citit(numit, raspuns::GuidText(out->guid), false);
        API_Elem_Head cap{};
        cap.guid = out->guid;
        cap.type = ElemType(API_ZoneID);
        cap.floorInd = etaj;
        efect::Element(out->guid, &cap);
        return {};
    }
    efect::Citit("încăperea " + raspuns::Ghilimele(text), gasite.empty() ? "lipsă" : "mai multe");
    if (gasite.size() > 1)
        return pe + " sunt " + std::to_string(gasite.size()) + " încăperi " + raspuns::Ghilimele(text) + ": dă numărul uneia";
    std::string lista;
    for (const Zona& z : zone) lista += (lista.empty() ? "" : ", ") + z.nume;
    return pe + " nu e încăperea " + raspuns::Ghilimele(text) +
           (lista.empty() ? " (nicio încăpere)" : " (sunt: " + platforma::Primii(lista, kListaNume) + ")");
}

bool InZona(const API_Coord& p, const Zona& zona) {
    const auto& c = zona.contur;
    if (c.empty()) return false;
    bool in = false;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        if ((c[i].y > p.y) != (c[j].y > p.y) && p.x < c[i].x + (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y)) in = !in;
    return in;
}

ZonaNoua::~ZonaNoua() { ACAPI_DisposeElemMemoHdls(&memo); }

GSErrCode ZonaNoua::DinImplicite(Int16 etaj) {
    ACAPI_DisposeElemMemoHdls(&memo);
    e = API_Element{};
    e.header.type = ElemType(API_ZoneID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo); err != NoError) return err;
    API_AddParType** parametri = memo.params;
    memo.params = nullptr;
    ACAPI_DisposeElemMemoHdls(&memo);
    memo.params = parametri;
    e.header.floorInd = etaj;
    return NoError;
}

GSErrCode ZonaNoua::DinZona(const API_Guid& zona) {
    ACAPI_DisposeElemMemoHdls(&memo);
    e = API_Element{};
    e.header.guid = zona;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError) return err;
    if (GSErrCode err = ACAPI_Element_GetMemo(zona, &memo, APIMemoMask_All); err != NoError) return err;
    Elibereaza(memo.coords);
    Elibereaza(memo.pends);
    Elibereaza(memo.parcs);
    Elibereaza(memo.vertexIDs);
    e.zone.poly = API_Polygon{};
    return NoError;
}

void ZonaNoua::LaPunct(const API_Coord& p) {
    e.zone.manual = false;
    e.zone.poly = API_Polygon{};
    e.zone.pos = e.zone.refPos = p;
}

void ZonaNoua::Nume(const GS::UniString& nume, const GS::UniString& numar) {
    Copiaza(nume, e.zone.roomName, 255);
    Copiaza(numar, e.zone.roomNoStr, 31);
}

GSErrCode ZonaNoua::Creeaza(bool peEtajulEi, bool& faraContur) {
    FaraAutoText autoText;
    std::optional<PeEtaj> etaj;
    if (peEtajulEi) etaj.emplace(e.header.floorInd);
    PazaDialog paza(L"Warning!", L"No closed polygon", L"OK");
    e.header.guid = APINULLGuid;
    GSErrCode err = ACAPI_Element_Create(&e, &memo);
    faraContur = paza.Apasat();
    if (faraContur && err == NoError) {
        // Whatever Archicad made without a polygon does not stay behind.
        if (e.header.guid != APINULLGuid) {
            GS::Array<API_Guid> facuta;
            facuta.Push(e.header.guid);
            ACAPI_Element_Delete(facuta);
            e.header.guid = APINULLGuid;
        }
        err = kFaraContur;
    }
    return err;
}

std::string NumeDeZona(const std::string& nume, const std::string& numit) {
    if (std::string r = raspuns::NumeNou(nume, numit); !r.empty()) return r;
    return raspuns::Uni(nume).GetLength() > 255 ? "numele e prea lung" : std::string();
}

namespace {

// Created on its own story; the new GUID in `*out` on success.
GSErrCode CreeazaLaPunct(ZonaNoua& z, API_Guid* out) {
    bool faraContur = false;
    GSErrCode err = z.Creeaza(true, faraContur);
    if (err == NoError) *out = z.e.header.guid;
    return err;
}

}  // namespace

int ZonaAutomata(Int16 etaj, const API_Coord& punct, const std::string& nume, const std::string& numar,
                 const API_AttributeIndex* categorie, API_Guid* out) {
    ZonaNoua z;
    if (GSErrCode err = z.DinImplicite(etaj); err != NoError) return err;
    z.LaPunct(punct);
    if (categorie != nullptr) z.e.zone.catInd = *categorie;
    z.Nume(raspuns::Uni(nume), raspuns::Uni(numar));
    return CreeazaLaPunct(z, out);
}

int ZonaInLocul(const Zona& vechi, const API_Coord& punct, const std::string& nume, const std::string& numar, API_Guid* out) {
    ZonaNoua z;
    if (GSErrCode err = z.DinZona(vechi.guid); err != NoError) return err;
    z.LaPunct(punct);
    z.Nume(raspuns::Uni(nume), raspuns::Uni(numar));
    return CreeazaLaPunct(z, out);
}

namespace {

// The property values set on the element by hand: custom definitions whose value is the element's
// own (not the default, not empty) and may be written.
GSErrCode ValorileProprii(const API_Guid& g, GS::Array<API_Property>* out) {
    GS::Array<API_PropertyDefinition> definitii;
    if (GSErrCode err = ACAPI_Element_GetPropertyDefinitions(g, API_PropertyDefinitionFilter_UserDefined, definitii);
        err != NoError)
        return err;
    if (definitii.empty()) return NoError;
    GS::Array<API_Property> valori;
    if (GSErrCode err = ACAPI_Element_GetPropertyValues(g, definitii, valori); err != NoError) return err;
    for (const API_Property& p : valori)
        if (!p.isDefault && p.value.variantStatus == API_VariantStatusNormal && p.definition.canValueBeEditable) out->Push(p);
    return NoError;
}

std::string TextValoare(const API_Property& p) {
    GS::UniString t;
    ACAPI_Property_GetPropertyValueString(p, &t);
    return raspuns::Utf8(t);
}

// "1 valoare", "2 valori", "20 de valori": Romanian puts "de" before counts past 19.
std::string Cate(std::size_t n, const char* unu, const char* multe) {
    const std::size_t rest = n % 100;
    if (n == 1) return "1 " + std::string(unu);
    return std::to_string(n) + (rest >= 1 && rest <= 19 ? " " : " de ") + multe;
}

}  // namespace

GSErrCode PreiaDatele(const API_Guid& vechi, const API_Guid& nou) {
    // The classes first: a property may be offered only to the elements of a class.
    GS::Array<GS::Pair<API_Guid, API_Guid>> clase;
    if (GSErrCode err = ACAPI_Element_GetClassificationItems(vechi, clase); err != NoError) return err;
    for (const auto& c : clase)
        if (GSErrCode err = ACAPI_Element_AddClassificationItem(nou, c.second); err != NoError) return err;
    GS::Array<API_Property> valori;
    if (GSErrCode err = ValorileProprii(vechi, &valori); err != NoError) return err;
    for (const API_Property& p : valori)
        if (GSErrCode err = ACAPI_Element_SetProperty(nou, p); err != NoError) return err;
    return NoError;
}

std::string DateNepreluate(const Zona& pierduta, const Zona& ramasa) {
    GS::Array<GS::Pair<API_Guid, API_Guid>> clasePierdute, claseRamase;
    GS::Array<API_Property> valoriPierdute, valoriRamase;
    std::string r;
    if (ACAPI_Element_GetClassificationItems(pierduta.guid, clasePierdute) != NoError ||
        ACAPI_Element_GetClassificationItems(ramasa.guid, claseRamase) != NoError ||
        ValorileProprii(pierduta.guid, &valoriPierdute) != NoError || ValorileProprii(ramasa.guid, &valoriRamase) != NoError) {
        r = "oricare ar fi: nu s-au putut citi";
    } else {
        std::set<API_Guid> ramase;
        for (const auto& c : claseRamase) ramase.insert(c.second);
        std::size_t clase = 0, valori = 0;
        for (const auto& c : clasePierdute) clase += ramase.count(c.second) == 0 ? 1 : 0;
        for (const API_Property& p : valoriPierdute) {
            bool aceeasi = false;
            for (const API_Property& q : valoriRamase)
                aceeasi = aceeasi || (q.definition.guid == p.definition.guid && TextValoare(q) == TextValoare(p));
            valori += aceeasi ? 0 : 1;
        }
        if (valori != 0) r = Cate(valori, "valoare de proprietate", "valori de proprietăți");
        if (clase != 0) r += (r.empty() ? "" : " și ") + Cate(clase, "clasificare", "clasificări");
    }
    efect::Citit("ce se pierde cu încăperea " + raspuns::Ghilimele(pierduta.nume), r.empty() ? "nimic" : r);
    return r;
}

namespace {

// The rooms RefaZonele traces again: the automatic zones of the story, of `alese` only when it is not empty.
std::vector<const Zona*> DeRefacut(const std::vector<Zona>& zone, const std::vector<API_Guid>& alese) {
    std::set<API_Guid> doar(alese.begin(), alese.end());
    std::vector<const Zona*> r;
    for (const Zona& z : zone)
        if (!z.manuala && (doar.empty() || doar.count(z.guid) != 0)) r.push_back(&z);
    return r;
}

// One room traced again from its own record: the new zone's GUID, or Archicad's code.
GSErrCode Reface(const Zona& z, API_Guid* nou) {
    ZonaNoua n;
    if (GSErrCode err = n.DinZona(z.guid); err != NoError) return err;
    API_Coord stampila = n.e.zone.pos;  // the stamp stays where it was
    n.LaPunct(z.punct);
    n.e.zone.pos = stampila;
    bool faraContur = false;
    GSErrCode err = n.Creeaza(true, faraContur);
    if (err == NoError) *nou = n.e.header.guid;
    return err;
}

}  // namespace

Int32 NoteazaRefacerea(Int16 etaj, const std::vector<API_Guid>& alese) {
    std::vector<Zona> proprii;
    const std::vector<Zona>& toate = Zonele(etaj, proprii);
    ZoneleCererii::Etaj* index = alese.empty() ? DinCerere(etaj) : nullptr;
    std::optional<cuprins::Lista> propria;
    std::optional<cuprins::Lista>& zone = index == nullptr ? propria : index->automate;
    if (!zone) {
        zone.emplace();
        for (const Zona* z : DeRefacut(toate, alese)) zone->elemente.push_back(z->guid);
    }
    cuprins::Noteaza("refăcute pe etajul " + std::to_string(etaj), *zone);
    // A zone made again is counted once; the labels that go with the old one, each.
    Int32 n = 0;
    for (const API_Guid& g : zone->elemente) n += NoteazaStergerea(g);
    return n;
}

std::string RefaZonele(Int16 etaj, const std::vector<API_Guid>& alese, std::string* raportArii,
                       std::vector<API_Guid>* guiduriNoi) {
    std::vector<std::pair<Zona, API_Guid>> refacute;
    std::string nerefacute, faraDate;
    std::vector<Zona> proprii;
    for (const Zona* deRefacut : DeRefacut(Zonele(etaj, proprii), alese)) {
        const Zona& z = *deRefacut;
        API_Guid nou{};
        if (GSErrCode err = Reface(z, &nou); err != NoError) {
            nerefacute += (nerefacute.empty() ? "" : ", ") + z.nume;
            jurnal::Scrie("modelare: zona " + z.nume + " nu s-a refacut, " + std::to_string(err));
            continue;
        }
        // A room whose classes or values do not pass to its new zone keeps its old one.
        if (GSErrCode err = PreiaDatele(z.guid, nou); err != NoError) {
            Sterge({nou});
            faraDate += (faraDate.empty() ? "" : ", ") + z.nume;
            jurnal::Scrie("modelare: zona " + z.nume + " nu si-a primit datele, " + std::to_string(err));
            continue;
        }
        refacute.emplace_back(z, nou);
    }
    if (!refacute.empty()) {
        GS::Array<API_Guid> vechi, noi;
        for (const auto& [z, nou] : refacute) {
            vechi.Push(z.guid);
            noi.Push(nou);
        }
        if (GSErrCode err = ACAPI_Element_Delete(vechi); err != NoError) {
            ACAPI_Element_Delete(noi);
            return kRefacereRefuzata + Cod(err) + ")";
        }
    }
    for (const auto& [z, nou] : refacute) {
        if (guiduriNoi != nullptr) guiduriNoi->push_back(nou);
        double arie = std::abs(ArieSemnata(ConturulZonei(nou)));
        if (raportArii == nullptr || !(std::abs(arie - z.arie) > kPragArie + 1e-9)) continue;
        if (!raportArii->empty()) *raportArii += ", ";
        *raportArii += z.nume + " " + raspuns::MetriCuVirgula(z.arie, 2) + " → " + raspuns::MetriCuVirgula(arie, 2) + " m²";
    }
    std::string r;
    if (!nerefacute.empty()) r = "încăperi nerefacute (punctul lor a ajuns pe un perete?): " + nerefacute;
    if (!faraDate.empty())
        raspuns::AdaugaFraza(&r,
                             "încăperi nerefacute (proprietățile sau clasificările lor n-au trecut pe cele noi): " + faraDate);
    return r;
}

}  // namespace modelare
