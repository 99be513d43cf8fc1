#include "Setari/Hasuri.hpp"
#include "Atribute/Atribute.hpp"
#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::hasuri {

using atribute::Atribut;
using atribute::Atributele;
using atribute::CuDefinitii;
using atribute::DupaNumeAfisat;
using atribute::NumeleAtributelor;
using atribute::Schimbare;
using atribute::StergeAtribut;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::DaNu;
using raspuns::Ghilimele;
using raspuns::Refuzat;

namespace {

using raspuns::TextPanaLaZero;
using raspuns::Utf8;

Utilizari CitesteUtilizari(const rapidjson::Value& operatie) {
    Utilizari u;
    u.areTaietura = Bool(operatie, "taietura", &u.taietura);
    u.areDesen = Bool(operatie, "desen", &u.desen);
    u.areAcoperire = Bool(operatie, "acoperire", &u.acoperire);
    return u;
}

bool Data(const Utilizari& u) { return u.areTaietura || u.areDesen || u.areAcoperire; }

const char* Tip(Int32 tip) {
    static const char* const kTipuri[] = {"vectoriala",      "simbol",          "plina",  "goala",
                                          "gradient_liniar", "gradient_radial", "imagine"};
    return tip >= 0 && tip < 7 ? kTipuri[tip] : "alta";
}

void PuneBit(Int16& flags, Int16 bit, bool da) { flags = static_cast<Int16>(da ? (flags | bit) : (flags & ~bit)); }

// Sets the bits the request gives, the others as they are.
Schimbare Folosiri(const Utilizari& u) {
    return [u](API_Attribute& a, API_AttributeDefExt&) {
        if (u.areTaietura) PuneBit(a.header.flags, APIFill_ForWalls, u.taietura);
        if (u.areDesen) PuneBit(a.header.flags, APIFill_ForPoly, u.desen);
        if (u.areAcoperire) PuneBit(a.header.flags, APIFill_ForCover, u.acoperire);
        return std::string();
    };
}

std::string PregatesteCopia(const rapidjson::Value& operatie, const std::string& nume, bool prezenta, const Utilizari& u,
                            Op* op) {
    std::string din = TextPanaLaZero(operatie, "din");
    API_Attribute sursa{};
    if (din.empty() || !DupaNumeAfisat(API_FilltypeID, din, sursa))
        return "copia cere `din` = numele unei hașuri existente; merg: " + NumeleAtributelor(API_FilltypeID, 12);
    if (prezenta) return "hașura " + Ghilimele(nume) + " există deja";
    lot::Noteaza(lot::Hasuri, nume);
    efect::Atribute(1);
    op->propunere = "Hașură nouă " + Ghilimele(nume) + ", copie a lui " + Ghilimele(din) + Descrie(u);
    return {};
}

}  // namespace

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const Atribut& a : Atributele(API_FilltypeID)) {
        Int16 f = a.rec.header.flags;
        w.StartObject();
        Cheie(w, "nume", Utf8(a.nume));
        Cheie(w, "tip", Tip(a.rec.filltype.subType));
        Cheie(w, "taietura", (f & APIFill_ForWalls) != 0);
        Cheie(w, "desen", (f & APIFill_ForPoly) != 0);
        Cheie(w, "acoperire", (f & APIFill_ForCover) != 0);
        Cheie(w, "cu_scara_planului", (f & APIFill_ScaleWithPlan) != 0);
        if (a.rec.filltype.percentFill == 1) Cheie(w, "procent", true);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string Descrie(const Utilizari& u) {
    std::string r;
    if (u.areTaietura) r += std::string(", tăietură: ") + DaNu(u.taietura);
    if (u.areDesen) r += std::string(", desen: ") + DaNu(u.desen);
    if (u.areAcoperire) r += std::string(", acoperire: ") + DaNu(u.acoperire);
    return r;
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (std::string r = NumeleAtributului(operatie, API_FilltypeID, op->actiune); !r.empty()) return r;
    std::string nume = TextPanaLaZero(operatie, "nume");
    if (nume.empty()) return "la hașuri dai `nume`";
    Atribut exista;
    const bool gasita = DupaNumeAfisat(API_FilltypeID, nume, exista);
    const bool prezenta = gasita || lot::Are(lot::Hasuri, nume);
    const std::string numeAici = gasita ? Utf8(exista.nume) : nume;
    Utilizari u = CitesteUtilizari(operatie);
    const std::string& actiune = op->actiune;
    if (actiune == "copiaza") return PregatesteCopia(operatie, nume, prezenta, u, op);
    if (!prezenta) return "nu există hașura " + Ghilimele(nume);
    if (actiune == "sterge") {
        std::string locul;
        if (std::string refuz =
                FaraInlocuitor(API_FilltypeID, numeAici, gasita ? exista.rec.header.index : API_AttributeIndex{}, &locul);
            !refuz.empty())
            return refuz;
        const Sterse s = AtributSters(API_FilltypeID, numeAici, gasita ? exista.rec.header.index : API_AttributeIndex{});
        op->distructiv = true;
        op->propunere = "ȘTERGE hașura " + Ghilimele(nume) +
                        (locul.empty() ? " (nimic nu o folosește)"
                                       : " (elementele care o folosesc trec pe hașura " + Ghilimele(locul) + ")" +
                                             FavoriteleTrec(s, "hașura " + Ghilimele(locul)));
        return {};
    }
    if (actiune == "modifica") {
        std::string numeNou = TextPanaLaZero(operatie, "nume_nou");
        if (numeNou.empty() && !Data(u)) return "la modificare dai nume_nou, taietura, desen sau acoperire";
        if (!numeNou.empty()) AtributRedenumit(API_FilltypeID, numeAici, numeNou);
        op->propunere = "Hașura " + Ghilimele(nume) + (numeNou.empty() ? "" : " → " + Ghilimele(numeNou)) + Descrie(u);
        return {};
    }
    return "la hașuri, `actiune` e copiaza, modifica sau sterge (o hașură nouă = copia uneia existente)";
}

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Utilizari u = CitesteUtilizari(operatie);
    std::string actiune = TextPanaLaZero(operatie, "actiune");
    API_Attribute a{};
    if (actiune == "copiaza") {
        if (!DupaNumeAfisat(API_FilltypeID, TextPanaLaZero(operatie, "din"), a)) return "hașura-sursă nu mai există";
        return CuDefinitii(API_FilltypeID, a.header.index, true, TextPanaLaZero(operatie, "nume"), Folosiri(u));
    }
    if (!DupaNumeAfisat(API_FilltypeID, TextPanaLaZero(operatie, "nume"), a)) return "hașura nu mai există";
    if (actiune == "sterge") return StergeAtributul(a.header);
    if (actiune != "modifica")
        return "la hașuri, `actiune` e copiaza, modifica sau sterge (o hașură nouă = copia uneia existente)";
    return CuDefinitii(API_FilltypeID, a.header.index, false, TextPanaLaZero(operatie, "nume_nou"), Folosiri(u));
}

}  // namespace setari::hasuri
