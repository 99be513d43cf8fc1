// A TCP relay on 127.0.0.1 that holds back each direction of every connection by a fixed delay, as
// a network between the add-on and the service would: a user-space stand-in for a link's latency,
// with no root rights and no traffic control.
#pragma once

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <thread>

namespace releu {

class Releu {
public:
    // Listens at once on a free port of 127.0.0.1, each accepted connection relayed to `portTinta`
    // of 127.0.0.1, every byte delivered `intarziere` after it arrived, in either direction.
    Releu(int portTinta, std::chrono::microseconds intarziere);
    ~Releu();  // ends every relayed connection
    Releu(const Releu&) = delete;
    Releu& operator=(const Releu&) = delete;

    int Port() const;       // 0 when it could not listen
    int Conexiuni() const;  // connections accepted so far

private:
    void Accepta();

    int ascultare = -1;
    int port = 0;
    int tinta;
    std::chrono::microseconds intarziere;
    std::atomic<bool> oprit{false};
    std::atomic<int> conexiuni{0};
    std::mutex lacat;
    std::list<std::thread> fire;
    std::thread acceptare;
};

}  // namespace releu
