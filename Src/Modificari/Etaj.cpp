#include "Modificari/Etaj.hpp"

#include <cmath>
#include <cstdint>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "EtajeCererii.hpp"
#include "Lot.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace modificari::etaj {

namespace {

constexpr UInt32 kNumeMaxim = API_StoryNameLen;  // UTF-16 units: what a story's name holds
constexpr char kUnde[] = "într-un nume de etaj";
constexpr double kInaltimeMinima = 1;
constexpr double kInaltimeMaxima = 30;
constexpr double kCotaMaxima = 1000;

bool InaltimeBuna(double h) { return h >= kInaltimeMinima && h <= kInaltimeMaxima; }

std::string NuExista(long long index) { return "etajul " + std::to_string(index) + " nu există în model"; }

// One story command on the record's story, noted as the applying request's own; only the fields
// of the command are filled.
GSErrCode Comanda(API_StoryCmdID actiune, const Operatie& rec) {
    API_StoryCmdType c{};
    c.action = actiune;
    c.index = rec.etaj;
    if (actiune == APIStory_InsAbove || actiune == APIStory_InsBelow || actiune == APIStory_SetHeight) c.height = rec.inaltime;
    if (actiune == APIStory_SetElevation) c.elevation = rec.nivel;
    if (actiune == APIStory_InsAbove || actiune == APIStory_InsBelow || actiune == APIStory_Rename)
        GS::ucsncpy(c.uName, rec.nume.ToUStr(), kNumeMaxim);
    return etaje_cererii::Comanda(&c);
}

// A change of a story's height or level moves every story above it. They are where the change
// acts, as a plan weighs it.
void PeEtajeleDeLa(Int16 primul) {
    for (Int16 i : etaje::Indexurile())
        if (i >= primul) efect::MutaEtaj(i);
}

// A story inserted next to `fata` moves one index outward, with their elements, the stories on its
// side: above a story at or over 0, or below one over 0, those from its place up; on the other
// side, those from its place down (story 0 never moves).
void MutateDeInserare(Int16 fata, bool dedesubt) {
    const bool spreSus = dedesubt ? fata > 0 : fata >= 0;
    const Int16 loc = dedesubt == spreSus ? fata : static_cast<Int16>(dedesubt ? fata - 1 : fata + 1);
    for (Int16 i : etaje::Indexurile())
        if (spreSus ? i >= loc : i <= loc) efect::MutaEtaj(i);
}

}  // namespace

std::string PregatesteNou(const rapidjson::Value& op, Operatie* rec) {
    std::string nume = raspuns::TextIntreg(op, "nume");
    if (nume.empty()) return "la etaj_nou dai `nume`";
    if (std::string r = setari::PreaLung(nume, "`nume`", kNumeMaxim, kUnde); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(nume, "`nume`"); !r.empty()) return r;
    rec->nume = GS::UniString(nume);
    rec->inaltime = Num(op, "inaltime", 0);
    if (!InaltimeBuna(rec->inaltime)) return "la etaj_nou dai `inaltime` în metri (între 1 și 30)";
    const rapidjson::Value* sub = raspuns::Membru(op, "sub");
    rec->dedesubt = sub != nullptr && sub->IsTrue();
    RezumatEtaj toate = Etaj(0);
    long long fata = rec->dedesubt ? toate.primul : toate.ultimul;
    const rapidjson::Value* f = raspuns::Membru(op, "fata_de");
    const bool numit = f != nullptr && f->IsInt();
    if (numit) fata = f->GetInt();
    if (fata < INT16_MIN || fata > INT16_MAX) return NuExista(fata);
    RezumatEtaj ref = Etaj(static_cast<Int16>(fata));
    rec->etaj = static_cast<Int16>(fata);
    // Next to a story an earlier operation of the request adds.
    if (!ref.exista && numit)
        if (const std::optional<std::string> facut = lot::EtajFacut(rec->etaj)) {
            efect::Citit("etajul " + std::to_string(fata), raspuns::Ghilimele(*facut) + ", adăugat de o operație de dinainte");
            efect::PeEtaj(rec->etaj);
            lot::EtajNou(rec->etaj, true, rec->dedesubt, nume, etaje::Indexurile());
            rec->descriere = "Etaj nou „" + nume + "”, " + (rec->dedesubt ? "sub" : "deasupra") + " etajului " +
                             std::to_string(fata) + " („" + *facut + "”, adăugat înainte), înălțime " +
                             raspuns::MetriCuPunct(rec->inaltime, 2) + " m";
            return {};
        }
    if (!ref.exista) return NuExista(fata);
    // Without `fata_de` the request names the top (or bottom) story, whichever it is: one added
    // there since is what a "da" finds changed.
    if (!numit) efect::Citit(rec->dedesubt ? "etajul de jos" : "etajul de sus", std::to_string(fata) + " („" + ref.nume + "”)");
    etaje::Noteaza(rec->etaj);
    efect::PeEtaj(rec->etaj);
    MutateDeInserare(rec->etaj, rec->dedesubt);
    lot::EtajNou(rec->etaj, false, rec->dedesubt, nume, etaje::Indexurile());
    rec->descriere = "Etaj nou „" + nume + "”, " + (rec->dedesubt ? "sub" : "deasupra") + " etajului " + std::to_string(fata) +
                     " („" + ref.nume + "”), înălțime " + raspuns::MetriCuPunct(rec->inaltime, 2) + " m";
    return {};
}

std::string AplicaNou(Operatie& rec) { return Rezultat(Comanda(rec.dedesubt ? APIStory_InsBelow : APIStory_InsAbove, rec)); }

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    const rapidjson::Value* index = raspuns::Membru(op, "index");
    if (index == nullptr || !index->IsInt()) return "la etaj dai `index` (din velto_archicad_rezumat)";
    long long cerut = index->GetInt();
    if (cerut < INT16_MIN || cerut > INT16_MAX) return NuExista(cerut);
    rec->etaj = static_cast<Int16>(cerut);
    RezumatEtaj e = Etaj(rec->etaj);
    if (!e.exista) return NuExista(cerut);
    std::string nume = raspuns::TextIntreg(op, "nume");
    rec->schimbaNumele = !nume.empty();
    rec->nume = GS::UniString(nume);
    // A name the story cannot hold whole is refused: the user would approve one name and get another.
    if (std::string r = setari::PreaLung(nume, "`nume`", kNumeMaxim, kUnde); !r.empty()) return r;
    if (std::string r = raspuns::NumeNou(nume, "`nume`"); !r.empty()) return r;
    rec->inaltime = Num(op, "inaltime", 0);
    rec->areNivel = raspuns::NumarOarecare(op, "cota", &rec->nivel);
    if (!rec->areNivel) rec->nivel = 0;
    if (rec->areNivel && std::abs(rec->nivel) > kCotaMaxima) return "cota etajului nu arată a metri";
    if (!rec->schimbaNumele && !(rec->inaltime > 0) && !rec->areNivel) return "la etaj dai `nume`, `inaltime` și/sau `cota`";
    if (rec->inaltime != 0 && !InaltimeBuna(rec->inaltime)) return "înălțimea etajului nu arată a metri (între 1 și 30)";
    std::string f = "Etajul " + std::to_string(cerut) + " („" + e.nume + "”):";
    if (rec->schimbaNumele) f += " nume → „" + nume + "”";
    if (rec->inaltime > 0)
        f += std::string(rec->schimbaNumele ? "," : "") + " înălțime " +
             (e.inaltime > 0 ? raspuns::MetriCuPunct(e.inaltime, 2) : "?") + " → " + raspuns::MetriCuPunct(rec->inaltime, 2) +
             " m";
    if (rec->areNivel)
        f += std::string(rec->schimbaNumele || rec->inaltime > 0 ? "," : "") + " cota → " + raspuns::MetriCuPunct(rec->nivel, 2) +
             " m";
    rec->descriere = f;
    etaje::Noteaza(rec->etaj);
    efect::PeEtaj(rec->etaj);
    if (rec->inaltime > 0) PeEtajeleDeLa(static_cast<Int16>(rec->etaj + 1));
    if (rec->areNivel) PeEtajeleDeLa(rec->etaj);
    if (rec->schimbaNumele) efect::Schimba("etajul " + std::to_string(rec->etaj), "redenumit");
    return {};
}

std::string Aplica(Operatie& rec) {
    if (rec.schimbaNumele)
        if (GSErrCode err = Comanda(APIStory_Rename, rec); err != NoError) return Cod(err);
    if (rec.inaltime > 0)
        if (GSErrCode err = Comanda(APIStory_SetHeight, rec); err != NoError) return Cod(err);
    if (rec.areNivel)
        if (GSErrCode err = Comanda(APIStory_SetElevation, rec); err != NoError) return Cod(err);
    return {};
}

}  // namespace modificari::etaj
