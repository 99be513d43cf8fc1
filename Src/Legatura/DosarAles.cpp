/*
 * Tells the service which folder was chosen and turns each failure into a text to show, with an
 * empty text for success. Without a session and a key that may be sent to the address, it stops
 * before any request. The answer is awaited here, so the caller is held until it comes or the
 * request fails.
 */
#include "Legatura/DosarAles.hpp"

#include "Cheie.hpp"
#include "Http.hpp"
#include "Jurnal.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Stare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace legatura {

std::string DosarAles(const std::string& cod) {
    std::string sesiune = Sesiune();
    std::wstring adresa = AdresaServerului();
    std::string k = CheiaPentru(adresa);
    // A stored key that stays home because the address is plain http is not a missing connection.
    if (k.empty() && !cheie::Citeste().empty())
        return "cheia Velto-ai nu se trimite pe o adresa http necriptata; foloseste adresa https";
    if (sesiune.empty() || k.empty()) return "add-on-ul nu e conectat la Velto-ai (meniul VELTO > Conectare)";
    http::Client client;
    if (!client.Configureaza(adresa, L"VELTO-Archicad-Paleta")) return "adresa serverului Velto-ai e gresita";
    std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "sesiune", sesiune);
        raspuns::Cheie(w, "dosar_ales", cod);
    });
    http::Raspuns r = client.Cere(L"POST", L"/archicad/actualizeaza", corp, k, 10000);
    if (r.status != 200) {
        jurnal::Scrie("dosar: serverul n-a primit alegerea, HTTP " + std::to_string(r.status));
        if (r.status == 0) return "nu am legatura cu Velto-ai; incearca din nou";
        return "serverul Velto-ai n-a primit alegerea (HTTP " + std::to_string(r.status) + ")";
    }
    // A 200 alone is not success: what the answer says is taken in first, and a choice that
    // AlegeDosarul then turns down still ends as an error.
    DosarDinRaspuns(r.corp);
    if (!AlegeDosarul(cod)) return "dosarul " + cod + " nu e in contul tau";
    return {};
}

}  // namespace legatura
