#include "Model.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Control.hpp"
#include "ControlModel.hpp"

namespace gazda {

namespace {

struct Regula {
    std::string functie;
    GSErrCode cod = 0;
    int sari = 0;
    int ramase = 1;  // -1: forever
    API_Guid pentru{};
    bool arunca = false;          // the call throws instead of failing
    std::function<void()> lucru;  // run at the call, which then goes on
};

struct Stare {
    Proiect proiect;
    std::unordered_map<API_Guid, Element*, API_GuidHash> index;
    std::vector<Regula> reguli;
    bool jurnalPornit = false;
    std::vector<control::Apel> apeluri;
    std::thread::id firPrincipal = std::this_thread::get_id();
    UInt64 versiune = 0;
};

Stare& S() {
    static Stare s;
    return s;
}

// The project starts empty: nothing may be read before something sets it up.
const bool kInitializat = [] {
    ProiectGol();
    return true;
}();

}  // namespace

Proiect& P() { return S().proiect; }

void ProiectGol() {
    Proiect& p = S().proiect;
    p = Proiect{};
    p.nume = GS::UniString();
    p.etaje.push_back(Etaj{0, GS::UniString("Parter"), 0.0, true});
    auto plan = std::make_unique<Baza>();
    plan->tip = APIWind_FloorPlanID;
    plan->id = GS::Guid("{00000000-0000-0000-0000-000000000001}").ToAPIGuid();
    plan->nume = GS::UniString("Plan");
    plan->titlu = GS::UniString("Plan");
    p.bazaCurenta = plan.get();
    p.fereastra = plan.get();
    p.baze.push_back(std::move(plan));
    Atribut strat;
    strat.rec.header.typeID = API_LayerID;
    strat.rec.header.index = APIApplicationLayerAttributeIndex;
    strat.nume = GS::UniString("\x01");
    strat.rec.layer.conClassId = 1;
    p.atribute[API_LayerID].push_back(strat);
    S().index.clear();
    ModelSchimbat();
}

GS::UniString Taiat(const GS::UniString& s, UInt32 unitati) {
    const std::u16string& u = s.Units();
    if (u.size() <= unitati) return s;
    std::size_t n = unitati;
    if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] < 0xDC00) --n;  // the high half of a pair whose low half is cut
    return GS::UniString(u.substr(0, n));
}

UInt64 VersiuneModel() { return S().versiune; }
void ModelSchimbat() { ++S().versiune; }

Element* GasesteElement(const API_Guid& g) {
    auto it = S().index.find(g);
    return it == S().index.end() ? nullptr : it->second;
}

void IndexeazaElement(Element* e) {
    S().index[e->Guid()] = e;
    ModelSchimbat();
}
void ScoateDinIndex(const API_Guid& g) {
    S().index.erase(g);
    ModelSchimbat();
}

void ReconstruiesteIndexul() {
    ModelSchimbat();
    S().index.clear();
    for (auto& b : S().proiect.baze)
        for (auto& e : b->elemente) S().index[e->Guid()] = e.get();
}

std::shared_ptr<ElementeScoase> ScoateElementele(const std::unordered_set<API_Guid, API_GuidHash>& pleaca) {
    auto r = std::make_shared<ElementeScoase>();
    if (pleaca.empty()) return r;
    for (auto& b : S().proiect.baze) {
        auto& lista = b->elemente;
        std::size_t ramase = 0;
        for (std::size_t i = 0; i < lista.size(); ++i) {
            if (pleaca.count(lista[i]->Guid()) == 0) {
                if (ramase != i) lista[ramase] = std::move(lista[i]);
                ++ramase;
                continue;
            }
            S().index.erase(lista[i]->Guid());
            r->scoase.push_back(ElementeScoase::Scos{b.get(), i, std::move(lista[i])});
        }
        lista.resize(ramase);
    }
    ModelSchimbat();
    return r;
}

void PuneInapoiElementele(ElementeScoase& s) {
    for (std::size_t inceput = 0; inceput < s.scoase.size();) {
        Baza* b = s.scoase[inceput].baza;
        std::size_t sfarsit = inceput;
        while (sfarsit < s.scoase.size() && s.scoase[sfarsit].baza == b) ++sfarsit;
        // One merge: each taken element back at its old place among those that stayed.
        std::vector<std::unique_ptr<Element>> ramase = std::move(b->elemente);
        b->elemente.clear();
        b->elemente.reserve(ramase.size() + (sfarsit - inceput));
        std::size_t j = 0;
        for (std::size_t k = inceput; k < sfarsit; ++k) {
            auto& scos = s.scoase[k];
            while (b->elemente.size() < scos.loc && j < ramase.size()) b->elemente.push_back(std::move(ramase[j++]));
            if (scos.element == nullptr) continue;  // already put back
            S().index[scos.element->Guid()] = scos.element.get();
            b->elemente.push_back(std::move(scos.element));
        }
        while (j < ramase.size()) b->elemente.push_back(std::move(ramase[j++]));
        inceput = sfarsit;
    }
    s.scoase.clear();
    ModelSchimbat();
}

Atribut* GasesteAtribut(API_AttrTypeID tip, API_AttributeIndex index) {
    auto it = P().atribute.find(tip);
    if (it == P().atribute.end()) return nullptr;
    for (auto& a : it->second)
        if (a.rec.header.index == index) return &a;
    return nullptr;
}

const Etaj* GasesteEtaj(Int16 index) {
    for (const auto& e : P().etaje)
        if (e.index == index) return &e;
    return nullptr;
}

namespace {

// The first scripted rule that meets the call, once its skips are used up: its code, 0 when none.
// With `doarElementul`, only rules aimed at that one element count.
GSErrCode Regulile(const char* functie, const API_Guid* pentru, bool doarElementul) {
    Stare& s = S();
    for (auto it = s.reguli.begin(); it != s.reguli.end(); ++it) {
        if (it->functie != functie) continue;
        if (it->pentru == APINULLGuid ? doarElementul : (pentru == nullptr || *pentru != it->pentru)) continue;
        if (it->sari > 0) {
            --it->sari;
            continue;
        }
        GSErrCode cod = it->cod;
        bool arunca = it->arunca;
        std::function<void()> lucru = it->lucru;
        if (it->ramase > 0 && --it->ramase == 0) s.reguli.erase(it);
        if (lucru) lucru();
        if (arunca) throw std::runtime_error(std::string("gazda: exceptie in ") + functie);
        return cod;
    }
    return NoError;
}

}  // namespace

GSErrCode Intrare(const char* functie, const API_Guid* pentru) {
    Stare& s = S();
    bool principal = std::this_thread::get_id() == s.firPrincipal;
    if (s.jurnalPornit) s.apeluri.push_back(control::Apel{functie, pentru ? *pentru : APINULLGuid, principal, InPas()});
    if (!principal) {
        std::fprintf(stderr, "gazda: %s apelat in afara firului principal\n", functie);
#ifndef NDEBUG
        std::abort();
#endif
        return APIERR_NOTMAINTHREAD;
    }
    return Regulile(functie, pentru, false);
}

GSErrCode IntrarePentru(const char* functie, const API_Guid& pentru) { return Regulile(functie, &pentru, true); }

namespace control {

void Esueaza(const std::string& functie, GSErrCode cod, int sari, int deCate, const API_Guid& pentru) {
    S().reguli.push_back(Regula{functie, cod, sari, deCate, pentru});
}
void AruncaLa(const std::string& functie, int sari) { S().reguli.push_back(Regula{functie, 0, sari, 1, APINULLGuid, true}); }
void LaApel(const std::string& functie, std::function<void()> lucru) {
    S().reguli.push_back(Regula{functie, 0, 0, 1, APINULLGuid, false, std::move(lucru)});
}
void FaraEsecuri() { S().reguli.clear(); }

void JurnalApeluri(bool pornit) { S().jurnalPornit = pornit; }
std::vector<Apel> Apeluri() { return S().apeluri; }
void GolesteApelurile() { S().apeluri.clear(); }
int NumarApeluri(const std::string& functie) {
    int n = 0;
    for (const auto& a : S().apeluri)
        if (a.functie == functie) ++n;
    return n;
}

void SeteazaFirulPrincipal() { S().firPrincipal = std::this_thread::get_id(); }
bool PeFirulPrincipal() { return std::this_thread::get_id() == S().firPrincipal; }

}  // namespace control
}  // namespace gazda
