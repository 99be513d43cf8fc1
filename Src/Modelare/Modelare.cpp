#include "Modelare/Modelare.hpp"

#include <algorithm>
#include <cstring>

#include "Modelare/Paza.hpp"
#include "Setari/Comun.hpp"

namespace modelare {

// One row per operation, in this order, added with the operation's own file.
const std::vector<Intrare> Intrari = {};

namespace {

constexpr const char* kNecunoscuta = "operație necunoscută";

std::vector<Intrare>& DeProba() {
    static std::vector<Intrare> randuri;
    return randuri;
}

const Intrare* Gaseste(const std::string& nume) {
    auto acelasi = [&](const Intrare& r) { return std::strlen(r.nume) == nume.size() && nume == r.nume; };
    const auto& proba = DeProba();
    if (auto it = std::find_if(proba.rbegin(), proba.rend(), acelasi); it != proba.rend()) return &*it;
    auto it = std::find_if(Intrari.begin(), Intrari.end(), acelasi);
    return it == Intrari.end() ? nullptr : &*it;
}

Int16 EtajActiv() {
    API_StoryInfo info{};
    if (ACAPI_ProjectSetting_GetStorySettings(&info, 0) != NoError) return 0;
    Int16 activ = info.actStory;
    if (info.data != nullptr) BMKillTypedHandle(info.data);
    return activ;
}

}  // namespace

bool EOperatie(const std::string& nume) { return Gaseste(nume) != nullptr; }

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    op->nume = setari::Text(operatie, "tip");
    const Intrare* r = Gaseste(op->nume);
    return r == nullptr ? kNecunoscuta : r->pregateste(operatie, op);
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    const Intrare* r = Gaseste(setari::Text(operatie, "tip"));
    if (r == nullptr) return kNecunoscuta;
    // Archicad asks about stories not in view; the user agreed to the operation, so the watcher
    // answers for them while it runs (the pipeline disarms it when the operation ends).
    if (PeAltEtaj(operatie, *op)) ContinuaDupaEtajeAscunse();
    return r->aplica(operatie, op);
}

bool PeAltEtaj(const rapidjson::Value& operatie, const Op& op) {
    if (operatie.IsObject()) {
        auto e = operatie.FindMember("etaje");
        if (e != operatie.MemberEnd() && e->value.IsArray() && !e->value.Empty()) return true;
    }
    return EtajActiv() != op.etaj;
}

IntrareDeProba::IntrareDeProba(const Intrare& rind) { DeProba().push_back(rind); }
IntrareDeProba::~IntrareDeProba() { DeProba().pop_back(); }

}  // namespace modelare
