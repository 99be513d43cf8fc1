/*
 * Keeps one background thread connected to the service: it says hello, long-polls for commands,
 * has each new one run and posts the answer. Porneste starts the thread on Bucla, whose Drum goes
 * pass by pass: a hello while it has no session, otherwise project news, error reports and one
 * poll. A command goes through ExecutaComanda to PeFirulPrincipal, which fills the single slot
 * `cerere` and waits while the main thread empties it in ExecutaCerereaInAsteptare. The shared
 * texts and the slot are guarded by `lacat`, and `semnal` wakes the waits when a request ends or a
 * stop is asked. Opreste must join the thread before Porneste can start another.
 */
#include "Legatura.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>
#include <typeinfo>

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Actualizare.hpp"
#include "Cheie.hpp"
#include "Comenzi/Comenzi.hpp"
#include "Raspuns/Eroare.hpp"
#include "Proiect.hpp"
#include "Dosar.hpp"
#include "Intrare.hpp"
#include "Jurnal.hpp"
#include "Platforma.hpp"
#include "Raspuns/Raspuns.hpp"

namespace legatura {

// Not recursive: Copie, SeteazaStare, DosarDinRaspuns and Revendica take it themselves, so they
// must be called without it. Requests to the service are made with it released.
std::mutex lacat;
// Notified when a request is finished and when a stop is asked. One condition serves several kinds
// of wait, so each waiter checks its own condition again after waking.
std::condition_variable semnal;
// Atomic because the loop also reads it without `lacat`, between requests.
std::atomic<bool> opreste{false};
std::atomic<bool> laRevedereLaIesire{false};

namespace {

constexpr const char* kAdresaImplicita = "https://api.velto.ai";
constexpr const char* kNumeServiciu = "Velto-ai";
constexpr const char* kIdClient = "VELTO-Archicad-AddOn";

// State shared by the main thread and the connection thread, all under `lacat`.
std::string stare = "neconectat";
// Being joinable is the "already started" mark. It stays joinable even after Bucla has returned by
// itself, until Opreste joins it.
std::thread fir;  // main thread only
std::string motivLaRevedere;
http::Client* clientul = nullptr;
std::string versiuneArchicad;
std::string proiectCurent;
std::string amprentaCurenta;
std::string caleCurenta;
std::string dosarProjectInfo;
std::string dosarServer;
std::string sesiuneComuna;
bool proiectSchimbat = false;

// The hand-off.
Cerere cerere;
// True from the moment a request is put in the slot until its waiter takes the answer or gives up;
// the waiter's side clears it.
bool areCerere = false;
// Starts at 1, so the initial 0 of `idInLucru` matches no request handed over.
std::int64_t urmatorulId = 1;
// The request the main thread took last. It is not reset afterwards, so it means something only
// when compared with `cerere.id`.
std::int64_t idInLucru = 0;

// A factor up to 1 from a test's environment variable; 1 when unset or out of range.
double Scara(const char* variabila) {
    std::string t = platforma::Mediu(variabila);
    // atof gives 0 for a text that is no number, which the range check turns into 1. So "0.1"
    // gives 0.1, while "abc", "-2" and "5" give 1.
    double v = t.empty() ? 1.0 : std::atof(t.c_str());
    return v > 0 && v <= 1 ? v : 1.0;
}

// Tests shorten every wait of the connection with VELTO_PROBA_SCARA_TIMP.
double ScaraTimpului() {
    // Read once per process; changing the variable later has no effect.
    static const double scara = Scara("VELTO_PROBA_SCARA_TIMP");
    return scara;
}

// The soak harness shortens the time-outs of the connection's requests with VELTO_PROBA_SCARA_HTTP.
double ScaraHttp() {
    static const double scara = Scara("VELTO_PROBA_SCARA_HTTP");
    return scara;
}

// A deadline on the steady clock, so setting the computer's clock does not move it. With a scale
// of 0.1, 2 seconds become 2 * 0.1 * 1e6 = 200000 microseconds.
std::chrono::steady_clock::time_point Termen(double secunde) {
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(static_cast<std::int64_t>(secunde * ScaraTimpului() * 1e6));
}

bool CuProba() { return !platforma::Mediu("VELTO_SERVER").empty(); }

// Two lower-case digits per byte, high half first: 0xA3 gives "a3".
std::string Hex(const unsigned char* d, std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(kHex[d[i] >> 4]);
        s.push_back(kHex[d[i] & 15]);
    }
    return s;
}

// The same project file gives the same fingerprint whatever the case of its path and its separators.
std::string Amprenta(const std::string& cale) {
    // An empty path, or a hash that fails, gives an empty fingerprint; otherwise it has 64 hex
    // digits.
    if (cale.empty()) return {};
    std::string t = cale;
    // "C:/Lucru/A.pln" and "c:\lucru\a.pln" both become the second form before hashing. Just A-Z
    // are folded; the bytes of other letters stay as they are.
    for (char& c : t) {
        if (c == '/') c = '\\';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    unsigned char rezumat[32];
    if (!platforma::Sha256(t.data(), t.size(), rezumat)) return {};
    return Hex(rezumat, sizeof rezumat);
}

// Takes the field by reference so that the copy itself is made under `lacat`; passing it by value
// would read it before the lock.
std::string Copie(const std::string& camp) {
    std::lock_guard<std::mutex> g(lacat);
    return camp;
}

}  // namespace

// ---- state, start and stop ----

std::string Stare() { return Copie(stare); }
std::string Sesiune() { return Copie(sesiuneComuna); }
std::string Dosar() { return Copie(dosarServer); }
std::string CaleaProiectului() { return Copie(caleCurenta); }

// An unchanged text returns early, so a retry that fails the same way adds no line to the log. The
// lock is released before the log is written.
void SeteazaStare(const std::string& text) {
    {
        std::lock_guard<std::mutex> g(lacat);
        if (stare == text) return;
        stare = text;
    }
    jurnal::Scrie("stare: " + text);
}

// An address from the environment longer than 510 bytes is ignored and the default is used.
std::wstring AdresaServerului() {
    std::string env = platforma::Mediu("VELTO_SERVER");
    if (!env.empty() && env.size() <= 510) return platforma::Lat(env);
    return platforma::Lat(kAdresaImplicita);
}

std::wstring Adresa() { return AdresaServerului(); }

namespace {
// The stored key never travels over plain http; only the test key of a test service does.
std::string CheiaDeTrimis(const std::wstring& adresa, std::string k) {
    std::string schema = platforma::Ingust(adresa.substr(0, 7));
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (schema != "http://") return k;
    std::string proba = platforma::Mediu("VELTO_CHEIE_PROBA");
    // Over plain http the key must equal the non-empty test key and a test server must be set;
    // otherwise the result is empty, which callers treat as having no key to send.
    bool deProba = CuProba() && !proba.empty() && proba.size() <= 254 && k == proba;
    return deProba ? k : std::string();
}
}  // namespace

std::string CheiaPentru(const std::wstring& adresa) { return CheiaDeTrimis(adresa, cheie::Citeste()); }

// The project is read before the lock is taken, then all fields change together, so a reader under
// `lacat` never sees the name of one project with the path of another.
void CitesteProiectul() {
    std::string nume = proiect::NumeleProiectului();
    std::string cale = proiect::CaleaProiectului();
    std::string amprenta = Amprenta(cale);
    std::string dosar = dosar::Citeste();
    std::lock_guard<std::mutex> g(lacat);
    // The folder the service named belongs to the previous project, so it is forgotten when the
    // fingerprint changes; the next answer brings the new one.
    if (amprenta != amprentaCurenta) dosarServer.clear();
    proiectCurent = nume;
    amprentaCurenta = amprenta;
    caleCurenta = cale;
    dosarProjectInfo = dosar;
}

// Does not talk to the service itself: it leaves a flag that AnuntaProiectul finds on its next
// pass. A change made during a long poll is therefore announced after that poll returns.
void ProiectSchimbat() {
    CitesteProiectul();
    std::string nume;
    {
        std::lock_guard<std::mutex> g(lacat);
        nume = proiectCurent;
        proiectSchimbat = true;
    }
    jurnal::Scrie("proiect: " + (nume.empty() ? std::string("(niciunul)") : nume));
}

namespace {

// A failure here is logged and reported but does not stop the start; the hello then carries
// whatever values the fields already had.
void CitesteVersiuneaSiProiectul() {
    try {
        std::string info = comenzi::Executa("_info", "{}");
        {
            std::lock_guard<std::mutex> g(lacat);
            versiuneArchicad = CampText(info, "versiune_archicad");
        }
        CitesteProiectul();
    } catch (const std::exception& e) {
        jurnal::Eroare("porneste._info", typeid(e).name(), e.what(), "");
    } catch (...) {
        jurnal::Eroare("porneste._info", "exceptie necunoscuta", "datele pentru salut", "");
    }
}

}  // namespace

void Porneste() {
    if (fir.joinable()) return;
    std::string citita = cheie::Citeste();
    if (citita.empty()) {
        SeteazaStare("neconectat: lipseste cheia (meniul VELTO > Conectare)");
        return;
    }
    std::wstring adresa = AdresaServerului();
    // Checked apart from the missing key so that the user sees the real reason: a key exists, but
    // the address is not encrypted.
    std::string k = CheiaDeTrimis(adresa, citita);
    if (k.empty()) {
        SeteazaStare("neconectat: adresa " + platforma::Ingust(adresa) +
                     " nu e criptata (http); cheia din Keychain se trimite doar prin https");
        return;
    }
    // Both flags must be cleared before the thread exists; left from an earlier stop, `opreste`
    // would end the new loop at once.
    opreste = false;
    laRevedereLaIesire = false;
    // Done before the thread starts, so the first hello already has the version and the project.
    CitesteVersiuneaSiProiectul();
    SeteazaStare("se conecteaza...");
    fir = std::thread(Bucla, k);
}

// The order matters: the reason and the goodbye flag are stored before `opreste`, because the
// thread may leave its loop and read them as soon as it sees the stop.
void Opreste(bool laRevedere, const std::string& motiv) {
    if (!fir.joinable()) return;
    {
        std::lock_guard<std::mutex> g(lacat);
        motivLaRevedere = motiv;
    }
    laRevedereLaIesire = laRevedere;
    opreste = true;
    {
        // Besides protecting the pointer, this lock closes a gap: a waiter that saw `opreste`
        // false under `lacat` is already waiting by the time the lock is ours, so the notification
        // below cannot be missed.
        std::lock_guard<std::mutex> g(lacat);
        if (clientul != nullptr) clientul->Anuleaza();
    }
    semnal.notify_all();
    // Blocks the main thread, which cannot serve the slot meanwhile. It ends because
    // PeFirulPrincipal leaves its wait on `opreste`, even for a claimed request.
    fir.join();
    SeteazaStare(motiv == "dezactivat" ? "DEZACTIVAT din meniul VELTO: AI-ul nu vede si nu schimba acest Archicad"
                                       : "deconectat");
}

// Returns true when a stop was asked. The deadline is fixed once, so being woken for something
// else does not lengthen the sleep.
bool Doarme(int secunde) {
    std::unique_lock<std::mutex> g(lacat);
    auto pana = Termen(secunde);
    for (;;) {
        if (opreste) return true;
        if (semnal.wait_until(g, pana) == std::cv_status::timeout) return opreste;
    }
}

// ---- protocol texts ----

std::string SirJson(const std::string& text) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    raspuns::Sir(w, text);
    return std::string(b.GetString(), b.GetSize());
}

std::string CampText(const std::string& json, const char* nume) {
    // Must come before the parse: this parser mode is recursive, and a very deep text could
    // exhaust the stack.
    if (intrare::PreaAdanc(json)) return {};
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    return d.HasParseError() ? std::string() : raspuns::TextIntreg(d, nume);
}

// An empty folder is a value like any other: it replaces the old one and is logged as not linked.
// An unchanged folder leaves no line in the log.
void DosarDinRaspuns(const std::string& corp) {
    std::string dosar = CampText(corp, "dosar");
    {
        std::lock_guard<std::mutex> g(lacat);
        if (dosar == dosarServer) return;
        dosarServer = dosar;
    }
    jurnal::Scrie("dosar dupa server: " + (dosar.empty() ? std::string("(nelegat)") : dosar));
}

// Prefers the service's own message; without one the user sees, for example, "HTTP 403".
std::string MotivRefuz(const http::Raspuns& r) {
    std::string mesaj = CampText(r.corp, "mesaj");
    return mesaj.empty() ? "HTTP " + std::to_string(r.status) : mesaj;
}

// Percent-encodes byte by byte: "a b" gives "a%20b", and a letter of two UTF-8 bytes gives two
// groups. The unsigned char keeps `c >> 4` between 0 and 15 for bytes above 127.
std::wstring CodUrl(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring r;
    for (unsigned char c : text) {
        bool pastreaza = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (pastreaza) {
            r.push_back(static_cast<wchar_t>(c));
        } else {
            r.push_back(L'%');
            r.push_back(static_cast<wchar_t>(kHex[c >> 4]));
            r.push_back(static_cast<wchar_t>(kHex[c & 15]));
        }
    }
    return r;
}

std::string Instanta() {
    // Made on the first call and kept for the life of the process, so every hello, after a
    // reconnection too, carries the same id.
    static const std::string v = platforma::IdNou();
    return v;
}

// Also hands back the key "project|fingerprint" of what was sent, which AnuntaProiectul later
// compares with the current project.
std::string CorpSalut(std::string* cheieProiect) {
    std::string proiect;
    std::string amprenta;
    std::string dosar;
    std::string versiune;
    {
        std::lock_guard<std::mutex> g(lacat);
        proiect = proiectCurent;
        amprenta = amprentaCurenta;
        dosar = dosarProjectInfo;
        versiune = versiuneArchicad;
        // The hello carries the project, so an older change needs no announcement. Cleared under
        // the same lock as the copies: a change that comes later sets it again.
        proiectSchimbat = false;
    }
    if (cheieProiect != nullptr) *cheieProiect = proiect + "|" + amprenta;
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Text(w, "instanta", Instanta());
        raspuns::Text(w, "proiect", proiect);
        raspuns::Text(w, "amprenta", amprenta);
        raspuns::Text(w, "dosar_proiect", dosar);
        raspuns::Text(w, "calculator", platforma::NumeCalculator());
        raspuns::Text(w, "versiune_archicad", versiune);
        raspuns::Text(w, "versiune_addon", VersiuneAddOn);
        raspuns::Text(w, "platforma", "mac");
    });
}

// Takes the leading digits: "27.1.0" gives 27, an empty text or "v27" gives 0. The limit is tested
// before each multiplication, so the value reaches at most 100000 * 10 + 9 and cannot overflow.
int MajorArchicad() {
    const std::string v = Copie(versiuneArchicad);
    int major = 0;
    for (char c : v) {
        if (c < '0' || c > '9' || major > 100000) break;
        major = major * 10 + (c - '0');
    }
    return major;
}

void PastreazaSesiunea(const std::string& id) {
    std::lock_guard<std::mutex> g(lacat);
    sesiuneComuna = id;
}

// ---- a long poll's answer ----

namespace {

// Finds "comanda"."id" and "fel" in a body that does not parse or nests too deeply, reading it
// without recursion up to where it breaks.
struct CautaId : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CautaId> {
    // For {"comanda":{"id":"7"}} the outer object is depth 1, where the key "comanda" is noted;
    // the inner one is depth 2, where "id" is noted and "7" is taken. Anything deeper, such as an
    // "id" inside the parameters, is passed over.
    int adancime = 0;
    bool inComanda = false;
    std::string cheieSus, cheieComanda, id, fel;

    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (adancime == 1) cheieSus.assign(s, n);
        else if (adancime == 2) cheieComanda.assign(s, n);
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (inComanda && adancime == 2 && cheieComanda == "id") id.assign(s, n);
        else if (inComanda && adancime == 2 && cheieComanda == "fel") fel.assign(s, n);
        return true;
    }
    bool StartObject() {
        if (++adancime == 2) inComanda = cheieSus == "comanda";
        return true;
    }
    bool StartArray() {
        // An array under "comanda" is no command, so strings in it must not be taken for an id.
        if (++adancime == 2) inComanda = false;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Sfarsit(); }
    bool EndArray(rapidjson::SizeType) { return Sfarsit(); }
    bool Sfarsit() {
        // Coming back from depth 3 to 2 is still inside the command; going from 2 to 1 leaves it.
        if (--adancime < 2) inComanda = false;
        return true;
    }
};

// Turns a body that cannot be used into a refusal the service can match to its command. If
// {"comanda":{"id":"7","fel":"x", is cut off there, the id was already read, so command 7 gets an
// error answer.
ComandaPrimita Respinsa(const std::string& corp, const std::string& motiv) {
    CautaId h;
    rapidjson::MemoryStream ms(corp.data(), corp.size());
    rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, h);
    ComandaPrimita r;
    // Without an id there is nothing to answer to, and an internal command gets no answer either;
    // both leave just a log line. A missing `fel` does not prevent the refusal.
    if (h.id.empty() || (!h.fel.empty() && h.fel[0] == '_')) {
        r.jurnal = "comanda: corp respins (" + motiv + "), fara id; nu s-a rulat nimic";
        return r;
    }
    r.comanda = true;
    r.id = h.id;
    r.fel = h.fel;
    r.refuz = "comanda respinsa: " + motiv + "; nu s-a facut nimic";
    r.jurnal = "comanda: corp respins (" + motiv + "), id " + intrare::Ecou(h.id) + "; raspund cu refuz";
    return r;
}

}  // namespace

// `comanda` stays false until every check has passed, so a result returned early is never run. A
// body that breaks or nests too deeply goes to Respinsa, which may still find an id to refuse.
ComandaPrimita CitesteComanda(const std::string& corp) {
    if (intrare::PreaAdanc(corp))
        return Respinsa(corp, "JSON imbricat prea adanc (peste " + std::to_string(intrare::AdancimeMaxima) + " de niveluri)");
    rapidjson::Document d;
    d.Parse<rapidjson::kParseIterativeFlag>(corp.c_str(), corp.size());
    if (d.HasParseError()) return Respinsa(corp, "JSON invalid la octetul " + std::to_string(d.GetErrorOffset()));
    ComandaPrimita r;
    const rapidjson::Value* c = raspuns::Membru(d, "comanda");
    if (c == nullptr || !c->IsObject()) {
        r.jurnal = "comanda: raspuns fara obiectul \"comanda\", ignorat (" + std::to_string(corp.size()) + " octeti)";
        return r;
    }
    // Missing parameters, or parameters that are no object, become an empty object, so a handler
    // gets JSON of an object in every case.
    r.parametri = "{}";
    if (const rapidjson::Value* p = raspuns::Membru(*c, "parametri"); p != nullptr && p->IsObject()) {
        rapidjson::StringBuffer b;
        raspuns::Scriitor w(b);
        // Writing a value out is recursive even though the parse above is not, so this too relies
        // on the depth check at the top.
        p->Accept(w);
        r.parametri.assign(b.GetString(), b.GetSize());
    }
    r.fel = raspuns::TextIntreg(*c, "fel");
    if (r.fel.empty() || r.fel[0] == '_') return r;  // internal commands never come from the service
    const rapidjson::Value* id = raspuns::Membru(*c, "id");
    // Not run, because its answer could not say which command it belongs to.
    if (id == nullptr || !id->IsString() || id->GetStringLength() == 0) {
        r.jurnal = "comanda " + intrare::Ecou(r.fel) + ": fara id text; nu s-a rulat";
        return r;
    }
    r.id = raspuns::TextIntreg(*c, "id");
    r.comanda = true;
    return r;
}

// ---- the loop ----

namespace {

// The answers of the recent commands of this connection, so that a command sent again (also after a
// new hello) is answered again with the same answer and not run again. Bounded in number and in bytes;
// an id whose answer was let go is still known, and is answered that it ran already.
class Recente {
public:
    // `pastrat` false means the command ran but its text was let go; `ok` and `id` remain.
    struct Raspuns {
        std::string id;
        bool ok = false;
        std::string text;  // the result when ok, otherwise the error
        bool pastrat = true;
    };
    // The pointer leads into the list and must be used before the next Tine, which may drop that
    // entry. Null means the id is not remembered.
    const Raspuns* Gaseste(const std::string& id) const {
        for (const Raspuns& r : lista)
            if (r.id == id) return &r;
        return nullptr;
    }
    void Tine(const std::string& id, bool ok, const std::string& text) {
        // A text above a quarter of the budget (4 MiB) is not kept at all, so one large result
        // cannot push out many small ones.
        const bool pastrat = text.size() <= kOcteti / 4;
        lista.push_back(Raspuns{id, ok, pastrat ? text : std::string(), pastrat});
        octeti += lista.back().text.size();
        // The 257th entry removes the oldest with its id; if that command came again, it would run
        // again.
        if (lista.size() > kNumar) {
            octeti -= lista.front().text.size();
            lista.pop_front();
        }
        // Lets go of texts from the oldest on until the total fits. Five texts of 4 MiB make 20
        // MiB, so the first is dropped and 16 MiB remain. The newest is never reached, being at
        // most 4 MiB itself.
        for (Raspuns& r : lista) {
            if (octeti <= kOcteti) break;
            octeti -= r.text.size();
            // Swapping with an empty string gives the memory back; clear() could keep the buffer.
            std::string().swap(r.text);
            r.pastrat = false;
        }
    }

private:
    static constexpr std::size_t kNumar = 256;
    // 16 MiB, or 16777216 bytes, of answer texts; the ids are not counted.
    static constexpr std::size_t kOcteti = 16u << 20;
    std::deque<Raspuns> lista;
    std::size_t octeti = 0;
};

// What one pass of the loop decided.
enum class Pas { Continua, Termina };

// The state of one connection, used by the connection thread. The client and the key are
// references to Bucla's own variables, and Bucla fills the fields by position, so their order
// matters. An empty `sesiune` means that the next pass says hello.
struct Drum {
    http::Client& client;
    const std::string& cheie;
    std::string adresa;
    std::string sesiune;
    std::string cheieProiect;
    int pauza = 2;
    // A poll succeeded since the last hello; until then the back-off keeps growing.
    bool asteptareReusita = false;
    Recente recente;

    http::Raspuns Cere(const wchar_t* metoda, const std::wstring& cale, const std::string& corp, unsigned long ms) {
        // Never below 50 ms: with a scale of 0.001, 30000 ms would shrink to 30 and is raised to
        // 50.
        return client.Cere(metoda, cale, corp, cheie, std::max(50ul, static_cast<unsigned long>(ms * ScaraHttp())));
    }

    static std::string Cauza(const http::Raspuns& r) {
        return r.status != 0 ? "HTTP " + std::to_string(r.status) : "retea, cod " + std::to_string(r.eroare);
    }

    // A fixed wait that a stop cuts short; unlike Inapoi it leaves the back-off as it is.
    bool AsteaptaOprirea(double secunde) {
        std::unique_lock<std::mutex> g(lacat);
        auto pana = Termen(secunde);
        while (!opreste)
            if (semnal.wait_until(g, pana) == std::cv_status::timeout) break;
        return opreste;
    }

    // Sleeps first, then doubles: the waits are 2, 4, 8, 16, 32 and then 60 seconds.
    void Inapoi() {
        Doarme(pauza);
        pauza = std::min(pauza * 2, 60);
    }

    Pas Salut() {
        http::Raspuns r = Cere(L"POST", L"/archicad/salut", CorpSalut(&cheieProiect), 30000);
        if (r.anulat || opreste) return Pas::Termina;
        // A session needs both status 200 and a non-empty id. A 200 without one falls to the last
        // branch and backs off like a network failure.
        std::string id = r.status == 200 ? CampText(r.corp, "sesiune") : std::string();
        if (!id.empty()) {
            sesiune = id;
            {
                std::lock_guard<std::mutex> g(lacat);
                sesiuneComuna = id;
            }
            DosarDinRaspuns(r.corp);
            SeteazaStare(CuProba() ? "conectat la " + adresa + " (proba)" : std::string("conectat la ") + kNumeServiciu);
            Actualizarea(r.corp);
            // The back-off is reset by a poll that succeeds, not here: a session that cannot be
            // used would otherwise make a hello every 2 s.
            asteptareReusita = false;
        } else if (r.status == 401 || r.status == 403) {
            SeteazaStare("cheia a fost refuzata: " + MotivRefuz(r));
            // The thread keeps the same key for its whole life, so quick retries would be of
            // little use; a stop still ends the wait at once.
            AsteaptaOprirea(300);
        } else if (r.status == 409) {
            SeteazaStare(MotivRefuz(r));
            AsteaptaOprirea(60);
        } else {
            SeteazaStare(std::string("fara legatura cu ") + kNumeServiciu + " (" + Cauza(r) + "); reincerc");
            Inapoi();
        }
        return Pas::Continua;
    }

    // Once per process the usage file notes this Archicad; then the offer of the hello, if any.
    void Actualizarea(const std::string& corp) {
        // Needs no lock: just the connection thread comes here, and the previous one is joined
        // before another starts.
        static bool folosireNotata = false;
        if (!folosireNotata) {
            actualizare::NoteazaFolosirea(MajorArchicad());
            folosireNotata = true;
        }
        actualizare::OfertaDeActualizare(client, cheie, &sesiune, corp);
    }

    void AnuntaProiectul() {
        std::string cheieNoua;
        std::string corp;
        {
            std::lock_guard<std::mutex> g(lacat);
            if (!proiectSchimbat) return;
            // Cleared together with taking the copies; a change that arrives during the post sets
            // it again and goes out on a later pass.
            proiectSchimbat = false;
            cheieNoua = proiectCurent + "|" + amprentaCurenta;
            // Runs under `lacat`, so it reads the fields directly; calling Copie here would
            // deadlock.
            corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
                raspuns::Text(w, "sesiune", sesiune);
                raspuns::Text(w, "proiect", proiectCurent);
                raspuns::Text(w, "amprenta", amprentaCurenta);
                raspuns::Text(w, "dosar_proiect", dosarProjectInfo);
            });
        }
        // Going from one project to another and back between two passes leaves the same key, and
        // nothing is posted.
        if (cheieNoua == cheieProiect) return;
        http::Raspuns r = Cere(L"POST", L"/archicad/actualizeaza", corp, 15000);
        if (r.status == 200) DosarDinRaspuns(r.corp);
        // Set whatever the answer was: a failed post is not repeated, and a new hello sends the
        // whole project again anyway.
        cheieProiect = cheieNoua;
    }

    // A report leaves the queue before it is posted, so one that fails is logged and lost, not
    // tried again. The stop is checked between reports.
    void TrimiteRapoartele() {
        jurnal::Raport raport;
        while (!opreste && jurnal::IaDeTrimis(&raport)) {
            std::string versiune = Copie(versiuneArchicad);
            std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
                raspuns::Text(w, "program", "archicad");
                raspuns::Text(w, "tip", raport.tip);
                raspuns::Text(w, "mesaj", raport.mesaj);
                raspuns::Text(w, "detalii", raport.detalii);
                raspuns::Text(w, "loc", raport.loc);
                raspuns::Text(w, "versiune", VersiuneAddOn);
                raspuns::Text(w, "versiune_program", versiune);
            });
            http::Raspuns r = Cere(L"POST", L"/archicad/eroare", corp, 15000);
            // Uses Scrie and not Eroare, which could queue a new report about the failure to send
            // one.
            if (r.status != 200) jurnal::Scrie("eroare netrimisa (" + std::to_string(r.status) + "): " + raport.loc);
        }
    }

    std::string CorpRaspuns(const std::string& id, bool ok, const std::string& rezultat, const std::string& eroare) const {
        return raspuns::Obiect([&](raspuns::Scriitor& w) {
            raspuns::Text(w, "sesiune", sesiune);
            raspuns::Text(w, "comanda", id);
            if (ok) {
                // The handler's JSON as it is; a text it echoed may hold invalid UTF-8.
                std::string curat = intrare::Utf8Curat(rezultat);
                w.Key("rezultat");
                // RawValue inserts the text without checking it, so a successful result must be
                // one complete JSON object; anything else would spoil the whole body.
                w.RawValue(curat.data(), curat.size(), rapidjson::kObjectType);
            } else {
                raspuns::Text(w, "eroare", intrare::Utf8Curat(eroare));
            }
        });
    }

    // Posts an answer and says in the log whether the service confirmed it. An answer that got no
    // status may or may not have arrived; it is never sent again (a post goes over a fresh connection,
    // so the transport does not repeat it either).
    std::string Posteaza(const std::string& corp) {
        http::Raspuns r = Cere(L"POST", L"/archicad/raspuns", corp, 30000);
        return r.status != 0 ? "trimis HTTP " + std::to_string(r.status) : "neconfirmat (" + Cauza(r) + ")";
    }

    void Raspunde(const std::string& id, const std::string& fel, const std::string& parametri) {
        std::uint64_t t0 = platforma::Ms();
        std::string rezultat;
        std::string eroare;
        bool ok = ExecutaComanda(fel, parametri, Transfer{&client, cheie, sesiune, id}, &rezultat, &eroare);
        // Remembered before it is posted: if the answer is lost and the command is sent again,
        // Repetata finds it and the work is not done twice.
        recente.Tine(id, ok, ok ? rezultat : eroare);
        std::string trimis = Posteaza(CorpRaspuns(id, ok, rezultat, eroare));
        // The time is taken after the post, so it covers both the run and the sending.
        jurnal::Scrie("comanda " + intrare::Ecou(fel) + ": " + (ok ? std::string("ok") : "eroare: " + eroare) + ", " +
                      std::to_string(platforma::Ms() - t0) + " ms, " + std::to_string(rezultat.size()) + " octeti, " + trimis);
    }

    // A command already answered: the same answer again (in the current session), nothing run.
    bool Repetata(const ComandaPrimita& c) {
        const Recente::Raspuns* r = recente.Gaseste(c.id);
        if (r == nullptr) return false;
        // When the text was let go, the answer is an error even if the command had succeeded,
        // since its result can no longer be given.
        std::string trimis =
            Posteaza(r->pastrat ? CorpRaspuns(c.id, r->ok, r->ok ? r->text : "", r->ok ? "" : r->text)
                                : CorpRaspuns(c.id, false, "", "comanda " + intrare::Ecou(c.id) + " a rulat deja; raspunsul ei nu mai e pastrat"));
        jurnal::Scrie("comanda " + intrare::Ecou(c.fel) + ": repetata (id " + intrare::Ecou(c.id) +
                      "), nu ruleaza din nou; raspunsul retrimis, " + trimis);
        return true;
    }

    void Comanda(const std::string& corp) {
        ComandaPrimita c = CitesteComanda(corp);
        if (!c.jurnal.empty()) jurnal::Scrie(c.jurnal);
        if (!c.comanda) return;
        if (!c.refuz.empty()) {
            // Nothing ran, so it is not remembered: the whole command may still come.
            Posteaza(CorpRaspuns(c.id, false, "", c.refuz));
            return;
        }
        if (!Repetata(c)) Raspunde(c.id, c.fel, c.parametri);
    }

    Pas Asteapta() {
        http::Raspuns r = Cere(L"GET", L"/archicad/asteapta?sesiune=" + CodUrl(sesiune), "", 40000);
        // Tested before the body is looked at, so a command that arrives together with a stop is
        // not started.
        if (r.anulat || opreste) return Pas::Termina;
        if (r.status == 200 || r.status == 204) {
            pauza = 2;
            asteptareReusita = true;
        }
        if (r.status == 404) {
            sesiune.clear();
            // When hellos succeed but each first poll gives 404, the waits grow 2, 4, 8 seconds;
            // after a poll that worked, the new hello is made at once.
            if (!asteptareReusita) Inapoi();  // a session that never served a poll: back off
        } else if (r.status == 204) {
        } else if (r.status == 200) {
            Comanda(r.corp);
        } else if (r.status == 401 || r.status == 403) {
            sesiune.clear();
            SeteazaStare("cheia a fost refuzata: " + MotivRefuz(r));
            AsteaptaOprirea(300);
        } else {
            SeteazaStare("legatura intrerupta (" + Cauza(r) + "); reincerc");
            // The session is given up after any other failure too, so the connection starts again
            // with a hello once the wait is over.
            sesiune.clear();
            Inapoi();
        }
        return Pas::Continua;
    }

    // News and reports go out before the poll because the poll may hold the thread for a long
    // time; whatever arrives meanwhile waits for the next pass.
    Pas Trecere() {
        if (sesiune.empty()) return Salut();
        AnuntaProiectul();
        TrimiteRapoartele();
        return Asteapta();
    }

    void LaRevedere() {
        if (!laRevedereLaIesire || sesiune.empty()) return;
        // Opreste has cancelled the client, so it must be made usable again before this last
        // request.
        client.Reactiveaza();
        std::string motiv = Copie(motivLaRevedere);
        std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
            raspuns::Text(w, "sesiune", sesiune);
            if (!motiv.empty()) raspuns::Text(w, "motiv", motiv);
        });
        // A short limit, because Opreste keeps the main thread waiting in its join until this
        // ends.
        Cere(L"POST", L"/archicad/la-revedere", corp, 3000);
    }
};

}  // namespace

void Bucla(std::string cheie) {
    http::Client client;
    {
        std::lock_guard<std::mutex> g(lacat);
        // Published under `lacat` so that Opreste can cancel a request in progress. Opreste sets
        // `opreste` before it looks for the pointer, so either it finds the client or the check
        // below sees the stop.
        clientul = &client;
        // A stop that came before the client was published must still cancel it.
        if (opreste) client.Anuleaza();
    }
    std::wstring adresa = AdresaServerului();
    jurnal::Scrie("porneste legatura spre " + platforma::Ingust(adresa) + ", add-on " + VersiuneAddOn);
    if (client.Configureaza(adresa, platforma::Lat(kIdClient))) {
        Drum b{client, cheie, platforma::Ingust(adresa), {}, {}, 2, false, {}};
        while (!opreste && b.Trecere() == Pas::Continua) {
        }
        b.LaRevedere();
    } else {
        SeteazaStare("adresa serverului e gresita: " + platforma::Ingust(adresa));
    }
    // The pointer is cleared under the lock while `client` still exists; being declared first, the
    // client is destroyed last, after the lock is released. Opreste can thus never cancel a
    // destroyed client.
    std::lock_guard<std::mutex> g(lacat);
    clientul = nullptr;
}

// ---- the hand-off ----

namespace {

// An error text quotes what it was given at most this long (a refusal may echo a parameter).
constexpr std::size_t kEroareMaxima = 4000;

// Runs a command's work; a failure becomes the command's error, and one that is no refusal is
// reported as well.
template <class Lucru>
bool Prinde(const std::string& nume, std::string* eroare, Lucru&& lucru) {
    try {
        // A step may also return false without throwing; it must then have filled `*eroare`
        // itself, and nothing is reported.
        return lucru();
    } catch (const raspuns::Eroare& e) {
        *eroare = intrare::Ecou(e.what(), kEroareMaxima);
    } catch (const std::exception& e) {
        *eroare = intrare::Ecou(e.what(), kEroareMaxima);
        jurnal::Eroare("comanda." + intrare::Ecou(nume), typeid(e).name(), *eroare, "");
    } catch (...) {
        *eroare = "eroare neasteptata in add-on";
        jurnal::Eroare("comanda." + intrare::Ecou(nume), "exceptie necunoscuta", *eroare, "");
    }
    return false;
}

// Runs the command's handler here.
bool Ruleaza(const std::string& nume, const std::string& parametri, std::string* rezultat, std::string* eroare) {
    // False comes just from an exception, and `*rezultat` is then left untouched.
    return Prinde(nume, eroare, [&] {
        *rezultat = comenzi::Executa(nume, parametri);
        return true;
    });
}

}  // namespace

// Called on the connection thread; on the main thread it would wait for itself. The slot holds one
// request, so calls must not overlap.
bool PeFirulPrincipal(const std::string& nume, const std::string& parametri, int secunde, std::string* rezultat,
                      std::string* eroare) {
    std::int64_t id = 0;
    {
        std::lock_guard<std::mutex> g(lacat);
        // A fresh object clears the marks of the previous request; a leftover `gata` would pass
        // the old answer off as the new one.
        cerere = Cerere{};
        id = urmatorulId++;
        cerere.id = id;
        cerere.nume = nume;
        cerere.parametri = parametri;
        areCerere = true;
    }
    // Asks for a later call from Archicad's event loop, and is made without `lacat` because the
    // main thread needs that lock to take the request.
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
    // The request may be finished before this wait begins, so the condition is tested first.
    // Without a claim the wait ends at the deadline; with one it goes on until the work is done or
    // a stop comes. The second look at the claim covers one made just as the time ran out.
    while (!opreste && !terminata()) {
        if (revendicata()) semnal.wait(g);
        else if (semnal.wait_until(g, pana) == std::cv_status::timeout && !revendicata()) break;
    }
    if (areCerere && cerere.id == id) {
        // Withdraws the request: if the main thread has not taken it, it finds nothing to run; if
        // it is running, Revendica now refuses and the late result is dropped.
        areCerere = false;
        // The slot lets go of its texts here: a command of many megabytes is not held until the next one.
        std::string().swap(cerere.parametri);
        // Looked at even after a time-out or a stop, so an outcome that arrived at the last moment
        // is still returned.
        if (cerere.gata) {
            *rezultat = std::move(cerere.rezultat);
            *eroare = std::move(cerere.eroare);
            cerere.rezultat = std::string();
            return cerere.ok;
        }
    }
    *eroare = opreste ? "add-on-ul se opreste" : "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)";
    return false;
}

// The main thread's half of the hand-off. The texts are copied, so the handler runs without
// `lacat` and PeFirulPrincipal can give up meanwhile.
void ExecutaCerereaInAsteptare() {
    std::int64_t id = 0;
    std::string nume;
    std::string parametri;
    {
        std::lock_guard<std::mutex> g(lacat);
        // The call may come after the waiter has given up; then there is nothing to do.
        if (!areCerere || cerere.gata) return;
        id = cerere.id;
        nume = cerere.nume;
        parametri = cerere.parametri;
        idInLucru = id;
    }
    std::string rezultat;
    std::string eroare;
    bool ok = Ruleaza(nume, parametri, &rezultat, &eroare);
    {
        std::lock_guard<std::mutex> g(lacat);
        // If request 5 timed out and request 6 now fills the slot, the late result of 5 must not
        // be stored as the answer to 6.
        if (areCerere && cerere.id == id) {
            cerere.rezultat = rezultat;
            cerere.eroare = eroare;
            cerere.ok = ok;
            cerere.gata = true;
        }
    }
    semnal.notify_all();
}

// Tells a running handler whether anyone still waits for it: false after a time-out, a stop or a
// newer request.
bool CerereaInCurs() {
    std::lock_guard<std::mutex> g(lacat);
    return areCerere && cerere.id == idInLucru && !cerere.gata && !opreste;
}

// To be called by a handler just before it changes something; on false it must change nothing,
// because the command has been given up. Decided under the same lock as the waiter's time-out, so
// either the claim is seen and waited for, or the withdrawal is seen here.
bool Revendica() {
    std::lock_guard<std::mutex> g(lacat);
    if (!areCerere || cerere.id != idInLucru || cerere.gata || opreste) return false;
    cerere.revendicata = true;
    return true;
}

// In seconds; a command that is not in the table gets the default.
int TermenPentru(const std::string& fel) {
    const comenzi::Comanda* c = comenzi::Gaseste(fel);
    return c != nullptr ? c->termen : comenzi::TermenImplicit;
}

namespace {

// A step of the connection.
bool Pasul(comenzi::Pas pas, const std::string& fel, const Transfer& t, const std::string& intrare, std::string* iesire,
           std::string* eroare) {
    return Prinde(fel, eroare, [&] { return pas(t, intrare, iesire, eroare); });
}

}  // namespace

// Up to three stages: `inainte` on the connection thread, the handler on the main thread, `dupa`
// on the connection thread again. Each stage's output is the next one's input, and the first
// failure ends the command with that stage's error.
bool ExecutaComanda(const std::string& fel, const std::string& parametri, const Transfer& t, std::string* rezultat,
                    std::string* eroare) {
    const comenzi::Comanda* c = comenzi::Gaseste(fel);
    std::string deTrimis = parametri;
    if (c != nullptr && c->inainte != nullptr) {
        std::string noi;
        if (!Pasul(c->inainte, fel, t, parametri, &noi, eroare)) return false;
        // Such a command is complete after its first step, so the main thread is not involved.
        if (c->PeFirulLegaturii()) {
            *rezultat = std::move(noi);
            return true;
        }
        deTrimis = std::move(noi);
    }
    // An unknown command takes this path too, with its parameters unchanged.
    if (c == nullptr || c->dupa == nullptr) return PeFirulPrincipal(fel, deTrimis, TermenPentru(fel), rezultat, eroare);
    std::string raspuns;
    if (!PeFirulPrincipal(fel, deTrimis, TermenPentru(fel), &raspuns, eroare)) return false;
    return Pasul(c->dupa, fel, t, raspuns, rezultat, eroare);
}

// Any doubt means no: a text nested too deeply, broken JSON, a missing field, or "true" and 1 in
// place of the literal true.
bool Permis(const std::string& json) {
    if (intrare::PreaAdanc(json)) return false;
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    const rapidjson::Value* p = d.HasParseError() ? nullptr : raspuns::Membru(d, "permis");
    return p != nullptr && p->IsTrue();
}

// ---- the chosen project folder ----

std::string DosarAles(const std::string& cod) {
    std::string sesiune = Sesiune();
    std::wstring adresa = AdresaServerului();
    std::string k = CheiaPentru(adresa);
    if (sesiune.empty() || k.empty()) return "add-on-ul nu e conectat la Velto-ai (meniul VELTO > Conectare)";
    // A client of its own, since the connection's client is in use by the other thread, often
    // inside a long poll.
    http::Client client;
    if (!client.Configureaza(adresa, L"VELTO-Archicad-Paleta")) return "adresa serverului Velto-ai e gresita";
    std::string corp = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Text(w, "sesiune", sesiune);
        raspuns::Text(w, "dosar_ales", cod);
    });
    http::Raspuns r = client.Cere(L"POST", L"/archicad/actualizeaza", corp, k, 10000);
    if (r.status != 200) {
        jurnal::Scrie("dosar: serverul n-a primit alegerea, HTTP " + std::to_string(r.status));
        if (r.status == 0) return "nu am legatura cu Velto-ai; incearca din nou";
        return "serverul Velto-ai n-a primit alegerea (HTTP " + std::to_string(r.status) + ")";
    }
    // Takes `lacat` itself, so it must come before the lock below.
    DosarDinRaspuns(r.corp);
    std::lock_guard<std::mutex> g(lacat);
    // Status 200 alone is not enough: the choice counts when the service names the same folder
    // back.
    if (dosarServer != cod) return "dosarul " + cod + " nu e in contul tau";
    // Kept so that the next hello sends the new choice; the empty text returned below means
    // success.
    dosarProjectInfo = cod;
    return {};
}

}  // namespace legatura
