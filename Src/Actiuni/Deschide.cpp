#include "Actiuni/Actiuni.hpp"
#include "Actiuni/Proiecte.hpp"
#include "Gazda.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Proiect.hpp"
#include "Marcaje.hpp"
#include "Plan/Plan.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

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

FisierAratat Arata(const std::string& cale) {
    FisierAratat a{platforma::Rezolva(cale)};
    platforma::DespreIntrare d;
    if (a.fisier.cale.empty() || !platforma::Despre(a.fisier.cale, &d)) return a;
    a.marime = d.marime;
    a.modificat = d.secunde * 1000000000 + d.nanosecunde;
    return a;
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

// The checks run before the user is asked, so a bad path never shows a dialog. The user is shown
// the file itself, its links resolved, and only that file is opened: one swapped for another, or
// rewritten in place, while the question was open is refused. A failed open leaves the markers, the plan and the
// connection's project as they were: the old project is still the one open.
std::string Deschide(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string cale = CaleaDin(d);
    const auto deProiect = [](const std::string& c) { return Extensia(c) == "pln" || Extensia(c) == "pla"; };
    if (!deProiect(cale)) throw raspuns::Eroare("se deschid doar proiecte .pln sau .pla");
    const FisierAratat aratat = Arata(cale);
    const platforma::FisierReal& fisier = aratat.fisier;
    if (fisier.cale.empty()) throw raspuns::Eroare("fisierul nu mai exista pe calculator");
    if (!deProiect(fisier.cale)) throw raspuns::Eroare("se deschid doar proiecte .pln sau .pla");
    const std::string deschis = proiect::CaleaProiectului();
    if (!deschis.empty() && platforma::AcelasiFisier(fisier.cale, deschis))
        return Obiect({{"proiect", proiect::NumeleProiectului()}, {"nota", "era deja deschis"}}, true, "deschis");

    const intrebare::Alegere a = intrebare::Alege(
        "Deschid proiectul?", "AI-ul cere să deschidă:\n" + raspuns::PeUnRand(fisier.cale) + "\n\n" + AvertismentInchidere(),
        "Deschide");
    if (a != intrebare::Alegere::Da) {
        jurnal::Scrie(a == intrebare::Alegere::Nu ? "deschide: refuzat de om" : "deschide: intrebarea s-a inchis fara raspuns");
        return Obiect({{"motiv", a == intrebare::Alegere::Nu ? "omul a refuzat in Archicad" : intrebare::FaraRaspuns}}, false,
                      "deschis");
    }
    if (!(Arata(fisier.cale) == aratat)) {
        jurnal::Scrie("deschide: fisierul s-a schimbat cat astepta intrebarea");
        throw raspuns::Eroare("fisierul aratat omului s-a schimbat pe disc cat astepta intrebarea; nu s-a deschis nimic");
    }
    const GSErrCode cod = DeschideFisierul(fisier.cale, Extensia(fisier.cale));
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
