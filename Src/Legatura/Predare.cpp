#include "Legatura/Predare.hpp"

#include <algorithm>
#include <deque>
#include <mutex>

#include "Legatura/Intern.hpp"
#include "Legatura/Proiect.hpp"
#include "Legatura/Stare.hpp"

namespace legatura {

namespace {

// The one request slot between the connection thread and the main thread, under `lacat`.
struct Cerere {
    std::int64_t id = 0;
    std::string nume;
    std::string parametri;
    bool gata = false;
    bool ok = false;
    std::string rezultat;
    std::string eroare;
    bool revendicata = false;  // the main thread is applying a change for it; the sender waits for the end
};

Cerere cerere;
bool areCerere = false;
std::int64_t urmatorulId = 1;
std::int64_t idInLucru = 0;
bool inLucru = false;  // the main thread is between IaCererea and IncheieCererea
// The project the request in work was taken on (proiectulNr then), for a command of the service.
std::uint64_t proiectulCererii = 0;
bool cuProiect = false;
// The request the main thread runs has asked whether it was given up and heard yes (a reading that
// stops, a claim refused): a refusal it ends with changed nothing.
bool aVazutParasirea = false;
// It ends with a reason the service must hear (SpuneMotivul).
bool deSpus = false;

// A request given up after the main thread took it: it runs to its end, and its outcome is kept here
// until the connection asks for it (the same command sent again). A few at most; the oldest goes.
struct Parasita {
    std::int64_t id = 0;
    bool gata = false;
    bool ok = false;
    bool aVazut = false;
    bool deSpus = false;
    std::string rezultat;
    std::string eroare;
};
std::deque<Parasita> parasite;
constexpr std::size_t kParasite = 8;

std::deque<Parasita>::iterator CautaParasita(std::int64_t id) {
    return std::find_if(parasite.begin(), parasite.end(), [&](const Parasita& p) { return p.id == id; });
}

}  // namespace

bool PeFirulPrincipal(const std::string& nume, std::string parametri, int secunde, std::string* rezultat, std::string* eroare,
                      bool* faraRezultat, std::int64_t* luata) {
    bool nimic = true;
    if (faraRezultat == nullptr) faraRezultat = &nimic;
    *faraRezultat = true;
    if (luata != nullptr) *luata = 0;
    std::int64_t id = 0;
    {
        std::lock_guard<std::mutex> g(lacat);
        cerere = Cerere{};
        id = urmatorulId++;
        cerere.id = id;
        cerere.nume = nume;
        cerere.parametri = std::move(parametri);
        areCerere = true;
    }
    GSErrCode cod = ACAPI_AddOnAddOnCommunication_CallFromEventLoop(&Modul, Serviciu, VersiuneServiciu, nullptr, true, nullptr);
    std::unique_lock<std::mutex> g(lacat);
    if (cod != NoError) {
        areCerere = false;
        *eroare = "Archicad nu a primit cererea (cod " + std::to_string(cod) + ")";
        return false;
    }
    auto pana = Termen(secunde);
    auto terminata = [&] { return areCerere && cerere.id == id && cerere.gata; };
    // A claimed request is applying a change: its outcome is waited for past the deadline.
    auto revendicata = [&] { return areCerere && cerere.id == id && cerere.revendicata; };
    while (!opreste && !terminata()) {
        if (revendicata())
            semnal.wait(g);
        else if (semnal.wait_until(g, pana) == std::cv_status::timeout && !revendicata())
            break;
    }
    if (areCerere && cerere.id == id) {
        areCerere = false;
        // The slot lets go of its texts here: a command of many megabytes is not held until the next one.
        std::string().swap(cerere.parametri);
        if (cerere.gata) {
            *faraRezultat = false;
            *rezultat = std::move(cerere.rezultat);
            *eroare = std::move(cerere.eroare);
            cerere.rezultat = std::string();
            return cerere.ok;
        }
        // Taken by the main thread: it runs on, and its outcome is kept for the same command sent again
        // (when the caller will ask for it).
        if (luata != nullptr && inLucru && idInLucru == id && !opreste) {
            parasite.push_back(Parasita{id});
            if (parasite.size() > kParasite) parasite.pop_front();
            *luata = id;
        }
    }
    *eroare = opreste ? "add-on-ul se opreste" : kOcupat;
    return false;
}

bool IaCererea(std::int64_t* id, std::string* nume, std::string* parametri) {
    std::lock_guard<std::mutex> g(lacat);
    if (!areCerere || cerere.gata) return false;
    *id = cerere.id;
    *nume = cerere.nume;
    // Taken, not copied: the slot's parameters go to the command that runs them.
    *parametri = std::move(cerere.parametri);
    idInLucru = *id;
    inLucru = true;
    proiectulCererii = proiectulNr;
    cuProiect = nume->rfind('_', 0) != 0;
    aVazutParasirea = false;
    deSpus = false;
    return true;
}

void IncheieCererea(std::int64_t id, bool ok, const std::string& rezultat, const std::string& eroare) {
    {
        std::lock_guard<std::mutex> g(lacat);
        inLucru = false;
        if (areCerere && cerere.id == id) {
            cerere.rezultat = rezultat;
            cerere.eroare = eroare;
            cerere.ok = ok;
            cerere.gata = true;
        } else if (auto p = CautaParasita(id); p != parasite.end()) {
            *p = Parasita{id, true, ok, aVazutParasirea, deSpus, rezultat, eroare};
        }
    }
    semnal.notify_all();
}

Soarta SoartaCererii(std::int64_t luata, bool* ok, std::string* rezultat, std::string* eroare) {
    std::lock_guard<std::mutex> g(lacat);
    const auto p = CautaParasita(luata);
    if (p == parasite.end()) return Soarta::Necunoscuta;
    if (!p->gata) return Soarta::Ruleaza;
    const Soarta s = !p->ok && p->aVazut ? (p->deSpus ? Soarta::Spune : Soarta::Reia) : Soarta::Gata;
    *ok = p->ok;
    *rezultat = std::move(p->rezultat);
    *eroare = std::move(p->eroare);
    parasite.erase(p);
    return s;
}

bool CerereaInCurs() {
    std::lock_guard<std::mutex> g(lacat);
    return areCerere && cerere.id == idInLucru && !cerere.gata && !opreste;
}

bool CerereaParasita() {
    std::lock_guard<std::mutex> g(lacat);
    const bool parasita = inLucru && (!areCerere || cerere.id != idInLucru || opreste);
    aVazutParasirea = aVazutParasirea || parasita;
    return parasita;
}

std::string ProiectulCereriiSchimbat() {
    std::string nume;
    {
        std::lock_guard<std::mutex> g(lacat);
        if (!inLucru || !cuProiect || proiectulCererii == proiectulNr) return {};
        nume = proiectCurent;
    }
    return std::string(ProiectAltul) + " cat astepta raspunsul omului " + AcumE(nume) +
           "; nu s-a facut nimic: trimite comanda din nou pentru proiectul acesta";
}

void SpuneMotivul() {
    std::lock_guard<std::mutex> g(lacat);
    deSpus = inLucru;
}

bool Revendica() {
    std::lock_guard<std::mutex> g(lacat);
    if (!areCerere || cerere.id != idInLucru || cerere.gata || opreste) {
        aVazutParasirea = aVazutParasirea || inLucru;
        return false;
    }
    cerere.revendicata = true;
    return true;
}

}  // namespace legatura
