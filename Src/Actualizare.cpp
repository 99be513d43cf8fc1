#include "Actualizare.hpp"

#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "Gazda.hpp"
#include "Jurnal.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Predare.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"

namespace actualizare {

namespace {

// The product's settings: the update-signing public key (X then Y), the team that signs its code
// and the page where each Archicad's package can be downloaded.
constexpr const char* kCheiePublica =
    "b97bea022ef8d97fd9980aea420974f0a419b433b41d8ee474f607a323214a297397dab429502cec8bd95a81aba21e291596235b2e8e8dd16789f92981e2"
    "bdc5";
constexpr const char* kEchipa = "VELTO7AIRO";
constexpr const char* kPaginaDescarcare = "https://velto.ai/descarca";

constexpr const wchar_t* kNumePachet = L"VELTO.bundle";
constexpr const wchar_t* kPrefixLucru = L".VELTO-actualizare-";
constexpr std::int64_t k45Zile = 3888000;

// Connection-thread state of the offers in this run.
std::string versiuneIntrebata;
int actualizareEsuata = 0;

int Cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool DinHex(const std::string& hex, std::vector<unsigned char>* octeti) {
    if (hex.empty() || hex.size() % 2 != 0) return false;
    octeti->clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int a = Cifra(hex[i]);
        const int b = Cifra(hex[i + 1]);
        if (a < 0 || b < 0) return false;
        octeti->push_back(static_cast<unsigned char>(a * 16 + b));
    }
    return true;
}

// The update-signing key: the product's own, or, against a test service only, the test's key
// given in VELTO_CHEIE_ACTUALIZARE.
std::vector<unsigned char> CheiaDeSemnare() {
    std::vector<unsigned char> cheie;
    const std::string proba = platforma::Mediu("VELTO_CHEIE_ACTUALIZARE");
    if (!platforma::Mediu("VELTO_SERVER").empty() && DinHex(proba, &cheie) && cheie.size() == 64) return cheie;
    DinHex(kCheiePublica, &cheie);
    return cheie;
}

std::int64_t Acum() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string N(std::int64_t v) { return std::to_string(v); }

std::string Ingust(const std::wstring& w) { return platforma::Ingust(w); }

// Deletes a folder with everything in it; links are removed, never followed.
void StergeTot(const std::wstring& cale) {
    std::error_code ec;
    std::filesystem::remove_all(Ingust(cale), ec);
}

// The work folder of one installation, deleted with its content however the installation ends.
// It is locked while the installation runs: a start of another Archicad clears only the work
// folders of installations that stopped before their end (`InLucru`).
struct DosarDeLucru {
    std::wstring cale;
    platforma::LacatDosar lacat;  // let go after the deletion
    // Takes the new folder at `c` as this installation's, locked.
    void Ia(const std::wstring& c) {
        cale = c;
        lacat = platforma::LacatDosar(c, platforma::Lacat::Exclusiv);
    }
    ~DosarDeLucru() {
        if (!cale.empty()) StergeTot(cale);
    }
    DosarDeLucru() = default;
    DosarDeLucru(const DosarDeLucru&) = delete;
    DosarDeLucru& operator=(const DosarDeLucru&) = delete;
};

// A live installation holds the work folder at `cale`.
bool InLucru(const std::wstring& cale) { return platforma::DosarTinut(cale); }

std::wstring AddOnul() {
    const std::wstring cale = platforma::CaleaAddOnului();
    return platforma::Extensia(cale) == L"bundle" ? cale : std::wstring();
}

}  // namespace

// ---- digests, versions and the signed offer ----

namespace {

// The value of the version component that starts at `*i`; moves `*i` past it and its '.'.
// A character that is no digit counts as the digit 0; the value stops growing at the largest one.
std::int64_t Componenta(const std::string& v, std::size_t* i) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t valoare = 0;
    while (*i < v.size() && v[*i] != '.') {
        const int cifra = v[*i] >= '0' && v[*i] <= '9' ? v[*i] - '0' : 0;
        valoare = valoare > (kMax - cifra) / 10 ? kMax : valoare * 10 + cifra;
        ++*i;
    }
    if (*i < v.size()) ++*i;
    return valoare;
}

}  // namespace

bool MaiNoua(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const std::int64_t x = Componenta(a, &i);
        const std::int64_t y = Componenta(b, &j);
        if (x != y) return x > y;
    }
    return false;
}

bool SemnaturaBuna(const std::string& text, const std::string& semnaturaHex) {
    std::vector<unsigned char> semnatura;
    if (!DinHex(semnaturaHex, &semnatura) || semnatura.size() != 64) return false;
    unsigned char rezumat[32];
    if (!platforma::Sha256(text.data(), text.size(), rezumat)) return false;
    const std::vector<unsigned char> cheie = CheiaDeSemnare();
    return cheie.size() == 64 && platforma::VerificaEcdsaP256(cheie.data(), rezumat, semnatura.data());
}

std::string TextDeSemnat(int major, const std::string& versiune, const std::string& sha256) {
    return "VELTO-actualizare|mac|" + std::to_string(major) + "|" + versiune + "|" + sha256;
}

// ---- the offer ----

namespace {

struct Oferta {
    std::string versiune, sha256, semnatura;
};

// Read as the hello's other texts are, nothing of the answer built but the three texts.
bool CitesteOferta(const std::string& raspunsSalut, Oferta* o) {
    legatura::CampCerut campuri[] = {{"versiune", true}, {"sha256", true}, {"semnatura", true}};
    if (!legatura::CitesteCampuri(raspunsSalut, campuri, 3, "actualizare")) return false;
    *o = {std::move(campuri[0].text), std::move(campuri[1].text), std::move(campuri[2].text)};
    return true;
}

bool EHex(const std::string& t) {
    for (char c : t)
        if (Cifra(c) < 0) return false;
    return true;
}

void Anunta(const std::string& mesaj) {
    std::string rezultat;
    std::string eroare;
    legatura::PeFirulPrincipal("_anunta_actualizare", "{\"text\":" + legatura::SirJson(mesaj) + "}", 170, &rezultat, &eroare);
}

std::string MesajFisierComun(const std::string& versiune, int alt, int major) {
    return "Versiunea " + versiune + " nu se instalează singură aici: fișierul VELTO din dosarul „" + DosarulAddOnului() +
           "” îl folosește și Archicad " + std::to_string(alt) + ", iar actualizarea pentru Archicad " + std::to_string(major) +
           " l-ar strica pentru acela.\n\nPune VELTO pentru fiecare Archicad într-un dosar al lui (de pildă Documente/VELTO-" +
           std::to_string(major) + "), cu pachetul lui de pe " + kPaginaDescarcare + "; apoi actualizările merg singure.";
}

http::Raspuns Descarca(http::Client& client, const std::string& cheie, const std::string& sesiune, int major) {
    const std::wstring cale = L"/archicad/actualizare?sesiune=" + legatura::CodUrl(sesiune) + L"&ac=" + std::to_wstring(major);
    return client.Cere(L"GET", cale, "", cheie, 180000);
}

// The service forgot the connection: a new hello; true with the new id stored.
bool SalutaDinNou(http::Client& client, const std::string& cheie, std::string* sesiune) {
    const http::Raspuns r = client.Cere(L"POST", L"/archicad/salut", legatura::CorpSalut(nullptr), cheie, 30000);
    const std::string id = r.status == 200 ? legatura::CampText(r.corp, "sesiune") : std::string();
    if (id.empty()) return false;
    *sesiune = id;
    legatura::PastreazaSesiunea(id);
    jurnal::Scrie("actualizare: sesiunea expirase (serverul a repornit); descarc din nou pe sesiunea noua");
    return true;
}

void DescarcareEsuata(const std::string& versiune, int status) {
    if (actualizareEsuata++ < 2) versiuneIntrebata.clear();
    jurnal::Scrie("actualizare la " + versiune + ": descarcarea a esuat, HTTP " + std::to_string(status));
    Anunta("Versiunea " + versiune + " nu s-a putut descărca (" +
           (status == 0 ? std::string("fără legătură") : "HTTP " + std::to_string(status)) +
           "). Add-on-ul rămâne pe versiunea de acum.");
}

}  // namespace

void OfertaDeActualizare(http::Client& client, const std::string& cheie, std::string* sesiune, const std::string& raspunsSalut) {
    Oferta o;
    if (!CitesteOferta(raspunsSalut, &o)) return;
    const int major = legatura::MajorArchicad();
    if (o.versiune.empty() || o.sha256.size() != 64 || !EHex(o.sha256) || major <= 0) return;
    if (!MaiNoua(o.versiune, legatura::VersiuneAddOn) || o.versiune == versiuneIntrebata) return;
    if (!SemnaturaBuna(TextDeSemnat(major, o.versiune, o.sha256), o.semnatura)) {
        jurnal::Scrie("actualizare: oferta " + o.versiune + " cu semnatura GRESITA; ignorata");
        versiuneIntrebata = o.versiune;
        return;
    }
    versiuneIntrebata = o.versiune;
    if (const int alt = AltArchicad(major); alt > 0) {
        jurnal::Scrie("actualizare la " + o.versiune + ": NU, fisierul e folosit si de Archicad " + std::to_string(alt));
        Anunta(MesajFisierComun(o.versiune, alt, major));
        return;
    }
    std::string rezultat;
    std::string eroare;
    const bool ok = legatura::PeFirulPrincipal("_confirma_actualizare", "{\"versiune\":" + legatura::SirJson(o.versiune) + "}",
                                               170, &rezultat, &eroare);
    if (!ok || !legatura::Permis(rezultat)) {
        jurnal::Scrie("actualizare la " + o.versiune + ": refuzata sau fara raspuns");
        return;
    }
    http::Raspuns r = Descarca(client, cheie, *sesiune, major);
    if (r.status == 404 && SalutaDinNou(client, cheie, sesiune)) r = Descarca(client, cheie, *sesiune, major);
    if (r.status != 200 || r.corp.empty()) {
        DescarcareEsuata(o.versiune, r.status);
        return;
    }
    bool admin = false;
    const std::string motiv = Instaleaza(r.corp, o.sha256, &admin);
    jurnal::Scrie("actualizare la " + o.versiune + ": " + (motiv.empty() ? std::string("instalata") : motiv));
    Anunta(motiv.empty() ? "VELTO " + o.versiune + " e instalat. Intră în lucru la următoarea pornire a lui Archicad."
                         : "Actualizarea nu s-a făcut: " + motiv + ". Add-on-ul rămâne pe versiunea de acum.");
}

// ---- the usage file ----

std::wstring CaleaFolosirii() {
    const std::wstring addon = platforma::CaleaAddOnului();
    return addon.empty() ? std::wstring() : addon + L".folosit";
}

std::map<int, std::int64_t> Folosiri() {
    std::map<int, std::int64_t> folosiri;
    const std::wstring cale = CaleaFolosirii();
    std::string text;
    if (cale.empty() || !platforma::CitesteTot(cale, &text)) return folosiri;
    std::istringstream in(text);
    std::string a;
    std::string b;
    while (in >> a >> b) {
        int major = 0;
        std::int64_t cand = 0;
        auto ra = std::from_chars(a.data(), a.data() + a.size(), major);
        auto rb = std::from_chars(b.data(), b.data() + b.size(), cand);
        if (ra.ec != std::errc() || ra.ptr != a.data() + a.size() || rb.ec != std::errc() || rb.ptr != b.data() + b.size()) break;
        if (major > 0 && cand > 0) folosiri[major] = cand;
    }
    return folosiri;
}

void NoteazaFolosirea(int major) {
    const std::wstring cale = CaleaFolosirii();
    if (major <= 0 || cale.empty()) return;
    std::map<int, std::int64_t> folosiri = Folosiri();
    folosiri[major] = Acum();
    std::string text;
    for (const auto& [v, t] : folosiri) text += std::to_string(v) + " " + N(t) + "\n";
    platforma::ScrieTot(cale, text);
}

int AltArchicad(int major) {
    const std::int64_t acum = Acum();
    int alt = 0;
    for (const auto& [v, t] : Folosiri())
        if (v != major && acum - t < k45Zile && v > alt) alt = v;
    return alt;
}

std::string DosarulAddOnului() {
    const std::wstring addon = platforma::CaleaAddOnului();
    const std::wstring parinte = platforma::Parinte(addon);
    return Ingust(parinte.empty() ? addon : parinte);
}

// ---- unpacking ----

namespace {

// What a package may unpack to: an add-on bundle is a few hundred entries and tens of megabytes.
constexpr zip_int64_t kIntrariMaxime = 10000;
constexpr zip_uint64_t kIntrareMaxima = zip_uint64_t{128} << 20;
constexpr zip_uint64_t kTotalMaxim = zip_uint64_t{256} << 20;
constexpr zip_uint64_t kLegaturaMaxima = 4096;  // bytes of a link's target
constexpr std::size_t kAdancimeMaxima = 32;     // folders and name of one entry's path
constexpr int kDosareMaxime = 1000;             // folders a package makes

struct InchideArhiva {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct InchideIntrarea {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The components of an entry's name; false for an absolute name, one that climbs with "..", or one
// deeper than an add-on's bundle ever is.
bool Componente(const std::string& nume, std::vector<std::string>* parti) {
    if (nume.empty() || nume.front() == '/') return false;
    parti->clear();
    std::size_t i = 0;
    while (i <= nume.size()) {
        std::size_t j = nume.find('/', i);
        if (j == std::string::npos) j = nume.size();
        const std::string p = nume.substr(i, j - i);
        if (p == "..") return false;
        if (!p.empty() && p != ".") parti->push_back(p);
        if (parti->size() > kAdancimeMaxima) return false;
        i = j + 1;
    }
    return !parti->empty();
}

// The folders a package made so far, against kDosareMaxime.
struct Dosare {
    int facute = 0;
    // Makes the folder `nume` in `dosar` when missing; false when it cannot, or one more is too many.
    bool Fa(const platforma::DosarDeschis& dosar, const std::string& nume) {
        const platforma::Facere f = dosar.FaDosar(nume);
        return f == platforma::Facere::Nou ? ++facute <= kDosareMaxime : f == platforma::Facere::Exista;
    }
};

// A link stays inside when its target is relative and never climbs; links inside the archive may
// lead to each other, so a target that climbs could leave through one of them.
bool LegaturaRamaneInauntru(const std::string& tinta) {
    std::vector<std::string> parti;
    return Componente(tinta, &parti);
}

// Opens (creating when missing) each folder of `parti` but the last, never through a link.
platforma::DosarDeschis DosarulIntrarii(const platforma::DosarDeschis& radacina, const std::vector<std::string>& parti,
                                        Dosare* dosare) {
    platforma::DosarDeschis curent = radacina.Copie();
    for (std::size_t k = 0; k + 1 < parti.size() && curent; ++k) {
        if (!dosare->Fa(curent, parti[k])) return {};
        curent = curent.Intra(parti[k]);
    }
    return curent;
}

// Hands the entry's bytes to `f` piece by piece, as they come out; false when there are more than
// `maxim` (whatever the archive claims), when the entry cannot be read or when `f` fails.
template <class F>
bool CitesteIntrarea(zip_t* z, zip_uint64_t i, zip_uint64_t maxim, F&& f) {
    std::unique_ptr<zip_file_t, InchideIntrarea> intrare(zip_fopen_index(z, i, 0));
    if (!intrare) return false;
    char bucata[65536];
    zip_uint64_t citit = 0;
    zip_int64_t n = 0;
    while ((n = zip_fread(intrare.get(), bucata, sizeof bucata)) > 0) {
        citit += static_cast<zip_uint64_t>(n);
        if (citit > maxim || !f(bucata, static_cast<std::size_t>(n))) return false;
    }
    return n == 0;
}

// The entry streamed into a new file: at most `*ramas` bytes and at most one entry's worth; what it
// took is taken from `*ramas`.
bool ScrieIntrarea(zip_t* z, zip_uint64_t i, const platforma::DosarDeschis& dosar, const std::string& nume, std::uint32_t mod,
                   zip_uint64_t* ramas) {
    platforma::ScriereFisier f = dosar.FisierNou(nume, mod);
    if (!f) return false;
    zip_uint64_t scris = 0;
    const bool ok = CitesteIntrarea(z, i, std::min(*ramas, kIntrareMaxima), [&](const char* octeti, std::size_t n) {
        scris += n;
        return f.Scrie(octeti, n);
    });
    *ramas -= std::min(*ramas, scris);
    return ok;
}

bool ScoateIntrarea(zip_t* z, zip_uint64_t i, const platforma::DosarDeschis& radacina, zip_uint64_t* ramas, Dosare* dosare) {
    const char* numeZip = zip_get_name(z, i, ZIP_FL_ENC_GUESS);
    if (numeZip == nullptr) return false;
    const std::string nume = numeZip;
    zip_uint8_t sistem = 0;
    zip_uint32_t atribute = 0;
    std::uint32_t mod = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistem, &atribute) == 0 && sistem == ZIP_OPSYS_UNIX) mod = atribute >> 16;
    const platforma::Fel fel = platforma::FelDinMod(mod);
    std::vector<std::string> parti;
    if (!Componente(nume, &parti)) return false;
    const platforma::DosarDeschis dosar = DosarulIntrarii(radacina, parti, dosare);
    if (!dosar) return false;
    const std::string& ultim = parti.back();
    if (nume.back() == '/' || fel == platforma::Fel::Dosarul) return dosare->Fa(dosar, ultim);
    if (fel == platforma::Fel::Legatura) {
        std::string tinta;
        const bool citit = CitesteIntrarea(z, i, kLegaturaMaxima, [&](const char* octeti, std::size_t n) {
            tinta.append(octeti, n);
            return true;
        });
        return citit && LegaturaRamaneInauntru(tinta) && dosar.FaLegatura(tinta, ultim);
    }
    if (mod != 0 && fel != platforma::Fel::Fisierul) return false;
    return ScrieIntrarea(z, i, dosar, ultim, (mod & 0111) != 0 ? 0755 : 0644, ramas);
}

// The sizes the archive declares, within the bounds, before anything is written; the bytes that
// come out are counted again as they are written.
bool MarimiDeclarateBune(zip_t* z, zip_int64_t n) {
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) return false;
        if ((st.valid & ZIP_STAT_SIZE) == 0) continue;
        if (st.size > kIntrareMaxima) return false;
        total += st.size;
        if (total > kTotalMaxim) return false;
    }
    return true;
}

}  // namespace

bool Dezarhiveaza(const std::wstring& zip, const std::wstring& dosar) {
    int eroare = 0;
    std::unique_ptr<zip_t, InchideArhiva> z(zip_open(Ingust(zip).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &eroare));
    if (!z || !platforma::DosarNou(dosar)) return false;
    bool ok = false;
    {
        const platforma::DosarDeschis radacina(dosar);
        const zip_int64_t n = zip_get_num_entries(z.get(), 0);
        ok = radacina && n > 0 && n <= kIntrariMaxime && MarimiDeclarateBune(z.get(), n);
        zip_uint64_t ramas = kTotalMaxim;
        Dosare dosare;
        // Unpacking stops with the add-on: quitting Archicad never waits for a package.
        for (zip_int64_t i = 0; ok && i < n; ++i)
            ok = !legatura::opreste && ScoateIntrarea(z.get(), static_cast<zip_uint64_t>(i), radacina, &ramas, &dosare);
    }
    if (!ok) StergeTot(dosar);
    return ok;
}

// ---- installation ----

std::string VerificaSemnatura(const std::wstring& pachet) {
    SecStaticCode cod;
    if (SecStaticCodeCreateWithPath(Ingust(pachet), &cod) != errSecSuccess) return "versiunea noua nu are semnatura de cod";
    if (const OSStatus s = SecStaticCodeCheckValidity(cod); s != errSecSuccess)
        return "semnatura de cod a versiunii noi nu e valida (cod " + std::to_string(s) + ")";
    std::string echipa;
    if (SecCodeCopySigningInformation(cod, &echipa) != errSecSuccess) return "nu pot citi cine a semnat versiunea noua";
    if (echipa != kEchipa)
        return "versiunea noua e semnata de alta echipa (" + (echipa.empty() ? std::string("niciuna") : echipa) + ")";
    return {};
}

std::wstring DosarVechi() {
    const std::wstring suport = platforma::DosarCunoscut(platforma::Dosar::SuportAplicatii);
    const std::wstring archicad = platforma::NumeDinCale(platforma::FaraSeparatorFinal(platforma::DosarArchicad()));
    if (suport.empty() || archicad.empty()) return {};
    const std::wstring dosar = platforma::Uneste(platforma::Uneste(platforma::Uneste(suport, L"VELTO"), L"vechi"), archicad);
    std::error_code ec;
    std::filesystem::create_directories(Ingust(dosar), ec);
    return platforma::EsteDosar(dosar) ? dosar : std::wstring();
}

std::wstring Indeparteaza(const std::wstring& cale) {
    const std::wstring vechi = DosarVechi();
    if (!vechi.empty()) {
        const std::wstring sub = platforma::Uneste(vechi, platforma::Lat(platforma::IdNou()));
        if (platforma::DosarNou(sub)) {
            const std::wstring tinta = platforma::Uneste(sub, platforma::NumeDinCale(cale));
            if (platforma::Muta(cale, tinta, false)) return tinta;
            platforma::StergeDosarGol(sub);
        }
    }
    std::string inCos;
    if (TrashItem(Ingust(cale), &inCos)) return platforma::Lat(inCos);
    return {};
}

namespace {

// The new bundle in "nou", checked: exactly one entry besides hidden ones and "__MACOSX".
bool UnSinguPachet(const std::wstring& nou) {
    int altele = 0;
    bool pachet = false;
    platforma::Parcurge(nou, [&](const platforma::Intrare& e) {
        if (e.ascuns || e.nume == L"__MACOSX") return true;
        if (e.nume == kNumePachet && e.esteDosar && !e.esteLegatura)
            pachet = true;
        else
            ++altele;
        return true;
    });
    return pachet && altele == 0 &&
           platforma::EsteFisier(platforma::Uneste(platforma::Uneste(nou, kNumePachet), L"Contents/MacOS/VELTO"));
}

// The new bundle takes the add-on's place in one step, the add-on going where the new one was: a
// process stopped at any moment leaves one add-on in place (the work folder left behind is cleared
// at the next start). Where the system cannot swap, the add-on is moved aside first.
std::string PeDrumulScris(const std::wstring& addon, const std::wstring& nou) {
    if (platforma::Schimba(nou, addon)) {
        const std::wstring vechi = Indeparteaza(nou);
        jurnal::Scrie("actualizare: pusa in dosarul add-on-ului, fara drepturi speciale; cea veche in " +
                      Ingust(vechi.empty() ? nou : vechi));
        return {};
    }
    const std::wstring vechi = Indeparteaza(addon);
    if (vechi.empty()) return "add-on-ul in uz nu s-a putut muta din Add-Ons (cod " + std::to_string(errno) + ")";
    if (!platforma::Muta(nou, addon, false)) {
        const int cod = errno;
        platforma::Muta(vechi, addon, false);
        return "versiunea noua nu s-a putut pune in loc (cod " + std::to_string(cod) + ")";
    }
    jurnal::Scrie("actualizare: pusa in dosarul add-on-ului, fara drepturi speciale; cea veche in " + Ingust(vechi));
    return {};
}

// Whether the user may write the Add-Ons folder. A run against a test server may say no
// (VELTO_PROBA_FARA_SCRIERE), so that a test run as root takes the administrator's way.
bool PotScrie(const std::wstring& dosar) {
    if (!platforma::Mediu("VELTO_SERVER").empty() && !platforma::Mediu("VELTO_PROBA_FARA_SCRIERE").empty()) return false;
    return platforma::ScriereIngaduita(dosar);
}

int CaAdministrator(const char* unealta, const std::vector<std::wstring>& argumente) {
    std::vector<std::string> a;
    for (const auto& x : argumente) a.push_back(Ingust(x));
    return AuthorizationRunTool(unealta, a);
}

// With the administrator's rights, the bundle's own tool swaps the new bundle and the add-on in one
// step, as the user's way does (a process stopped at any moment leaves one add-on in place); the old
// copy, now in the work folder, is given back to the user and put aside.
std::string PeDrumulAdministratorului(const std::wstring& addon, const std::wstring& nou, bool* admin) {
    const std::wstring unealta = platforma::Uneste(addon, L"Contents/MacOS/velto-schimba");
    if (!platforma::EsteFisier(unealta)) return "add-on-ul in uz nu are unealta de schimbare cu drepturi de administrator";
    // The swap is told by the new bundle itself standing at the add-on's place afterwards: both
    // places hold a bundle whether or not it happened.
    platforma::DespreIntrare noua;
    if (!platforma::Despre(Ingust(nou), &noua)) return "pachetul nu contine exact un VELTO.bundle";
    *admin = true;
    if (CaAdministrator(Ingust(unealta).c_str(), {nou, addon}) != 0)
        return "omul n-a dat drepturile de administrator (sau macOS le-a refuzat)";
    platforma::DespreIntrare inLoc;
    if (!platforma::Despre(Ingust(addon), &inLoc) || inLoc.dispozitiv != noua.dispozitiv || inLoc.inod != noua.inod ||
        !platforma::EsteFisier(platforma::Uneste(addon, L"Contents/MacOS/VELTO")) || !platforma::EsteDosar(nou))
        return "mutarea cu drepturi de administrator n-a pus versiunea noua in loc";
    CaAdministrator("/bin/chown", {L"-R", L"-h", L"-P", L"--", std::to_wstring(platforma::Utilizator()), nou});
    const std::wstring vechi = Indeparteaza(nou);
    jurnal::Scrie("actualizare: pusa cu drepturi de administrator; cea veche in " + Ingust(vechi.empty() ? nou : vechi));
    return {};
}

}  // namespace

std::string Instaleaza(const std::string& pachet, const std::string& sha256, bool* admin) {
    *admin = false;
    if (!platforma::AceeasiAmprenta(platforma::Sha256Hex(pachet), sha256)) return "fisierul descarcat nu are amprenta asteptata";
    const std::wstring addon = AddOnul();
    if (addon.empty()) return "nu stiu unde e add-on-ul pe disc";
    const std::wstring addOns = platforma::Parinte(addon);
    const bool scris = PotScrie(addOns);
    const std::wstring baza = scris ? addOns : platforma::DosarCunoscut(platforma::Dosar::Temporar);
    DosarDeLucru lucru;
    const std::wstring cale = platforma::Uneste(baza, kPrefixLucru + platforma::Lat(platforma::IdNou()));
    if (baza.empty() || !platforma::DosarNou(cale)) return "dosarul de lucru pentru actualizare nu s-a putut face";
    lucru.Ia(cale);
    const std::wstring zip = platforma::Uneste(cale, L"VELTO-mac.zip");
    if (!platforma::ScrieTot(zip, pachet)) return "fisierul nou nu s-a putut scrie";
    const std::wstring nou = platforma::Uneste(cale, L"nou");
    if (!Dezarhiveaza(zip, nou)) return "pachetul descarcat nu s-a putut dezarhiva";
    if (!UnSinguPachet(nou)) return "pachetul nu contine exact un VELTO.bundle";
    const std::wstring pachetNou = platforma::Uneste(nou, kNumePachet);
    if (std::string motiv = VerificaSemnatura(pachetNou); !motiv.empty()) return motiv;
    return scris ? PeDrumulScris(addon, pachetNou) : PeDrumulAdministratorului(addon, pachetNou, admin);
}

// ---- start-up clean-up ----

namespace {

// The work folders that installations stopped before their end left in the temporary folder (the
// administrator's way unpacks there): each deleted with its content, never through a link.
void CurataTemporarul() {
    const std::wstring temporar = platforma::DosarCunoscut(platforma::Dosar::Temporar);
    if (temporar.empty()) return;
    std::vector<std::wstring> ramase;
    platforma::Parcurge(temporar, [&](const platforma::Intrare& e) {
        if (e.nume.rfind(kPrefixLucru, 0) == 0 && e.esteDosar && !e.esteLegatura) ramase.push_back(e.nume);
        return true;
    });
    for (const auto& nume : ramase) {
        const std::wstring cale = platforma::Uneste(temporar, nume);
        if (InLucru(cale)) continue;
        StergeTot(cale);
        jurnal::Scrie("curatenie temporar: " + Ingust(nume) + (platforma::Exista(cale) ? " NU s-a putut sterge tot" : " sters"));
    }
}

}  // namespace

void CurataDosarul() {
    const std::wstring addon = AddOnul();
    if (addon.empty()) return;
    const std::wstring vechi = DosarVechi();
    if (!vechi.empty()) {
        std::vector<std::wstring> intrari;
        platforma::Parcurge(vechi, [&](const platforma::Intrare& e) {
            intrari.push_back(e.nume);
            return true;
        });
        for (const auto& nume : intrari) StergeTot(platforma::Uneste(vechi, nume));
    }
    const std::wstring addOns = platforma::Parinte(addon);
    const std::wstring propriu = platforma::NumeDinCale(addon);
    std::vector<std::wstring> deScos;
    platforma::Parcurge(addOns, [&](const platforma::Intrare& e) {
        const bool copie = e.nume.rfind(std::wstring(kNumePachet) + L".", 0) == 0 || e.nume.rfind(kPrefixLucru, 0) == 0;
        if (e.nume != propriu && copie && e.esteDosar) deScos.push_back(e.nume);
        return true;
    });
    for (const auto& nume : deScos) {
        if (InLucru(platforma::Uneste(addOns, nume))) continue;
        const std::wstring unde = Indeparteaza(platforma::Uneste(addOns, nume));
        jurnal::Scrie("curatenie Add-Ons: " + Ingust(nume) +
                      (unde.empty() ? std::string(" NU s-a putut scoate (dosar protejat?)") : " scos in " + Ingust(unde)));
    }
    CurataTemporarul();
}

void DupaSalut(http::Client& client, const std::string& cheie, std::string* sesiune, const std::string& raspunsSalut) {
    static bool folosireNotata = false;
    if (!folosireNotata) {
        NoteazaFolosirea(legatura::MajorArchicad());
        folosireNotata = true;
    }
    OfertaDeActualizare(client, cheie, sesiune, raspunsSalut);
}

}  // namespace actualizare
