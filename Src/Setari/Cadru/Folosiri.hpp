// An attribute domain whose only fields say where each attribute may be used, as yes or no (fills,
// profiles): one row per domain, its kind, its words and its uses, and the one prepare they share.
//   const DomeniuDeFolosiri kHasuri{API_FilltypeID, {.sectiune = "hașuri", ...}, kUtilizari};
//   std::string Pregateste(const rapidjson::Value& operatie, Op* op) { return PregatesteFolosiri(kHasuri, operatie, op); }
#pragma once

#include <span>
#include <string>

#include <rapidjson/document.h>

#include "Setari/Cadru/Atribut.hpp"

namespace setari {

// One use: the request's key, its word in the sentences (", tăietură: da"), and where the
// attribute's record keeps it.
struct Folosire {
    const char* cheie;
    const char* cuvant;
    bool (*citeste)(const API_Attribute& a);   // fir principal
    void (*scrie)(API_Attribute& a, bool da);  // fir principal
};

struct DomeniuDeFolosiri {
    API_AttrTypeID tip;
    PregatireAtribut::Cuvinte cuvinte;
    std::span<const Folosire> folosiri;
};

// The domain's prepare: a use is given when the item carries it as a JSON boolean; the others stay.
std::string PregatesteFolosiri(const DomeniuDeFolosiri& domeniu, const rapidjson::Value& operatie, Op* op);  // fir principal

}  // namespace setari
