// Arbitrary bytes as an update package (a zip file): unpacked into a fresh folder, or refused with
// nothing left of that folder; nothing else appears beside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Actualizare.hpp"
#include "Platforma/Platforma.hpp"

namespace {

std::filesystem::path Dosar() {
    const std::filesystem::path d =
        std::filesystem::path(platforma::Ingust(platforma::DosarCunoscut(platforma::Dosar::Temporar))) / "velto-fuzz-pachet";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const std::filesystem::path dosar = Dosar();
    const std::filesystem::path zip = dosar / "p.zip", nou = dosar / "nou";
    {
        platforma::Fisier f(std::fopen(zip.c_str(), "wb"));
        if (!f || std::fwrite(date, 1, marime, f.get()) != marime) std::abort();
    }
    const bool ok = actualizare::Dezarhiveaza(platforma::Lat(zip.string()), platforma::Lat(nou.string()));
    if (!ok && std::filesystem::exists(std::filesystem::symlink_status(nou))) std::abort();
    for (const auto& e : std::filesystem::directory_iterator(dosar))
        if (e.path() != zip && e.path() != nou) std::abort();  // written beside the folder
    std::filesystem::remove_all(nou);
    return 0;
}
