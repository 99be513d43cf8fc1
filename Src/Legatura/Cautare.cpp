#include "Legatura/Cautare.hpp"

#include <mutex>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Fisiere.hpp"
#include "Intrare.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace legatura {

namespace {

// How long the connection waits for the user's answer to the consent question (seconds).
constexpr int kIntrebare = 170;

// The consent of this run; the connection thread uses it, the main thread forgets it.
std::mutex lacatPermisiuni;
bool cautareaPermisa = false;
std::set<std::string> dosareAprobate;  // absolute folders, A to Z lower-cased

// The parameters with "dosar" made absolute and standard; `dosar` gets it (empty: the default folders).
bool Normalizeaza(const std::string& parametri, std::string* noi, std::string* dosar, std::string* eroare) {
    *noi = parametri;
    rapidjson::Document d;
    if (intrare::PreaAdanc(parametri)) return true;  // the search refuses them
    d.Parse(parametri.c_str(), parametri.size());
    if (d.HasParseError() || !d.IsObject()) return true;
    const rapidjson::Value* v = raspuns::Membru(d, "dosar");
    if (v == nullptr || !v->IsString() || v->GetStringLength() == 0) return true;
    const std::wstring absolut = platforma::CaleAbsoluta(platforma::Lat(raspuns::TextIntreg(d, "dosar")));
    if (absolut.empty()) {
        *eroare = "dosarul dat nu e o cale valida";
        return false;
    }
    *dosar = platforma::Ingust(platforma::FaraSeparatorFinal(absolut));
    d["dosar"].SetString(dosar->c_str(), static_cast<rapidjson::SizeType>(dosar->size()), d.GetAllocator());
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    noi->assign(b.GetString(), b.GetSize());
    return true;
}

// Asks the user on the main thread; true with `*permis` when the question was answered.
bool Intreaba(const std::string& parametri, bool* permis, std::string* eroare) {
    std::string raspuns;
    if (!PeFirulPrincipal("_confirma_cautarea", parametri, kIntrebare, &raspuns, eroare)) return false;
    *permis = Permis(raspuns);
    return true;
}

bool PermisulPentru(const std::string& dosar, std::string* eroare) {
    if (!dosar.empty()) {
        const std::string cheie = fisiere::MiciAscii(dosar);
        {
            std::lock_guard<std::mutex> g(lacatPermisiuni);
            if (dosareAprobate.count(cheie) != 0) return true;
        }
        bool permis = false;
        if (!Intreaba("{\"dosar\":" + SirJson(dosar) + "}", &permis, eroare)) return false;
        if (!permis) {
            *eroare = "omul nu a permis cautarea in acel dosar";
            return false;
        }
        std::lock_guard<std::mutex> g(lacatPermisiuni);
        dosareAprobate.insert(cheie);
        return true;
    }
    if (CautareaPermisa()) return true;
    bool permis = false;
    if (!Intreaba("{}", &permis, eroare)) return false;
    {
        std::lock_guard<std::mutex> g(lacatPermisiuni);
        cautareaPermisa = permis;
    }
    if (!permis) *eroare = "omul nu a permis cautarea proiectelor pe calculator";
    return permis;
}

}  // namespace

bool CautaFisiere(const Transfer&, const std::string& parametri, std::string* rezultat, std::string* eroare) {
    std::string noi;
    std::string dosar;
    if (!Normalizeaza(parametri, &noi, &dosar, eroare) || !PermisulPentru(dosar, eroare)) return false;
    // A stop ends the walk and the waits for the probes at once.
    fisiere::Sistem sistem{
        platforma::Ms,
        [](const std::wstring& d, unsigned ms) { return platforma::PoateCiti(d, ms, [] { return opreste.load(); }); },
        [] { return opreste.load(); }};
    try {
        *rezultat = fisiere::Cauta(noi, platforma::Lat(CaleaProiectului()), sistem);
        return true;
    } catch (const raspuns::Eroare& e) {
        *eroare = e.what();
        return false;
    }
}

void UitaPermisiunileDeCautare() {
    std::lock_guard<std::mutex> g(lacatPermisiuni);
    cautareaPermisa = false;
    dosareAprobate.clear();
}

bool CautareaPermisa() {
    std::lock_guard<std::mutex> g(lacatPermisiuni);
    return cautareaPermisa;
}

}  // namespace legatura
