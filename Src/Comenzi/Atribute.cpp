/*
 * Answers two read commands, one listing attribute names by kind and one giving the working units,
 * each as JSON text. The listing settles the requested kinds and the search text first, so an
 * unknown kind is refused before anything is written. It then opens one array per kind and lets
 * ListeazaFelul fill it and count, and the two counts decide what goes into the closing
 * "trunchiat" object. A kind that Archicad fails to list keeps its array, left empty, and its
 * error code goes only to the journal.
 */
#include "Comenzi/Atribute.hpp"

#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Atribute/Atribute.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace comenzi {

using atribute::Fel;
using atribute::Feluri;
using raspuns::Mici;

namespace {

// Limits the names written per kind, not the matches counted: with 450 matches, 400 are written
// and "trunchiat" reports 450.
constexpr std::size_t kMaxPeFel = 400;

// The built-in layer's stored name is one control character.
std::string NumePentruAsistent(const GS::UniString& nume) {
    // The length is tested first, so an empty name is never indexed.
    if (nume.GetLength() == 1 && nume[0] < 0x20) return "ARCHICAD Layer";
    return raspuns::Utf8(nume);
}

// The pointers lead into the Feluri table, so nothing here is owned by the caller. The order of
// the request is kept and becomes the order of the answer's members.
std::vector<const Fel*> FelurileCerute(const rapidjson::Document& d) {
    std::vector<const Fel*> r;
    auto t = d.FindMember("tipuri");
    if (t != d.MemberEnd() && t->value.IsArray() && !t->value.Empty()) {
        for (const auto& x : t->value.GetArray()) {
            // An item that is not a string is passed over; only a string that matches no key is
            // refused.
            if (!x.IsString()) continue;
            std::string cheie(x.GetString(), x.GetStringLength());
            const Fel* gasit = nullptr;
            for (const Fel& f : Feluri)
                if (cheie == f.cheie) gasit = &f;
            if (gasit == nullptr)
                throw raspuns::Eroare("tip de atribut necunoscut: " + cheie +
                                      "; cunosc: straturi, combinatii_straturi, hasuri, suprafete, materiale, compozite, "
                                      "categorii_zone, profile, linii");
            r.push_back(gasit);
        }
        return r;
    }
    // Reached when "tipuri" is missing, is not an array or is empty: all three ask for every kind.
    for (const Fel& f : Feluri) r.push_back(&f);
    return r;
}

struct Numarate {
    std::size_t scrise = 0;
    std::size_t potrivite = 0;
};

// Writes bare array items, so the caller must have opened the array and must close it. On failure
// it writes nothing, returns zero counts and leaves the code in `cod`.
Numarate ListeazaFelul(raspuns::Scriitor& w, const Fel& fel, const GS::UniString& filtru, GSErrCode* cod) {
    Numarate n;
    GS::Array<API_Attribute> toate;
    *cod = ACAPI_Attribute_GetAttributesByType(fel.tip, toate);
    if (*cod != NoError) return n;
    for (const auto& a : toate) {
        API_Attribute citit;
        GS::UniString nume;
        if (!atribute::CuNume(a.header, &citit, &nume)) continue;
        // Both sides have gone through Mici, the filter already in the caller, so they compare
        // alike. An empty filter lets every name pass.
        if (!filtru.IsEmpty() && !Mici(nume).Contains(filtru)) continue;
        ++n.potrivite;
        // The loop goes on past the cap because the total of matches is still needed.
        if (n.scrise >= kMaxPeFel) continue;
        std::string text = NumePentruAsistent(nume);
        // Layers alone become objects, as they carry the hidden and locked flags; other kinds are
        // plain strings.
        if (fel.tip == API_LayerID) {
            w.StartObject();
            raspuns::Cheie(w, "nume", text);
            w.Key("ascuns");
            w.Bool((citit.header.flags & APILay_Hidden) != 0);
            w.Key("blocat");
            w.Bool((citit.header.flags & APILay_Locked) != 0);
            w.EndObject();
        } else {
            w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        }
        ++n.scrise;
    }
    return n;
}

}  // namespace

std::string Atribute(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    std::vector<const Fel*> feluri = FelurileCerute(d);
    GS::UniString filtru;
    if (auto c = d.FindMember("cauta"); c != d.MemberEnd() && c->value.IsString())
        filtru = Mici(GS::UniString(std::string(c->value.GetString(), c->value.GetStringLength())));
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.StartObject();
    std::vector<std::pair<const char*, std::size_t>> trunchiate;
    for (const Fel* f : feluri) {
        w.Key(f->cheie);
        w.StartArray();
        GSErrCode cod = NoError;
        Numarate n = ListeazaFelul(w, *f, filtru, &cod);
        w.EndArray();
        // Only cut kinds are remembered, with their full count; an uncut answer has no "trunchiat"
        // member.
        if (n.scrise < n.potrivite) trunchiate.emplace_back(f->cheie, n.potrivite);
        std::string linie =
            "atribute: " + std::string(f->cheie) + " " + std::to_string(n.scrise) + "/" + std::to_string(n.potrivite);
        if (cod != NoError) linie += ", cod " + std::to_string(cod);
        jurnal::Scrie(linie);
    }
    if (!trunchiate.empty()) {
        w.Key("trunchiat");
        w.StartObject();
        for (const auto& [cheie, n] : trunchiate) {
            w.Key(cheie);
            w.Uint64(n);
        }
        w.EndObject();
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

std::string Preferinte() {
    API_WorkingUnitPrefs u{};
    GSErrCode cod = ACAPI_ProjectSetting_GetPreferences(&u, APIPrefs_WorkingUnitsID);
    // Thrown before the writer exists, so a failure never leaves half an answer.
    if (cod != NoError) throw raspuns::Eroare("Archicad n-a dat preferințele (cod " + std::to_string(cod) + ")");
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    w.StartObject();
    w.Key("unitati_de_lucru");
    w.StartObject();
    raspuns::Cheie(w, "lungime", atribute::NumeLungime(u.lengthUnit));
    raspuns::Cheie(w, "zecimale_lungime", u.lenDecimals);
    raspuns::Cheie(w, "zecimale_arie", u.areaDecimals);
    raspuns::Cheie(w, "zecimale_unghi", u.angleDecimals);
    w.EndObject();
    w.Key("se_pot_schimba");
    w.Bool(true);
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace comenzi
