// One numbered batch of a redraw: tied to the user's approval, drawn in its own undoable step.
#include <chrono>
#include <cmath>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Jurnal.hpp"
#include "Modelare/Cadru/Paza.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace desen_pdf {

namespace {

// A larger batch is refused whole before anything is drawn.
constexpr std::size_t kMaxOperatii = 20000;
// Limits the error texts kept for the answer, not the work: later operations are still tried.
constexpr std::size_t kMaxErori = 20;

// What one batch's drawing step works with.
struct Context {
    const rapidjson::Document& d;
    Rulare& rulare;
    // Set when the whole batch is refused; faults of single operations go to `erori` and leave the
    // rest standing.
    std::string eroare;
    Paleta paleta;
    // Index 1 is a mere placeholder until the matching flag below is true.
    API_AttributeIndex plina{1}, goala{1};
    bool arePlina = false, areGoala = false;
    // Counts operations, not elements: a fill split into three pieces adds 1 here and three GUIDs
    // to the run.
    int desenate = 0;
    std::vector<std::string> erori;
    std::map<int, Categorie> categorii;  // the run's, with this batch's; joins the run when the step succeeds
};

// The first fill attribute of that kind.
bool PrimaHasura(Int32 fel, API_AttributeIndex* index) {
    for (const auto& a : atribute::Atributele(API_FilltypeID))
        if (a.rec.filltype.subType == fel) {
            *index = a.rec.header.index;
            return true;
        }
    *index = API_AttributeIndex{1};
    return false;
}

API_AttributeIndex LiniaIntrerupta() {
    for (const auto& a : atribute::Atributele(API_LinetypeID)) {
        std::string n = raspuns::Utf8(a.nume);
        // Only ASCII letters are lowered, leaving the bytes of accented letters alone. That is why
        // the search below starts after the first letter: "ntrerup" matches whether the name
        // begins with a capital or a small "î".
        for (char& c : n)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (n.find("dash") != std::string::npos || n.find("ntrerup") != std::string::npos) return a.rec.header.index;
    }
    // With no dashed line type in the project, dashed categories use line type 1 like the others.
    return API_AttributeIndex{1};
}

// The batch's categories into the context's map; the refusal text of the first faulty one.
std::string Categoriile(Context& c) {
    const auto* lista = raspuns::Membru(c.d, "categorii");
    if (lista == nullptr || !lista->IsArray()) return "";
    std::map<std::string, API_AttributeIndex> straturi;
    // The layers are listed once for the batch, so each category costs a lookup rather than a walk
    // through the attributes.
    for (const auto& a : atribute::Atributele(API_LayerID)) straturi[raspuns::Utf8(a.nume)] = a.rec.header.index;
    API_AttributeIndex intrerupta = LiniaIntrerupta();
    for (const auto& v : lista->GetArray()) {
        Int64 id = 0;
        // The id becomes an int key further down, so a value outside that range is refused instead
        // of being narrowed onto another category.
        if (!v.IsObject() || !raspuns::Intreg(v, "id", &id) || id < INT32_MIN || id > INT32_MAX || !v.HasMember("strat") ||
            !v["strat"].IsString())
            return "o categorie fără `id` sau `strat`";
        // The name is cut before the lookup, so searching and creating use the same text.
        std::string nume = Taie(raspuns::TextIntreg(v, "strat"), 250);
        Categorie cat;
        if (auto it = straturi.find(nume); it != straturi.end()) {
            cat.strat = it->second;
        } else {
            if (std::string r = StratulNumit(nume, &cat.strat, nullptr); !r.empty()) return r;
            // A later category on the same layer then finds it here and does not ask for it again.
            straturi[nume] = cat.strat;
        }
        if (v.HasMember("culoare") && v["culoare"].IsString()) cat.culoare = raspuns::TextIntreg(v, "culoare");
        if (v.HasMember("grosime_mm") && v["grosime_mm"].IsNumber()) {
            double g = v["grosime_mm"].GetDouble();
            // Weights are held to 0..5 mm: 7 becomes 5 and -1 becomes 0.
            cat.grosime = g > 5 ? 5 : g > 0 ? g : 0;  // NaN cannot come from JSON
        }
        // The pen depends on both colour and weight, so it is chosen after the two are settled.
        cat.creion = c.paleta.Creionul(cat.culoare, cat.grosime);
        cat.tipLinie = raspuns::Logic(v, "intrerupta", false) ? intrerupta : API_AttributeIndex{1};
        // A repeated id replaces the earlier category, including one brought by a previous batch,
        // since the map starts as a copy of the run's.
        c.categorii[static_cast<int>(id)] = cat;
    }
    return "";
}

bool Numar(const rapidjson::Value& v, double* x) {
    if (!v.IsNumber()) return false;
    *x = v.GetDouble();
    return std::isfinite(*x);
}

// One operation drawn; its error text, or empty with its GUIDs in `guiduri`.
std::string Operatia(Context& c, const rapidjson::Value& op, GS::Array<API_Guid>* guiduri) {
    Int64 idc = 0;
    if (!op.IsObject() || !op.HasMember("t") || !op["t"].IsString() || !raspuns::Intreg(op, "c", &idc))
        return "operație fără `t` sau `c`";
    // The range is tested before narrowing; an id outside it is treated like an unknown category.
    auto it = idc >= INT32_MIN && idc <= INT32_MAX ? c.categorii.find(static_cast<int>(idc)) : c.categorii.end();
    if (it == c.categorii.end()) return "categoria " + std::to_string(idc) + " nu există";
    const Categorie& cat = it->second;
    std::string col = Hex(op);
    // An operation with its own colour gets its own pen, but keeps the category's weight.
    short creion = col.empty() ? cat.creion : c.paleta.Creionul(col, cat.grosime);
    std::string t = raspuns::TextIntreg(op, "t");
    short etaj = c.rulare.etaj;
    std::vector<API_Coord> p;
    API_Guid g{};
    // Shared by the shapes that make exactly one element: the GUID is recorded only on success,
    // and the code becomes the returned text. Fills may make several elements and push their GUIDs
    // themselves.
    auto unul = [&](GSErrCode err) {
        if (err == NoError) guiduri->Push(g);
        return raspuns::Refuzat(err);
    };
    if (t == "l" || t == "p") {
        if (!op.HasMember("p") || !Puncte(op["p"], &p)) return "puncte greșite";
        Int64 z = 0;
        bool inchis = raspuns::Intreg(op, "z", &z) && z == 1;
        // An "l" with more than two points is drawn as a polyline. "z": 1 closes polylines only,
        // so a two-point line ignores it.
        if (t == "l" && p.size() == 2) return unul(Linie(cat, creion, etaj, p, &g));
        return unul(Polilinie(cat, creion, etaj, p, inchis, &g));
    }
    if (t == "o") {
        const auto* v = raspuns::Membru(op, "p");
        double x, y, r;
        if (v == nullptr || !v->IsArray() || v->Size() != 3 || !Numar((*v)[0], &x) || !Numar((*v)[1], &y) ||
            !Numar((*v)[2], &r) || !(r > 0))
            return "cerc greșit";
        return unul(Cerc(cat, creion, etaj, x, y, r, &g));
    }
    if (t == "h") {
        const auto* r = raspuns::Membru(op, "r");
        // From 1 to 500 rings are accepted; the limit is tested before any of them is read.
        if (r == nullptr || !r->IsArray() || r->Empty() || r->Size() > 500) return "hașură fără inele";
        std::vector<std::vector<API_Coord>> inele;
        for (const auto& inel : r->GetArray()) {
            // Puncte empties `p` each time, so one vector serves all the rings. Three points must
            // remain after consecutive repeats are dropped.
            if (!Puncte(inel, &p) || p.size() < 3) return "inel de hașură greșit";
            inele.push_back(p);
        }
        API_AttributeIndex model{};
        bool areModel = op.HasMember("model");
        // The pattern is settled before the fill is built, so a refused pattern leaves no element
        // behind.
        if (areModel)
            if (std::string e = ModelHasura(op["model"], &model); !e.empty()) return e;
        // "gol" counts only when the project has an empty fill; otherwise the operation goes on
        // with the solid one, if there is one.
        bool gol = raspuns::Logic(op, "gol", false) && c.areGoala;
        return raspuns::Refuzat(Hasura(cat, creion, etaj, inele, col.empty() ? cat.culoare : col, c.arePlina ? &c.plina : nullptr,
                                       guiduri, raspuns::Logic(op, "arie", false), gol ? &c.goala : nullptr,
                                       areModel ? &model : nullptr));
    }
    if (t == "x") {
        // A text hangs on a single point, so the list must come down to one pair.
        if (!op.HasMember("p") || !Puncte(op["p"], &p) || p.size() != 1 || !op.HasMember("s") || !op["s"].IsString())
            return "text greșit";
        double h = 2.0, a = 0;
        // Numar may already have stored a value it then rejects, so the default is set again after
        // a failure.
        if (!op.HasMember("h") || !Numar(op["h"], &h)) h = 2.0;
        if (!op.HasMember("a") || !Numar(op["a"], &a)) a = 0;
        return unul(Text(cat, creion, etaj, p[0].x, p[0].y, Taie(raspuns::TextIntreg(op, "s"), 1000), h, a, &g));
    }
    return "tip necunoscut: " + t;
}

GSErrCode Deseneaza(Context& c) {
    // The step works on a copy, so a refused batch leaves the run's categories as they were.
    c.categorii = c.rulare.categorii;
    c.eroare = Categoriile(c);
    // The general code only stops the step; Lot reports the text in `eroare` instead.
    if (!c.eroare.empty()) return APIERR_GENERAL;
    // Later batches may leave the categories out, because the run keeps those of earlier ones.
    if (c.categorii.empty()) {
        c.eroare = "lipsesc categoriile (straturile): primul lot le aduce";
        return APIERR_GENERAL;
    }
    const auto& ops = c.d["operatii"];
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        GS::Array<API_Guid> guiduri;
        std::string e = Operatia(c, ops[i], &guiduri);
        // A failed operation does not stop the batch. Its error carries its position counted from
        // 0, and the elements already drawn stay.
        if (e.empty()) {
            for (const auto& g : guiduri) c.rulare.create.Push(g);
            ++c.desenate;
        } else if (c.erori.size() < kMaxErori) {
            c.erori.push_back("operația " + std::to_string(i) + ": " + e);
        }
    }
    return NoError;
}

// The returned number means something only when `are` is true.
short EtajulActiv(bool* are) {
    API_StoryInfo info{};
    *are = ACAPI_ProjectSetting_GetStorySettings(&info, 0) == NoError;
    GSHandle date = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&date);
    return info.actStory;
}

// The run of the batch: the one this approval made, or a new one from the approved proposal.
Rulare& Rularea(const std::string& cod, const std::string& propunere) {
    auto it = rulari.find(cod);
    // Later batches of the same approval end here and share the run's state; the approval is
    // looked up only for a run that does not exist yet or belongs to another proposal.
    if (it != rulari.end() && it->second.propunere == propunere) return it->second;
    // Only the run remembers which layer each hidden element came from. Replacing it now would
    // lose that, so the user has to delete the redraw first.
    if (it != rulari.end() && !it->second.mutateCuStratul.empty())
        throw raspuns::Eroare("refacerea " + cod + " are încă elemente ale etajului pe stratul ascuns: șterge-o întâi (" +
                              "\"sterge\": \"" + cod + "\"), apoi propune din nou");
    std::string continut;
    if (!acord::Ia(propunere, "desen_pdf", &continut)) throw raspuns::Eroare(acord::NuMaiE(propunere));
    rapidjson::Document p;
    p.Parse(continut.c_str(), continut.size());
    // An approval given for one redraw cannot start another: the code stored by Pregateste must
    // equal the batch's.
    if (p.HasParseError() || !p.IsObject() || !p.HasMember("cod") || !p["cod"].IsString() || raspuns::TextIntreg(p, "cod") != cod)
        throw raspuns::Eroare("propunerea " + propunere + " nu e a refacerii " + cod);
    Rulare r;
    r.propunere = propunere;
    Int64 etaj = 0;
    r.etaj = raspuns::Intreg(p, "etaj", &etaj) ? static_cast<short>(etaj) : short{0};
    r.cod = cod;
    jurnal::Scrie("desen_pdf: refacerea " + cod + " aprobata (" + propunere + ")");
    // A new approval for a known code replaces the old run, so its list of finished batches starts
    // empty and number 0 can be drawn again.
    return rulari[cod] = std::move(r);
}

}  // namespace

bool Puncte(const rapidjson::Value& v, std::vector<API_Coord>* puncte) {
    puncte->clear();
    // Coordinates come in pairs, so an odd count is refused, as are an empty list and one above
    // 40000 numbers.
    if (!v.IsArray() || v.Size() % 2 != 0 || v.Size() < 2 || v.Size() > 40000) return false;
    for (rapidjson::SizeType i = 0; i < v.Size(); i += 2) {
        if (!v[i].IsNumber() || !v[i + 1].IsNumber()) return false;
        API_Coord p{v[i].GetDouble(), v[i + 1].GetDouble()};
        // Each point is compared with the last one kept, and both axes must agree: 0, 0, 0, 0, 1,
        // 0 gives two points. A closing point equal to the first is kept, since only neighbours
        // are compared.
        if (!puncte->empty() && std::abs(p.x - puncte->back().x) < 1e-9 && std::abs(p.y - puncte->back().y) < 1e-9) continue;
        puncte->push_back(p);
    }
    return true;
}

// Operatia reads an empty text as "use the category's colour".
std::string Hex(const rapidjson::Value& operatie) { return raspuns::TextIntreg(operatie, "col"); }

// Checks the request, finds or starts the run, hides the story when asked, draws in one undoable
// step and records the batch only after that step succeeds. Refusals leave as raspuns::Eroare.
std::string Lot(const rapidjson::Document& d) {
    std::string cod = raspuns::TextIntreg(d, "cod"), propunere = raspuns::TextIntreg(d, "propunere");
    Int64 lot = 0;
    const auto* ops = raspuns::Membru(d, "operatii");
    if (cod.empty() || propunere.empty() || !raspuns::Intreg(d, "lot", &lot) || lot < INT32_MIN || lot > INT32_MAX ||
        ops == nullptr || !ops->IsArray() || ops->Size() > kMaxOperatii)
        throw raspuns::Eroare("lotul are nevoie de `cod`, `propunere`, `lot` și `operatii`");
    if (!CodBun(cod)) throw raspuns::Eroare("`cod` = codul refacerii (R-...): 1 până la 20 de octeți, fără \" - \"");
    Rulare& rulare = Rularea(cod, propunere);
    Int64 loturi = 0;
    // The total may come with any batch; a missing or out-of-range one keeps the number already
    // known.
    if (raspuns::Intreg(d, "loturi", &loturi) && loturi >= INT32_MIN && loturi <= INT32_MAX)
        rulare.loturi = static_cast<int>(loturi);

    const auto* ascunde = raspuns::Membru(d, "ascunde_etaj");
    // Hiding is done once per run and before the repeat check, so even a batch that is already
    // drawn can still bring it about.
    if (!rulare.etajAscuns && ascunde != nullptr && ascunde->IsObject() && ascunde->HasMember("strat") &&
        (*ascunde)["strat"].IsString()) {
        std::string strat = raspuns::TextIntreg(*ascunde, "strat"), refuz;
        // A step of its own, so undoing the drawing does not also undo the hiding.
        ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: etajul de dimineata pe stratul ascuns (" + cod + ")"), [&]() -> GSErrCode {
            refuz = AscundeEtaj(rulare.etaj, strat, rulare);
            return NoError;
        });
        // The flag below stays false after a refusal, so the next batch that asks for it tries
        // again.
        if (!refuz.empty()) throw raspuns::Eroare(refuz);
        rulare.etajAscuns = true;
    }
    int nr = static_cast<int>(lot);
    // A batch sent twice is answered with "deja" and draws nothing, so its elements are not
    // doubled.
    if (rulare.loturiFacute.count(nr) != 0)
        return Raspuns([](raspuns::Scriitor& w) {
            w.Key("create"), w.Int(0);
            w.Key("deja"), w.Bool(true);
        });

    bool are = false;
    if (short activ = EtajulActiv(&are); are && activ != rulare.etaj) modelare::ContinuaDupaEtajeAscunse();
    // The tool defaults may have changed since the last batch, so they are read afresh for this
    // one.
    implicite.clear();
    // The values follow the order of Context's members; a member added in the middle shifts the
    // ones after it.
    Context c{d, rulare, "", {}, {}, {}, false, false, 0, {}, {}};
    c.arePlina = PrimaHasura(APIFill_Solid, &c.plina);
    c.areGoala = PrimaHasura(APIFill_Empty, &c.goala);
    auto inceput = std::chrono::steady_clock::now();
    // Batches are numbered from 0 but shown from 1: number 0 of 3 reads "lotul 1 din 3". Widening
    // before adding 1 keeps the largest int from overflowing.
    std::string nume = "VELTO: desen din PDF " + cod + " (lotul " + std::to_string(static_cast<Int64>(nr) + 1) +
                       (rulare.loturi > 0 ? " din " + std::to_string(rulare.loturi) : std::string()) + ")";
    GSErrCode pas = ACAPI_CallUndoableCommand(raspuns::Uni(nume), [&]() { return Deseneaza(c); });
    // Checked before the step's code because it says what was wrong, where the code is only the
    // general one.
    if (!c.eroare.empty()) throw raspuns::Eroare(c.eroare);
    if (pas != NoError) throw raspuns::Eroare(raspuns::Refuzat(pas));
    // From here the batch counts as done. A refused one never gets this far, so the same number
    // can be sent again.
    rulare.categorii = std::move(c.categorii);
    rulare.loturiFacute.insert(nr);
    // Finished batches are counted, not their order: with 3 announced, 0, 2 and 1 complete the
    // redraw. While the total is 0 it is never complete.
    bool gata = rulare.loturi > 0 && static_cast<std::size_t>(rulare.loturi) <= rulare.loturiFacute.size();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inceput).count();
    jurnal::Scrie("desen_pdf: " + cod + " lotul " + std::to_string(lot) + ": " + std::to_string(c.desenate) + " elemente in " +
                  std::to_string(ms) + " ms, " + std::to_string(c.erori.size()) + " erori");
    // The message and the zoom cover the elements of all the run's batches, not just those of this
    // one.
    if (gata) {
        acord::Anunta("am refăcut desenul din PDF: " + std::to_string(rulare.create.size()) +
                      " elemente pe straturile VELTO-PDF " + cod);
        ACAPI_View_ZoomToElements(rulare.create);
    }
    return Raspuns([&](raspuns::Scriitor& w) {
        w.Key("create"), w.Int(c.desenate);
        w.Key("lot"), w.Int64(lot);
        w.Key("loturi_facute"), w.Int(static_cast<int>(rulare.loturiFacute.size()));
        w.Key("gata"), w.Bool(gata);
        w.Key("ms"), w.Int64(static_cast<Int64>(ms));
        // These counts belong to the whole run and are repeated in each later answer once the
        // story has been hidden.
        if (rulare.etajAscuns) {
            w.Key("mutate_pe_stratul_ascuns"), w.Int(rulare.mutatePeAscuns);
            w.Key("nemutate"), w.Int(rulare.nemutate);
        }
        w.Key("erori"), w.StartArray();
        for (const auto& e : c.erori) raspuns::Sir(w, e);
        w.EndArray();
    });
}

}  // namespace desen_pdf
