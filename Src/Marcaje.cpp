/*
 * Keeps one map from element GUID text to level and reason, and paints elements from it. The
 * commands parse their JSON, check each GUID against the model and change the map; Reaplica then
 * builds a fresh colour table from the whole map, so the highlight follows the map and not single
 * edits. Bad parameters are thrown as raspuns::Eroare before the map is touched. Adauga and Scoate
 * take GUID texts directly, without looking them up in the model, and Arata uses Adauga before it
 * changes the view.
 */
#include "Marcaje.hpp"

#include <cstdio>

#include <rapidjson/document.h>

#include "Etaje.hpp"
#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace marcaje {

// The position is the level's number: Marcaj::nivel indexes this table, Marcheaza adds up its
// counts by position and ListaPentruOm lists in this order. Moving a row means changing those
// counts and the fallback in IndexNivel too.
const Nivel Niveluri[5] = {
    {"rosu", "ROȘU", 1.0, 0.12, 0.1},
    {"galben", "GALBEN", 1.0, 0.8, 0.0},
    {"verde", "VERDE", 0.1, 0.7, 0.2},
    {"verde_fosforescent", "VERDE FOSFORESCENT", 0.22, 1.0, 0.08},
    {"galben_fosforescent", "GALBEN FOSFORESCENT", 0.95, 1.0, 0.0},
};

std::map<std::string, Marcaj> marcajele;

namespace {

constexpr int kNiveluri = 5;
constexpr std::size_t kRanduriInLista = 25;

// Brings a GUID text to the form used as map key, so that "3f2a" and "3F2A" are one marker and not
// two. Other characters stay as they are.
std::string Cheie(std::string guid) {
    for (char& c : guid)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return guid;
}

API_Guid Guid(const std::string& text) { return raspuns::GuidDinText(text); }

// An element counts as present when its header can be read. The header is cleared first and left
// in `cap`, where Arata takes the GUID and the story from it.
bool InModel(const std::string& cheie, API_Elem_Head* cap) {
    *cap = API_Elem_Head{};
    cap->guid = Guid(cheie);
    return ACAPI_Element_GetHeader(cap) == NoError;
}

using raspuns::Membru;

// A member that is missing or not a string gives `implicit`, so a wrong type is treated as absence
// and not as an error.
std::string TextDin(const rapidjson::Value& o, const char* k, const std::string& implicit) {
    const rapidjson::Value* v = Membru(o, k);
    return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : implicit;
}

// The request's "elemente" list; throws `eroare` when the parameters hold none.
const rapidjson::Value& Lista(const rapidjson::Document& d, const char* eroare) {
    // The parse error is checked before any member is looked up. The list returned lives inside
    // `d`, so the caller must keep the document while it uses the list.
    const rapidjson::Value* v = !d.HasParseError() && d.IsObject() ? Membru(d, "elemente") : nullptr;
    if (v == nullptr || !v->IsArray()) throw raspuns::Eroare(eroare);
    return *v;
}

}  // namespace

int IndexNivel(const std::string& cheie) {
    for (int i = 0; i < kNiveluri; ++i)
        if (cheie == Niveluri[i].cheie) return i;
    return 1;
}

void Reaplica() {
    GS::HashTable<API_Guid, API_RGBAColor> culori;
    for (const auto& [cheie, m] : marcajele) {
        const API_Guid g = Guid(cheie);
        if (g == APINULLGuid) continue;  // a text that is no GUID marks nothing
        const Nivel& n = Niveluri[m.nivel];
        culori.Put(g, API_RGBAColor{n.rosu, n.verde, n.albastru, 1.0});
    }
    // The table can be empty while the map is not, when no key in it reads as a GUID; the test is
    // therefore on the table.
    if (culori.IsEmpty())
        ACAPI_UserInput_ClearElementHighlight();
    else
        ACAPI_UserInput_SetElementHighlight(culori);
}

std::string Marcheaza(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    const rapidjson::Value& elemente = Lista(d, "parametri invalizi: lipseste lista `elemente`");
    // The new set is built aside and replaces the old one only after the loop. Without `adauga` it
    // starts empty, so the elements marked before and not named again lose their marker.
    std::map<std::string, Marcaj> noi;
    if (raspuns::Logic(d, "adauga", false)) noi = marcajele;
    int negasite = 0;
    for (const rapidjson::Value& e : elemente.GetArray()) {
        if (!e.IsObject() || Membru(e, "guid") == nullptr || !Membru(e, "guid")->IsString()) continue;
        // At the limit the reading stops: the remaining entries are neither looked up nor counted
        // in `negasite`.
        if (noi.size() >= MaxMarcaje) break;
        const std::string cheie = Cheie(TextDin(e, "guid", ""));
        API_Elem_Head cap;
        if (!InModel(cheie, &cap)) {
            ++negasite;
            continue;
        }
        // A GUID named twice keeps its last level and reason, and counts once in `marcate`.
        noi[cheie] = Marcaj{IndexNivel(TextDin(e, "nivel", "galben")), platforma::Primii(TextDin(e, "motiv", ""), MaxMotiv)};
    }
    marcajele = std::move(noi);
    Reaplica();
    // The counts cover the whole set, with the markers kept by `adauga`, while `negasite` is of
    // this request alone. Three red kept and two green added give marcate 5, rosii 3, verzi 2.
    int pe[kNiveluri] = {};
    for (const auto& [cheie, m] : marcajele) ++pe[m.nivel];
    // The fixed text takes 70 characters and six 32-bit numbers at most 66, so the answer fits
    // with its closing zero.
    char raspuns[160];
    std::snprintf(raspuns, sizeof raspuns,
                  "{\"marcate\":%d,\"rosii\":%d,\"galbene\":%d,\"verzi\":%d,\"fosforescente\":%d,\"negasite\":%d}",
                  static_cast<int>(marcajele.size()), pe[0], pe[1], pe[2], pe[3] + pe[4], negasite);
    jurnal::Scrie(std::string("marcaje: ") + raspuns);
    return raspuns;
}

void Adauga(const std::vector<std::string>& guiduri, const std::string& nivel, const std::string& motiv) {
    if (guiduri.empty()) return;
    // When the set is already full nothing is added or changed, but it is still shown again below.
    if (marcajele.size() < MaxMarcaje) {
        const Marcaj m{IndexNivel(nivel), platforma::Primii(motiv, MaxMotiv)};
        for (const std::string& g : guiduri) {
            marcajele[Cheie(g)] = m;
            // Checked after each insertion, so the size stops exactly at the limit: with 1999
            // markers, one new GUID goes in and the rest are left out.
            if (marcajele.size() >= MaxMarcaje) break;
        }
    }
    Reaplica();
}

void Scoate(const std::vector<std::string>& guiduri) {
    std::size_t scoase = 0;
    // erase gives 1 for a key that was there and 0 otherwise, so the highlight is rebuilt only if
    // a marker really went.
    for (const std::string& g : guiduri) scoase += marcajele.erase(Cheie(g));
    if (scoase > 0) Reaplica();
}

std::string Sterge() {
    // Counted before clearing, as the log and the answer both report how many there were.
    const std::size_t n = marcajele.size();
    marcajele.clear();
    ACAPI_UserInput_ClearElementHighlight();
    jurnal::Scrie("marcaje sterse: " + std::to_string(n));
    return "{\"sterse\":" + std::to_string(n) + "}";
}

void Uita() { marcajele.clear(); }

std::string ListaPentruOm(int* numar) {
    *numar = static_cast<int>(marcajele.size());
    std::string lista;
    std::size_t scrise = 0;
    // One pass over the map for each level groups the lines by level; within a level they follow
    // the GUID order of the map.
    for (int nivel = 0; nivel < kNiveluri; ++nivel) {
        for (const auto& [cheie, m] : marcajele) {
            if (m.nivel != nivel) continue;
            // Tested before a line is written, so the closing line appears only when a 26th marker
            // exists: 25 markers give 25 lines, 30 give 25 and "... și încă 5".
            if (scrise == kRanduriInLista)
                return lista + "... și încă " + std::to_string(marcajele.size() - kRanduriInLista) + "\n";
            lista += std::string("[") + Niveluri[nivel].eticheta + "] " +
                     (m.motiv.empty() ? "(fără motiv)" : raspuns::PeUnRand(m.motiv)) + "\n";
            ++scrise;
        }
    }
    return lista;
}

// Adds to the markers already set and does not replace them, then brings the elements into view:
// first the story in plan, then the zoom.
std::string Arata(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    const rapidjson::Value& elemente = Lista(d, "parametri invalizi: lipseste lista `elemente` (guid-uri)");
    const std::string culoare = TextDin(d, "culoare", "verde_fosforescent");
    const std::string motiv = TextDin(d, "motiv", "");
    GS::Array<API_Guid> zoom;
    std::vector<std::string> deMarcat;
    int negasite = 0;
    Int16 etaj = 0;
    for (const rapidjson::Value& e : elemente.GetArray()) {
        if (!e.IsString() || deMarcat.size() >= MaxMarcaje) continue;
        const std::string cheie = Cheie(std::string(e.GetString(), e.GetStringLength()));
        API_Elem_Head cap;
        if (!InModel(cheie, &cap)) {
            ++negasite;
            continue;
        }
        // The plan can show one story, so the first element found decides it; those on other
        // stories are still marked and passed to the zoom.
        if (deMarcat.empty()) etaj = cap.floorInd;
        zoom.Push(cap.guid);
        deMarcat.push_back(cheie);
    }
    // Reached for an empty list too. It comes before Adauga, so a request that finds nothing
    // changes neither markers nor view.
    if (deMarcat.empty()) throw raspuns::Eroare("niciunul dintre elemente nu mai e in model");
    Adauga(deMarcat, culoare, motiv);
    // A failed change of story does not stop the zoom; its code goes only to the log, while the
    // answer tells whether the zoom succeeded.
    const GSErrCode codEtaj = etaje::InPlanLa(etaj);
    const GSErrCode codZoom = ACAPI_View_ZoomToElements(zoom);
    jurnal::Scrie("arata: " + std::to_string(deMarcat.size()) + " elemente, etajul " + std::to_string(etaj) + ", etaj " +
                  std::to_string(codEtaj) + ", zoom " + std::to_string(codZoom));
    char raspuns[128];
    std::snprintf(raspuns, sizeof raspuns, "{\"aratate\":%d,\"negasite\":%d,\"etaj\":%d,\"zoom\":%s}",
                  static_cast<int>(deMarcat.size()), negasite, static_cast<int>(etaj), codZoom == NoError ? "true" : "false");
    return raspuns;
}

}  // namespace marcaje
