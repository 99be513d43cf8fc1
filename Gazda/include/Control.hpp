// The control side of the host: what tests and the host program use to set up the model,
// script failures and people, read the call log, drive the event loop and load the add-on.
// The add-on itself never includes this header.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "AddOn.hpp"
#include "ElementTypes.hpp"
#include "Notify.hpp"
#include "Selection.hpp"

namespace gazda::control {

// ---- project ----
void ProiectNou();                                  // untitled, story 0, floor plan current
GSErrCode IncarcaProiect(const std::string& cale);  // a project file; the project becomes "saved" at that path
GSErrCode IncarcaProiectDinText(const std::string& json, const std::string& cale = "");
GSErrCode SalveazaProiect(const std::string& cale);
std::string ProiectCaText();
void SeteazaProiect(const std::string& nume, const std::string& cale, bool nesalvat, bool teamwork = false);

// ---- selection ----
void Selecteaza(const std::vector<API_Guid>& elemente);  // fires the selection handler
void SelecteazaCuMarquee(API_SelTypeID tip, const std::vector<API_Coord>& puncte, const API_Box& box, double unghi);

// ---- elements (reading back what the add-on did) ----
std::vector<API_Guid> Elemente(API_ElemTypeID tip);
bool ExistaElementul(const API_Guid& g);

// ---- failure script ----
// Fails calls of `functie` with `cod`: after `sari` good calls, `deCate` times (-1: always),
// only for the element `pentru` when it is not null.
void Esueaza(const std::string& functie, GSErrCode cod, int sari = 0, int deCate = 1, const API_Guid& pentru = APINULLGuid);
void FaraEsecuri();

// ---- call log ----
struct Apel {
    std::string functie;
    API_Guid guid{};
    bool firPrincipal = true;
    bool inPas = false;
};
void JurnalApeluri(bool pornit);
std::vector<Apel> Apeluri();
void GolesteApelurile();
int NumarApeluri(const std::string& functie);

// ---- memory blocks ----
std::size_t BlocuriVii();
void EsueazaAlocarea(int aNumea);  // the n-th allocation from now fails (0: none)

// ---- undo ----
std::vector<std::string> PasiDeUndo();
bool Undo();

// ---- threads and the event loop ----
void SeteazaFirulPrincipal();  // the calling thread becomes Archicad's main thread
bool PeFirulPrincipal();
std::size_t Pompeaza();        // delivers what is queued; returns how many were delivered
bool RuleazaPanaCand(const std::function<bool()>& conditie, std::chrono::milliseconds limita);
void Posteaza(std::function<void()> lucru);  // any thread: run on the main loop
void Ruleaza(const std::function<bool()>& opreste);  // the host's loop, until opreste() is true
void RefuzaApelurile(GSErrCode cod, int deCate = 1);  // CallFromEventLoop refuses with cod
int ApeluriPrimite();
int ApeluriLivrate();
void DeschideModal();  // a modal dialog runs: call-backs wait
void InchideModal();
int KeepInMemory();

// ---- resources and release ----
void InregistreazaResurse(const char* json);
void SeteazaVersiunea(Int32 principala, Int32 build, const std::string& limba);

// ---- the add-on ----
struct AddOn;
// Loads the module and runs CheckEnvironment, RegisterInterface and Initialize; empty text on success.
std::string IncarcaAddOn(const std::string& cale);
// Close and Quit events, then FreeData and unload.
void DescarcaAddOn();
void* SimbolAddOn(const char* nume);

// ---- events and menus ----
void Eveniment(API_NotifyEventID ev);
GSErrCode AlegeMeniu(Int16 meniu, Int16 articol);
std::string TextMeniu(Int16 meniu, Int16 articol);
GSErrCode ApeleazaModulul(GSType cmd, Int32 versiune);

}  // namespace gazda::control
