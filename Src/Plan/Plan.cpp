/*
 * Keeps the one approved plan and weighs requests against it, knowing its stories by name and
 * level rather than by index. Activeaza records each story as Vazut reads it at that moment, and
 * Acopera, through Verifica and Aprobat, compares the stories of a request with those records.
 * Acopera changes no counter; Numara does so afterwards, once the work is done. Opreste,
 * Inlocuieste and Termina clear only the active flag, so the counters can still be read after the
 * end.
 */
#include "Plan/Plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace plan {

Clipa (*ceas)() = [] { return std::chrono::steady_clock::now(); };

namespace {

Stare stare;

constexpr double kToleranta = 1e-6;  // metres: a level read back as it was written

// Whether the story now at `etaj` is one the user approved, as the user read it.
bool Aprobat(Int16 etaj) {
    if (stare.etaje.empty()) return true;
    // The index only finds the story as it is now; name and level decide. An approved story that
    // moved from index 2 to 3 with both unchanged still passes as 3.
    const std::optional<EtajVazut> acum = Vazut(etaj);
    if (!acum) return false;
    for (const EtajVazut& v : stare.etaje)
        if (v.nume == acum->nume && std::fabs(v.cota - acum->cota) < kToleranta) return true;
    return false;
}

// Declared ahead because Acopera calls it before its definition, which sits in the reopened
// unnamed namespace below.
bool Verifica(const std::string& id, const std::vector<Schimbare>& schimbari, std::string* motiv);

std::string Nume(const Schimbare& s) { return s.fraza.empty() ? s.tip : s.fraza; }

std::string Contoare() { return std::to_string(stare.folosite) + " elemente, " + std::to_string(stare.pasi) + " pasi)"; }

// Ends a plan whose time is up; true only when it ends it now.
bool Expirat() {
    if (!stare.activ || ceas() < stare.expira) return false;
    jurnal::Scrie("plan " + stare.id + ": a expirat (" + Contoare());
    stare.activ = false;
    return true;
}

}  // namespace

std::string NumeEtaj(Int16 etaj) {
    std::string nume;
    for (const etaje::Etaj& e : etaje::Etajele())
        if (e.index == etaj) nume = raspuns::PeUnRand(raspuns::Utf8(e.nume));
    return nume.empty() ? std::to_string(etaj) : std::to_string(etaj) + " (" + nume + ")";
}

// The name is kept exactly as read, not put on one line as in NumeEtaj, because Aprobat and
// Regaseste compare it whole.
std::optional<EtajVazut> Vazut(Int16 etaj) {
    for (const etaje::Etaj& e : etaje::Etajele())
        if (e.index == etaj) return EtajVazut{e.index, raspuns::Utf8(e.nume), e.cota};
    return std::nullopt;
}

std::optional<Int16> Regaseste(const EtajVazut& v) {
    std::optional<Int16> gasit;
    // Of several stories with the same name and level, the one still at the old index wins,
    // otherwise the first: with matches at 1 and 3, an old index of 3 gives 3 and an old index of
    // 5 gives 1.
    for (const etaje::Etaj& e : etaje::Etajele())
        if (raspuns::Utf8(e.nume) == v.nume && std::fabs(e.cota - v.cota) < kToleranta && (!gasit || e.index == v.index))
            gasit = e.index;
    return gasit;
}

void Activeaza(const std::string& id, const std::string& titlu, const std::set<std::string>& tipuri, const std::set<Int16>& etaje,
               Int32 maxim, Clipa expira) {
    std::vector<EtajVazut> vazute;
    // A story that cannot be found still gets an entry. Dropping it could leave the list empty,
    // which means every story.
    for (Int16 e : etaje) vazute.push_back(Vazut(e).value_or(EtajVazut{e, {}, 0}));
    stare = Stare{true, id, titlu, tipuri, std::move(vazute), maxim, 0, 0, expira};
}

bool Acopera(const std::string& id, const std::vector<Schimbare>& schimbari, std::string* motiv) {
    return Verifica(id, schimbari, motiv);
}

namespace {

bool Verifica(const std::string& id, const std::vector<Schimbare>& schimbari, std::string* motiv) {
    if (Expirat()) {
        *motiv = "planul aprobat a expirat";
        return false;
    }
    if (!stare.activ || id != stare.id) {
        *motiv = "planul nu mai e activ";
        return false;
    }
    // Each change's deletion, then its kind, in order; then where they act, then how much.
    for (const Schimbare& s : schimbari) {
        // Tested before the kind, so a change that deletes or overwrites is refused even when its
        // kind is in the plan.
        if (s.distructiv) {
            *motiv = "ștergerea cere mereu confirmarea ta";
            return false;
        }
        if (stare.tipuri.count(s.tip) == 0) {
            *motiv = Nume(s) + " nu erau în plan";
            return false;
        }
    }
    // A change bound to no story cannot be held to a list of stories, so it passes only when the
    // plan covers them all.
    for (const Schimbare& s : schimbari)
        if (s.global && !stare.etaje.empty()) {
            *motiv = Nume(s) + " țin de tot proiectul, iar planul e doar pentru unele etaje";
            return false;
        }
    Int64 elemente = 0;
    for (const Schimbare& s : schimbari) {
        for (Int16 etaj : s.etaje)
            if (!Aprobat(etaj)) {
                *motiv = "etajul " + NumeEtaj(etaj) + " nu era în plan";
                return false;
            }
        // A negative count adds nothing, so it cannot make room for another change: 3 and -2 add
        // up to 3.
        elemente += std::max<Int32>(s.elemente, 0);
    }
    // The plan knows its stories by name and level: one that a change moves would be left out of it.
    if (!stare.etaje.empty())
        for (const Schimbare& s : schimbari)
            if (!s.mutate.empty()) {
                *motiv = "etajul " + NumeEtaj(s.mutate.front()) + " s-ar muta, iar planul îl cuprinde doar unde e acum";
                return false;
            }
    // Reaching the limit exactly is allowed: 45 used and 5 more pass under a limit of 50, 6 more
    // do not.
    if (static_cast<Int64>(stare.folosite) + elemente > stare.maxim) {
        *motiv = "s-ar depăși cele " + std::to_string(stare.maxim) + " elemente aprobate";
        return false;
    }
    return true;
}

}  // namespace

void Numara(const std::string& id, Int32 numar) {
    // Work reported under a plan that has ended or been replaced is dropped, not charged to the
    // current one.
    if (!stare.activ || id != stare.id) return;
    stare.folosite += numar;
    stare.pasi += 1;
}

bool Opreste() {
    if (!stare.activ || Expirat()) return false;
    jurnal::Scrie("plan " + stare.id + ": oprit (" + Contoare());
    stare.activ = false;
    return true;
}

void Inlocuieste() {
    // Expirat logs an expiry itself, so the plan leaves one line in the log, either expired or
    // replaced.
    if (stare.activ && !Expirat()) jurnal::Scrie("plan " + stare.id + ": inlocuit de un plan nou propus");
    stare.activ = false;
}

bool Termina(const std::string& id, Int32* folosite, Int32* pasi) {
    // Expirat runs first, so an overdue plan is ended and logged even when the id is another one.
    // On false the two outputs are left untouched.
    if (Expirat() || !stare.activ || id != stare.id) return false;
    stare.activ = false;
    jurnal::Scrie("plan " + id + ": incheiat de AI (" + Contoare());
    *folosite = stare.folosite;
    *pasi = stare.pasi;
    return true;
}

std::string Descriere() {
    if (!stare.activ || Expirat()) return {};
    const auto ramas = std::chrono::duration_cast<std::chrono::nanoseconds>(stare.expira - ceas()).count();
    // Rounded to the next minute, so a plan with seconds left shows 1 and not 0.
    const long long minute = ramas > 0 ? ramas / 60'000'000'000LL + 1 : 0;
    return "„" + raspuns::PeUnRand(stare.titlu) + "”: " + std::to_string(stare.pasi) + " pași făcuți, " +
           std::to_string(stare.folosite) + " din " + std::to_string(stare.maxim) + " elemente, mai are " +
           std::to_string(minute) + " minute.";
}

}  // namespace plan
