// A stand-in for the Velto-ai service on 127.0.0.1: it speaks the add-on's protocol, records every request
// and can be told to misbehave (any status, a stall, a dropped connection) for the next requests of a path.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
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
    int status = 0;      // the status answered; 0 while unanswered or when the connection was dropped
    int portClient = 0;  // the client's port: one per connection, so the connections can be counted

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
    std::string reiaDupa;  // with a status: the answer's "Retry-After" header; empty sends none
};

struct Optiuni {
    std::string cheie = "cheie-de-proba";  // the only key accepted as "Authorization: Bearer <cheie>"
    milliseconds asteptare{30000};         // how long a long poll is held before 204
    int port = 0;                          // 0: any free port
    // Keeps connections open between requests, as a real service does (a client may then re-send a
    // request whose reused connection closed unanswered), up to 1,000 requests each and 30 s idle;
    // off by default, one request per connection.
    bool pastreazaConexiunea = false;
    bool tineCererile = true;  // false: no request is recorded (long runs), only the counts below
    // Speaks HTTPS with a certificate for 127.0.0.1 from a certificate authority made for it alone
    // (`Autoritate`), which the add-on trusts through VELTO_PROBA_CA.
    bool tls = false;
};

// Faults at random (the soak): each long poll misbehaves with the given chances (in parts per
// thousand, drawn in this order), and a command handed out may be sent again. A fault hands out no
// command of the queue: the command waits for the next poll.
struct Haos {
    unsigned seed = 1;
    int status5xx = 0;     // 500, 502 or 503
    int gunoi = 0;         // 200 with random bytes
    int trunchiat = 0;     // 200 with a command cut short (its id "trunchiat-N", not from the queue)
    int preaMare = 0;      // 200 with a body past the client's 100 MiB cap
    int adanc = 0;         // 200 with a command (id "adanc-N") whose parameters nest 100,000 levels
    int blocat = 0;        // held for `blocare`, then 503
    int taiat = 0;         // the answer's connection closed halfway through its body
    int dublura = 0;       // the command handed out is sent again at the next poll
    int raspunsTaiat = 0;  // an answer is recorded, then its connection closed without a status
    milliseconds blocare{3000};
};

// What the faults and the commands came to.
struct Numaratoare {
    std::map<std::string, int> livrari;     // per command id: times handed out whole
    std::map<std::string, int> raspunsuri;  // per command id: answers received, a re-sent one not counted
    std::map<std::string, int> retrimise;   // per command id: answers sent again after the service cut
                                            // the connection of the one before (the same answer)
    std::map<std::string, int> diferite;    // per command id: answers that differ from its first
    std::map<std::string, int> defecte;     // per fault: times applied
};

class Serviciu {
public:
    explicit Serviciu(Optiuni optiuni = {});  // listens at once, in a background thread
    ~Serviciu();
    Serviciu(const Serviciu&) = delete;
    Serviciu& operator=(const Serviciu&) = delete;

    int Port() const;                // 0 when the port could not be bound
    std::string Adresa() const;      // "http://127.0.0.1:<port>" ("https" over TLS), for VELTO_SERVER
    std::string Autoritate() const;  // over TLS, the path of its authority's certificate (PEM)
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
    void SeteazaDosar(std::string dosar);                                    // "dosar" of the hello and project-notice answers
    void SeteazaActualizare(std::string ofertaJson);                         // "actualizare" object of the hello answer
    void SeteazaPachet(std::string octeti);                                  // the update's download, for sessions it knows
    void UitaSesiunile();                                                    // polls with an older session get 404
    void SeteazaHaos(Haos haos);                                             // faults at random from now on
    Numaratoare Numarat() const;

    // What happened.
    std::string Sesiune() const;  // the last session handed out
    std::vector<Cerere> Cereri(const std::string& cale = "") const;
    std::size_t ComenziNetrimise() const;
    std::optional<std::string> Raspunsul(const std::string& idComanda) const;  // body of its answer
    std::optional<std::string> AsteaptaRaspunsul(const std::string& idComanda, milliseconds limita);
    bool AsteaptaCereri(const std::string& cale, std::size_t n, milliseconds limita);
    bool AsteaptaToateRaspunsurile(milliseconds limita);                  // every queued command handed out and answered
    void LaFiecareCerere(std::function<void(const Cerere&)> observator);  // after each answer

    struct Stare;

private:
    std::unique_ptr<Stare> stare;
};

// The commands of a JSON file: an array of {"id", "fel", "parametri"}; false on a bad file.
bool CitesteComenzi(const std::string& cale, std::vector<Comanda>& comenzi, std::string& eroare);

}  // namespace serviciu
