#include "Legatura/Corpuri.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include "Intrare.hpp"
#include "Jurnal.hpp"
#include "Legatura/Intern.hpp"
#include "Legatura/Stare.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace legatura {

// ---- protocol texts ----

std::string SirJson(const std::string& text) {
    rapidjson::StringBuffer b;
    raspuns::Scriitor w(b);
    raspuns::Sir(w, text);
    return std::string(b.GetString(), b.GetSize());
}

namespace {

// The texts and whole numbers a body's members hold, read in one pass with nothing built but what is
// kept: the top object's members of the keys asked, and those of its member `obiect` (an object). As
// a document's look-up finds them, only the first member of a key counts, whatever it holds.
class Campuri : public intrare::Scalari<Campuri> {
public:
    Campuri(CampCerut* campuri, std::size_t n, const char* obiect) : campuri_(campuri), n_(n), obiect_(obiect) {}
    bool areObiect = false;  // the first member `obiect` is an object

    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (tinta_ != nullptr) tinta_->text.assign(s, n);
        return Valoare();
    }
    // A number a document holds as a 32-bit integer (the reader gives a larger one as 64 bits).
    bool Int(int i) { return Intreg(i); }
    bool Uint(unsigned i) { return i <= static_cast<unsigned>(INT_MAX) ? Intreg(static_cast<int>(i)) : Valoare(); }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        const std::string_view k(s, n);
        tinta_ = nullptr;
        intra_ = false;
        const bool sus = adancime_ == 1;
        if (!sus && !(adancime_ == 2 && inObiect_)) return true;
        if (sus && obiect_ != nullptr && k == obiect_ && !obiectVazut_) intra_ = obiectVazut_ = true;
        for (std::size_t i = 0; i < n_; ++i) {
            CampCerut& c = campuri_[i];
            if (!c.vazut && (c.inObiect != sus) && k == c.cheie) {
                c.vazut = true;
                tinta_ = &c;
            }
        }
        return true;
    }
    bool StartObject() {
        if (++adancime_ == 2 && intra_) inObiect_ = areObiect = true;
        return Valoare();
    }
    bool StartArray() {
        ++adancime_;
        return Valoare();
    }
    bool EndObject(rapidjson::SizeType) {
        if (adancime_-- == 2) inObiect_ = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --adancime_;
        return true;
    }

private:
    friend class intrare::Scalari<Campuri>;
    template <class F>
    bool Valoare(F&&) {
        return Valoare();
    }
    bool Valoare() {
        tinta_ = nullptr;
        intra_ = false;
        return true;
    }
    bool Intreg(int i) {
        if (tinta_ != nullptr) {
            tinta_->areIntreg = true;
            tinta_->intreg = i;
        }
        return Valoare();
    }
    CampCerut* campuri_;
    std::size_t n_;
    const char* obiect_;
    CampCerut* tinta_ = nullptr;  // the text that the next value gives, if it is one
    int adancime_ = 0;
    bool intra_ = false;  // the next value is the first member `obiect`
    bool inObiect_ = false;
    bool obiectVazut_ = false;
};

}  // namespace

bool CitesteCampuri(const std::string& json, CampCerut* campuri, std::size_t n, const char* obiect) {
    bool bun = !intrare::PreaAdanc(json);
    Campuri h(campuri, n, obiect);
    if (bun) {
        // The stream a document's parse reads: a byte-order mark at the start skipped.
        rapidjson::MemoryStream ms(json.data(), json.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(ms);
        bun = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(in, h);
    }
    // A body that is no JSON gives no text, as it would build no document.
    for (std::size_t i = 0; !bun && i < n; ++i) {
        campuri[i].text.clear();
        campuri[i].areIntreg = false;
    }
    return bun && (obiect == nullptr || h.areObiect);
}

std::string CampText(const std::string& json, const char* nume) {
    CampCerut c{nume};
    CitesteCampuri(json, &c, 1);
    return std::move(c.text);
}

void DosarDinRaspuns(const std::string& corp) {
    std::string dosar = CampText(corp, "dosar");
    {
        std::lock_guard<std::mutex> g(lacat);
        if (dosar == dosarServer) return;
        dosarServer = dosar;
    }
    // The service's words, cleaned as its other texts are before the log quotes them.
    jurnal::Scrie("dosar dupa server: " + (dosar.empty() ? std::string("(nelegat)") : raspuns::PeUnRand(intrare::Ecou(dosar))));
}

std::string MotivRefuz(const http::Raspuns& r) {
    // The service's words go into the status line as the poll's refusals do: valid UTF-8, bounded, one line.
    std::string mesaj = raspuns::PeUnRand(intrare::Ecou(CampText(r.corp, "mesaj")));
    return mesaj.empty() ? "HTTP " + std::to_string(r.status) : mesaj;
}

std::wstring CodUrl(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring r;
    for (unsigned char c : text) {
        bool pastreaza =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (pastreaza) {
            r.push_back(static_cast<wchar_t>(c));
        } else {
            r.push_back(L'%');
            r.push_back(static_cast<wchar_t>(kHex[c >> 4]));
            r.push_back(static_cast<wchar_t>(kHex[c & 15]));
        }
    }
    return r;
}

std::string Instanta() {
    static const std::string v = platforma::IdNou();
    return v;
}

std::string CorpSalut(std::string* cheieProiect) {
    std::string proiect;
    std::string amprenta;
    std::string dosar;
    std::string versiune;
    {
        std::lock_guard<std::mutex> g(lacat);
        proiect = proiectCurent;
        amprenta = amprentaCurenta;
        dosar = dosarProjectInfo;
        versiune = versiuneArchicad;
        proiectSchimbat = false;
    }
    if (cheieProiect != nullptr) *cheieProiect = proiect + "|" + amprenta;
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        raspuns::Cheie(w, "instanta", Instanta());
        raspuns::Cheie(w, "proiect", proiect);
        raspuns::Cheie(w, "amprenta", amprenta);
        raspuns::Cheie(w, "dosar_proiect", dosar);
        raspuns::Cheie(w, "calculator", platforma::NumeCalculator());
        raspuns::Cheie(w, "versiune_archicad", versiune);
        raspuns::Cheie(w, "versiune_addon", VersiuneAddOn);
        raspuns::Cheie(w, "platforma", "mac");
    });
}

// ---- a long poll's answer ----

namespace {

// The end of the JSON text starting with the quote at `i`: the index of its closing quote, npos when
// the body ends first.
std::size_t SfarsitulTextului(const std::string& corp, std::size_t i) {
    for (++i; i < corp.size(); ++i) {
        if (corp[i] == '\\')
            ++i;
        else if (corp[i] == '"')
            return i;
    }
    return std::string::npos;
}

// A JSON text with its quotes, as the text it stands for; "" when it is none.
std::string Textul(const std::string& corp, std::size_t inceput, std::size_t sfarsit) {
    rapidjson::Document d;
    d.Parse(corp.data() + inceput, sfarsit - inceput + 1);
    return !d.HasParseError() && d.IsString() ? std::string(d.GetString(), d.GetStringLength()) : std::string();
}

// "comanda"."id" and "fel" of a body that does not parse or nests too deeply, found up to where its
// texts end: one pass that counts the nesting and reads only the texts of the top two levels, so a
// body of any depth costs no more than the texts it keeps. RapidJSON's reader would keep eight bytes
// for every open level (four times a body of brackets) and stop at the first fault, before an id
// written after it.
struct Gasite {
    std::string id, fel;
};

Gasite CautaId(const std::string& corp) {
    Gasite g;
    int adancime = 0;
    bool inComanda = false;  // in the top object's "comanda" object
    std::string cheieSus, cheieComanda;
    for (std::size_t i = 0; i < corp.size(); ++i) {
        const char c = corp[i];
        if (c == '"') {
            const std::size_t sfarsit = SfarsitulTextului(corp, i);
            if (sfarsit == std::string::npos) break;
            if (adancime == 1 || (adancime == 2 && inComanda)) {
                const std::size_t dupa = corp.find_first_not_of(" \t\r\n", sfarsit + 1);
                const bool cheie = dupa != std::string::npos && corp[dupa] == ':';
                std::string text = Textul(corp, i, sfarsit);
                if (cheie)
                    (adancime == 1 ? cheieSus : cheieComanda) = std::move(text);
                else if (adancime == 2 && cheieComanda == "id")
                    g.id = std::move(text);
                else if (adancime == 2 && cheieComanda == "fel")
                    g.fel = std::move(text);
            }
            i = sfarsit;
        } else if (c == '{' || c == '[') {
            if (++adancime == 2) inComanda = c == '{' && cheieSus == "comanda";
        } else if (c == '}' || c == ']') {
            if (--adancime < 2) inComanda = false;
        }
    }
    return g;
}

ComandaPrimita Respinsa(const std::string& corp, const std::string& motiv) {
    const Gasite h = CautaId(corp);
    ComandaPrimita r;
    if (h.id.empty() || (!h.fel.empty() && h.fel[0] == '_')) {
        r.jurnal = "comanda: corp respins (" + motiv + "), fara id; nu s-a rulat nimic";
        return r;
    }
    r.comanda = true;
    r.id = h.id;
    r.fel = h.fel;
    r.refuz = "comanda respinsa: " + motiv + "; nu s-a facut nimic";
    r.jurnal = "comanda: corp respins (" + motiv + "), id " + intrare::Ecou(h.id) + "; raspund cu refuz";
    return r;
}

// What a long poll's answer holds, read in one pass with nothing built but what is kept: the first
// "comanda" member of the top object, and in it the first "id", "fel" and "parametri" (where the
// parameters stand in the body, and how many values they hold). Anything else of the body costs
// nothing but its reading.
class Comanda : public intrare::Scalari<Comanda> {
public:
    bool areComanda = false;       // the first "comanda" is an object
    bool areId = false;            // its first "id" is a text
    bool areParametri = false;     // its first "parametri" is an object
    bool preaMulteValori = false;  // they hold more than ValoriMaxime values
    std::string id, fel;
    std::size_t inceput = 0, sfarsit = 0;  // the parameters' bytes in the body: from '{' to past '}'

    Comanda(const std::string& corp, const rapidjson::MemoryStream& ms) : corp_(corp), ms_(ms) {}

    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (!inParametri_ && adancime_ == 2 && inComanda_) {
            if (membru_ == Membru::Id) {
                id.assign(s, n);
                areId = true;
            }
            if (membru_ == Membru::Fel) fel.assign(s, n);
        }
        return Valoare();
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (inParametri_) return Numara();
        const std::string_view k(s, n);
        if (adancime_ == 1) {
            membru_ = k == "comanda" && !vazut_[0] ? Membru::Comanda : Membru::Altul;
            vazut_[0] = vazut_[0] || membru_ == Membru::Comanda;
        } else if (adancime_ == 2 && inComanda_) {
            membru_ = Membru::Altul;
            const Membru feluri[] = {Membru::Id, Membru::Fel, Membru::Parametri};
            const char* const chei[] = {"id", "fel", "parametri"};
            for (int i = 0; i < 3; ++i)
                if (k == chei[i] && !vazut_[i + 1]) {
                    vazut_[i + 1] = true;
                    membru_ = feluri[i];
                }
        }
        return true;
    }
    bool StartObject() {
        if (inParametri_) return Intra();
        ++adancime_;
        if (adancime_ == 2 && membru_ == Membru::Comanda) inComanda_ = areComanda = true;
        if (adancime_ == 3 && inComanda_ && membru_ == Membru::Parametri) {
            inParametri_ = areParametri = true;
            inceput = Pozitia('{');
            return Intra();
        }
        membru_ = Membru::Altul;
        return true;
    }
    bool StartArray() {
        if (inParametri_) return Intra();
        ++adancime_;
        membru_ = Membru::Altul;
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (inParametri_) {
            if (--nivel_ == 0) {
                inParametri_ = false;
                sfarsit = Pozitia('}') + 1;
                --adancime_;
            }
            return true;
        }
        if (adancime_-- == 2) inComanda_ = false;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        if (inParametri_)
            --nivel_;
        else
            --adancime_;
        return true;
    }

private:
    friend class intrare::Scalari<Comanda>;
    enum class Membru { Altul, Comanda, Id, Fel, Parametri };
    template <class F>
    bool Valoare(F&&) {
        return Valoare();
    }
    bool Valoare() {
        if (inParametri_) return Numara();
        membru_ = Membru::Altul;
        return true;
    }
    // One more value of the parameters (a key costs a document as much).
    bool Numara() {
        preaMulteValori = preaMulteValori || ++valori_ > ValoriMaxime;
        return true;
    }
    bool Intra() {
        ++nivel_;
        return Numara();
    }
    // Where the bracket `c` that the reader is at stands: the reader calls before it takes the bracket
    // or, reading recursively, after.
    std::size_t Pozitia(char c) const {
        const std::size_t i = ms_.Tell();
        return i < corp_.size() && corp_[i] == c ? i : i - 1;
    }
    const std::string& corp_;
    const rapidjson::MemoryStream& ms_;
    int adancime_ = 0;
    int nivel_ = 0;  // the nesting within the parameters
    bool inComanda_ = false;
    bool inParametri_ = false;
    std::size_t valori_ = 0;
    bool vazut_[4] = {false, false, false, false};  // comanda, id, fel, parametri: only the first counts
    Membru membru_ = Membru::Altul;
};

// The parameters' bytes as a text of their own: the body itself cut to them when they are most of
// it, so that a large command is never held twice; else a copy, and the body goes.
std::string Parametrii(std::string corp, std::size_t inceput, std::size_t sfarsit) {
    if (2 * (sfarsit - inceput) < corp.capacity()) return corp.substr(inceput, sfarsit - inceput);
    corp.erase(sfarsit);
    corp.erase(0, inceput);
    return corp;
}

}  // namespace

ComandaPrimita CitesteComanda(std::string corp) {
    if (intrare::PreaAdanc(corp))
        return Respinsa(corp, "JSON imbricat prea adanc (peste " + std::to_string(intrare::AdancimeMaxima) + " de niveluri)");
    rapidjson::MemoryStream ms(corp.data(), corp.size());
    Comanda c(corp, ms);
    rapidjson::Reader citire;
    // As a whole document would be read (the offset of an error the same), without building one.
    if (!citire.Parse<rapidjson::kParseIterativeFlag>(ms, c))
        return Respinsa(corp, "JSON invalid la octetul " + std::to_string(citire.GetErrorOffset()));
    ComandaPrimita r;
    if (!c.areComanda) {
        r.jurnal = "comanda: raspuns fara obiectul \"comanda\", ignorat (" + std::to_string(corp.size()) + " octeti)";
        return r;
    }
    // Parameters past the bound are never made a text (the command is refused below).
    r.parametri = c.areParametri && !c.preaMulteValori ? Parametrii(std::move(corp), c.inceput, c.sfarsit) : std::string("{}");
    r.fel = std::move(c.fel);
    if (r.fel.empty() || r.fel[0] == '_') return r;  // internal commands never come from the service
    if (!c.areId || c.id.empty()) {
        r.jurnal = "comanda " + intrare::Ecou(r.fel) + ": fara id text; nu s-a rulat";
        return r;
    }
    r.id = std::move(c.id);
    r.comanda = true;
    // The answer names the command by its id, and is UTF-8; a name with a control character (a zero
    // byte) could be read as the name before it, a command that exists.
    if (!intrare::Utf8Valid(r.id))
        r.refuz = "comanda respinsa: id-ul ei nu e text UTF-8 valid; nu s-a facut nimic";
    else if (std::any_of(r.fel.begin(), r.fel.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
        r.refuz = "comanda respinsa: numele comenzii " + raspuns::Ghilimele(raspuns::PeUnRand(intrare::Ecou(r.fel))) +
                  " are caractere de control; nu s-a facut nimic";
    else if (c.preaMulteValori)
        r.refuz =
            "comanda respinsa: parametrii ei au peste " + std::to_string(ValoriMaxime) + " de valori JSON; nu s-a facut nimic";
    if (!r.refuz.empty()) r.jurnal = "comanda: " + r.refuz + " (id " + intrare::Ecou(r.id) + ")";
    return r;
}

// ---- the main thread's answers ----

bool Permis(const std::string& json) {
    if (intrare::PreaAdanc(json)) return false;
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    const rapidjson::Value* p = d.HasParseError() ? nullptr : raspuns::Membru(d, "permis");
    return p != nullptr && p->IsTrue();
}

}  // namespace legatura
