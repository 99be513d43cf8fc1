#include "Memo.hpp"

#include <algorithm>

#include "Raspuns/Raspuns.hpp"

namespace memo {

void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element) {
    GS::UniString continut = raspuns::Uni(text);
    ACAPI_DisposeParagraphsHdl(&memo->paragraphs);
    memo->paragraphs = nullptr;
    if (memo->textHdl != nullptr) BMKillHandle(&memo->textHdl);
    delete memo->textContent;
    memo->textContent = new GS::UniString(std::move(continut));
    element->multiStyle = false;
    element->nonBreaking = true;
    element->nLine = 1 + static_cast<Int32>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace memo
