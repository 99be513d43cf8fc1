/*
 * Turns the pens of a pen set into JSON and writes requested pen changes back into a set. For
 * writing, SetulActiv picks the set and ScrieSetul puts its pens out as rows. For changing,
 * Creioanele checks a request's objects into CereCreion records, and SchimbaCreioanele carries
 * those into the set's definitions inside CuDefinitii. CreioaneDinRanduri joins the two directions
 * by rebuilding written rows as a request, so both sources pass the same checks. Functions that
 * return a string give "" on success and otherwise the refusal shown to the user.
 */
#include "Atribute/Creioane.hpp"

#include <cmath>
#include <cstring>

#include <unicode/unorm2.h>

#include "Efect.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Text.hpp"

namespace atribute {

namespace {

using raspuns::Are;
using raspuns::Cheie;
using raspuns::CuloareDinHex;
using raspuns::CuloareHex;
using raspuns::Ghilimele;
using raspuns::Intreg32;
using raspuns::NumarFinit;
using raspuns::Scriitor;
using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

constexpr std::size_t kDescriere = sizeof(API_Pen{}.description) - 1;  // bytes, the terminator aside
constexpr const char* kActiv = "setul de creioane activ pe model";

// Rounds half away from zero to three decimals without the error of adding 0.5.
double TreiZecimale(double w) { return std::trunc(w * 1000 + std::copysign(0.49999999999999994, w)) / 1000; }

// Reads a fixed-size field of the host. strnlen stops at max, so a field filled to its last byte
// with no terminator is not read past its end.
std::string DinOptBiti(const char* text, std::size_t max) {
    return Utf8(GS::UniString(std::string(text, strnlen(text, max)), CC_Default));
}

// Goes to the 8-bit encoding and back: a character the encoding lacks comes back as something
// else, so the comparison fails.
bool PastratPeOptBiti(char16_t c) {
    GS::UniString u{std::u16string(1, c)};
    GS::UniString inapoi(u.ToCStr(CC_Default).Text(), CC_Default);
    return inapoi == u;
}

// A character the host's 8-bit encoding lacks becomes its letter without the mark (ș → s) when
// that one fits, else what the encoding makes of it.
char16_t Apropiat(char16_t c) {
    // ASCII is passed through without the cost of the conversion and the ICU lookup.
    if (c < 0x80 || PastratPeOptBiti(c)) return c;
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&err);
    UChar baza[8];
    // The raw decomposition takes one step only: ș (U+0219) gives s plus the comma below, while ế
    // gives ê plus the acute, so ê survives where the encoding has it. Without a decomposition n
    // is negative, and an ICU error also leaves the character as it was.
    int32_t n = U_SUCCESS(err) ? unorm2_getRawDecomposition(nfd, c, baza, 8, &err) : 0;
    if (U_SUCCESS(err) && n > 0 && PastratPeOptBiti(baza[0])) return baza[0];
    return c;
}

// The description as the pen's field will hold it; `exact` says whether it reads back whole.
std::string PeOptBiti(const std::string& utf8, bool& exact) {
    GS::UniString u = Uni(utf8);
    std::u16string apropiat;
    for (char16_t c : u.Units()) apropiat.push_back(Apropiat(c));
    std::string b = GS::UniString(apropiat).ToCStr(CC_Default).Text();
    // The cut counts bytes after the conversion, since it is the bytes that must fit in the field.
    if (b.size() > kDescriere) b.resize(kDescriere);
    // Compared with the text as asked for, not with `apropiat`: a description whose ș became s
    // counts as changed even when nothing was cut.
    exact = GS::UniString(b, CC_Default) == u;
    return b;
}

std::string Numele(const Atribut& a) { return Utf8(a.nume); }

// Reads one pen object; "" or the refusal. The text gets the pen's description.
std::string UnCreion(const rapidjson::Value& p, CereCreion& c, std::string& text) {
    // The index is stored in `c` before its range is tested, so after a refusal the record is not
    // to be used.
    if (!p.IsObject() || !Intreg32(p, "index", &c.index) || c.index < 1 || c.index > 255)
        return "fiecare creion are `index` de la 1 la 255";
    // An empty `culoare` counts as not given and leaves the pen's colour alone.
    std::string culoare = TextIntreg(p, "culoare");
    if (!culoare.empty()) {
        if (!CuloareDinHex(culoare, &c.culoare)) return "`culoare` e #RRGGBB";
        c.areCuloare = true;
    }
    // Both limits are accepted, so a width of 0 is a valid request.
    if (Are(p, "grosime_mm")) {
        if (!NumarFinit(p, "grosime_mm", &c.grosime) || c.grosime < 0 || c.grosime > 5)
            return "`grosime_mm` e în milimetri pe hârtie, între 0 și 5";
        c.areGrosime = true;
    }
    if (Are(p, "descriere")) {
        // Anything but a text would erase the description the pen has.
        if (!p["descriere"].IsString()) return "creionul " + std::to_string(c.index) + ": `descriere` e un text";
        c.descriere = TextIntreg(p, "descriere");
        c.areDescriere = true;
    }
    // An object with only an index would change nothing, so it is refused instead of being
    // reported as done.
    if (!c.areCuloare && !c.areGrosime && !c.areDescriere)
        return "creionul " + std::to_string(c.index) + ": dai culoare, grosime_mm sau descriere";
    // `text` gathers the pens across calls, hence the separator only from the second one on. It is
    // extended after the last check, so a refused pen adds nothing to it.
    if (!text.empty()) text += "; ";
    text += "creionul " + std::to_string(c.index);
    if (c.areCuloare) text += " " + culoare;
    if (c.areGrosime) text += " " + raspuns::MetriCuVirgula(c.grosime, 2) + " mm";
    if (c.areDescriere) text += " " + Ghilimele(c.descriere);
    return {};
}

// The pens' changes, into the set's definitions; a note for every description cut or changed.
std::string Scrie(const std::vector<CereCreion>& cereri, API_AttributeDefExt& d, std::string& nota) {
    // The changes apply in order, so of two for the same pen the later one wins, field by field.
    // An unknown index stops the loop with the earlier pens already changed in `d`; the refusal
    // goes back through CuDefinitii.
    for (const CereCreion& c : cereri) {
        API_Pen* pen = nullptr;
        if (d.penItems != nullptr)
            for (API_Pen& p : *d.penItems)
                if (p.index == c.index) {
                    pen = &p;
                    break;
                }
        if (pen == nullptr) return "creionul " + std::to_string(c.index) + " nu e în set";
        if (c.areCuloare) pen->rgb = c.culoare;
        if (c.areGrosime) pen->width = c.grosime;
        if (c.areDescriere) {
            bool exact = true;
            std::string b = PeOptBiti(c.descriere, exact);
            // The whole field is zeroed first, so no tail of a longer old description remains.
            // PeOptBiti returns at most kDescriere bytes, which leaves the last byte as the
            // terminator.
            std::memset(pen->description, 0, sizeof pen->description);
            std::memcpy(pen->description, b.data(), b.size());
            if (!exact)
                raspuns::AdaugaTot(&nota, "creionul " + std::to_string(c.index) + ": descrierea s-a scris " +
                                              Ghilimele(DinOptBiti(pen->description, sizeof pen->description)) +
                                              " (Archicad o ține pe 8 biți, cel mult 127 de caractere)");
        }
    }
    return {};
}

void ScrieSetul(Scriitor& w, const Atribut& set) {
    API_AttributeDefExt d{};
    if (ACAPI_Attribute_GetDefExt(API_PenTableID, set.rec.header.index, &d) != NoError) {
        // The handles are released on this path too, in case some were filled before the error.
        // The object then simply lacks `setul_citit` and `creioane`.
        ACAPI_DisposeAttrDefsHdlsExt(&d);
        return;
    }
    Cheie(w, "setul_citit", Numele(set));
    w.Key("creioane");
    w.StartArray();
    if (d.penItems != nullptr)
        for (const API_Pen& p : *d.penItems) {
            // The order of the values is a contract: CreioaneDinRanduri reads them back by
            // position.
            w.StartArray();
            w.Int(p.index);
            raspuns::Sir(w, CuloareHex(p.rgb));
            // Three decimals keep the file readable: 0.1237 becomes 123.7, then 124 after
            // rounding, and is written as 0.124.
            raspuns::Real(w, TreiZecimale(p.width));
            raspuns::Sir(w, DinOptBiti(p.description, sizeof p.description));
            w.EndArray();
        }
    w.EndArray();
    ACAPI_DisposeAttrDefsHdlsExt(&d);
}

}  // namespace

void ScrieCreioanele(Scriitor& w) {
    w.StartObject();
    w.Key("seturi");
    w.StartArray();
    for (const Atribut& a : Atributele(API_PenTableID)) {
        w.StartObject();
        Cheie(w, "nume", Numele(a));
        Cheie(w, "activ_pe_model", a.rec.penTable.inEffectForModel);
        Cheie(w, "activ_pe_plansa", a.rec.penTable.inEffectForLayout);
        w.EndObject();
    }
    w.EndArray();
    Atribut activ;
    // With no active set the object holds only `seturi`.
    if (SetulActiv(activ)) ScrieSetul(w, activ);
    w.EndObject();
}

bool SetulActiv(Atribut& out) {
    for (Atribut& a : Atributele(API_PenTableID))
        if (a.rec.penTable.inEffectForModel) {
            out = std::move(a);
            // The name is read from `out`, because `a` has been moved from by now.
            efect::Citit(kActiv, Ghilimele(Numele(out)));
            return true;
        }
    // The absence is noted as well, since an operation may depend on there being no active set.
    efect::Citit(kActiv, "niciunul");
    return false;
}

std::string Creioanele(const rapidjson::Value& operatie, std::vector<CereCreion>& cereri, std::string& text) {
    const rapidjson::Value* lista = raspuns::Membru(operatie, "creioane");
    if (lista == nullptr || !lista->IsArray() || lista->Empty())
        return "la modificare dai `creioane`: [{index, culoare, grosime_mm, descriere}]";
    // Stops at the first refused pen; those before it are already in `cereri` and `text`, so a
    // caller must drop both on a refusal.
    for (const auto& p : lista->GetArray()) {
        CereCreion c;
        if (std::string r = UnCreion(p, c, text); !r.empty()) return r;
        cereri.push_back(c);
    }
    return {};
}

std::string CreioaneDinRanduri(const UrmatorulRand& urmatorul, std::vector<CereCreion>& cereri) {
    rapidjson::Document cerere(rapidjson::kObjectType);
    auto& a = cerere.GetAllocator();
    rapidjson::Value lista(rapidjson::kArrayType);
    // A row's texts may live in the row's own buffer, which the next row reuses: they are copied.
    auto copie = [&a](const rapidjson::Value& v) { return rapidjson::Value(v.GetString(), v.GetStringLength(), a); };
    while (const rapidjson::Value* urmator = urmatorul()) {
        const rapidjson::Value& rand = *urmator;
        // The types are tested before the getters below, which require them. A row of three values
        // is enough.
        if (!rand.IsArray() || rand.Size() < 3 || !rand[0].IsInt() || !rand[1].IsString() || !rand[2].IsNumber()) continue;
        rapidjson::Value c(rapidjson::kObjectType);
        c.AddMember("index", rand[0].GetInt(), a);
        c.AddMember("culoare", copie(rand[1]), a);
        c.AddMember("grosime_mm", rand[2].GetDouble(), a);
        // A fourth value that is not a text drops only the description; the row still changes
        // colour and width.
        if (rand.Size() >= 4 && rand[3].IsString()) c.AddMember("descriere", copie(rand[3]), a);
        lista.PushBack(c, a);
    }
    // Creioanele refuses an empty list, but here having no usable rows is a normal outcome.
    if (lista.Empty()) return {};
    cerere.AddMember("creioane", lista, a);
    std::string text;
    return Creioanele(cerere, cereri, text);
}

std::string SchimbaCreioanele(const Atribut& set, const std::vector<CereCreion>& cereri, std::string* nota) {
    std::string note;
    std::string r = CuDefinitii(API_PenTableID, set.rec.header.index, false, "",
                                [&](API_Attribute&, API_AttributeDefExt& d) { return Scrie(cereri, d, note); });
    // The note is collected apart and handed on only after success, so a failed change does not
    // report descriptions as written.
    if (r.empty() && !note.empty()) raspuns::AdaugaTot(nota, note);
    return r;
}

}  // namespace atribute
