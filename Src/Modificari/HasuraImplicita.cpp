/*
 * Makes a named fill the Fill tool's default. The name is checked when the operation is prepared,
 * and the attribute is settled again at apply time, before the defaults are changed and the tool
 * is activated.
 */
#include "Modificari/HasuraImplicita.hpp"

#include "Modificari/Atribut.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari::hasura_implicita {

std::string Pregateste(const rapidjson::Value& op, Operatie* rec) {
    if (std::string e = PregatesteAtribut(op, rec, API_FilltypeID, "hasura", "hașura", "hasuri"); !e.empty()) return e;
    rec->descriere = "Unealta Fill: hașura implicită → „" + raspuns::Utf8(rec->nume) + "” (unealta devine activă)";
    return {};
}

std::string Aplica(Operatie& rec) {
    // Runs before anything is changed, so a refusal leaves both the defaults and the active tool
    // as they were.
    if (std::string r = Atributul(rec, API_FilltypeID); !r.empty()) return r;
    API_Element e{};
    e.header.type = ElemType(API_HatchID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return Cod(err);
    e.hatch.fillInd = rec.atribut;
    API_Element masca{};
    // Only the fill is masked; the tool's other defaults stay.
    ACAPI_SetMaskField(masca.hatch.fillInd);
    if (GSErrCode err = ACAPI_Element_ChangeDefaults(&e, nullptr, &masca); err != NoError) return Cod(err);
    API_ToolBoxItem unealta{};
    unealta.type = ElemType(API_HatchID);
    ACAPI_Toolbox_SetToolBoxMode(&unealta);
    return {};
}

}  // namespace modificari::hasura_implicita
