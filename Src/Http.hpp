// The add-on's one HTTP client: blocking requests with a time-out, cancellable from another thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace http {

// Error codes of `Raspuns::eroare` besides the transport's own.
inline constexpr std::int64_t EroareProprie = 1000;  // not configured, or the address cannot be formed
inline constexpr std::int64_t EroareTimp = 1001;     // no data within the request's time-out
inline constexpr std::int64_t EroareAnulat = 999;    // cancelled, or stopped at the hard limit
inline constexpr std::int64_t EroareFaraRetea = 1009;

// Answers larger than this are dropped (the status stays).
inline constexpr std::size_t LimitaCorp = 104857600;
// How long a request may run beyond its own time-out before it is cut.
inline constexpr unsigned long MarjaTareMs = 60000;

struct Raspuns {
    std::int32_t status = 0;  // HTTP status; 0 when none arrived or the request was cancelled
    std::string corp;         // the answer's body; empty when none, too large or cancelled
    std::int64_t eroare = 0;  // 0, EroareProprie, or the transport's error code without sign
    bool anulat = false;      // not sent, or cut short, because the client was cancelled
    std::string reiaDupa;     // the answer's "Retry-After" header as sent; empty when it has none
};

// One client sends one request at a time; `Anuleaza` may come from any thread.
// Redirects are never followed: a 3xx comes back as it is, so the key never leaves the configured origin.
class Client {
public:
    Client();   // orice fir
    ~Client();  // orice fir
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Accepts only http and https addresses with a host; false leaves the previous configuration.
    bool Configureaza(const std::wstring& adresa, const std::wstring& idClient);  // orice fir
    // Blocks until the request ends; failure comes back in the answer, never as an exception.
    // `tipContinut` is the body's declared type (a file's bytes are no JSON).
    Raspuns Cere(const wchar_t* metoda, const std::wstring& cale, const std::string& corp, const std::string& cheie,
                 unsigned long timpMs, const char* tipContinut = "application/json");  // orice fir
    void Anuleaza();                                                                   // orice fir
    void Reactiveaza();                                                                // orice fir
    // Lowers the body cap (tests); the default is `LimitaCorp`.
    void LimiteazaCorpul(std::size_t octeti);  // orice fir
    // Keeps the connection for the next request (off by default: each request goes over a
    // connection of its own, closed after it). On a kept connection that the server closed, the
    // transport may send a request again by itself, once, over a fresh one: only for requests that
    // may arrive twice.
    void PastreazaConexiunea(bool da);  // orice fir

    struct Sesiune;
    struct Transfer;

private:
    bool IaSarcina(Raspuns& r);  // orice fir
    bool PredaSarcina();         // orice fir

    std::unique_ptr<Sesiune> sesiunea;
    std::string baza;
    bool sarcina = false;
    bool anulat = false;
    std::mutex lacat;
    std::wstring caleaDeBaza;
    std::size_t limitaCorp = LimitaCorp;
    std::atomic<bool> pastreaza{false};
};

}  // namespace http
