// The command "plan": the assistant proposes a work plan, which the user approves in a native
// dialog or with "da" in the chat.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

#include "Plan/Plan.hpp"

namespace plan {

// "plan": validates the proposal, its kinds looked up in `feluri`, and takes it down the road it
// asks for (the dialog, a chat proposal, or the approval of a chat proposal quoted by id); throws
// raspuns::Eroare on a refusal.
std::string Propune(const std::string& parametri, Feluri feluri);  // fir principal

// The text member `cheie`, or empty when missing or not a text; longer than `limita` bytes, it
// keeps what fits of whole characters and gets "…".
std::string Text(const rapidjson::Value& obiect, const char* cheie, std::size_t limita);  // orice fir

}  // namespace plan
