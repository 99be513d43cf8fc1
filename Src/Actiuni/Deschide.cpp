#include <filesystem>

#include "Actiuni.hpp"
#include "Actiuni/Proiecte.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Proiect/Proiect.hpp"
#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura/Proiect.hpp"
#include "Marcaje.hpp"
#include "Plan/Plan.hpp"
#include "Platforma.hpp"
#include "Raspuns/Raspuns.hpp"

namespace actiuni {

// What the user is told about the project that closes: its unsaved changes by name, when it has
// any; otherwise that it closes without being saved.
std::string AvertismentInchidere() {
    if (proiect::NumeleProiectului().empty()) return {};
    const proiect::InfoProiect p;
    if (p.cod == NoError && p.info.modified)
        return "ATENȚIE: proiectul deschis acum are schimbări nesalvate. Se închide FĂRĂ să fie salvat și schimbările se "
               "pierd. Apasă Renunță și salvează-l întâi.";
    return "ATENȚIE: proiectul deschis acum se închide FĂRĂ să fie salvat. Dacă ai lucrat în el, apăsă Renunță și "
           "salvează-l întâi.";
}

GSErrCode DeschideFisierul(const std::string& cale, const std::string& extensia) {
    IO::Location fisier(raspuns::Uni(cale));
    API_FileOpenPars p{};
    p.fileTypeID = extensia == "pla" ? APIFType_A_PlanFile : APIFType_PlanFile;
    p.file = &fisier;
    p.useStoredLib = true;
    return ACAPI_ProjectOperation_Open(&p);
}

std::string CaleaDin(const rapidjson::Value& d) {
    const std::string cale = raspuns::TextIntreg(d, "cale");
    if (cale.empty()) throw raspuns::Eroare("lipseste fisierul");
    return cale;
}

std::string Extensia(const std::string& cale) {
    const std::size_t punct = cale.rfind('.');
    if (punct == std::string::npos) return {};
    std::string e = cale.substr(punct + 1);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e;
}

bool AcelasiFisier(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb, e;
    const fs::path ra = fs::weakly_canonical(fs::path(a), ea);
    const fs::path rb = fs::weakly_canonical(fs::path(b), eb);
    if (!ea && !eb && ra == rb) return true;
    return fs::equivalent(fs::path(a), fs::path(b), e) && !e;
}

// The checks run before the user is asked, so a bad path never shows a dialog. A failed open
// leaves the markers, the plan and the connection's project as they were: the old project is
// still the one open.
std::string Deschide(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string cale = CaleaDin(d);
    const std::string extensia = Extensia(cale);
    if (extensia != "pln" && extensia != "pla") throw raspuns::Eroare("se deschid doar proiecte .pln sau .pla");
    if (!platforma::EsteFisier(platforma::Lat(cale))) throw raspuns::Eroare("fisierul nu mai exista pe calculator");
    const std::string deschis = proiect::CaleaProiectului();
    if (!deschis.empty() && AcelasiFisier(cale, deschis))
        return Obiect({{"proiect", proiect::NumeleProiectului()}, {"nota", "era deja deschis"}}, true, "deschis");

    if (!Intreaba("Deschid proiectul?", "AI-ul cere să deschidă:\n" + cale + "\n\n" + AvertismentInchidere(), "Deschide")) {
        jurnal::Scrie("deschide: refuzat de om");
        return Obiect({{"motiv", "omul a refuzat in Archicad"}}, false, "deschis");
    }
    const GSErrCode cod = DeschideFisierul(cale, extensia);
    jurnal::Scrie("deschide: cod " + std::to_string(cod));
    if (cod != NoError)
        throw raspuns::Eroare("Archicad n-a deschis proiectul (cod " + std::to_string(cod) +
                              "); poate omul a renuntat la salvarea celui vechi");
    legatura::ProiectSchimbat();
    marcaje::Uita();
    plan::Opreste();
    return Obiect({{"proiect", proiect::NumeleProiectului()}}, true, "deschis");
}

}  // namespace actiuni
