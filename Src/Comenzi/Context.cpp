/*
 * Answers three read commands as JSON objects. Info and Context are short, fixed sets of members;
 * Rezumat reads its `placi` switch, then lists stories, zones, slab areas and element counts. Each
 * helper in the unnamed namespace adds its own keys to the writer it is handed, so it must be
 * called while the enclosing object is open, and the call order is the key order. A failed
 * Archicad call usually drops a member or an entry, and the rest of the answer is still written.
 */
#include "Comenzi/Context.hpp"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <rapidjson/document.h>

#include "Comenzi/Inregistrari.hpp"
#include "Dosar.hpp"
#include "Etaje.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Selectie.hpp"
#include "Tipuri.hpp"

namespace comenzi {

using raspuns::Cheie;
using raspuns::Numar;
using raspuns::Scriitor;
using raspuns::Utf8;

namespace {

// `tip` counts from 1 and the table from 0, so 1 gives "plan" and 14 gives "document 3D". Anything
// outside 1 to 14 gives "alta", the same text as the unnamed kinds inside the range.
const char* FelFereastra(Int32 tip) {
    static const char* const fel[] = {"plan", "sectiune",   "detaliu",       "3d",     "plansa (layout)", "alta",
                                      "alta", "alta",       "layout master", "fatada", "desfasurata",     "foaie de lucru",
                                      "alta", "document 3D"};
    return tip >= 1 && tip <= 14 ? fel[tip - 1] : "alta";
}

void ProiectulContextului(Scriitor& w) {
    w.Key("proiect");
    w.StartObject();
    proiect::InfoProiect p;
    // When the project information can't be read, "proiect" stays an empty object. An untitled
    // project gets an empty "nume", and its name pointer is not followed.
    if (p.cod == NoError) {
        bool areNume = !p.info.untitled && p.info.projectName != nullptr;
        Cheie(w, "nume", areNume ? Utf8(*p.info.projectName) : std::string());
        w.Key("nesalvat");
        w.Bool(p.info.untitled);
        w.Key("teamwork");
        w.Bool(p.info.teamwork);
    }
    w.EndObject();
}

void VedereaContextului(Scriitor& w) {
    API_DatabaseInfo db{};
    // Returning before the key is written leaves "vedere" out altogether, with no half-open
    // object.
    if (ACAPI_Database_GetCurrentDatabase(&db) != NoError) return;
    w.Key("vedere");
    w.StartObject();
    Cheie(w, "tip", FelFereastra(db.typeID));
    Cheie(w, "nume", Utf8(GS::UniString(db.name)));
    Cheie(w, "ref", Utf8(GS::UniString(db.ref)));
    w.EndObject();
}

// "total" counts each selected GUID, while "pe_tipuri" counts only those whose header can be read,
// so the kinds may add up to less than the total. The map sorts the kinds by name.
void SelectiaContextului(Scriitor& w) {
    std::vector<API_Guid> sel = selectie::Elementele();
    std::map<std::string, int> pePipuri;
    for (const auto& g : sel) {
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) == NoError) ++pePipuri[tipuri::Parametru(h.type.typeID)];
    }
    w.Key("selectie");
    w.StartObject();
    w.Key("total");
    w.Uint64(sel.size());
    w.Key("pe_tipuri");
    w.StartObject();
    for (const auto& [tip, n] : pePipuri) {
        w.Key(tip.c_str());
        w.Int(n);
    }
    w.EndObject();
    w.EndObject();
}

// ---- "rezumat" ----

void ZoneleRezumatului(Scriitor& w) {
    GS::Array<API_Guid> zone;
    ACAPI_Element_GetElemList(ElemType(API_ZoneID), &zone);
    w.Key("zone");
    w.StartArray();
    int scrise = 0;
    for (const auto& g : zone) {
        // The cap counts zones written; one that can't be read is skipped and takes no place.
        if (scrise >= 2000) break;
        API_Element z{};
        z.header.guid = g;
        if (ACAPI_Element_Get(&z) != NoError) continue;
        w.StartObject();
        w.Key("etaj");
        w.Int(z.header.floorInd);
        Cheie(w, "guid", raspuns::GuidText(g));
        ScrieZona(w, z);
        w.EndObject();
        ++scrise;
    }
    w.EndArray();
    w.Key("zone_trunchiat");
    w.Bool(zone.size() > 2000);
}

void PlaciPeEtaje(Scriitor& w, bool placi) {
    std::map<Int16, double> pePipuri;
    GS::Array<API_Guid> lista;
    if (placi && ACAPI_Element_GetElemList(ElemType(API_SlabID), &lista) == NoError) {
        API_QuantitiesMask masca{};
        ACAPI_SetMaskField(masca.elements.slab.grossTopSurf);
        for (const auto& g : lista) {
            API_Elem_Head h{};
            h.guid = g;
            if (ACAPI_Element_GetHeader(&h) != NoError) continue;
            API_ElementQuantity q{};
            API_Quantities cantitati{&q, nullptr};
            API_QuantityPar par{};
            double arie = ACAPI_Element_GetQuantities(g, &par, &cantitati, &masca) == NoError ? q.slab.grossTopSurf : 0.0;
            pePipuri[h.floorInd] += arie;
        }
    }
    w.Key("placi_pe_etaje");
    w.StartArray();
    for (const auto& [etaj, arie] : pePipuri) {
        w.StartObject();
        w.Key("etaj");
        w.Int(etaj);
        Numar(w, "arie_bruta_m2", arie, 2);
        w.EndObject();
    }
    w.EndArray();
}

// Objects that belong to another element (a stair's or a railing's parts) are not counted.
std::size_t ObiecteDeSine(const GS::Array<API_Guid>& obiecte) {
    std::size_t n = 0;
    for (const auto& g : obiecte) {
        API_Element e{};
        e.header.guid = g;
        // An object that can't be read is counted as standing on its own.
        if (ACAPI_Element_Get(&e) != NoError || e.object.owner == APINULLGuid) ++n;
    }
    return n;
}

// A kind whose list can't be read gets no key, so a missing kind differs from a written 0.
void NumarPeTipuri(Scriitor& w) {
    w.Key("numar_pe_tipuri");
    w.StartObject();
    for (const tipuri::Tip* t : tipuri::CuParametru()) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(t->api), &lista) != NoError) continue;
        w.Key(t->parametru);
        w.Uint64(t->api == API_ObjectID ? ObiecteDeSine(lista) : lista.size());
    }
    w.EndObject();
}

}  // namespace

std::string Info() {
    // Zeroed first, so the fields hold defined values even if the call fails.
    API_ServerApplicationInfo rel{};
    ACAPI_GetReleaseNumber(&rel);
    char versiune[64];
    std::snprintf(versiune, sizeof versiune, "%d (build %d)", rel.mainVersion, rel.buildNum);
    return raspuns::Obiect([&](Scriitor& w) {
        Cheie(w, "proiect", proiect::NumeleProiectului());
        Cheie(w, "versiune_archicad", versiune);
        Cheie(w, "limba", Utf8(rel.language));
    });
}

std::string Context() {
    return raspuns::Obiect([](Scriitor& w) {
        ProiectulContextului(w);
        std::string dosar = dosar::Citeste();
        w.Key("dosar_velto");
        if (dosar.empty())
            w.Null();
        else
            w.String(dosar.c_str(), static_cast<rapidjson::SizeType>(dosar.size()));
        // An empty optional equals no index, so without an active story the loop finds no match
        // and "etaj_activ" is left out.
        std::optional<Int16> activ = etaje::Activ();
        for (const auto& e : etaje::Etajele())
            if (e.index == activ) {
                w.Key("etaj_activ");
                ScrieEtaj(w, e);
                break;
            }
        VedereaContextului(w);
        SelectiaContextului(w);
    });
}

std::string Rezumat(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    // The tests run in this order because members may be looked up only in a parsed object. Bad
    // JSON or a non-object leaves `placi` false and the summary is still written.
    bool placi = !d.HasParseError() && d.IsObject() && raspuns::Logic(d, "placi", false);
    return raspuns::Obiect([&](Scriitor& w) {
        w.Key("etaje");
        w.StartArray();
        for (const auto& e : etaje::Etajele()) ScrieEtaj(w, e);
        w.EndArray();
        ZoneleRezumatului(w);
        PlaciPeEtaje(w, placi);
        NumarPeTipuri(w);
    });
}

}  // namespace comenzi
