// A chat proposal approved later is applied as the user saw it: it is prepared again where the user
// stood (the active story, the selection), and what its preparation read of the model (a story
// named by its index, a file's bytes) must read the same; otherwise the "da" is refused with a
// sentence naming the first difference.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "Element.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

// The elements below belong to the sample project. The cases select, delete or show them by these
// ids, so each must stay on the story noted.
constexpr const char* kStalp = "0AE6A070-5D55-5DA2-A2AC-B78131576739";      // story 0
constexpr const char* kMasa = "BFC1C1CD-7F73-5D16-B13B-9D1748693514";       // an object of story 0
constexpr const char* kCanapea = "DCF47870-C012-5535-AFC0-2D3A6D94F273";    // an object of story 0
constexpr const char* kPereteSus = "AF06DD07-AEE5-525E-B4BC-BCC171044B27";  // a wall of story 1

API_Guid G(const char* text) { return GS::Guid(text).ToAPIGuid(); }

// Declared ahead because the two types need each other: Caz takes AcordVazut by reference in its
// functions, and AcordVazut has Caz as its parameter type.
class AcordVazut;

// One row of the table. The functions run in the order operatii, intre, verifica. Since operatii
// runs before the elements are listed in `inainte`, whatever it makes itself does not count as
// new.
struct Caz {
    const char* nume;
    std::function<std::string(AcordVazut&)> operatii;  // what is proposed
    std::function<void(AcordVazut&)> intre;            // the change between the proposal and the "da"
    // Searched as a substring of the raw answer: either the mark of an applied change or a piece
    // of the refusal sentence.
    std::string raspuns;                               // a part of the answer to the "da"
    std::function<void(AcordVazut&)> verifica;         // the model read back
};

class AcordVazut : public Mediu, public ::testing::WithParamInterface<Caz> {
public:
    // Holds walls, columns and objects only; for another type, Noi would report every element as
    // new.
    std::vector<API_Guid> inainte;  // elements of the type checked, before the proposal
    // Filled by the rotation case alone: the table at index 0, the sofa at index 1.
    std::vector<double> unghiuri;   // the objects' angles, before the proposal

    // The id ties the answer to its command, so the commands of one test each use their own.
    std::string Cere(const std::string& id, const std::string& comanda, const std::string& parametri) {
        serviciu->AdaugaComanda({id, comanda, parametri});
        return Raspunsul(id);
    }
    // For a change that must itself go through while a case is being set up or while the first
    // proposal waits; callers look for "modificat":true in the text.
    std::string AprobaText(const std::string& id, const std::string& operatii) { return Text(Aproba(id, operatii)); }
    void FaActiv(const char* element) { Cere("arata", "arata", std::string(R"({"elemente":[")") + element + R"("]})"); }
    std::filesystem::path Colaboratori() { return profil / "Documents/Velto-ai/Pentru colaboratori"; }

    // The elements of `tip` made since the proposal.
    std::vector<API_Guid> Noi(API_ElemTypeID tip) {
        // Elements deleted since the proposal do not appear, as only those still in the model are
        // walked.
        std::vector<API_Guid> r;
        for (const API_Guid& g : gazda::control::Elemente(tip))
            if (std::find(inainte.begin(), inainte.end(), g) == inainte.end()) r.push_back(g);
        return r;
    }
    static Int16 Etajul(const API_Guid& g) {
        API_Elem_Head h{};
        h.guid = g;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns one.
        EXPECT_EQ(ACAPI_Element_GetHeader(&h), NoError);
        return h.floorInd;
    }
    static double Unghiul(const char* obiect) {
        API_Element e{};
        e.header.guid = G(obiect);
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e.object.angle;
    }
};

// New walls, each on story 0 (the story shown in the proposal).
void PeretiPeParter(AcordVazut& t, std::size_t cati) {
    auto noi = t.Noi(API_WallID);
    ASSERT_EQ(noi.size(), cati);
    for (const API_Guid& g : noi) EXPECT_EQ(AcordVazut::Etajul(g), 0);
}

// The wall rows ask for one wall from (100,0) to (104,0). In three of them a wall of story 1 is
// shown before the "da", yet the new wall must land on story 0, whether the story was left out,
// given as 0.0 or given as the text "0".
const Caz kCazuri[] = {
    {"PeretiFaraSchimbare", [](AcordVazut&) { return std::string(R"([{"tip":"pereti","puncte":[[100,0],[104,0]]}])"); },
     [](AcordVazut&) {}, R"("modificat":true)", [](AcordVazut& t) { PeretiPeParter(t, 1); }},
    {"PeretiAltEtajActiv", [](AcordVazut&) { return std::string(R"([{"tip":"pereti","puncte":[[100,0],[104,0]]}])"); },
     [](AcordVazut& t) { t.FaActiv(kPereteSus); }, R"("modificat":true)", [](AcordVazut& t) { PeretiPeParter(t, 1); }},
    {"PereteCuEtajNeintreg",
     [](AcordVazut&) { return std::string(R"([{"tip":"perete","x1":100,"y1":0,"x2":104,"y2":0,"etaj":0.0}])"); },
     [](AcordVazut& t) { t.FaActiv(kPereteSus); }, R"("modificat":true)", [](AcordVazut& t) { PeretiPeParter(t, 1); }},
    {"PereteCuEtajText",
     [](AcordVazut&) { return std::string(R"([{"tip":"perete","x1":100,"y1":0,"x2":104,"y2":0,"etaj":"0"}])"); },
     [](AcordVazut& t) { t.FaActiv(kPereteSus); }, R"("modificat":true)", [](AcordVazut& t) { PeretiPeParter(t, 1); }},
    {"MultiplicaAltaSelectie",
     [](AcordVazut&) {
         // "selectia":true names no element, so the selection has to be set before the proposal is
         // made.
         gazda::control::Selecteaza({G(kStalp)});
         return std::string(R"([{"tip":"multiplica","selectia":true,"numar":2,"dx":1,"dy":0}])");
     },
     [](AcordVazut&) {
         // Were the selection of this moment used, the two objects would be copied and no column
         // would appear.
         gazda::control::Selecteaza({G(kMasa), G(kCanapea)});
     },
     R"("modificat":true)",
     [](AcordVazut& t) {
         // One selected column with "numar":2 gives two copies; the original is in `inainte` and
         // is not counted.
         EXPECT_EQ(t.Noi(API_ColumnID).size(), 2u);
         EXPECT_TRUE(t.Noi(API_ObjectID).empty());
     }},
    {"MultiplicaElementSters",
     [](AcordVazut&) {
         gazda::control::Selecteaza({G(kStalp)});
         return std::string(R"([{"tip":"multiplica","selectia":true,"numar":2,"dx":1,"dy":0}])");
     },
     [](AcordVazut& t) {
         // The deletion is a proposal of its own, approved while "p" still waits. Its success is
         // checked here, since otherwise the refusal expected later would have no cause.
         EXPECT_NE(
             t.AprobaText("st", std::string(R"([{"tip":"sterge","guid":")") + kStalp + R"("}])").find(R"("modificat":true)"),
             std::string::npos);
         // Leaves a usable selection in place, so the refusal must come from the deleted column
         // and not from an empty selection.
         gazda::control::Selecteaza({G(kMasa), G(kCanapea)});
     },
     "nu mai există în model",
     [](AcordVazut& t) {
         EXPECT_TRUE(t.Noi(API_ColumnID).empty());
         EXPECT_TRUE(t.Noi(API_ObjectID).empty());
     }},
    {"RotesteAltaSelectie",
     [](AcordVazut& t) {
         // Read here because operatii runs before the proposal exists.
         t.unghiuri = {AcordVazut::Unghiul(kMasa), AcordVazut::Unghiul(kCanapea)};
         gazda::control::Selecteaza({G(kStalp)});
         return std::string(R"([{"tip":"roteste","selectia":true,"unghi":90,"centru":[[0,0]]}])");
     },
     [](AcordVazut&) {
         gazda::control::Selecteaza({G(kMasa), G(kCanapea)});
     },
     R"("modificat":true)",
     [](AcordVazut& t) {
         // Compared without a tolerance: the objects must not be turned at all, not even by a
         // rounding error.
         EXPECT_EQ(AcordVazut::Unghiul(kMasa), t.unghiuri[0]);
         EXPECT_EQ(AcordVazut::Unghiul(kCanapea), t.unghiuri[1]);
     }},
    {"EtajRenumitFaraSchimbare", [](AcordVazut&) { return std::string(R"([{"tip":"etaj","index":1,"nume":"Etaj renumit"}])"); },
     [](AcordVazut&) {}, R"("modificat":true)",
     [](AcordVazut&) { EXPECT_NE(gazda::control::ProiectCaText().find("Etaj renumit"), std::string::npos); }},
    {"EtajRenumitDupaUnEtajInserat",
     [](AcordVazut&) { return std::string(R"([{"tip":"etaj","index":1,"nume":"Etaj renumit"}])"); },
     [](AcordVazut& t) {
         // The new story goes above story 0 and takes index 1. The index in the waiting proposal
         // therefore still exists but names "Mezanin", which only a comparison of names can
         // notice.
         EXPECT_NE(t.AprobaText("en", R"([{"tip":"etaj_nou","nume":"Mezanin","inaltime":2.5,"fata_de":0}])")
                       .find(R"("modificat":true)"),
                   std::string::npos);
     },
     "de la propunere, etajul 1 e „Mezanin”, nu „Etaj”; propune din nou",
     [](AcordVazut&) {
         // The inserted story stays, as it was approved separately; only the renaming is refused.
         const std::string model = gazda::control::ProiectCaText();
         EXPECT_EQ(model.find("Etaj renumit"), std::string::npos);
         EXPECT_NE(model.find("Mezanin"), std::string::npos);
     }},
    {"TransferFisierInlocuit",
     [](AcordVazut& t) {
         // The export has to succeed first: it writes the T.velto that the proposed import reads.
         // One newline appended to that file later is enough to change its bytes.
         std::filesystem::create_directories(t.Colaboratori());
         EXPECT_NE(t.AprobaText("ex", R"([{"tip":"setare","sectiune":"transfer","actiune":"exporta","nume":"T"}])")
                       .find(R"("modificat":true)"),
                   std::string::npos);
         return std::string(R"([{"tip":"setare","sectiune":"transfer","actiune":"importa","nume":"T"}])");
     },
     [](AcordVazut& t) { std::ofstream(t.Colaboratori() / "T.velto", std::ios::app) << "\n"; },
     "T.velto” s-a schimbat; propune din nou", [](AcordVazut& t) { EXPECT_TRUE(t.Noi(API_WallID).empty()); }},
};

TEST_P(AcordVazut, DaAplicaCeAVazutOmulSauRefuza) {
    const Caz& c = GetParam();
    Porneste();
    const std::string operatii = c.operatii(*this);
    // Listed after operatii and before the proposal, for the three types that the cases pass to
    // Noi.
    for (API_ElemTypeID tip : {API_WallID, API_ColumnID, API_ObjectID})
        for (const API_Guid& g : gazda::control::Elemente(tip)) inainte.push_back(g);
    auto p = Json(Cere("p", "modifica", R"({"acord":"chat","operatii":)" + operatii + "}"));
    // Fatal, because the proposal's id is read from this member below.
    ASSERT_TRUE(p.HasMember("rezultat") && p["rezultat"].HasMember("propunere")) << Text(p);
    c.intre(*this);
    // The "da" carries only the proposal's id, not the operations, so what is applied comes from
    // what was kept at the proposal.
    const std::string da =
        Cere("da", "modifica", std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + R"("})");
    EXPECT_NE(da.find(c.raspuns), std::string::npos) << da;
    c.verifica(*this);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Chat, AcordVazut, ::testing::ValuesIn(kCazuri),
                         [](const ::testing::TestParamInfo<Caz>& i) { return std::string(i.param.nume); });

}  // namespace
}  // namespace e2e
