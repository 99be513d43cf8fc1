/*
 * Does the file work around a command's hand-off to the main thread: ids become paths before it,
 * and exported files or a template are uploaded after it. Each step takes a JSON text and either
 * writes the next one and returns true, or sets the error and returns false. Template download is
 * the exception, since it calls the main thread itself and passes on that outcome. The steps keep
 * no state between calls; the client, key, session and command id come with each call. Files are
 * held whole in memory while they are sent, received or hashed.
 */
#include "Legatura/Incarcari.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <rapidjson/document.h>

#include "Fisiere.hpp"
#include "Intrare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Predare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace legatura {

namespace {

// How long the connection waits for the main thread to open a downloaded template (seconds).
constexpr int kDeschidere = 170;

// The nesting is checked before the parse because RapidJSON's default parser recurses, so a deeply
// nested text could exhaust the stack. On true the root is an object and its members can be looked
// up.
bool Obiect(const std::string& json, rapidjson::Document& d) {
    if (intrare::PreaAdanc(json)) return false;
    d.Parse(json.c_str(), json.size());
    return !d.HasParseError() && d.IsObject();
}

// What the service said when it did not take a file: "fara legatura" without an answer.
std::string Detaliu(const http::Raspuns& r) {
    if (r.status == 0) return "fara legatura";
    // A 413 whose body has the "mesaj" text "prea mare" reads "HTTP 413 prea mare"; without that
    // text it is just "HTTP 413".
    const std::string mesaj = intrare::Ecou(CampText(r.corp, "mesaj"));
    return "HTTP " + std::to_string(r.status) + (mesaj.empty() ? "" : " " + mesaj);
}

// The body is the file's bytes alone, so the session, the command's id and the name travel in the
// address, each encoded because they may hold characters that would break the query.
http::Raspuns Posteaza(const Transfer& t, const wchar_t* cale, const std::string& nume, const std::string& octeti,
                       unsigned long ms) {
    const std::wstring url =
        std::wstring(cale) + L"?sesiune=" + CodUrl(t.sesiune) + L"&comanda=" + CodUrl(t.id) + L"&nume=" + CodUrl(nume);
    if (t.client == nullptr) return {};
    return t.client->Cere(L"POST", url, octeti, t.cheie, ms, TipContinut(octeti));
}

// One row of the answer's "trimise". `document` counts only while `areDocument` is true; otherwise
// the row gets null, so a real 0 stays distinct from no number.
struct Trimisa {
    std::string nume;
    bool areDocument = false;
    int document = 0;
    std::size_t octeti = 0;
};

// The service's "document", when it is a whole number that fits 32 bits; the answer is read, not built.
Trimisa Primita(const std::string& nume, const std::string& corp, std::size_t octeti) {
    CampCerut document{"document"};
    // The result is not needed: a body that is no JSON leaves `areIntreg` false, and the file
    // still counts as sent, without a document number.
    CitesteCampuri(corp, &document, 1);
    return Trimisa{nume, document.areIntreg, document.intreg, octeti};
}

// One exported file: read, sent, and deleted whatever came of it, since nothing else takes it from
// the private folder. Empty on success, else the error.
std::string TrimiteUna(const Transfer& t, const std::string& nume, const std::string& cale, std::vector<Trimisa>* trimise) {
    // This comes before both the read and the deletion, so a path outside the export folders is
    // neither sent nor removed.
    if (!InDosarulDeExport(cale)) {
        jurnal::Scrie("plansa: refuzata, nu e in dosarul de export: " + intrare::Ecou(cale));
        return nume + ": fisierul nu e in dosarul de export al add-on-ului; nu l-am trimis";
    }
    std::string octeti;
    const bool citit = platforma::CitesteTot(platforma::Lat(cale), &octeti) && !octeti.empty();
    // The upload works from the bytes in memory, so the file goes now, even when it was empty or
    // unreadable. After a failed upload there is nothing on disk to send again; the export has to
    // be repeated.
    platforma::Sterge(platforma::Lat(cale));
    if (!citit) return nume + ": fisierul nu s-a putut citi";
    const http::Raspuns r = Posteaza(t, L"/archicad/plansa", nume, octeti, TimpPlansaMs);
    if (r.status != 200) return nume + ": serverul n-a primit fisierul (" + Detaliu(r) + ")";
    trimise->push_back(Primita(nume, r.corp, octeti.size()));
    return {};
}

}  // namespace

// The parameters are built anew instead of edited, so a member not named here is dropped,
// including a "cale" that came from outside. For example, {"fisier":"a1","x":2,"cale":"/z"}
// becomes the path known for a1 plus x. The id must be known to `fisiere`, otherwise the command
// ends here.
bool ParametriCuCale(const Transfer&, const std::string& parametri, std::string* noi, std::string* eroare) {
    rapidjson::Document d;
    const rapidjson::Value* fisier = Obiect(parametri, d) ? raspuns::Membru(d, "fisier") : nullptr;
    if (fisier == nullptr || !fisier->IsString()) {
        *eroare = "lipseste `fisier` (id-ul dat de cautarea proiectelor)";
        return false;
    }
    std::wstring cale;
    if (!fisiere::Calea(raspuns::TextIntreg(d, "fisier"), &cale)) {
        *eroare = "fisierul nu e cunoscut; cauta intii proiectele (Archicad a fost repornit sau e alt calculator)";
        return false;
    }
    *noi = raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "cale", platforma::Ingust(cale));
        for (const char* cheie : {"x", "y", "rotire_grade"}) {
            const rapidjson::Value* v = raspuns::Membru(d, cheie);
            // An optional number that is missing or of another type is left out without an error.
            if (v == nullptr || !v->IsNumber()) continue;
            w.Key(cheie);
            raspuns::Real(w, v->GetDouble());
        }
        if (const rapidjson::Value* v = raspuns::Membru(d, "nume"); v != nullptr && v->IsString())
            raspuns::Cheie(w, "nume", raspuns::TextIntreg(d, "nume"));
    });
    return true;
}

// An answer without a "fisiere" array passes through unchanged. Otherwise files go one after
// another, each with its own time limit, and one success is enough for true: with three files and
// one refused, "trimise" has two rows and "erori" names the third. When no file got through, an
// empty list included, the command fails.
bool TrimitePlanse(const Transfer& t, const std::string& rezultat, std::string* iesire, std::string* eroare) {
    rapidjson::Document d;
    const rapidjson::Value* lista = Obiect(rezultat, d) ? raspuns::Membru(d, "fisiere") : nullptr;
    if (lista == nullptr || !lista->IsArray()) {
        *iesire = rezultat;
        return true;
    }
    // The export's own errors go in first, so when nothing was sent the error text quotes the
    // earliest of them before any upload error.
    std::vector<std::string> erori;
    if (const rapidjson::Value* e = raspuns::Membru(d, "erori"); e != nullptr && e->IsArray())
        for (const rapidjson::Value& x : e->GetArray())
            if (x.IsString()) erori.emplace_back(x.GetString(), x.GetStringLength());
    std::vector<Trimisa> trimise;
    for (const rapidjson::Value& f : lista->GetArray()) {
        const rapidjson::Value* cale = raspuns::Membru(f, "cale");
        const rapidjson::Value* nume = raspuns::Membru(f, "nume");
        if (cale == nullptr || !cale->IsString() || nume == nullptr || !nume->IsString()) continue;
        std::string e = TrimiteUna(t, raspuns::TextIntreg(f, "nume"), raspuns::TextIntreg(f, "cale"), &trimise);
        if (!e.empty()) erori.push_back(std::move(e));
    }
    if (trimise.empty()) {
        *eroare = erori.empty() ? std::string("nicio plansa trimisa") : "nicio plansa trimisa: " + erori.front();
        return false;
    }
    *iesire = raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("trimise");
        w.StartArray();
        for (const Trimisa& p : trimise) {
            w.StartObject();
            raspuns::Cheie(w, "nume", p.nume);
            w.Key("document");
            if (p.areDocument)
                w.Int(p.document);
            else
                w.Null();
            w.Key("octeti");
            w.Uint64(p.octeti);
            w.EndObject();
        }
        w.EndArray();
        w.Key("erori");
        w.StartArray();
        for (const std::string& e : erori) raspuns::Sir(w, e);
        w.EndArray();
    });
    return true;
}

// Only a literal true in "de_trimis" starts the upload; any other answer of the main thread is
// passed on as it is.
bool UrcaSablonul(const Transfer& t, const std::string& rezultat, std::string* iesire, std::string* eroare) {
    rapidjson::Document d;
    const rapidjson::Value* deTrimis = Obiect(rezultat, d) ? raspuns::Membru(d, "de_trimis") : nullptr;
    if (deTrimis == nullptr || !deTrimis->IsTrue()) {
        *iesire = rezultat;
        return true;
    }
    const std::string cale = raspuns::TextIntreg(d, "cale");
    const std::string nume = raspuns::TextIntreg(d, "nume_fisier");
    // The size is tested again on the bytes read, since the file can change between the measuring
    // and the reading. An empty file counts as unreadable.
    std::string octeti;
    // The size is looked at before the read, so a file that grew past the limit is never read whole.
    if (platforma::Marime(platforma::Lat(cale)) > SablonMaxim || !platforma::CitesteTot(platforma::Lat(cale), &octeti) ||
        octeti.empty() || octeti.size() > SablonMaxim) {
        *eroare = nume + ": fisierul nu s-a putut citi";
        return false;
    }
    const http::Raspuns r = Posteaza(t, L"/archicad/sablon-tpl", nume, octeti, TimpSablonMs);
    jurnal::Scrie("sablon_urca: " + std::to_string(octeti.size()) + " octeti, HTTP " + std::to_string(r.status));
    if (r.status != 200) {
        *eroare = nume + ": serverul n-a primit sablonul (" + Detaliu(r) + ")";
        return false;
    }
    // A 200 does not prove that the content arrived intact, so the digest of the bytes sent is
    // compared with the one the service reports.
    const std::string amprenta = platforma::Sha256Hex(octeti);
    if (!platforma::AceeasiAmprenta(amprenta, CampText(r.corp, "sha256"))) {
        *eroare = nume + ": amprenta primita de server nu se potriveste cu fisierul";
        return false;
    }
    *iesire = "{\"trimis\":true,\"sha256\":" + SirJson(amprenta) + ",\"nume\":" + SirJson(nume) +
              ",\"octeti\":" + std::to_string(octeti.size()) + "}";
    return true;
}

// The address carries no digest or name: the service finds the template by session and command id,
// and "sha256" serves to check what came back. Nothing is written to disk before that check
// passes.
bool DescarcaSablonul(const Transfer& t, const std::string& parametri, std::string* rezultat, std::string* eroare) {
    rapidjson::Document d;
    const rapidjson::Value* sha = Obiect(parametri, d) ? raspuns::Membru(d, "sha256") : nullptr;
    if (sha == nullptr || !sha->IsString()) {
        *eroare = "lipseste amprenta sablonului";
        return false;
    }
    const std::string asteptata = raspuns::TextIntreg(d, "sha256");
    const std::string nume = raspuns::TextIntreg(d, "nume");
    const std::wstring url = L"/archicad/sablon-tpl?sesiune=" + CodUrl(t.sesiune) + L"&comanda=" + CodUrl(t.id);
    http::Raspuns r;
    if (t.client != nullptr) r = t.client->Cere(L"GET", url, "", t.cheie, TimpSablonMs);
    jurnal::Scrie("sablon_deschide: " + std::to_string(r.corp.size()) + " octeti, HTTP " + std::to_string(r.status));
    if (r.status != 200) {
        *eroare = "sablonul nu s-a descarcat (" + Detaliu(r) + ")";
        return false;
    }
    // The file's name comes from the digest computed here, once it matched the one expected.
    const std::string amprenta = platforma::Sha256Hex(r.corp);
    if (!platforma::AceeasiAmprenta(amprenta, asteptata)) {
        *eroare = "sablonul descarcat nu are amprenta asteptata; nu l-am deschis";
        return false;
    }
    // The file name is the first 16 hex digits of the digest plus ".tpl", so no text from the
    // parameters enters the path.
    const std::wstring temporar = platforma::DosarCunoscut(platforma::Dosar::Temporar);
    const std::wstring dosar = platforma::Uneste(temporar, L"VELTO-sabloane");
    const std::wstring fisier = platforma::Uneste(dosar, platforma::Lat(amprenta.substr(0, 16) + ".tpl"));
    if (temporar.empty() || !platforma::CreeazaDosar(dosar) || !platforma::ScrieTot(fisier, r.corp)) {
        *eroare = "sablonul nu s-a putut scrie pe disc";
        return false;
    }
    // Swapping with an empty string gives the memory back, which clear() need not do; otherwise
    // the whole template would stay in memory while the main thread works.
    std::string().swap(r.corp);
    const std::string sigur = NumeSablonSigur(nume);
    if (sigur != nume) jurnal::Scrie("sablon_deschide: numele dat nu se poate folosi, il alege add-on-ul");
    // The leading underscore marks one of the add-on's own steps, which run even when the open
    // project is not the one the service knows.
    const bool ok = PeFirulPrincipal("_sablon_deschide", ParametriDeschidere(platforma::Ingust(fisier), sigur), kDeschidere,
                                     rezultat, eroare);
    platforma::Sterge(fisier);
    return ok;
}

// Goes by content, not by the file's name. The lengths are passed explicitly and the size is
// tested first, so a file shorter than a signature just fails that test.
const char* TipContinut(const std::string& o) {
    auto incepe = [&](const char* p, std::size_t n) { return o.size() >= n && o.compare(0, n, p, n) == 0; };
    if (incepe("%PDF-", 5)) return "application/pdf";
    if (incepe("\x89PNG\r\n\x1a\n", 8)) return "image/png";
    if (incepe("\xFF\xD8\xFF", 3)) return "image/jpeg";
    if (incepe("ISO-10303-21;", 13)) return "application/p21";
    if (incepe("PK\x03\x04", 4)) return "application/zip";
    return "application/octet-stream";
}

// Gives the name unchanged or nothing, never a corrected one, so the caller can tell a refusal by
// comparing. "a/b" and ".a" both give "". The UTF-8 check comes before the conversion to wide
// characters that the loop relies on.
std::string NumeSablonSigur(const std::string& nume) {
    if (nume.empty() || nume[0] == '.' || !intrare::Utf8Valid(nume)) return {};
    for (wchar_t c : platforma::Lat(nume))
        if (c == L'/' || c == L'\\' || raspuns::RupeRandul(static_cast<char32_t>(c)) ||
            raspuns::Invizibil(static_cast<char32_t>(c)))
            return {};
    return nume;
}

// SirJson supplies the quotes and the escaping, which a Windows path needs for its backslashes.
std::string ParametriDeschidere(const std::string& temp, const std::string& nume) {
    return "{\"temp\":" + SirJson(temp) + ",\"nume\":" + SirJson(nume) + "}";
}

bool InDosarulDeExport(const std::string& cale) {
    if (cale.empty() || !platforma::EsteFisierDirect(cale)) return false;
    const std::filesystem::path fisier = platforma::Canonica(cale);
    const std::wstring temporar = platforma::DosarCunoscut(platforma::Dosar::Temporar);
    if (fisier.empty() || temporar.empty()) return false;
    for (const wchar_t* nume : {L"VELTO-planse", L"VELTO-ifc"}) {
        const std::filesystem::path dosar = platforma::Canonica(platforma::Ingust(platforma::Uneste(temporar, nume)));
        // An empty path has no components and would match as the beginning of any file's path, so
        // a folder that did not resolve must be skipped.
        if (dosar.empty()) continue;
        // Whole path components are compared, not characters: for the folder /t/VELTO-ifc, the
        // file /t/VELTO-ifc/a.ifc uses up all the folder's components and has one left, so it is
        // inside. /t/VELTO-ifc2/a.ifc differs at the last folder component and is refused, though
        // the text begins the same. The folder itself has nothing left over and is refused too.
        auto [d, f] = std::mismatch(dosar.begin(), dosar.end(), fisier.begin(), fisier.end());
        if (d == dosar.end() && f != fisier.end()) return true;
    }
    return false;
}

}  // namespace legatura
