/*
 * Builds the JSON array of operations that the oracle runs. Scrie draws a length, asks
 * StergeElement or Una for each item, and serialises the array held in d. The drawing methods
 * share one source, the lists taken from the model, and facute, which collects names so that later
 * items can reuse or clash with them. Each draw advances the source, so adding, removing or
 * reordering draws changes the request that a given seed or byte string yields.
 */
#include "oracol/Generator.hpp"

#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Mostre.hpp"

namespace oracol {

namespace {

using Doc = rapidjson::Document;
using Valoare = rapidjson::Value;

// Names as a service may send them: plain, taken, and hostile (line breaks, U+0085, U+2028,
// U+202E, a zero byte, the quotes the texts put around names, invisible characters, end spaces,
// long names of two- and three-byte characters).
const std::vector<std::string>& Nume() {
    static const std::vector<std::string> n = [] {
        // A literal is split after a hex escape when the next letter is itself a hex digit:
        // without the break, "\x85" would swallow the B. The name with a zero byte needs its
        // explicit length, 4 + 1 + 6 = 11, or it would end at "Nord".
        std::vector<std::string> r = {"Pod",
                                      "Zone",
                                      "Pereți",
                                      "Nou",
                                      "Strat 0099",
                                      "Gol",
                                      "Mobilier",
                                      "Birou",
                                      "Nou\nRând",
                                      "A\xC2\x85"
                                      "B",
                                      "L\xE2\x80\xA8M",
                                      "\xE2\x80\xAE"
                                      "evil",
                                      std::string("Nord\0ascuns", 11),
                                      "X” și „Y",
                                      "\xE2\x80\x8B",
                                      "Pereți\xE2\x80\x8B",
                                      "   ",
                                      "Pod ",
                                      "Tab\tx"};
        std::string chinez, a;
        // 250 characters of three bytes make 750 bytes, and the 290 of two bytes below make 580.
        // Against the 800-byte line limit in Oracol.cpp, the first leaves only 50 bytes for the
        // rest of a sentence.
        for (int i = 0; i < 250; ++i) chinez += "中";
        for (int i = 0; i < 290; ++i) a += "ă";
        r.push_back(chinez);
        r.push_back(a);
        return r;
    }();
    return n;
}

struct Generator {
    // Both references are borrowed, so the source and the model must outlive the generator.
    Sursa& s;
    const Instantaneu& model;
    // Root array and owner of the memory behind the values built here. Items must use its
    // allocator, because PushBack moves them in without copying their contents.
    Doc d;
    std::vector<std::string> elemente, zone, facute;

    Generator(Sursa& sursa, const Instantaneu& m) : s(sursa), model(m) {
        d.SetArray();
        for (const auto& [g, e] : model.elemente) {
            elemente.push_back(g);
            if (e.tip == "zone") zone.push_back(g);
        }
    }

    // The list must not be empty, since Intre needs n > 0. The result points into the list, so a
    // caller passing a temporary has to copy the string out, as UnNume does by returning a value.
    template <typename T>
    const T& Unul(const std::vector<T>& v) {
        return v[s.Intre(v.size())];
    }
    // True about once in `din` draws. When a byte source has run out, Intre gives 0 and this is
    // true every time.
    bool Ban(std::size_t din) { return s.Intre(din) == 0; }

    // Copies the text into d's allocator, so `t` may be a temporary. Passing the size keeps a name
    // with a zero byte whole.
    Valoare Sir(const std::string& t) { return Valoare(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), d.GetAllocator()); }

    // A name: a hostile or plain one, one the model has, or one an earlier item made.
    std::string UnNume(const std::vector<std::string>& existente) {
        // An empty list falls through to the next source, ending at Nume(), which always has
        // entries. With `existente` empty and facute filled, two draws in three reuse a name from
        // facute.
        switch (s.Intre(3)) {
            case 0:
                if (!existente.empty()) return Unul(existente);
                [[fallthrough]];
            case 1:
                if (!facute.empty()) return Unul(facute);
                [[fallthrough]];
            default:
                return Unul(Nume());
        }
    }

    Valoare Obiect(const std::string& tip) {
        Valoare o(rapidjson::kObjectType);
        o.AddMember("tip", Sir(tip), d.GetAllocator());
        return o;
    }
    // StringRef keeps the pointer and copies nothing, so both arguments must be literals or other
    // text that outlives d.
    Valoare Setare(const char* sectiune, const char* actiune) {
        Valoare o = Obiect("setare");
        o.AddMember("sectiune", Valoare(rapidjson::StringRef(sectiune)), d.GetAllocator());
        o.AddMember("actiune", Valoare(rapidjson::StringRef(actiune)), d.GetAllocator());
        return o;
    }
    // AddMember does not look for an existing key, so the old one is removed first; otherwise a
    // sample that already has "nume" would end up with two. `cheie` is kept by pointer and must be
    // a literal.
    void Pune(Valoare& o, const char* cheie, Valoare v) {
        o.RemoveMember(cheie);
        o.AddMember(Valoare(rapidjson::StringRef(cheie)), v, d.GetAllocator());
    }

    // `fel` must match, byte for byte, the word Model.cpp files the name under, such as "stratul"
    // for a layer.
    std::vector<std::string> NumiteDe(const std::string& fel) const {
        std::vector<std::string> r;
        for (const Numit& n : model.numite)
            if (n.first == fel) r.push_back(n.second);
        return r;
    }

    // Needs a model with at least one element. Redenumire and DinTabel also fall back on it when
    // they have nothing to work with.
    Valoare StergeElement() {
        Valoare o = Obiect("sterge");
        Pune(o, "guid", Sir(Unul(elemente)));
        return o;
    }

    Valoare StergeNumit() {
        // Each section is paired with the word its names carry in model.numite. A word that
        // differs would make NumiteDe return nothing, and existing names would be drawn only by
        // chance.
        static const std::pair<const char*, const char*> kDomenii[] = {
            {"straturi", "stratul"},     {"materiale", "materialul"}, {"compozite", "compozitul"},
            {"suprafete", "suprafața"},  {"hasuri", "hașura"},        {"categorii_zone", "categoria de zonă"},
            {"linii", "tipul de linie"}, {"favorite", "favoritul"},   {"etaje", "etajul"},
        };
        const auto& [sectiune, fel] = kDomenii[s.Intre(std::size(kDomenii))];
        Valoare o = Setare(sectiune, "sterge");
        // Stories are deleted by index, not by name. The draw runs one past the count: with 3
        // stories it gives 0 to 3.
        if (std::string(sectiune) == "etaje")
            Pune(o, "index", Valoare(static_cast<int>(s.Intre(model.etaje.size() + 1))));
        else
            Pune(o, "nume", Sir(UnNume(NumiteDe(fel))));
        return o;
    }

    Valoare Redenumire() {
        const std::string nou = UnNume({});
        // Recorded before the operation is chosen, so the old layer name drawn below may be this
        // same name, and the name stays in the list even if the item turns into a deletion.
        facute.push_back(nou);
        switch (s.Intre(3)) {
            case 0: {
                Valoare o = Setare("straturi", "modifica");
                Pune(o, "nume", Sir(UnNume(model.straturi)));
                Pune(o, "nume_nou", Sir(nou));
                return o;
            }
            case 1: {
                Valoare o = Obiect("etaj");
                Pune(o, "index", Valoare(static_cast<int>(s.Intre(model.etaje.size() + 1))));
                Pune(o, "nume", Sir(nou));
                return o;
            }
            default: {
                // Without this check, a model with no zones would ask the source for a choice
                // among zero.
                if (zone.empty()) return StergeElement();
                Valoare o = Obiect("zona");
                Pune(o, "guid", Sir(Unul(zone)));
                Pune(o, "nume", Sir(nou));
                return o;
            }
        }
    }

    // A named thing made under a name drawn from the list.
    Valoare CreareNumita() {
        // Existing layer names are offered whatever the kind made, so a new layer may ask for a
        // name already taken.
        const std::string nume = UnNume(model.straturi);
        facute.push_back(nume);
        switch (s.Intre(5)) {
            case 0: {
                Valoare o = Setare("straturi", "creeaza");
                Pune(o, "nume", Sir(nume));
                return o;
            }
            case 1: {
                Valoare o = Obiect("etaj_nou");
                Pune(o, "nume", Sir(nume));
                Pune(o, "inaltime", Valoare(3));
                Pune(o, "fata_de", Valoare(1));
                return o;
            }
            case 2: {
                Valoare o = Setare("favorite", "creeaza");
                Pune(o, "nume", Sir(nume));
                Pune(o, "guid", Sir(mostre::kPereteEst0));
                return o;
            }
            case 3: {
                Valoare o = Obiect("vedere_noua");
                Pune(o, "vedere", Valoare(rapidjson::kObjectType));
                // The object is filled in place after Pune has moved it into `o`; AddMember
                // returns the object, which allows the chain.
                o["vedere"].AddMember("tip", "etaj", d.GetAllocator()).AddMember("etaj", 0, d.GetAllocator());
                Pune(o, "nume", Sir(nume));
                return o;
            }
            default: {
                Valoare o = Obiect("incapere");
                Valoare puncte(rapidjson::kArrayType);
                // Corners of a rectangle, x from 0 to 5 and y from 12 to 15, in order around it
                // and without repeating the first point.
                for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{0, 12}, {5, 12}, {5, 15}, {0, 15}}) {
                    Valoare p(rapidjson::kArrayType);
                    p.PushBack(x, d.GetAllocator()).PushBack(y, d.GetAllocator());
                    puncte.PushBack(p, d.GetAllocator());
                }
                Pune(o, "puncte", std::move(puncte));
                Pune(o, "nume", Sir(nume));
                Pune(o, "etaj", Valoare(1));
                return o;
            }
        }
    }

    // A kind or a domain drawn from its table, as its sample writes it; a name it gives may be
    // replaced, and a kind that makes elements may get the "strat" and "renovare" keys.
    Valoare DinTabel() {
        const bool domeniu = Ban(3);
        std::string operatie;
        bool noi = false;
        if (domeniu) {
            const auto sectiuni = setari::Sectiuni.Toate();
            const std::string nume = sectiuni[s.Intre(sectiuni.size())]->nume;
            // Samples marked `pregatire` are skipped. If several others match, the last one wins.
            for (const mostre::Mostra& m : mostre::Domenii())
                if (m.nume == nume && !m.pregatire) operatie = m.operatie;
        } else {
            const std::vector<modificari::Tip> tipuri = modificari::Toate();
            const modificari::Tip& t = tipuri[s.Intre(tipuri.size())];
            // Stays false for a domain, so only kinds can receive "strat" or "renovare" below.
            noi = t.noi;
            for (const mostre::Mostra& m : mostre::Tipuri())
                if (m.nume == t.nume && !m.pregatire) operatie = m.operatie;
        }
        if (operatie.empty()) return StergeElement();
        Doc o;
        o.Parse(operatie.c_str(), operatie.size());
        Valoare v;
        // A deep copy into d's allocator: `o` and its memory are gone once this method returns.
        v.CopyFrom(o, d.GetAllocator());
        // Ban is reached only when the sample has a text "nume", so samples without one use up no
        // draw here.
        if (v.HasMember("nume") && v["nume"].IsString() && Ban(2)) {
            const std::string nume = UnNume({});
            facute.push_back(nume);
            Pune(v, "nume", Sir(nume));
        }
        if (noi && Ban(2)) Pune(v, "strat", Sir(UnNume(model.straturi)));
        if (noi && Ban(3)) {
            static const char* kStari[] = {"nou", "existent", "demolat", "mutat"};
            Pune(v, "renovare", Valoare(rapidjson::StringRef(kStari[s.Intre(std::size(kStari))])));
        }
        return v;
    }

    Valoare Una() {
        // Six outcomes for five branches: 4 and 5 both reach DinTabel, which therefore gets a
        // third of the draws.
        switch (s.Intre(6)) {
            case 0:
                return StergeElement();
            case 1:
                return StergeNumit();
            case 2:
                return Redenumire();
            case 3:
                return CreareNumita();
            default:
                return DinTabel();
        }
    }

    // Call once per generator, since d keeps its items and a second call would add to them. With
    // no bytes to read, Ban(8) is true and n is 21; each item then passes Ban(6) into Una, whose
    // draw of 0 deletes the first element, 21 times over.
    std::string Scrie() {
        // Now and then many deletions at once, past what the dialog shows one a line.
        const std::size_t n = Ban(8) ? 21 + s.Intre(10) : 1 + s.Intre(4);
        // The two ranges, 21 to 30 and 1 to 4, do not meet, so the length alone tells which was
        // drawn.
        const bool stergeri = n > 20;
        for (std::size_t i = 0; i < n; ++i) {
            // In a long request about five items in six are direct element deletions and the rest
            // come from Una. A short request skips the Ban(6) draw.
            Valoare o = stergeri && !Ban(6) ? StergeElement() : Una();
            d.PushBack(o, d.GetAllocator());
        }
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        d.Accept(w);
        return std::string(b.GetString(), b.GetSize());
    }
};

}  // namespace

// A fresh generator for each request, so names collected in one never leak into the next.
std::string Cerere(Sursa& s, const Instantaneu& model) { return Generator(s, model).Scrie(); }

}  // namespace oracol
