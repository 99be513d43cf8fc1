/*
 * Picks the attribute a request starts from: the one named by `din`, else the first of that type,
 * failing when the project has none.
 */
#include "Setari/Sursa.hpp"

namespace setari {

bool Sursa(API_AttrTypeID tip, const rapidjson::Value& operatie, Atribut& out) {
    std::string din = raspuns::TextPanaLaZero(operatie, "din");
    if (!din.empty()) return AtributDupaNume(tip, din, out);
    std::vector<Atribut> toate = Atributele(tip);
    if (toate.empty()) return false;
    out = std::move(toate.front());
    return true;
}

}  // namespace setari
