#include "Comenzi/Comenzi.hpp"

#include "Actiuni.hpp"
#include "Atribute.hpp"
#include "Biblioteca.hpp"
#include "HartaSub.hpp"
#include "NorPuncte/NorPuncte.hpp"
#include "Comenzi/Cantitati.hpp"
#include "Comenzi/Context.hpp"
#include "Comenzi/Elemente.hpp"
#include "Comenzi/Eroare.hpp"
#include "Marcaje.hpp"
#include "Modificari.hpp"
#include "Setari/Setari.hpp"
#include "Unelte.hpp"

namespace comenzi {

namespace {

// Deadlines of the commands that may wait on the user or do long work, and of the internal
// prompts through which the connection asks the user something.
constexpr int kLung = 170;

const Comanda kComenzi[] = {
    {"context", [](const std::string&) { return Context(); }},
    {"rezumat", Rezumat},
    {"elemente", Elemente},
    {"_info", [](const std::string&) { return Info(); }, kLung},
    {"_confirma_cautarea", actiuni::ConfirmaCautarea, kLung},
    {"_confirma_actualizare", actiuni::ConfirmaActualizarea, kLung},
    {"_anunta_actualizare", actiuni::AnuntaActualizarea, kLung},
    {"materiale", Materiale},
    {"suprafete", Suprafete},
    {"marcheaza", marcaje::Marcheaza},
    {"sterge_marcaje", [](const std::string&) { return marcaje::Sterge(); }},
    {"arata", marcaje::Arata},
    {"modifica", modificari::Modifica, kLung},
    {"selecteaza", unelte::Selecteaza},
    {"unealta", unelte::Unealta},
    {"atribute", atribute::Lista},
    {"preferinte", [](const std::string&) { return atribute::Preferinte(); }},
    {"setari", setari::Citeste},
    {"biblioteca", biblioteca::Cauta},
    {"harta_sub", harta_sub::Executa},
    {"nor_puncte", nor_puncte::Executa},
};

}  // namespace

const Comanda* Gaseste(const std::string& nume) {
    for (const Comanda& c : kComenzi)
        if (nume == c.nume) return &c;
    return nullptr;
}

std::string Executa(const std::string& nume, const std::string& parametri) {
    const Comanda* c = Gaseste(nume);
    if (c == nullptr) throw Eroare("comanda necunoscuta: " + nume);
    return c->manuitor(parametri);
}

}  // namespace comenzi
