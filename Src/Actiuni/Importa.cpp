#include <cmath>

#include "Actiuni/Actiuni.hpp"
#include "Actiuni/Proiecte.hpp"
#include "Gazda.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "Proiect/Proiect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace actiuni {

namespace {

constexpr double kPi = 3.141592653589793;

// A number member, 0 when missing or of another type.
double Numar(const rapidjson::Value& d, const char* cheie) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    return v != nullptr && v->IsNumber() ? v->GetDouble() : 0.0;
}

// The last component of the path, '/' or '\' separated, extension included.
std::string NumeModul(const std::string& cale) {
    const std::size_t bara = cale.find_last_of("/\\");
    return bara == std::string::npos ? cale : cale.substr(bara + 1);
}

// "x = 1.00 m, y = 2.00 m, rotire 90.0°", at most 95 bytes.
std::string Pozitia(double x, double y, double grade) {
    return platforma::Primii("x = " + raspuns::MetriCuPunct(x, 2) + " m, y = " + raspuns::MetriCuPunct(y, 2) + " m, rotire " +
                                 raspuns::MetriCuPunct(grade, 1) + "°",
                             95);
}

// The hotlink element: the module over all stories of its source, its origin at (x, y), turned
// by the angle about the vertical axis.
API_Element Elementul(double x, double y, double grade) {
    API_Element e{};
    e.header.type = ElemType(API_HotlinkID);
    e.header.layer = APIApplicationLayerAttributeIndex;
    e.hotlink.type = APIHotlink_Module;
    const double a = grade * kPi / 180;
    const double c = std::cos(a), s = std::sin(a);
    e.hotlink.transformation = API_Tranmat{{c, -s, 0, x, s, c, 0, y, 0, 0, 1, 0}};
    e.hotlink.adjustLevelDiffs = true;
    e.hotlink.ignoreTopFloorLinks = false;
    return e;
}

struct Coduri {
    GSErrCode nod = NoError;
    GSErrCode element = NoError;
    GSErrCode total = NoError;
};

// One undoable step: the node linked to the source file, then the element that places it.
Coduri Plaseaza(const std::string& cale, const std::string& nume, API_Element* element) {
    Coduri r;
    r.total = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: import " + nume), [&]() -> GSErrCode {
        IO::Location sursa(raspuns::Uni(cale));
        API_HotlinkNode nod{};
        nod.type = APIHotlink_Module;
        nod.sourceType = APIHotlink_LocalFile;
        nod.sourceLocation = &sursa;
        GS::ucsncpy(nod.name, raspuns::Uni(nume).ToUStr(), 255);
        if ((r.nod = ACAPI_Hotlink_GetHotlinkStoryInfo(&nod)) != NoError) return r.nod;
        if ((r.nod = ACAPI_Hotlink_CreateHotlinkNode(&nod)) != NoError) return r.nod;
        element->hotlink.hotlinkNodeGuid = nod.guid;
        r.element = ACAPI_Element_Create(element, nullptr);
        return r.element;
    });
    return r;
}

}  // namespace

// Every check up to the coordinates runs before the user is asked.
std::string Importa(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const auto deImport = [](const std::string& c) {
        const std::string e = Extensia(c);
        return e == "pln" || e == "pla" || e == "mod";
    };
    if (!deImport(CaleaDin(d))) throw raspuns::Eroare("se importa doar .pln, .pla sau .mod (ca modul legat)");
    // The user is shown the file itself, its links resolved, and only that file is linked: one
    // swapped for another (or for a link) while the question was open is refused.
    const FisierAratat aratat = Arata(CaleaDin(d));
    const platforma::FisierReal& fisier = aratat.fisier;
    if (fisier.cale.empty()) throw raspuns::Eroare("fisierul nu mai exista pe calculator");
    if (!deImport(fisier.cale)) throw raspuns::Eroare("se importa doar .pln, .pla sau .mod (ca modul legat)");
    const std::string& cale = fisier.cale;
    if (proiect::NumeleProiectului().empty()) throw raspuns::Eroare("nu e niciun proiect deschis in Archicad");
    const std::string deschis = proiect::CaleaProiectului();
    if (!deschis.empty() && platforma::AcelasiFisier(cale, deschis))
        throw raspuns::Eroare("un proiect nu se poate importa in el insusi");
    const double x = Numar(d, "x"), y = Numar(d, "y"), grade = Numar(d, "rotire_grade");
    if (!raspuns::InDepartare(x) || !raspuns::InDepartare(y))
        throw raspuns::Eroare("coordonatele sint in metri; peste 100 km e sigur o greseala");

    const intrebare::Alegere a = intrebare::Alege(
        "Import proiectul ca modul?",
        "AI-ul cere să aducă în proiectul deschis, ca modul legat (hotlink):\n" + raspuns::PeUnRand(cale) + "\n\nLa " +
            Pozitia(x, y, grade) + ", pe toate etajele. Se poate anula cu Undo; fișierul sursă nu se modifică.",
        "Importă");
    if (a != intrebare::Alegere::Da) {
        jurnal::Scrie(a == intrebare::Alegere::Nu ? "importa: refuzat de om" : "importa: intrebarea s-a inchis fara raspuns");
        return Obiect({{"motiv", a == intrebare::Alegere::Nu ? "omul a refuzat in Archicad" : intrebare::FaraRaspuns}}, false,
                      "importat");
    }
    if (!(Arata(cale) == aratat)) {
        jurnal::Scrie("importa: fisierul s-a schimbat cat astepta intrebarea");
        throw raspuns::Eroare("fisierul aratat omului s-a schimbat pe disc cat astepta intrebarea; nu s-a importat nimic");
    }
    const std::string nume = NumeModul(cale);
    API_Element element = Elementul(x, y, grade);
    const Coduri c = Plaseaza(cale, nume, &element);
    jurnal::Scrie("importa: nod " + std::to_string(c.nod) + ", element " + std::to_string(c.element) + ", total " +
                  std::to_string(c.total));
    if (c.total != NoError && c.nod != NoError)
        throw raspuns::Eroare("Archicad n-a putut lega fisierul (cod " + std::to_string(c.nod) +
                              "); poate e deschis in alta parte sau e din alta versiune");
    if (c.total != NoError) throw raspuns::Eroare("modulul n-a putut fi plasat (cod " + std::to_string(c.total) + ")");
    return Obiect({{"modul", nume}, {"guid", raspuns::GuidText(element.header.guid)}}, true, "importat");
}

}  // namespace actiuni
