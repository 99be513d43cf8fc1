// The add-on's log file and the queue of error reports for the service.
// Every function may run on any thread.
#pragma once

#include <deque>
#include <mutex>
#include <set>
#include <string>

namespace jurnal {

// One error report for the service; all texts UTF-8.
struct Raport {
    std::string tip;      // kind of error, e.g. "GSErrCode -2130313215"
    std::string mesaj;    // at most 2000 bytes
    std::string detalii;  // at most 12000 bytes, often empty
    std::string loc;      // where: "comanda.context", "Initialize", ...
};

// Guards the log file for the whole of one line.
extern std::mutex lacat;

// Reports waiting to be sent (oldest first) and the keys loc + "|" + tip queued so far in this
// process; both guarded by lacatRapoarte, which is never held together with lacat.
extern std::deque<Raport> deTrimis;
extern std::set<std::string> puse;
extern std::mutex lacatRapoarte;

// Application Support/VELTO/velto-addon.log (creates the VELTO folder); empty without Application Support.
std::wstring Calea();  // orice fir
// Appends one line, "time [thread] text", to the log; control characters in `text` are escaped
// so that one call is one line. Fails silently.
void Scrie(const std::string& text);  // orice fir
// Logs "loc EROARE: tip: mesaj" and queues a report the first time loc and tip meet in this
// process, for at most 20 reports.
void Eroare(const std::string& loc, const std::string& tip, const std::string& mesaj, const std::string& detalii);  // orice fir
// Takes the oldest queued report; false, with `*out` untouched, when none waits.
bool IaDeTrimis(Raport* out);  // orice fir

}  // namespace jurnal
