#include "Setari/Cadru/Atribut.hpp"

#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Sursa.hpp"

namespace setari {

namespace {

using raspuns::Ghilimele;
using raspuns::TextIntreg;

// The kind's word at the start of a sentence: "hașura" → "Hașura".
std::string CuMajuscula(std::string cuvant) {
    if (!cuvant.empty() && cuvant[0] >= 'a' && cuvant[0] <= 'z') cuvant[0] = static_cast<char>(cuvant[0] - 'a' + 'A');
    return cuvant;
}

}  // namespace

void ScrieLista(Scriitor& w, API_AttrTypeID tip, const std::function<void(Scriitor& w, const atribute::Atribut& a)>& campuri) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const atribute::Atribut& a : atribute::Atributele(tip)) {
        w.StartObject();
        raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
        campuri(w, a);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string PregatireAtribut::Pregateste(const rapidjson::Value& operatie_, Op* op_) {
    operatie = &operatie_;
    op = op_;
    if (std::string r = NumeleAtributului(operatie_, tip, op->actiune); !r.empty()) return r;
    nume = TextIntreg(operatie_, "nume");
    if (nume.empty()) return std::string("la ") + cuvinte.sectiune + " dai `nume`";
    // The project's attribute an earlier operation renames to this name is the one named.
    inProiect = DupaNumeAcum(tip, nume, gasit);
    prezent = inProiect || lot::Are(lot::DeAtribut(tip), nume);
    numeAici = inProiect ? raspuns::Utf8(gasit.nume) : nume;
    numeNou = TextIntreg(operatie_, "nume_nou");
    if (std::string r = Campuri(); !r.empty()) return r;
    const std::string& actiune = op->actiune;
    if (actiune == cuvinte.nou) return Creeaza();
    if (!prezent) return std::string("nu există ") + cuvinte.numit + " " + Ghilimele(nume);
    if (actiune == "sterge") return Sterge();
    if (actiune != "modifica") return cuvinte.actiuni;
    if (std::string r = Modificare(); !r.empty()) return r;
    if (!numeNou.empty()) AtributRedenumit(tip, numeAici, numeNou);
    return {};
}

std::string PregatireAtribut::Creeaza() {
    if (cuvinte.copiaDin != nullptr) {
        const std::string din = TextIntreg(*operatie, "din");
        API_Attribute sursa{};
        if (din.empty() || !atribute::DupaNumeAfisat(tip, din, sursa))
            return std::string("copia cere `din` = numele ") + cuvinte.copiaDin +
                   "; merg: " + atribute::NumeleAtributelor(tip, 12);
    }
    if (prezent) return cuvinte.numit + std::string(" ") + Ghilimele(nume) + " există deja";
    numeNotat = nume;
    if (std::string r = Nou(); !r.empty()) return r;
    lot::Noteaza(lot::DeAtribut(tip), numeNotat);
    efect::Atribute(1);
    return {};
}

std::string PregatireAtribut::Nou() {
    if (cuvinte.dePornire) {
        atribute::Atribut sursa;
        if (std::string r = DePornire(sursa); !r.empty()) return r;
    }
    op->propunere = cuvinte.unNou + std::string(" ") + Ghilimele(nume) +
                    (cuvinte.copiaDin != nullptr ? ", copie a lui " + Ghilimele(TextIntreg(*operatie, "din")) : "") + Descriere();
    return {};
}

std::string PregatireAtribut::Modificare() {
    const std::string campuri = Descriere();
    if (numeNou.empty() && campuri.empty()) return cuvinte.deModificat;
    op->propunere = Subiectul() + campuri;
    return {};
}

std::string PregatireAtribut::Sterge() {
    std::string locul;
    API_AttributeIndex indexLocul = ACAPI_CreateAttributeIndex(0);
    if (AreInlocuitor())
        if (std::string refuz = FaraInlocuitor(tip, numeAici, Index(), &locul, &indexLocul); !refuz.empty()) return refuz;
    const Sterse s = AtributSters(tip, numeAici, Index());
    if (!locul.empty()) AtributMutat(tip, numeAici, Index(), locul, indexLocul);
    op->distructiv = true;
    op->propunere = Stergere(s, locul);
    return {};
}

std::string PregatireAtribut::Stergere(const Sterse& s, const std::string& locul) const {
    std::string r = std::string("ȘTERGE ") + cuvinte.numit + " " + Ghilimele(nume);
    if (locul.empty()) return r + " (nimic nu " + cuvinte.pronume + " folosește)";
    const std::string pe =
        std::string(cuvinte.inlocuitor != nullptr ? cuvinte.inlocuitor : cuvinte.numit) + " " + Ghilimele(locul);
    return r + " (" + cuvinte.folositori + " care " + cuvinte.pronume + " folosesc trec pe " + pe + ")" + NumiteleTrec(s, pe);
}

std::string PregatireAtribut::Subiectul() const {
    return CuMajuscula(cuvinte.numit) + " " + Ghilimele(nume) + (numeNou.empty() ? "" : " → " + Ghilimele(numeNou));
}

std::string PregatireAtribut::DePornire(atribute::Atribut& sursa) const {
    if (Sursa(tip, *operatie, sursa)) return {};
    return std::string("nu există ") + cuvinte.numit + " de pornire " + Ghilimele(TextIntreg(*operatie, "din"));
}

}  // namespace setari
