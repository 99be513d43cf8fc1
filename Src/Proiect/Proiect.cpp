/*
 * Queries the project information anew on each call and copies the wanted text out before the
 * holder frees it.
 */
#include "Proiect/Proiect.hpp"

#include "Raspuns/Raspuns.hpp"

namespace proiect {

// `info` is declared before `cod`, so it is already zeroed when this call fills it.
InfoProiect::InfoProiect() : cod(ACAPI_ProjectOperation_Project(&info)) {}

InfoProiect::~InfoProiect() {
    delete info.projectName;
    delete info.projectPath;
    delete info.location;
    delete info.location_team;
}

std::string NumeleProiectului() {
    InfoProiect p;
    if (p.cod != NoError) return {};
    if (p.info.untitled) return "(proiect nesalvat)";
    return p.info.projectName != nullptr ? raspuns::Utf8(*p.info.projectName) : std::string();
}

std::string CaleaProiectului() {
    InfoProiect p;
    if (p.cod != NoError || p.info.untitled || p.info.projectPath == nullptr) return {};
    return raspuns::Utf8(*p.info.projectPath);
}

}  // namespace proiect
