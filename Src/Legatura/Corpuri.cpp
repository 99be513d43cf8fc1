#include "Legatura/Corpuri.hpp"

#include <algorithm>
#include <mutex>

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

std::string CampText(const std::string& json, const char* nume) {
    if (intrare::PreaAdanc(json)) return {};
    rapidjson::Document d;
    d.Parse(json.c_str(), json.size());
    return d.HasParseError() ? std::string() : raspuns::TextIntreg(d, nume);
}

void DosarDinRaspuns(const std::string& corp) {
    std::string dosar = CampText(corp, "dosar");
    {
        std::lock_guard<std::mutex> g(lacat);
        if (dosar == dosarServer) return;
        dosarServer = dosar;
    }
    jurnal::Scrie("dosar dupa server: " + (dosar.empty() ? std::string("(nelegat)") : dosar));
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

// Finds "comanda"."id" and "fel" in a body that does not parse or nests too deeply, reading it
// without recursion up to where it breaks.
struct CautaId : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CautaId> {
    int adancime = 0;
    bool inComanda = false;
    std::string cheieSus, cheieComanda, id, fel;

    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (adancime == 1)
            cheieSus.assign(s, n);
        else if (adancime == 2)
            cheieComanda.assign(s, n);
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (inComanda && adancime == 2 && cheieComanda == "id")
            id.assign(s, n);
        else if (inComanda && adancime == 2 && cheieComanda == "fel")
            fel.assign(s, n);
        return true;
    }
    bool StartObject() {
        if (++adancime == 2) inComanda = cheieSus == "comanda";
        return true;
    }
    bool StartArray() {
        if (++adancime == 2) inComanda = false;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Sfarsit(); }
    bool EndArray(rapidjson::SizeType) { return Sfarsit(); }
    bool Sfarsit() {
        if (--adancime < 2) inComanda = false;
        return true;
    }
};

ComandaPrimita Respinsa(const std::string& corp, const std::string& motiv) {
    CautaId h;
    rapidjson::MemoryStream ms(corp.data(), corp.size());
    rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, h);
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

}  // namespace

ComandaPrimita CitesteComanda(const std::string& corp) {
    if (intrare::PreaAdanc(corp))
        return Respinsa(corp, "JSON imbricat prea adanc (peste " + std::to_string(intrare::AdancimeMaxima) + " de niveluri)");
    rapidjson::Document d;
    d.Parse<rapidjson::kParseIterativeFlag>(corp.c_str(), corp.size());
    if (d.HasParseError()) return Respinsa(corp, "JSON invalid la octetul " + std::to_string(d.GetErrorOffset()));
    ComandaPrimita r;
    const rapidjson::Value* c = raspuns::Membru(d, "comanda");
    if (c == nullptr || !c->IsObject()) {
        r.jurnal = "comanda: raspuns fara obiectul \"comanda\", ignorat (" + std::to_string(corp.size()) + " octeti)";
        return r;
    }
    r.parametri = "{}";
    if (const rapidjson::Value* p = raspuns::Membru(*c, "parametri"); p != nullptr && p->IsObject()) {
        rapidjson::StringBuffer b;
        raspuns::Scriitor w(b);
        p->Accept(w);
        r.parametri.assign(b.GetString(), b.GetSize());
    }
    r.fel = raspuns::TextIntreg(*c, "fel");
    if (r.fel.empty() || r.fel[0] == '_') return r;  // internal commands never come from the service
    const rapidjson::Value* id = raspuns::Membru(*c, "id");
    if (id == nullptr || !id->IsString() || id->GetStringLength() == 0) {
        r.jurnal = "comanda " + intrare::Ecou(r.fel) + ": fara id text; nu s-a rulat";
        return r;
    }
    r.id = raspuns::TextIntreg(*c, "id");
    r.comanda = true;
    // The answer names the command by its id, and is UTF-8; a name with a control character (a zero
    // byte) could be read as the name before it, a command that exists.
    if (!intrare::Utf8Valid(r.id))
        r.refuz = "comanda respinsa: id-ul ei nu e text UTF-8 valid; nu s-a facut nimic";
    else if (std::any_of(r.fel.begin(), r.fel.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
        r.refuz = "comanda respinsa: numele comenzii " + raspuns::Ghilimele(raspuns::PeUnRand(intrare::Ecou(r.fel))) +
                  " are caractere de control; nu s-a facut nimic";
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
