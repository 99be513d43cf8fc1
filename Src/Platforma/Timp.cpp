/*
 * Supplies small system services: a millisecond counter, local time as text, thread and user
 * numbers, environment values, the computer's name and random identifiers. Both time texts go
 * through one formatter, and functions returning text report failure as an empty string.
 */
#include "Platforma/Platforma.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Platforma/Intern.hpp"

namespace platforma {

namespace {

// Formats without a seventh field simply ignore `extra`. Text that does not fit in the buffer is
// dropped whole, not cut.
std::string Formateaza(const char* format, const std::tm& t, int extra) {
    char tampon[64];
    const int n = std::snprintf(tampon, sizeof tampon, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                                t.tm_sec, extra);
    return n > 0 && static_cast<std::size_t>(n) < sizeof tampon ? std::string(tampon, static_cast<std::size_t>(n))
                                                                : std::string();
}

}  // namespace

// Counts from an arbitrary start and is unaffected by changes to the wall clock, so only
// differences between two readings mean something.
std::uint64_t Ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
}

std::string DataLocala(long long secunde, bool cuSecunde) {
    const auto t = static_cast<std::time_t>(secunde);
    std::tm local{};
    // Converting back detects a value that time_t cannot hold.
    if (static_cast<long long>(t) != secunde || localtime_r(&t, &local) == nullptr) return {};
    std::string text = Formateaza("%04d-%02d-%02d %02d:%02d:%02d", local, 0);
    // Drops the colon and two digits at the end: 14:07:09 becomes 14:07.
    if (!cuSecunde && text.size() >= 3) text.resize(text.size() - 3);
    return text;
}

std::string AcumLocalCuMs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::tm local{};
    if (localtime_r(&t.tv_sec, &local) == nullptr) return {};
    return Formateaza("%04d-%02d-%02d %02d:%02d:%02d.%03d", local, static_cast<int>(t.tv_nsec / 1000000));
}

std::uint64_t IdFir() { return static_cast<std::uint64_t>(gettid()); }

std::string Mediu(const char* nume) {
    const char* valoare = nume ? std::getenv(nume) : nullptr;
    return valoare ? std::string(valoare) : std::string();
}

std::string NumeCalculator() {
    char tampon[256] = {};
    // One byte is held back so that the zeroed buffer stays terminated even if a long name fills
    // it.
    if (gethostname(tampon, sizeof tampon - 1) != 0) return {};
    std::string nume(tampon);
    const std::string local = ".local";
    // A name that is nothing but the suffix is kept, so stripping cannot leave it empty.
    if (nume.size() > local.size() && nume.compare(nume.size() - local.size(), local.size(), local) == 0) {
        nume.resize(nume.size() - local.size());
    }
    return nume;
}

std::uint32_t Utilizator() { return static_cast<std::uint32_t>(getuid()); }

std::string IdNou() {
    unsigned char octeti[8];
    std::size_t citit = 0;
    // getrandom may be interrupted or deliver fewer bytes than asked, so the loop continues until
    // all 8 are filled; they become 16 hexadecimal digits.
    while (citit < sizeof octeti) {
        const ssize_t n = getrandom(octeti + citit, sizeof octeti - citit, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        citit += static_cast<std::size_t>(n);
    }
    return Hex(octeti, sizeof octeti);
}

}  // namespace platforma
