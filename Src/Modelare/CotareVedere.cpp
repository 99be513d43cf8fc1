/*
 * Puts a column of level marks, with their names, to the left of a section or elevation drawing.
 * Both entry points first read the request through Citeste; Pregateste then only counts and
 * describes the marks, while Aplica draws them inside one undoable command. The marks come from
 * Cotele, which gathers heights from walls, stories, roofs and terrain meshes, sorts them and
 * joins near-equal ones. Pregateste may reuse the list kept for the request, but Aplica measures
 * the model afresh. Deseneaza must enter the view's own database before it looks for the drawing's
 * left edge or creates anything.
 */
#include "Modelare/CotareVedere.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Memo.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cuprins.hpp"
#include "Modelare/FoaieLucru.hpp"
#include "Navigator/Vederi.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::cotare_vedere {

namespace {

// What Citeste takes from the request; `departare` is in metres and keeps 1.0 when the request
// leaves it out.
struct Cerere {
    API_NavigatorItem vedere{};
    double departare = 1.0;
};

// A height in metres from the project zero and the name written beside it; the zero mark has kZero
// as its name.
struct Cota {
    double nivel = 0;
    std::string eticheta;
};

// Also a sentinel: a mark whose label equals this text gets no separate label and counts as one
// element.
constexpr const char* kZero = "±0,00";

// Returns an empty string on success, otherwise the sentence that refuses the request. Pregateste
// and Aplica both call it, so they accept the same requests.
std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (std::string r = navigator::Vederea(operatie, &c->vedere); !r.empty()) return r;
    std::string tip = navigator::Tip(c->vedere.itemType);
    if (tip != "sectiune" && tip != "fatada" && tip != "fatada_interioara")
        return "cotele de nivel se pun pe o secțiune sau o fațadă; pe planuri e `cotare_plan`";
    if (raspuns::Are(operatie, "departare") &&
        (!raspuns::NumarFinit(operatie, "departare", &c->departare) || c->departare < 0.2 || c->departare > 10))
        return "`departare` (m la stânga desenului) e între 0,2 și 10";
    return "";
}

// The greatest top of the elements of a type, and their plan box; false when none gave a box.
bool Varful(API_ElemTypeID tip, double* varf, API_Box* plan, std::set<Int16>* etaje) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(tip), &lista) != NoError) return false;
    bool are = false;
    for (const auto& g : lista) {
        API_Elem_Head cap{};
        cap.guid = g;
        if (ACAPI_Element_GetHeader(&cap) != NoError) continue;
        // Noted before the bounds are asked for, so a wall without a usable box still makes its
        // story count as one with walls.
        if (etaje != nullptr) etaje->insert(cap.floorInd);
        API_Box3D b{};
        if (ACAPI_Element_CalcBounds(&cap, &b) != NoError) continue;
        *varf = are ? std::max(*varf, b.zMax) : b.zMax;
        if (plan != nullptr) {
            // The first box is copied rather than compared, so whatever the caller left in `plan`
            // does not widen the result.
            plan->xMin = are ? std::min(plan->xMin, b.xMin) : b.xMin, plan->yMin = are ? std::min(plan->yMin, b.yMin) : b.yMin;
            plan->xMax = are ? std::max(plan->xMax, b.xMax) : b.xMax, plan->yMax = are ? std::max(plan->yMax, b.yMax) : b.yMax;
        }
        are = true;
    }
    return are;
}

// The vertices of a mesh's polygon, each once, with their heights, then its level points.
std::vector<API_Coord3D> PuncteleTerenului(const API_MeshType& teren, const API_ElementMemo& memo) {
    std::vector<API_Coord3D> puncte;
    if (memo.coords != nullptr && memo.pends != nullptr && memo.meshPolyZ != nullptr) {
        const std::size_t n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / sizeof(API_Coord);
        const std::size_t nz = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshPolyZ)) / sizeof(double);
        const std::size_t inele = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / sizeof(Int32);
        // A contour needs two neighbouring entries of `pends`, so n entries describe at most n - 1
        // contours; an empty handle gives -1 and the loop does not run.
        const Int32 subPoligoane = std::min<Int32>(teren.poly.nSubPolys, static_cast<Int32>(inele) - 1);
        for (Int32 k = 0; k < subPoligoane; ++k) {
            // For a square, `pends` is {0, 5}: the loop takes vertices 1 to 4 and leaves out 5,
            // which repeats 1 and would weigh twice in the mean height.
            const Int32 de = (*memo.pends)[k] + 1, pana = (*memo.pends)[k + 1];  // the last is the closing repetition
            for (Int32 i = de; i < pana; ++i)
                if (i > 0 && static_cast<std::size_t>(i) < n && static_cast<std::size_t>(i) < nz)
                    puncte.push_back({(*memo.coords)[i].x, (*memo.coords)[i].y, (*memo.meshPolyZ)[i]});
        }
    }
    if (memo.meshLevelCoords != nullptr) {
        const std::size_t n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.meshLevelCoords)) / sizeof(API_MeshLevelCoord);
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        const std::size_t folosite = std::min<std::size_t>(n, static_cast<std::size_t>(std::max(teren.levelLines.nCoords, 0)));
        for (std::size_t i = 0; i < folosite; ++i) puncte.push_back((*memo.meshLevelCoords)[i].c);
    }
    return puncte;
}

// The mean height of the points near the building (its plan box widened by 3 m on every side),
// or of all points when none lies there.
double InaltimeaTerenului(const std::vector<API_Coord3D>& puncte, const API_Box& cladire) {
    double toate = 0, aproape = 0;
    std::size_t cateAproape = 0;
    for (const API_Coord3D& p : puncte) {
        toate += p.z;
        if (cladire.xMin - 3 < p.x && p.x < cladire.xMax + 3 && cladire.yMin - 3 < p.y && p.y < cladire.yMax + 3)
            aproape += p.z, ++cateAproape;
    }
    // `puncte` must not be empty, or this divides zero by zero; Terenurile skips such meshes
    // before calling.
    return cateAproape > 0 ? aproape / static_cast<double>(cateAproape) : toate / static_cast<double>(puncte.size());
}

// "teren amenajat (CTA)" for a mesh whose ID begins with CTA or holds AMENAJ (letters in any case).
std::string EtichetaTerenului(const API_Guid& g) {
    GS::UniString id;
    std::string text = ACAPI_Element_GetElementInfoString(&g, &id) == NoError ? id.ToUtf8() : std::string();
    // Only ASCII letters are raised; the bytes of accented UTF-8 letters stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text.rfind("CTA", 0) == 0 || text.find("AMENAJ") != std::string::npos ? "teren amenajat (CTA)" : "teren natural (CTN)";
}

// One mark per terrain mesh that has points: its story's level plus its own, plus the mean height.
void Terenurile(const API_Box& cladire, const std::map<Int16, double>& niveluri, std::vector<Cota>* cote) {
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_MeshID), &lista) != NoError) return;
    for (const auto& g : lista) {
        API_Element e{};
        e.header.guid = g;
        if (ACAPI_Element_Get(&e) != NoError) continue;
        API_ElementMemo memo{};
        if (ACAPI_Element_GetMemo(g, &memo, APIMemoMask_Polygon | APIMemoMask_MeshLevel) != NoError) {
            // The handles are released on this path too, since a failed read may have filled some
            // of them.
            ACAPI_DisposeElemMemoHdls(&memo);
            continue;
        }
        // The points are copied out of the memo, so its handles can be released right after.
        const std::vector<API_Coord3D> puncte = PuncteleTerenului(e.mesh, memo);
        ACAPI_DisposeElemMemoHdls(&memo);
        if (puncte.empty()) continue;
        const auto etaj = niveluri.find(e.header.floorInd);
        // A mesh whose story is not in the map is measured from level 0.
        const double baza = (etaj != niveluri.end() ? etaj->second : 0.0) + e.mesh.level;
        cote->push_back({baza + InaltimeaTerenului(puncte, cladire), EtichetaTerenului(g)});
    }
}

// Builds the list from the lowest mark up. The zero mark is put in first, so the result is never
// empty, even for a model without walls, roofs or terrain.
std::vector<Cota> Cotele() {
    std::vector<Cota> cote{{0.0, kZero}};
    std::set<Int16> cuPereti;
    double varfPereti = 0;
    API_Box plan{};
    bool arePereti = Varful(API_WallID, &varfPereti, &plan, &cuPereti);
    std::map<Int16, double> niveluri;
    API_StoryInfo etaje{};
    if (ACAPI_ProjectSetting_GetStorySettings(&etaje) == NoError && etaje.data != nullptr) {
        for (Int16 i = etaje.firstStory; i <= etaje.lastStory; ++i) {
            const API_StoryType& e = (*etaje.data)[i - etaje.firstStory];
            niveluri[e.index] = e.level;
            // A story within 5 mm of the project zero is already covered by the zero mark, and one
            // without walls gets none.
            if (std::abs(e.level) <= 0.005 || cuPereti.count(e.index) == 0) continue;
            std::string nume = raspuns::Utf8PanaLaZero(GS::UniString(e.uName));
            // A story without a name is called by its index: 0 gives "parter", 2 gives "etaj 2".
            if (nume.empty()) nume = e.index == 0 ? "parter" : "etaj " + std::to_string(e.index);
            cote.push_back({e.level, nume});
        }
        // The story settings hand over a handle that the caller has to free.
        BMKillHandle(reinterpret_cast<GSHandle*>(&etaje.data));
    }
    if (arePereti) cote.push_back({varfPereti, "cornișă"});
    double varfAcoperis = 0;
    // With walls in the model, the ridge is marked only when it stands more than 5 cm above their
    // top; without walls, any measured roof top is marked.
    if (Varful(API_RoofID, &varfAcoperis, nullptr, nullptr) && (!arePereti || varfAcoperis > varfPereti + 0.05))
        cote.push_back({varfAcoperis, "coamă"});
    // The mean terrain height is taken around the walls' plan box, which exists only when walls
    // gave one.
    if (arePereti) Terenurile(plan, niveluri, &cote);
    // A stable sort keeps marks of equal height in the order they were added, so at level 0 the
    // project zero stays first and keeps its label when others join it.
    std::stable_sort(cote.begin(), cote.end(), [](const Cota& a, const Cota& b) { return a.nivel < b.nivel; });
    std::vector<Cota> unite;
    for (const Cota& c : cote) {
        // The comparison is with the mark that was kept, not with the last one joined to it: of
        // 3.00, 3.01 and 3.03, the second joins the first and the third starts a new mark.
        if (!unite.empty() && c.nivel <= unite.back().nivel + 0.02) {
            // Joined names are strung together, as in "etaj 2 / cornișă", but a label that holds
            // the zero sign takes no further name.
            if (unite.back().eticheta.find("±") == std::string::npos) unite.back().eticheta += " / " + c.eticheta;
            continue;
        }
        unite.push_back(c);
    }
    return unite;
}

// The marks as the request's first look reads them: the walls, roofs and terrains it measures are
// the same for every view.
struct CoteleCererii {
    // Unset until the first view of the request asks for the marks.
    std::optional<std::vector<Cota>> cote;
};

// Without a request index the marks are measured on the spot. The caller gets a copy, so it cannot
// alter the kept list.
std::vector<Cota> CoteleDinCerere() {
    CoteleCererii* index = cuprins::Al<CoteleCererii>();
    if (index == nullptr) return Cotele();
    if (!index->cote) index->cote = Cotele();
    return *index->cote;
}

// Signed, two decimals and a decimal comma: 2.8 gives "+2,80". Heights that round to zero, such as
// -0.004, would print as "-0,00" and become kZero instead.
std::string Valoare(double nivel) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", nivel);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    if (s == "+0,00" || s == "-0,00") s = kZero;
    return s;
}

// The least x of what the view shows; false when it shows nothing.
bool MargineaStanga(double* x) {
    // Lists the current database, so the view's must already be entered.
    GS::Array<API_Guid> lista;
    if (ACAPI_Element_GetElemList(ElemType(API_SectElemID), &lista) != NoError) return false;
    bool are = false;
    for (const auto& g : lista) {
        API_Elem_Head cap{};
        cap.guid = g;
        API_Box3D b{};
        if (ACAPI_Element_CalcBounds(&cap, &b) != NoError) continue;
        *x = are ? std::min(*x, b.xMin) : b.xMin;
        are = true;
    }
    return are;
}

// In the view's database y is the height, so the level serves both as position and as shown value.
// `rezultat` is written only on success.
GSErrCode CotaNivel(double x, const Cota& c, API_Guid* rezultat) {
    API_Element e{};
    e.header.type = ElemType(API_LevelDimensionID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.levelDimension.loc = API_Coord{x, c.nivel};
    e.levelDimension.dimVal = c.nivel;
    e.levelDimension.markerOn = e.levelDimension.valueOn = true;
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err == NoError) *rezultat = e.header.guid;
    return err;
}

GSErrCode Eticheta(double x, const Cota& c) {
    API_Element e{};
    e.header.type = ElemType(API_TextID);
    API_ElementMemo memo{};
    GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo);
    if (err == NoError) {
        // The label starts this many metres left of the mark. The length is in UTF-8 bytes:
        // "cornișă" has 9 and gets 2.2, "teren natural (CTN)" has 19 and gets 3.9.
        double w = c.eticheta.size() < 13 ? 2.2 : 3.9;
        e.text.loc = API_Coord{x - w, c.nivel + 0.05};
        e.text.anchor = 6;
        e.text.angle = 0;
        memo::ContinutText(&memo, c.eticheta, &e.text);
        err = ACAPI_Element_Create(&e, &memo);
    }
    // Reached on success and on failure alike, so the memo's handles are always released.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// Inside the undoable command: the column of marks in the view's database.
GSErrCode Deseneaza(const Cerere& c, const std::vector<Cota>& cote, Op* op, std::string* eroare, int* eticheteRefuzate) {
    API_WindowInfo baza{};
    if (!baze::BazaVederii(c.vedere, baza)) return *eroare = "baza vederii nu s-a găsit", APIERR_GENERAL;
    baze::InBaza in(baza);
    if (!in.Reusit()) return *eroare = "vederea nu s-a putut deschide", APIERR_GENERAL;
    double stanga = 0;
    if (!MargineaStanga(&stanga)) return *eroare = "vederea e goală (niciun element tăiat sau văzut)", APIERR_GENERAL;
    // With the drawing's edge at 0 and `departare` 1, the columns stand at -1 and -7. The widest
    // label offset, 3.9, reaches only -4.9 and so starts clear of the second column.
    const double x0 = stanga - c.departare, x1 = x0 - 6.0;
    bool precedentaADoua = false;
    double precedenta = 0;
    for (std::size_t i = 0; i < cote.size(); ++i) {
        // A mark less than 0.6 m above the one before moves to the second column, unless that one
        // is already there: levels 0, 0.4 and 0.7 go to x0, x1 and x0.
        bool aDoua = i > 0 && cote[i].nivel - precedenta < 0.6 && !precedentaADoua;
        double x = aDoua ? x1 : x0;
        precedentaADoua = aDoua, precedenta = cote[i].nivel;
        API_Guid g{};
        if (GSErrCode err = CotaNivel(x, cote[i], &g); err != NoError) {
            *eroare = "cota " + cote[i].eticheta + " refuzată (" + Cod(err) + ")";
            return err;
        }
        // Only the mark is recorded, not its label. A label that fails is counted and the column
        // goes on, while a failed mark ends it.
        op->create.push_back(g);
        if (cote[i].eticheta != kZero && Eticheta(x, cote[i]) != NoError) ++*eticheteRefuzate;
    }
    return NoError;
}

}  // namespace

// Changes nothing in the model: it fills in the proposal, the story and the element count.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    op->inAfaraPasului = true;
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    // Drawn in the view's own database, bound to no story: a level mark each, and its label but at ±0,00.
    efect::Global();
    std::string piese;
    int elemente = 0;
    for (const Cota& k : CoteleDinCerere()) {
        piese += (piese.empty() ? "" : ", ") + k.eticheta + (k.eticheta == kZero ? "" : " " + Valoare(k.nivel));
        // Zero is one element, any other mark two, with its label. Zero and a cornice at 5.6 give
        // 3 elements and the text "±0,00, cornișă +5,60".
        elemente += k.eticheta == kZero ? 1 : 2;
    }
    op->numar = elemente;
    efect::Elemente(elemente);
    op->propunere = "Cote de nivel pe " + raspuns::Ghilimele(navigator::NumeVedere(c.vedere)) + ": " + piese;
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // Measured again rather than taken from the request's list, because the model may have changed
    // since the proposal.
    std::vector<Cota> cote = Cotele();
    std::string eroare;
    int refuzate = 0;
    bool rulat = false;
    const std::size_t inainte = op->create.size();
    GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: cote de nivel"), [&]() -> GSErrCode {
        rulat = true;
        return Deseneaza(c, cote, op, &eroare, &refuzate);
    });
    // If the host never ran the command, `eroare` is still empty, so the refusal has to be told
    // from the returned code.
    if (!rulat) return raspuns::RefuzatCuCod(err);
    PastreazaCeleCareExista(op, inainte);
    if (refuzate > 0)
        raspuns::AdaugaFraza(&op->nota, refuzate == 1 ? std::string("o etichetă de cotă n-a putut fi scrisă")
                                                      : std::to_string(refuzate) + " etichete de cotă n-au putut fi scrise");
    // Empty when every mark was placed; labels that failed are told only in the note and do not
    // make the operation fail.
    return eroare;
}

}  // namespace modelare::cotare_vedere
