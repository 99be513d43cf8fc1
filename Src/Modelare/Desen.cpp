#include "Modelare/Desen.hpp"

#include <cmath>
#include <cstdio>
#include <functional>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/FoaieLucru.hpp"
#include "Modelare/VedereNoua.hpp"
#include "Navigator/SetariSalvate.hpp"
#include "Navigator/Vederi.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::desen {

namespace {

constexpr double kBandaCartus = 77;   // mm: the title block's band above the bottom margin
constexpr double kToleranta = 0.002;  // m of paper: a drawing this near the target stays put
constexpr double kPesteHartie = 0.5;  // mm a drawing may overrun the free area
constexpr const char* kPas = "VELTO: desen pe planșă";

constexpr const char* kDecupaj = "`decupaj` e \"acoperisuri\", \"teren\", \"cladire\" sau [[x1, y1], [x2, y2]] în metri";

std::string CitesteDecupajul(const rapidjson::Value& operatie, Cerere* c) {
    const rapidjson::Value* d = raspuns::Membru(operatie, "decupaj");
    if (d == nullptr) return "";
    if (d->IsString()) {
        std::string s(d->GetString(), d->GetStringLength());
        if (s != "acoperisuri" && s != "teren" && s != "cladire") return kDecupaj;
        c->decupaj = s;
        return "";
    }
    std::vector<API_Coord> p;
    if (!raspuns::PuncteInMetri(operatie, "decupaj", 2, &p).empty() || p.size() != 2) return kDecupaj;
    c->dreptunghi = p;
    return "";
}

// The free area of the layout above the title block, in mm: its lower-left corner and its size.
struct Zona {
    double x = 0, y = 0, w = 0, h = 0;
    API_Coord Mijloc() const { return {x + w / 2, y + h / 2}; }
};

Zona ZonaLibera(const API_LayoutInfo& p) {
    Zona z;
    z.x = p.leftMargin;
    z.y = p.bottomMargin + kBandaCartus;
    z.w = p.sizeX - p.leftMargin - p.rightMargin;
    z.h = p.sizeY - p.topMargin - p.bottomMargin - kBandaCartus;
    return z;
}

// The view's own scale: saved with a View Map view, else its database's; a factor below 1 read as 1:1/S.
double ScaraVederii(const API_NavigatorItem& vedere) {
    double s = 0;
    if (vedere.mapId == 2) {
        API_NavigatorItem item = vedere;
        API_NavigatorView v{};
        if (ACAPI_Navigator_GetNavigatorView(&item, &v) == NoError) {
            if (v.saveDScale && v.drawingScale > 0) s = v.drawingScale;
            navigator::ElibereazaVedere(&v);
        }
    }
    if (!(s > 0)) {
        API_WindowInfo baza{};
        if (baze::BazaVederii(vedere, baza)) {
            baze::InBaza in(baza);
            if (in.Reusit() && ACAPI_Drawing_GetDrawingScale(&s) != NoError) s = 0;
        }
    }
    if (!(s > 0) || !std::isfinite(s)) return 100;
    return s < 1 ? 1 / s : s;
}

API_Coord Mijloc(const API_Box& b) { return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}; }

// The crop box in the model, and whether to crop.
bool Decupaj(const Cerere& c, API_Box* b) {
    if (c.dreptunghi.size() == 2) {
        const API_Coord &p = c.dreptunghi[0], &q = c.dreptunghi[1];
        *b = API_Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
        return b->xMax - b->xMin > 0.1 && b->yMax - b->yMin > 0.1;
    }
    if (c.decupaj == "cladire") return CutiaDecupaj("pereti", b);
    if (!c.decupaj.empty()) return CutiaDecupaj(c.decupaj, b) || CutiaDecupaj("pereti", b);
    return false;
}

bool CitesteDesenul(const API_Guid& g, API_Element* e) {
    *e = API_Element{};
    e->header.guid = g;
    return ACAPI_Element_Get(e) == NoError;
}

// Runs one of the operation's own undoable commands; its code, or the host's refusal to run it.
GSErrCode Pas(const std::function<GSErrCode()>& lucru, bool* rulat) {
    *rulat = false;
    return ACAPI_CallUndoableCommand(raspuns::Uni(kPas), [&]() -> GSErrCode {
        *rulat = true;
        return lucru();
    });
}

struct Plasare {
    API_WindowInfo plansa{};
    API_Guid vedere{};
    API_Coord pozitie{};  // m on the layout
    double marire = 1;
    std::string eroare;
    API_Guid facut{};
};

GSErrCode Plaseaza(Plasare* p) {
    baze::InBaza baza(p->plansa);
    if (!baza.Reusit()) return p->eroare = "planșa nu s-a putut deschide", APIERR_GENERAL;
    API_Element e{};
    e.header.type = ElemType(API_DrawingID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return p->eroare = Cod(err), err;
    e.drawing.drawingGuid = p->vedere;
    e.drawing.pos = p->pozitie;
    e.drawing.ratio = p->marire;
    e.drawing.anchorPoint = 4;
    e.drawing.isCutWithFrame = false;
    e.drawing.placeSetting1 = 0, e.drawing.placeSetting2 = 0, e.drawing.placeSetting3 = 0;
    API_ElementMemo memo{};
    if (GSErrCode err = ACAPI_Element_Create(&e, &memo); err != NoError)
        return p->eroare = "desenul nu s-a putut pune (" + Cod(err) + ")", err;
    p->facut = e.header.guid;
    return NoError;
}

// The frame of the crop box on paper, and the position that puts the box's middle on the target.
GSErrCode Decupeaza(const API_WindowInfo& plansa, API_Element desen, const API_Box& b, API_Coord t, double k) {
    baze::InBaza baza(plansa);
    if (!baza.Reusit()) return NoError;
    API_Coord m = Mijloc(b);
    API_Coord p{t.x - k * m.x, t.y - k * m.y};
    auto hartie = [&](double x, double y) { return API_Coord{p.x + k * x, p.y + k * y}; };
    API_ElementMemo memo{};
    Int32 arce = 0;
    const API_Coord start = hartie(b.xMin, b.yMin);
    GSErrCode err = Polilinie({start, hartie(b.xMax, b.yMin), hartie(b.xMax, b.yMax), hartie(b.xMin, b.yMax), start}, {},
                              memo.coords, memo.pends, memo.parcs, arce);
    if (err == NoError) {
        desen.drawing.pos = p;
        desen.drawing.isCutWithFrame = true;
        desen.drawing.placeSetting1 = 5, desen.drawing.placeSetting2 = 1, desen.drawing.placeSetting3 = 0;
        desen.drawing.poly = API_Polygon{5, 1, arce};
        API_Element masca{};
        ACAPI_SetMaskField(masca.drawing.pos);
        ACAPI_SetMaskField(masca.drawing.isCutWithFrame);
        ACAPI_SetMaskField(masca.drawing.placeSetting1);
        ACAPI_SetMaskField(masca.drawing.poly);
        err = ACAPI_Element_Change(&desen, &masca, &memo, APIMemoMask_Polygon, true);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// Moves the drawing by `d` (m of paper).
GSErrCode Muta(const API_WindowInfo& plansa, API_Element desen, API_Coord d) {
    baze::InBaza baza(plansa);
    if (!baza.Reusit()) return APIERR_GENERAL;
    desen.drawing.pos.x += d.x;
    desen.drawing.pos.y += d.y;
    API_Element masca{};
    ACAPI_SetMaskField(masca.drawing.pos);
    return ACAPI_Element_Change(&desen, &masca, nullptr, 0, true);
}

// Whole millimetres, cut toward zero; what the paper's metres lose in floating point is given back first.
std::string Intreg(double x) { return std::to_string(static_cast<long long>(std::trunc(std::round(x * 1000) / 1000))); }

// The note for a drawing that is on the layout yet cannot be read back: what was left undone.
std::string NecititInapoi(bool deDecupat, bool deCentrat) {
    const char* nefacut = deDecupat   ? "decupajul nu s-a pus și nu s-a verificat dacă încape"
                          : deCentrat ? "nu s-a centrat și nu s-a verificat dacă încape"
                                      : "nu s-a verificat dacă încape";
    return std::string("desenul e pus pe planșă, dar nu s-a putut citi înapoi: ") + nefacut;
}

// Everything the item gives but the view.
std::string CitesteFaraVedere(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = CitesteDecupajul(operatie, c); !r.empty()) return r;
    c->plansa = raspuns::TextIntreg(operatie, "plansa");
    if (c->plansa.empty()) return "dai `plansa` (numele, numărul sau id-ul planșei)";
    // The layout may be one an earlier item makes, so the sentence shows the name as given: it is
    // held to what such a name may be.
    if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(operatie, "plansa"), "`plansa`"); !r.empty()) return r;
    if (raspuns::Are(operatie, "scara") && (!raspuns::Intreg32(operatie, "scara", &c->scara) || c->scara < 1 || c->scara > 10000))
        return "`scara` e N din 1:N (de pildă 100)";
    if (raspuns::Are(operatie, "pozitie")) {
        API_Coord p{};
        if (!raspuns::PunctInMetri(operatie, "pozitie", &p).empty())
            return "`pozitie` = [[x, y]] în mm pe hârtie, de la colțul din stânga jos";
        c->pozitie = p;
        c->arePozitie = true;
    }
    return "";
}

// The View Map view the item names, when an earlier "vedere_noua" of the request makes one of
// that name; "" otherwise.
std::string VedereDinLista(const rapidjson::Value& operatie) {
    const rapidjson::Value* v = raspuns::Membru(operatie, "vedere");
    if (v == nullptr || !v->IsObject() || raspuns::TextIntreg(*v, "tip") != "vedere") return "";
    const std::string nume = raspuns::TextIntreg(*v, "nume");
    return lot::Potriveste(lot::Vederi, raspuns::Uni(nume)) > 0 ? nume : "";
}

}  // namespace

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = CitesteFaraVedere(operatie, c); !r.empty()) return r;
    return navigator::Vederea(operatie, &c->vedere);
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = CitesteFaraVedere(operatie, &c); !r.empty()) return r;
    std::string eticheta;
    if (std::string r = navigator::Vederea(operatie, &c.vedere); !r.empty()) {
        // Made by an earlier item of the request: found when applying.
        const std::string nume = VedereDinLista(operatie);
        if (nume.empty()) return r;
        eticheta = nume + " (din View Map, făcută înainte în listă)";
    } else {
        eticheta = navigator::NumeVedere(c.vedere);
    }
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    op->inAfaraPasului = true;
    // The drawing goes on a layout, bound to no story; the layout is read now (an earlier item of the
    // request may make it: then it is found when applying).
    efect::Global();
    API_WindowInfo plansa{};
    baze::PlansaDupaNume(c.plansa, plansa);
    op->propunere =
        "Pe planșa " + raspuns::Ghilimele(c.plansa) + ": " + raspuns::Ghilimele(eticheta) + " la 1:" + std::to_string(c.scara);
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    Plasare p;
    if (!baze::PlansaDupaNume(c.plansa, p.plansa)) return "planșa " + raspuns::Ghilimele(c.plansa) + " nu e în proiect";
    const double s = ScaraVederii(c.vedere);
    API_LayoutInfo foaie{};
    // Without the sheet's size neither the middle nor the fit can be told: nothing is placed.
    if (GSErrCode err = baze::SetariPlansei(p.plansa.databaseUnId, &foaie); err != NoError)
        return "setările planșei nu s-au putut citi (cod " + std::to_string(err) + ")";
    const Zona z = ZonaLibera(foaie);
    const API_Coord mm = c.arePozitie ? c.pozitie : z.Mijloc();
    const API_Coord t{mm.x * 0.001, mm.y * 0.001};
    API_Box b{};
    const bool decupat = Decupaj(c, &b);

    p.vedere = c.vedere.guid;
    p.pozitie = t;
    p.marire = s / c.scara;
    bool rulat = false;
    GSErrCode err = Pas([&] { return Plaseaza(&p); }, &rulat);
    if (!rulat) return raspuns::RefuzatCuCod(err);
    if (!p.eroare.empty()) return p.eroare;
    op->create.push_back(p.facut);
    API_Element desen{};
    if (!CitesteDesenul(p.facut, &desen)) {
        op->nota = NecititInapoi(decupat, !c.arePozitie);
        return "";
    }

    if (decupat) {
        err = Pas([&] { return Decupeaza(p.plansa, desen, b, t, 1.0 / c.scara); }, &rulat);
        if (!rulat || err != NoError) {
            std::string motiv = Cod(err);
            jurnal::Scrie("desen: decupajul refuzat (" + motiv + ")");
            op->nota = "decupajul n-a putut fi pus (" + motiv + "): desenul e întreg";
        }
    } else if (!c.arePozitie) {
        API_Coord m = Mijloc(desen.drawing.bounds);
        API_Coord d{t.x - m.x, t.y - m.y};
        if (std::fabs(d.x) > kToleranta || std::fabs(d.y) > kToleranta) {
            err = Pas([&] { return Muta(p.plansa, desen, d); }, &rulat);
            char linie[128];
            if (rulat && err == NoError)
                std::snprintf(linie, sizeof linie, "desen: mutat cu (%.1f, %.1f) mm ca mijlocul sa cada in pozitie", d.x * 1000,
                              d.y * 1000);
            else
                std::snprintf(linie, sizeof linie, "desen: mutarea refuzata (cod %d), desenul ramane unde a fost pus",
                              static_cast<int>(err));
            jurnal::Scrie(linie);
        }
    }

    if (!CitesteDesenul(p.facut, &desen)) {
        if (op->nota.empty()) op->nota = NecititInapoi(false, false);
        return "";
    }
    const API_Box& m = desen.drawing.bounds;
    const double w = (m.xMax - m.xMin) * 1000, h = (m.yMax - m.yMin) * 1000;
    if (w > z.w + kPesteHartie || h > z.h + kPesteHartie)
        op->nota = "desenul are " + Intreg(w) + " × " + Intreg(h) + " mm la 1:" + std::to_string(c.scara) + " și nu încape în " +
                   Intreg(z.w) + " × " + Intreg(z.h) + " mm deasupra cartușului: altă scară sau un format mai mare";
    return "";
}

bool CutiaDecupaj(const std::string& fel, API_Box* cutie) {
    API_ElemTypeID tip = API_WallID;
    double margine = 2;
    if (fel == "acoperisuri")
        tip = API_RoofID;
    else if (fel == "teren")
        tip = API_MeshID, margine = 5;
    API_Box b{1e30, 1e30, -1e30, -1e30};
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(tip), &lista) == NoError) {
        for (const API_Guid& g : lista) {
            API_Elem_Head cap{};
            cap.guid = g;
            API_Box3D c{};
            if (ACAPI_Element_GetHeader(&cap) != NoError || ACAPI_Element_CalcBounds(&cap, &c) != NoError) continue;
            b.xMin = std::min(b.xMin, c.xMin), b.yMin = std::min(b.yMin, c.yMin);
            b.xMax = std::max(b.xMax, c.xMax), b.yMax = std::max(b.yMax, c.yMax);
        }
    }
    if (b.xMin > 1e29) return false;
    *cutie = API_Box{b.xMin - margine, b.yMin - margine, b.xMax + margine, b.yMax + margine};
    return true;
}

}  // namespace modelare::desen
