// Building a transfer file into the open project: the order of the steps, the stories, the pens,
// the layers and their final states, and the summary.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>

#include <rapidjson/document.h>

#include "Atribute/Atribute.hpp"
#include "Atribute/Creioane.hpp"
#include "Baze/Baze.hpp"
#include "Etaje.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace fisier_transfer {

namespace {

// Builds a read document into the project through two shared records: Harta, which turns the
// file's names and story numbers into this project's, and Rezultat, which counts what was made and
// refused. Importa runs the steps in a fixed order: PuneAtributele fills Harta and opens hidden or
// locked layers, Construieste2D places elements through it, and InchideStraturile sets the layers'
// final flags once nothing more is placed. A refused story, layer or pen list is recorded and the
// work goes on; missing attributes or an exception end it. Cuprinde forecasts the same work by
// lookups alone, so its filters and name cleaning must stay in step with the import's.
constexpr std::size_t kMesajeMaxime = 20;
constexpr int kNumeLipsaArate = 10;

// Takes null and gives null for a member that is absent or no object, so lookups can be nested:
// Obiect(Obiect(&d, "atribute"), "etaje") needs no test in between.
const rapidjson::Value* Obiect(const rapidjson::Value* v, const char* cheie) {
    const rapidjson::Value* m = v != nullptr ? raspuns::Membru(*v, cheie) : nullptr;
    return m != nullptr && m->IsObject() ? m : nullptr;
}

// A list of the document (see Articole); null when the member is none.
const rapidjson::Value* Sir_(const rapidjson::Value* v, const char* cheie) {
    const rapidjson::Value* m = v != nullptr ? raspuns::Membru(*v, cheie) : nullptr;
    return m != nullptr && (m->IsArray() || m->IsString()) ? m : nullptr;
}

// ---- stories ----

struct Etaj {
    Int16 index = 0;
    double cota = 0;
};

// Treapta and EtajeNoi take front() as the lowest story and back() as the highest, so the list
// must come in ascending index order.
std::vector<Etaj> EtajeleDeAici() {
    std::vector<Etaj> r;
    for (const etaje::Etaj& e : etaje::Etajele()) r.push_back(Etaj{e.index, e.cota});
    return r;
}

// The one value fills both height and elevation: callers pass a height when inserting, a level
// with APIStory_SetElevation, and 0 when renaming. An empty name leaves uName all zero.
GSErrCode Etaje(API_StoryCmdID comanda, Int16 index, const std::string& nume, double valoare) {
    API_StoryCmdType c{};
    c.action = comanda;
    c.index = index;
    c.height = c.elevation = valoare;
    if (!nume.empty()) {
        GS::UniString u = raspuns::Uni(nume);
        // At most 255 UTF-16 units, never half of a surrogate pair.
        std::size_t n = std::min<std::size_t>(u.GetLength(), 255);
        // Unit 254 is the last one kept. In a 300-unit name where it is 0xD83D, the mask gives
        // 0xD800, the first half of a pair, so n drops to 254 and the pair is left out whole. The
        // zeroed command supplies the terminator.
        if (n == 255 && n < u.GetLength() && (u[254] & 0xFC00) == 0xD800) --n;
        for (std::size_t i = 0; i < n; ++i) c.uName[i] = u[static_cast<UInt32>(i)];
    }
    return ACAPI_ProjectSetting_ChangeStorySettings(&c);
}

// A story of the file, read from its item.
struct Intrare {
    Int16 index;
    std::string nume;
    double inaltime;
    double cota;  // NaN when the item gives none
};

// A height that is absent, not finite, zero, negative or above 1000 becomes 3.0, so one bad value
// does not cost the story: 2.8 stays, 0 and 1200 both give 3.0.
double Inaltimea(const rapidjson::Value& v) {
    double h = Nr(v, "inaltime_m", 3.0);
    return std::isfinite(h) && h > 0 && h <= 1000 ? h : 3.0;
}

// One pass outward: every file story beyond this project's last one on that side adds a story there.
// Returns false when the stories cannot be read. The indices of the stories made go to `facute`.
bool Treapta(const std::vector<Intrare>& intrari, bool sus, std::set<Int16>& facute, Rezultat& r) {
    // Entries must come sorted outward from the project: ascending for `sus`, descending
    // otherwise. With stories 0 to 2 here and -1 to 4 in the file, the upward pass skips -1 to 2,
    // then adds 3 and 4; the downward pass adds -1.
    for (const Intrare& e : intrari) {
        // Read again on each turn, because every insertion moves the edge that the next entry is
        // compared with and inserted beside.
        std::vector<Etaj> aici = EtajeleDeAici();
        if (aici.empty()) return false;
        const Int16 margine = sus ? aici.back().index : aici.front().index;
        if (sus ? e.index <= margine : e.index >= margine) continue;
        GSErrCode cod = Etaje(sus ? APIStory_InsAbove : APIStory_InsBelow, margine, e.nume, e.inaltime);
        if (cod != NoError) {
            r.Eroare("etaje", "etajul " + std::to_string(e.index) + " (cod " + std::to_string(cod) + ")");
            continue;
        }
        // The new story's index is read back from the project's edge instead of being computed, so
        // `facute` holds what Archicad really gave it.
        std::vector<Etaj> dupa = EtajeleDeAici();
        if (!dupa.empty()) facute.insert(sus ? dupa.back().index : dupa.front().index);
    }
    return true;
}

// Works in three stages: collect the usable items, add stories upward and then downward, and only
// then map and name them. If the project's stories cannot be read in either pass, it returns with
// etajeDupaIndex still empty.
void PuneEtajele(const rapidjson::Value& lista, Harta& h, Rezultat& r) {
    std::vector<Intrare> intrari;
    Articole articole(&lista);
    while (const rapidjson::Value* urmator = articole.Urmatorul()) {
        const rapidjson::Value& v = *urmator;
        const rapidjson::Value* i = raspuns::Membru(v, "index");
        if (!v.IsObject() || i == nullptr || !i->IsInt()) continue;
        // Tested before the cast to Int16, which would turn 40000 into -25536 and place the story
        // at the wrong end.
        if (i->GetInt() < INT16_MIN || i->GetInt() > INT16_MAX) {
            r.Eroare("etaje", "etajul " + std::to_string(i->GetInt()) + " (cod " + std::to_string(CodElementRau) + ")");
            continue;
        }
        intrari.push_back(Intrare{static_cast<Int16>(i->GetInt()), Sir(v, "nume"), Inaltimea(v),
                                  Nr(v, "cota_m", std::numeric_limits<double>::quiet_NaN())});
    }
    // Both passes depend on this order. Once story 3 is added above 2, a second entry for 3 is no
    // longer past the edge and adds nothing.
    std::stable_sort(intrari.begin(), intrari.end(), [](const Intrare& a, const Intrare& b) { return a.index < b.index; });
    std::set<Int16> facute;
    if (!Treapta(intrari, true, facute, r)) return;
    std::vector<Intrare> invers(intrari.rbegin(), intrari.rend());
    if (!Treapta(invers, false, facute, r)) return;
    for (const Intrare& e : intrari) {
        // Every accepted file story maps to its own number, including those the project already
        // had; those keep their names and levels.
        h.etajeDupaIndex[e.index] = e.index;
        // Only the stories this import made take the file's names and levels.
        if (facute.count(e.index) == 0) continue;
        if (std::string nume = NumeScris(e.nume); !nume.empty()) Etaje(APIStory_Rename, e.index, nume, 0);
        // The finite test drops the NaN that stands for an item without a level; the bound, 100000
        // either way, keeps out absurd ones.
        if (std::isfinite(e.cota) && std::abs(e.cota) <= 100000) Etaje(APIStory_SetElevation, e.index, "", e.cota);
    }
    r.facuteDupaFel["etaje"] = static_cast<int>(facute.size());  // the stories it added, not those it found
}

// ---- pens ----

void PuneCreioanele(const rapidjson::Value& randuri, Rezultat& r) {
    std::vector<atribute::CereCreion> cereri;
    Articole articole(&randuri);
    const std::string citite = atribute::CreioaneDinRanduri([&] { return articole.Urmatorul(); }, cereri);
    // An empty list read without complaint is no error: the active pen set stays untouched and no
    // count is written.
    if (citite.empty() && cereri.empty()) return;
    atribute::Atribut set;
    std::string refuz = atribute::SetulActiv(set) ? citite : "nu găsesc setul de creioane activ pe model";
    // A missing active set takes precedence over a reading error. Either one keeps
    // SchimbaCreioanele from running, so a list with a bad row never changes part of the pens.
    std::string nota;
    if (refuz.empty()) refuz = atribute::SchimbaCreioanele(set, cereri, &nota);
    if (!refuz.empty()) return r.Eroare("creioane", refuz);
    r.facuteDupaFel["creioane"] = static_cast<int>(cereri.size());
}

// ---- layers ----

GSErrCode CreeazaStrat(const std::string& nume, int grup, API_AttributeIndex& index) {
    return atribute::CreeazaStrat(raspuns::Uni(nume), grup, 0, &index);
}

// Writes the layer's flags, its name as it is.
GSErrCode SteaguriStrat(API_AttributeIndex index, Int16 steaguri) {
    API_Attribute a{};
    a.header.typeID = API_LayerID;
    a.header.index = index;
    GS::UniString nume;
    // Receives the name on the read, so that Modify writes the same name back along with the new
    // flags.
    a.header.uniStringNamePtr = &nume;
    if (GSErrCode cod = ACAPI_Attribute_Get(&a); cod != NoError) return cod;
    // Equal flags need no write, so a layer already in the wanted state is not modified.
    if (a.header.flags == steaguri) return NoError;
    a.header.flags = steaguri;
    return ACAPI_Attribute_Modify(&a, nullptr);
}

// Layers are matched by cleaned name: one found here is reused, one not found is created. Both
// outcomes also enter the map under the file's raw name, which is what Harta::Strat is asked for.
void PuneStraturile(const rapidjson::Value& straturi, Harta& h, Rezultat& r) {
    std::map<std::string, Int16> steaguri;
    for (const atribute::Atribut& a : atribute::Atributele(API_LayerID)) {
        std::string nume = raspuns::Utf8(a.nume);
        h.straturiDupaNume[nume] = a.rec.header.index;
        // A snapshot taken before any layer is opened, so the flags saved in straturiDeschise are
        // the project's own.
        steaguri[nume] = a.rec.header.flags;
    }
    int noi = 0;
    Articole articole(&straturi);
    while (const rapidjson::Value* urmator = articole.Urmatorul()) {
        const rapidjson::Value& s = *urmator;
        const std::string dinFisier = Sir(s, "nume");
        if (dinFisier.empty()) continue;
        // The project knows the layer by its name as written; the file's elements name it as the file does.
        const std::string nume = NumeScris(dinFisier);
        if (nume.empty()) {
            r.Eroare("straturi", "un nume fără niciun caracter vizibil");
            continue;
        }
        if (auto it = h.straturiDupaNume.find(nume); it != h.straturiDupaNume.end()) {
            // Lets elements find the layer by the file's spelling: with " Pereti" in the file and
            // "Pereti" here, both keys lead to the same index.
            h.straturiDupaNume[dinFisier] = it->second;
            // Opened while the elements are placed; its own flags come back at the end.
            const Int16 f = steaguri.count(nume) ? steaguri[nume] : 0;
            if ((f & (APILay_Hidden | APILay_Locked)) != 0 && h.straturiDeschise.count(nume) == 0 &&
                h.straturiNoi.count(nume) == 0) {
                h.straturiDeschise[nume] = f;
                // Clears just the hidden and locked bits; any other flag stays set while elements
                // are placed. The full value was saved on the line before, for InchideStraturile
                // to restore.
                SteaguriStrat(it->second, static_cast<Int16>(f & ~(APILay_Hidden | APILay_Locked)));
            }
            continue;
        }
        // An absent group, or one below 2, becomes 1: 0 and -3 give 1, while 7 is kept.
        const int grup = Int(s, "grup", 1);
        API_AttributeIndex index{};
        GSErrCode cod = CreeazaStrat(nume, grup >= 2 ? grup : 1, index);
        if (cod != NoError) {
            r.Eroare("straturi", Curat(nume) + " (cod " + std::to_string(cod) + ")");
            continue;
        }
        h.straturiDupaNume[nume] = index;
        h.straturiDupaNume[dinFisier] = index;
        // Holds the cleaned name, the form InchideStraturile looks up. The file's hidden or locked
        // state is not applied yet, since the elements still have to go onto the layer.
        h.straturiNoi.insert(nume);
        ++noi;
    }
    r.facuteDupaFel["straturi noi"] = noi;
}

// Adds nothing, not even the title, when no name is missing. Names come in the map's byte order
// and stop after kNumeLipsaArate, with no mark that more exist.
void NumeLipsa(std::string& s, const char* titlu, const std::map<std::string, int>& lipsa) {
    if (lipsa.empty()) return;
    s += titlu;
    int n = 0;
    for (const auto& [nume, cite] : lipsa) {
        if (n == kNumeLipsaArate) break;
        s += (n++ ? ", " : "") + raspuns::Ghilimele(Curat(nume));
    }
}

// ---- what the import would make ----

// Each name once: a line type or fill the project lacks and the file defines is made.
struct NumeNoi {
    API_AttrTypeID tip;
    Definitii definitii;
    std::set<std::string> vazute;
    int noi = 0;

    // Noting the name first keeps the costlier lookups to one per distinct name, however many
    // elements use it. The project is searched by the cleaned name, the definitions by the raw
    // one, as each side stores it.
    void Vede(const std::string& nume) {
        if (nume.empty() || !vazute.insert(nume).second) return;
        API_Attribute a{};
        const std::string scris = NumeScris(nume);
        if (scris.empty() || atribute::DupaNumeAfisat(tip, scris, a) || definitii.Gaseste(nume) == nullptr) return;
        if (tip == API_LinetypeID && EsteLiniePlina(definitii, nume)) return;
        ++noi;
    }
};

// The stories beyond this project's highest and lowest, as the import adds them one by one.
void EtajeNoi(const rapidjson::Value* lista, Cuprins& c) {
    const std::vector<Etaj> aici = EtajeleDeAici();
    if (lista == nullptr || aici.empty()) return;
    int sus = 0, jos = 0;
    Articole articole(lista);
    while (const rapidjson::Value* urmator = articole.Urmatorul()) {
        const rapidjson::Value& v = *urmator;
        const rapidjson::Value* i = raspuns::Membru(v, "index");
        if (!v.IsObject() || i == nullptr || !i->IsInt() || i->GetInt() < INT16_MIN || i->GetInt() > INT16_MAX) continue;
        if (i->GetInt() > aici.back().index) ++sus;
        if (i->GetInt() < aici.front().index) ++jos;
    }
    // Only the number of outer stories matters, since the import adds each next to the current
    // edge. With -1 to 3 here and -2 to 5 in the file, `sus` is 2 and gives 4 and 5; `jos` is 1
    // and gives -2.
    for (int k = 1; k <= sus; ++k) c.etajeNoi.insert(static_cast<Int16>(aici.back().index + k));
    for (int k = 1; k <= jos; ++k) c.etajeNoi.insert(static_cast<Int16>(aici.front().index - k));
}

}  // namespace

// Changes nothing in the project, so the exception Veghe may throw midway leaves nothing to undo.
// An item pointer from Articole serves only until the next Urmatorul call, so names are copied out
// as strings.
Cuprins Cuprinde(const rapidjson::Document& d) {
    Cuprins c;
    const rapidjson::Value* at = Obiect(&d, "atribute");
    const rapidjson::Value* def = Obiect(&d, "definitii");
    EtajeNoi(Sir_(Obiect(at, "etaje"), "lista"), c);
    const rapidjson::Value* pixuri = Sir_(Obiect(at, "creioane"), "creioane");
    c.creioane = Articole(pixuri).Numar() > 0;
    std::set<std::string> straturi;
    Veghe veghe;
    for (Articole lista(Sir_(at, "straturi")); const rapidjson::Value* s = lista.Urmatorul();) {
        veghe();
        const std::string nume = NumeScris(Sir(*s, "nume"));
        API_Attribute a{};
        // The insert comes before the project lookup: names that clean to the same text, such as
        // "Pereti" and " Pereti", count as one layer and are searched for once.
        if (!nume.empty() && straturi.insert(nume).second && !atribute::DupaNumeAfisat(API_LayerID, nume, a)) ++c.atributeNoi;
    }
    NumeNoi linii{API_LinetypeID, Definitii(def != nullptr ? raspuns::Membru(*def, "linii") : nullptr), {}, 0};
    NumeNoi hasuri{API_FilltypeID, Definitii(def != nullptr ? raspuns::Membru(*def, "hasuri") : nullptr), {}, 0};
    for (Articole elemente(Sir_(&d, "elemente")); const rapidjson::Value* obiect = elemente.Urmatorul();) {
        veghe();
        const rapidjson::Value& e = *obiect;
        if (!e.IsObject()) continue;
        const std::string t = Sir(e, "t");
        const int etaj = Int(e, "etaj", 0);
        // An element without a usable "etaj" counts on story 0; a number outside 16 bits, such as
        // 40000, is passed over before the narrowing cast.
        if (!FelCunoscut(t) || etaj < INT16_MIN || etaj > INT16_MAX) continue;
        ++c.elementePeEtaj[static_cast<Int16>(etaj)];
        if (t != "text") linii.Vede(Sir(e, "linie"));
        API_Attribute m{};
        const std::string material = Sir(e, "material");
        // The fill's own hatch counts only when it names no building material or one this project
        // lacks. The material is looked up by the file's exact text, not a cleaned one.
        if (t == "hasura" && (material.empty() || !atribute::DupaNumeAfisat(API_BuildingMaterialID, material, m)))
            hasuri.Vede(Sir(e, "hasura"));
    }
    c.atributeNoi += linii.noi + hasuri.noi;
    return c;
}

// An unknown name is no error: the element goes to stratImplicit, index 1 unless changed. Since it
// only reads, it works for raw and cleaned names once PuneStraturile has filled the map.
API_AttributeIndex Harta::Strat(const std::string& nume) const {
    auto it = straturiDupaNume.find(nume);
    return it == straturiDupaNume.end() ? stratImplicit : it->second;
}

void Rezultat::Eroare(const std::string& fel, const std::string& text) {
    // The count grows on every refusal, but texts stop at kMesajeMaxime: 25 refusals give a count
    // of 25 and 20 messages, so a badly damaged file cannot flood the summary.
    ++refuzateDupaFel[fel];
    if (mesajeRefuz.size() < kMesajeMaxime) mesajeRefuz.push_back(fel + ": " + text);
}

std::string PuneAtributele(const rapidjson::Document& d, Harta& h, Rezultat& r) {
    API_Attribute plina{};
    // Tried in this order; if the project has neither fill, hasuraPlina keeps its default index 1.
    // This writes to Harta alone, so the refusal below still leaves the project unchanged.
    if (atribute::DupaNumeAfisat(API_FilltypeID, "Solid Fill", plina) ||
        atribute::DupaNumeAfisat(API_FilltypeID, "Background", plina))
        h.hasuraPlina = plina.header.index;
    const rapidjson::Value* at = Obiect(&d, "atribute");
    if (at == nullptr) return "fișierul n-are atributele proiectului";
    // The definitions are only indexed by name here. They point into `d`, so the document must
    // stay alive and unaltered as long as `h` is used.
    if (const rapidjson::Value* def = Obiect(&d, "definitii")) {
        h.defHasuri = Definitii(raspuns::Membru(*def, "hasuri"));
        h.defLinii = Definitii(raspuns::Membru(*def, "linii"));
    }
    if (const rapidjson::Value* lista = Sir_(Obiect(at, "etaje"), "lista")) PuneEtajele(*lista, h, r);
    if (const rapidjson::Value* pixuri = Sir_(Obiect(at, "creioane"), "creioane")) PuneCreioanele(*pixuri, r);
    if (const rapidjson::Value* straturi = raspuns::Membru(*at, "straturi")) PuneStraturile(*straturi, h, r);
    return "";
}

void InchideStraturile(const rapidjson::Document& d, const Harta& h, Rezultat& r) {
    // Puts back the flags of the project's own layers. It must come after the last element is
    // placed, because those layers were opened for that purpose.
    for (const auto& [nume, steaguri] : h.straturiDeschise) SteaguriStrat(h.Strat(nume), steaguri);
    const rapidjson::Value* straturi = Sir_(Obiect(&d, "atribute"), "straturi");
    Articole articole(straturi);
    while (const rapidjson::Value* urmator = articole.Urmatorul()) {
        const rapidjson::Value& s = *urmator;
        const std::string nume = NumeScris(Sir(s, "nume"));
        // Skips layers that were already here: the file's states never override the project's own,
        // even for the same name.
        if (h.straturiNoi.count(nume) == 0) continue;
        Int16 f = 0;
        if (raspuns::Logic(s, "ascuns", false)) f |= APILay_Hidden;
        if (raspuns::Logic(s, "blocat", false)) f |= APILay_Locked;
        if (raspuns::Logic(s, "wireframe", false)) f |= APILay_ForceToWire;
        // No state asked for means the layer stays as it was created. A layer both hidden and
        // locked gets the two bits in a single write.
        if (f == 0) continue;
        if (GSErrCode cod = SteaguriStrat(h.Strat(nume), f); cod != NoError)
            r.Eroare("straturi", Curat(nume) + " (starea, cod " + std::to_string(cod) + ")");
    }
}

std::string Importa(const rapidjson::Document& d, std::string& rezumat) {
    baze::PePlan plan;
    Harta h;
    Rezultat r;
    // Nothing thrown leaves the caller's undoable step: what Archicad cannot take ends the import
    // with a refusal, and the step closes as a failed one.
    try {
        if (std::string refuz = PuneAtributele(d, h, r); !refuz.empty()) return refuz;
        // A file without this member still succeeds, with its attributes alone built.
        if (const rapidjson::Value* el = raspuns::Membru(d, "elemente")) Construieste2D(*el, h, r);
        InchideStraturile(d, h, r);
    } catch (const std::exception&) {
        // InchideStraturile may not have run on this path, so opened layers can still lack their
        // own flags; the caller must close the step as failed when it gets this text.
        return "importul s-a oprit: Archicad n-a putut lua o valoare din fișier";
    }
    // Refused items do not fail the import; they are only told here, for example "făcute: 2 etaje,
    // 120 linie; refuzate: 1 etaje; etaje: etajul 40000 (cod -2130313112)". `rezumat` is set on
    // success alone.
    std::string s = "făcute: " + Numarate(r.facuteDupaFel);
    if (!h.createDinFisier.empty()) s += "; create din fișier: " + Numarate(h.createDinFisier);
    if (!r.refuzateDupaFel.empty()) s += "; refuzate: " + Numarate(r.refuzateDupaFel);
    NumeLipsa(s, "; tipuri de linie care lipsesc aici (puse ca linie plină): ", h.liniiLipsa);
    NumeLipsa(s, "; hașuri care lipsesc aici (puse ca hașură plină): ", h.hasuriLipsa);
    for (const std::string& m : r.mesajeRefuz) s += "; " + m;
    rezumat = s;
    return "";
}

}  // namespace fisier_transfer
