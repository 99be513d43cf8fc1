// "desen_pdf": choosing the form, the prepare form, and the runs kept while the project is open.
#include "Acord.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace desen_pdf {

// Lot keeps a reference to a run while it works; a map leaves references to its other entries
// valid when one is added.
std::map<std::string, Rulare> rulari;
// Filled by Implicit and emptied by Lot before each drawing step, so a change in the tool settings
// reaches the next batch.
std::map<API_ElemTypeID, API_Element> implicite;

namespace {

// The active story, or 0 when Archicad gives no story settings.
short EtajulActiv() {
    API_StoryInfo info{};
    if (ACAPI_ProjectSetting_GetStorySettings(&info, 0) != NoError) return 0;
    // The story list comes in a handle that the caller must free.
    GSHandle date = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&date);
    return info.actStory;
}

}  // namespace

// With " - " allowed, the layers of "R-1 - 2" would also begin with the prefix of "R-1".
bool CodBun(const std::string& cod) { return !cod.empty() && cod.size() <= 20 && cod.find(" - ") == std::string::npos; }

// Backs up while the first dropped byte continues a character: "aă" is three bytes, so a limit of
// 2 gives "a".
std::string Taie(const std::string& s, std::size_t maxim) {
    if (s.size() <= maxim) return s;
    std::size_t n = maxim;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::string Prefix(const std::string& cod) { return "VELTO-PDF " + cod + " - "; }

std::string Raspuns(const std::function<void(raspuns::Scriitor&)>& membri) { return raspuns::Obiect(membri); }

void Uita() { rulari.clear(); }

// Draws nothing: it builds the sentence the user is asked to approve and stores the proposal whose
// id the batches must bring back.
std::string Pregateste(const rapidjson::Value& p) {
    if (!p.IsObject() || !p.HasMember("cod") || !p["cod"].IsString()) throw raspuns::Eroare("`pregateste` fără `cod`");
    std::string cod = raspuns::TextIntreg(p, "cod");
    if (!CodBun(cod)) throw raspuns::Eroare("`cod` = codul refacerii (R-...): 1 până la 20 de octeți, fără \" - \"");
    std::string titlu = p.HasMember("titlu") && p["titlu"].IsString() ? raspuns::TextIntreg(p, "titlu") : "planșa PDF";
    Int64 scara = 0, elemente = 0, etaj = 0;
    raspuns::Intreg(p, "scara", &scara);
    raspuns::Intreg(p, "elemente", &elemente);
    std::size_t straturi = p.HasMember("straturi") && p["straturi"].IsArray() ? p["straturi"].Size() : 0;
    // The active story is only the default; an "etaj" in the request replaces it.
    short e = EtajulActiv();
    if (raspuns::Intreg(p, "etaj", &etaj)) e = static_cast<short>(etaj);

    std::string text = "Refac din PDF desenul " + raspuns::Ghilimele(titlu) +
                       (scara >= 1 ? " la 1:" + std::to_string(scara) : std::string()) + ": " + std::to_string(elemente) +
                       " elemente pe " + std::to_string(straturi) + " straturi VELTO-PDF " + cod + ", pe etajul " +
                       std::to_string(e) + ".";
    // Rularea reads this back at the first batch, so the drawing goes to the story named in the
    // sentence even if another one is active by then.
    std::string continut = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "cod", cod);
        w.Key("etaj"), w.Int(e);
    });
    std::string id = acord::Tine("desen_pdf", continut);
    return Raspuns([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "propunere", id);
        raspuns::Cheie(w, "text_pentru_om", text);
        w.Key("etaj"), w.Int(e);
    });
}

std::string Executa(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri, "parametrii `desen_pdf` nu sunt JSON");
    // The order decides: "pregateste" wins over "sterge", and anything else is taken as a batch.
    if (d.HasMember("pregateste")) return Pregateste(d["pregateste"]);
    if (d.HasMember("sterge") && d["sterge"].IsString()) return Sterge(raspuns::TextIntreg(d, "sterge"));
    return Lot(d);
}

}  // namespace desen_pdf
