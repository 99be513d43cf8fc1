#include "Modelare/VedereNoua.hpp"

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Luate.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Navigator/Harta.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Navigator/Vederi.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::vedere_noua {

namespace {

constexpr std::size_t kNumeMaxim = 120;  // bytes of UTF-8
constexpr int kScaraMaxima = 10000;
constexpr const char* kPasAcoperisuri = "VELTO: acoperișurile pe planul acoperișului";

// A new view under a name the View Map holds would be no new view: the request is refused, never
// proposed as one and answered done with nothing made.
std::string DejaExista(const std::string& nume) {
    return "vederea " + raspuns::Ghilimele(nume) + " e deja în View Map: alege alt `nume` pentru cea nouă";
}

// An earlier item of the request makes a view of exactly this name (the View Map tells names apart
// by case too).
bool CerutaInainte(const std::string& nume) {
    const auto noi = lot::nume.find(lot::Vederi);
    if (noi == lot::nume.end()) return false;
    for (const GS::UniString& n : noi->second)
        if (raspuns::Utf8(n) == nume) return true;
    return false;
}

bool CitesteAcoperisul(const API_Guid& g, API_Element* e) {
    *e = API_Element{};
    e->header.guid = g;
    return ACAPI_Element_Get(e) == NoError;
}

// Raises both story-visibility settings of each roof to its count of stories above, never lower;
// a roof the host will not read or change is passed over.
GSErrCode ArataAcoperisurile(const std::vector<std::pair<API_Guid, short>>& lista, Op* op) {
    for (const auto& [guid, diferenta] : lista) {
        API_Element e{};
        if (!CitesteAcoperisul(guid, &e)) continue;
        for (API_StoryVisibility* v : {&e.roof.visibilityCont, &e.roof.visibilityFill})
            if (v->showRelAbove < diferenta) v->showRelAbove = diferenta;
        API_Element masca{};
        ACAPI_SetMaskField(masca.roof.visibilityCont);
        ACAPI_SetMaskField(masca.roof.visibilityFill);
        if (ACAPI_Element_Change(&e, &masca, nullptr, 0, true) != NoError) continue;
        op->create.push_back(guid);
    }
    return NoError;
}

// The proposal's words about the roofs: "2 acoperișuri de dedesubt ...".
std::string TextAcoperisuri(std::size_t n) {
    return std::to_string(n) + " acoperiș" + (n == 1 ? "" : "uri") + " de dedesubt se văd și pe acest etaj (Show on Stories)";
}

// The clone's name, own scale and custom-name flag; the note when the host will not take them.
void NumeSiScara(const Cerere& c, API_NavigatorItem* item, API_NavigatorView* vedere, Op* op) {
    vedere->drawingScale = c.scara;
    vedere->saveDScale = true;
    GS::ucsncpy(item->uName, raspuns::Uni(c.nume).ToUStr(), 255);
    item->uName[255] = 0;
    item->customName = true;
    if (GSErrCode err = ACAPI_Navigator_ChangeNavigatorView(item, vedere); err != NoError)
        op->nota = "vederea e în View Map, dar numele sau scara n-au putut fi puse (" + Cod(err) + ")";
}

// A roof plan shows the roofs below only when the view is a story's plan, and once it is made.
bool PeEtaj(const Cerere& c) { return c.aratAcoperisurile && c.sursa.itemType == API_StoryNavItem; }

// The roofs below shown on the new view, in their own undoable step; when the host refuses the
// step the view stays made, and the note says the roofs are not shown.
void AcoperisurileSub(const Cerere& c, Op* op) {
    if (!PeEtaj(c)) return;
    const auto acoperisuri = AcoperisuriDeAratat(c.sursa.floorNum);
    if (acoperisuri.empty()) return;
    bool rulat = false;
    GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni(kPasAcoperisuri), [&]() -> GSErrCode {
        rulat = true;
        return ArataAcoperisurile(acoperisuri, op);
    });
    if (!rulat)
        raspuns::AdaugaFraza(&op->nota, "vederea e în View Map, dar Archicad n-a lăsat acoperișurile să se arate pe ea (cod " +
                                            std::to_string(err) + ")");
}

}  // namespace

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    c->nume = raspuns::TextIntreg(operatie, "nume");
    if (c->nume.empty() || c->nume.size() > kNumeMaxim)
        return "dai `nume` (numele vederii noi din View Map, cel mult 120 de caractere)";
    if (std::string r = raspuns::NumeNou(c->nume, "`nume`"); !r.empty()) return r;
    if (raspuns::Are(operatie, "scara") &&
        (!raspuns::Intreg32(operatie, "scara", &c->scara) || c->scara < 1 || c->scara > kScaraMaxima))
        return "`scara` e N din 1:N (de pildă 500)";
    const rapidjson::Value* arata = raspuns::Membru(operatie, "arata_acoperisurile");
    c->aratAcoperisurile = arata != nullptr && arata->IsTrue();
    if (std::string r = navigator::CitesteCale(operatie, "dosar", &c->dosar); !r.empty()) return r;
    return navigator::Vederea(operatie, &c->sursa);
}

bool Exista(const std::string& nume) {
    API_NavigatorItem v{};
    return navigator::VedereaDinViewMap(nume, &v);
}

std::vector<std::pair<API_Guid, short>> AcoperisuriDeAratat(short etaj) {
    std::vector<std::pair<API_Guid, short>> r;
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_RoofID), &lista) != NoError) return r;
    for (const API_Guid& g : lista) {
        API_Element e{};
        if (!CitesteAcoperisul(g, &e)) continue;
        const int diferenta = etaj - e.header.floorInd;
        const API_StoryVisibility& v = e.roof.visibilityCont;
        if (diferenta > 0 && !v.showAllAbove && v.showRelAbove < diferenta) r.emplace_back(g, static_cast<short>(diferenta));
    }
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    // The story the view shows, as the user read it.
    if (c.sursa.itemType == API_StoryNavItem) etaje::Noteaza(c.sursa.floorNum);
    op->inAfaraPasului = true;
    // A view belongs to no story, and Undo does not take it back.
    efect::Global();
    efect::FaraUndo();
    if (Exista(c.nume)) return DejaExista(c.nume);
    // Two items of one request making the same view would leave two views of one name.
    if (CerutaInainte(c.nume)) return "vederea " + raspuns::Ghilimele(c.nume) + " e cerută de două ori în aceeași listă";
    // A later "desen" of the request may name the view this item makes.
    lot::Noteaza(lot::Vederi, c.nume);
    std::string& p = op->propunere;
    p = "Vedere nouă în View Map " + raspuns::Ghilimele(c.nume) + " din " + raspuns::Ghilimele(navigator::NumeVedere(c.sursa)) +
        ", la 1:" + std::to_string(c.scara) + " (Undo n-o scoate; se șterge din View Map)";
    if (!c.dosar.empty()) p += ", în dosarul " + raspuns::Ghilimele(navigator::TextCale(c.dosar));
    if (navigator::AreSetari(operatie, false)) {
        if (std::string r = navigator::NuIncape(operatie); !r.empty()) return r;
        std::string lipsa;
        p += "; " + navigator::DescrieSetarile(operatie, &lipsa, false);
        if (!lipsa.empty()) raspuns::AdaugaFraza(&op->nota, "nu există (încă) în proiect " + lipsa);
    }
    if (PeEtaj(c)) {
        const auto acoperisuri = AcoperisuriDeAratat(c.sursa.floorNum);
        if (!acoperisuri.empty()) p += "; " + TextAcoperisuri(acoperisuri.size());
        // The roofs below change where they show, each on its own story.
        std::vector<API_Guid> lista;
        for (const auto& [guid, diferenta] : acoperisuri) {
            lista.push_back(guid);
            API_Elem_Head cap{};
            cap.guid = guid;
            if (ACAPI_Element_GetHeader(&cap) == NoError) efect::PeEtaj(cap.floorInd);
        }
        luate::Noteaza("de arătat pe etajul " + std::to_string(c.sursa.floorNum) + " (acoperișuri de dedesubt)", lista);
        if (!lista.empty()) {
            op->numar = static_cast<int>(lista.size());
            efect::Elemente(op->numar);
        }
    }
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->nota.clear();
    // Something made since the proposal may hold the name by now.
    if (Exista(c.nume)) return DejaExista(c.nume);
    std::string eroare;
    const API_Guid dosar = navigator::Dosarul(c.dosar, true, &eroare);
    if (dosar == APINULLGuid) return eroare.empty() ? "View Map nu s-a putut citi" : eroare;
    API_Guid clona{};
    GSErrCode err = ACAPI_Navigator_CloneProjectMapItemToViewMap(&c.sursa.guid, &dosar, &clona);
    if (err == NoError && clona == APINULLGuid) err = APIERR_GENERAL;
    if (err != NoError) return "vederea nu s-a putut clona în View Map (" + Cod(err) + ")";
    navigator::LaCoada(clona, dosar);
    API_NavigatorItem item{};
    if (ACAPI_Navigator_GetNavigatorItem(&clona, &item) != NoError) return "vederea clonată nu se găsește";
    item.mapId = 2;
    API_NavigatorView vedere{};
    if (err = ACAPI_Navigator_GetNavigatorView(&item, &vedere); err != NoError)
        return "setările vederii nu s-au putut citi (" + Cod(err) + ")";
    NumeSiScara(c, &item, &vedere, op);
    navigator::ElibereazaVedere(&vedere);
    if (navigator::AreSetari(operatie, false)) {
        std::string lipsa;
        std::string r = navigator::PuneSetarile(operatie, &item, &lipsa);
        raspuns::AdaugaFraza(&lipsa, r);
        if (!lipsa.empty()) raspuns::AdaugaFraza(&op->nota, "vederea e în View Map, dar " + lipsa);
    }
    AcoperisurileSub(c, op);
    return "";
}

}  // namespace modelare::vedere_noua
