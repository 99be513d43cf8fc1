/*
 * Makes a new layout on a master layout once its name is known to be free. Citeste checks the
 * texts alone, without looking at the project. Pregateste compares the name with the project and
 * with the other items of the same list, and lets a missing master pass with a note. Aplica
 * repeats the check against the project and refuses if the master is still not there.
 */
#include "Modelare/Plansa.hpp"

#include <algorithm>
#include <cstring>

#include "Baze/Baze.hpp"
#include "Efect.hpp"
#include "Etaje.hpp"
#include "Lot.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace modelare::plansa {

namespace {

// A layout about to be made is looked for by its very name: a name with "*" in it is no pattern.
bool Exista(const std::string& nume) {
    API_WindowInfo p{};
    return baze::PlansaDupaNume(nume, p, baze::Nume::Exact);
}

std::string ExistaDeja(const std::string& nume) { return "există deja planșa " + raspuns::Ghilimele(nume); }

std::string NumeMaster(const API_WindowInfo& m) { return raspuns::Utf8(GS::UniString(m.name)); }

}  // namespace

std::string Citeste(const rapidjson::Value& operatie, Cerere* c) {
    c->nume = raspuns::TextIntreg(operatie, "nume");
    c->numar = raspuns::TextIntreg(operatie, "numar");
    c->master = raspuns::TextIntreg(operatie, "master");
    if (c->nume.empty() || c->nume.size() > 120) return "dai `nume` (titlul planșei, cel mult 120 de caractere)";
    if (std::string r = raspuns::NumeNou(c->nume, "`nume`"); !r.empty()) return r;
    if (c->numar.size() > 30) return "`numar` are cel mult 30 de caractere";
    if (std::string r = raspuns::NumeNou(c->numar, "`numar`"); !r.empty()) return r;
    return "";
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    if (auto activ = etaje::Activ()) op->etaj = *activ;
    op->inAfaraPasului = true;
    // A layout belongs to no story, and Archicad makes it outside Undo.
    efect::Global();
    efect::FaraUndo();
    if (Exista(c.nume)) return ExistaDeja(c.nume);
    // Two items of one request making the same layout would leave two layouts of one name.
    if (lot::Are(lot::Planse, c.nume)) return "planșa " + raspuns::Ghilimele(c.nume) + " e cerută de două ori în aceeași listă";
    // Noted only after both checks have passed, so that a later item with the same name is stopped
    // by the test above.
    lot::Noteaza(lot::Planse, c.nume);
    API_WindowInfo m{};
    // The result is kept, not treated as an error, because the master may still be made before
    // this item is applied. When found, `m` also gives the name shown in the proposal if the
    // request names no master.
    bool areMaster = baze::MasterDupaNume(c.master, m);
    if (!c.master.empty() && !areMaster)
        op->nota = "masterul " + raspuns::Ghilimele(c.master) + " nu e încă în proiect: trebuie făcut înainte (`cartus`)";
    op->propunere = "Planșă nouă " + raspuns::Ghilimele(c.nume);
    if (!c.numar.empty()) op->propunere += " (nr. " + c.numar + ")";
    if (!c.master.empty())
        op->propunere += " pe masterul " + raspuns::Ghilimele(c.master);
    else
        op->propunere += " pe masterul VELTO cu cartușul RO (dacă e în proiect la aplicare), altfel " +
                         raspuns::Ghilimele(areMaster ? NumeMaster(m) : "primul master");
    return "";
}

std::string Aplica(const rapidjson::Value& operatie, Op*) {
    Cerere c;
    if (std::string r = Citeste(operatie, &c); !r.empty()) return r;
    // Something made since the proposal may hold the name by now.
    if (Exista(c.nume)) return ExistaDeja(c.nume);
    API_WindowInfo m{};
    // Here the master is indispensable: its database supplies the settings and is the one the new
    // layout is attached to.
    if (!baze::MasterDupaNume(c.master, m))
        return "masterul " + raspuns::Ghilimele(c.master.empty() ? "implicit" : c.master) + " nu e în proiect";
    API_LayoutInfo info{};
    // The layout starts from the master's settings; below, the name and, if given, the number are
    // replaced.
    if (GSErrCode err = baze::SetariPlansei(m.databaseUnId, &info); err != NoError)
        return "setările masterului nu s-au putut citi (" + Cod(err) + ")";
    // Citeste allows at most 120 bytes of name, which gives no more than 120 UTF-16 units, well
    // within the 255 copied.
    GS::ucsncpy(info.layoutName, raspuns::Uni(c.nume).ToUStr(), 255);
    if (!c.numar.empty()) {
        // Without this flag Archicad would number the layout itself and ignore the text. With no
        // `numar` the numbering fields stay as they were read.
        info.customLayoutNumbering = true;
        std::string opt = raspuns::Uni(c.numar).ToCStr(CC_Default).Text();
        // The field is zeroed first and the copy stops one byte short of its size, so the text
        // stays zero-terminated even when it has to be cut.
        std::memset(info.customLayoutNumber, 0, sizeof info.customLayoutNumber);
        std::memcpy(info.customLayoutNumber, opt.data(), std::min(opt.size(), sizeof info.customLayoutNumber - 1));
    }
    if (GSErrCode err = ACAPI_Navigator_CreateLayout(&info, &m.databaseUnId, nullptr); err != NoError)
        return "planșa nu s-a putut face (" + Cod(err) + ")";
    return "";
}

}  // namespace modelare::plansa
