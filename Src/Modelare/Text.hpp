// Texts on the plan: putting a text into a text element, and the "text" and "eticheta" operations
// (a multi-line text at a point, a label tied to an element of the model).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Modelare/Cadru/Op.hpp"

namespace modelare {

// Puts a UTF-8 text into the memo of a text element about to be made: the memo's old paragraphs
// and byte text go, the text becomes its Unicode content (freed with ACAPI_DisposeElemMemoHdls),
// and the element counts one line per "\n" plus one. Sets no length limit: callers bound their texts.
void ContinutText(API_ElementMemo* memo, const std::string& text, API_TextType* element);  // fir principal

namespace text {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace text

namespace eticheta {
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
}  // namespace eticheta

}  // namespace modelare
