// Deleting a redraw: its elements go and the story's moved elements go back to their own layers,
// in one undoable step, once the user said yes.
#include <set>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Intrebare.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace desen_pdf {

namespace {

bool Exista(const API_Guid& g, API_Elem_Head* h = nullptr) {
    API_Elem_Head cap{};
    cap.guid = g;
    bool ok = ACAPI_Element_GetHeader(&cap, 0) == NoError;
    if (h != nullptr) *h = cap;
    return ok;
}

// The elements of the redraw's kinds that lie on the code's layers.
GS::Array<API_Guid> DePeStraturi(const std::string& cod) {
    GS::Array<API_Guid> r;
    std::string prefix = Prefix(cod);
    std::set<int> straturi;
    for (const auto& a : atribute::Atributele(API_LayerID))
        if (raspuns::Utf8(a.nume).compare(0, prefix.size(), prefix) == 0)
            straturi.insert(atribute::IndexCaNumar(a.rec.header.index));
    if (straturi.empty()) return r;
    for (API_ElemTypeID tip : {API_LineID, API_PolyLineID, API_CircleID, API_ArcID, API_HatchID, API_TextID}) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista, 0, APINULLGuid) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Elem_Head h{};
            if (Exista(g, &h) && straturi.count(atribute::IndexCaNumar(h.layer)) != 0) r.Push(g);
        }
    }
    return r;
}

// The moved elements back on their own layers; those that would not go back are left in `ramase`.
int PuneInapoi(Rulare& rulare, std::vector<std::pair<API_Guid, API_AttributeIndex>>* ramase) {
    int puse = 0;
    StraturiDeschise deschise;
    {
        GrupuriSuspendate grupuri;
        API_Element masca{};
        masca.header.layer = API_AttributeIndex{-1};
        for (const auto& [g, strat] : rulare.mutateCuStratul) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) != NoError) continue;  // gone: nothing to put back
            deschise.Deschide(e.header.layer);
            deschise.Deschide(strat);
            e.header.layer = strat;
            if (ACAPI_Element_Change(&e, &masca, nullptr, 0, true) == NoError)
                ++puse;
            else
                ramase->emplace_back(g, strat);
        }
        deschise.Restaureaza();
    }
    // A layer of the user's that held the story gets its own flags again once nothing is left on it.
    if (ramase->empty() && rulare.stratAscunsExista) PuneSteaguri(rulare.stratAscuns, rulare.steaguriStratAscuns);
    return puse;
}

}  // namespace

std::string Sterge(const std::string& cod) {
    if (!CodBun(cod)) throw raspuns::Eroare("`sterge` = codul refacerii (R-...)");
    auto it = rulari.find(cod);
    Rulare* rulare = it != rulari.end() ? &it->second : nullptr;
    GS::Array<API_Guid> lista;
    if (rulare != nullptr && !rulare->create.empty()) {
        for (const API_Guid& g : rulare->create)
            if (Exista(g)) lista.Push(g);  // the user may have deleted or undone some
    } else {
        lista = DePeStraturi(cod);
    }
    std::size_t deMutat = 0;
    if (rulare != nullptr)
        for (const auto& m : rulare->mutateCuStratul) deMutat += Exista(m.first) ? 1 : 0;

    int puse = 0, nepuse = 0;
    if (lista.empty() && rulare != nullptr && deMutat == 0) {
        rulari.erase(it);
        rulare = nullptr;
    } else if (!lista.empty() || rulare != nullptr) {
        if (!intrebare::Intreaba("Șterg desenul din PDF " + cod + "?",
                                 std::to_string(lista.size()) + " elemente ale desenului se șterg; " + std::to_string(deMutat) +
                                     " elemente ale etajului se pun înapoi pe straturile lor.",
                                 "Șterge"))
            throw raspuns::Eroare("omul nu a vrut să fie șters desenul din PDF " + cod + "; nu s-a schimbat nimic");
        std::vector<std::pair<API_Guid, API_AttributeIndex>> ramase;
        GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: șterge desenul din PDF " + cod), [&]() -> GSErrCode {
            GSErrCode rez = lista.empty() ? NoError : ACAPI_Element_Delete(lista);
            if (rulare != nullptr && rez == NoError) puse = PuneInapoi(*rulare, &ramase);
            return rez;
        });
        if (err != NoError) throw raspuns::Eroare("Archicad n-a putut șterge desenul (cod " + std::to_string(err) + ")");
        if (rulare != nullptr) {
            nepuse = static_cast<int>(ramase.size());
            if (ramase.empty()) {
                rulari.erase(it);
            } else {  // kept until every moved element is back
                rulare->create.clear();
                rulare->mutateCuStratul = std::move(ramase);
            }
        }
    }
    jurnal::Scrie("desen_pdf: " + cod + " sters, " + std::to_string(lista.size()) + " elemente");
    if (!lista.empty()) acord::Anunta("am șters desenul din PDF " + cod + ": " + std::to_string(lista.size()) + " elemente");
    return Raspuns([&](raspuns::Scriitor& w) {
        w.Key("sterse"), w.Int(static_cast<int>(lista.size()));
        w.Key("puse_inapoi_pe_straturile_lor"), w.Int(puse);
        w.Key("nepuse_inapoi"), w.Int(nepuse);
    });
}

}  // namespace desen_pdf
