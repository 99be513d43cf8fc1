// The commands "planse" (the Layout Book's list) and "ia_planse" (chosen layouts as PDF files in
// the temporary folder, for the connection to upload).
#include <set>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Planse/Planse.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

namespace {

// The limit applies to what was found in the project, so asking for all the layouts of a larger
// Layout Book is refused as well.
constexpr std::size_t kCelMult = 20;

using raspuns::Scriitor;

// The form two file names are compared in: lower case and composed (NFC), as a file system that
// ignores case and normalisation sees them, so one layout's PDF never replaces another's.
std::string CheieNume(const std::wstring& nume) {
    UErrorCode e = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(e);
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(platforma::Ingust(nume));
    // If ICU cannot supply the normalizer, both normalising steps are skipped and the key is only
    // case-folded.
    if (U_SUCCESS(e)) u = nfc->normalize(u, e);
    u.foldCase();
    // Case folding can leave text that is no longer composed, so it is normalised a second time.
    if (U_SUCCESS(e)) u = nfc->normalize(u, e);
    std::string r;
    return u.toUTF8String(r);
}

// The layout's name, or the next " (n)" form that no earlier file of this export took.
std::wstring NumeLiber(const Plansa& p, std::set<std::string>* folosite) {
    const std::wstring primul = NumeFisier(p);
    std::wstring nume = primul;
    // The number goes before the extension: after "Plan.pdf", a layout named "plan" gets "plan
    // (2).pdf" and the next one "plan (3).pdf". The loop ends because the set is finite and each
    // turn tries a new name.
    for (int n = 2; folosite->count(CheieNume(nume)) != 0; ++n)
        nume = primul.substr(0, primul.size() - 4) + L" (" + std::to_wstring(n) + L").pdf";
    folosite->insert(CheieNume(nume));
    return nume;
}

std::string Eticheta(const Plansa& p) { return raspuns::Utf8PanaLaZero(p.ref) + " " + raspuns::Utf8PanaLaZero(p.nume); }

// Picks layouts by id, in the project's order rather than the request's; repeated ids count once.
// With no text id in `planse` it returns every layout and sets `cerute` to false. Ids not found
// are dropped without an error, so a request with one good id and one stale id exports one layout.
std::vector<Plansa> Alese(const rapidjson::Document& d, bool* cerute) {
    std::set<std::string> ids;
    if (const rapidjson::Value* v = raspuns::Membru(d, "planse"); v != nullptr && v->IsArray())
        for (const auto& x : v->GetArray())
            if (x.IsString()) ids.emplace(x.GetString(), x.GetStringLength());
    *cerute = !ids.empty();
    std::vector<Plansa> r;
    for (Plansa& p : Toate())
        if (ids.empty() || ids.count(p.id) != 0) r.push_back(std::move(p));
    return r;
}

}  // namespace

std::string Lista() {
    const std::vector<Plansa> toate = Toate();
    return raspuns::Obiect([&](Scriitor& w) {
        w.Key("planse");
        w.StartArray();
        for (const Plansa& p : toate) {
            w.StartObject();
            raspuns::Cheie(w, "id", p.id);
            raspuns::Cheie(w, "ref", raspuns::Utf8PanaLaZero(p.ref));
            raspuns::Cheie(w, "nume", raspuns::Utf8PanaLaZero(p.nume));
            raspuns::Cheie(w, "titlu", raspuns::Utf8PanaLaZero(p.titlu));
            w.EndObject();
        }
        w.EndArray();
        w.Key("total");
        w.Uint64(toate.size());
    });
}

std::string Exporta(const std::string& parametri) {
    rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string dosar = raspuns::TextIntreg(d, "dosar");
    bool cerute = false;
    const std::vector<Plansa> alese = Alese(d, &cerute);
    // `cerute` tells the two empty cases apart: ids that match nothing, or a project without
    // layouts.
    if (alese.empty())
        throw raspuns::Eroare(cerute ? "niciuna dintre plansele cerute nu mai e in proiect"
                                     : "proiectul nu are planse (Layout Book gol)");
    if (alese.size() > kCelMult)
        throw raspuns::Eroare("cel mult " + std::to_string(kCelMult) + " planse o data; cere-le pe rind");

    const Fereastra inainte;
    const std::wstring folder = DosarTemporar();
    std::set<std::string> folosite;
    std::vector<std::string> erori;
    // Points into `alese`, which is const and outlives every use, so the address stays valid.
    const Plansa* salvata = nullptr;
    // The saving happens inside the callback, while the answer is being written: each file is
    // listed as soon as it exists, and `erori`, passed by reference, is complete by the time it is
    // written out.
    std::string text = RaspunsExport(
        [&](Scriitor& w) {
            for (const Plansa& p : alese) {
                API_WindowInfo info{};
                info.typeID = APIWind_LayoutID;
                info.databaseUnId.elemSetId = p.baza;
                GSErrCode cod = ACAPI_Window_ChangeWindow(&info);
                // The name is reserved even when the window switch failed, so a later layout with
                // the same title still gets the next number.
                const std::wstring nume = NumeLiber(p, &folosite);
                const std::wstring cale = platforma::Uneste(folder, nume);
                if (cod == NoError) {
                    // Removes an earlier export's file, so the check after the save cannot accept
                    // an old PDF.
                    platforma::Sterge(cale);
                    API_SavePars_Pdf pdf{};
                    cod = Salveaza(cale, APIFType_PdfFile, &pdf);
                    if (cod == NoError && platforma::Exista(cale)) {
                        ScrieFisier(w, p.id, nume, cale);
                        salvata = &p;
                        continue;
                    }
                }
                // A save that reports success but leaves no file fails with code 0.
                erori.push_back(Eticheta(p) + ": cod " + std::to_string(cod));
            }
        },
        erori);
    inainte.PuneInapoi();
    // Each chosen layout either is listed or adds exactly one error, so 5 chosen with 2 errors
    // means 3 saved.
    const std::size_t salvate = alese.size() - erori.size();
    jurnal::Scrie("planse: " + std::to_string(salvate) + " exportate, " + std::to_string(erori.size()) + " erori");
    // One saved layout is enough for an answer, with the failures listed in it. When none was
    // saved `erori` cannot be empty, because `alese` was not, so `front()` is valid.
    if (salvate == 0) throw raspuns::Eroare("nicio plansa nu s-a putut salva ca PDF (" + erori.front() + ")");
    // `salvata` holds the last layout saved, which for a count of 1 is the only one, so it is set
    // whenever it is read here.
    const std::string ce = salvate == 1 ? "planșa " + Eticheta(*salvata) : std::to_string(salvate) + " planșe";
    acord::Anunta("am luat " + ce + " ca PDF în dosarul Velto-ai" + (dosar.empty() ? "" : " " + dosar) + ", la cerere");
    return text;
}

}  // namespace planse
