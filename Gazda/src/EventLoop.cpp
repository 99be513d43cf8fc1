/*
 * Plays the host's event loop for an add-on: requests accepted from another thread are queued,
 * then handed to the add-on's handlers on the thread that pumps. A service must be registered
 * before its handler can be installed, and a handler must be installed before a request for it is
 * accepted. Posted jobs share the loop but have their own queue, which goes first and keeps
 * running while a modal is open. All shared state sits in one structure behind one mutex, which is
 * released before any handler or job runs, so these may call back in here.
 */
#include "EventLoop.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "Control.hpp"
#include "Model.hpp"

namespace {

struct Cerere {
    GSType cmd;
    Int32 versiune;
};

struct Bucla {
    std::mutex lacat;
    std::condition_variable semnal;
    std::deque<Cerere> cereri;
    std::deque<std::function<void()>> lucrari;
    std::set<std::pair<GSType, Int32>> servicii;
    std::map<std::pair<GSType, Int32>, APIModulCommandProc> manere;
    API_ModulID mdid{1447382100u, 1447382851u};  // the loaded add-on's identifier
    // Nesting depth rather than a flag: two opens need two closes before requests flow again.
    int modal = 0;
    GSErrCode refuz = 0;
    // Positive counts down with each refused call, zero refuses nothing, negative refuses until it
    // is set again.
    int refuzuriRamase = 0;
    int primite = 0;
    int livrate = 0;
};

Bucla& B() {
    // Built on first use; C++ makes that initialisation safe even when two threads arrive
    // together.
    static Bucla b;
    return b;
}

}  // namespace

namespace gazda {
void SeteazaIdAddOn(API_ModulID id) {
    std::lock_guard<std::mutex> g(B().lacat);
    B().mdid = id;
}
void UitaServiciile() {
    std::lock_guard<std::mutex> g(B().lacat);
    B().servicii.clear();
    B().manere.clear();
    // Accepted requests still waiting are dropped with their handlers; the counters and the modal
    // depth stay as they were.
    B().cereri.clear();
}
void UitaLucrarile() {
    std::deque<std::function<void()>> lucrari;
    {
        std::lock_guard<std::mutex> g(B().lacat);
        // The jobs are destroyed after the lock is released, since destroying what they captured
        // may run code that posts again, and the mutex is not recursive.
        lucrari.swap(B().lucrari);
    }
}
}  // namespace gazda

GSErrCode ACAPI_AddOnAddOnCommunication_RegisterSupportedService(GSType cmdID, Int32 cmdVersion) {
    if (GSErrCode err = gazda::Intrare("ACAPI_AddOnAddOnCommunication_RegisterSupportedService"); err != NoError) return err;
    std::lock_guard<std::mutex> g(B().lacat);
    B().servicii.insert({cmdID, cmdVersion});
    return NoError;
}

GSErrCode ACAPI_AddOnIntegration_InstallModulCommandHandler(GSType cmdID, Int32 cmdVersion, APIModulCommandProc handler) {
    if (GSErrCode err = gazda::Intrare("ACAPI_AddOnIntegration_InstallModulCommandHandler"); err != NoError) return err;
    std::lock_guard<std::mutex> g(B().lacat);
    if (B().servicii.count({cmdID, cmdVersion}) == 0) return APIERR_REFUSED;
    B().manere[{cmdID, cmdVersion}] = handler;
    return NoError;
}

// Thread-safe: the one call the connection thread makes. The loop is woken after the lock is let
// go, so that it does not wake only to wait for the lock.
GSErrCode ACAPI_AddOnAddOnCommunication_CallFromEventLoop(const API_ModulID* mdid, GSType cmdID, Int32 cmdVersion, GSHandle, bool,
                                                          APICompletionProc) {
    Bucla& b = B();
    {
        std::lock_guard<std::mutex> g(b.lacat);
        // Forced refusals come before the identifier and handler checks. With a count of 2, the
        // next two calls return the set code whatever their arguments, and the third is judged
        // normally.
        if (b.refuzuriRamase != 0) {
            if (b.refuzuriRamase > 0) --b.refuzuriRamase;
            return b.refuz;
        }
        if (mdid == nullptr || mdid->developerID != b.mdid.developerID || mdid->localID != b.mdid.localID) return APIERR_REFUSED;
        if (b.manere.count({cmdID, cmdVersion}) == 0) return APIERR_REFUSED;
        b.cereri.push_back(Cerere{cmdID, cmdVersion});
        // Counts accepted requests only; NoError means queued, not yet handled.
        ++b.primite;
    }
    b.semnal.notify_all();
    return NoError;
}

namespace {

// Work the loop would run now; the loop's lock held. A wait checks it under the lock, so that work
// posted between the last pump and the wait does not sit out the wait's whole timeout.
bool AreDeLucru(const Bucla& b) { return !b.lucrari.empty() || (b.modal == 0 && !b.cereri.empty()); }

}  // namespace

namespace gazda::control {

// Returns due timers plus items taken. With two jobs, one request and a modal open, it runs both
// jobs, adds 2 and leaves the request queued. It returns only once nothing is runnable, so a job
// that always reposts itself would keep it here.
std::size_t Pompeaza() {
    Bucla& b = B();
    std::size_t n = gazda::CeasuriScadente();
    for (;;) {
        std::function<void()> lucru;
        APIModulCommandProc maner = nullptr;
        {
            std::lock_guard<std::mutex> g(b.lacat);
            if (!b.lucrari.empty()) {
                lucru = std::move(b.lucrari.front());
                b.lucrari.pop_front();
            } else if (b.modal == 0 && !b.cereri.empty()) {
                Cerere c = b.cereri.front();
                b.cereri.pop_front();
                auto it = b.manere.find({c.cmd, c.versiune});
                // The handler is looked up at delivery, so one replaced since the request was
                // accepted gets the call.
                if (it != b.manere.end()) maner = it->second;
                ++b.livrate;
            } else {
                return n;
            }
        }
        ++n;
        if (lucru) lucru();
        if (maner != nullptr) maner(nullptr, nullptr, true);
    }
}

bool RuleazaPanaCand(const std::function<bool()>& conditie, std::chrono::milliseconds limita) {
    auto pana = std::chrono::steady_clock::now() + limita;
    for (;;) {
        // Pumping and testing come before the deadline check, so even a zero limit gets one full
        // pass.
        Pompeaza();
        if (conditie()) return true;
        if (std::chrono::steady_clock::now() >= pana) return false;
        std::unique_lock<std::mutex> g(B().lacat);
        // The short timeout matters because the condition, or a timer, can become ready without
        // anyone signalling.
        B().semnal.wait_for(g, std::chrono::milliseconds(5), [] { return AreDeLucru(B()); });
    }
}

void Posteaza(std::function<void()> lucru) {
    {
        std::lock_guard<std::mutex> g(B().lacat);
        B().lucrari.push_back(std::move(lucru));
    }
    B().semnal.notify_all();
}

void Ruleaza(const std::function<bool()>& opreste) {
    while (!opreste()) {
        Pompeaza();
        std::unique_lock<std::mutex> g(B().lacat);
        // Timers do not signal either, so one may run up to about 50 ms late, and a stop request
        // may be noticed as late.
        B().semnal.wait_for(g, std::chrono::milliseconds(50), [] { return AreDeLucru(B()); });
    }
}

void RefuzaApelurile(GSErrCode cod, int deCate) {
    std::lock_guard<std::mutex> g(B().lacat);
    B().refuz = cod;
    B().refuzuriRamase = deCate;
}

int ApeluriPrimite() {
    std::lock_guard<std::mutex> g(B().lacat);
    return B().primite;
}

int ApeluriLivrate() {
    std::lock_guard<std::mutex> g(B().lacat);
    return B().livrate;
}

void DeschideModal() {
    std::lock_guard<std::mutex> g(B().lacat);
    ++B().modal;
}

void InchideModal() {
    {
        std::lock_guard<std::mutex> g(B().lacat);
        if (B().modal > 0) --B().modal;
    }
    // Requests held back by the modal may now be runnable, so a waiting loop is woken.
    B().semnal.notify_all();
}

// Calls the handler directly on the caller's thread and returns its result, bypassing the queue,
// the modal hold, forced refusals and both counters.
GSErrCode ApeleazaModulul(GSType cmd, Int32 versiune) {
    APIModulCommandProc maner = nullptr;
    {
        std::lock_guard<std::mutex> g(B().lacat);
        auto it = B().manere.find({cmd, versiune});
        if (it == B().manere.end()) return APIERR_REFUSED;
        maner = it->second;
    }
    return maner(nullptr, nullptr, true);
}

}  // namespace gazda::control
