#include <string>

#include "comun/Proiect.hpp"
#include "Modelare/Text.hpp"

namespace {

class ContinutText : public proba::Test {};

// The text made through the memo reads back as given, and the line count follows the "\n"s.
TEST_F(ContinutText, TextulAjungeInElementSiLiniileSeNumara) {
    struct Caz {
        std::string text;
        Int32 linii;
    };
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
        modelare::ContinutText(&memo, c.text, &e.text);
        EXPECT_EQ(memo.paragraphs, nullptr);
        EXPECT_EQ(memo.textHdl, nullptr);
        EXPECT_FALSE(e.text.multiStyle);
        EXPECT_TRUE(e.text.nonBreaking);
        EXPECT_EQ(e.text.nLine, c.linii) << c.text;
        ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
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
