/*
 * Reads and writes Project Info fields through the host's auto-text calls, with a request handled
 * in two passes. Pregateste checks the request against the current fields and builds the proposal
 * text without writing anything; Aplica reads the fields afresh and writes item by item, counting
 * what succeeded. Both find fields by label or key through Gaseste, and both take `valori` before
 * `campuri_noi`. Aplica does not repeat the shape and length checks, so it must get a request that
 * Pregateste has accepted.
 */
#include "Setari/InfoProiect.hpp"

#include <set>

#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Comun.hpp"

namespace setari::info_proiect {

using raspuns::Cheie;
using raspuns::Ghilimele;
using raspuns::Mici;

namespace {

using raspuns::Membru;
using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// Callers choose what a failed read means: Citeste leaves the list empty, Pregateste and Aplica
// refuse, and CampNou reports the value as not written.
bool Citite(Campuri* c, API_AutotextType tip) { return ACAPI_AutoText_GetAutoTexts(c, tip) == NoError; }

// A value of exactly 400 bytes stays whole; from 401 on it is cut and gets an ellipsis, so the
// reader can tell that it was shortened.
std::string Scurt(const std::string& valoare) {
    return valoare.size() > kMaxValoare ? platforma::Primii(valoare, kMaxValoare) + "…" : valoare;
}

// The pieces of the proposal for "valori"; "" or the refusal.
std::string Valorile(const Campuri& campuri, const rapidjson::Value& valori, std::vector<std::string>* bucati) {
    if (!valori.IsObject()) return "`valori` e {\"eticheta sau cheia\": \"valoarea\"}";
    for (const auto& m : valori.GetObject()) {
        // The length goes along with the pointer, so a name with a zero character inside is not
        // cut there.
        std::string nume(m.name.GetString(), m.name.GetStringLength());
        if (!m.value.IsString()) return "valoarea lui " + Ghilimele(nume) + " e text";
        // Length is checked here, before a proposal exists, because Aplica writes values without
        // measuring them.
        if (std::string r = PreaLung(std::string(m.value.GetString(), m.value.GetStringLength()),
                                     "valoarea lui " + Ghilimele(nume), API_AutoTextValueLen, "într-o valoare din Project Info");
            !r.empty())
            return r;
        GS::UniString cheie, eticheta, valoare;
        if (!Gaseste(campuri, nume, &cheie, &eticheta, &valoare))
            return "Project Info n-are câmpul " + Ghilimele(nume) +
                   " (vezi secțiunea info_proiect; unul nou merge în `campuri_noi`)";
        // Shows the field's own label even when the request named it by key, then the old value
        // and the new one.
        bucati->push_back(Utf8(eticheta) + ": " + Ghilimele(Utf8(valoare)) + " → " +
                          Ghilimele(std::string(m.value.GetString(), m.value.GetStringLength())));
    }
    return {};
}

std::string CampuriNoi(const Campuri& campuri, const rapidjson::Value& noi, std::vector<std::string>* bucati) {
    if (!noi.IsArray()) return "`campuri_noi` e o listă de {eticheta, valoare}";
    std::set<GS::UniString> vazute;
    for (const auto& c : noi.GetArray()) {
        std::string eticheta = TextIntreg(c, "eticheta");
        if (eticheta.empty()) return "fiecare câmp nou are `eticheta`";
        if (std::string r = raspuns::NumeNou(raspuns::TextIntreg(c, "eticheta"), "`eticheta`"); !r.empty()) return r;
        if (std::string r = PreaLung(c, "eticheta", API_AutoTextLabelLen, "într-o etichetă din Project Info"); !r.empty())
            return r;
        if (std::string r = PreaLung(c, "valoare", API_AutoTextValueLen, "într-o valoare din Project Info"); !r.empty()) return r;
        GS::UniString cheie, gasita, valoare;
        // Gaseste also compares keys, so a new label that equals the key of an existing field is
        // refused too.
        if (Gaseste(campuri, eticheta, &cheie, &gasita, &valoare))
            return "câmpul " + Ghilimele(eticheta) + " există deja: scrie-l prin `valori`";
        // Apply finds a new field by its label: two of one label would both land in the first.
        if (!vazute.insert(Mici(Uni(eticheta))).second)
            return "câmpul nou " + Ghilimele(eticheta) + " apare de două ori în cerere";
        bucati->push_back("câmp nou " + Ghilimele(eticheta) + " = " + Ghilimele(TextIntreg(c, "valoare")));
    }
    return {};
}

// One new field with its value; the host's code, or 0 when written. A value that could not be
// written (the new field not found again) counts as not written, with the code 0.
GSErrCode CampNou(const rapidjson::Value& c, bool* scris) {
    std::string eticheta = TextIntreg(c, "eticheta");
    *scris = false;
    // Creation takes only an identifier and a label; the value needs a second call, made once the
    // key is known.
    if (GSErrCode err = ACAPI_AutoText_CreateAnAutoText(GS::Guid::Generate().ToAPIGuid(), Uni(eticheta)); err != NoError)
        return err;
    Campuri dupa;
    GS::UniString cheie, gasita, valoare;
    // The list is read again because the set call wants the field's key, which is found here by
    // the label just created.
    if (!Citite(&dupa, APIAutoText_All) || !Gaseste(dupa, eticheta, &cheie, &gasita, &valoare)) return NoError;
    GSErrCode err = ACAPI_AutoText_SetAnAutoText(cheie, Uni(TextIntreg(c, "valoare")));
    *scris = err == NoError;
    return err;
}

}  // namespace

// Both tests run on each field in list order and the first hit wins: an earlier field matching by
// label beats a later one matching by key. The three outputs are set only when the result is true.
bool Gaseste(const Campuri& campuri, const std::string& nume, GS::UniString* cheie, GS::UniString* eticheta,
             GS::UniString* valoare) {
    GS::UniString exact = Uni(nume);
    GS::UniString mic = Mici(exact);
    for (const auto& c : campuri)
        if (c[1] == exact || Mici(c[0]) == mic) {
            *eticheta = c[0];
            *cheie = c[1];
            *valoare = c[2];
            return true;
        }
    return false;
}

void Citeste(Scriitor& w) {
    w.StartObject();
    w.Key("campuri");
    w.StartArray();
    Campuri toate, proprii;
    // The custom list serves only to mark fields; if it cannot be read, the fields are still
    // listed, without `propriu`.
    bool cuProprii = Citite(&proprii, APIAutoText_Custom);
    if (Citite(&toate, APIAutoText_All))
        for (const auto& c : toate) {
            w.StartObject();
            Cheie(w, "eticheta", Utf8(c[0]));
            Cheie(w, "cheie", Utf8(c[1]));
            Cheie(w, "valoare", Scurt(Utf8(c[2])));
            // Fields of the two lists are paired by key, since labels may differ only in case or
            // repeat.
            if (cuProprii && std::any_of(proprii.begin(), proprii.end(), [&](const auto& p) { return p[1] == c[1]; }))
                Cheie(w, "propriu", true);
            w.EndObject();
        }
    w.EndArray();
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    if (op->actiune != "modifica") return "la info_proiect, `actiune` e modifica (cu `valori` și/sau `campuri_noi`)";
    Campuri campuri;
    if (!Citite(&campuri, APIAutoText_All)) return "Archicad n-a dat Project Info";
    std::vector<std::string> bucati;
    if (const rapidjson::Value* v = Membru(operatie, "valori"))
        if (std::string refuz = Valorile(campuri, *v, &bucati); !refuz.empty()) return refuz;
    if (const rapidjson::Value* v = Membru(operatie, "campuri_noi"))
        if (std::string refuz = CampuriNoi(campuri, *v, &bucati); !refuz.empty()) return refuz;
    // Catches absent members as well as an empty `valori` object or an empty `campuri_noi` list,
    // since neither adds a piece.
    if (bucati.empty()) return "la info_proiect dai `valori` și/sau `campuri_noi`";
    std::string text;
    for (const auto& b : bucati) raspuns::AdaugaTot(&text, b);
    op->propunere = "Project Info: " + text;
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Campuri campuri;
    if (!Citite(&campuri, APIAutoText_All)) return "Archicad n-a dat Project Info";
    int articole = 0, scrise = 0;
    // Holds the last failing code. A field that is not found leaves it alone, so a message can
    // carry the code 0.
    GSErrCode ultimul = NoError;
    const rapidjson::Value* valori = Membru(operatie, "valori");
    if (valori != nullptr && valori->IsObject())
        for (const auto& m : valori->GetObject()) {
            // Counted before the lookup, so a field that has vanished since the proposal shows up
            // as not written.
            ++articole;
            GS::UniString cheie, eticheta, valoare;
            if (!Gaseste(campuri, std::string(m.name.GetString(), m.name.GetStringLength()), &cheie, &eticheta, &valoare))
                continue;
            GSErrCode err = ACAPI_AutoText_SetAnAutoText(
                cheie, Uni(m.value.IsString() ? std::string(m.value.GetString(), m.value.GetStringLength()) : std::string()));
            if (err == NoError)
                ++scrise;
            else
                ultimul = err;
        }
    const rapidjson::Value* noi = Membru(operatie, "campuri_noi");
    if (noi != nullptr && noi->IsArray())
        for (const auto& c : noi->GetArray()) {
            ++articole;
            bool scris = false;
            GSErrCode err = CampNou(c, &scris);
            if (scris) ++scrise;
            if (err != NoError) ultimul = err;
        }
    // Only a request with nothing written is refused; one success is enough to go on to the note
    // below.
    if (scrise == 0)
        return "Project Info nu s-a putut modifica (cod " + std::to_string(ultimul) +
               "); într-un proiect Teamwork, rezervă întâi Project Info";
    // A partial write is still a success, told in the note: with three items and one failure it
    // says 2 of 3 fields.
    if (scrise < articole)
        op->nota = "s-au scris " + std::to_string(scrise) + " din " + std::to_string(articole) + " câmpuri (cod " +
                   std::to_string(ultimul) + ")";
    return {};
}

}  // namespace setari::info_proiect
