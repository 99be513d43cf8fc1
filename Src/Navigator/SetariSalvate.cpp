// The saved settings of a navigator view: the project's names for them, read into an answer,
// described for a proposal, written.
#include "Navigator/SetariSalvate.hpp"

#include <climits>
#include <cmath>
#include <cstring>

#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Navigator/Harta.hpp"
#include "Navigator/Vederi.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace navigator {

using atribute::Atributele;
using raspuns::Are;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Intreg32;
using raspuns::Mici;
using raspuns::Scriitor;

// A row with no fourth member keeps API_ZombieAttrID, and Gaseste branches on that: the first two
// rows go through the attribute lookup, the other four through Intrarile, which picks its list by
// the key text. A new row without an attribute kind needs its own branch in Intrarile, and one in
// PuneSetarile too, whose last else takes whatever key is left as the override combination.
const std::array<CampSalvat, 6> Campuri{{
    {"combinatie_straturi", "combinația de straturi", CombinatiileDeStraturi, API_LayerCombID},
    {"set_creioane", "setul de creioane", SeturileDeCreioane, API_PenTableID},
    {"optiuni_vedere", "opțiunile de vedere (Model View Options)", NumeleCombinatiilor},
    {"stil_cote", "stilul cotelor", StilurileDeCote},
    {"filtru_renovare", "filtrul de renovare", NumeleFiltrelor},
    {"suprascrieri", "combinația de suprascrieri", CombinatiileDeSuprascrieri},
}};

namespace {

// The largest N that PuneSetarile writes into a view: 1:10000 is still set, while 1:10001 leaves
// the view's scale as it was. Scara accepts every positive int, so this limit is tested apart from
// it.
constexpr int kScaraMaxima = 10000;

// The view's record, read when made and released with the object.
struct Citita {
    // Declared ahead of err because members are initialised in declaration order: err's
    // initialiser has the host fill rec, and the {} of a rec declared after it would then wipe
    // what was read.
    API_NavigatorView rec{};
    GSErrCode err;

    explicit Citita(API_NavigatorItem& item) : err(ACAPI_Navigator_GetNavigatorView(&item, &rec)) {}
    ~Citita() { ElibereazaVedere(&rec); }
    // Not copyable, since a copy would hold the same block pointers and the two destructors would
    // release them twice.
    Citita(const Citita&) = delete;
    Citita& operator=(const Citita&) = delete;
};

template <std::size_t N>
std::string Nume8(const char (&camp)[N]) {
    // strnlen keeps the read inside the field even when no zero byte ends it, and the temporary
    // string adds the terminator that c_str() needs.
    return raspuns::Utf8PanaLaZero(GS::UniString(std::string(camp, strnlen(camp, N)).c_str(), CC_UTF8));
}

// The UTF-8 bytes themselves, cut at the field's width (a whole character at most).
template <std::size_t N>
void Pune8(char (&camp)[N], const std::string& text) {
    std::size_t n = text.size();
    if (n > N - 1) {
        // One byte stays for the terminator. The loop then steps back while the first dropped byte
        // is a UTF-8 continuation byte (10xxxxxx). With a field of 256 and a two-byte letter at
        // bytes 254 and 255, n starts at 255, byte 255 is a continuation, n becomes 254, and the
        // whole letter is left out.
        n = N - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(camp, text.data(), n);
    camp[n] = '\0';
}

// The requested scale, 1:N with N a JSON integer above 0.
bool Scara(const rapidjson::Value& c, int* n) { return raspuns::Intreg32Intre(c, "scara", 1, INT_MAX, n); }

std::string Piesa(const CampSalvat& camp, const std::string& valoare) {
    return std::string(camp.eticheta) + " " + Ghilimele(valoare);
}

// The comma goes in only ahead of a second piece, so a list that is still empty keeps meaning that
// nothing was gathered, which callers test.
void Adauga(std::string* lista, const std::string& piesa) { *lista += (lista->empty() ? "" : ", ") + piesa; }

// A failed call gives the same empty list as a project without filters, so a search through it
// ends as not found.
std::vector<API_Guid> Filtrele() {
    GS::Array<API_Guid> f;
    if (ACAPI_Renovation_GetRenovationFilters(&f) != NoError) return {};
    return std::vector<API_Guid>(f.begin(), f.end());
}

// One entry a setting that names no attribute can take, with what it is whatever its name: a
// model view options combination and a dimension style by their index, a renovation filter and an
// override combination by their GUID (not shown: only said to differ).
struct Intrare {
    std::string nume;
    std::string identitate;
    bool arata = true;
};

std::string Index(int i) { return "indexul " + std::to_string(i); }

struct Numit {
    API_Guid guid;
    std::string nume;
};

// The dimension styles, in index order.
std::vector<Combinatie> Stilurile() {
    std::vector<Combinatie> r;
    Int32 n = 0;
    if (ACAPI_Navigator_DimStand_GetNum(&n) != NoError) return r;
    // The host counts from 1. An index that can't be read is skipped, so the position in the
    // result may fall behind the index; that is why the index is stored with the name.
    for (Int32 i = 1; i <= n; ++i) {
        API_DimensionStandardsType d{};
        GS::UniString nume;
        d.index = i;
        // The host writes the Unicode name through this pointer into a local of this pass, so the
        // text has to be copied out before the pass ends.
        d.uniName = &nume;
        if (ACAPI_Navigator_DimStand_Get(&d) != NoError) continue;
        std::string text = raspuns::Utf8PanaLaZero(nume);
        // An empty Unicode name falls back to the fixed char field, read no further than its
        // width.
        r.push_back({i, text.empty() ? std::string(d.name, strnlen(d.name, sizeof d.name)) : text});
    }
    return r;
}

// The graphic override combinations, in the host's order.
std::vector<Numit> Suprascrierile() {
    std::vector<Numit> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_GraphicalOverride_GetOverrideCombinationList(&lista) != NoError) return r;
    for (const API_Guid& g : lista) {
        API_OverrideCombination c{};
        c.guid = g;
        // A combination that can't be read is left out, and the others keep their order.
        if (ACAPI_GraphicalOverride_GetOverrideCombination(&c, nullptr) == NoError)
            r.push_back({g, raspuns::Utf8PanaLaZero(c.name)});
    }
    return r;
}

std::vector<Intrare> Intrarile(const CampSalvat& camp) {
    std::vector<Intrare> r;
    // Held as std::string so that == below compares text; two const char pointers would compare
    // addresses. A key of an attribute setting matches no branch and gives an empty list.
    const std::string cheie = camp.cheie;
    if (cheie == "optiuni_vedere")
        for (const auto& c : Combinatiile()) r.push_back({c.nume, Index(c.index)});
    if (cheie == "stil_cote")
        for (const auto& c : Stilurile()) r.push_back({c.nume, Index(c.index)});
    if (cheie == "filtru_renovare")
        for (const API_Guid& g : Filtrele()) r.push_back({NumeFiltru(g), raspuns::GuidText(g), false});
    if (cheie == "suprascrieri")
        for (const auto& c : Suprascrierile()) r.push_back({c.nume, raspuns::GuidText(c.guid), false});
    return r;
}

// How the effect names an entry: model view options as their own settings domain names them.
std::string Subiect(const CampSalvat& camp, const std::string& nume) {
    return std::string(camp.cheie) == "optiuni_vedere" ? "opțiunile de vedere " + Ghilimele(nume) : Piesa(camp, nume);
}

}  // namespace

std::vector<std::string> NumeleAtributelor(API_AttrTypeID tip) {
    std::vector<std::string> r;
    for (const auto& a : Atributele(tip)) r.push_back(raspuns::Utf8PanaLaZero(a.nume));
    return r;
}

std::vector<std::string> CombinatiileDeStraturi() { return NumeleAtributelor(API_LayerCombID); }
std::vector<std::string> SeturileDeCreioane() { return NumeleAtributelor(API_PenTableID); }

std::vector<std::string> StilurileDeCote() {
    std::vector<std::string> r;
    for (const auto& s : Stilurile()) r.push_back(s.nume);
    return r;
}

std::vector<std::string> CombinatiileDeSuprascrieri() {
    std::vector<std::string> r;
    for (const auto& c : Suprascrierile()) r.push_back(c.nume);
    return r;
}

std::vector<Combinatie> Combinatiile() {
    std::vector<Combinatie> r;
    Int32 n = 0;
    if (ACAPI_Navigator_ModelViewOptions_GetNum(&n) != NoError) return r;
    // The same reading as in Stilurile: if index 2 of 3 fails, the result holds the entries
    // numbered 1 and 3, not 1 and 2.
    for (Int32 i = 1; i <= n; ++i) {
        API_ModelViewOptionsType m{};
        GS::UniString nume;
        m.index = i;
        m.uniName = &nume;
        if (ACAPI_Navigator_ModelViewOptions_Get(&m) != NoError) continue;
        std::string text = raspuns::Utf8PanaLaZero(nume);
        if (text.empty()) text.assign(m.name, strnlen(m.name, sizeof m.name));
        r.push_back({i, text});
    }
    return r;
}

std::vector<std::string> NumeleCombinatiilor() {
    std::vector<std::string> r;
    for (const auto& c : Combinatiile()) r.push_back(c.nume);
    return r;
}

// A failed read and a blank name both come back as "", so ScrieSetarile leaves the filter out in
// either case.
std::string NumeFiltru(const API_Guid& filtru) {
    GS::UniString nume;
    if (ACAPI_Renovation_GetRenovationFilterName(filtru, &nume) != NoError) return "";
    return raspuns::Utf8PanaLaZero(nume);
}

bool FiltrulDupaNume(const std::string& nume, API_Guid* out) {
    GS::UniString cautat = Mici(raspuns::Uni(nume));
    // The first filter whose name matches wins, and one whose name can't be read is passed over.
    // Without a match `out` is not written, so the caller must look at the result before using it.
    for (const API_Guid& g : Filtrele()) {
        GS::UniString n;
        if (ACAPI_Renovation_GetRenovationFilterName(g, &n) != NoError) continue;
        if (Mici(n) == cautat) {
            *out = g;
            efect::Citit("filtrul de renovare " + Ghilimele(raspuns::Utf8PanaLaZero(n)), raspuns::GuidText(g), false);
            return true;
        }
    }
    efect::Citit("filtrul de renovare " + Ghilimele(nume), "lipsă");
    return false;
}

std::vector<std::string> NumeleFiltrelor() {
    std::vector<std::string> r;
    for (const API_Guid& g : Filtrele()) r.push_back(NumeFiltru(g));
    return r;
}

std::string Gaseste(const CampSalvat& camp, const std::string& nume) {
    // Attributes leave here with the lookup's own result, so the notes to the effect below cover
    // only the settings that name no attribute.
    if (camp.atribut != API_ZombieAttrID) {
        atribute::Atribut a;
        return atribute::DupaNumeAfisat(camp.atribut, nume, a) ? raspuns::Utf8PanaLaZero(a.nume) : "";
    }
    GS::UniString cautat = Mici(raspuns::Uni(nume));
    // With two entries of the same name the first in the list is taken. The entry's own spelling
    // is returned, so a request for "plan" can give "Plan", and that is the text PuneSetarile
    // stores.
    for (const Intrare& i : Intrarile(camp))
        if (Mici(raspuns::Uni(i.nume)) == cautat) {
            efect::Citit(Subiect(camp, i.nume), i.identitate, i.arata);
            return i.nume;
        }
    efect::Citit(Subiect(camp, nume), "lipsă");
    return "";
}

namespace {

// How many bytes of UTF-8 the view's record keeps of a setting's name; 0 for one kept otherwise.
std::size_t Capacitate(const std::string& cheie) {
    // The null pointer is never followed: sizeof only looks at the type of its operand. The byte
    // taken off each width is the one Pune8 keeps for the terminator.
    const API_NavigatorView* v = nullptr;
    if (cheie == "combinatie_straturi") return sizeof v->layerCombination - 1;
    if (cheie == "set_creioane") return sizeof v->penSetName - 1;
    if (cheie == "optiuni_vedere") return sizeof v->modelViewOptName - 1;
    if (cheie == "stil_cote") return sizeof v->dimName - 1;
    return 0;
}

// The name the view's record keeps under the setting, when it saves one.
std::string NumeSalvat(const API_NavigatorView& r, const std::string& cheie) {
    // The save flag decides, not the text: a name in the field with the flag off counts as no
    // name. Keys other than these two give "", so VederiCareNumesc finds no view for them.
    if (cheie == "combinatie_straturi") return r.saveLaySet ? Nume8(r.layerCombination) : "";
    if (cheie == "set_creioane") return r.savePenSet ? Nume8(r.penSetName) : "";
    return "";
}

}  // namespace

std::string NuIncape(const rapidjson::Value& c) {
    for (const auto& camp : Campuri) {
        const std::size_t maxim = Capacitate(camp.cheie);
        const std::string valoare = raspuns::TextIntreg(c, camp.cheie);
        if (maxim == 0 || valoare.empty()) continue;
        const std::string gasit = Gaseste(camp, valoare);
        // The project's spelling is measured, because that is what gets stored and a change of
        // case can change the number of bytes. A name the project lacks is measured as requested.
        // Exactly `maxim` bytes still fit, and the first name that is too long ends the check.
        const std::string& nume = gasit.empty() ? valoare : gasit;
        if (nume.size() > maxim)
            return Piesa(camp, nume) + " are un nume de " + std::to_string(nume.size()) +
                   " de octeți, iar o vedere păstrează cel mult " + std::to_string(maxim) +
                   ": ar rămâne cu un nume tăiat, care nu numește nimic; scurtează-i numele întâi";
    }
    return {};
}

std::vector<std::string> VederiCareNumesc(const char* cheie, const std::string& nume) {
    std::vector<std::string> r;
    const GS::UniString cautat = Mici(raspuns::Uni(nume));
    for (API_NavigatorItem& item : VederiViewMap()) {
        // Lives for one pass, so each view's blocks are released before the next view is read,
        // also when the pass ends early.
        Citita v(item);
        if (v.err != NoError) continue;
        const std::string salvat = NumeSalvat(v.rec, cheie);
        if (!salvat.empty() && Mici(raspuns::Uni(salvat)) == cautat) r.push_back("vederea " + Ghilimele(NumeVedere(item)));
    }
    std::string lista;
    for (const std::string& v : r) Adauga(&lista, v);
    efect::Citit(std::string("vederile care numesc ") + Ghilimele(nume), lista.empty() ? "niciuna" : lista);
    return r;
}

void ScrieSetarile(Scriitor& w, API_NavigatorItem& item) {
    Citita v(item);
    if (v.err != NoError) return;
    const API_NavigatorView& r = v.rec;
    // Gathered here and written last, because the writer puts out members in sequence and the
    // array can't be filled while other keys are still being written.
    std::vector<const char*> proprii;
    // The host keeps the scale as a floating-point number; rounding turns 99.9999 into 100 where a
    // plain cast would give 99.
    if (r.saveDScale && r.drawingScale > 0) Cheie(w, "scara", static_cast<int>(std::lround(r.drawingScale)));
    // Three outcomes: flag off, nothing is written; flag on with a name, the name goes under
    // `cheie`; flag on without a name, the view holds settings of its own and only `propriu` is
    // listed. A view with saveLaySet on and an empty layerCombination thus gives "proprii":
    // ["straturi"].
    auto numit = [&](bool salveaza, const std::string& nume, const char* cheie, const char* propriu) {
        if (!salveaza) return;
        if (!nume.empty())
            Cheie(w, cheie, nume);
        else
            proprii.push_back(propriu);
    };
    numit(r.saveLaySet, Nume8(r.layerCombination), "combinatie_straturi", "straturi");
    numit(r.savePenSet, Nume8(r.penSetName), "set_creioane", "creioane");
    numit(r.saveMVO, Nume8(r.modelViewOptName), "optiuni_vedere", "optiuni_vedere");
    numit(r.saveDim, Nume8(r.dimName), "stil_cote", "cote");
    // The filter and the override combination are tested by value instead of by a save flag: a
    // null GUID, or an empty name, means there is nothing to tell.
    if (r.renovationFilterGuid != APINULLGuid)
        if (std::string f = NumeFiltru(r.renovationFilterGuid); !f.empty()) Cheie(w, "filtru_renovare", f);
    if (std::string s = raspuns::Utf8PanaLaZero(GS::UniString(r.overrideCombination)); !s.empty()) Cheie(w, "suprascrieri", s);
    if (proprii.empty()) return;
    w.Key("proprii");
    w.StartArray();
    for (const char* p : proprii) w.String(p);
    w.EndArray();
}

bool AreSetari(const rapidjson::Value& c, bool cuScara) {
    for (const auto& camp : Campuri)
        if (!raspuns::TextIntreg(c, camp.cheie).empty()) return true;
    return cuScara && Are(c, "scara");
}

std::string DescrieSetarile(const rapidjson::Value& c, std::string* lipsa, bool cuScara) {
    std::string d;
    if (int n = 0; cuScara && Scara(c, &n)) d = "1:" + std::to_string(n);
    for (const auto& camp : Campuri) {
        std::string valoare = raspuns::TextIntreg(c, camp.cheie);
        if (valoare.empty()) continue;
        // The requested spelling is described even when the project lacks the name; the same piece
        // then goes into `lipsa` as well, so the caller can tell both what was asked and what
        // can't be met.
        Adauga(&d, Piesa(camp, valoare));
        if (Gaseste(camp, valoare).empty()) Adauga(lipsa, Piesa(camp, valoare));
    }
    return d;
}

std::string PuneSetarile(const rapidjson::Value& c, API_NavigatorItem* item, std::string* nota) {
    // The record is read whole, altered and handed back whole, so the settings the request leaves
    // out return to the host with the values they had.
    API_NavigatorView r{};
    if (GSErrCode err = ACAPI_Navigator_GetNavigatorView(item, &r); err != NoError)
        return "setările vederii nu s-au putut citi (" + std::to_string(err) + ")";
    // The view's own blocks stay out of the change and are released after it.
    API_LayerStatTable* straturi = r.layerStats;
    GSPtr creioane = r.penTable;
    API_ModelViewOptions* optiuni = r.modelViewOpt;
    void* cote = r.dimPrefs;
    if (int n = 0; Scara(c, &n) && n <= kScaraMaxima) {
        r.drawingScale = n;
        r.saveDScale = true;
    }
    std::string lipsa;
    for (const auto& camp : Campuri) {
        std::string valoare = raspuns::TextIntreg(c, camp.cheie);
        if (valoare.empty()) continue;
        std::string gasit = Gaseste(camp, valoare);
        if (gasit.empty()) {
            Adauga(&lipsa, Piesa(camp, valoare));
            // A missing name does not stop the work: the other settings are still written, and the
            // gathered names go into `nota` at the end.
            continue;
        }
        std::string cheie = camp.cheie;
        if (cheie == "combinatie_straturi") {
            Pune8(r.layerCombination, gasit);
            r.saveLaySet = true;
            // Name, flag and pointer change together: the flag has the setting saved, the name
            // says which one, and the null pointer keeps the view's former own layer states from
            // being passed along with the name. The next three branches do the same with their own
            // fields.
            r.layerStats = nullptr;
        } else if (cheie == "set_creioane") {
            Pune8(r.penSetName, gasit);
            r.savePenSet = true;
            r.penTable = nullptr;
        } else if (cheie == "optiuni_vedere") {
            Pune8(r.modelViewOptName, gasit);
            r.saveMVO = true;
            r.modelViewOpt = nullptr;
        } else if (cheie == "stil_cote") {
            Pune8(r.dimName, gasit);
            r.saveDim = true;
            r.dimPrefs = nullptr;
        } else if (cheie == "filtru_renovare") {
            API_Guid f{};
            // The record keeps the filter by GUID, so the name Gaseste returned is looked up once
            // more; if that fails, the view's filter stays.
            if (FiltrulDupaNume(gasit, &f)) r.renovationFilterGuid = f;
        } else {
            GS::UniString u = raspuns::Uni(gasit);
            GS::ucsncpy(r.overrideCombination, u.ToUStr(), 255);
            // A bounded copy need not end a text that fills the whole count, so the last unit is
            // set to zero by hand.
            r.overrideCombination[255] = 0;
        }
    }
    GSErrCode err = ACAPI_Navigator_ChangeNavigatorView(item, &r);
    // The pointers return before the release: a setting changed above left null in the record, and
    // ElibereazaVedere would pass over its block. This runs whatever the change returned, and the
    // error is looked at only afterwards.
    r.layerStats = straturi;
    r.penTable = creioane;
    r.modelViewOpt = optiuni;
    r.dimPrefs = cote;
    ElibereazaVedere(&r);
    if (!lipsa.empty()) raspuns::AdaugaTot(nota, "nu există în proiect " + lipsa + ": vederea rămâne cu ce avea");
    if (err != NoError) return "setările vederii n-au putut fi puse (" + std::to_string(err) + ")";
    return "";
}

void ElibereazaVedere(API_NavigatorView* vedere) {
    if (vedere == nullptr) return;
    if (vedere->modelViewOpt != nullptr) {
        // The GDL options hang from inside the block, so they are freed first; once the block is
        // gone, their address is gone with it.
        ACAPI_FreeGDLModelViewOptionsPtr(&vedere->modelViewOpt->gdlOptions);
        GSPtr p = reinterpret_cast<GSPtr>(vedere->modelViewOpt);
        BMKillPtr(&p);
        vedere->modelViewOpt = nullptr;
    }
    // The layer states are a C++ object and go through delete, unlike the other two blocks, which
    // go through BMKillPtr. Each pointer is left null, so a second call on the same record does
    // not free it again.
    delete vedere->layerStats;
    vedere->layerStats = nullptr;
    BMKillPtr(&vedere->penTable);
    vedere->penTable = nullptr;
}

}  // namespace navigator
