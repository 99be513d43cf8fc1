/*
 * Runs two JSON commands against Archicad: one turns a list of guids into the current selection
 * and can zoom to it, the other makes a toolbox tool active. Both parse with Parametri, check the
 * request before changing anything in the host, log the host's code and only then throw
 * raspuns::Eroare if the selection or the tool was refused. The settings dialog opens in a second
 * stage: Unealta fills programata and areProgramata and queues a module command, and
 * DeschideSetarileProgramate later uses up that pair.
 */
#include "Unelte.hpp"

#include <cstdio>
#include <vector>

#include <rapidjson/document.h>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Legatura/Predare.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Tipuri.hpp"

namespace unelte {

// Holds a single request and has meaning only while areProgramata is true; a newer request
// overwrites an older one still waiting.
API_ToolBoxItem programata{};
bool areProgramata = false;

namespace {

constexpr std::size_t kMaxSelectate = 2000;

// A syntax error stays inside the returned document, so callers test HasParseError before reading
// a member.
rapidjson::Document Parametri(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    return d;
}

// The two arrays stay parallel: entry i of both is the same element, once in the form the
// selection takes and once in the form the zoom takes.
struct Alese {
    GS::Array<API_Neig> vecini;
    GS::Array<API_Guid> guiduri;
    int negasite = 0;
    Int16 etaj = 0;
};

Alese Alege(const rapidjson::Value& elemente) {
    Alese a;
    for (const auto& x : elemente.GetArray()) {
        if (!x.IsString()) continue;
        // The cap counts elements found, not entries read: with 3 missing guids on the way, 2,003
        // strings are read before the loop stops. Entries past that point are not counted in
        // negasite.
        if (a.vecini.size() >= kMaxSelectate) break;
        std::string text(x.GetString(), x.GetStringLength());
        for (char& c : text)
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        API_Elem_Head h{};
        h.guid = raspuns::GuidDinText(text);
        API_NeigID neig = APINeig_None;
        // The order matters, since the second call needs the type that the first one fills in. An
        // element that exists but has no selectable kind also counts as negasite.
        if (ACAPI_Element_GetHeader(&h) != NoError || ACAPI_Element_ElemTypeToNeigID(h.type, neig) != NoError) {
            ++a.negasite;
            continue;
        }
        // Tested before the Push below, so only the first element found sets the story.
        if (a.vecini.empty()) a.etaj = h.floorInd;
        API_Neig n{};
        n.neigID = neig;
        n.guid = h.guid;
        a.vecini.Push(n);
        a.guiduri.Push(h.guid);
    }
    return a;
}

// Floor plan, the first element's story, and a zoom to all of them; the zoom's code.
GSErrCode Arata(const Alese& a) {
    etaje::InPlanLa(a.etaj);
    return ACAPI_View_ZoomToElements(a.guiduri);
}

}  // namespace

std::string Selecteaza(const std::string& parametri) {
    rapidjson::Document d = Parametri(parametri);
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("elemente") || !d["elemente"].IsArray())
        throw raspuns::Eroare("parametri invalizi: lipseste lista `elemente` (guid-uri)");
    bool adauga = raspuns::Logic(d, "adauga", false);
    const rapidjson::Value* z = raspuns::Membru(d, "zoom");
    // Only a JSON false turns the zoom off; a missing member or a value such as 0 keeps it on.
    bool zoom = z == nullptr || !z->IsFalse();
    Alese a = Alege(d["elemente"]);
    // Thrown before the deselect, so a request with only stale guids leaves the user's selection
    // as it was.
    if (a.vecini.empty()) throw raspuns::Eroare("niciunul dintre elemente nu mai e in model");
    if (!adauga) ACAPI_Selection_DeselectAll();
    GSErrCode cod = ACAPI_Selection_Select(a.vecini, true);
    GSErrCode codZoom = zoom ? Arata(a) : NoError;
    std::string linie = "selecteaza: " + std::to_string(a.vecini.size()) + " elemente, selectie " + std::to_string(cod);
    if (zoom) linie += ", zoom " + std::to_string(codZoom);
    jurnal::Scrie(linie);
    if (cod != NoError) throw raspuns::Eroare("Archicad n-a putut selecta elementele (cod " + std::to_string(cod) + ")");
    char raspuns[160];
    std::snprintf(raspuns, sizeof raspuns, "{\"selectate\":%d,\"negasite\":%d,\"etaj\":%d,\"zoom\":%s}",
                  static_cast<int>(a.vecini.size()), a.negasite, a.etaj, zoom && codZoom == NoError ? "true" : "false");
    return raspuns;
}

std::string Cunoscute() {
    std::string r;
    for (const tipuri::Tip* u : tipuri::Unelte()) r += (r.empty() ? "" : ", ") + std::string(u->unealta);
    return r;
}

std::string Unealta(const std::string& parametri) {
    rapidjson::Document d = Parametri(parametri);
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("unealta") || !d["unealta"].IsString())
        throw raspuns::Eroare("parametri invalizi: lipseste `unealta`");
    std::string cheie(d["unealta"].GetString(), d["unealta"].GetStringLength());
    const tipuri::Tip* u = tipuri::DupaUnealta(cheie);
    if (u == nullptr) throw raspuns::Eroare("unealta necunoscuta: " + cheie + "; cunosc: " + Cunoscute());
    bool setari = raspuns::Logic(d, "setari", false);
    API_ToolBoxItem articol{};
    articol.type = ElemType(u->api);
    GSErrCode cod = ACAPI_Toolbox_SetToolBoxMode(&articol);
    jurnal::Scrie("unealta: " + cheie + " activa, cod " + std::to_string(cod) + (setari ? ", setarile programate" : ""));
    if (cod != NoError)
        throw raspuns::Eroare("Archicad n-a putut face activa unealta " + std::string(u->eticheta) + " (cod " +
                              std::to_string(cod) + "); poate e deschis un dialog sau vederea curenta nu o are");
    const char* stare = "nu";
    if (setari) {
        // The slot is filled before the command is queued, because the handler does nothing when
        // it finds the flag down. If queuing fails the flag is lowered again.
        programata = articol;
        areProgramata = true;
        if (ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&legatura::Modul, Serviciu, VersiuneServiciu, nullptr, true,
                                                            nullptr) == NoError) {
            stare = "deschise acum in Archicad";
        } else {
            areProgramata = false;
            stare = "nu s-au putut deschide";
        }
    }
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "unealta", cheie);
        raspuns::Cheie(w, "pentru_om", u->eticheta);
        w.Key("activa");
        w.Bool(true);
        raspuns::Cheie(w, "setari", stare);
    });
}

void DeschideSetarileProgramate() {
    if (!areProgramata) return;
    // Lowered before the dialog opens, so a repeated command finds nothing pending; the local copy
    // keeps this dialog's item apart from a later request.
    areProgramata = false;
    API_ToolBoxItem articol = programata;
    GSErrCode cod = ACAPI_Dialog_SettingsDialog(&articol, nullptr, nullptr);
    jurnal::Scrie("unealta: dialogul de setari inchis, cod " + std::to_string(cod));
}

}  // namespace unelte
