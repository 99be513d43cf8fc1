// Arbitrary bytes as the service's whole answer to one request (status line, headers, body), sent
// by a responder on 127.0.0.1 and read by the add-on's HTTP client, then taken by the door the
// first byte picks: the loop's request (status, "Retry-After", refusal text, command), the hello
// (session, folder, update offer), the palette's chat token, the upload of an exported file, the
// upload of a template and the download of one with its name. No crash, every answer written is
// JSON in UTF-8, a wait asked for is a number of seconds within bounds, a name kept is clean.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include <rapidjson/document.h>

#include "Actualizare.hpp"
#include "Control.hpp"
#include "ControlPalette.hpp"
#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Incarcari.hpp"
#include "Legatura/Intern.hpp"
#include "Legatura/Pauza.hpp"
#include "Paleta/Paleta.hpp"
#include "Platforma/Platforma.hpp"

namespace {

std::mutex lacat;
std::string deTrimis;  // the answer the responder sends next

// Reads one request whole (its headers and the body its Content-Length gives), so that closing
// the socket after the answer sends no reset in its place.
void CitesteCererea(int fd) {
    std::string cerere;
    char b[8192];
    std::size_t sfarsit = std::string::npos;
    std::size_t lungime = 0;
    for (;;) {
        if (sfarsit != std::string::npos && cerere.size() >= sfarsit + 4 + lungime) return;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = recv(fd, b, sizeof b, 0);
        if (n <= 0) return;
        cerere.append(b, static_cast<std::size_t>(n));
        if (sfarsit == std::string::npos && (sfarsit = cerere.find("\r\n\r\n")) != std::string::npos) {
            const std::size_t cl = cerere.find("Content-Length: ");
            if (cl != std::string::npos && cl < sfarsit) lungime = std::strtoul(cerere.c_str() + cl + 16, nullptr, 10);
        }
    }
}

void Raspunde(int ascultare) {
    for (;;) {
        const int fd = accept(ascultare, nullptr, nullptr);
        if (fd < 0) continue;
        CitesteCererea(fd);
        std::string r;
        {
            std::lock_guard<std::mutex> l(lacat);
            r = deTrimis;
        }
        std::size_t scris = 0;
        while (scris < r.size()) {
            const ssize_t n = send(fd, r.data() + scris, r.size() - scris, MSG_NOSIGNAL);
            if (n <= 0) break;
            scris += static_cast<std::size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        char b[512];
        while (recv(fd, b, sizeof b, 0) > 0) {
        }
        close(fd);
    }
}

// The responder's address, as the add-on's VELTO_SERVER.
std::string Porneste() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        std::abort();
    std::thread(Raspunde, s).detach();
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

const std::string& Adresa() {
    static const std::string adresa = [] {
        const std::string a = Porneste();
        setenv("VELTO_SERVER", a.c_str(), 1);
        setenv("VELTO_CHEIE_PROBA", "cheie-de-proba", 1);
        setenv("PATH", "/nicaieri", 1);  // no opener runs
        legatura::versiuneArchicad = "29.0.0";
        gazda::control::SeteazaFirulPrincipal();
        gazda::control::ProiectNou();
        if (paleta::Inregistreaza() != NoError) std::abort();
        paleta::Arata();
        std::atexit([] { paleta::Distruge(); });
        gazda::control::NavigheazaLa("https://velto.ai/asistent?mod=paleta");
        return a;
    }();
    return adresa;
}

bool JsonUtf8(const std::string& text) {
    rapidjson::Document d;
    d.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    return !d.HasParseError();
}

void Verifica(bool conditie) {
    if (!conditie) std::abort();
}

// The client of the loop: small time-outs, a small cap on bodies.
http::Client& Client() {
    static http::Client c;
    static const bool configurat = [] {
        c.LimiteazaCorpul(1 << 20);
        return c.Configureaza(platforma::Lat(Adresa()), L"VELTO-Archicad-AddOn");
    }();
    Verifica(configurat);
    return c;
}

legatura::Transfer Transferul() { return {&Client(), "cheie-de-proba", "sesiune-1", "c1"}; }

std::string Temporar() { return platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Temporar)); }

// Twice, so that the second answer meets a client that read one before.
void Cererea() {
    (void)Client().Cere(L"GET", L"/archicad/asteapta?sesiune=s", "", "cheie-de-proba", 2000);
    const http::Raspuns r = Client().Cere(L"GET", L"/archicad/asteapta?sesiune=s", "", "cheie-de-proba", 2000);
    Verifica(r.status != 0 || r.corp.empty());
    Verifica(r.corp.size() <= (1u << 20));
    if (const auto s = legatura::SecundeCerute(r.reiaDupa, std::time(nullptr))) Verifica(std::isfinite(*s) && *s >= 0);
    Verifica(intrare::Utf8Valid(legatura::MotivRefuz(r)));
    legatura::ComandaPrimita c = legatura::CitesteComanda(r.corp);
    Verifica(!c.comanda || !c.id.empty());
}

void Salutul() {
    const http::Raspuns r = Client().Cere(L"POST", L"/archicad/salut", "{}", "cheie-de-proba", 2000);
    std::string sesiune = legatura::CampText(r.corp, "sesiune");
    legatura::DosarDinRaspuns(r.corp);
    actualizare::OfertaDeActualizare(Client(), "cheie-de-proba", &sesiune, r.corp);
}

void Jetonul() {
    const auto r = gazda::control::CheamaJS("VELTO", "Jeton", std::nullopt);
    (void)r;
}

void Plansa() {
    const std::string dosar = Temporar() + "/VELTO-planse";
    platforma::CreeazaDosar(platforma::Lat(dosar));
    const std::string cale = dosar + "/p.pdf";
    Verifica(platforma::ScrieTot(platforma::Lat(cale), "%PDF-1.4"));
    std::string iesire, eroare;
    const std::string rezultat = R"({"fisiere":[{"cale":)" + legatura::SirJson(cale) + R"(,"nume":"p.pdf"}]})";
    if (legatura::TrimitePlanse(Transferul(), rezultat, &iesire, &eroare)) Verifica(JsonUtf8(iesire));
    platforma::Sterge(platforma::Lat(cale));
}

void SablonUrcat() {
    const std::string cale = Temporar() + "/s.tpl";
    Verifica(platforma::ScrieTot(platforma::Lat(cale), "sablon"));
    std::string iesire, eroare;
    const std::string rezultat = R"({"de_trimis":true,"cale":)" + legatura::SirJson(cale) + R"(,"nume_fisier":"s.tpl"})";
    if (legatura::UrcaSablonul(Transferul(), rezultat, &iesire, &eroare)) Verifica(JsonUtf8(iesire));
    platforma::Sterge(platforma::Lat(cale));
}

// The download with a digest it cannot match (nothing is handed to the main thread), and the name
// the service gave, taken from the body, made safe as the download would.
void SablonDescarcat(const std::string& corp) {
    std::string rezultat, eroare;
    (void)legatura::DescarcaSablonul(Transferul(), R"({"sha256":"00","nume":"a.tpl"})", &rezultat, &eroare);
    const std::string sigur = legatura::NumeSablonSigur(corp);
    Verifica(sigur.empty() || sigur == corp);
    if (!sigur.empty()) {
        Verifica(intrare::Utf8Valid(sigur) && sigur[0] != '.');
        for (wchar_t c : platforma::Lat(sigur)) Verifica(c >= 0x20 && c != 0x7f && c != L'/' && c != 0x202E && c != 0x200B);
    }
    Verifica(JsonUtf8(legatura::ParametriDeschidere("/tmp/x.tpl", sigur)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    if (marime == 0 || marime > 65536) return 0;
    (void)Adresa();
    const std::string raspuns(reinterpret_cast<const char*>(date) + 1, marime - 1);
    {
        std::lock_guard<std::mutex> l(lacat);
        deTrimis = raspuns;
    }
    switch (date[0] % 6) {
        case 0:
            Cererea();
            break;
        case 1:
            Salutul();
            break;
        case 2:
            Jetonul();
            break;
        case 3:
            Plansa();
            break;
        case 4:
            SablonUrcat();
            break;
        default:
            SablonDescarcat(raspuns);
    }
    return 0;
}
