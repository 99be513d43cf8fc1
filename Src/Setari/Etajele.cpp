#include "Setari/Etajele.hpp"

#include "Lot.hpp"

#include <cmath>
#include <optional>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "EtajeCererii.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari::etaje {

using raspuns::Are;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Ghilimele;
using raspuns::Intreg32;
using raspuns::NumarFinit;

namespace {

constexpr double kInaltimeImplicita = 3;
constexpr double kInaltimeMaxima = 50;
constexpr double kCotaMinima = -500;
constexpr double kCotaMaxima = 5000;
constexpr UInt32 kNumeMaxim = API_StoryNameLen;  // UTF-16 units a story's name holds
constexpr const char* kSchimbat = "etajul s-a schimbat; citește din nou etajele";
constexpr const char* kInaltime = "`inaltime` e în metri, între 0 și 50";
constexpr const char* kCota = "`cota` e în metri, față de ±0,00 al proiectului";

const Etaj* DupaIndex(const std::vector<Etaj>& lista, int index) {
    for (const Etaj& e : lista)
        if (e.index == index) return &e;
    return nullptr;
}

// The story the change names, as the user saw it: kept for applying, where the request's own
// earlier changes may have moved it, and noted into the change's effect.
void TineEtajul(const Etaj& e, Op* op) {
    ::etaje::Noteaza(e.index);
    op->areEtajVazut = true;
    op->etajVazutNume = e.nume;
    op->etajVazutCota = e.cota;
    op->etaj = e.index;
}

// Every story from `primul` up is moved by the change (a new height or level, a story inserted
// below them): they are where it acts.
void PeEtajeleDeLa(const std::vector<Etaj>& lista, Int16 primul) {
    for (const Etaj& e : lista)
        if (e.index >= primul) efect::MutaEtaj(e.index);
}

std::string PregatesteNou(const rapidjson::Value& o, const std::vector<Etaj>& lista, Op* op) {
    std::string nume = raspuns::TextIntreg(o, "nume");
    if (nume.empty()) return "etajul nou cere `nume`";
    double h = kInaltimeImplicita;
    if (Are(o, "inaltime") && !raspuns::NumarIntre(o, "inaltime", 0, kInaltimeMaxima, &h, raspuns::Capete::FaraMinim))
        return kInaltime;
    bool sub = false;
    Bool(o, "sub", &sub);
    const Etaj* ref = sub ? &lista.front() : &lista.back();
    if (Are(o, "fata_de")) {
        int f = 0;
        ref = Intreg32(o, "fata_de", &f) ? DupaIndex(lista, f) : nullptr;
        if (ref == nullptr) return "`fata_de` e indexul unui etaj existent";
        TineEtajul(*ref, op);  // the story named by its index is the one the user saw
    }
    op->etaj = ref->index;
    efect::PeEtaj(ref->index);
    PeEtajeleDeLa(lista, static_cast<Int16>(sub ? ref->index : ref->index + 1));
    op->propunere = "Etaj nou " + Ghilimele(nume) + ", " + (sub ? "sub" : "deasupra") + " etajului " + Ghilimele(ref->nume) +
                    ", înălțime " + raspuns::MetriCuVirgula(h, 2) + " m";
    return "";
}

std::string PregatesteModifica(const rapidjson::Value& o, const std::vector<Etaj>& lista, const Etaj* tinta, Op* op) {
    if (tinta == nullptr) return "la modificarea unui etaj dai `index` (din secțiunea etaje)";
    TineEtajul(*tinta, op);
    efect::PeEtaj(tinta->index);
    if (Are(o, "cota")) PeEtajeleDeLa(lista, tinta->index);
    if (Are(o, "inaltime")) PeEtajeleDeLa(lista, static_cast<Int16>(tinta->index + 1));
    std::string f = "Etajul " + Ghilimele(tinta->nume) + ":";
    bool ceva = false;
    if (std::string nume = raspuns::TextIntreg(o, "nume"); !nume.empty()) {
        f += " nume → " + Ghilimele(nume) + ";";
        ceva = true;
    }
    if (Are(o, "inaltime")) {
        // The top story's height is measured to a story above it; with none, Archicad keeps nothing.
        if (tinta->index == lista.back().index)
            return "etajul " + Ghilimele(tinta->nume) +
                   " e cel mai de sus: înălțimea lui nu se păstrează (se citește null); schimbă `cota` sau adaugă un etaj "
                   "deasupra";
        double h = 0;
        if (!raspuns::NumarIntre(o, "inaltime", 0, kInaltimeMaxima, &h, raspuns::Capete::FaraMinim)) return kInaltime;
        f += " înălțime " + (tinta->inaltime < 0 ? std::string("?") : raspuns::MetriCuVirgula(tinta->inaltime, 2)) + " → " +
             raspuns::MetriCuVirgula(h, 2) + " m (etajele de deasupra se mută);";
        ceva = true;
    }
    if (Are(o, "cota")) {
        double c = 0;
        if (!raspuns::NumarIntre(o, "cota", kCotaMinima, kCotaMaxima, &c)) return kCota;
        f += " cotă " + raspuns::MetriCuVirgula(tinta->cota, 2) + " → " + raspuns::MetriCuVirgula(c, 2) + " m;";
        ceva = true;
    }
    if (bool linia = false; Bool(o, "linia_in_sectiuni", &linia)) {
        f += std::string(" linia în secțiuni: ") + DaNu(linia) + ";";
        ceva = true;
    }
    if (!ceva) return "la modificarea etajului dai măcar unul din: nume, inaltime, cota, linia_in_sectiuni";
    f.pop_back();
    op->propunere = f;
    return "";
}

std::string PregatesteSterge(const std::vector<Etaj>& lista, const Etaj* tinta, Op* op) {
    if (tinta == nullptr) return "la ștergerea unui etaj dai `index`";
    if (lista.size() < 2) return "proiectul are un singur etaj: nu se poate șterge";
    Int16 index = tinta->index;
    std::vector<API_Guid> pe;
    const int n = NumaraElemente(PeEtaj, &index, kFaraLimita, &pe);
    TineEtajul(*tinta, op);
    op->distructiv = true;
    // The story goes with every element on it, beyond Undo, and with their labels elsewhere.
    luate::Noteaza("de pe etajul " + Ghilimele(tinta->nume), pe);
    const std::vector<API_Guid> etichete = luate::Etichetele(pe, "etajul " + Ghilimele(tinta->nume));
    const int m = static_cast<int>(etichete.size());
    pe.insert(pe.end(), etichete.begin(), etichete.end());
    efect::Ia(pe);
    efect::Sterge("etajul " + std::to_string(index));
    efect::PeEtaj(index);
    efect::Elemente(n + m);
    efect::FaraUndo();
    op->inAfaraPasului = true;
    op->propunere = "ȘTERGE etajul " + Ghilimele(tinta->nume) +
                    (n == 0   ? std::string(" (e gol)")
                     : n == 1 ? std::string(" și elementul de pe el")
                              : " și cele " + Bucati(n, "element", "elemente") + " de pe el") +
                    (m == 0   ? std::string()
                     : m == 1 ? ", cu o etichetă a lor din afara lui; în total " + Bucati(n + m, "element", "elemente")
                              : ", cu cele " + Bucati(m, "", "etichete") + " ale lor din afara lui; în total " +
                                    Bucati(n + m, "element", "elemente")) +
                    " (nu se anulează cu Undo)";
    return "";
}

// The story the operation targets now: the one the user saw when the proposal recorded it, as the
// request's own earlier operations left it.
bool Tinta(const rapidjson::Value& o, const Op* op, Int16* index) {
    if (!op->areEtajVazut) {
        int i = 0;
        Intreg32(o, "index", &i);
        *index = static_cast<Int16>(i);
        return true;
    }
    std::optional<Int16> e = etaje_cererii::Gaseste({op->etajVazutNume, op->etajVazutCota});
    if (!e) return false;
    *index = *e;
    return true;
}

std::string AplicaModifica(const rapidjson::Value& o, Int16 index) {
    std::string nume = raspuns::TextIntreg(o, "nume");
    double x = 0;
    bool linia = false;
    if (!nume.empty())
        if (GSErrCode err = Comanda(APIStory_Rename, index, nume, 0, false); err != NoError) return raspuns::Refuzat(err);
    if (NumarFinit(o, "cota", &x))
        if (GSErrCode err = Comanda(APIStory_SetElevation, index, "", x, false); err != NoError) return raspuns::Refuzat(err);
    if (NumarFinit(o, "inaltime", &x))
        if (GSErrCode err = Comanda(APIStory_SetHeight, index, "", x, false); err != NoError) return raspuns::Refuzat(err);
    if (Bool(o, "linia_in_sectiuni", &linia))
        if (GSErrCode err = Comanda(APIStory_SetDispOnSections, index, "", 0, linia); err != NoError)
            return raspuns::Refuzat(err);
    return "";
}

}  // namespace

std::vector<Etaj> Lista(Int16* activ) {
    ::etaje::Setari s;
    std::vector<Etaj> r;
    if (!s.Date()) return r;
    if (activ != nullptr) *activ = s.info.actStory;
    for (Int32 i = s.info.firstStory; i <= s.info.lastStory; ++i) {
        const API_StoryType* e = s.Cu(static_cast<Int16>(i));
        if (e == nullptr) break;
        r.push_back(Etaj{e->index, raspuns::Utf8(GS::UniString(e->uName)), e->level, -1, e->dispOnSections});
    }
    for (std::size_t i = 0; i + 1 < r.size(); ++i) r[i].inaltime = r[i + 1].cota - r[i].cota;
    return r;
}

void Citeste(Scriitor& w) {
    Int16 activ = 0;
    std::vector<Etaj> lista = Lista(&activ);
    w.StartObject();
    Cheie(w, "activ", static_cast<int>(activ));
    w.Key("lista");
    w.StartArray();
    for (const Etaj& e : lista) {
        w.StartObject();
        Cheie(w, "index", static_cast<int>(e.index));
        Cheie(w, "nume", e.nume);
        Cheie(w, "cota_m", e.cota);
        if (e.inaltime < 0) {
            w.Key("inaltime_m");
            w.Null();
        } else {
            Cheie(w, "inaltime_m", e.inaltime);
        }
        Cheie(w, "linia_in_sectiuni", e.liniaInSectiuni);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& o, Op* op) {
    if (std::string r = PreaLung(o, "nume", API_StoryNameLen, "într-un nume de etaj"); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(o, "nume"), "`nume`"); !r.empty()) return r;
    std::vector<Etaj> lista = Lista(nullptr);
    if (lista.empty()) return "Archicad n-a dat etajele";
    const Etaj* tinta = nullptr;
    if (int index = 0; Intreg32(o, "index", &index)) {
        tinta = DupaIndex(lista, index);
        if (tinta == nullptr) return "etajul " + std::to_string(index) + " nu există";
    }
    // A story added or deleted here moves the others in ways the request's batch does not follow.
    if (op->actiune == "nou" || op->actiune == "sterge") lot::EtajeNecunoscute();
    if (op->actiune == "nou") return PregatesteNou(o, lista, op);
    if (op->actiune == "modifica") return PregatesteModifica(o, lista, tinta, op);
    if (op->actiune == "sterge") return PregatesteSterge(lista, tinta, op);
    return "la etaje, `actiune` e nou, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& o, Op* op) {
    if (op->actiune == "nou") {
        double h = kInaltimeImplicita;
        NumarFinit(o, "inaltime", &h);
        bool sub = false;
        Bool(o, "sub", &sub);
        Int16 ref = op->etaj;
        if (!Are(o, "fata_de")) {
            std::vector<Etaj> lista = Lista(nullptr);
            if (!lista.empty()) ref = sub ? lista.front().index : lista.back().index;
        } else if (!Tinta(o, op, &ref)) {
            return kSchimbat;
        }
        GSErrCode err = Comanda(sub ? APIStory_InsBelow : APIStory_InsAbove, ref, raspuns::TextIntreg(o, "nume"), h, false);
        return raspuns::Refuzat(err);
    }
    if (op->actiune != "modifica" && op->actiune != "sterge") return "";
    Int16 index = 0;
    if (!Tinta(o, op, &index)) return kSchimbat;
    if (op->actiune == "modifica") return AplicaModifica(o, index);
    GSErrCode err = Comanda(APIStory_Delete, index, "", 0, false);
    return raspuns::Refuzat(err);
}

bool PeEtaj(const API_Elem_Head& cap, void* etaj) { return cap.floorInd == *static_cast<const Int16*>(etaj); }

GSErrCode Comanda(API_StoryCmdID actiune, Int16 index, const std::string& nume, double valoare, bool linia) {
    API_StoryCmdType c{};
    c.action = actiune;
    c.index = index;
    c.dispOnSections = linia;
    c.height = valoare;
    c.elevation = valoare;
    if (!nume.empty()) {
        GS::UniString u = raspuns::Uni(nume);
        GS::ucsncpy(c.uName, u.ToUStr(), kNumeMaxim);
        c.uName[kNumeMaxim] = 0;
    }
    return etaje_cererii::Comanda(&c);
}

}  // namespace setari::etaje
