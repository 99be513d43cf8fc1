#include "Serviciu.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "Certificate.hpp"

namespace serviciu {

namespace {

using Scriitor = rapidjson::Writer<rapidjson::StringBuffer>;

std::string Mici(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 are where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// `membri` writes only the members; the braces are added here.
std::string Json(const std::function<void(Scriitor&)>& membri) {
    rapidjson::StringBuffer b;
    Scriitor w(b);
    w.StartObject();
    membri(w);
    w.EndObject();
    return b.GetString();
}

void Text(Scriitor& w, const char* nume, const std::string& valoare) {
    w.Key(nume);
    w.String(valoare.data(), static_cast<rapidjson::SizeType>(valoare.size()));
}

// A member holding JSON text as it is.
void Brut(Scriitor& w, const char* nume, const std::string& json) {
    // RawValue does not check the text, so `json` must already be valid or the whole answer is
    // broken.
    w.Key(nume);
    w.RawValue(json.data(), json.size(), rapidjson::kObjectType);
}

// Gives an empty string for text that is not JSON, is not an object, lacks the member or holds
// something other than a string there.
std::string CampText(const std::string& json, const char* nume) {
    rapidjson::Document d;
    d.Parse(json.data(), json.size());
    if (d.HasParseError() || !d.IsObject()) return {};
    auto m = d.FindMember(nume);
    return m != d.MemberEnd() && m->value.IsString() ? m->value.GetString() : "";
}

std::string Mesaj(const std::string& mesaj) {
    return Json([&](Scriitor& w) { Text(w, "mesaj", mesaj); });
}

std::string Sha256(const std::string& date) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(date.data(), date.size(), d, &n, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string s;
    // Each byte gives two digits, high half first: 0xab becomes "ab", and the 32 bytes of SHA-256
    // become 64 characters.
    for (unsigned int i = 0; i < n; ++i) {
        s.push_back(hex[d[i] >> 4]);
        s.push_back(hex[d[i] & 15]);
    }
    return s;
}

int PortLocal(int fd, bool alCelalalt) {
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    int rc =
        alCelalalt ? getpeername(fd, reinterpret_cast<sockaddr*>(&a), &n) : getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    // Descriptors that are not sockets fail the call and give -1, as do sockets of other families,
    // so no real port matches them.
    if (rc != 0 || a.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

// Drops the connection of a request without an answer: the library keeps the socket to itself, so the
// socket is found among the process's descriptors by its two ports.
void TaieConexiunea(const httplib::Request& req) {
    DIR* d = opendir("/proc/self/fd");
    if (!d) return;
    while (dirent* e = readdir(d)) {
        int fd = std::atoi(e->d_name);
        // The test's client may live in the same process, with the same two ports the other way
        // round, so both are compared in order: local against local, remote against remote. The
        // standard streams and the folder's own descriptor are skipped.
        if (fd > 2 && fd != dirfd(d) && PortLocal(fd, false) == req.local_port && PortLocal(fd, true) == req.remote_port)
            shutdown(fd, SHUT_RDWR);
    }
    closedir(d);
}

// Paths that Fix answers, for GET and POST alike.
const std::set<std::string> CaiCunoscute = {"/archicad/plansa", "/archicad/sablon-tpl", "/archicad/actualizare",
                                            "/archicad/jeton-asistent"};

}  // namespace

std::string Cerere::Antet(const std::string& nume) const {
    for (const auto& [n, v] : antete)
        if (Mici(n) == Mici(nume)) return v;
    return {};
}

std::string Cerere::Parametru(const std::string& nume) const {
    std::istringstream in(interogare);
    std::string pereche;
    while (std::getline(in, pereche, '&'))
        if (pereche.compare(0, nume.size() + 1, nume + "=") == 0) return pereche.substr(nume.size() + 1);
    return {};
}

// Everything that handlers and callers change while the service runs sits here and is guarded by
// `m`. The server, its thread and the port are set by the constructor before any caller can use
// them.
struct Serviciu::Stare {
    Optiuni optiuni;
    std::unique_ptr<certificate::Server> certificat;  // over TLS
    std::unique_ptr<httplib::Server> server;
    httplib::Server& srv() { return *server; }
    std::thread fir;
    int port = 0;

    mutable std::mutex m;
    std::condition_variable cv;
    // Set once by Opreste and not cleared again, so a stopped service cannot be restarted.
    bool oprit = false;
    std::vector<Cerere> cereri;
    std::deque<Comanda> coada;
    // Counts deliveries, not queued commands; AsteaptaToateRaspunsurile compares it with the
    // answers.
    std::size_t trimise = 0;
    std::map<std::string, std::string> raspunsuri;
    // Per path, in the order they were added; the front one is used until its count runs out.
    std::map<std::string, std::deque<Interventie>> interventii;
    // Unlike the interventions, these are not used up.
    std::map<std::string, std::pair<int, std::string>> fixe;
    // All sessions still recognised. Only the latest one, `ultimaSesiune`, is given commands.
    std::set<std::string> sesiuni;
    std::string ultimaSesiune, dosar, actualizare, sablon, pachet;
    int numarator = 0;
    std::function<void(const Cerere&)> observator;
    std::optional<Haos> haos;
    std::mt19937 zar;
    Numaratoare numarat;
    std::map<std::string, std::size_t> primeleRaspunsuri;  // digest of each id's first answer
    std::set<std::string> taiate;                          // ids whose last answer's connection was cut
    // Numbers the ids of faulty polls, such as "trunchiat-7", so that each one differs.
    int decoy = 0;
    int documente = 0;  // the number given to each uploaded file

    void Serveste(const httplib::Request& req, httplib::Response& res);
    std::size_t Noteaza(const httplib::Request& req);
    std::optional<Interventie> IaInterventia(const std::string& cale);
    bool Doarme(milliseconds cat);
    void Termina(std::size_t i, int status);
    void Protocol(const httplib::Request& req, httplib::Response& res);
    void Salut(httplib::Response& res);
    void Asteapta(const httplib::Request& req, httplib::Response& res);
    void Actualizeaza(const httplib::Request& req, httplib::Response& res);
    void Fix(const httplib::Request& req, httplib::Response& res);
    bool Defect(const httplib::Request& req, httplib::Response& res, std::size_t i);
    bool DefectLaAsteptare(httplib::Response& res, std::size_t i);
    void NoteazaRaspunsul(const std::string& corp, bool taiat = false);
};

namespace {

// A body that streams `octeti` bytes of one command's padding, never held whole in memory.
void CorpUrias(httplib::Response& res, std::size_t octeti) {
    // The library calls this again with a growing offset until `octeti` bytes are out. The first
    // call sends the opening of a command, the later ones up to 1 MiB of spaces inside its string,
    // which is never closed.
    res.set_content_provider(octeti, "application/json", [](std::size_t offset, std::size_t lungime, httplib::DataSink& sink) {
        static const std::string bucata(1 << 20, ' ');
        std::string inceput = R"({"comanda":{"id":"mare","fel":"rezumat","parametri":{"x":")";
        if (offset == 0) return sink.write(inceput.data(), std::min(lungime, inceput.size()));
        return sink.write(bucata.data(), std::min(lungime, bucata.size()));
    });
}

std::string Adanc(const std::string& id, int niveluri) {
    // Two levels give "[[]]": the text is valid JSON, and only its depth is unusual.
    std::string s = R"({"comanda":{"id":")" + id + R"(","fel":"rezumat","parametri":{"a":)";
    s.append(static_cast<std::size_t>(niveluri), '[');
    s.append(static_cast<std::size_t>(niveluri), ']');
    return s + "}}}";
}

}  // namespace

// One fault for a long poll, drawn by the chances; false when the poll goes on normally.
bool Serviciu::Stare::DefectLaAsteptare(httplib::Response& res, std::size_t i) {
    std::string fel;
    std::string id;
    std::uint32_t r1 = 0, r2 = 0;
    std::string gunoi;
    {
        std::lock_guard<std::mutex> l(m);
        const Haos& h = *haos;
        int x = static_cast<int>(zar() % 1000);
        // Drawn here because the generator is shared and may be used only under the lock, while
        // the answer is built after it is released.
        r1 = zar();
        r2 = zar();
        // The chances are in thousandths and laid end to end. With 20 for "5xx" and 30 for
        // "gunoi", x = 35 fails the first test, becomes 15 and falls under the second. An x beyond
        // the sum of the chances leaves `fel` empty.
        auto ales = [&](int sansa, const char* nume) {
            if (fel.empty() && x < sansa) fel = nume;
            x -= sansa;
        };
        ales(h.status5xx, "5xx");
        ales(h.gunoi, "gunoi");
        ales(h.trunchiat, "trunchiat");
        ales(h.preaMare, "prea_mare");
        ales(h.adanc, "adanc");
        ales(h.blocat, "blocat");
        ales(h.taiat, "taiat");
        if (fel.empty()) return false;
        ++numarat.defecte[fel];
        id = fel + "-" + std::to_string(++decoy);
        if (fel == "gunoi") {
            // Between 1 and 512 random bytes, still labelled as JSON.
            gunoi.resize(1 + r1 % 512);
            for (char& c : gunoi) c = static_cast<char>(zar() % 256);
        }
    }
    if (fel == "5xx") {
        static const int coduri[] = {500, 502, 503};
        res.status = coduri[r1 % 3];
    } else if (fel == "gunoi") {
        res.status = 200;
        res.set_content(gunoi, "application/json");
    } else if (fel == "trunchiat") {
        std::string c = R"({"comanda":{"id":")" + id + R"(","fel":"rezumat","parametri":{"placi":true}}})";
        res.status = 200;
        // The whole text is 64 bytes plus the id, and the cut falls between 24 and 63 bytes plus
        // the id. For "trunchiat-7", with 11 characters, 35 to 74 of the 75 bytes are sent: the id
        // is complete, but the last brace is missing.
        res.set_content(c.substr(0, 24 + id.size() + r2 % (c.size() - 24 - id.size())), "application/json");
    } else if (fel == "prea_mare") {
        res.status = 200;
        // Together 101 MiB, or 105906176 bytes, declared as the length of the body.
        CorpUrias(res, (100u << 20) + (1u << 20));
    } else if (fel == "adanc") {
        res.status = 200;
        res.set_content(Adanc(id, 100000), "application/json");
    } else if (fel == "blocat") {
        // The client gets nothing for this long and then a 503; a stop of the service ends the
        // wait early.
        Doarme(haos->blocare);
        res.status = 503;
    } else {  // "taiat": the headers promise more than comes
        std::string c = R"({"comanda":{"id":")" + id + R"(","fel":"rezumat","parametri":{}}})";
        res.status = 200;
        res.set_content_provider(c.size(), "application/json", [c](std::size_t, std::size_t, httplib::DataSink& sink) {
            // The declared length is the full text, so the client can tell that the half it
            // received is not everything.
            sink.write(c.data(), c.size() / 2);
            return false;  // the connection closes halfway
        });
    }
    // Serveste returns as soon as a fault is reported, so the request has to be finished here.
    Termina(i, res.status);
    return true;
}

// Returns true when the request has been dealt with here, false when Serveste should go on. The
// lock is released before the calls below because they take `m` themselves and it is not
// recursive.
bool Serviciu::Stare::Defect(const httplib::Request& req, httplib::Response& res, std::size_t i) {
    bool raspunsTaiat = false;
    {
        std::lock_guard<std::mutex> l(m);
        if (!haos) return false;
        if (req.path == "/archicad/raspuns") raspunsTaiat = static_cast<int>(zar() % 1000) < haos->raspunsTaiat;
    }
    if (req.path == "/archicad/asteapta") return DefectLaAsteptare(res, i);
    if (!raspunsTaiat) return false;
    // Recorded before the cut: the service has the answer, but the client cannot know that and may
    // send it again.
    NoteazaRaspunsul(req.body, true);
    {
        std::lock_guard<std::mutex> l(m);
        ++numarat.defecte["raspuns_taiat"];
    }
    TaieConexiunea(req);
    Termina(i, 0);
    return true;
}

// Counts an answer; a long run keeps only a digest of each first answer, not the bodies. The service
// takes an answer by its command's id: one that comes after the service cut the connection of the
// one before it is that answer sent again (by the client's transport or by the add-on), counted apart.
void Serviciu::Stare::NoteazaRaspunsul(const std::string& corp, bool taiat) {
    std::string id = CampText(corp, "comanda");
    // The same answer, whichever session carried it.
    std::string sesiune = CampText(corp, "sesiune");
    std::string faraSesiune = corp;
    // Removes the member's name with its colon (10 characters), the value and its two quotes,
    // hence the 12: for "sesiune-3" that is 21 characters. It expects the compact form, with no
    // space after the colon.
    if (auto p = faraSesiune.find("\"sesiune\":"); p != std::string::npos) faraSesiune.erase(p, sesiune.size() + 12);
    std::size_t amprenta = std::hash<std::string>{}(faraSesiune);
    std::lock_guard<std::mutex> l(m);
    // The entry is made even when bodies are not kept, because the waiting methods look only for
    // the id.
    raspunsuri[id] = optiuni.tineCererile ? corp : std::string();
    const bool dinNou = taiate.count(id) > 0;
    // For one id, a cut answer counts in `raspunsuri`, the next one in `retrimise`; if that one
    // was not cut, a third counts in `raspunsuri` again and shows up as a real duplicate.
    ++(dinNou ? numarat.retrimise[id] : numarat.raspunsuri[id]);
    if (taiat)
        taiate.insert(id);
    else
        taiate.erase(id);
    // emplace leaves an existing entry alone, so each later answer is compared with the first one.
    auto [it, nou] = primeleRaspunsuri.emplace(id, amprenta);
    if (!nou && it->second != amprenta) ++numarat.diferite[id];
    cv.notify_all();
}

std::size_t Serviciu::Stare::Noteaza(const httplib::Request& req) {
    // The request is recorded before it is answered, so AsteaptaCereri can see a poll that is
    // still being held. The returned index lets Termina fill in the status later.
    Cerere c;
    c.metoda = req.method;
    c.cale = req.path;
    auto q = req.target.find('?');
    if (q != std::string::npos) c.interogare = req.target.substr(q + 1);
    c.corp = req.body;
    c.portClient = req.remote_port;
    for (const auto& a : req.headers) c.antete.emplace_back(a.first, a.second);
    c.cand = Ceas::now();
    std::lock_guard<std::mutex> l(m);
    if (!optiuni.tineCererile) {
        c.corp.clear();  // the record stays, so that its status can be set; the body does not
        if (cereri.size() > 64) cereri.erase(cereri.begin(), cereri.begin() + 32);
    }
    cereri.push_back(std::move(c));
    cv.notify_all();
    return cereri.size() - 1;
}

std::optional<Interventie> Serviciu::Stare::IaInterventia(const std::string& cale) {
    std::lock_guard<std::mutex> l(m);
    auto it = interventii.find(cale);
    if (it == interventii.end() || it->second.empty()) return std::nullopt;
    // Copied before the count goes down. With a count of 2, the first request leaves 1 and the
    // second brings it to 0 and removes the entry, so the next intervention on the path takes its
    // turn.
    Interventie i = it->second.front();
    if (--it->second.front().deCateOri <= 0) it->second.pop_front();
    return i;
}

// Waits for `cat`, or less when the service stops; false when it stopped.
bool Serviciu::Stare::Doarme(milliseconds cat) {
    std::unique_lock<std::mutex> l(m);
    // `cv` is also notified for new requests and commands; the condition sends those wake-ups back
    // to sleep.
    return !cv.wait_for(l, cat, [&] { return oprit; });
}

void Serviciu::Stare::Termina(std::size_t i, int status) {
    std::function<void(const Cerere&)> o;
    Cerere c;
    {
        std::lock_guard<std::mutex> l(m);
        cereri[i].status = status;
        c = cereri[i];
        // The observer gets a copy and runs after the lock is released, so it can call methods of
        // the service that lock `m`.
        o = observator;
        cv.notify_all();
    }
    if (o) o(c);
}

void Serviciu::Stare::Serveste(const httplib::Request& req, httplib::Response& res) {
    std::size_t i = Noteaza(req);
    if (Defect(req, res, i)) return;
    auto interventie = IaInterventia(req.path);
    // A delay combines with what follows: after it the connection may be cut, a set status sent,
    // or the normal answer given when the intervention has neither.
    if (interventie && interventie->intarziere.count() > 0) Doarme(interventie->intarziere);
    if (interventie && interventie->inchide) {
        TaieConexiunea(req);
        Termina(i, 0);
        return;
    }
    // Interventions come before the key check, so they also hit requests with a wrong key.
    if (interventie && interventie->status != 0) {
        res.status = interventie->status;
        res.set_content(interventie->corp, "application/json");
        if (!interventie->reiaDupa.empty()) res.set_header("Retry-After", interventie->reiaDupa);
    } else if (req.get_header_value("Authorization") != "Bearer " + optiuni.cheie) {
        res.status = 401;
        res.set_content(Mesaj("cheie necunoscuta"), "application/json");
    } else {
        Protocol(req, res);
    }
    Termina(i, res.status);
}

void Serviciu::Stare::Protocol(const httplib::Request& req, httplib::Response& res) {
    const std::string& p = req.path;
    const bool post = req.method == "POST";
    // The default for every branch; the handlers change it only for another outcome.
    res.status = 200;
    if (post && p == "/archicad/salut") {
        Salut(res);
    } else if (!post && p == "/archicad/asteapta") {
        Asteapta(req, res);
    } else if (post && p == "/archicad/raspuns") {
        NoteazaRaspunsul(req.body);
        res.set_content("{}", "application/json");
    } else if (post && p == "/archicad/actualizeaza") {
        Actualizeaza(req, res);
    } else if (post && (p == "/archicad/eroare" || p == "/archicad/la-revedere")) {
        res.set_content("{}", "application/json");
    } else if (CaiCunoscute.count(p)) {
        Fix(req, res);
    } else {
        res.status = 404;
        res.set_content(Mesaj("cale necunoscuta"), "application/json");
    }
}

void Serviciu::Stare::Salut(httplib::Response& res) {
    std::lock_guard<std::mutex> l(m);
    // Sessions are numbered from 1. Earlier ones stay known, so a poll still held for them ends
    // with 204 rather than 404.
    ultimaSesiune = "sesiune-" + std::to_string(++numarator);
    sesiuni.insert(ultimaSesiune);
    res.set_content(Json([&](Scriitor& w) {
                        Text(w, "sesiune", ultimaSesiune);
                        if (!dosar.empty()) Text(w, "dosar", dosar);
                        if (!actualizare.empty()) Brut(w, "actualizare", actualizare);
                    }),
                    "application/json");
}

void Serviciu::Stare::Asteapta(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> l(m);
    // This is also how a client learns that UitaSesiunile has dropped its session.
    if (!sesiuni.count(req.get_param_value("sesiune"))) {
        res.status = 404;
        res.set_content(Mesaj("sesiune necunoscuta"), "application/json");
        return;
    }
    // The wait releases `m`, so other requests are served meanwhile. It ends at a new command, a
    // stop or the time limit.
    cv.wait_for(l, optiuni.asteptare, [&] { return oprit || !coada.empty(); });
    // A poll held for a session that a newer hello has replaced belongs to a connection the add-on
    // has already let go: it must not take a command the new session would never see.
    if (coada.empty() || req.get_param_value("sesiune") != ultimaSesiune) {
        res.status = 204;
        return;
    }
    // The command leaves the queue and is counted under the same lock, so two polls cannot take
    // the same one and AsteaptaToateRaspunsurile sees both changes together.
    Comanda c = std::move(coada.front());
    coada.pop_front();
    ++trimise;
    ++numarat.livrari[c.id];
    if (haos && static_cast<int>(zar() % 1000) < haos->dublura) {
        // A copy goes back to the front, since `c` is still needed for the answer below.
        coada.push_front(c);  // the same id again at the next poll
        ++numarat.defecte["dublura"];
    }
    res.set_content(Json([&](Scriitor& w) {
                        w.Key("comanda");
                        w.StartObject();
                        Text(w, "id", c.id);
                        Text(w, "fel", c.fel);
                        if (!c.parametri.empty()) Brut(w, "parametri", c.parametri);  // empty: left out
                        w.EndObject();
                    }),
                    "application/json");
}

// The project notice, or the folder chosen in the palette ("dosar_ales", taken as the account's folder).
void Serviciu::Stare::Actualizeaza(const httplib::Request& req, httplib::Response& res) {
    rapidjson::Document d;
    d.Parse(req.body.data(), req.body.size());
    std::lock_guard<std::mutex> l(m);
    // A body that is not JSON or lacks the member changes nothing and still gets the current
    // folder.
    if (!d.HasParseError() && d.IsObject() && d.HasMember("dosar_ales") && d["dosar_ales"].IsString())
        dosar = d["dosar_ales"].GetString();
    res.set_content(Json([&](Scriitor& w) {
                        if (!dosar.empty()) Text(w, "dosar", dosar);
                    }),
                    "application/json");
}

// Transfers, the update download and the chat token: a standing answer when one is set, otherwise a
// plausible one (a template upload answers its digest and is kept for the download).
void Serviciu::Stare::Fix(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> l(m);
    // A standing answer is matched by path alone, so it replaces the defaults below for both
    // methods.
    auto f = fixe.find(req.path);
    if (f != fixe.end()) {
        res.status = f->second.first;
        res.set_content(f->second.second, "application/json");
    } else if (req.path == "/archicad/sablon-tpl" && req.method == "POST") {
        sablon = req.body;
        res.set_content(Json([&](Scriitor& w) { Text(w, "sha256", Sha256(req.body)); }), "application/json");
    } else if (req.path == "/archicad/sablon-tpl") {
        // 404 until a template has been uploaded; afterwards the same bytes are returned, so the
        // digest given at upload matches them.
        res.status = sablon.empty() ? 404 : 200;
        res.set_content(sablon, "application/octet-stream");
    } else if (req.path == "/archicad/plansa" && req.method == "POST") {
        // Uploads are numbered from 1 in the order they arrive.
        res.set_content("{\"document\":" + std::to_string(++documente) + "}", "application/json");
    } else if (req.path == "/archicad/jeton-asistent") {
        res.set_content(R"({"jeton":"jeton-de-proba","expira_s":900})", "application/json");
    } else if (req.path == "/archicad/actualizare" && !pachet.empty() && sesiuni.count(req.get_param_value("sesiune"))) {
        res.set_content(pachet, "application/octet-stream");
    } else if (req.path == "/archicad/actualizare") {
        res.status = 404;
        res.set_content(Mesaj("nicio actualizare"), "application/json");
    } else {
        res.set_content("{}", "application/json");
    }
}

Serviciu::Serviciu(Optiuni optiuni) : stare(std::make_unique<Stare>()) {
    Stare& s = *stare;
    s.optiuni = std::move(optiuni);
    if (s.optiuni.tls) {
        s.certificat = certificate::Fa();
        // Without a certificate there is no server and the port stays 0, which callers read as a
        // failed start.
        if (!s.certificat->certificat || s.certificat->autoritate.empty()) return;
        s.server = std::make_unique<httplib::SSLServer>(s.certificat->certificat.get(), s.certificat->cheie.get());
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    // A held poll occupies its thread for the whole wait, so several are needed for other requests
    // to be answered meanwhile. The library takes ownership of the pool.
    s.srv().new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection: a client re-sends a request whose reused connection closed unanswered,
    // which would hide a dropped connection from it.
    if (!s.optiuni.pastreazaConexiunea) {
        s.srv().set_keep_alive_max_count(1);
    } else {
        s.srv().set_keep_alive_max_count(1000);
        s.srv().set_keep_alive_timeout(30);
    }
    // An answer's parts go out at once, as a real service's do: on a kept connection the small
    // writes would otherwise wait for the client's delayed acknowledgement (some 40 ms each).
    s.srv().set_tcp_nodelay(true);
    auto h = [&s](const httplib::Request& req, httplib::Response& res) { s.Serveste(req, res); };
    // One handler for all paths, so that unknown ones are recorded and can be spoiled as well.
    s.srv().Get(".*", h);
    s.srv().Post(".*", h);
    // With port 0 the library picks a free one. A failure gives 0 or a negative number, and both
    // end as 0 below.
    s.port = s.optiuni.port == 0 ? s.srv().bind_to_any_port("127.0.0.1")
                                 : (s.srv().bind_to_port("127.0.0.1", s.optiuni.port) ? s.optiuni.port : 0);
    if (s.port <= 0) {
        s.port = 0;
        return;
    }
    // Started last, once the options and handlers are in place, because requests can arrive from
    // here on.
    s.fir = std::thread([&s] { s.srv().listen_after_bind(); });
    // A stop that comes before the accept loop has begun would be lost; the loop marks its start at once.
    while (!s.srv().is_running()) std::this_thread::yield();
}

// Stopping twice does no harm when the owner has already called Opreste: the thread is no longer
// joinable.
Serviciu::~Serviciu() { Opreste(); }

int Serviciu::Port() const { return stare->port; }

std::string Serviciu::Adresa() const {
    return (stare->optiuni.tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(stare->port);
}

// The path of the certificate a client must trust; empty without TLS.
std::string Serviciu::Autoritate() const { return stare->certificat ? stare->certificat->autoritate : std::string(); }

const std::string& Serviciu::Cheie() const { return stare->optiuni.cheie; }

void Serviciu::Opreste() {
    {
        // The flag goes first and wakes the held polls and delays; otherwise the join below would
        // wait for them to run out. The lock is dropped before the join because those handlers
        // need it to finish.
        std::lock_guard<std::mutex> l(stare->m);
        stare->oprit = true;
        stare->cv.notify_all();
    }
    // There is no server when the TLS setup failed.
    if (!stare->server) return;
    stare->srv().stop();
    if (stare->fir.joinable()) stare->fir.join();
}

void Serviciu::AsteaptaOprirea() {
    std::unique_lock<std::mutex> l(stare->m);
    stare->cv.wait(l, [&] { return stare->oprit; });
}

void Serviciu::AdaugaComanda(Comanda comanda) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->coada.push_back(std::move(comanda));
    stare->cv.notify_all();
}

void Serviciu::Intervine(const std::string& cale, Interventie interventie) {
    std::lock_guard<std::mutex> l(stare->m);
    // A count of 0 or less is dropped here, because IaInterventia would otherwise still use the
    // entry once.
    if (interventie.deCateOri > 0) stare->interventii[cale].push_back(std::move(interventie));
}

// A status of 0 means no answer of its own, so the request would get the normal one.
void Serviciu::Raspunde(const std::string& cale, int status, std::string corp, int deCateOri) {
    Interventie i;
    i.status = status;
    i.corp = std::move(corp);
    i.deCateOri = deCateOri;
    Intervine(cale, std::move(i));
}

void Serviciu::Intarzie(const std::string& cale, milliseconds cat, int deCateOri) {
    Interventie i;
    i.intarziere = cat;
    i.deCateOri = deCateOri;
    Intervine(cale, std::move(i));
}

void Serviciu::Inchide(const std::string& cale, int deCateOri) {
    Interventie i;
    i.inchide = true;
    i.deCateOri = deCateOri;
    Intervine(cale, std::move(i));
}

// Read only by Fix, so it works for the paths in CaiCunoscute and only after the key has been
// accepted. A second call for a path replaces the first.
void Serviciu::RaspunsFix(const std::string& cale, int status, std::string corp) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->fixe[cale] = {status, std::move(corp)};
}

void Serviciu::SeteazaDosar(std::string dosar) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->dosar = std::move(dosar);
}

// Copied into the hello as raw JSON, so the text must be valid; an empty one leaves the offer out.
void Serviciu::SeteazaActualizare(std::string ofertaJson) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->actualizare = std::move(ofertaJson);
}

void Serviciu::SeteazaPachet(std::string octeti) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->pachet = std::move(octeti);
}

// The next poll with an old session gets 404 and the client has to say hello again. The numbering
// goes on, so old ids do not return.
void Serviciu::UitaSesiunile() {
    std::lock_guard<std::mutex> l(stare->m);
    stare->sesiuni.clear();
}

void Serviciu::SeteazaHaos(Haos haos) {
    std::lock_guard<std::mutex> l(stare->m);
    // Reseeding makes the draws repeat for the same seed, as long as the requests arrive in the
    // same order.
    stare->zar.seed(haos.seed);
    stare->haos = haos;
}

Numaratoare Serviciu::Numarat() const {
    std::lock_guard<std::mutex> l(stare->m);
    return stare->numarat;
}

std::string Serviciu::Sesiune() const {
    std::lock_guard<std::mutex> l(stare->m);
    return stare->ultimaSesiune;
}

std::vector<Cerere> Serviciu::Cereri(const std::string& cale) const {
    std::lock_guard<std::mutex> l(stare->m);
    std::vector<Cerere> v;
    // An empty path selects every record. Copies are returned, so a status set later does not
    // appear in them.
    std::copy_if(stare->cereri.begin(), stare->cereri.end(), std::back_inserter(v),
                 [&](const Cerere& c) { return cale.empty() || c.cale == cale; });
    return v;
}

std::size_t Serviciu::ComenziNetrimise() const {
    std::lock_guard<std::mutex> l(stare->m);
    return stare->coada.size();
}

std::optional<std::string> Serviciu::Raspunsul(const std::string& idComanda) const {
    std::lock_guard<std::mutex> l(stare->m);
    auto r = stare->raspunsuri.find(idComanda);
    return r == stare->raspunsuri.end() ? std::nullopt : std::optional<std::string>(r->second);
}

std::optional<std::string> Serviciu::AsteaptaRaspunsul(const std::string& idComanda, milliseconds limita) {
    std::unique_lock<std::mutex> l(stare->m);
    // Returns at once if the answer came before the call. At the time limit the search below finds
    // nothing and gives nullopt.
    stare->cv.wait_for(l, limita, [&] { return stare->raspunsuri.count(idComanda) > 0; });
    auto r = stare->raspunsuri.find(idComanda);
    return r == stare->raspunsuri.end() ? std::nullopt : std::optional<std::string>(r->second);
}

bool Serviciu::AsteaptaCereri(const std::string& cale, std::size_t n, milliseconds limita) {
    std::unique_lock<std::mutex> l(stare->m);
    return stare->cv.wait_for(l, limita, [&] {
        // Counts requests already recorded as well as new ones, so `n` is a total and not the
        // number still to come.
        return static_cast<std::size_t>(std::count_if(stare->cereri.begin(), stare->cereri.end(),
                                                      [&](const Cerere& c) { return c.cale == cale; })) >= n;
    });
}

bool Serviciu::AsteaptaToateRaspunsurile(milliseconds limita) {
    std::unique_lock<std::mutex> l(stare->m);
    return stare->cv.wait_for(l, limita, [&] {
        // An empty queue is not enough, since the last command may still be running: three
        // deliveries need three answered ids. With nothing queued or sent it returns at once, and
        // a stop gives false.
        return stare->oprit || (stare->coada.empty() && stare->raspunsuri.size() >= stare->trimise);
    }) && !stare->oprit;
}

void Serviciu::LaFiecareCerere(std::function<void(const Cerere&)> observator) {
    std::lock_guard<std::mutex> l(stare->m);
    stare->observator = std::move(observator);
}

bool CitesteComenzi(const std::string& cale, std::vector<Comanda>& comenzi, std::string& eroare) {
    std::ifstream in(cale, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    // A file that cannot be opened leaves the stream failed without reaching its end, which tells
    // it apart from one read to the end. The first error found is the one kept.
    if (!in.good() && !in.eof()) eroare = "nu pot citi " + cale;
    if (eroare.empty() && (d.HasParseError() || !d.IsArray())) eroare = cale + ": trebuie un tablou JSON de comenzi";
    if (!eroare.empty()) return false;
    for (const auto& v : d.GetArray()) {
        if (!v.IsObject() || !v.HasMember("fel") || !v["fel"].IsString()) {
            // Commands read before the faulty one are already in `comenzi`, so the caller should
            // not use the list after a false.
            eroare = cale + ": fiecare comanda are \"fel\"";
            return false;
        }
        Comanda c;
        c.fel = v["fel"].GetString();
        // A command without an id is named after its place: the third one in a list that began
        // empty gets "c3".
        c.id = v.HasMember("id") && v["id"].IsString() ? v["id"].GetString() : "c" + std::to_string(comenzi.size() + 1);
        // The object is written back as compact text for Asteapta to insert as it is. Anything
        // other than an object leaves `parametri` empty, and the member is then not sent.
        if (v.HasMember("parametri") && v["parametri"].IsObject()) {
            rapidjson::StringBuffer b;
            Scriitor w(b);
            v["parametri"].Accept(w);
            c.parametri = b.GetString();
        }
        comenzi.push_back(std::move(c));
    }
    return true;
}

}  // namespace serviciu
