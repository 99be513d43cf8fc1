#include "Modelare/Cartus.hpp"

#include <array>
#include <cstring>
#include <vector>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Memo.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/FoaieLucru.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::cartus {

namespace {

struct Format {
    const char* nume;
    double scurta, lunga;  // mm
};

constexpr std::array<Format, 5> kFormate{{
    {"A0", 841, 1189},
    {"A1", 594, 841},
    {"A2", 420, 594},
    {"A3", 297, 420},
    {"A4", 210, 297},
}};

struct Cerere {
    std::string format = "A3";
    bool orizontal = true;
    std::string nume;
    double latime = 420, inaltime = 297;  // mm
};

using AutoTexte = GS::Array<GS::ArrayFB<GS::UniString, 3>>;

// The custom Project Info fields the title block shows, in the order they are made.
constexpr std::array<const char*, 6> kProprii{"Faza",     "Nr. înmatriculare elaborator", "Șef proiect", "Proiectat", "Desenat",
                                              "Verificat"};

// A Project Info field the title block shows: the built-in keys that may hold it (tried in order),
// the custom field that holds it otherwise, the member of "valori" that fills it, and the key an
// empty value is written to instead of the one found.
struct Camp {
    std::vector<const char*> chei;
    const char* propriu;
    const char* valoare;
    const char* inLoc;
};

const std::vector<Camp>& CimpuriCartus() {
    static const std::vector<Camp> c{
        {{"PROJECTNUMBER"}, nullptr, "nr_proiect", nullptr},
        {{"SITEFULLADDRESS", "SITEADDRESS"}, nullptr, "amplasament", "SITEADDRESS1"},
        {{"PROJECTNAME"}, nullptr, "proiect", nullptr},
        {{"CLIENT_FULLNAME", "CLIENTCOMPANY"}, nullptr, "beneficiar", "CLIENT_FAMILYNAME"},
        {{"CONTACTCOMPANY"}, nullptr, "elaborator", nullptr},
        {{"CONTACT_COMPANYCODE"}, "Nr. înmatriculare elaborator", "nr_inmatriculare", nullptr},
        {{}, "Faza", "faza", nullptr},
        {{}, "Șef proiect", "sef_proiect", nullptr},
        {{}, "Proiectat", "proiectat", nullptr},
        {{}, "Desenat", "desenat", nullptr},
        {{}, "Verificat", "verificat", nullptr},
    };
    return c;
}

struct Celula {
    double latime;  // mm
    std::string eticheta;
    std::string referinta;
};

constexpr double kRand = 7;                    // mm, the height of a row of the title block
constexpr double kLatimeBloc = 180;            // mm
constexpr double kStanga = 20, kMargine = 10;  // mm: the left margin, and the top, right and bottom ones

std::string MariAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    if (raspuns::Are(operatie, "format")) c->format = MariAscii(raspuns::TextIntreg(operatie, "format"));
    const Format* f = nullptr;
    for (const Format& x : kFormate)
        if (c->format == x.nume) f = &x;
    if (f == nullptr) return "`format` e A0, A1, A2, A3 sau A4";
    c->orizontal = c->format != "A4";
    if (raspuns::Are(operatie, "orientare")) {
        const rapidjson::Value& o = operatie["orientare"];
        std::string s = o.IsString() ? std::string(o.GetString(), o.GetStringLength()) : std::string();
        if (s == "vertical")
            c->orizontal = false;
        else if (s == "orizontal")
            c->orizontal = true;
        else
            return "`orientare` e \"orizontal\" sau \"vertical\"";
    }
    c->latime = c->orizontal ? f->lunga : f->scurta;
    c->inaltime = c->orizontal ? f->scurta : f->lunga;
    c->nume = raspuns::TextIntreg(operatie, "nume");
    if (c->nume.empty()) c->nume = "VELTO " + c->format + (c->orizontal ? " orizontal" : " vertical");
    if (c->nume.size() > 120) return "`nume` are peste 120 de caractere";
    if (std::string r = raspuns::NumeNou(c->nume, "`nume`"); !r.empty()) return r;
    return "";
}

// The first auto-text, in the host's order, whose key (ASCII upper-cased) is one of `chei`,
// tried in their order; -1 when none.
int IndexCheie(const AutoTexte& a, const std::vector<const char*>& chei) {
    for (const char* cheie : chei)
        for (UInt32 i = 0; i < a.GetSize(); ++i)
            if (MariAscii(raspuns::Utf8(a[i][1])) == cheie) return static_cast<int>(i);
    return -1;
}

int IndexPropriu(const AutoTexte& a, const std::string& eticheta) {
    for (UInt32 i = 0; i < a.GetSize(); ++i)
        if (raspuns::Utf8(a[i][0]) == eticheta) return static_cast<int>(i);
    return -1;
}

std::string Referinta(const AutoTexte& a, int i) { return i < 0 ? "" : "<" + raspuns::Utf8(a[static_cast<UInt32>(i)][1]) + ">"; }

std::string Cheie(const AutoTexte& a, const std::vector<const char*>& chei) { return Referinta(a, IndexCheie(a, chei)); }
std::string CheieProprie(const AutoTexte& a, const std::string& eticheta) { return Referinta(a, IndexPropriu(a, eticheta)); }

void Adauga(std::string& lista, const std::string& text, const char* intre = ", ") {
    lista += (lista.empty() ? "" : intre) + text;
}

bool Gol(const GS::UniString& valoare) {
    std::string s = raspuns::Utf8(valoare);
    return s.find_first_not_of(" \t") == std::string::npos;
}

// Fills the empty Project Info fields of the title block: with the request's value, else with a
// blank; lists the fields written, by their labels.
void UmpleGolurile(const rapidjson::Value& operatie, const AutoTexte& a, std::string& completate, std::string& goale) {
    const rapidjson::Value* valori = raspuns::Membru(operatie, "valori");
    if (valori != nullptr && !valori->IsObject()) valori = nullptr;
    for (const Camp& c : CimpuriCartus()) {
        int i = IndexCheie(a, c.chei);
        if (i < 0 && c.propriu != nullptr) i = IndexPropriu(a, c.propriu);
        if (i < 0) continue;
        const auto& camp = a[static_cast<UInt32>(i)];
        if (!Gol(camp[2])) continue;
        std::string valoare = valori == nullptr ? "" : raspuns::TextIntreg(*valori, c.valoare);
        GS::UniString cheie = camp[1];
        if (c.inLoc != nullptr && MariAscii(raspuns::Utf8(cheie)) != "CLIENTCOMPANY") cheie = raspuns::Uni(c.inLoc);
        if (ACAPI_AutoText_SetAnAutoText(cheie, raspuns::Uni(valoare.empty() ? " " : valoare)) != NoError) continue;
        Adauga(valoare.empty() ? goale : completate, raspuns::Utf8(camp[0]));
    }
}

GSErrCode CitesteAutoTexte(AutoTexte* a) { return ACAPI_AutoText_GetAutoTexts(a, APIAutoText_AllAndLayout); }

// The custom fields the title block needs and the project lacks; the registration number only
// where this Archicad has no built-in field for it. A field the host refuses is passed over.
void FaCampurileProprii(AutoTexte* a) {
    bool areCod = IndexCheie(*a, {"CONTACT_COMPANYCODE"}) >= 0;
    bool facut = false;
    for (const char* eticheta : kProprii) {
        if (IndexPropriu(*a, eticheta) >= 0) continue;
        if (areCod && std::strncmp(eticheta, "Nr. ", 4) == 0) continue;
        if (ACAPI_AutoText_CreateAnAutoText(GS::Guid::Generate().ToAPIGuid(), raspuns::Uni(eticheta)) == NoError) facut = true;
    }
    if (facut) CitesteAutoTexte(a);
}

API_Coord Hartie(double x, double y) { return {x * 0.001, y * 0.001}; }

GSErrCode Linie(double x1, double y1, double x2, double y2) {
    API_Element e{};
    e.header.type = ElemType(API_LineID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr); err != NoError) return err;
    e.header.layer = APIApplicationLayerAttributeIndex;
    e.line.begC = Hartie(x1, y1);
    e.line.endC = Hartie(x2, y2);
    return ACAPI_Element_Create(&e, nullptr);
}

// A closed run of lines through the corners, in their order; 0 or the first refusal.
GSErrCode Contur(const std::vector<API_Coord>& colturi) {
    for (std::size_t i = 0; i < colturi.size(); ++i) {
        const API_Coord& a = colturi[i];
        const API_Coord& b = colturi[(i + 1) % colturi.size()];
        if (GSErrCode err = Linie(a.x, a.y, b.x, b.y); err != NoError) return err;
    }
    return NoError;
}

GSErrCode Text(double x, double y, const std::string& continut) {
    API_Element e{};
    e.header.type = ElemType(API_TextID);
    API_ElementMemo memo{};
    GSErrCode err = ACAPI_Element_GetDefaults(&e, &memo);
    if (err == NoError) {
        e.header.layer = APIApplicationLayerAttributeIndex;
        e.text.size = 2;
        e.text.angle = 0;
        e.text.anchor = 6;
        e.text.loc = Hartie(x, y);
        memo::ContinutText(&memo, continut, &e.text);
        err = ACAPI_Element_Create(&e, &memo);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// The eleven rows of the title block, the lowest first.
std::vector<std::vector<Celula>> Randuri(const AutoTexte& a) {
    std::string sef = CheieProprie(a, "Șef proiect");
    std::string cod = Cheie(a, {"CONTACT_COMPANYCODE"});
    if (cod.empty()) cod = CheieProprie(a, "Nr. înmatriculare elaborator");
    auto persoana = [&](const char* eticheta, std::string referinta, const char* semnatura) {
        return std::vector<Celula>{{40, eticheta, ""}, {90, "", std::move(referinta)}, {50, semnatura, ""}};
    };
    return {
        {{60, "Planșa nr.", "<LAYOUTID>"}, {60, "Scara", "<DRAWINGSCALE>"}, {60, "Data", Cheie(a, {"SHORTDATE", "LONGDATE"})}},
        {{180, "Titlu planșă", "<LAYOUTNAME>"}},
        {{60, "Faza", CheieProprie(a, "Faza")}, {120, "Nr. proiect", Cheie(a, {"PROJECTNUMBER"})}},
        {{180, "Amplasament", Cheie(a, {"SITEFULLADDRESS", "SITEADDRESS"})}},
        {{180, "Proiect", Cheie(a, {"PROJECTNAME"})}},
        {{180, "Beneficiar", Cheie(a, {"CLIENT_FULLNAME", "CLIENTCOMPANY"})}},
        persoana("Verificat", CheieProprie(a, "Verificat"), "Semnătura"),
        persoana("Desenat", CheieProprie(a, "Desenat"), ""),
        persoana("Proiectat", CheieProprie(a, "Proiectat"), ""),
        persoana("Șef proiect", sef, ""),
        {{180, "Elaborator", Cheie(a, {"CONTACTCOMPANY"}) + "   " + cod}},
    };
}

// What the undoable command of a new master draws, and what it found missing.
struct Desen {
    const API_DatabaseInfo* master;
    const rapidjson::Value* operatie;
    const AutoTexte* autotexte;
    const Cerere* cerere;
    bool deschis = false;
    std::string completate, goale, lipsa;
};

GSErrCode Deseneaza(Desen* d) {
    baze::InBaza baza(*d->master);
    if (!baza.Reusit()) return APIERR_GENERAL;
    d->deschis = true;
    UmpleGolurile(*d->operatie, *d->autotexte, d->completate, d->goale);
    const double w = d->cerere->latime, h = d->cerere->inaltime;
    GSErrCode err =
        Contur({{kStanga, kMargine}, {w - kMargine, kMargine}, {w - kMargine, h - kMargine}, {kStanga, h - kMargine}});
    double y = kMargine;
    for (const auto& rand : Randuri(*d->autotexte)) {
        double x = w - kMargine - kLatimeBloc;
        for (const Celula& c : rand) {
            if (err == NoError) err = Contur({{x, y}, {x + c.latime, y}, {x + c.latime, y + kRand}, {x, y + kRand}});
            std::string text = c.referinta.empty()  ? c.eticheta
                               : c.eticheta.empty() ? c.referinta
                                                    : c.eticheta + ": " + c.referinta;
            if (c.referinta.empty() && !c.eticheta.empty() && c.eticheta != "Semnătura" && rand.size() != 3)
                Adauga(d->lipsa, c.eticheta);
            if (err == NoError && !text.empty()) err = Text(x + 1.5, y + 2.2, text);
            x += c.latime;
        }
        y += kRand;
    }
    return err;
}

// The master this request made and could not finish goes again, so that the next request makes it
// whole instead of finding an empty master under its name.
void ScoateMasterul(const API_DatabaseInfo& master) {
    if (GSErrCode err = ACAPI_Database_DeleteDatabase(&master); err != NoError)
        jurnal::Scrie("cartus: masterul neterminat n-a putut fi scos (" + std::to_string(err) + ")");
}

// Paper and margins of the new master, its custom data left as it is; "" or the note.
std::string PuneFormatul(const API_DatabaseInfo& master, const Cerere& c) {
    API_LayoutInfo s{};
    GSErrCode err = baze::SetariPlansei(master.databaseUnId, &s);
    if (err == NoError) {
        s.sizeX = c.latime, s.sizeY = c.inaltime;
        s.leftMargin = kStanga, s.topMargin = kMargine, s.rightMargin = kMargine, s.bottomMargin = kMargine;
        err = ACAPI_Navigator_ChangeLayoutSets(&s, &master.databaseUnId);
    }
    return err == NoError ? "" : "formatul masterului n-a putut fi pus (" + Cod(err) + ")";
}

void NoteCompletari(Op* op, const std::string& completate, const std::string& goale) {
    if (!completate.empty()) raspuns::AdaugaFraza(&op->nota, "completate din dosar în Project Info: " + completate);
    if (!goale.empty()) raspuns::AdaugaFraza(&op->nota, "goale în Project Info, rămân albe pe planșă: " + goale);
}

std::string Nume(const Cerere& c) { return c.format + (c.orizontal ? " orizontal" : " vertical"); }

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    op->inAfaraPasului = true;
    // A master and the Project Info fields belong to no story; a new master stays after Undo (only
    // its drawing goes).
    efect::Global();
    API_WindowInfo m{};
    if (baze::MasterDupaNume(c.nume, m, baze::Nume::Exact))
        op->nota = "masterul " + raspuns::Ghilimele(c.nume) + " există deja: rămâne cum e";
    else
        efect::FaraUndo();
    op->propunere = "Master " + raspuns::Ghilimele(c.nume) + " (" + Nume(c) + ", " + std::to_string(static_cast<int>(c.latime)) +
                    " × " + std::to_string(static_cast<int>(c.inaltime)) +
                    " mm) cu chenar și cartușul RO în dreapta jos, completat din Project Info";
    const rapidjson::Value* valori = raspuns::Membru(operatie, "valori");
    if (valori != nullptr && valori->IsObject() && valori->MemberCount() > 0)
        op->propunere += "; câmpurile goale din Project Info se completează din dosar, cele completate rămân";
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    AutoTexte a;
    // Without the list the custom fields cannot be told apart from missing ones: none is made.
    if (CitesteAutoTexte(&a) == NoError) FaCampurileProprii(&a);
    const GS::UniString pas = raspuns::Uni("VELTO: cartușul RO");
    API_WindowInfo m{};
    if (baze::MasterDupaNume(c.nume, m, baze::Nume::Exact)) {
        std::string completate, goale;
        bool rulat = false;
        GSErrCode err = ACAPI_CallUndoableCommand(pas, [&]() -> GSErrCode {
            rulat = true;
            UmpleGolurile(operatie, a, completate, goale);
            return NoError;
        });
        if (!rulat) return raspuns::RefuzatCuCod(err);
        NoteCompletari(op, completate, goale);
        return "";
    }
    API_DatabaseInfo master{};
    master.typeID = APIWind_MasterLayoutID;
    GS::ucsncpy(master.name, raspuns::Uni(c.nume).ToUStr(), 255);
    if (GSErrCode err = ACAPI_Database_NewDatabase(&master, nullptr, nullptr); err != NoError)
        return "masterul nu s-a putut face (" + Cod(err) + ")";
    if (std::string nota = PuneFormatul(master, c); !nota.empty()) raspuns::AdaugaFraza(&op->nota, nota);
    Desen d{&master, &operatie, &a, &c};
    bool rulat = false;
    GSErrCode err = ACAPI_CallUndoableCommand(pas, [&]() -> GSErrCode {
        rulat = true;
        return Deseneaza(&d);
    });
    if (!rulat || !d.deschis || err != NoError) ScoateMasterul(master);
    if (!rulat) return raspuns::RefuzatCuCod(err);
    if (!d.deschis) return "masterul nou nu s-a putut deschide";
    if (err != NoError) return "cartușul nu s-a putut desena (" + Cod(err) + ")";
    if (!d.lipsa.empty())
        raspuns::AdaugaFraza(&op->nota, "fără autotext în acest Archicad: " + d.lipsa + " (se completează de mână pe master)");
    NoteCompletari(op, d.completate, d.goale);
    return "";
}

}  // namespace modelare::cartus
