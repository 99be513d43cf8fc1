#include "Modificari/Modifica.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Marcaje.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cuprins.hpp"
#include "Modificari/Aplicare.hpp"
#include "Modificari/Clic.hpp"
#include "Modificari/Comun.hpp"
#include "Modificari/StratSiRenovare.hpp"
#include "Modificari/Tabel.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Tipuri.hpp"

namespace modificari {

namespace {

constexpr std::size_t kMaxOperatii = 200;

// Members the add-on once wrote into a stored chat proposal. What the user was shown is now kept
// beside the stored request, never in it; these are still taken out of a request from the service,
// so that no reader old or new ever takes them from there.
constexpr const char* kInterne[] = {"_gasit", "etaj_vazut", "_amprenta"};

// Every copy of a member (RapidJSON keeps repeated names; RemoveMember takes only the first).
void FaraMembru(rapidjson::Value& v, const char* nume) {
    while (v.IsObject() && v.RemoveMember(nume)) {
    }
}

// The internal members taken out of a request from the service, at every depth.
void FaraInterne(rapidjson::Value& v) {
    if (v.IsArray())
        for (auto& e : v.GetArray()) FaraInterne(e);
    if (!v.IsObject()) return;
    for (const char* nume : kInterne) FaraMembru(v, nume);
    for (rapidjson::SizeType i = 0; i < v.MemberCount(); ++i) FaraInterne((v.MemberBegin() + i)->value);
}

rapidjson::Value Sir(const std::string& t, rapidjson::Document::AllocatorType& a) {
    return rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a);
}

struct Cerere {
    rapidjson::Document doc;  // the request, or the payload of the approved proposal
    std::string propunere;
    std::string insotire;  // what the approved proposal kept beside its request
    bool chat = false;
    std::string plan;
    std::string motiv;
    std::string cerereaOmului;
};

Cerere CitesteCererea(const std::string& parametri) {
    Cerere c;
    rapidjson::Document p;
    p.Parse(parametri.c_str(), parametri.size());
    if (p.HasParseError() || !p.IsObject()) throw raspuns::Eroare("parametri invalizi");
    c.propunere = raspuns::TextIntreg(p, "propunere");
    c.chat = raspuns::TextIntreg(p, "acord") == "chat";
    if (!c.propunere.empty()) {
        std::string continut;
        // Kept until it applies: a "da" that ends with nothing applied leaves it to the same id sent again.
        if (!acord::Vezi(c.propunere, "modifica", &continut, &c.insotire)) throw raspuns::Eroare(acord::Motiv(c.propunere));
        c.doc.Parse(continut.c_str(), continut.size());
    } else {
        c.plan = raspuns::TextIntreg(p, "plan");
        c.motiv = raspuns::TextIntreg(p, "motiv");
        c.cerereaOmului = raspuns::TextIntreg(p, "cererea_omului");
        c.doc.Swap(p);
        // What a stored proposal records is the add-on's own note, never the service's.
        if (c.doc.IsObject() && c.doc.HasMember("operatii")) FaraInterne(c.doc["operatii"]);
    }
    if (c.doc.HasParseError() || !c.doc.IsObject() || !c.doc.HasMember("operatii") || !c.doc["operatii"].IsArray())
        throw raspuns::Eroare("parametri invalizi: lipseste lista `operatii`");
    const auto& ops = c.doc["operatii"];
    if (ops.Empty()) throw raspuns::Eroare("nicio operatie");
    if (ops.Size() > kMaxOperatii) throw raspuns::Eroare("cel mult " + std::to_string(kMaxOperatii) + " operatii o data");
    return c;
}

// What a stored chat proposal keeps beside its request, one per operation: the sentence the user
// read and the effect it was shown with.
struct Urma {
    std::string descriere;
    efect::Efect efect;
};

// The pipeline's own account of an operation, where its step said nothing: the deletion of its row
// or domain, the elements and stories of its record; then every story it acts on by index, by name
// and level.
void Completeaza(Operatie& rec) {
    efect::Efect& e = rec.efect;
    if (Are(rec, &Tip::stergere) || rec.setare.distructiv) e.distructiv = true;
    if (Are(rec, &Tip::global)) e.global = true;
    // A settings change names no story of its own unless its domain says where it acts.
    if (rec.rand != nullptr && rec.rand->cheiProprii && !e.areEtaje && !rec.setare.areElemente) e.global = true;
    if (!e.areElemente) e.elemente = Elemente(rec);
    if (!e.areEtaje && !e.global) e.etaje = EtajeleAtinse(rec);
    // A story it only moves, or knows only as the story of an element it names, is not read by its
    // name and level: renamed or raised meanwhile, the change is the same.
    auto In = [](const std::vector<Int16>& v, Int16 x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    for (Int16 etaj : e.etaje)
        if (!In(e.mutate, etaj) && !In(e.deElemente, etaj)) etaje::Noteaza(etaj);
}

// One entry prepared into `rec` while its effect is recorded; `context`: a stored proposal's.
std::string PregatesteUna(const rapidjson::Value& op, const std::vector<efect::Fapt>* context, Operatie* rec) {
    efect::Inregistrare inregistrare(rec->efect, context);
    std::string motiv = PregatesteTip(op, rec);
    if (motiv.empty()) motiv = CheiComune(op, rec);
    if (motiv.empty()) Completeaza(*rec);
    return motiv;
}

bool DeEtaj(const std::string& despre) { return despre.rfind("etajul ", 0) == 0 || despre.rfind("cota etajului ", 0) == 0; }

// What the request's earlier entries delete or rename, by subject: the first entry to do it.
using Schimbate = std::map<std::string, std::pair<std::size_t, std::string>>;

// The subjects an entry changes in a way a later one cannot follow: a deletion, or a rename of
// what is read by its name. A story renamed, moved or renumbered is followed when applying
// (efect::EtajAcum); an element moved in place is still the element a later entry names.
// What it deletes of the elements, whether it names them or they go along (with a layer, a story,
// a wall), a later entry is prepared without: not counted again, and refused when it names one.
// What it changes of those it lists, a later entry that changes them too does not count again.
void Noteaza(std::size_t j, const Operatie& rec, Schimbate* schimbate) {
    for (const efect::Fapt& s : rec.efect.schimbate) {
        if (s.valoare == "mutat" || (DeEtaj(s.despre) && s.valoare != "șters")) continue;
        schimbate->try_emplace(s.despre, j, s.valoare);
    }
    luate::Sterse(j, rec.efect.luate);
    luate::Atinse(rec.efect.atinse);
}

// An entry prepared against the model as the earlier entries of the request leave it: what an
// earlier one deletes or renames is refused to a later one that reads it (what they make, rename
// and delete of the attributes, patterns and successors see through the request's batch, lot).
// The participle agreeing with what it tells of: a subject whose noun ends in "a" ("hașura",
// "categoria de zonă", "biblioteca") is feminine, and "șters" becomes "ștearsă".
std::string Acordat(const std::string& despre, const std::string& cum) {
    const std::string substantiv = despre.substr(0, despre.find(' '));
    if (substantiv.empty() || substantiv.back() != 'a') return cum;
    if (cum == "șters") return "ștearsă";
    if (cum == "scris") return "scrisă";
    if (cum == "redenumit" || cum == "mutat" || cum == "înlocuit") return cum + "ă";
    return cum;
}

std::string DupaCeleDinainte(const Schimbate& schimbate, const Operatie& rec) {
    static const std::string kElementul = "elementul ";
    for (const efect::Fapt& f : rec.efect.citite) {
        if (auto it = schimbate.find(f.despre); it != schimbate.end())
            return f.despre + " e " + Acordat(f.despre, it->second.second) + " de operatia " +
                   std::to_string(it->second.first + 1);
        if (f.despre.rfind(kElementul, 0) != 0) continue;
        if (const auto j = luate::StersDe(raspuns::GuidDinText(f.despre.substr(kElementul.size()))))
            return f.despre + " e șters de operatia " + std::to_string(*j + 1);
    }
    return {};
}

// The request's batch lives while its entries are prepared; what it keeps of renames and
// deletions ends with the preparation, refused or not, and so do its one reading of the walls'
// openings, of each kind of attribute and of what the modelling operations look up (cuprins).
struct LotulCererii {
    LotulCererii() {
        lot::Incepe();
        luate::Incepe();
        atribute::Incepe();
        modelare::cuprins::Incepe();
    }
    ~LotulCererii() {
        modelare::cuprins::Incheie();
        atribute::Incheie();
        luate::Incheie();
        lot::Incheie();
    }
    LotulCererii(const LotulCererii&) = delete;
    LotulCererii& operator=(const LotulCererii&) = delete;
};

// Of an approved proposal prepared again and refused halfway, the first thing it read so far that
// the proposal read otherwise: that, not where the preparation stopped, is why (the room it names
// is another room now). Something no longer there is left to the preparation's own sentence.
std::string SchimbatDeLaPropunere(const efect::Efect& atunci, const efect::Efect& acum) {
    for (const auto* fapte : {&acum.context, &acum.citite})
        for (const efect::Fapt& f : *fapte) {
            const auto& vechi = fapte == &acum.context ? atunci.context : atunci.citite;
            auto g = std::find_if(vechi.begin(), vechi.end(), [&](const efect::Fapt& x) { return x.despre == f.despre; });
            if (g == vechi.end() || *g == f || f.valoare == "lipsă") continue;
            return "de la propunere, " + f.despre + (g->arata ? " e " + f.valoare + ", nu " + g->valoare : " s-a schimbat") +
                   "; propune din nou";
        }
    return {};
}

// The stories on which an entry makes elements, by the first entry to make them there.
using Facute = std::map<Int16, std::size_t>;

bool FaceElemente(const Operatie& rec) {
    return Are(rec, &Tip::noi) && (rec.modelare.noi || !EModelare(rec)) && rec.efect.elemente > 0;
}

void NoteazaFacute(std::size_t j, const Operatie& rec, Facute* facute) {
    if (!FaceElemente(rec)) return;
    for (Int16 etaj : rec.efect.etaje) facute->try_emplace(etaj, j);
}

// A story deleted after an earlier entry makes elements on it would take them along unsaid, and
// the earlier entry would answer that what it made is gone: refused, with both named.
std::string StergeCeFacEleDinainte(const Facute& facute, const Operatie& rec) {
    for (const efect::Fapt& f : rec.efect.schimbate) {
        if (f.valoare != "șters" || f.despre.rfind("etajul ", 0) != 0) continue;
        const std::string index = f.despre.substr(7);
        for (const auto& [etaj, j] : facute)
            if (std::to_string(etaj) == index)
                return "șterge " + f.despre + ", pe care operatia " + std::to_string(j + 1) +
                       " face elemente; șterge etajul într-o cerere de sine stătătoare";
    }
    return {};
}

std::vector<Operatie> Pregateste(const rapidjson::Value& ops, const std::vector<Urma>* reluare) {
    LotulCererii lotul;
    std::vector<Operatie> lista;
    Schimbate schimbate;
    Facute facute;
    for (rapidjson::SizeType i = 0; i < ops.Size(); ++i) {
        Operatie rec;
        std::string motiv = PregatesteUna(ops[i], reluare != nullptr ? &(*reluare)[i].efect.context : nullptr, &rec);
        if (!motiv.empty() && reluare != nullptr)
            if (std::string d = SchimbatDeLaPropunere((*reluare)[i].efect, rec.efect); !d.empty()) motiv = d;
        if (motiv.empty()) motiv = DupaCeleDinainte(schimbate, rec);
        if (motiv.empty()) motiv = StergeCeFacEleDinainte(facute, rec);
        if (!motiv.empty())
            throw raspuns::Eroare("operatia " + std::to_string(i + 1) + ": " + motiv + "; nu s-a modificat nimic");
        Noteaza(i, rec, &schimbate);
        NoteazaFacute(i, rec, &facute);
        lista.push_back(std::move(rec));
    }
    return lista;
}

std::string Insotire(const std::vector<Operatie>& lista) {
    rapidjson::Document d;
    d.SetArray();
    auto& a = d.GetAllocator();
    for (const Operatie& rec : lista) {
        rapidjson::Value o(rapidjson::kObjectType);
        o.AddMember("descriere", Sir(rec.descriere, a), a);
        rapidjson::Value e;
        efect::Scrie(e, rec.efect, a);
        o.AddMember("efect", e, a);
        d.PushBack(o, a);
    }
    return raspuns::Compact(d);
}

std::vector<Urma> Urmele(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    std::vector<Urma> r;
    if (d.HasParseError() || !d.IsArray()) return r;
    for (const auto& o : d.GetArray()) {
        Urma u;
        auto e = o.IsObject() ? o.FindMember("efect") : o.MemberEnd();
        if (!o.IsObject() || e == o.MemberEnd() || !efect::Citeste(e->value, &u.efect)) return {};
        u.descriere = raspuns::TextIntreg(o, "descriere");
        r.push_back(std::move(u));
    }
    return r;
}

// The request of an approved proposal prepared again where the user stood when it was proposed;
// any difference from what the user was shown refuses it whole.
std::vector<Operatie> PregatesteCaLaUrme(const Cerere& c) {
    const rapidjson::Value& ops = c.doc["operatii"];
    const std::vector<Urma> urme = Urmele(c.insotire);
    if (urme.size() != ops.Size()) throw raspuns::Eroare(acord::NuMaiE(c.propunere));
    std::vector<Operatie> lista = Pregateste(ops, &urme);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        std::string d = efect::Diferenta(urme[i].efect, lista[i].efect);
        if (d.empty() && lista[i].descriere != urme[i].descriere)
            d = "de la propunere, schimbarea ar fi „" + lista[i].descriere + "”, nu „" + urme[i].descriere + "”";
        if (!d.empty())
            throw raspuns::Eroare("operatia " + std::to_string(i + 1) + ": " + d + "; propune din nou; nu s-a modificat nimic");
    }
    return lista;
}

// A "da" refused by its preparation uses the proposal up: what it showed no longer holds, and a
// quote of its id is told so. One that outlasts the connection's wait decides nothing and keeps it.
std::vector<Operatie> PregatesteCaLaPropunere(const Cerere& c) {
    try {
        return PregatesteCaLaUrme(c);
    } catch (const raspuns::Eroare& e) {
        // A reading that stopped because the connection gave up decided nothing either.
        if (!intrebare::NuMaiAsteapta()) acord::Refuzata(c.propunere, e.what());
        throw;
    }
}

// A stored proposal is the request as it came, and the user's words.
std::string Continut(const Cerere& c) {
    rapidjson::Document d;
    d.SetObject();
    auto& a = d.GetAllocator();
    rapidjson::Value ops;
    ops.CopyFrom(c.doc["operatii"], a);
    d.AddMember("operatii", ops, a);
    d.AddMember("cererea_omului", Sir(c.cerereaOmului, a), a);
    return raspuns::Compact(d);
}

int Evidentiaza(const std::string& id, const std::vector<Operatie>& lista) {
    std::string elemente;
    int n = 0;
    for (const auto& op : lista) {
        const API_Guid& g = op.guid != APINULLGuid ? op.guid : op.perete;
        if (g == APINULLGuid) continue;
        elemente += std::string(n++ ? "," : "") + "\"" + raspuns::GuidText(g) + "\"";
    }
    if (n == 0) return 0;
    std::string cerere =
        R"({"culoare":"galben_fosforescent","motiv":"propunere Velto: se schimba doar dupa \"da\" in chat","elemente":[)" +
        elemente + "]}";
    try {
        jurnal::Scrie("propunere " + id + ": " + marcaje::Arata(cerere));
    } catch (const std::exception& e) {
        jurnal::Scrie("propunere " + id + ": evidentierea n-a mers: " + e.what());
        return 0;
    }
    return n;
}

// ---- what the user reads: the dialog's lines and the chat proposal's sentences ----

constexpr std::size_t kAratate = 15;          // changes that delete nothing, shown one a line
constexpr std::size_t kStergeriAratate = 20;  // deletions shown one a line; more are summed by kind
constexpr std::size_t kNumiteCuEl = 3;        // what goes with an element, named one by one; more are counted

// How many of each kind, in the order the kinds first come.
using Numaratoare = std::vector<std::pair<API_ElemTypeID, long long>>;

// Counts one more of the kind; its place in `n`.
std::size_t Numara(Numaratoare& n, API_ElemTypeID tip) {
    auto it = std::find_if(n.begin(), n.end(), [tip](const auto& p) { return p.first == tip; });
    if (it == n.end()) it = n.insert(n.end(), {tip, 0});
    ++it->second;
    return static_cast<std::size_t>(it - n.begin());
}

// "3 uși și 197 de ferestre".
std::string Numarate(const Numaratoare& n) {
    std::string r;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const tipuri::Tip* t = tipuri::DupaApi(n[i].first);
        const bool numit = t != nullptr && t->numaratUnul != nullptr;
        const char* intre = i == 0 ? "" : i + 1 == n.size() ? " și " : ", ";
        r +=
            intre + raspuns::NumaratGrupat(n[i].second, numit ? t->numaratUnul : "element", numit ? t->numaratMulte : "elemente");
    }
    return r;
}

bool StergeElement(const Operatie& rec) { return Are(rec, &Tip::stergere) && rec.tipElement != API_ZombieElemID; }

// What the host deletes along with an element: each named while they are few ("ușa B39784B6… din
// el, fereastra 3162D257… din el"), counted by kind when many ("3 uși și 197 de ferestre din el").
// Along with the walls another change deletes: "ușa B39784B6… din pereții scoși".
std::string CuEl(const std::vector<efect::Insotit>& cuEl, bool dinElement) {
    const std::string din = dinElement ? " din el" : " din pereții scoși";
    if (cuEl.size() > kNumiteCuEl) {
        Numaratoare n;
        for (const efect::Insotit& i : cuEl) Numara(n, i.tip);
        return Numarate(n) + din;
    }
    std::string r;
    for (const efect::Insotit& i : cuEl)
        r += (r.empty() ? "" : ", ") + NumeElement(i.tip) + " " + Scurt(i.guid) + (dinElement ? din : "");
    return dinElement ? r : r + din;
}

// A change as the user reads it, in the dialog and in the chat alike: its sentence on one line and
// within a line's length, its long names shortened and never its clauses, then what the host deletes
// along with it. An element deleted takes the openings in it; any other change that deletes walls (a
// room merge) takes the openings in those walls, which its own sentence may name rooms beside: they
// are said to be of the walls.
std::string DescriereAratata(const Operatie& rec) {
    return raspuns::Fraza(rec.efect.cuEl.empty() ? rec.descriere
                                                 : rec.descriere + " (și " + CuEl(rec.efect.cuEl, StergeElement(rec)) + ")");
}

std::string Linie(const Operatie& rec) { return "  " + DescriereAratata(rec) + "\n"; }

// Many deletions: the elements deleted are summed by kind with what goes with them ("ȘTERGE 200 de
// pereți (și 150 de uși și 250 de ferestre din ei)"); every other deletion (a layer, a story, a
// favourite...) keeps its own line, which names it and says what goes with it. Named things are
// never summed: two layers deleted are two names the user must see.
std::string Stranse(const std::vector<Operatie>& lista) {
    Numaratoare sterse;
    std::vector<Numaratoare> cuEle;
    std::string numite;
    for (const Operatie& rec : lista) {
        if (!rec.efect.distructiv) continue;
        if (!StergeElement(rec)) {
            numite += Linie(rec);
            continue;
        }
        const std::size_t k = Numara(sterse, rec.tipElement);
        cuEle.resize(sterse.size());
        for (const efect::Insotit& i : rec.efect.cuEl) Numara(cuEle[k], i.tip);
    }
    std::string t;
    for (std::size_t k = 0; k < sterse.size(); ++k) {
        t += "  ȘTERGE " + Numarate({sterse[k]});
        if (!cuEle[k].empty()) t += " (și " + Numarate(cuEle[k]) + (sterse[k].second == 1 ? " din el)" : " din ei)");
        t += "\n";
    }
    return t + numite;
}

// A deletion is never folded away: while they are few, each has its line whatever its place, and
// past that they are summed by kind; the other changes fold after 15.
std::string Liniile(const std::vector<Operatie>& lista) {
    const std::size_t stergeri =
        static_cast<std::size_t>(std::count_if(lista.begin(), lista.end(), [](const Operatie& r) { return r.efect.distructiv; }));
    const bool strange = stergeri > kStergeriAratate;
    std::string t;
    std::size_t aratate = 0, stranse = 0;
    for (const Operatie& rec : lista) {
        if (rec.efect.distructiv) {
            if (!strange) t += Linie(rec);
        } else if (aratate < kAratate) {
            t += Linie(rec);
            ++aratate;
        } else {
            ++stranse;
        }
    }
    if (stranse > 0) t += "  ... și încă " + std::to_string(stranse) + "\n";
    if (strange) t += Stranse(lista);
    return t;
}

// How many elements the request makes or changes, and how many its deletions delete or change;
// "" when it touches none.
std::string Total(const std::vector<Operatie>& lista) {
    long long facute = 0, sterse = 0;
    for (const Operatie& rec : lista) (rec.efect.distructiv ? sterse : facute) += std::max<Int32>(rec.efect.elemente, 0);
    std::string t;
    if (facute > 0) t = raspuns::NumaratGrupat(facute, "element făcut sau schimbat", "elemente făcute sau schimbate");
    if (sterse > 0)
        t += (t.empty() ? "" : ", ") + raspuns::NumaratGrupat(sterse, "element șters sau schimbat de ștergeri",
                                                              "elemente șterse sau schimbate de ștergeri");
    return t.empty() ? t : "În total: " + t + ".";
}

// The footer says which lines Undo does not take back, when some are.
std::string Subsol(const std::vector<Operatie>& lista) {
    std::string fara;
    for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i].efect.faraUndo) fara += (fara.empty() ? "" : ", ") + std::to_string(i + 1);
    if (fara.empty()) return "Toate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur.";
    const auto cate = std::count_if(lista.begin(), lista.end(), [](const Operatie& r) { return r.efect.faraUndo; });
    return std::string(cate == 1 ? "Schimbarea " : "Schimbările ") + fara + " nu se anulează cu Undo; " +
           (static_cast<std::size_t>(cate) < lista.size() ? "celelalte se anulează dintr-o dată cu Undo. Proiectul"
                                                          : "proiectul") +
           " nu se salvează singur.";
}

// The chat proposal says what the dialog says: each change as its line reads, whether Undo takes
// it back, the total and the footer.
std::string Propune(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string id = acord::Tine("modifica", Continut(c), Insotire(lista));
    int evidentiate = Evidentiaza(id, lista);
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("propunere");
    raspuns::Sir(w, id);
    w.Key("valabila_minute");
    w.Int(10);
    w.Key("evidentiate");
    w.Int(evidentiate);
    if (!motivPlan.empty()) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.Key("schimbari");
    w.StartArray();
    for (const auto& op : lista) {
        w.StartObject();
        w.Key("tip");
        raspuns::Sir(w, op.tip);
        w.Key("descriere");
        raspuns::Sir(w, DescriereAratata(op));
        if (op.efect.faraUndo) {
            w.Key("fara_undo");
            w.Bool(true);
        }
        w.EndObject();
    }
    w.EndArray();
    if (const std::string total = Total(lista); !total.empty()) raspuns::Cheie(w, "in_total", total);
    raspuns::Cheie(w, "undo", Subsol(lista));
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

intrebare::Alegere IntreabaOmul(const Cerere& c, const std::vector<Operatie>& lista, const std::string& motivPlan) {
    std::string mic;
    if (!c.plan.empty()) mic += "Asta iese din planul aprobat (" + raspuns::PeUnRand(motivPlan) + "), de aceea te întreb.\n\n";
    mic += "AI-ul cere să modifice " + std::to_string(lista.size()) + (lista.size() == 1 ? " lucru" : " lucruri") + " în model";
    if (!c.motiv.empty()) mic += " (" + raspuns::PeUnRand(platforma::Primii(c.motiv, 200)) + ")";
    mic += ":\n" + Liniile(lista);
    if (const std::string total = Total(lista); !total.empty()) mic += total + "\n";
    return intrebare::Alege("Modific modelul?", mic + "\n" + Subsol(lista), "Modifică");
}

// The user said no; or Archicad closed the question as it quit (`inchisa`), which is no one's refusal.
std::string Refuzat(const Cerere& c, const std::string& motivPlan, bool inchisa) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    w.StartObject();
    w.Key("modificat");
    w.Bool(false);
    w.Key("motiv");
    w.String(inchisa ? intrebare::FaraRaspuns : "omul a refuzat in Archicad");
    if (!c.plan.empty()) {
        w.Key("in_afara_planului");
        raspuns::Sir(w, motivPlan);
    }
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// The plan weighs each operation by its effect and its kind's row: where it acts, how much,
// whether it deletes, whether it is bound to no story, and how the user reads its kind.
bool InPlan(const Cerere& c, const std::vector<Operatie>& lista, std::string* motiv) {
    if (c.plan.empty()) return false;
    std::vector<plan::Schimbare> schimbari;
    for (const auto& op : lista) {
        const plan::Fel fel =
            op.rand != nullptr ? plan::Fel{FrazaRandului(*op.rand), op.rand->stergere} : plan::Fel{op.tip, false};
        schimbari.push_back({op.tip, op.efect.etaje, op.efect.elemente, op.efect.distructiv || fel.stergere, op.efect.global,
                             fel.fraza, op.efect.mutate});
    }
    return plan::Acopera(c.plan, schimbari, motiv);
}

// With consent: each change's sentence as the user read it, with what the host deletes along, so
// that the answer and the notice tell what was agreed to; then the clicks in the plan that some
// operations ask, then the request applied, on the project it was asked about: a project opened
// meanwhile refuses it (`da`: the answer that agreed).
std::string Aplicata(std::vector<Operatie>& lista, Acord acord, const Cerere& c, bool acoperit, const std::string& motivPlan,
                     const char* da) {
    for (Operatie& rec : lista) rec.descriere = DescriereAratata(rec);
    clic::Alege(lista);
    intrebare::AcelasiProiect(da);
    return AplicaCererea(lista, acord, c.plan, acoperit, motivPlan);
}

// A preparation that outlasted the connection's wait: the service heard "busy" and is told why when
// it sends the command again; nothing was asked or applied, and a chat proposal stays.
std::string PreaLunga(const Cerere& c) {
    const std::string inceput = "pregatirea a durat mai mult decat asteapta legatura, care a raspuns ca Archicad e ocupat; ";
    if (!c.propunere.empty())
        return inceput + "nu s-a schimbat nimic. Propunerea " + c.propunere + " ramane valabila: trimite-o din nou";
    return inceput + "nu l-am intrebat pe om si nu s-a schimbat nimic. Trimite cererea din nou (sau in bucati mai mici)";
}

}  // namespace

std::string Modifica(const std::string& parametri) {
    Cerere c = CitesteCererea(parametri);
    std::vector<Operatie> lista = c.propunere.empty() ? Pregateste(c.doc["operatii"], nullptr) : PregatesteCaLaPropunere(c);
    std::string motivPlan;
    bool acoperit = InPlan(c, lista, &motivPlan);
    std::string n = std::to_string(lista.size());
    if (!c.propunere.empty()) {
        jurnal::Scrie("modifica: propunerea " + c.propunere + " aprobata in chat (" + n + " operatii)");
        intrebare::MaiAsteapta(PreaLunga(c));
        intrebare::AiulAsteapta();  // claims the request: applied only when its answer will say so
        acord::Aplicata(c.propunere);
        return Aplicata(lista, Acord::Chat, c, acoperit, motivPlan, "da");
    }
    if (acoperit) {
        jurnal::Scrie("modifica: in planul " + c.plan + ", fara dialog (" + n + " operatii)");
        intrebare::MaiAsteapta(PreaLunga(c));
        intrebare::AiulAsteapta();
        return Aplicata(lista, Acord::Plan, c, acoperit, motivPlan, "Aprobă planul");
    }
    if (c.chat) return Propune(c, lista, motivPlan);
    intrebare::MaiAsteapta(PreaLunga(c));
    if (const intrebare::Alegere a = IntreabaOmul(c, lista, motivPlan); a != intrebare::Alegere::Da) {
        const bool inchisa = a == intrebare::Alegere::Inchisa;
        jurnal::Scrie(inchisa ? "modifica: intrebarea s-a inchis fara raspuns" : "modifica: refuzat de om");
        return Refuzat(c, motivPlan, inchisa);
    }
    return Aplicata(lista, Acord::Dialog, c, acoperit, motivPlan, "Modifică");
}

std::optional<plan::Fel> FelPentruPlan(const std::string& tip) {
    if (!Cunoscut(tip)) return std::nullopt;
    return plan::Fel{Fraza(tip), Are(tip, &Tip::stergere)};
}

bool AcoperaInPlan(const std::string& id, const std::vector<std::string>& tipuri, const std::vector<Int16>& etaje,
                   std::string* motiv) {
    std::vector<plan::Schimbare> schimbari;
    for (const std::string& tip : tipuri) {
        const plan::Fel fel = FelPentruPlan(tip).value_or(plan::Fel{tip, false});
        schimbari.push_back({tip, etaje, 1, fel.stergere, false, fel.fraza});
    }
    return plan::Acopera(id, schimbari, motiv);
}

}  // namespace modificari
