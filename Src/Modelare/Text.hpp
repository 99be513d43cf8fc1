// Texts on the plan: putting a text into a text element.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace modelare {

// Puts a UTF-8 text into the memo of a text element about to be made: the memo's old paragraphs
// and byte text go, the text becomes its Unicode content (freed with ACAPI_DisposeElemMemoHdls),
// and the element counts one line per "\n" plus one. Sets no length limit: callers bound their texts.
void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element);  // fir principal

}  // namespace modelare
