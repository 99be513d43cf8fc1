// A stand-in for the Velto-ai service on 127.0.0.1: it speaks the add-on's protocol, records every request
// and can be told to misbehave (any status, a stall, a dropped connection) for the next requests of a path.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace serviciu {

using Ceas = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Cerere {
    std::string metoda, cale, interogare, corp;
    std::vector<std::pair<std::string, std::string>> antete;
    Ceas::time_point cand;
    int status = 0;  // the status answered; 0 while unanswered or when the connection was dropped

    std::string Antet(const std::string& nume) const;      // ignoring case; empty when absent
    std::string Parametru(const std::string& nume) const;  // a query value as sent (not decoded)
};

struct Comanda {
    std::string id, fel;
    std::string parametri = "{}";  // JSON object text; empty leaves the member out
};

// What happens to the next `deCateOri` requests of one path: first the stall, then either the dropped
// connection, or the given status and body, or (status 0) the normal answer.
struct Interventie {
    milliseconds intarziere{0};
    bool inchide = false;
    int status = 0;
    std::string corp;
    int deCateOri = 1;
};

struct Optiuni {
    std::string cheie = "cheie-de-proba";  // the only key accepted as "Authorization: Bearer <cheie>"
    milliseconds asteptare{30000};         // how long a long poll is held before 204
    int port = 0;                          // 0: any free port
};

class Serviciu {
  public:
    explicit Serviciu(Optiuni optiuni = {});  // listens at once, in a background thread
    ~Serviciu();
    Serviciu(const Serviciu&) = delete;
    Serviciu& operator=(const Serviciu&) = delete;

    int Port() const;            // 0 when the port could not be bound
    std::string Adresa() const;  // "http://127.0.0.1:<port>", for VELTO_SERVER
    const std::string& Cheie() const;
    void Opreste();  // ends every held request and the server; also done by the destructor
    void AsteaptaOprirea();

    // Scenario.
    void AdaugaComanda(Comanda comanda);  // handed to the next long polls, in order
    void Intervine(const std::string& cale, Interventie interventie);
    void Raspunde(const std::string& cale, int status, std::string corp = "", int deCateOri = 1);
    void Intarzie(const std::string& cale, milliseconds cat, int deCateOri = 1);
    void Inchide(const std::string& cale, int deCateOri = 1);
    void RaspunsFix(const std::string& cale, int status, std::string corp);  // standing answer of a path
    void SeteazaDosar(std::string dosar);             // "dosar" of the hello and project-notice answers
    void SeteazaActualizare(std::string ofertaJson);  // "actualizare" object of the hello answer
    void SeteazaPachet(std::string octeti);           // the update's download, for sessions it knows
    void UitaSesiunile();                             // polls with an older session get 404

    // What happened.
    std::string Sesiune() const;  // the last session handed out
    std::vector<Cerere> Cereri(const std::string& cale = "") const;
    std::size_t ComenziNetrimise() const;
    std::optional<std::string> Raspunsul(const std::string& idComanda) const;  // body of its answer
    std::optional<std::string> AsteaptaRaspunsul(const std::string& idComanda, milliseconds limita);
    bool AsteaptaCereri(const std::string& cale, std::size_t n, milliseconds limita);
    bool AsteaptaToateRaspunsurile(milliseconds limita);  // every queued command handed out and answered
    void LaFiecareCerere(std::function<void(const Cerere&)> observator);  // after each answer

    struct Stare;

  private:
    std::unique_ptr<Stare> stare;
};

// The commands of a JSON file: an array of {"id", "fel", "parametri"}; false on a bad file.
bool CitesteComenzi(const std::string& cale, std::vector<Comanda>& comenzi, std::string& eroare);

}  // namespace serviciu
