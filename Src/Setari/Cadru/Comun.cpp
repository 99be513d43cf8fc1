#include "Setari/Cadru/Comun.hpp"
#include "Tipuri.hpp"

namespace setari {

// ---- counting ----

const std::vector<API_ElemTypeID>& NumaraElemente::Tipuri = tipuri::Numarate();

NumaraElemente::NumaraElemente(Test test, void* context, int limita, std::vector<API_Guid>* guiduri) {
    if (limita <= 0) return;
    for (API_ElemTypeID tip : Tipuri) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) continue;
        for (const auto& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            if (ACAPI_Element_GetHeader(&cap) != NoError || !test(cap, context)) continue;
            if (guiduri != nullptr) guiduri->push_back(g);
            if (++numar >= limita) return;
        }
    }
}

}  // namespace setari
