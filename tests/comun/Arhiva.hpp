// Zip packages made in a test with libzip: files, folders and symbolic links under any name.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace arhiva {

struct Intrare {
    enum class Fel { Fisier, Dosar, Legatura };
    std::string nume;
    std::string continut;  // a file's bytes, or a link's target
    Fel fel = Fel::Fisier;
};

inline Intrare Fisier(std::string nume, std::string continut = "x") {
    return {std::move(nume), std::move(continut), Intrare::Fel::Fisier};
}
inline Intrare Legatura(std::string nume, std::string tinta) {
    return {std::move(nume), std::move(tinta), Intrare::Fel::Legatura};
}

// The entries of a bundle whose program file holds `program`.
inline std::vector<Intrare> Pachet(const std::string& program, const std::string& radacina = "VELTO.bundle") {
    return {{radacina + "/", "", Intrare::Fel::Dosar},
            Fisier(radacina + "/Contents/Info.plist", "<plist/>"),
            Fisier(radacina + "/Contents/MacOS/VELTO", program)};
}

// Writes the zip file at `cale` (replacing it) and returns its bytes; empty when libzip failed.
inline std::string Zip(const std::string& cale, const std::vector<Intrare>& intrari) {
    int eroare = 0;
    zip_t* z = zip_open(cale.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &eroare);
    if (z == nullptr) return {};
    bool ok = true;
    for (const auto& e : intrari) {
        zip_int64_t i = -1;
        if (e.fel == Intrare::Fel::Dosar) {
            i = zip_dir_add(z, e.nume.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* s = zip_source_buffer(z, e.continut.data(), e.continut.size(), 0);
            i = s == nullptr ? -1 : zip_file_add(z, e.nume.c_str(), s, ZIP_FL_ENC_UTF_8);
            if (i < 0 && s != nullptr) zip_source_free(s);
        }
        const zip_uint32_t mod = e.fel == Intrare::Fel::Legatura ? (S_IFLNK | 0777)
                                 : e.fel == Intrare::Fel::Dosar  ? (S_IFDIR | 0755)
                                                                 : (S_IFREG | 0755);
        ok = ok && i >= 0 && zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, mod << 16) == 0;
    }
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        return {};
    }
    std::ifstream f(cale, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What a folder holds: each path under it, with " -> target" for links, in sorted order.
inline std::vector<std::string> Continut(const std::string& dosar) {
    namespace fs = std::filesystem;
    std::vector<std::string> r;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dosar, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().lexically_relative(dosar).string();
        if (it->is_symlink()) rel += " -> " + fs::read_symlink(it->path()).string();
        r.push_back(rel);
    }
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace arhiva
