/*
 * Answers where things are: known folders from the host's system services, the cloud folder, the
 * add-on's own location and the installation roots. Host answers are turned into wide text by Lat,
 * and a place that is not found comes back as an empty path. OneDrive builds on the home folder
 * and Parcurge, while RadaciniInstalari filters the host's list against the disk.
 */
#include "Platforma/Platforma.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "Folders.hpp"

namespace platforma {

namespace {

// An inode number is unique only within its device, so both are compared.
bool AcelasiDosar(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::wstring DosarCunoscut(Dosar d) {
    switch (d) {
        case Dosar::Birou:
            return Lat(NSSearchPathForDirectory(NSDesktopDirectory));
        case Dosar::Documente:
            return Lat(NSSearchPathForDirectory(NSDocumentDirectory));
        case Dosar::Descarcari:
            return Lat(NSSearchPathForDirectory(NSDownloadsDirectory));
        case Dosar::OneDrive:
            return OneDrive();
        case Dosar::SuportAplicatii:
            return Lat(NSSearchPathForDirectory(NSApplicationSupportDirectory));
        case Dosar::Temporar:
            return Lat(NSTemporaryDirectory());
    }
    return {};
}

std::wstring OneDrive() {
    const std::wstring acasa = Lat(NSHomeDirectory());
    if (acasa.empty()) return {};
    const std::wstring nor = Uneste(acasa, L"Library/CloudStorage");
    const std::wstring prefix = L"OneDrive-";
    std::vector<std::wstring> nume;
    Parcurge(nor, [&](const Intrare& e) {
        // The dash is part of the match: "OneDrive-Firma" passes, plain "OneDrive" does not.
        if (e.esteDosar && e.nume.compare(0, prefix.size(), prefix) == 0) nume.push_back(e.nume);
        return true;
    });
    if (nume.empty()) return {};
    // Parcurge gives the file system's order, so the smallest name is taken to keep the choice
    // stable between calls.
    return Uneste(nor, *std::min_element(nume.begin(), nume.end()));
}

std::wstring DosarArchicad() { return Lat(MainBundleFolder()); }

std::wstring CaleaAddOnului() {
    Dl_info info{};
    // The function's own address makes dladdr name the module that contains this code, not the
    // host program.
    if (dladdr(reinterpret_cast<void*>(&CaleaAddOnului), &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
        return {};
    const std::wstring fisier = Lat(info.dli_fname);
    // Three levels up from "/a/T.bundle/Contents/MacOS/T" is "/a/T.bundle".
    const std::wstring pachet = Parinte(Parinte(Parinte(fisier)));
    return Extensia(pachet) == L"bundle" ? pachet : fisier;
}

std::vector<std::wstring> RadaciniInstalari() {
    std::vector<std::wstring> radacini;
    std::vector<struct stat> vazute;
    for (const std::string& r : InstallationRoots()) {
        struct stat st {};
        if (stat(r.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // Two spellings or links that lead to one folder share device and inode; the first one
        // listed is kept.
        if (std::any_of(vazute.begin(), vazute.end(), [&](const struct stat& v) { return AcelasiDosar(v, st); })) continue;
        vazute.push_back(st);
        radacini.push_back(Lat(r));
    }
    return radacini;
}

}  // namespace platforma
