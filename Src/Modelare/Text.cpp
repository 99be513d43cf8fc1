#include "Modelare/Text.hpp"

#include <algorithm>

#include "Raspuns.hpp"

namespace modelare {

namespace {

void Continut(API_ElementMemo* memo, const std::string& text, API_TextType* element) {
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

}  // namespace

void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element) { Continut(memo, text, element); }

}  // namespace modelare
