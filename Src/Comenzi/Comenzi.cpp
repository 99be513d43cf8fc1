/*
 * Finds commands by name and runs them, with one constant table as the source for everything else.
 * Gaseste searches it, Numele lists it, and Executa checks the name and the depth of the
 * parameters before it calls the row's handler. Dispecerul gives the connection both Executa and a
 * lookup of a row's deadline and steps. Rows without a handler are the connection's own work, so
 * Executa refuses them as it does unknown names.
 */
#include "Comenzi/Comenzi.hpp"

#include "Actiuni/Actiuni.hpp"
#include "Actiuni/Proiecte.hpp"
#include "Biblioteca.hpp"
#include "Comenzi/Atribute.hpp"
#include "Comenzi/Cantitati.hpp"
#include "Comenzi/Context.hpp"
#include "Comenzi/Elemente.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Geo.hpp"
#include "HartaSub.hpp"
#include "Intrare.hpp"
#include "Legatura/Cautare.hpp"
#include "Legatura/Incarcari.hpp"
#include "Marcaje.hpp"
#include "Modificari/Modifica.hpp"
#include "NorPuncte/NorPuncte.hpp"
#include "Parcele/Comanda.hpp"
#include "Plan/Incheiere.hpp"
#include "Plan/Propunere.hpp"
#include "Planse/Planse.hpp"
#include "Raspuns/Eroare.hpp"
#include "SablonTpl.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "Setari/ExportIfc.hpp"
#include "Unelte.hpp"

namespace comenzi {

namespace {

// Deadlines of the commands that may wait on the user or do long work, and of the internal
// prompts through which the connection asks the user something.
constexpr int kLung = 170;
// In seconds, like every deadline in the table.
constexpr int kIfc = 400;  // the model's IFC export

// The columns follow the fields of Comanda: name, handler, deadline, step before, step after.
// Those left out keep their defaults, and a nullptr in fourth place is there only to reach the
// fifth. For "sablon_urca", ParametriCuCale rebuilds the parameters, the handler has 170 seconds
// on the main thread, then UrcaSablonul turns its answer into the final one. Lambdas adapt
// functions with another signature and must capture nothing, or they would not convert to a plain
// function pointer.
const Comanda kComenzi[] = {
    {"context", [](const std::string&) { return Context(); }},
    {"rezumat", Rezumat},
    {"elemente", Elemente},
    {"_info", [](const std::string&) { return Info(); }, kLung},
    {"deschide", actiuni::Deschide, kLung, legatura::ParametriCuCale},
    {"importa", actiuni::Importa, kLung, legatura::ParametriCuCale},
    {"sablon_urca", sablon_tpl::PregatesteUrcarea, kLung, legatura::ParametriCuCale, legatura::UrcaSablonul},
    {"_sablon_deschide", sablon_tpl::DeschideDescarcat, kLung},
    {"_confirma_cautarea", actiuni::ConfirmaCautarea, kLung},
    {"_confirma_actualizare", actiuni::ConfirmaActualizarea, kLung},
    {"_anunta_actualizare", actiuni::AnuntaActualizarea, kLung},
    {"planse", [](const std::string&) { return planse::Lista(); }},
    {"planse_detalii", planse::Detalii},
    {"ia_planse", planse::Exporta, kLung, nullptr, legatura::TrimitePlanse},
    {"plan_etaj", planse::ExportaEtaj, kLung, nullptr, legatura::TrimitePlanse},
    {"foi", [](const std::string&) { return planse::ListaFoi(); }},
    {"foaie", planse::ExportaFoaie, kLung, nullptr, legatura::TrimitePlanse},
    {"vedere_3d", planse::Exporta3D, kLung, nullptr, legatura::TrimitePlanse},
    {"export_ifc", setari::export_ifc::PentruDosar, kIfc, nullptr, legatura::TrimitePlanse},
    {"materiale", Materiale},
    {"suprafete", Suprafete},
    {"cote", geo::Cote},
    {"marcheaza", marcaje::Marcheaza},
    {"sterge_marcaje", [](const std::string&) { return marcaje::Sterge(); }},
    {"arata", marcaje::Arata},
    {"modifica", modificari::Modifica, kLung},
    {"plan", [](const std::string& p) { return plan::Propune(p, modificari::FelPentruPlan); }, kLung},
    {"plan_incheie", plan::Incheie},
    {"selecteaza", unelte::Selecteaza},
    {"unealta", unelte::Unealta},
    {"atribute", Atribute},
    {"preferinte", [](const std::string&) { return Preferinte(); }},
    {"setari", setari::Citeste},
    {"geo", [](const std::string&) { return geo::Geo(); }},
    {"contururi", geo::Contururi},
    {"biblioteca", biblioteca::Cauta},
    {"parcela", parcele::Cauta, kLung},
    {"desen_pdf", desen_pdf::Executa, kLung},
    {"harta_sub", harta_sub::Executa},
    {"nor_puncte", nor_puncte::Executa},
    {"fisiere", nullptr, TermenImplicit, legatura::CautaFisiere},
    {"sablon_deschide", nullptr, TermenImplicit, legatura::DescarcaSablonul},
};

}  // namespace

// Compares whole names, case included, and the first match wins, so a name should stand in one row
// only. The pointer leads into the constant table and stays valid.
const Comanda* Gaseste(const std::string& nume) {
    for (const Comanda& c : kComenzi)
        if (nume == c.nume) return &c;
    return nullptr;
}

// Includes the internal names that begin with an underscore and the rows the connection runs
// itself.
std::vector<std::string> Numele() {
    std::vector<std::string> v;
    for (const Comanda& c : kComenzi) v.emplace_back(c.nume);
    return v;
}

// Both checks come before the handler, so a refused command has changed nothing. The null test
// must stand first, since the second test reads the row. An error thrown by the handler passes
// through to the caller.
std::string Executa(const std::string& nume, const std::string& parametri) {
    const Comanda* c = Gaseste(nume);
    // A command that the connection runs itself is no command of the main thread.
    if (c == nullptr || c->PeFirulLegaturii()) throw raspuns::Eroare("comanda necunoscuta: " + intrare::Ecou(nume));
    // The handlers' readers and writers recurse once per level of the parameters.
    if (intrare::PreaAdanc(parametri))
        throw raspuns::Eroare("parametri invalizi: imbricati prea adanc (peste " + std::to_string(intrare::AdancimeMaxima) +
                              " de niveluri); nu s-a facut nimic");
    return c->manuitor(parametri);
}

// Built at the first call and kept for the life of the add-on, so the connection can hold the
// pointer.
const legatura::Dispecer* Dispecerul() {
    static const legatura::Dispecer d{
        Executa,
        [](const std::string& nume, legatura::Pasi* pasi) {
            const Comanda* c = Gaseste(nume);
            // An unknown name leaves `pasi` untouched. A row without a handler is found here,
            // unlike in Executa, and the last field tells the connection to run it itself.
            if (c == nullptr) return false;
            *pasi = {c->termen, c->inainte, c->dupa, c->PeFirulLegaturii()};
            return true;
        },
    };
    return &d;
}

}  // namespace comenzi
