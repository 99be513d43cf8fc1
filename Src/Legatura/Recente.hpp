// The connection's memory of the commands it answered lately, so that a command sent again (also
// after a new hello) is answered again and not run again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace legatura {

// An id is kept as its digest, whatever its length; bounded in number and in the bytes of the answers
// kept. An id whose answer was let go is still known, and is answered that it ran already. A command
// that never reached the main thread (busy) is not kept: it did not run. One that the main thread took
// before the connection gave up is kept as running, by the number of its request in the hand-off.
class Recente {
public:
    struct Raspuns {
        std::string amprenta;  // the id's SHA-256
        bool ok = false;
        std::string text;  // the result when ok, otherwise the error
        bool pastrat = true;
        std::int64_t luata = 0;  // not 0: the main thread still runs the request of this number
        std::string fel;         // while it runs, the name of a command whose row has a step after the hand-off
    };
    // The command sent before with this id; null for a new one.
    Raspuns* Gaseste(const std::string& id);  // firul legaturii
    // The command's answer, in place of what was known of the id.
    void Tine(const std::string& id, bool ok, const std::string& text);  // firul legaturii
    // The command runs on the main thread, given up as request `luata`.
    void InCurs(const std::string& id, std::int64_t luata, const std::string& fel);  // firul legaturii
    // The id is forgotten: the command changed nothing and may run.
    void Uita(const std::string& id);  // firul legaturii
    // What the memory holds, in bytes of text (digests, names and answers).
    std::size_t Octeti() const;  // firul legaturii

private:
    void Adauga(Raspuns r);  // firul legaturii
    static constexpr std::size_t kNumar = 256;
    static constexpr std::size_t kOcteti = 16u << 20;
    std::deque<Raspuns> lista;
    std::size_t octeti = 0;  // of the answers' texts
};

}  // namespace legatura
