// The script object `VELTO` that the palette's page calls: the chat token, the connection's
// context, the folder link, opening portal pages in the browser, moving the palette and keeping
// the open conversation's id across reloads. The functions that hand out the key's token, the
// session, the project and the conversation answer only the portal's own page; every argument is
// cut to its function's length before it is converted.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "Cheie.hpp"
#include "Dosar.hpp"
#include "Http.hpp"
#include "Jurnal.hpp"
#include "Legatura/DosarAles.hpp"
#include "Legatura/Stare.hpp"
#include "Paleta/Paleta.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Selectie.hpp"

namespace paleta {

std::string jetonTinut;
std::chrono::steady_clock::time_point jetonPana;
std::string conversatiaDeschisa;

namespace {

using namespace std::chrono_literals;

constexpr const wchar_t* kIdClient = L"VELTO-Archicad-Paleta";
constexpr unsigned long kTimpMs = 10000;
constexpr std::size_t kConversatie = 64;
// The longest arguments read, in UTF-16 units; a page's argument costs no more than this.
// The conversation's 64 bytes are within its first 66 units, whatever they hold.
constexpr std::size_t kUnitatiConversatie = kConversatie + 2;
constexpr std::size_t kUnitatiAdresa = 4096;
constexpr std::size_t kUnitatiMutare = 64;
constexpr std::size_t kUnitatiDosar = 256;
constexpr long long kExpiraImplicit = 900;
constexpr long long kExpiraMaxim = 366LL * 24 * 3600;  // keeps the expiry a sane time point
constexpr int kMutareMaxima = 3999;

const char* const kFaraCheie = "Conectează întâi add-on-ul: meniul VELTO > Conectare la Velto-ai.";
const char* const kAdresa = "Adresa serverului Velto-ai e greșită.";
const char* const kHttp = "Cheia Velto-ai nu se trimite pe o adresă http necriptată; folosește adresa https a serverului.";
const char* const kCheie = "Cheia Velto-ai a fost refuzată. Reconectează add-on-ul.";
const char* const kServer = "Serverul Velto-ai nu a răspuns.";
const char* const kRetea = "Nu am legătură cu Velto-ai. Verifică internetul și încearcă din nou.";
const char* const kDosarInvalid = "codul dosarului nu e valid";
const char* const kPagina = "Pagina din paletă nu e pagina asistentului Velto-ai; cererea e refuzată.";

// The decimal digits at `p` (at least one), read as far as they go; the value stops growing at
// `plafon`, so a long run of digits never overflows.
bool Cifre(const char*& p, const char* sfarsit, long long plafon, long long* out) {
    if (p == sfarsit || *p < '0' || *p > '9') return false;
    long long v = 0;
    for (; p < sfarsit && *p >= '0' && *p <= '9'; ++p) v = std::min(v * 10 + (*p - '0'), plafon);
    *out = v;
    return true;
}

// White space, then one optional sign; true for a minus.
bool Semn(const char*& p, const char* sfarsit) {
    while (p < sfarsit && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p == sfarsit || (*p != '+' && *p != '-')) return false;
    return *p++ == '-';
}

// The integer right after the first "expira_s": (white space and one sign allowed); 0 when none.
long long ExpiraS(const std::string& corp) {
    static const std::string cheie = "\"expira_s\":";
    const std::size_t i = corp.find(cheie);
    if (i == std::string::npos) return 0;
    const char* p = corp.data() + i + cheie.size();
    const char* sfarsit = corp.data() + corp.size();
    const bool minus = Semn(p, sfarsit);
    long long v = 0;
    if (!Cifre(p, sfarsit, kExpiraMaxim, &v)) return 0;
    return minus ? -v : v;
}

// At most `n` bytes, never ending inside a character.
std::string Primii(const std::string& text, std::size_t n) {
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// One signed decimal integer after optional white space, as "%d" reads it; false when there is
// none. A number beyond the int range reads as a value just outside it, so every bound the
// caller checks holds.
bool Intreg(const char*& p, const char* sfarsit, long long* out) {
    constexpr long long kPlafon = static_cast<long long>(INT32_MAX) + 2;
    const bool minus = Semn(p, sfarsit);
    if (!Cifre(p, sfarsit, kPlafon, out)) return false;
    if (minus) *out = -*out;
    return true;
}

bool InMutare(long long v) { return v >= -kMutareMaxima && v <= kMutareMaxima; }

GS::Ref<JS::Base> DinBool(bool b) { return std::make_shared<JS::Value>(b); }

bool EText(const GS::Ref<JS::Base>& argument) {
    auto v = std::dynamic_pointer_cast<JS::Value>(argument);
    return v && v->IsString();
}

}  // namespace

void UitaJetonul() {
    jetonTinut.clear();
    jetonPana = {};
}

GS::Ref<JS::Base> Valoare(const std::string& text) { return std::make_shared<JS::Value>(GS::UniString(text)); }

std::string Parametru(GS::Ref<JS::Base> argument, std::size_t unitati, bool* lung) {
    if (lung != nullptr) *lung = false;
    auto v = std::dynamic_pointer_cast<JS::Value>(argument);
    if (!v || !v->IsString()) return {};
    const GS::UniString text = v->GetString();
    if (text.GetLength() <= unitati) return text.ToUtf8();
    if (lung != nullptr) *lung = true;
    return GS::UniString(text.Units().substr(0, unitati)).ToUtf8();
}

std::string SirJson(const std::string& text) {
    std::string r = "\"";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                r += "\\\"";
                break;
            case '\\':
                r += "\\\\";
                break;
            case '\t':
                r += "\\t";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            default:
                if (b < 0x20) {
                    char u[8];
                    std::snprintf(u, sizeof u, "\\u%04x", b);
                    r += u;
                } else {
                    r += c;
                }
        }
    }
    return r + "\"";
}

std::string Eroare(const char* fel, const std::string& mesaj) {
    return std::string("{\"eroare\":\"") + fel + "\",\"mesaj\":" + SirJson(mesaj) + "}";
}

bool IncepeCu(const std::wstring& adresa, const std::wstring& origine) {
    if (adresa.size() < origine.size() || adresa.compare(0, origine.size(), origine) != 0) return false;
    if (adresa.size() == origine.size()) return true;
    const wchar_t urm = adresa[origine.size()];
    return urm == L'/' || urm == L'?';
}

std::string Jeton() {
    const auto acum = std::chrono::steady_clock::now();
    if (!jetonTinut.empty() && acum + 60s < jetonPana) return jetonTinut;
    if (cheie::Citeste().empty()) return Eroare("fara_cheie", kFaraCheie);
    const std::wstring adresa = legatura::Adresa();
    const std::string k = legatura::CheiaPentru(adresa);  // the stored key never goes out over plain http
    if (k.empty()) return Eroare("adresa", kHttp);
    http::Client client;
    if (!client.Configureaza(adresa, kIdClient)) return Eroare("adresa", kAdresa);
    const http::Raspuns r = client.Cere(L"POST", L"/archicad/jeton-asistent", "{}", k, kTimpMs);
    if (r.status == 200) {
        const long long s = ExpiraS(r.corp);
        jetonTinut = r.corp;
        jetonPana = acum + std::chrono::seconds(s > 0 ? s : kExpiraImplicit);
        return r.corp;
    }
    jurnal::Scrie("paleta: jetonul chatului a fost refuzat, HTTP " + std::to_string(r.status));
    if (r.status == 0) return Eroare("retea", kRetea);
    if (!r.corp.empty()) return r.corp;
    return r.status == 401 || r.status == 403 ? Eroare("cheie", kCheie) : Eroare("server", kServer);
}

std::string Context() {
    std::string cod = dosar::Citeste();
    if (cod.empty()) cod = legatura::Dosar();
    std::string proiect, selectie;
    try {
        proiect = proiect::NumeleProiectului();
        selectie = selectie::Rezumat();
    } catch (const std::exception& e) {
        jurnal::Scrie(std::string("paleta: contextul nu s-a putut citi: ") + e.what());
    }
    return "{\"sesiune\":" + SirJson(legatura::SesiuneActiva()) + ",\"proiect\":" + SirJson(proiect) +
           ",\"selectie\":" + SirJson(selectie) + ",\"dosar\":" + (cod.empty() ? std::string("null") : SirJson(cod)) + "}";
}

std::string LeagaDosar(GS::Ref<JS::Base> argument) {
    // Only an explicit text may unlink: a number, an object or no argument at all is refused.
    if (!EText(argument)) {
        jurnal::Scrie("paleta: LeagaDosar fara text, refuzat");
        return Eroare("dosar", kDosarInvalid);
    }
    bool lung = false;
    const std::string cod = Parametru(argument, kUnitatiDosar, &lung);
    jurnal::Scrie("paleta: LeagaDosar '" + cod + (lung ? "...'" : "'"));
    if (lung) return Eroare("dosar", kDosarInvalid);
    if (!cod.empty() && !dosar::FormaBuna(cod)) return Eroare("dosar", kDosarInvalid);
    const std::string motiv = legatura::DosarAles(cod);
    if (!motiv.empty()) return Eroare("dosar", motiv);
    const std::string scris = dosar::Scrie(cod);
    if (scris.empty()) return "{\"ok\":true,\"project_info\":true}";
    return "{\"ok\":true,\"project_info\":false,\"mesaj\":" + SirJson(scris) + "}";
}

bool Deschide(const std::string& adresa) {
    const std::wstring w = platforma::Lat(adresa);
    if (IncepeCu(w, AdresaPortalului()) || IncepeCu(w, legatura::Adresa())) return platforma::DeschideInBrowser(w);
    jurnal::Scrie("paleta: adresa refuzata la deschidere: " + adresa.substr(0, 120));
    return false;
}

bool Muta(const std::string& text) {
    const char* p = text.data();
    const char* sfarsit = p + text.size();
    long long dx = 0, dy = 0;
    if (!Intreg(p, sfarsit, &dx) || p == sfarsit || *p++ != ',' || !Intreg(p, sfarsit, &dy)) return true;
    if (!InMutare(dx) || !InMutare(dy) || (dx == 0 && dy == 0)) return true;
    if (instanta && !instanta->IsDocked()) instanta->Move(static_cast<Int32>(dx), static_cast<Int32>(dy));
    return true;
}

void Paleta::Puntea() {
    auto obiect = std::make_unique<JS::Object>("VELTO");
    // The token, the context and the folder link belong to the portal's page only.
    auto doarPortalul = [this](std::string (*f)(GS::Ref<JS::Base>)) {
        return [this, f](GS::Ref<JS::Base> argument) -> GS::Ref<JS::Base> {
            ACAPI_KeepInMemory(true);
            if (!PePortal()) {
                jurnal::Scrie("paleta: pagina nu e a portalului, cerere refuzata");
                return Valoare(Eroare("pagina", kPagina));
            }
            return Valoare(f(std::move(argument)));
        };
    };
    obiect->AddItem(new JS::Function("Jeton", doarPortalul([](GS::Ref<JS::Base>) { return Jeton(); })));
    obiect->AddItem(new JS::Function("Context", doarPortalul([](GS::Ref<JS::Base>) { return Context(); })));
    obiect->AddItem(new JS::Function("LeagaDosar", doarPortalul([](GS::Ref<JS::Base> a) { return LeagaDosar(std::move(a)); })));
    obiect->AddItem(new JS::Function("Deschide", [](GS::Ref<JS::Base> a) {
        ACAPI_KeepInMemory(true);
        bool lung = false;
        const std::string adresa = Parametru(std::move(a), kUnitatiAdresa, &lung);
        if (lung) {
            jurnal::Scrie("paleta: adresa refuzata la deschidere (prea lunga): " + Primii(adresa, 120));
            return DinBool(false);
        }
        return DinBool(Deschide(adresa));
    }));
    obiect->AddItem(new JS::Function("Muta", [](GS::Ref<JS::Base> a) {
        ACAPI_KeepInMemory(true);
        bool lung = false;
        const std::string text = Parametru(std::move(a), kUnitatiMutare, &lung);
        return DinBool(lung || Muta(text));
    }));
    // The conversation the portal restores after a reload is the portal page's alone, like the token.
    obiect->AddItem(new JS::Function("Tine", [this](GS::Ref<JS::Base> a) {
        ACAPI_KeepInMemory(true);
        if (!PePortal()) {
            jurnal::Scrie("paleta: pagina nu e a portalului, Tine refuzat");
            return DinBool(false);
        }
        conversatiaDeschisa = Primii(Parametru(std::move(a), kUnitatiConversatie), kConversatie);
        return DinBool(true);
    }));
    obiect->AddItem(new JS::Function("Aminteste", [this](GS::Ref<JS::Base>) {
        ACAPI_KeepInMemory(true);
        if (!PePortal()) {
            jurnal::Scrie("paleta: pagina nu e a portalului, Aminteste refuzat");
            return Valoare("");
        }
        return Valoare(conversatiaDeschisa);
    }));
    if (browser.RegisterAsynchJSObject(obiect.get())) obiect.release();
}

}  // namespace paleta
