/*
 * Searches the loaded library parts and resolves one named part for placing. Cauta parses the
 * request, has Catalog read the parts, scores them by folded words or by id, and writes JSON; with
 * nothing to search for it lists folders instead. Catalog makes two passes, since a part's kind
 * depends on its ancestors and these may come later in the host's numbering. It also leaves the
 * parent tree in arboreCache with the part count in arboreNumar, which Gaseste reuses to classify
 * its single part. Text is compared only after Pliaza, which lowers ASCII letters and drops
 * Romanian marks.
 */
#include "Biblioteca.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <rapidjson/document.h>

#include "Efect.hpp"
#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace biblioteca {

// Keyed by the id up to its first closing brace, as Principal gives it. It also holds parts that
// can't be placed, because they serve as ancestors. Catalog replaces it whole, together with
// arboreNumar.
std::map<std::string, Nod> arboreCache;
// The part count when the tree was built; -1 equals no real count, so the first use in Gaseste
// builds the tree.
Int32 arboreNumar = -1;

namespace {

// Kept in folded form, because words are compared after Pliaza: "și" arrives here as "si".
const char* const kCuvinteGoale[] = {"de", "cu", "si", "la", "in", "din", "pe", "pentru", "the", "and", "of", "with"};
const char* const kFeluri[] = {"toate", "obiect", "lampa", "usa", "fereastra", "luminator"};

// Expects folded text, since capitals don't count as word bytes. Bytes from 128 up do, so a UTF-8
// letter that Pliaza leaves alone doesn't split its word.
bool OctetDeCuvant(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 128; }

// A library part as Archicad returns it, its location released on every path.
struct Citita {
    API_LibPart rec{};
    GSErrCode cod;
    explicit Citita(Int32 index) {
        rec.index = index;
        cod = ACAPI_LibraryPart_Get(&rec);
    }
    // The location comes from the host and belongs to this object, which is why copying is
    // forbidden: two copies would delete it twice. Delete accepts the null left by a failed read.
    ~Citita() { delete rec.location; }
    Citita(const Citita&) = delete;
    Citita& operator=(const Citita&) = delete;
};

// The last three folders of the part's file path.
std::string Dosarul(const IO::Location* loc) {
    if (loc == nullptr) return {};
    GS::UniString cale;
    if (loc->ToPath(&cale) != NoError) return {};
    std::string p = raspuns::Utf8PanaLaZero(cale);
    std::vector<std::string> dosare;
    std::string curent;
    for (char c : p) {
        // Both separators are accepted. A folder is stored only when a separator closes it, so the
        // file name at the end never gets in; empty pieces from a leading or doubled separator are
        // skipped.
        if (c == '/' || c == '\\') {
            if (!curent.empty()) dosare.push_back(curent);
            curent.clear();
        } else {
            curent += c;
        }
    }
    std::string r;
    // For "C:/Lib/A/B/C/usa.gsm" there are five folders, so `de` is 2 and the result is "A / B /
    // C". With three or fewer it starts at 0.
    std::size_t de = dosare.size() > 3 ? dosare.size() - 3 : 0;
    for (std::size_t i = de; i < dosare.size(); ++i) r += (r.empty() ? "" : " / ") + dosare[i];
    return r;
}

std::string Uneste(const std::vector<std::string>& v, const char* sep) {
    std::string r;
    for (const auto& s : v) r += (r.empty() ? "" : sep) + s;
    return r;
}

std::vector<std::string> Cuvinte(const std::vector<std::string>& interogari) {
    std::vector<std::string> r;
    for (const auto& q : interogari) {
        // The added space ends the last word, which would otherwise never reach the test below.
        std::string t = Pliaza(q) + " ";
        std::string run;
        for (char c : t) {
            if (OctetDeCuvant(static_cast<unsigned char>(c))) {
                run += c;
                continue;
            }
            bool gol = std::any_of(std::begin(kCuvinteGoale), std::end(kCuvinteGoale), [&](const char* g) { return run == g; });
            // "Ușă de interior 90" gives "usa", "interior" and "90". Single bytes, filler words
            // and repeats are dropped, and the limit of 12 covers the queries together, not each
            // one.
            if (run.size() >= 2 && !gol && std::find(r.begin(), r.end(), run) == r.end() && r.size() < 12) r.push_back(run);
            run.clear();
        }
    }
    return r;
}

// Each word earns points only for the best place it is found in, and the points add up: "masa" as
// a whole word in the name and "birou" only in the folder give 6 + 1 = 7. A word found nowhere
// adds 0, so a part need not match the whole query. The words must be folded, like the fields they
// are sought in.
int Scor(const Piesa& p, const std::vector<std::string>& cuvinte) {
    int s = 0;
    for (const auto& c : cuvinte) {
        int n = Contine(p.numePliat, c);
        if (n == 2)
            s += 6;
        else if (n == 1)
            s += 4;
        else if (p.subtipuriPliate.find(c) != std::string::npos)
            s += 3;
        else if (p.dosarPliat.find(c) != std::string::npos)
            s += 1;
    }
    return s;
}

void Categorii(raspuns::Scriitor& w, const std::vector<Piesa>& catalog) {
    std::map<std::string, int> numar;
    for (const auto& p : catalog) ++numar[p.dosar.empty() ? "(încorporate)" : p.dosar];
    std::vector<std::pair<std::string, int>> ordine(numar.begin(), numar.end());
    // The map hands the folders over in name order, and the stable sort keeps that order among
    // folders with equal counts.
    std::stable_sort(ordine.begin(), ordine.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    w.Key("categorii");
    w.StartArray();
    for (std::size_t i = 0; i < ordine.size() && i < 60; ++i) {
        w.StartObject();
        raspuns::Cheie(w, "dosar", ordine[i].first);
        w.Key("obiecte");
        w.Int(ordine[i].second);
        w.EndObject();
    }
    w.EndArray();
}

// Asks the host for the part's default sizes. The parameters come along with them and are released
// at once; on an error both sizes are written as 0, so the keys are there in either case.
void Marimi(raspuns::Scriitor& w, Int32 index) {
    double a = 0, b = 0;
    Int32 n = 0;
    API_AddParType** par = nullptr;
    if (ACAPI_LibraryPart_GetParams(index, &a, &b, &n, &par) == NoError) {
        if (par != nullptr) ACAPI_DisposeAddParHdl(&par);
    } else {
        a = b = 0;
    }
    w.Key("a");
    raspuns::Real(w, a, 3);
    w.Key("b");
    raspuns::Real(w, b, 3);
}

// Empty texts are left out of the object. Marimi makes a host call per part, so this is meant for
// the results written, not for the whole catalog.
void Rezultat(raspuns::Scriitor& w, const Piesa& p) {
    w.StartObject();
    raspuns::Cheie(w, "nume", p.nume);
    raspuns::Cheie(w, "id", p.id);
    raspuns::Cheie(w, "tip", p.tip);
    if (!p.subtip.empty()) raspuns::Cheie(w, "subtip", p.subtip);
    if (!p.subtipuri.empty()) raspuns::Cheie(w, "subtipuri", p.subtipuri);
    if (!p.dosar.empty()) raspuns::Cheie(w, "dosar", p.dosar);
    Marimi(w, p.index);
    w.EndObject();
}

struct Cerere {
    std::string tip = "toate";
    int max = 15;
    std::string id;
    std::vector<std::string> interogari;
};

Cerere CitesteCererea(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    Cerere c;
    auto text = [](const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); };
    // A `tip` that is not a text is ignored and the default stays, while a text outside kFeluri is
    // refused.
    if (auto t = d.FindMember("tip"); t != d.MemberEnd() && t->value.IsString()) c.tip = text(t->value);
    if (std::none_of(std::begin(kFeluri), std::end(kFeluri), [&](const char* f) { return c.tip == f; }))
        throw raspuns::Eroare("`tip` e obiect, lampa, usa, fereastra, luminator sau toate");
    if (auto m = d.FindMember("max"); m != d.MemberEnd() && m->value.IsInt64())
        c.max = static_cast<int>(std::clamp<Int64>(m->value.GetInt64(), 1, 50));
    if (auto i = d.FindMember("id"); i != d.MemberEnd() && i->value.IsString()) c.id = text(i->value);
    if (auto q = d.FindMember("cauta"); q != d.MemberEnd()) {
        if (q->value.IsString())
            c.interogari.push_back(text(q->value));
        else if (q->value.IsArray())
            for (const auto& x : q->value.GetArray())
                if (x.IsString()) c.interogari.push_back(text(x));
    }
    return c;
}

}  // namespace

// Cuts after the first closing brace, so "{A}-{B}" and "{A}-{C}" both give "{A}" and meet under
// one key in the tree. An id without a brace is kept whole.
std::string Principal(const char* id) {
    const char* p = std::strchr(id, '}');
    return p == nullptr ? std::string(id) : std::string(id, static_cast<std::size_t>(p - id + 1));
}

std::string Pliaza(const std::string& text) {
    std::string r;
    r.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            r += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // The Romanian letters take two bytes in UTF-8, so a pair is looked at only when a next
        // byte exists.
        if (i + 1 < text.size()) {
            auto d = static_cast<unsigned char>(text[i + 1]);
            char litera = 0;
            // ș and ț are recognised with the comma and with the cedilla, as both spellings occur
            // in names. "Fereastră" ends in C4 83 and becomes "fereastra".
            if ((c == 0xC4 && (d == 0x82 || d == 0x83)) || (c == 0xC3 && (d == 0x82 || d == 0xA2)))
                litera = 'a';
            else if (c == 0xC3 && (d == 0x8E || d == 0xAE))
                litera = 'i';
            else if ((c == 0xC8 && (d == 0x98 || d == 0x99)) || (c == 0xC5 && (d == 0x9E || d == 0x9F)))
                litera = 's';
            else if ((c == 0xC8 && (d == 0x9A || d == 0x9B)) || (c == 0xC5 && (d == 0xA2 || d == 0xA3)))
                litera = 't';
            if (litera != 0) {
                r += litera;
                // Skips the second byte of the pair, which would otherwise be copied after the
                // plain letter.
                ++i;
                continue;
            }
        }
        // Other bytes are copied unchanged, so a letter such as É keeps both its mark and its
        // case.
        r += static_cast<char>(c);
    }
    return r;
}

// Gives 2 for a whole word, 1 for a match inside a longer word and 0 for none. Both texts must be
// folded already.
int Contine(const std::string& text, const std::string& cuvant) {
    if (cuvant.empty()) return 0;
    int r = 0;
    // Goes on after a partial match, because a whole word may follow: "usa" in "usage usa" first
    // sets 1, then returns 2.
    for (std::size_t p = text.find(cuvant); p != std::string::npos; p = text.find(cuvant, p + 1)) {
        bool inainte = p == 0 || !OctetDeCuvant(static_cast<unsigned char>(text[p - 1]));
        std::size_t z = p + cuvant.size();
        bool dupa = z >= text.size() || !OctetDeCuvant(static_cast<unsigned char>(text[z]));
        if (inainte && dupa) return 2;
        r = 1;
    }
    return r;
}

std::vector<std::string> Stramosi(const std::map<std::string, Nod>& arbore, const std::string& parinte) {
    std::vector<std::string> r;
    std::string curent = parinte;
    // The limit of ten also ends a loop between parts that name one another as parent. The result
    // runs from the nearest ancestor to the farthest.
    while (!curent.empty() && r.size() < 10) {
        auto it = arbore.find(curent);
        // A part that is its own parent marks the top of the tree; its name is not added.
        if (it == arbore.end() || it->second.parinte == curent) break;
        r.push_back(it->second.nume);
        curent = it->second.parinte;
    }
    return r;
}

// The host's type decides by itself except for plain objects, whose kind is read from the names of
// their ancestors. An empty result means the part is not one to place in the model.
std::string Clasifica(API_LibTypeID tip, const std::vector<std::string>& stramosi) {
    switch (tip) {
        case APILib_WindowID:
            return "fereastra";
        case APILib_DoorID:
            return "usa";
        case APILib_LampID:
            return "lampa";
        case APILib_SkylightID:
            return "luminator";
        case APILib_ObjectID:
            break;
        default:
            return "";
    }
    std::vector<std::string> pliate;
    for (const auto& s : stramosi) pliate.push_back(Pliaza(s));
    static const char* const kContine[] = {"marker", "curtain wall", "stair", "railing"};
    static const char* const kEgal[] = {"drawing symbol", "documentation element", "label", "surface definition", "property",
                                        "zone stamp"};
    // Exclusions are tested over the whole chain first: the loop further down returns at its first
    // match, and a nearer "door" would hide a "marker" higher up.
    for (const auto& s : pliate) {
        for (const char* c : kContine)
            if (s.find(c) != std::string::npos) return "";
        for (const char* e : kEgal)
            if (s == e) return "";
    }
    // With no known ancestor there is nothing to exclude the part by, so it counts as an object.
    bool model = pliate.empty();
    auto incepe = [](const std::string& s, const char* p) { return s.rfind(p, 0) == 0; };
    for (const auto& s : pliate) {
        if (incepe(s, "door")) return "usa";
        if (incepe(s, "skylight")) return "luminator";
        // Must come before the plain "window" test, which this text would also satisfy, making a
        // roof window a `fereastra`.
        if (incepe(s, "window (roof)")) return "luminator";
        if (incepe(s, "window")) return "fereastra";
        if (s == "lamp" || s == "light") return "lampa";
        if (s.find("opening") != std::string::npos) return "";
        // Only remembered, without returning, since an ancestor farther up may still give a more
        // exact kind or exclude the part.
        if (s == "model element") model = true;
    }
    return model ? "obiect" : "";
}

std::vector<Piesa> Catalog(const std::string& tip) {
    Int32 numar = 0;
    if (ACAPI_LibraryPart_GetNum(&numar) != NoError) throw raspuns::Eroare("Archicad n-a dat numărul obiectelor din bibliotecă");
    struct Candidat {
        Piesa piesa;
        std::string parinte;
        API_LibTypeID tip;
    };
    std::map<std::string, Nod> arbore;
    std::vector<Candidat> candidati;
    // The host numbers library parts from 1 to the count, both included.
    for (Int32 i = 1; i <= numar; ++i) {
        Citita c(i);
        if (c.cod != NoError) continue;
        std::string parinte = Principal(c.rec.parentUnID);
        std::string nume = raspuns::Utf8PanaLaZero(GS::UniString(c.rec.docu_UName));
        // Entered before the filter below, because subtypes that can't be placed are still the
        // ancestors of parts that can.
        arbore[Principal(c.rec.ownUnID)] = Nod{nume, parinte};
        API_LibTypeID t = c.rec.typeID;
        bool felBun =
            t == APILib_WindowID || t == APILib_DoorID || t == APILib_ObjectID || t == APILib_LampID || t == APILib_SkylightID;
        if (!c.rec.isPlaceable || c.rec.isTemplate || c.rec.missingDef || !felBun) continue;
        Candidat k{Piesa{}, parinte, t};
        k.piesa.nume = nume;
        k.piesa.id = c.rec.ownUnID;
        k.piesa.index = i;
        // Taken now, while `c` still owns the location; it is released at the end of this turn.
        k.piesa.dosar = Dosarul(c.rec.location);
        candidati.push_back(std::move(k));
    }
    std::vector<Piesa> r;
    if (numar >= 1)
        for (auto& k : candidati) {
            // Safe to walk only in this second pass, when the tree holds parents with a higher
            // index than their children.
            std::vector<std::string> stramosi = Stramosi(arbore, k.parinte);
            k.piesa.tip = Clasifica(k.tip, stramosi);
            // An empty kind drops the part even when "toate" is asked for.
            if (k.piesa.tip.empty() || (!tip.empty() && tip != "toate" && k.piesa.tip != tip)) continue;
            k.piesa.subtip = stramosi.empty() ? "" : stramosi.front();
            k.piesa.subtipuri = Uneste(stramosi, " < ");
            k.piesa.numePliat = Pliaza(k.piesa.nume);
            k.piesa.subtipuriPliate = Pliaza(k.piesa.subtipuri);
            k.piesa.dosarPliat = Pliaza(k.piesa.dosar);
            r.push_back(std::move(k.piesa));
        }
    // Stored whatever `tip` was, as the tree is built before the filter by kind. The count goes
    // with it, so Gaseste can tell whether the tree fits the loaded libraries.
    arboreCache = std::move(arbore);
    arboreNumar = numar;
    return r;
}

std::string Cauta(const std::string& parametri) {
    // Parsed first, so a wrong `tip` throws before the slow reading of the libraries.
    Cerere c = CitesteCererea(parametri);
    std::uint64_t inceput = platforma::Ms();
    std::vector<std::string> cuvinte = Cuvinte(c.interogari);
    std::vector<Piesa> catalog = Catalog(c.tip);
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    w.Key("incarcate");
    w.Uint64(catalog.size());
    // Decided on the words left after filtering: a query such as "de la" has none and gets the
    // folder list.
    if (c.id.empty() && cuvinte.empty()) {
        Categorii(w, catalog);
        w.EndObject();
        jurnal::Scrie("biblioteca: " + std::to_string(catalog.size()) + " obiecte, fara cautare");
        return std::string(buf.GetString(), buf.GetSize());
    }
    std::vector<const Piesa*> potrivite;
    std::string idPliat = Pliaza(c.id);
    for (auto& p : catalog) {
        // An id takes precedence and the words are then ignored. It also accepts the full name,
        // regardless of case and Romanian marks; the match is all or nothing, 100 or 0.
        p.scor = !c.id.empty() ? (p.id == c.id || p.numePliat == idPliat ? 100 : 0) : Scor(p, cuvinte);
        // The pointers lead into `catalog`, which must not grow or be reordered until the results
        // are written.
        if (p.scor > 0) potrivite.push_back(&p);
    }
    std::sort(potrivite.begin(), potrivite.end(), [](const Piesa* a, const Piesa* b) {
        if (a->scor != b->scor) return a->scor > b->scor;
        // At equal scores the shorter name comes first, as the searched words make up more of it;
        // the name itself settles the remaining ties.
        if (a->nume.size() != b->nume.size()) return a->nume.size() < b->nume.size();
        return a->nume < b->nume;
    });
    w.Key("potrivite");
    w.Uint64(potrivite.size());
    w.Key("rezultate");
    w.StartArray();
    std::size_t scrise = std::min(potrivite.size(), static_cast<std::size_t>(c.max));
    for (std::size_t i = 0; i < scrise; ++i) Rezultat(w, *potrivite[i]);
    w.EndArray();
    w.Key("trunchiat");
    // `potrivite` above counts the matches before the cut to `max`, so the two together tell how
    // many were left out.
    w.Bool(scrise < potrivite.size());
    w.EndObject();
    jurnal::Scrie("biblioteca: " + std::to_string(catalog.size()) + " obiecte, " + std::to_string(potrivite.size()) +
                  " potrivite, " + std::to_string(platforma::Ms() - inceput) + " ms");
    return std::string(buf.GetString(), buf.GetSize());
}

std::string Gaseste(const std::string& obiect, API_LibPart* piesa, std::string* fel) {
    *piesa = API_LibPart{};
    fel->clear();
    if (obiect.empty()) return "dai `obiect`: id-ul sau numele exact, din velto_archicad_biblioteca";
    // No part's id or name holds a zero byte: the text is not cut there to find another part.
    if (obiect.find('\0') != std::string::npos)
        return "`obiect` are un octet zero: dă id-ul sau numele exact, din velto_archicad_biblioteca";
    // A leading brace marks an id; anything else is taken as a name.
    if (obiect[0] == '{') {
        if (obiect.size() > 127) return "id-ul obiectului e prea lung";
        // No terminator is copied: the record was zeroed above, and the limit of 127 bytes leaves
        // a zero after the text.
        std::memcpy(piesa->ownUnID, obiect.data(), obiect.size());
    } else {
        GS::UniString nume(obiect);
        // Counted in UTF-16 units, not bytes, as that is what the name field holds.
        if (nume.GetLength() > 255) return "numele obiectului e prea lung";
        GS::ucsncpy(piesa->docu_UName, nume.ToUStr(), 255);
    }
    GSErrCode cod = ACAPI_LibraryPart_Search(piesa, false, true);
    // The location found by the search is released here and the pointer cleared, so a caller gets
    // a record with nothing to free.
    delete piesa->location;
    piesa->location = nullptr;
    // Recorded before the refusals below, so a missing part is part of the effect too.
    efect::Citit("obiectul de bibliotecă " + raspuns::Ghilimele(obiect),
                 cod != NoError || piesa->index < 1
                     ? "lipsă"
                     : std::string(piesa->ownUnID, strnlen(piesa->ownUnID, sizeof piesa->ownUnID)));
    if (cod != NoError || piesa->index < 1)
        return "obiectul „" + obiect + "” nu e în bibliotecile încărcate ale proiectului (caută-l cu velto_archicad_biblioteca)";
    if (!piesa->isPlaceable || piesa->missingDef)
        return "obiectul „" + obiect + "” nu se poate plasa (e un șablon sau îi lipsește definiția)";
    Int32 numar = 0;
    // The tree is rebuilt when the number of parts differs from the one it was built for, or when
    // there is none yet. The catalog returned is dropped; only the refreshed cache matters, for
    // the classification that follows.
    if (ACAPI_LibraryPart_GetNum(&numar) == NoError && numar != arboreNumar) Catalog("toate");
    *fel = Clasifica(piesa->typeID, Stramosi(arboreCache, Principal(piesa->parentUnID)));
    // The part exists and can be placed, but its ancestors exclude it from the model, so the
    // refusal names the likely sorts.
    if (fel->empty())
        return "„" + obiect +
               "” nu e un obiect de pus în model (e un marcaj, o mostră de suprafață sau o piesă de perete-cortină)";
    return "";
}

}  // namespace biblioteca
