/*
 * Relays TCP connections to a local port and delivers what it reads after a fixed delay. The
 * constructor listens and starts Accepta, which opens a second socket to the target for each
 * client and gives each direction its own thread running Directie. The threads share the `oprit`
 * flag, which the destructor sets before joining them.
 */
#include "Releu.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace releu {

namespace {

using Ceas = std::chrono::steady_clock;

sockaddr_in Local(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

void FaraNagle(int fd) {
    // Nagle's algorithm would hold small writes back and add its own wait to the measured delay.
    int da = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &da, sizeof da);
}

bool ScrieTot(int fd, const std::string& octeti) {
    std::size_t scris = 0;
    while (scris < octeti.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error here instead of a SIGPIPE that would end the process.
        const ssize_t n = send(fd, octeti.data() + scris, octeti.size() - scris, MSG_NOSIGNAL);
        if (n <= 0) return false;
        scris += static_cast<std::size_t>(n);
    }
    return true;
}

// One direction: what arrives from `din` is kept with its time and written to `spre` once it has
// waited the delay; the end of `din` is passed on after the last bytes.
void Directie(int din, int spre, std::chrono::microseconds intarziere, const std::atomic<bool>& oprit) {
    // The delay is the same for every block, so the queue is in delivery order and only its front
    // needs checking.
    std::deque<std::pair<Ceas::time_point, std::string>> coada;
    bool sfarsit = false;
    std::vector<char> tampon(64 * 1024);
    while (!oprit.load()) {
        auto acum = Ceas::now();
        while (!coada.empty() && coada.front().first <= acum) {
            if (!ScrieTot(spre, coada.front().second)) return;
            coada.pop_front();
        }
        if (sfarsit && coada.empty()) break;
        // Waits for bytes, or for the next delivery (to the microsecond), or 50 ms to see a stop.
        auto pana = std::chrono::microseconds(50000);
        // The cast drops fractions of a microsecond; the extra one keeps the wait from rounding to
        // 0 and spinning until the block is due.
        if (!coada.empty())
            pana = std::min(pana, std::chrono::duration_cast<std::chrono::microseconds>(coada.front().first - acum) +
                                      std::chrono::microseconds(1));
        // A socket at its end stays readable, so polling it again would return at once; the rest
        // of the queue is waited out by sleeping.
        if (sfarsit) {
            std::this_thread::sleep_for(pana);
            continue;
        }
        // For example 50000 microseconds become 0 seconds and 50000000 nanoseconds.
        const timespec t{static_cast<time_t>(pana.count() / 1000000), static_cast<long>(pana.count() % 1000000) * 1000};
        pollfd p{din, POLLIN, 0};
        if (ppoll(&p, 1, &t, nullptr) <= 0) continue;
        const ssize_t n = recv(din, tampon.data(), tampon.size(), 0);
        if (n <= 0) {
            sfarsit = true;
            continue;
        }
        coada.emplace_back(Ceas::now() + intarziere, std::string(tampon.data(), static_cast<std::size_t>(n)));
    }
    // Closes only the writing side, so the opposite direction can still carry its bytes.
    shutdown(spre, SHUT_WR);
}

}  // namespace

Releu::Releu(int portTinta, std::chrono::microseconds intarziereData) : tinta(portTinta), intarziere(intarziereData) {
    ascultare = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose, and getsockname reads the choice back. On failure `port`
    // stays 0 and no thread starts.
    sockaddr_in a = Local(0);
    socklen_t n = sizeof a;
    if (ascultare < 0 || bind(ascultare, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ascultare, 64) != 0 ||
        getsockname(ascultare, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return;
    port = ntohs(a.sin_port);
    acceptare = std::thread([this] { Accepta(); });
}

Releu::~Releu() {
    oprit = true;
    // Accepta is joined first because it adds to `fire`; after that the list no longer changes.
    if (acceptare.joinable()) acceptare.join();
    for (std::thread& f : fire) f.join();
    if (ascultare >= 0) close(ascultare);
}

int Releu::Port() const { return port; }

int Releu::Conexiuni() const { return conexiuni.load(); }

// Each connection: two sockets, one thread per direction; the sockets close when both ended.
void Releu::Accepta() {
    while (!oprit.load()) {
        // The 50 ms limit lets the loop notice a stop when no client comes.
        pollfd p{ascultare, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(ascultare, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Local(tinta);
        if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(client);
            if (server >= 0) close(server);
            continue;
        }
        FaraNagle(client);
        FaraNagle(server);
        ++conexiuni;
        // The last direction to end closes both sockets. Closing them sooner could let the system
        // reuse a descriptor number that the other thread is still reading.
        auto ramase = std::make_shared<std::atomic<int>>(2);
        auto directie = [this, ramase, client, server](int din, int spre) {
            Directie(din, spre, intarziere, oprit);
            if (--*ramase == 0) {
                close(client);
                close(server);
            }
        };
        std::lock_guard<std::mutex> l(lacat);
        fire.emplace_back(directie, client, server);
        fire.emplace_back(directie, server, client);
    }
}

}  // namespace releu
