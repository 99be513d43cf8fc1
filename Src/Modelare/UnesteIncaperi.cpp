#include "Modelare/UnesteIncaperi.hpp"

#include "Efect.hpp"
#include "Luate.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/PeretiDintre.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::uneste_incaperi {

namespace {

// With a new name: the merged room is made first, from room A's record (its layer, renovation
// status, category and settings) with its classes and property values, and room A goes only once
// it stands.
std::string CuNumeNou(const Zona& a, const std::string& nume, Op* op) {
    API_Guid nou{};
    if (GSErrCode err = ZonaInLocul(a, a.punct, nume, a.numar, &nou); err != NoError) return Cod(err);
    if (GSErrCode err = PreiaDatele(a.guid, nou); err != NoError) {
        Sterge({nou});
        return "proprietățile sau clasificările din " + raspuns::Ghilimele(a.nume) + " n-au trecut pe încăperea unită (" +
               Cod(err) + "): " + raspuns::Ghilimele(a.nume) + " a rămas";
    }
    if (GSErrCode err = Sterge({a.guid}); err != NoError) {
        Sterge({nou});
        return Cod(err);
    }
    op->create.push_back(nou);
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Zona a, b;
    if (std::string e = DouaZone(operatie, &op->etaj, &a, &b); !e.empty()) return e;
    std::vector<API_Guid> scoase;
    for (const Perete& p : PeretiiDintre(op->etaj, a, b)) scoase.push_back(p.element.header.guid);
    const std::size_t pereti = scoase.size();
    if (pereti == 0)
        return "între " + raspuns::Ghilimele(a.nume) + " și " + raspuns::Ghilimele(b.nume) + " nu e niciun perete drept de scos";
    const std::string nume = raspuns::TextIntreg(operatie, "nume");
    if (std::string r = NumeDeZona(nume, "`nume`"); !r.empty()) return r;
    // The walls go with their doors and windows, and room B; room A is made again (with a new name,
    // as a new room in its place), so what hangs on it is lost too.
    luate::Noteaza("dintre " + raspuns::Ghilimele(a.nume) + " și " + raspuns::Ghilimele(b.nume), scoase);
    Int32 numar = 0;
    for (const API_Guid& g : scoase) numar += NoteazaStergerea(g);
    numar += NoteazaStergerea(b.guid);
    numar += nume.empty() ? NoteazaRefacerea(op->etaj, {a.guid}) : NoteazaStergerea(a.guid);
    op->numar = numar;
    efect::Elemente(numar);
    op->propunere = "Unesc " + raspuns::Ghilimele(a.nume) + " (" + raspuns::MetriCuVirgula(a.arie, 2) + " m²) cu " +
                    raspuns::Ghilimele(b.nume) + " (" + raspuns::MetriCuVirgula(b.arie, 2) + " m²): scot " +
                    std::to_string(pereti) + " pereți (cu ușile din ei), rămâne " +
                    raspuns::Ghilimele(nume.empty() ? a.nume : nume);
    // The merged room takes room A's place, and what the user gave A; what B held alone goes with B.
    if (const std::string pierdute = DateNepreluate(b, a); !pierdute.empty())
        op->propunere += "; proprietățile și clasificările din " + raspuns::Ghilimele(b.nume) + " se pierd (" + pierdute +
                         "), rămân cele din " + raspuns::Ghilimele(a.nume);
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Int16 etaj = 0;
    Zona a, b;
    if (std::string e = DouaZone(operatie, &etaj, &a, &b); !e.empty()) return e;
    std::vector<API_Guid> scoase;
    for (const Perete& p : PeretiiDintre(etaj, a, b)) scoase.push_back(p.element.header.guid);
    const std::size_t pereti = scoase.size();
    scoase.push_back(b.guid);
    if (GSErrCode err = Sterge(scoase); err != NoError) return Cod(err);
    op->nota = std::to_string(pereti) + " pereți scoși";
    if (const std::string nume = raspuns::TextIntreg(operatie, "nume"); !nume.empty()) return CuNumeNou(a, nume, op);
    std::string arii;
    const std::string refacere = RefaZonele(etaj, {a.guid}, &arii, &op->create);
    if (!arii.empty()) op->nota += "; " + arii;
    if (!refacere.empty()) op->nota += "; " + refacere;
    return {};
}

}  // namespace modelare::uneste_incaperi
