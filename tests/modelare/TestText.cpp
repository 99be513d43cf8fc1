/*
 * Checks how text and label content travels from a request into an element, and how it is shown to
 * the user beforehand. The first part fills a memo directly through the memo helper, creates the
 * element and reads the content back. The second part sends JSON requests against a project with a
 * single wall: checks of limits and previews stop at prepare, while the others also apply the
 * operation and read the new element. Several tests end by expecting zero live memory blocks, so
 * each memo they obtain has to be disposed first.
 */
#include <cmath>
#include <string>

#include "Memo.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Text.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Operatie.hpp"

namespace {

// Adds no project of its own. It shares its name with the helper memo::ContinutText, so inside
// these tests the helper must be called with its namespace; the plain name means this class.
class ContinutText : public proba::Test {};

// The text made through the memo reads back as given, and the line count follows the "\n"s.
TEST_F(ContinutText, TextulAjungeInElementSiLiniileSeNumara) {
    struct Caz {
        std::string text;
        Int32 linii;
    };
    // The count is the number of "\n" plus one: an empty text still has 1 line, and a final "\n"
    // opens an empty second one.
    const Caz cazuri[] = {{"", 1}, {"Parter", 1}, {"Sus\nJos", 2}, {"capăt\n", 2}, {"a\n\nb", 3}};
    for (const Caz& c : cazuri) {
        API_Element e{};
        e.header.type = ElemType(API_TextID);
        API_ElementMemo memo{};
        ASSERT_EQ(ACAPI_Element_GetDefaults(&e, &memo), NoError);
        // What a multi-style text would carry: both blocks go when the new content comes in.
        memo.paragraphs = BMAllocateTypedHandle<API_ParagraphType>(2);
        memo.textHdl = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
        e.text.multiStyle = true;
        // Clearing the two pointers is not enough: the old blocks must also be freed, or the block
        // count at the end of the test would not be zero.
        memo::ContinutText(&memo, c.text, &e.text);
        EXPECT_EQ(memo.paragraphs, nullptr);
        EXPECT_EQ(memo.textHdl, nullptr);
        EXPECT_FALSE(e.text.multiStyle);
        EXPECT_TRUE(e.text.nonBreaking);
        EXPECT_EQ(e.text.nLine, c.linii) << c.text;
        // Archicad changes the model only inside an undoable command. The lambda captures by
        // reference, so the guid given to the new element reaches the read below.
        ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
        // Creating the element does not take over the memo; its handles still belong to the
        // caller.
        ACAPI_DisposeElemMemoHdls(&memo);

        API_ElementMemo citit{};
        ASSERT_EQ(ACAPI_Element_GetMemo(e.header.guid, &citit, APIMemoMask_TextContent), NoError);
        ASSERT_NE(citit.textContent, nullptr);
        EXPECT_EQ(citit.textContent->ToUtf8(), c.text);
        ACAPI_DisposeElemMemoHdls(&citit);
    }
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

}  // namespace

namespace {

using proba::Json;

// Must stay equal to the wall's guid in SetUp, which is written out again there because a raw
// string cannot take in the constant.
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000A1";

// One 5 m wall on floor 0, with its body centred on y = 0, and an empty floor 1 for requests that
// name a floor.
class Texte : public proba::Test {
protected:
    void SetUp() override {
        Test::SetUp();
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"elemente":[
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[5,0],"thickness":0.3,
             "referenceLineLocation":1}])");
    }
    // Returns "(nimic)" when the element has no content at all, so that a missing text is not
    // mistaken for an empty one. The string is copied before the memo is disposed.
    static std::string Memo(const API_Guid& g) {
        API_ElementMemo m{};
        EXPECT_EQ(ACAPI_Element_GetMemo(g, &m, APIMemoMask_TextContent), NoError);
        std::string r = m.textContent != nullptr ? m.textContent->ToUtf8() : "(nimic)";
        ACAPI_DisposeElemMemoHdls(&m);
        return r;
    }
};

// Carriage returns go, the lines stay, and the text lies flat whatever the tool's angle.
TEST_F(Texte, TextPeDouaRanduriOrizontal) {
    API_Element implicit{};
    implicit.header.type = ElemType(API_TextID);
    ASSERT_EQ(ACAPI_Element_GetDefaults(&implicit, nullptr), NoError);
    // A tool angle other than zero is what gives the later check its meaning: with the usual 0, a
    // request that wrongly kept the tool's angle would pass too.
    implicit.text.angle = 0.5;
    gazda::control::SeteazaImplicite(implicit);

    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(R"({"tip":"text","text":"A\r\nB","punct":[[1,2]]})", &op), "");
    EXPECT_EQ(op.propunere, "Text „A” (+1 rând, un singur element) pe etajul 0, la (1,00; 2,00)");
    ASSERT_EQ(op.create.size(), 1U);
    API_Element e = proba::Citeste(op.create[0]);
    EXPECT_EQ(e.header.type.typeID, API_TextID);
    EXPECT_EQ(e.text.nLine, 2);
    EXPECT_EQ(e.text.angle, 0.0);
    EXPECT_EQ(e.text.size, 2.5);  // the tool's
    EXPECT_DOUBLE_EQ(e.text.loc.x, 1);
    EXPECT_DOUBLE_EQ(e.text.loc.y, 2);
    EXPECT_EQ(Memo(op.create[0]), "A\nB");

    // The final "\n" counts in the element, which has 2 lines, but the proposal mentions no extra
    // row. A size and a floor given in the request replace the tool's size and floor 0.
    modelare::Op rotit;
    ASSERT_EQ(
        proba::PregatesteSiAplica(R"({"tip":"text","text":"A\n","punct":[[0,0]],"unghi":90,"marime":3.5,"etaj":1})", &rotit), "");
    EXPECT_EQ(rotit.propunere, "Text „A” pe etajul 1, la (0,00; 0,00), 3,50 mm");
    API_Element r = proba::Citeste(rotit.create[0]);
    EXPECT_EQ(r.text.nLine, 2);
    // The request gives degrees and the element keeps radians, so 90 becomes π/2.
    EXPECT_NEAR(r.text.angle, M_PI / 2, 1e-12);
    EXPECT_EQ(r.text.size, 3.5);
    EXPECT_EQ(r.header.floorInd, 1);
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

// The first line is cut at 57 bytes past 60, never inside a letter.
TEST_F(Texte, PrevizualizareaTaieFaraSaRupaLitere) {
    struct Caz {
        std::string text, vazut;
    };
    const std::string a60(60, 'a');
    // Exactly 60 bytes are shown whole, while 61 are cut to 57 plus "...". In the third text the
    // two bytes of "ă" are the 57th and 58th, so a cut at 57 would split the letter and the
    // preview keeps only 56. In the last one the empty rows at the end are not counted, which
    // leaves 2 after "Sala".
    const Caz cazuri[] = {
        {a60, "„" + a60 + "”"},
        {a60 + "b", "„" + std::string(57, 'a') + "...”"},
        {std::string(56, 'a') + "ăbcdefgh", "„" + std::string(56, 'a') + "...”"},
        {"Sala\nde\nmese\n\n", "„Sala” (+2 rânduri, un singur element)"},
    };
    for (const Caz& c : cazuri) {
        modelare::Op op;
        // The text is added as a value, not pasted into the JSON, so its line breaks need no
        // escaping; passing the allocator makes the document keep its own copy.
        rapidjson::Document d = Json(R"({"tip":"text","punct":[[0,0]]})");
        d.AddMember("text", rapidjson::Value(c.text.c_str(), d.GetAllocator()), d.GetAllocator());
        ASSERT_EQ(modificari::PregatesteModelare(d, &op), "") << c.text;
        EXPECT_EQ(op.propunere, "Text " + c.vazut + " pe etajul 0, la (0,00; 0,00)") << c.text;
    }
}

// The bounds of the text, its letter height and its angle, for both operations.
TEST_F(Texte, LimiteleCererii) {
    struct Caz {
        std::string tip, membri, refuz;
    };
    const std::string marime = "`marime` e înălțimea literei în mm pe hârtie, între 0,5 și 50";
    const std::string lung = "`text` are peste 4000 de caractere";
    auto text = [](std::size_t n) { return R"("text":")" + std::string(n, 'x') + "\""; };
    const std::string unde = std::string(R"("guid":")") + kPerete + "\"";
    // Both sides of a limit are tried where it matters: 4000 and 4001 characters, 0.5 and 0.49 mm,
    // 50 and 50.01 mm. A text of carriage returns alone is refused as empty once they are removed.
    // A null size counts as not given, but a null label point is refused.
    const Caz cazuri[] = {
        {"text", text(4000), ""},
        {"text", text(4001), lung},
        {"eticheta", text(4001), lung},
        {"eticheta", text(4000), ""},
        {"text", R"("text":"\r\r")", "dai `text` (rândurile se despart cu \\n)"},
        {"text", R"("text":"")", "dai `text` (rândurile se despart cu \\n)"},
        {"text", R"("text":"a","marime":0.5)", ""},
        {"text", R"("text":"a","marime":50)", ""},
        {"text", R"("text":"a","marime":null)", ""},
        {"text", R"("text":"a","marime":0.49)", marime},
        {"text", R"("text":"a","marime":50.01)", marime},
        {"eticheta", R"("marime":50.01)", marime},
        {"text", R"("text":"a","marime":"3")", marime},
        {"text", R"("text":"a","unghi":"drept")", "`unghi` e în grade, între -360 și 360"},
        {"text", R"("text":"a","unghi":1e300)", "`unghi` e în grade, între -360 și 360"},
        {"text", R"("text":"a","unghi":-360)", ""},
        {"text", R"("text":"a","etaj":7)", "etajul 7 nu există în model"},
        {"eticheta", R"("punct":null)", "dai `punct`: [[x, y]] în metri"},
    };
    for (const Caz& c : cazuri) {
        std::string json = R"({"tip":")" + c.tip + "\"," + c.membri;
        // Completes each request with what its operation requires, a point for a text and the wall
        // for a label, so that a refusal can come only from the members under test.
        json += c.tip == "text" ? R"(,"punct":[[0,0]]})" : "," + unde + "}";
        modelare::Op op;
        EXPECT_EQ(modificari::PregatesteModelare(Json(json), &op), c.refuz) << c.tip << " " << c.membri.substr(0, 40);
    }
    modelare::Op op;
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"eticheta"})"), &op), "dai `guid`-ul elementului etichetat");
    EXPECT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"eticheta","guid":"00000000-0000-0000-0000-0000000000B9"})"), &op),
              "elementul 00000000-0000-0000-0000-0000000000B9 nu există în model");
}

// An empty text leaves the Label tool's content; the leader starts in the middle of the wall's
// body, or where the tool says when Archicad gives no box.
TEST_F(Texte, EtichetaCuContinutulUneltei) {
    // The second pass makes the bounds call fail for this wall, which must not stop the label from
    // being made.
    for (bool cutie : {true, false}) {
        if (!cutie) gazda::control::Esueaza("ACAPI_Element_CalcBounds", APIERR_GENERAL, 0, 1, proba::G(kPerete));
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(std::string(R"({"tip":"eticheta","text":"","guid":")") + kPerete + "\"}", &op), "");
        EXPECT_EQ(op.propunere, "Etichetă pe pereți 00000000 (conținutul din unealta Label), unde o pune Archicad");
        ASSERT_EQ(op.create.size(), 1U);
        API_Element e = proba::Citeste(op.create[0]);
        EXPECT_EQ(e.header.type.typeID, API_LabelID);
        EXPECT_EQ(e.label.parent, proba::G(kPerete));
        EXPECT_EQ(e.label.parentType.typeID, API_WallID);
        // Without a text of its own the label stays a symbol; the next test shows that a given
        // text turns it into a text label.
        EXPECT_EQ(e.label.labelClass, APILblClass_Symbol);
        EXPECT_FALSE(e.label.hasOwnText);
        EXPECT_TRUE(e.label.createAtDefaultPosition);
        // The wall runs from x = 0 to 5, so its middle is 2.5; without the box the start stays at
        // the tool's 0.
        EXPECT_DOUBLE_EQ(e.label.begC.x, cutie ? 2.5 : 0.0);
        EXPECT_DOUBLE_EQ(e.label.begC.y, 0.0);
    }
}

// A given point turns off the default placement and sets where the text stands, here read back
// from both the middle and the end of the leader.
TEST_F(Texte, EtichetaCuTextulEiLaUnPunct) {
    modelare::Op op;
    ASSERT_EQ(proba::PregatesteSiAplica(
                  std::string(R"({"tip":"eticheta","text":"Zid portant\nBCA","marime":3,"punct":[[2,-1.5]],"guid":")") + kPerete +
                      "\"}",
                  &op),
              "");
    EXPECT_EQ(op.propunere, "Etichetă pe pereți 00000000: „Zid portant” (+1 rând, un singur element), textul la (2,00; -1,50)");
    API_Element e = proba::Citeste(op.create.at(0));
    EXPECT_EQ(e.label.labelClass, APILblClass_Text);
    EXPECT_TRUE(e.label.hasOwnText);
    EXPECT_FALSE(e.label.createAtDefaultPosition);
    EXPECT_EQ(e.label.text.size, 3.0);
    EXPECT_EQ(e.label.text.nLine, 2);
    EXPECT_DOUBLE_EQ(e.label.endC.y, -1.5);
    EXPECT_DOUBLE_EQ(e.label.midC.x, 2.0);
    EXPECT_EQ(Memo(op.create[0]), "Zid portant\nBCA");
    EXPECT_EQ(gazda::control::BlocuriVii(), 0U);
}

}  // namespace
