/*
 * Draws lines, texts and labelled axes from a JSON operation, either in a worksheet, made when
 * none has that name, or straight on a story. CitesteDesen checks the whole input into one Desen
 * before anything is drawn, and Deseneaza turns it into elements, adding each GUID to op->create
 * as it goes. The worksheet path wraps the drawing in an undoable command of its own and
 * afterwards drops the GUIDs that no longer exist; the axes path draws directly. Functions that
 * return a string use the empty one for success.
 */
#include "Modelare/FoaieLucru.hpp"

#include <cmath>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Memo.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare {

namespace {

// Model coordinates in metres; a closed line does not repeat its first point here, since Polilinie
// adds it.
struct Linie2D {
    std::vector<API_Coord> puncte;
    bool inchis = false;
};

// The position is in metres in the model, but the size is in mm on paper.
struct Text2D {
    API_Coord punct{};
    std::string text;
    double marime = 2.5;
};

// An axis has a bubble at its start unless the request says otherwise; the label is shared by both
// ends and may be empty.
struct Axa {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string eticheta;
    bool laInceput = true, laCapat = false;
};

// All that one operation draws, already checked.
struct Desen {
    std::vector<Linie2D> linii;
    std::vector<Text2D> texte;
    std::vector<Axa> axe;
    std::string tipLinie;

    // An axis counts as its line plus a circle and a label for each bubble, so 5 with bubbles at
    // both ends and 3 with one. An empty label is still counted, which makes this an upper limit.
    int Elemente() const {
        int n = static_cast<int>(linii.size() + texte.size());
        for (const Axa& a : axe) n += 1 + 2 * (a.laInceput ? 1 : 0) + 2 * (a.laCapat ? 1 : 0);
        return n;
    }
    bool Gol() const { return linii.empty() && texte.empty() && axe.empty(); }
};

// Compared with Desen::Elemente, so bubbles and labels use it up too: 80 axes with bubbles at both
// ends reach it exactly.
constexpr int kMaxElemente = 400;
// Returned by Polilinie when a memo handle cannot be allocated.
constexpr GSErrCode kPutinaMemorie = -2130313214;

// Like the two readers after it, takes a missing member as nothing to draw and stops at the first
// bad item with a text that shows the expected form.
std::string CitesteLinii(const rapidjson::Value& operatie, Desen* d) {
    const rapidjson::Value* v = raspuns::Membru(operatie, "linii");
    if (v == nullptr) return "";
    if (!v->IsArray()) return "`linii` = [{\"puncte\": [[x, y], ...], \"inchis\": false}, ...]";
    for (const auto& x : v->GetArray()) {
        Linie2D l;
        // The object test comes first, because members can be looked up only in an object. The 2
        // is the least number of points.
        if (!x.IsObject() || !raspuns::PuncteInMetri(x, "puncte", 2, &l.puncte).empty())
            return "fiecare linie are `puncte`: [[x, y], ...] (cel puțin 2)";
        raspuns::Bool(x, "inchis", &l.inchis);
        // Two points closed would run back over the same segment.
        if (l.inchis && l.puncte.size() < 3) return "o linie închisă are cel puțin 3 puncte";
        d->linii.push_back(std::move(l));
    }
    return "";
}

std::string CitesteTexte(const rapidjson::Value& operatie, Desen* d) {
    const rapidjson::Value* v = raspuns::Membru(operatie, "texte");
    if (v == nullptr) return "";
    if (!v->IsArray()) return "`texte` = [{\"punct\": [[x, y]], \"text\": \"...\", \"marime\": 2.5}, ...]";
    for (const auto& x : v->GetArray()) {
        Text2D t;
        if (!x.IsObject() || !raspuns::PunctInMetri(x, "punct", &t.punct).empty()) return "fiecare text are `punct`: [[x, y]]";
        t.text = raspuns::TextIntreg(x, "text");
        if (t.text.empty() || t.text.size() > 500) return "fiecare text are `text` (cel mult 500 de caractere)";
        // A missing `marime` keeps the default 2.5; a given one must be above 0 and at most 50.
        if (raspuns::Are(x, "marime") && (!raspuns::NumarFinit(x, "marime", &t.marime) || t.marime <= 0 || t.marime > 50))
            return "`marime` e în mm pe hârtie (0-50)";
        d->texte.push_back(std::move(t));
    }
    return "";
}

std::string CitesteAxe(const rapidjson::Value& operatie, Desen* d) {
    const rapidjson::Value* v = raspuns::Membru(operatie, "axe");
    if (v == nullptr) return "";
    if (!v->IsArray())
        return "`axe` = [{\"x1\", \"y1\", \"x2\", \"y2\", \"eticheta\": \"A\", \"capete\": \"inceput\" | \"capat\" | "
               "\"ambele\"}, ...]";
    for (const auto& x : v->GetArray()) {
        Axa a;
        if (!x.IsObject() || !raspuns::NumarFinit(x, "x1", &a.x1) || !raspuns::NumarFinit(x, "y1", &a.y1) ||
            !raspuns::NumarFinit(x, "x2", &a.x2) || !raspuns::NumarFinit(x, "y2", &a.y2))
            return "fiecare ax are `x1`, `y1`, `x2`, `y2` (metri)";
        if (!raspuns::InDepartare(a.x1) || !raspuns::InDepartare(a.y1) || !raspuns::InDepartare(a.x2) ||
            !raspuns::InDepartare(a.y2))
            return "un ax e mai departe de 100 km de origine";
        // The 1 cm minimum also protects Deseneaza, which divides by this length to get the
        // direction of the axis.
        if (std::hypot(a.x2 - a.x1, a.y2 - a.y1) < 0.01) return "un ax are capetele prea aproape";
        a.eticheta = raspuns::TextIntreg(x, "eticheta");
        if (a.eticheta.size() > 6) return "eticheta unui ax are cel mult 6 caractere (A, B, 1, 2, A'...)";
        if (std::string r = raspuns::NumeNou(a.eticheta, "`eticheta` unui ax"); !r.empty()) return r;
        std::string capete = raspuns::TextIntreg(x, "capete");
        // "capat" moves the bubble to the end, "ambele" adds one there, and "inceput" or nothing
        // leaves the default.
        if (capete == "capat")
            a.laInceput = false, a.laCapat = true;
        else if (capete == "ambele")
            a.laCapat = true;
        else if (!capete.empty() && capete != "inceput")
            return "`capete` e inceput, capat sau ambele (unde stau bulinele)";
        d->axe.push_back(std::move(a));
    }
    return "";
}

std::string CitesteDesen(const rapidjson::Value& operatie, Desen* d) {
    // The readers run in this order and the first refusal ends the reading.
    for (auto citeste : {CitesteLinii, CitesteTexte, CitesteAxe})
        if (std::string r = citeste(operatie, d); !r.empty()) return r;
    d->tipLinie = raspuns::TextIntreg(operatie, "tip_linie");
    API_Attribute a{};
    // A line type that an earlier item of the request makes passes too: it exists when this one is drawn.
    if (!d->tipLinie.empty() && !atribute::DupaNumeAfisat(API_LinetypeID, d->tipLinie, a) && !lot::Are(lot::Linii, d->tipLinie))
        return "tipul de linie " + raspuns::Ghilimele(d->tipLinie) + " nu există în proiect";
    // An empty drawing passes only when the operation has `nume`: a worksheet may be made with
    // nothing in it.
    if (d->Gol() && raspuns::Membru(operatie, "nume") == nullptr) return "nimic de desenat: dai `linii`, `texte` sau `axe`";
    if (d->Elemente() > kMaxElemente) return "prea mult desen într-o singură operație (cel mult 400 de elemente)";
    return "";
}

// Builds the summary for the proposal: two axes A and B with one line give "2 axe, o linie (A,
// B)". Kinds with no items and empty labels are left out.
std::string Rezumat(const Desen& d) {
    std::vector<std::string> parti;
    auto parte = [&](std::size_t n, const char* unu, const char* multe) {
        if (n == 1)
            parti.push_back(unu);
        else if (n > 1)
            parti.push_back(std::to_string(n) + " " + multe);
    };
    parte(d.axe.size(), "un ax", "axe");
    parte(d.linii.size(), "o linie", "linii");
    parte(d.texte.size(), "un text", "texte");
    std::string s, etichete;
    for (const auto& p : parti) s += (s.empty() ? "" : ", ") + p;
    for (const Axa& a : d.axe)
        if (!a.eticheta.empty()) etichete += (etichete.empty() ? "" : ", ") + a.eticheta;
    if (!etichete.empty()) s += " (" + etichete + ")";
    return s;
}

// One line (an open pair of points) or one polyline.
GSErrCode Polilinie(const std::vector<API_Coord>& puncte, bool inchis, Int16 etaj, const API_AttributeIndex* tip,
                    API_Guid* rezultat) {
    API_Element e{};
    // Two open points make a plain line element, which needs no memo; anything else becomes a
    // polyline.
    if (!inchis && puncte.size() == 2) {
        e.header.type = ElemType(API_LineID);
        if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
        e.header.floorInd = etaj;
        e.line.begC = puncte[0], e.line.endC = puncte[1];
        if (tip != nullptr) e.line.ltypeInd = *tip;
        GSErrCode err = ACAPI_Element_Create(&e, nullptr);
        if (err == NoError) *rezultat = e.header.guid;
        return err;
    }
    e.header.type = ElemType(API_PolyLineID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.floorInd = etaj;
    if (tip != nullptr) e.polyLine.ltypeInd = *tip;
    // A closed polyline stores its first point again at the end, so a triangle has n = 4.
    const std::size_t n = puncte.size() + (inchis ? 1 : 0);
    API_ElementMemo memo{};
    // The host's polygon arrays count from 1, hence one slot more than the number of points; slot
    // 0 of the coordinates is not used.
    memo.coords = BMAllocateTypedHandle<API_Coord>(n + 1);
    memo.pends = BMAllocateTypedHandle<Int32>(2);
    memo.parcs = BMAllocateTypedHandle<API_PolyArc>(0);
    memo.vertexIDs = BMAllocateTypedHandle<UInt32>(n + 1);
    GSErrCode err = NoError;
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.vertexIDs == nullptr) {
        err = kPutinaMemorie;
    } else {
        for (std::size_t i = 1; i <= puncte.size(); ++i)
            (*memo.coords)[i] = puncte[i - 1], (*memo.vertexIDs)[i] = static_cast<UInt32>(i);
        // The repeated point carries the vertex ID of the first, because it is the same vertex.
        // For the triangle the IDs are 3, 1, 2, 3, 1, where slot 0 holds the highest ID in use.
        if (inchis) (*memo.coords)[n] = puncte[0], (*memo.vertexIDs)[n] = 1;
        (*memo.pends)[1] = static_cast<Int32>(n);
        (*memo.vertexIDs)[0] = static_cast<UInt32>(puncte.size());
        // The fields are the coordinates, the contours and the arcs: one contour, straight edges
        // only.
        e.polyLine.poly = API_Polygon{static_cast<Int32>(n), 1, 0};
        err = ACAPI_Element_Create(&e, &memo);
        if (err == NoError) *rezultat = e.header.guid;
    }
    // Reached after a failed allocation or creation as well, so the handles that were obtained are
    // released on every path.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// A text from the tool's defaults; 0 or the host's code.
GSErrCode Text(API_Coord punct, const std::string& continut, double marime, Int32 ancora, Int16 etaj, API_Guid* rezultat) {
    API_Element e{};
    e.header.type = ElemType(API_TextID);
    API_ElementMemo memo{};
    // The defaults fill the memo too, so it has to be disposed of below even when the text is not
    // created.
    GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo);
    if (err == NoError) {
        e.header.floorInd = etaj;
        e.text.loc = punct;
        e.text.angle = 0;
        e.text.size = marime;
        e.text.anchor = ancora;
        // Takes both the memo and the element, so it runs after the defaults are loaded and before
        // the creation.
        memo::ContinutText(&memo, continut, &e.text);
        err = ACAPI_Element_Create(&e, &memo);
        if (err == NoError) *rezultat = e.header.guid;
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode Cerc(API_Coord centru, double r, Int16 etaj, API_Guid* rezultat) {
    API_Element e{};
    e.header.type = ElemType(API_CircleID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.floorInd = etaj;
    e.circle.origC = centru;
    e.circle.r = r;
    // Ratio and angles are set explicitly, since the tool's defaults may describe an ellipse or an
    // arc.
    e.circle.ratio = 1;
    e.circle.begAng = 0;
    e.circle.endAng = 2 * M_PI;
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    if (err == NoError) *rezultat = e.header.guid;
    return err;
}

// The line type of the axes: the one named, else the first whose name looks like an axis line.
bool LiniaDeAx(const std::string& numit, API_AttributeIndex* index) {
    API_Attribute a{};
    // A name that is not found does not fail here; the search by pattern follows. When the
    // function returns false, the index is untouched.
    if (!numit.empty() && atribute::DupaNumeAfisat(API_LinetypeID, numit, a)) return *index = a.header.index, true;
    auto tipuri = atribute::Atributele(API_LinetypeID);
    // Patterns are the outer loop, so their order decides and not that of the project's list: a
    // name with "Center" wins over a dash-dot one listed before it.
    for (const char* tipar : {"*Center*", "*Axis*", "*Ax*", "*Dot*Dash*", "*Dash-dot*", "*Dash Dot*", "*punct*"})
        for (const auto& t : tipuri)
            if (raspuns::Potriveste(raspuns::Uni(tipar), t.nume)) return *index = t.rec.header.index, true;
    return false;
}

// The radius in model metres that gives 4 mm on paper: 0.4 at 1:100, 0.2 at 1:50. When the scale
// cannot be read or is below 1, the value for 1:100 is used.
double RazaBulinei() {
    double scara = 0;
    if (ACAPI_Drawing_GetDrawingScale(&scara) != NoError || !(scara >= 1)) return 0.4;
    return scara * 0.004;
}

// Adds the circle to op->create before trying the label, so the circle stays recorded if the text
// fails. An empty label leaves just the circle.
std::string Bulina(API_Coord centru, double r, const std::string& eticheta, Int16 etaj, Op* op) {
    API_Guid g{};
    if (GSErrCode err = Cerc(centru, r, etaj, &g); err != NoError) return "bulina axului nu s-a putut desena (" + Cod(err) + ")";
    op->create.push_back(g);
    if (eticheta.empty()) return "";
    if (GSErrCode err = Text(centru, eticheta, 3.5, 4, etaj, &g); err != NoError)
        return "eticheta axului nu s-a putut scrie (" + Cod(err) + ")";
    op->create.push_back(g);
    return "";
}

// Draws the lines, then the texts, then the axes, and stops at the first failure. The elements
// made until then remain in op->create, so the caller must reckon with a partial list.
std::string Deseneaza(const Desen& d, Int16 etaj, Op* op) {
    for (const Linie2D& l : d.linii) {
        API_Guid g{};
        // Plain lines keep the tool's own line type; the one found below goes to the axes.
        if (GSErrCode err = Polilinie(l.puncte, l.inchis, etaj, nullptr, &g); err != NoError)
            return "linia nu s-a putut desena (" + Cod(err) + ")";
        op->create.push_back(g);
    }
    for (const Text2D& t : d.texte) {
        API_Guid g{};
        if (GSErrCode err = Text(t.punct, t.text, t.marime, 6, etaj, &g); err != NoError)
            return "textul nu s-a putut scrie (" + Cod(err) + ")";
        op->create.push_back(g);
    }
    if (d.axe.empty()) return "";
    API_AttributeIndex tip{};
    bool areTip = LiniaDeAx(d.tipLinie, &tip);
    // A missing axis line type is no failure: the axes are drawn with the tool's line and the note
    // says so.
    if (!areTip)
        raspuns::AdaugaFraza(&op->nota, "proiectul n-are o linie de ax (Center / linie-punct): axele sint cu linia uneltei");
    const double r = RazaBulinei();
    for (const Axa& a : d.axe) {
        double l = std::hypot(a.x2 - a.x1, a.y2 - a.y1);
        // The unit vector along the axis, from start to end; the length is not zero because
        // CitesteAxe refuses very short axes.
        API_Coord u{(a.x2 - a.x1) / l, (a.y2 - a.y1) / l};
        API_Guid g{};
        if (GSErrCode err = Polilinie({{a.x1, a.y1}, {a.x2, a.y2}}, false, etaj, areTip ? &tip : nullptr, &g); err != NoError)
            return "axul nu s-a putut desena (" + Cod(err) + ")";
        op->create.push_back(g);
        if (a.laInceput)
            if (std::string e = Bulina({a.x1 - r * u.x, a.y1 - r * u.y}, r, a.eticheta, etaj, op); !e.empty()) return e;
        if (a.laCapat)
            if (std::string e = Bulina({a.x2 + r * u.x, a.y2 + r * u.y}, r, a.eticheta, etaj, op); !e.empty()) return e;
    }
    return "";
}

}  // namespace

// Removes from op->create the GUIDs whose header can no longer be read, looking only at those from
// index dela on, so entries of earlier work are kept.
void PastreazaCeleCareExista(Op* op, std::size_t dela) {
    auto& v = op->create;
    // Goes backwards, because an erase shifts only the entries after it, which have been checked
    // already.
    for (std::size_t i = v.size(); i > dela; --i) {
        API_Elem_Head cap{};
        cap.guid = v[i - 1];
        if (ACAPI_Element_GetHeader(&cap) != NoError) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
}

namespace foaie_lucru {

struct Cerere {
    std::string nume, numar;
    Desen desen;
};

// The name identifies the worksheet and is required; the number is used only when the sheet is
// made. The drawing itself may be empty.
std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    c->nume = raspuns::TextIntreg(operatie, "nume");
    c->numar = raspuns::TextIntreg(operatie, "numar");
    if (c->nume.empty() || c->nume.size() > 120) return "dai `nume` (numele foii de lucru, cel mult 120 de caractere)";
    if (std::string r = raspuns::NumeNou(c->nume, "`nume`"); !r.empty()) return r;
    if (c->numar.size() > 30) return "`numar` are cel mult 30 de caractere";
    if (std::string r = raspuns::NumeNou(c->numar, "`numar`"); !r.empty()) return r;
    return CitesteDesen(operatie, &c->desen);
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    op->inAfaraPasului = true;
    // An empty worksheet still counts as one element.
    op->numar = std::max(1, c.desen.Elemente());
    // A worksheet is a database of its own, bound to no story; a new one stays after Undo.
    efect::Global();
    API_WindowInfo f{};
    bool exista = baze::FoaiaDupaNume(c.nume, f);
    if (!exista) efect::FaraUndo();
    op->propunere = std::string(exista ? "În foaia de lucru existentă " : "Foaie de lucru nouă ") + raspuns::Ghilimele(c.nume);
    // The number is mentioned only for a new sheet, since an existing one keeps its own.
    if (!exista && !c.numar.empty()) op->propunere += " (nr. " + c.numar + ")";
    if (std::string rez = Rezumat(c.desen); !rez.empty()) op->propunere += ": " + rez;
    if (!exista) op->nota = "foaia nouă rămâne în Navigator și după Undo (Undo șterge doar desenul din ea)";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    API_WindowInfo f{};
    // The lookup is repeated here, so a sheet made after the proposal is reused and not doubled.
    if (!baze::FoaiaDupaNume(c.nume, f)) {
        // Clears whatever the failed lookup may have left before the new sheet is described.
        f = API_WindowInfo{};
        f.typeID = APIWind_WorksheetID;
        GS::ucsncpy(f.name, raspuns::Uni(c.nume).ToUStr(), 255);
        if (!c.numar.empty()) GS::ucsncpy(f.ref, raspuns::Uni(c.numar).ToUStr(), 255);
        // Runs before the undoable command below and outside it, which is why Undo removes the
        // drawing but not the sheet.
        if (GSErrCode err = ACAPI_Database_NewDatabase(&f, nullptr, nullptr); err != NoError)
            return "foaia de lucru nu s-a putut face (" + Cod(err) + ")";
    }
    // For an empty drawing the sheet was the whole task, and no undo step is opened.
    if (c.desen.Gol()) return "";
    // These flags tell three failures apart: the command never ran, the worksheet did not open, or
    // the drawing stopped with a text of its own.
    bool deschisa = false, rulat = false;
    std::string text;
    const std::size_t inainte = op->create.size();
    GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: desen în foaia de lucru"), [&]() -> GSErrCode {
        rulat = true;
        baze::InBaza baza(f);
        if (!baza.Reusit()) return APIERR_GENERAL;
        deschisa = true;
        // A worksheet has no stories, so the elements get floor index 0.
        text = Deseneaza(c.desen, 0, op);
        // The error code makes the host treat the whole command as failed, not just its last
        // element.
        return text.empty() ? NoError : APIERR_GENERAL;
    });
    if (!rulat) return raspuns::RefuzatCuCod(err);
    // After a failed command op->create may hold elements that are gone; only those added since
    // inainte are checked.
    PastreazaCeleCareExista(op, inainte);
    return deschisa ? text : "foaia de lucru nu s-a putut deschide pentru desen";
}

}  // namespace foaie_lucru

namespace axe {

// Lines and texts may come along with the axes, but at least one axis is required.
std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = etaje::CerutInt32SauActiv(operatie, op->etaj); !r.empty()) return r;
    Desen d;
    if (std::string r = CitesteDesen(operatie, &d); !r.empty()) return r;
    if (d.axe.empty()) return "dai `axe`: [{\"x1\", \"y1\", \"x2\", \"y2\", \"eticheta\"}, ...]";
    op->numar = d.Elemente();
    op->propunere =
        "Axe pe etajul " + std::to_string(op->etaj) + ": " + Rezumat(d) + " (linie de ax, bulină 8 mm pe hârtie, eticheta)";
    return "";
}

// Reads the story and the drawing again and draws on that story, without opening an undoable
// command here.
std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = etaje::CerutInt32SauActiv(operatie, op->etaj); !r.empty()) return r;
    Desen d;
    if (std::string r = CitesteDesen(operatie, &d); !r.empty()) return r;
    return Deseneaza(d, op->etaj, op);
}

}  // namespace axe

}  // namespace modelare
