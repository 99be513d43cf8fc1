// Replays files (or every file of the folders given) through a fuzz target's entry, without libFuzzer:
// the seed corpus as an ordinary test of a gcc build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime);

namespace {

int Ruleaza(const std::filesystem::path& cale) {
    std::ifstream f(cale, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), {});
    if (!f.good() && !f.eof()) {
        std::fprintf(stderr, "nu pot citi %s\n", cale.c_str());
        return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int fisiere = 0, erori = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        std::vector<std::filesystem::path> lista;
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) lista.push_back(e.path());
        } else {
            lista.push_back(p);
        }
        for (const auto& f : lista) {
            erori += Ruleaza(f);
            ++fisiere;
        }
    }
    std::printf("%d fisiere rulate\n", fisiere);
    return erori == 0 && fisiere > 0 ? 0 : 1;
}
