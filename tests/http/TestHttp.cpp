// The HTTP client against a real server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Http.hpp"

namespace {

using namespace std::chrono_literals;

// Running out of it does not fail a test by itself: `Cererea` then returns an empty record and
// `AsteaptaSosirea` returns false, and the caller's own check fails.
constexpr auto Limita = 10s;  // bound of every wait in these tests

// Holds copies of the request's parts, so it stays valid after the server has dropped the request.
// `interogare` is the text after the question mark, without the mark.
struct Primita {
    std::string metoda, cale, interogare, corp;
    httplib::Headers antete;
    // Header names are matched without regard to case, as `httplib::Headers` does. The marker text
    // tells a header that is absent from one sent with an empty value.
    std::string Antet(const char* nume) const {
        auto a = antete.find(nume);
        return a == antete.end() ? "<lipsa>" : a->second;
    }
};

// A server on a free port; every request is recorded, and handlers may hold a request until released.
class Server {
public:
    // The port is bound before the thread starts, so `Adresa` is right as soon as the constructor
    // returns. The two hooks are also set before listening begins; tests add their routes later,
    // before sending the requests that need them.
    Server() {
        port = srv.bind_to_any_port("127.0.0.1");
        // Runs before routing, so it also counts requests that a handler will hold and those that
        // end in a 404. `Unhandled` lets the normal routing go on.
        srv.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            std::lock_guard<std::mutex> l(m);
            ++sosite;
            cv.notify_all();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        srv.set_logger([this](const httplib::Request& r, const httplib::Response&) { Noteaza(r); });
        fir = std::thread([this] { srv.listen_after_bind(); });
        // `stop` is lost on a server whose loop has not begun; the loop marks its start at once.
        while (!srv.is_running()) std::this_thread::yield();
    }
    // Held handlers are released first, because the server's loop does not finish while one of
    // them is still waiting and the join would hang. The thread is joined before the members it
    // uses are destroyed.
    ~Server() {
        Elibereaza();
        srv.stop();
        fir.join();
    }

    std::wstring Adresa(const std::string& cale = "") const {
        std::string a = "http://127.0.0.1:" + std::to_string(port) + cale;
        // Widening character by character is enough for plain ASCII addresses.
        return {a.begin(), a.end()};
    }
    // The i-th answered request; the record follows the answer, so it is waited for.
    Primita Cererea(std::size_t i) {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, Limita, [&] { return cereri.size() > i; });
        // The index is checked again because the wait may have run out of time with the record
        // still absent.
        return i < cereri.size() ? cereri[i] : Primita{};
    }
    // Requests that arrived, answered or not.
    std::size_t Sosite() {
        std::lock_guard<std::mutex> l(m);
        return sosite;
    }
    // `n` counts from the server's start, not from the call, so arrivals that came earlier satisfy
    // it at once.
    bool AsteaptaSosirea(std::size_t n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, Limita, [&] { return sosite >= n; });
    }
    // Holds the calling handler until the test ends or `Elibereaza`.
    void Tine() {
        std::unique_lock<std::mutex> l(m);
        // The predicate is tested before sleeping, so a release that came first is not missed.
        cv.wait(l, [&] { return liber; });
    }
    // A pause that a release can cut short: true if the full time passed, false if `Elibereaza`
    // ended it. Handlers use it instead of a plain sleep so that the server's shutdown is not
    // delayed.
    bool TineCel(std::chrono::milliseconds d) {
        std::unique_lock<std::mutex> l(m);
        return !cv.wait_for(l, d, [&] { return liber; });
    }
    void Elibereaza() {
        std::lock_guard<std::mutex> l(m);
        // Nothing sets this back to false, so later calls to `Tine` return at once.
        liber = true;
        cv.notify_all();
    }

    httplib::Server srv;
    int port = 0;

private:
    void Noteaza(const httplib::Request& r) {
        std::lock_guard<std::mutex> l(m);
        // The query is cut from the raw target, so percent escapes stay as the client sent them:
        // "/archicad/salut?x=1&y=a%20b" gives "x=1&y=a%20b", not a decoded space.
        auto q = r.target.find('?');
        cereri.push_back({r.method, r.path, q == std::string::npos ? "" : r.target.substr(q + 1), r.body, r.headers});
        cv.notify_all();
    }

    // Guards `cereri`, `sosite` and `liber`, which the server's threads and the test's thread both
    // use. One condition variable serves all three, hence `notify_all` and a predicate in each
    // wait.
    std::mutex m;
    std::condition_variable cv;
    std::vector<Primita> cereri;
    std::size_t sosite = 0;
    bool liber = false;
    std::thread fir;
};

constexpr const char* Cheie = "cheie-de-proba";

// Gives each test its own server and a client already pointed at it. If the address is refused,
// the ASSERT in `SetUp` ends the test before its body runs.
class HttpClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.Configureaza(server.Adresa(), L"VELTO-Archicad-AddOn")); }
    http::Raspuns Post(const std::wstring& cale, const std::string& corp, unsigned long timpMs = 5000) {
        return client.Cere(L"POST", cale, corp, Cheie, timpMs);
    }
    http::Raspuns Get(const std::wstring& cale, unsigned long timpMs = 5000) {
        return client.Cere(L"GET", cale, "", Cheie, timpMs);
    }

    // Declared before the client, so it is up before the client exists and is shut down after the
    // client is gone.
    Server server;
    http::Client client;
};

TEST_F(HttpClient, SendsMethodPathHeadersAndBodyAndReturnsTheAnswer) {
    server.srv.Post("/archicad/salut", [](const httplib::Request&, httplib::Response& res) {
        res.status = 201;
        res.set_content("{\"sesiune\":\"s1\"}", "application/json");
    });
    http::Raspuns r = Post(L"/archicad/salut?x=1&y=a%20b", "{\"a\":1}");
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.corp, "{\"sesiune\":\"s1\"}");
    EXPECT_EQ(r.eroare, 0);
    EXPECT_FALSE(r.anulat);

    auto c = server.Cererea(0);
    EXPECT_EQ(c.metoda, "POST");
    EXPECT_EQ(c.cale, "/archicad/salut");
    EXPECT_EQ(c.interogare, "x=1&y=a%20b");
    EXPECT_EQ(c.corp, "{\"a\":1}");
    EXPECT_EQ(c.Antet("Content-Type"), "application/json");
    // Asked for in lower case on purpose: the lookup must find the header however it was spelled.
    EXPECT_EQ(c.Antet("authorization"), "Bearer cheie-de-proba");
    EXPECT_EQ(c.Antet("User-Agent"), "VELTO-Archicad-AddOn");
    EXPECT_EQ(c.antete.count("Cookie"), 0u);
}

TEST_F(HttpClient, GetSendsNoBodyAndEmptyKeyStillSendsTheHeader) {
    http::Raspuns r = client.Cere(L"GET", L"/archicad/asteapta?sesiune=s1", "", "", 5000);
    EXPECT_EQ(r.status, 404);  // no handler: the server's own 404
    EXPECT_EQ(r.eroare, 0);
    auto c = server.Cererea(0);
    EXPECT_EQ(c.metoda, "GET");
    EXPECT_EQ(c.corp, "");
    EXPECT_EQ(c.Antet("Authorization"), "Bearer");  // the server trims the trailing space
}

TEST_F(HttpClient, NonSuccessStatusComesBackWithItsBody) {
    server.srv.Get(R"(/s/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // HTTP allows no body with a 204, so that status is answered bare and the test expects an
        // empty `corp`.
        if (res.status != 204) res.set_content("{\"mesaj\":\"nu\"}", "application/json");
    });
    for (int status : {204, 401, 404, 409, 500}) {
        http::Raspuns r = Get(L"/s/" + std::to_wstring(status));
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.corp, status == 204 ? "" : "{\"mesaj\":\"nu\"}");
        EXPECT_EQ(r.eroare, 0);
    }
}

// The base address contributes its path without the trailing slashes; its user part, query and
// fragment are left out. For the last case, "/api?q=1#f" plus "/archicad/salut" becomes
// "/api/archicad/salut" with an empty query.
TEST_F(HttpClient, BasePathIsKeptWithoutTrailingSlashAndSchemeIsCaseInsensitive) {
    struct Caz {
        std::string adresa, asteptata;
    };
    const std::string gazda = "127.0.0.1:" + std::to_string(server.port);
    const Caz cazuri[] = {
        {"HTTP://" + gazda + "/api/", "/api/archicad/salut"},
        {"http://" + gazda + "/api//", "/api/archicad/salut"},
        {"http://" + gazda + "/", "/archicad/salut"},
        {"http://" + gazda, "/archicad/salut"},
        {"http://user:parola@" + gazda + "/api?q=1#f", "/api/archicad/salut"},
    };
    for (std::size_t i = 0; i < std::size(cazuri); ++i) {
        std::wstring adresa(cazuri[i].adresa.begin(), cazuri[i].adresa.end());
        ASSERT_TRUE(client.Configureaza(adresa, L"id")) << cazuri[i].adresa;
        Post(L"/archicad/salut", "{}");
        // Each round sends one request and waits for its record, so the case number is also the
        // record number.
        auto c = server.Cererea(i);
        EXPECT_EQ(c.cale, cazuri[i].asteptata) << cazuri[i].adresa;
        EXPECT_EQ(c.interogare, "") << cazuri[i].adresa;
        // Credentials written in the address do not take the place of the key.
        EXPECT_EQ(c.Antet("Authorization"), "Bearer cheie-de-proba");
    }
}

TEST_F(HttpClient, RefusedAddressesLeaveTheOldConfiguration) {
    for (const wchar_t* rea : {L"", L"nu e o adresa", L"ftp://127.0.0.1/", L"https://", L"http:///cale", L"127.0.0.1:8080/x",
                               L"file:///etc/passwd", L"http://gazdă.ro/"}) {
        EXPECT_FALSE(client.Configureaza(rea, L"id")) << std::wstring(rea).size();
    }
    // The 404 comes from the fixture's server, which shows that the address set in `SetUp` is
    // still in force after the refusals. The single arrival shows that the refused addresses sent
    // nothing there.
    EXPECT_EQ(Get(L"/x").status, 404);
    EXPECT_EQ(server.Sosite(), 1u);
}

TEST(HttpClientFaraServer, OwnRefusalsSendNothing) {
    Server server;
    http::Client neconfigurat;
    EXPECT_EQ(neconfigurat.Cere(L"GET", L"/x", "", Cheie, 1000).eroare, http::EroareProprie);

    http::Client client;
    ASSERT_TRUE(client.Configureaza(server.Adresa(), L"id"));
    http::Client faraCale;
    for (const wchar_t* cale : {L"/cu spatiu", L"/ș", L"@alt.example/x", L".alt.example/x", L":1/x"}) {
        http::Raspuns r = client.Cere(L"GET", cale, "", Cheie, 1000);
        EXPECT_EQ(r.eroare, http::EroareProprie) << std::wstring(cale).size();
        EXPECT_EQ(r.status, 0);
    }
    // A line break in the key would end the Authorization header and begin another one, so the key
    // is checked as well as the path.
    EXPECT_EQ(client.Cere(L"GET", L"/x", "", "cheie\r\nX-Alt: 1", 1000).eroare, http::EroareProprie);
    EXPECT_EQ(server.Sosite(), 0u);
}

// The limit applies to silence, not to the whole exchange: a server that says nothing is given up,
// while one that keeps sending a little is read to the end.
TEST_F(HttpClient, IdleTimeOutEndsTheRequestButATrickleDoesNot) {
    server.srv.Get("/tacut", [this](const httplib::Request&, httplib::Response&) { server.Tine(); });
    server.srv.Get("/picura", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",  // never compressed, so each byte goes at once
                                         [this](std::size_t trimis, httplib::DataSink& sink) {
                                             // `trimis` is the number of bytes already sent, so
                                             // the body ends after six single-byte pieces.
                                             if (trimis == 6) {
                                                 sink.done();
                                                 return true;
                                             }
                                             server.TineCel(100ms);
                                             return sink.write("x", 1);
                                         });
    });
    // The handler stays held after the client has given up; the server's destructor is what lets
    // it go.
    http::Raspuns r = Get(L"/tacut", 300);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.eroare, http::EroareTimp);
    EXPECT_FALSE(r.anulat);

    r = Get(L"/picura", 400);  // 600 ms in all, but never 400 ms without data
    EXPECT_EQ(r.eroare, 0);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.corp, "xxxxxx");
}

TEST_F(HttpClient, CancelFromAnotherThreadEndsALongPollAtOnce) {
    server.srv.Get("/archicad/asteapta", [this](const httplib::Request&, httplib::Response&) { server.Tine(); });
    server.srv.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("da", "text/plain"); });

    // The request's own limit of 40 s is well above `Limita`, so an end within 10 s can come from
    // the cancellation and not from the time-out.
    auto cerere = std::async(std::launch::async, [&] { return Get(L"/archicad/asteapta?sesiune=s", 40000); });
    // Waiting for the arrival makes sure that the cancellation meets a request in flight, not one
    // that has yet to start.
    ASSERT_TRUE(server.AsteaptaSosirea(1));
    client.Anuleaza();
    ASSERT_EQ(cerere.wait_for(Limita), std::future_status::ready);
    http::Raspuns r = cerere.get();
    EXPECT_TRUE(r.anulat);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.corp, "");
    EXPECT_EQ(r.eroare, http::EroareAnulat);

    r = Get(L"/ok");  // still cancelled: nothing is sent
    EXPECT_TRUE(r.anulat);
    EXPECT_EQ(r.status, 0);
    // Still the one long poll: the request made while cancelled never reached the server.
    EXPECT_EQ(server.Sosite(), 1u);

    // Cancellation is a lasting state of the client, not a single event; requests go out again
    // after this call.
    client.Reactiveaza();
    r = Get(L"/ok");
    EXPECT_FALSE(r.anulat);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.corp, "da");
}

TEST_F(HttpClient, BodyAboveTheCapIsDroppedButTheStatusStays) {
    // The default cap, 100 * 1024 * 1024 bytes.
    EXPECT_EQ(http::LimitaCorp, 104857600u);
    server.srv.Get("/corp", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 202;
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 'a'), "text/plain");
    });
    client.LimiteazaCorpul(64 * 1024);
    // 65536 is exactly 64 * 1024: a body as long as the cap is kept, and one more byte loses it.
    http::Raspuns r = Get(L"/corp?n=65536");
    EXPECT_EQ(r.status, 202);
    EXPECT_EQ(r.corp.size(), 65536u);

    r = Get(L"/corp?n=65537");
    EXPECT_EQ(r.status, 202);
    EXPECT_EQ(r.corp, "");
    // A body that is too long is not a transport failure, so the caller still sees the status and
    // no error code.
    EXPECT_EQ(r.eroare, 0);
}

// A body announced above the cap is refused by its length: the answer does not wait for bytes that
// would be dropped anyway (here they never come), and nothing of it is held.
TEST_F(HttpClient, BodyAnnouncedAboveTheCapIsRefusedBeforeItArrives) {
    server.srv.Get("/anuntat", [](const httplib::Request&, httplib::Response& res) {
        res.status = 202;
        // Announces a length of 2^30 bytes, 1 GiB, and then delivers three. A client that waited
        // for the rest would meet a broken connection and report an error, so `eroare` being 0
        // below shows that it did not wait.
        res.set_content_provider(std::size_t{1} << 30, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write("abc", 3);
            return false;  // the connection closes after three bytes
        });
    });
    client.LimiteazaCorpul(64 * 1024);
    http::Raspuns r = Get(L"/anuntat");
    EXPECT_EQ(r.status, 202);
    EXPECT_EQ(r.corp, "");
    EXPECT_EQ(r.eroare, 0);
}

// The redirect is handed back to the caller as an ordinary answer, whether it points to another
// server or to the same one, so the key is not carried to an address that the caller did not
// choose.
TEST_F(HttpClient, RedirectsAreNotFollowed) {
    Server alt;
    const std::string inAltParte = "http://127.0.0.1:" + std::to_string(alt.port) + "/fura";
    const std::string aici = "http://127.0.0.1:" + std::to_string(server.port) + "/ok";
    server.srv.Get("/departe", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(inAltParte); });
    server.srv.Get("/aproape", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(aici, 307); });

    http::Raspuns r = Get(L"/departe");
    EXPECT_EQ(r.status, 302);
    r = Get(L"/aproape");
    EXPECT_EQ(r.status, 307);
    // Just the two requests made here; following the 307 to "/ok" would have made a third.
    EXPECT_EQ(server.Sosite(), 2u);
    EXPECT_EQ(alt.Sosite(), 0u);
}

// A server that answers each connection with the given bytes as they are, once it read the request.
class ServerBrut {
public:
    // The zeroed port lets the system choose a free one, which `getsockname` then reads back.
    // Listening begins before the thread does, so a client can connect at once. If a step fails,
    // `port` stays 0 and no thread is started, which the test has to check.
    explicit ServerBrut(std::vector<std::string> raspunsuri) : deTrimis(std::move(raspunsuri)) {
        ascultare = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (ascultare < 0 || bind(ascultare, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ascultare, 4) != 0 ||
            getsockname(ascultare, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port = ntohs(a.sin_port);
        fir = std::thread([this] {
            // One connection per answer, in the given order; the thread ends after the last.
            for (const std::string& r : deTrimis) {
                const int fd = accept(ascultare, nullptr, nullptr);
                if (fd < 0) return;
                char b[4096];
                std::string cerere;
                // Reads up to the blank line that ends the headers, which is the whole of a GET
                // request. A body would not be waited for.
                while (cerere.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t k = recv(fd, b, sizeof b, 0);
                    if (k <= 0) break;
                    cerere.append(b, static_cast<std::size_t>(k));
                }
                (void)send(fd, r.data(), r.size(), MSG_NOSIGNAL);
                // Ends the sending side but keeps reading until the client closes. Closing with
                // unread data could reset the connection and cost the client the answer.
                shutdown(fd, SHUT_WR);
                while (recv(fd, b, sizeof b, 0) > 0) {
                }
                close(fd);
            }
        });
    }
    // The thread returns after it has served all its answers, so a test must make as many requests
    // as it gave answers, or the join waits in `accept`. The listening socket is closed after the
    // join because the thread uses it.
    ~ServerBrut() {
        if (fir.joinable()) fir.join();
        if (ascultare >= 0) close(ascultare);
    }
    std::wstring Adresa() const {
        std::string a = "http://127.0.0.1:" + std::to_string(port);
        return {a.begin(), a.end()};
    }
    int port = 0;

private:
    std::vector<std::string> deTrimis;
    int ascultare = -1;
    std::thread fir;
};

// An answer that begins with a folded header line, after an earlier answer on the same client: the
// transport takes it for a broken answer (under AddressSanitizer, with nothing of the earlier answer
// touched), and the client reads the next answer as usual.
TEST(HttpClientBrut, AFoldedHeaderLineAfterAnEarlierAnswerIsABrokenAnswer) {
    // The declared length of 2 matches the body "{}", so this answer is complete and its
    // connection ends normally.
    const std::string bun = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Ultim: a\r\n\r\n{}";
    ServerBrut s({bun, "HTTP/1.1 409 Conflict\r\n Pliat: x\r\nRetry-After: 5\r\n\r\n{\"mesaj\":\"m\"}", bun});
    ASSERT_NE(s.port, 0);
    http::Client client;
    ASSERT_TRUE(client.Configureaza(s.Adresa(), L"id"));
    EXPECT_EQ(client.Cere(L"GET", L"/a", "", Cheie, 5000).status, 200);
    const http::Raspuns r = client.Cere(L"GET", L"/b", "", Cheie, 5000);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.eroare, 0);
    EXPECT_EQ(r.corp, "");
    // The answer did carry "Retry-After: 5" after the folded line, but nothing from a broken
    // answer is passed on, nor anything kept from the one before.
    EXPECT_EQ(r.reiaDupa, "");
    const http::Raspuns dupa = client.Cere(L"GET", L"/c", "", Cheie, 5000);
    EXPECT_EQ(dupa.status, 200);
    EXPECT_EQ(dupa.corp, "{}");
}

TEST(HttpClientFaraServer, TransportFailuresCarryTheirCode) {
    int port;
    {
        Server inchis;
        port = inchis.port;
    }
    http::Client client;
    std::string a = "http://127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(client.Configureaza({a.begin(), a.end()}, L"id"));
    http::Raspuns r = client.Cere(L"GET", L"/x", "", Cheie, 2000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.eroare, 1004);  // cannot connect to host
    EXPECT_FALSE(r.anulat);
}

}  // namespace
