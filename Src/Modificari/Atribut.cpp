/*
 * Resolves an attribute name in two stages, one when the operation is prepared and one when it is
 * applied. The record carries the state between them: a nonzero index is final, while index 0
 * means that only the name is known so far.
 */
#include "Modificari/Atribut.hpp"

#include <vector>

#include "Atribute/Atribute.hpp"
#include "Lot.hpp"
#include "Modificari/Comun.hpp"
#include "Raspuns/Raspuns.hpp"

namespace modificari {

std::string PregatesteAtribut(const rapidjson::Value& op, Operatie* rec, API_AttrTypeID tip, const char* cheie,
                              const std::string& eticheta, const std::string& lista) {
    std::string nume = raspuns::TextIntreg(op, cheie);
    if (nume.empty()) return "dă `" + std::string(cheie) + "`: numele exact din proiect";
    API_Attribute a{};
    bool gasit = false;
    if (std::string e = atribute::UnulDupaNume(tip, nume, &a, &gasit); !e.empty()) return e;
    // One that an earlier operation of the request makes is found by its name when applying.
    if (!gasit && lot::Are(lot::DeAtribut(tip), nume)) {
        // Index 0 is the mark that Atributul tests, so the name stored beside it must be kept
        // until then.
        rec->atribut = API_AttributeIndex{0};
        rec->nume = GS::UniString(nume);
        return {};
    }
    if (!gasit)
        return eticheta + " „" + nume + "” nu există în proiect (numele exacte: velto_archicad_atribute cu tipuri [\"" + lista +
               "\"])";
    rec->atribut = a.header.index;
    rec->nume = GS::UniString(nume);
    return {};
}

std::string Atributul(Operatie& rec, API_AttrTypeID tip) {
    // An index found during preparation is used as it is; only a deferred name is looked up, and
    // that fails if the earlier operation did not make the attribute.
    if (atribute::IndexCaNumar(rec.atribut) != 0) return {};
    API_Attribute a{};
    if (!atribute::DupaNumeAfisat(tip, raspuns::Utf8(rec.nume), a)) return "„" + raspuns::Utf8(rec.nume) + "” nu s-a făcut";
    rec.atribut = a.header.index;
    return {};
}

}  // namespace modificari
