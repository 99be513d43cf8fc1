#include "Setari/Cadru/Sursa.hpp"
#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari {

using atribute::Atribut;
using atribute::Atributele;
using atribute::DupaNumeAfisat;

bool Sursa(API_AttrTypeID tip, const rapidjson::Value& operatie, Atribut& out) {
    std::string din = raspuns::TextIntreg(operatie, "din");
    if (!din.empty()) return DupaNumeAfisat(tip, din, out);
    std::vector<Atribut> toate = Atributele(tip);
    if (toate.empty()) return false;
    out = std::move(toate.front());
    // The first one, whichever it is: the change depends on which it was.
    efect::Citit(std::string(atribute::Articulat(tip)) + " de pornire", raspuns::Ghilimele(raspuns::Utf8(out.nume)));
    return true;
}

}  // namespace setari
