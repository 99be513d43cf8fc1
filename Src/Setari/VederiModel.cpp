/*
 * Lists the model view options combinations and switches or edits the ones the current view uses.
 * Pregateste only checks a request and writes the proposal text, changing nothing in the view.
 * Aplica then reads the view's options and finds the combination afresh, since either may have
 * changed after the proposal. Both actions end in the same host call: with an index it activates a
 * combination, with a null index it writes back the edited record.
 */
#include "Setari/VederiModel.hpp"

#include <cstring>

#include "Efect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari::vederi_model {

using navigator::Combinatiile;
using navigator::NumeleCombinatiilor;
using raspuns::Bool;
using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;

namespace {

// The current view's options, read when made; its model view options block is released with it.
struct Optiuni {
    API_ViewOptions rec{};
    Int16 curenta = 0;
    // Must stay declared after rec and curenta: its initializer fills both, and were it declared
    // first, their own initializers would run later and wipe what the host gave. Check it before
    // using either.
    GSErrCode err = NoError;

    Optiuni() : err(ACAPI_Navigator_GetViewOptions(&rec, &curenta)) {}
    ~Optiuni() { ACAPI_FreeGDLModelViewOptionsPtr(&rec.modelViewOpt.gdlOptions); }
    // A copy would share the gdlOptions block, and the two destructors would release it twice.
    Optiuni(const Optiuni&) = delete;
    Optiuni& operator=(const Optiuni&) = delete;
};

}  // namespace

// On a miss *out keeps its old value, so use it only when the result is true.
bool Gaseste(const std::string& nume, Combinatie* out) {
    GS::UniString cautat = Mici(raspuns::Uni(nume));
    for (const auto& c : Combinatiile())
        if (Mici(raspuns::Uni(c.nume)) == cautat) {
            *out = c;
            efect::Citit("opțiunile de vedere " + Ghilimele(c.nume), "indexul " + std::to_string(c.index));
            return true;
        }
    efect::Citit("opțiunile de vedere " + Ghilimele(nume), "lipsă");
    return false;
}

void Citeste(Scriitor& w) {
    Optiuni o;
    w.StartObject();
    w.Key("combinatii");
    w.StartArray();
    for (const auto& c : Combinatiile()) {
        w.StartObject();
        Cheie(w, "nume", c.nume);
        // When the view could not be read, curenta is still 0, so err is tested first and no
        // combination is marked active.
        Cheie(w, "activa", o.err == NoError && static_cast<Int16>(c.index) == o.curenta);
        w.EndObject();
    }
    w.EndArray();
    if (o.err == NoError) Cheie(w, "stampilele_zonelor_ascunse", o.rec.hideZoneStampsOfHiddenZones);
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& v, Op* op) {
    if (op->actiune == "modifica") {
        bool ascunse = false;
        // The result of Bool is tested, not the value, because false is a valid request: it makes
        // the stamps visible.
        if (!Bool(v, "stampilele_zonelor_ascunse", &ascunse))
            return "la modificare dai `stampilele_zonelor_ascunse`: true / false (restul se schimbă în Archicad sau activând "
                   "altă combinație)";
        op->propunere = std::string("În vederea curentă, ștampilele zonelor: ") + (ascunse ? "ascunse" : "vizibile");
        return "";
    }
    if (op->actiune == "activeaza") {
        std::string nume = raspuns::TextIntreg(v, "nume");
        Combinatie c;
        if (Gaseste(nume, &c)) {
            op->propunere = "Opțiunile de vedere a modelului → " + Ghilimele(c.nume);
            return "";
        }
        std::string toate;
        for (const auto& n : NumeleCombinatiilor()) toate += (toate.empty() ? "" : ", ") + n;
        return "nu există combinația " + Ghilimele(nume) + "; merg: " + toate;
    }
    return "la vederi_model, `actiune` e activeaza sau modifica (combinațiile noi se fac în Archicad: Document > Model View > "
           "Model View Options)";
}

std::string Aplica(const rapidjson::Value& v, Op* op) {
    Optiuni o;
    if (o.err != NoError) return "Archicad n-a dat vederea curentă (cod " + std::to_string(o.err) + "); deschide un plan";
    GSErrCode err = NoError;
    if (op->actiune == "activeaza") {
        Combinatie c;
        // A combination deleted or renamed since the proposal is caught here, before the view is
        // touched.
        if (!Gaseste(raspuns::TextIntreg(v, "nume"), &c)) return "combinația nu mai există";
        Int16 index = static_cast<Int16>(c.index);
        err = ACAPI_Navigator_ChangeViewOptions(&o.rec, &index);
    } else {
        bool ascunse = false;
        Bool(v, "stampilele_zonelor_ascunse", &ascunse);
        // One field changes in the record just read, so the other options go back with the values
        // they had.
        o.rec.hideZoneStampsOfHiddenZones = ascunse;
        err = ACAPI_Navigator_ChangeViewOptions(&o.rec, nullptr);
    }
    return raspuns::Refuzat(err);
}

}  // namespace setari::vederi_model
