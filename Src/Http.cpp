#include "Http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>

#include "Platforma/Platforma.hpp"

namespace http {

namespace {

using Ceas = std::chrono::steady_clock;

struct Curl {
    Curl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Curl() { curl_global_cleanup(); }
};

void PornesteCurl() { static Curl curl; }

struct StergeEasy {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct StergeMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct StergePartajat {
    void operator()(CURLSH* p) const { curl_share_cleanup(p); }
};
struct StergeUrl {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct StergeLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Url = std::unique_ptr<CURLU, StergeUrl>;
using Lista = std::unique_ptr<curl_slist, StergeLista>;

// Addresses and paths are taken only as printable ASCII; anything else makes no URL (nothing is encoded
// here).
bool Ascii(const std::wstring& w, bool spatiu, std::string& iesire) {
    iesire.clear();
    iesire.reserve(w.size());
    for (wchar_t c : w) {
        if (c < (spatiu ? 0x20 : 0x21) || c > 0x7e) return false;
        iesire.push_back(static_cast<char>(c));
    }
    return true;
}

bool FaraControl(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

std::string Mici(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

Url Parseaza(const std::string& text, unsigned int optiuni) {
    Url u(curl_url());
    if (u && curl_url_set(u.get(), CURLUPART_URL, text.c_str(), optiuni) != CURLUE_OK) u.reset();
    return u;
}

std::string Parte(CURLU* u, CURLUPart parte) {
    char* p = nullptr;
    if (curl_url_get(u, parte, &p, 0) != CURLUE_OK || !p) return {};
    std::string s(p);
    curl_free(p);
    return s;
}

// The transport's codes, as the system's URL loader numbers them (without sign).
std::int64_t CodTransport(CURLcode cod, long errnoSistem) {
    switch (cod) {
        case CURLE_OK:
            return 0;
        case CURLE_ABORTED_BY_CALLBACK:
            return EroareAnulat;
        case CURLE_OPERATION_TIMEDOUT:
            return EroareTimp;
        case CURLE_URL_MALFORMAT:
            return EroareProprie;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return 1002;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return 1003;
        case CURLE_COULDNT_CONNECT:
            return (errnoSistem == ENETUNREACH || errnoSistem == ENETDOWN) ? EroareFaraRetea : 1004;
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return 1005;
        case CURLE_TOO_MANY_REDIRECTS:
            return 1007;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return 1011;
        case CURLE_PEER_FAILED_VERIFICATION:
            return 1202;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
            return 1200;
        default:
            return 1;
    }
}

// A test service over TLS: with a test server set, the certificate authority named by
// VELTO_PROBA_CA (a PEM file) is the one trusted; certificates are checked as always.
std::string AutoritateaDeProba() {
    if (platforma::Mediu("VELTO_SERVER").empty()) return {};
    return platforma::Mediu("VELTO_PROBA_CA");
}

}  // namespace

// The URL-loading context: one multi handle (woken at once by a cancel, keeping the connections)
// driving one easy handle at a time; the TLS sessions shared across them, so that a new connection
// resumes one.
struct Client::Sesiune {
    std::unique_ptr<CURLSH, StergePartajat> partajat{curl_share_init()};
    std::unique_ptr<CURLM, StergeMulti> multi{curl_multi_init()};
    std::unique_ptr<CURL, StergeEasy> easy{curl_easy_init()};
    std::string idClient;
    std::string schema, gazda, port;
    std::string autoritate;  // a test service's certificate authority, trusted in place of the system's
    std::atomic<bool> taie{false};
};

// What the callbacks of one request see.
struct Client::Transfer {
    std::atomic<bool>* taie;
    std::size_t limita;
    std::string corp;
    bool preaMare = false;
    curl_off_t vazut = -1;
    Ceas::time_point ultimaActivitate = Ceas::now();
};

namespace {

std::size_t Scrie(char* date, std::size_t marime, std::size_t n, void* p) {
    auto* t = static_cast<Client::Transfer*>(p);
    std::size_t octeti = marime * n;
    if (octeti > t->limita - t->corp.size()) {
        t->preaMare = true;
        std::string().swap(t->corp);
        return 0;  // stops the transfer: the rest would be dropped anyway
    }
    t->corp.append(date, octeti);
    return octeti;
}

int Progres(void* p, curl_off_t, curl_off_t primit, curl_off_t, curl_off_t trimis) {
    auto* t = static_cast<Client::Transfer*>(p);
    if (t->taie->load()) return 1;
    if (primit + trimis != t->vazut) {
        t->vazut = primit + trimis;
        t->ultimaActivitate = Ceas::now();
    }
    return 0;
}

// A body announced above the cap is refused by its length, before any of it is buffered.
curl_off_t MarimeMaxima(std::size_t limita) {
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
    return static_cast<curl_off_t>(std::min(limita, kMax));
}

bool Metoda(CURL* c, const std::string& metoda, const std::string& corp) {
    bool ok = true;
    if (metoda == "GET" && corp.empty()) {
        ok = curl_easy_setopt(c, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    } else {
        ok = curl_easy_setopt(c, CURLOPT_POST, 1L) == CURLE_OK &&
             curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corp.size())) == CURLE_OK &&
             curl_easy_setopt(c, CURLOPT_POSTFIELDS, corp.data()) == CURLE_OK;
    }
    if (ok && metoda != "GET" && metoda != "POST") ok = curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metoda.c_str()) == CURLE_OK;
    return ok;
}

// Unless the client keeps its connection, every request goes over a connection of its own, closed
// after it: on a reused connection that the server closes after reading the request, the transport
// would silently send it again; a post that may not arrive twice (a hello, an upload) is one request.
bool Pregateste(Client::Sesiune& s, const std::string& url, curl_slist* antete, Client::Transfer& t, unsigned long timpMs,
                bool pastreaza) {
    // A new handle for every request; the multi handle keeps the connections. A handle reset for
    // the next request would keep, in this version of the transport, a pointer to the last header of
    // its previous answer, which a folded header line at the start of the next answer follows into
    // freed memory.
    s.easy.reset(curl_easy_init());
    CURL* c = s.easy.get();
    if (c == nullptr || curl_easy_setopt(c, CURLOPT_SHARE, s.partajat.get()) != CURLE_OK) return false;
    const long proaspata = pastreaza ? 0L : 1L;
    return curl_easy_setopt(c, CURLOPT_URL, url.c_str()) == CURLE_OK && curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, proaspata) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_FORBID_REUSE, proaspata) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_UNRESTRICTED_AUTH, 0L) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK && curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
           (s.autoritate.empty() || curl_easy_setopt(c, CURLOPT_CAINFO, s.autoritate.c_str()) == CURLE_OK) &&
           curl_easy_setopt(c, CURLOPT_HTTPHEADER, antete) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_USERAGENT, s.idClient.c_str()) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timpMs)) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Scrie) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, MarimeMaxima(t.limita)) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_WRITEDATA, &t) == CURLE_OK && curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progres) == CURLE_OK &&
           curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t) == CURLE_OK;
}

Lista Antete(const std::string& cheie, const char* tipContinut) {
    Lista l;
    for (const std::string& a :
         {std::string("Content-Type: ") + tipContinut, "Authorization: Bearer " + cheie, std::string("Expect:")}) {
        curl_slist* urm = curl_slist_append(l.get(), a.c_str());
        if (!urm) return nullptr;
        (void)l.release();
        l.reset(urm);
    }
    return l;
}

std::optional<CURLcode> Terminat(CURLM* m) {
    int ramase = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &ramase))
        if (msg->msg == CURLMSG_DONE) return msg->data.result;
    return std::nullopt;
}

// Drives the transfer until it ends, is cut, goes idle for `timpMs` or passes the hard limit.
// Gives the transport's code, or our own stop reason.
std::int64_t Transfera(Client::Sesiune& s, Client::Transfer& t, unsigned long timpMs, std::int32_t& status,
                       std::string& reiaDupa) {
    using std::chrono::milliseconds;
    CURLM* m = s.multi.get();
    if (curl_multi_add_handle(m, s.easy.get()) != CURLM_OK) return EroareProprie;
    const auto limitaTare = Ceas::now() + milliseconds(timpMs) + milliseconds(MarjaTareMs);
    std::int64_t eroare = 0;
    CURLcode rezultat = CURLE_OK;
    for (;;) {
        int active = 0;
        curl_multi_perform(m, &active);
        if (auto gata = Terminat(m)) {
            rezultat = *gata;
            break;
        }
        const auto acum = Ceas::now();
        const auto termenInactiv = t.ultimaActivitate + milliseconds(timpMs);
        if (s.taie.load() || acum >= limitaTare) {
            eroare = EroareAnulat;
            break;
        }
        if (acum >= termenInactiv) {
            eroare = EroareTimp;
            break;
        }
        auto pana = std::min(termenInactiv, limitaTare) - acum;
        auto ms = std::clamp<long long>(std::chrono::duration_cast<milliseconds>(pana).count() + 1, 1, 1000);
        curl_multi_poll(m, nullptr, 0, static_cast<int>(ms), nullptr);
    }
    long cod = 0, errnoSistem = 0;
    if (rezultat == CURLE_FILESIZE_EXCEEDED) t.preaMare = true;
    if (eroare == 0 &&
        (rezultat == CURLE_OK || ((rezultat == CURLE_WRITE_ERROR || rezultat == CURLE_FILESIZE_EXCEEDED) && t.preaMare))) {
        curl_easy_getinfo(s.easy.get(), CURLINFO_RESPONSE_CODE, &cod);
        status = static_cast<std::int32_t>(cod);
        curl_header* h = nullptr;
        if (curl_easy_header(s.easy.get(), "Retry-After", 0, CURLH_HEADER, -1, &h) == CURLHE_OK && h != nullptr && h->value)
            reiaDupa = h->value;
    } else if (eroare == 0) {
        curl_easy_getinfo(s.easy.get(), CURLINFO_OS_ERRNO, &errnoSistem);
        eroare = CodTransport(rezultat, errnoSistem);
    }
    curl_multi_remove_handle(m, s.easy.get());
    return eroare;
}

}  // namespace

Client::Client() = default;

Client::~Client() { Anuleaza(); }

bool Client::Configureaza(const std::wstring& adresa, const std::wstring& idClient) {
    std::string text, id;
    if (!Ascii(adresa, false, text) || !Ascii(idClient, true, id)) return false;
    // An empty authority ("http:///x") names no host, although the parser would take the path for one.
    auto autoritate = text.find("://");
    if (autoritate == std::string::npos || text.compare(autoritate + 3, 1, "/") == 0) return false;
    Url u = Parseaza(text, CURLU_NON_SUPPORT_SCHEME);
    if (!u) return false;
    std::string schema = Mici(Parte(u.get(), CURLUPART_SCHEME));
    std::string gazda = Parte(u.get(), CURLUPART_HOST);
    if ((schema != "http" && schema != "https") || gazda.empty()) return false;
    std::string port = Parte(u.get(), CURLUPART_PORT);
    std::string cale = Parte(u.get(), CURLUPART_PATH);
    while (!cale.empty() && cale.back() == '/') cale.pop_back();

    PornesteCurl();
    auto noua = std::make_unique<Sesiune>();
    if (!noua->partajat || !noua->multi || !noua->easy ||
        curl_share_setopt(noua->partajat.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK)
        return false;
    noua->idClient = std::move(id);
    noua->schema = schema;
    noua->gazda = gazda;
    noua->port = port;
    noua->autoritate = AutoritateaDeProba();

    std::lock_guard<std::mutex> l(lacat);
    if (sarcina) return false;  // never swap the context under a request in flight
    sesiunea = std::move(noua);
    baza = schema + "://" + gazda + (port.empty() ? "" : ":" + port);
    caleaDeBaza.assign(cale.begin(), cale.end());
    return true;
}

Raspuns Client::Cere(const wchar_t* metoda, const std::wstring& cale, const std::string& corp, const std::string& cheie,
                     unsigned long timpMs, const char* tipContinut) {
    Raspuns r;
    std::string metodaText, caleText;
    if (!sesiunea || baza.empty() || !metoda || !Ascii(metoda, false, metodaText) ||
        !Ascii(caleaDeBaza + cale, false, caleText) || !FaraControl(cheie) || !tipContinut || !FaraControl(tipContinut)) {
        r.eroare = EroareProprie;
        return r;
    }
    // The formed address must still name the configured origin (a path could otherwise reach another host).
    const std::string url = baza + caleText;
    Url u = Parseaza(url, CURLU_PATH_AS_IS);
    if (!u || Mici(Parte(u.get(), CURLUPART_SCHEME)) != sesiunea->schema || Parte(u.get(), CURLUPART_HOST) != sesiunea->gazda ||
        Parte(u.get(), CURLUPART_PORT) != sesiunea->port) {
        r.eroare = EroareProprie;
        return r;
    }
    Lista antete = Antete(cheie, tipContinut);
    Transfer t{&sesiunea->taie, limitaCorp};
    if (!antete || !Pregateste(*sesiunea, url, antete.get(), t, timpMs, pastreaza.load()) ||
        !Metoda(sesiunea->easy.get(), metodaText, corp)) {
        r.eroare = EroareProprie;
        return r;
    }
    if (!IaSarcina(r)) return r;
    r.eroare = Transfera(*sesiunea, t, timpMs, r.status, r.reiaDupa);
    if (r.status != 0 && !t.preaMare) r.corp = std::move(t.corp);
    if (!PredaSarcina()) {
        r.anulat = true;
        r.status = 0;
        r.corp.clear();
        r.reiaDupa.clear();
    }
    return r;
}

// Marks the request as in flight, unless the client is cancelled.
bool Client::IaSarcina(Raspuns& r) {
    std::lock_guard<std::mutex> l(lacat);
    if (anulat) {
        r.anulat = true;
        return false;
    }
    sarcina = true;
    sesiunea->taie = false;
    return true;
}

// Ends the request; false when a cancel took it meanwhile, so the answer does not count.
bool Client::PredaSarcina() {
    std::lock_guard<std::mutex> l(lacat);
    if (!sarcina) return false;
    sarcina = false;
    return true;
}

void Client::Anuleaza() {
    std::lock_guard<std::mutex> l(lacat);
    anulat = true;
    if (!sarcina) return;
    sarcina = false;
    sesiunea->taie = true;
    curl_multi_wakeup(sesiunea->multi.get());
}

void Client::Reactiveaza() {
    std::lock_guard<std::mutex> l(lacat);
    anulat = false;
}

void Client::LimiteazaCorpul(std::size_t octeti) { limitaCorp = octeti; }

void Client::PastreazaConexiunea(bool da) { pastreaza = da; }

}  // namespace http
