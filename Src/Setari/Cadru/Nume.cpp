/*
 * Checks the names an operation gives or looks up against the host's length limit and against what
 * earlier operations of the same request did to attribute names. The checks return a refusal
 * sentence, or an empty string to let the operation go on. AtributRedenumit records a rename in
 * `lot`, and NumeOcupat and DupaNumeAcum consult `lot` before the project's own attributes, so
 * renames must be recorded in request order.
 */
#include "Setari/Cadru/Nume.hpp"

#include <optional>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari {

std::string PreaLung(const rapidjson::Value& operatie, const char* cheie, UInt32 maxim, const char* ce) {
    return PreaLung(raspuns::TextPanaLaZero(operatie, cheie), std::string("`") + cheie + "`", maxim, ce);
}

std::string PreaLung(const std::string& text, const std::string& numit, UInt32 maxim, const char* ce) {
    // The length is taken after conversion to UniString, so "ă" counts as one although it takes
    // two bytes in UTF-8.
    const UInt32 n = raspuns::Uni(text).GetLength();
    if (n <= maxim) return {};
    // Romanian puts "de" before the noun unless the last two digits are 1 to 19: 300 leaves 0 and
    // gives "300 de caractere", 315 leaves 15 and gives "315 caractere".
    const UInt32 rest = n % 100;
    return numit + " are " + std::to_string(n) + (rest >= 1 && rest <= 19 ? " caractere" : " de caractere") +
           ": Archicad păstrează cel mult " + std::to_string(maxim) + " " + ce;
}

std::string NumeDeAtribut(const rapidjson::Value& operatie) {
    for (const char* cheie : {"nume", "nume_nou", "set"})
        if (std::string r = PreaLung(operatie, cheie, API_AttrNameLen, "într-un nume de atribut"); !r.empty()) return r;
    return {};
}

std::string NumeleAtributului(const rapidjson::Value& operatie, API_AttrTypeID tip, const std::string& actiune) {
    if (std::string r = NumeDeAtribut(operatie); !r.empty()) return r;
    const std::string numeNou = raspuns::TextPanaLaZero(operatie, "nume_nou");
    if (actiune != "modifica" || numeNou.empty()) return {};
    // A change of letter case only renames the attribute onto its own name.
    const GS::UniString vechi = raspuns::Mici(raspuns::Uni(raspuns::TextPanaLaZero(operatie, "nume")));
    if (raspuns::Mici(raspuns::Uni(numeNou)) == vechi) return {};
    const std::string luat = NumeOcupat(tip, numeNou);
    if (luat.empty()) return {};
    return atribute::Subiect(tip, luat) + " există deja: alege alt `nume_nou`";
}

std::string NumeOcupat(API_AttrTypeID tip, const std::string& nume) {
    const lot::Cheie cheie = lot::DeAtribut(tip);
    if (lot::DinProiect(cheie, raspuns::Uni(nume)) || lot::Are(cheie, nume)) return nume;
    // The project's own, renamed away or deleted by an earlier operation, leaves its name free.
    const std::optional<GS::UniString> acum = lot::Acum(cheie, raspuns::Uni(nume));
    // A project attribute blocks the name only while it still bears it; with no current name, or a
    // different one, the name is free.
    if (!acum || raspuns::Mici(*acum) != raspuns::Mici(raspuns::Uni(nume))) return {};
    atribute::Atribut alt;
    return atribute::DupaNumeAfisat(tip, nume, alt) ? raspuns::Utf8(alt.nume) : std::string();
}

void AtributRedenumit(API_AttrTypeID tip, const std::string& nume, const std::string& numeNou) {
    efect::Schimba(atribute::Subiect(tip, nume), "redenumit");
    lot::Redenumeste(lot::DeAtribut(tip), nume, numeNou);
}

bool DupaNumeAcum(API_AttrTypeID tip, const std::string& nume, atribute::Atribut& out) {
    const std::optional<GS::UniString> inProiect = lot::DinProiect(lot::DeAtribut(tip), raspuns::Uni(nume));
    if (!inProiect) return atribute::DupaNumeAfisat(tip, nume, out);
    const std::shared_ptr<const atribute::Index> x = atribute::Indexul(tip);
    // The index is searched by the lower-cased name the project still holds, since the new name
    // exists only in the request so far.
    const std::vector<std::size_t>& cu = x->Cu(raspuns::Mici(*inProiect).Units());
    if (cu.empty()) return false;
    out = x->toate[cu.front()];
    // The copy gets the name asked for in place of the project's older one.
    out.nume = raspuns::Uni(nume);
    atribute::Noteaza(tip, nume, &out.rec);
    return true;
}

}  // namespace setari
