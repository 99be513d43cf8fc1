// The command "nor_puncte": reads the request, fetches the 3D model (bringing the 3D window
// forward for a moment when the views in front give none) and runs the analysis asked for.
#include <algorithm>
#include <chrono>
#include <memory>

#include "Jurnal.hpp"
#include "NorPuncte/NorPuncte.hpp"
#include "NorPuncte/Nori.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace nor_puncte {

namespace {

using Actiune = std::string (*)(const Cerere&);

struct RandActiune {
    const char* nume;
    Actiune actiune;
};

const RandActiune kActiuni[] = {
    {"lista", Lista},
    {"histograma", Histograma},
    {"felii", Felii},
    {"verticale", Verticale},
};

Cutie Cutia(const rapidjson::Value& d) {
    Cutie c;
    const rapidjson::Value* v = raspuns::Membru(d, "cutie");
    if (v == nullptr || !v->IsArray() || v->Size() != 4) return c;
    for (const auto& x : v->GetArray())
        if (!x.IsNumber()) throw raspuns::Eroare("`cutie` = [xmin, ymin, xmax, ymax], in metri");
    const double a0 = (*v)[0].GetDouble(), a1 = (*v)[1].GetDouble(), a2 = (*v)[2].GetDouble(), a3 = (*v)[3].GetDouble();
    c.are = true;
    c.x0 = std::min(a0, a2), c.x1 = std::max(a0, a2);
    c.y0 = std::min(a1, a3), c.y1 = std::max(a1, a3);
    return c;
}

// The model of a sight: the selected one, else the one of the window in front.
GSErrCode ModelulFerestrei3D(ModelerAPI::Model& model) {
    if (ACAPI_Sight_GetSelectedSightModel(&model) == NoError && model.GetElementCount() >= 1) return NoError;
    model = ModelerAPI::Model();
    void* h = nullptr;
    const GSErrCode err = ACAPI_Sight_GetCurrentWindowSight(&h);
    GS::SharedPtr<Modeler::Sight> sight(static_cast<Modeler::Sight*>(h));
    if (err != NoError) return err;
    if (!sight) return APIERR_GENERAL;
    std::unique_ptr<Modeler::IAttributeReader> cititor(ACAPI_Attribute_GetCurrentAttributeSetReader());
    if (!cititor) return APIERR_GENERAL;  // the model is never built without the project's attributes
    return EXPGetModel(sight, &model, cititor.get());
}

// The model, with one more try from the 3D window; the window in front before comes back.
GSErrCode Modelul(ModelerAPI::Model& model) {
    GSErrCode cod = ModelulFerestrei3D(model);
    if (cod == NoError) return cod;
    API_WindowInfo inainte{};
    const bool stiuta = ACAPI_Window_GetCurrentWindow(&inainte) == NoError;
    API_WindowInfo fereastra3D{};
    fereastra3D.typeID = APIWind_3DModelID;
    if (ACAPI_Window_ChangeWindow(&fereastra3D) != NoError) return cod;
    model = ModelerAPI::Model();
    cod = ModelulFerestrei3D(model);
    if (stiuta && inainte.typeID != APIWind_3DModelID) ACAPI_Window_ChangeWindow(&inainte);
    return cod;
}

}  // namespace

std::string Executa(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const rapidjson::Value* a = raspuns::Membru(d, "actiune");
    const std::string actiune = a != nullptr && a->IsString() ? raspuns::TextIntreg(d, "actiune") : "lista";
    const std::string filtru = raspuns::TextIntreg(d, "nor");
    const Cutie cutie = Cutia(d);
    const auto inceput = std::chrono::steady_clock::now();
    ModelerAPI::Model model;
    const GSErrCode cod = Modelul(model);
    jurnal::Scrie("nor_puncte " + actiune + ": modelul 3D, cod " + std::to_string(cod) + ", " +
                  std::to_string(model.GetElementCount()) + " elemente");
    if (cod != NoError)
        throw raspuns::Eroare("Archicad n-a dat modelul 3D (cod " + std::to_string(cod) +
                              "); deschide o data fereastra 3D (F3) si reincearca");
    Actiune fa = nullptr;
    for (const RandActiune& r : kActiuni)
        if (actiune == r.nume) fa = r.actiune;
    if (fa == nullptr) throw raspuns::Eroare("`actiune` = lista | histograma | felii | verticale");
    const std::string raspuns = fa(Cerere{d, model, filtru, cutie});
    const auto ms =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - inceput).count() / 1000000;
    jurnal::Scrie("nor_puncte " + actiune + ": " + std::to_string(ms) + " ms, " + std::to_string(raspuns.size()) + " octeti");
    return raspuns;
}

}  // namespace nor_puncte
