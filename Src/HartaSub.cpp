// The satellite map under the project: the pictures on the map layer, their placement above the
// story's other pictures and drawings, and the JPEG check before anything is placed.
#include "HartaSub.hpp"

#include <jpeglib.h>

// After libjpeg's configuration, which says which codes its build has.
#include <jerror.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "Atribute/Atribute.hpp"
#include "Etaje.hpp"
#include "Jurnal.hpp"
#include "Legatura/Predare.hpp"
#include "Memo.hpp"
#include "Modificari/Creare.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace harta_sub {

namespace {

constexpr std::size_t kJpegMaxim = 32u << 20;  // bytes of a map picture
constexpr unsigned kLaturaMaxima = 32768;      // pixels of one side
constexpr unsigned long long kPixeliMaximi = 1ull << 28;
// What libjpeg may hold while it reads a picture. A picture of several scans (progressive) is held
// whole, as coefficients, before its first row comes out, whatever it is scaled to; one that
// would need more is refused, before the memory is taken.
constexpr long kMemorieJpeg = 64l << 20;
constexpr const char* kPrefix = "VELTO-";  // the add-on's own layers
constexpr int kFaraEtaj = INT_MIN;
constexpr double kDepartareMaxima = 1e7;  // metres from the origin
constexpr int kPasiInFata = 64;
constexpr const char* kJpegPreaMare =
    "imaginea JPEG e progresiva si prea mare: citirea ei ar cere peste 64 MB; trimite-o ca JPEG obisnuit (baseline) sau "
    "mai mica";
// How many rows of blocks libjpeg reads between two looks at whether the connection still waits.
constexpr unsigned kRanduriIntrePriviri = 64;

// ---- reading the request ----

std::string Text(const rapidjson::Value& d, const char* cheie, const std::string& implicit) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    return v != nullptr && v->IsString() ? raspuns::TextIntreg(d, cheie) : implicit;
}

double Numar(const rapidjson::Value& d, const char* cheie) {
    const rapidjson::Value* v = raspuns::Membru(d, cheie);
    if (v == nullptr || !v->IsNumber()) throw raspuns::Eroare(std::string("lipseste `") + cheie + "`");
    return v->GetDouble();
}

// The first `n` bytes of UTF-8 text, never cutting a character in two.
std::string Primii(const std::string& text, std::size_t n) {
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// ---- the project ----

std::vector<API_Guid> Lista(API_ElemTypeID tip) {
    GS::Array<API_Guid> l;
    if (ACAPI_Element_GetElemList(ElemType(tip), &l) != NoError) return {};
    return {l.begin(), l.end()};
}

// The layer called `nume`: looked up, and with `creeaza` shown, unlocked or made.
bool Stratul(const std::string& nume, bool creeaza, API_AttributeIndex* index) {
    for (const auto& a : atribute::Atributele(API_LayerID)) {
        if (raspuns::Utf8(a.nume) != nume) continue;
        *index = a.rec.header.index;
        if (creeaza && (a.rec.header.flags & (APILay_Hidden | APILay_Locked))) {
            API_Attribute r = a.rec;
            r.header.flags = static_cast<Int16>(r.header.flags & ~(APILay_Hidden | APILay_Locked));
            GS::UniString n = a.nume;
            r.header.uniStringNamePtr = &n;
            ACAPI_Attribute_Modify(&r, nullptr);
        }
        return true;
    }
    if (!creeaza) return false;
    API_AttributeIndex nou{};
    if (GSErrCode err = atribute::CreeazaStrat(raspuns::Uni(nume), 1, 0, &nou); err != NoError)
        throw raspuns::Eroare("stratul " + raspuns::Ghilimele(nume) + " nu s-a putut face (cod " + std::to_string(err) + ")");
    *index = nou;
    return true;
}

// The pictures of every story that lie on the map layer.
std::vector<API_Guid> Hartile(const std::string& strat) {
    API_AttributeIndex index{};
    if (!Stratul(strat, false, &index)) return {};
    std::vector<API_Guid> r;
    for (const API_Guid& g : Lista(API_PictureID)) {
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) == NoError && h.layer == index) r.push_back(g);
    }
    return r;
}

// ---- the picture ----

struct Plasare {
    std::string strat, nume;
    std::vector<unsigned char> jpeg;
    double x = 0, y = 0, latime = 0, inaltime = 0, rotatie = 0;
    Int16 etaj = 0;
};

void Numele(const std::string& nume, GS::uchar_t (&dest)[256]) {
    const GS::UniString text = raspuns::Uni(nume);
    const std::u16string& u = text.Units();
    std::size_t n = std::min<std::size_t>(u.size(), 255);
    if (n > 0 && n < u.size() && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF) --n;  // a pair is not split
    std::fill(std::begin(dest), std::end(dest), GS::uchar_t{0});
    std::copy_n(u.begin(), n, dest);
}

GSErrCode CreeazaPoza(const Plasare& p, API_AttributeIndex strat, API_Guid* guid) {
    API_Element el{};
    el.header.type = ElemType(API_PictureID);
    if (GSErrCode err = ACAPI_Element_GetDefaults(&el, nullptr); err != NoError) return err;
    el.header.floorInd = p.etaj;
    el.header.layer = strat;
    API_PictureType& poza = el.picture;
    poza.rotAngle = p.rotatie;
    poza.destBox = API_Box{p.x, p.y, p.x + p.latime, p.y + p.inaltime};
    Numele(p.nume, poza.pictName);
    poza.colorDepth = 6;
    poza.anchorPoint = 4;
    poza.mirrored = poza.usePixelSize = poza.transparent = false;
    memo::Memo memo;
    memo.m.pictHdl = BMAllocateHandle(static_cast<Int32>(p.jpeg.size()), ALLOCATE_CLEAR, 0);
    if (memo.m.pictHdl == nullptr) return APIERR_OUTOFMEMORY;
    std::memcpy(*memo.m.pictHdl, p.jpeg.data(), p.jpeg.size());
    if (GSErrCode err = ACAPI_Element_Create(&el, &memo.m); err != NoError) return err;
    *guid = el.header.guid;
    return NoError;
}

int Ordinea(const API_Guid& g) {
    API_Elem_Head h{};
    h.guid = g;
    return ACAPI_Element_GetHeader(&h) == NoError ? h.drwIndex : kFaraEtaj;
}

// Brings the picture above the story's other pictures and drawings, one step at a time.
void RidicaPoza(const Plasare& p, const API_Guid& poza) {
    API_AttributeIndex strat{};
    const bool areStrat = Stratul(p.strat, false, &strat);
    int altele = 0, cel_mai_sus = INT_MIN;
    for (API_ElemTypeID tip : {API_PictureID, API_DrawingID})
        for (const API_Guid& g : Lista(tip)) {
            API_Elem_Head h{};
            h.guid = g;
            if (ACAPI_Element_GetHeader(&h) != NoError || h.floorInd != p.etaj || (areStrat && h.layer == strat)) continue;
            ++altele;
            cel_mai_sus = std::max<int>(cel_mai_sus, h.drwIndex);
        }
    const int h0 = Ordinea(poza);
    int acum = h0;
    if (altele >= 1 && h0 != kFaraEtaj)
        for (int pas = 0; pas < kPasiInFata && acum <= cel_mai_sus; ++pas) {
            if (ACAPI_Grouping_Tool(GS::Array<API_Guid>{poza}, APITool_BringForward, nullptr) != NoError) break;
            const int nou = Ordinea(poza);
            if (nou == kFaraEtaj || nou <= acum) break;
            acum = nou;
        }
    std::string linie =
        "harta_sub: ordinea " + std::to_string(h0) + " -> " + std::to_string(acum) + ", scanari " + std::to_string(altele);
    if (altele >= 1) linie += " pina la " + std::to_string(cel_mai_sus);
    jurnal::Scrie(linie);
}

// The body of the placement step; a refusal that cannot travel as a code lands in `eroare`.
GSErrCode PunePoza(const Plasare& p, const std::vector<API_Guid>& vechi, std::string* eroare) {
    if (!vechi.empty())
        if (GSErrCode err = ACAPI_Element_Delete(GS::Array<API_Guid>(vechi.begin(), vechi.end())); err != NoError) return err;
    API_AttributeIndex strat{};
    try {
        Stratul(p.strat, true, &strat);
    } catch (const raspuns::Eroare& e) {
        *eroare = e.what();
        return APIERR_GENERAL;
    }
    API_Guid poza{};
    if (GSErrCode err = CreeazaPoza(p, strat, &poza); err != NoError) return err;
    ACAPI_Grouping_Tool(GS::Array<API_Guid>{poza}, APITool_SendToBack, nullptr);
    RidicaPoza(p, poza);
    return NoError;
}

// ---- the answer ----

void ScrieReferinta(raspuns::Scriitor& w) {
    API_DatabaseInfo baza{};
    if (ACAPI_Database_GetCurrentDatabase(&baza) != NoError || baza.typeID != APIWind_FloorPlanID) return;
    API_GhostRecord r{};
    if (ACAPI_View_GetGhostRecord(&baza, &r) != NoError || !r.isSet || !r.isShown) return;
    char alfe[64];
    std::snprintf(alfe, sizeof alfe, "%.6f", r.active.alpha);
    std::string linie = "harta_sub: trace etaj " + std::to_string(r.floorInd) + ", deasupra " + std::to_string(r.onTop ? 1 : 0) +
                        ", activ alfa " + alfe + " culoare " + std::to_string(r.active.useColor) + " ton " +
                        std::to_string(r.active.useTone) + " fundal " + std::to_string(r.active.useBackground);
    std::snprintf(alfe, sizeof alfe, "%.6f", r.reference.alpha);
    linie += std::string(", referinta alfa ") + alfe + " culoare " + std::to_string(r.reference.useColor) + " fundal " +
             std::to_string(r.reference.useBackground);
    jurnal::Scrie(linie);
    // An alpha outside 0..1 is read as its nearest bound, so the percentage is always 0..100.
    const double alfa = std::isnan(r.active.alpha) ? 1.0 : std::clamp(r.active.alpha, 0.0, 1.0);
    w.Key("referinta");
    w.StartObject();
    w.Key("deasupra"), w.Bool(r.onTop);
    w.Key("transparenta_activ_pct"), w.Int(static_cast<int>((1 - alfa) * 100 + 0.5));
    if (r.kind == 1) w.Key("etaj"), w.Int(r.floorInd);
    w.EndObject();
}

std::string Raspuns(bool peModel, int scoase, int etaj) {
    return raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("pe_model"), w.Bool(peModel);
        API_Box z{};
        if (ACAPI_View_GetZoom(&z, nullptr) == NoError && std::isfinite(z.xMin) && std::isfinite(z.yMin) &&
            std::isfinite(z.xMax) && std::isfinite(z.yMax) && z.xMax > z.xMin && z.yMax > z.yMin) {
            w.Key("vedere");
            w.StartArray();
            for (double v : {z.xMin, z.yMin, z.xMax, z.yMax}) raspuns::Real(w, v);
            w.EndArray();
        }
        ScrieReferinta(w);
        w.Key("scoase"), w.Int(scoase);
        if (etaj != kFaraEtaj) w.Key("etaj"), w.Int(etaj);
    });
}

// ---- the actions ----

std::string Scoate(const std::vector<API_Guid>& harti) {
    if (!harti.empty()) {
        GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: scoate harta de sub proiect"), [&]() -> GSErrCode {
            return ACAPI_Element_Delete(GS::Array<API_Guid>(harti.begin(), harti.end()));
        });
        if (err != NoError) throw raspuns::Eroare("harta nu s-a putut scoate (cod " + std::to_string(err) + ")");
    }
    jurnal::Scrie("harta_sub: scoase " + std::to_string(harti.size()));
    return Raspuns(false, static_cast<int>(harti.size()), kFaraEtaj);
}

std::string Pune(const rapidjson::Document& d, const std::string& strat, const std::vector<API_Guid>& harti) {
    const rapidjson::Value* b64 = raspuns::Membru(d, "jpeg_b64");
    if (b64 == nullptr || !b64->IsString()) throw raspuns::Eroare("lipseste imaginea");
    Plasare p;
    p.strat = strat;
    // Decoded from the document's own text, which is never copied.
    if (!DinBase64(std::string_view(b64->GetString(), b64->GetStringLength()), kJpegMaxim, &p.jpeg))
        throw raspuns::Eroare("imaginea nu e JPEG");
    switch (CitesteJpeg(p.jpeg)) {
        case Jpeg::Da:
            break;
        case Jpeg::PreaMare:
            throw raspuns::Eroare(kJpegPreaMare);
        case Jpeg::PreaMulteScanari:
            throw raspuns::Eroare("imaginea JPEG are peste " + std::to_string(ScanariMaxime) +
                                  " de scanari; trimite-o ca JPEG obisnuit (baseline)");
        case Jpeg::Parasita:
            throw raspuns::Eroare(legatura::kOcupat);
        case Jpeg::Nu:
            throw raspuns::Eroare("imaginea nu e JPEG");
    }
    p.x = Numar(d, "x");
    p.y = Numar(d, "y");
    p.latime = Numar(d, "latime");
    p.inaltime = Numar(d, "inaltime");
    const rapidjson::Value* r = raspuns::Membru(d, "rotatie_rad");
    p.rotatie = r != nullptr && r->IsNumber() ? r->GetDouble() : 0;
    if (!(p.latime > 0 && p.latime <= 5000 && p.inaltime > 0 && p.inaltime <= 5000))
        throw raspuns::Eroare("marimea hartii e gresita");
    if (!(std::fabs(p.x) <= kDepartareMaxima && std::fabs(p.y) <= kDepartareMaxima && std::fabs(p.rotatie) <= kDepartareMaxima))
        throw raspuns::Eroare("pozitia hartii e gresita");
    p.nume = Primii(Text(d, "nume", "VELTO - harta satelit"), 200);
    p.etaj = etaje::Activ().value_or(0);
    std::string eroare;
    GSErrCode err = ACAPI_CallUndoableCommand(raspuns::Uni("VELTO: harta satelit sub proiect"),
                                              [&]() -> GSErrCode { return PunePoza(p, harti, &eroare); });
    if (!eroare.empty()) throw raspuns::Eroare(eroare);
    if (err != NoError) throw raspuns::Eroare("harta nu s-a putut pune (cod " + std::to_string(err) + ")");
    jurnal::Scrie("harta_sub: pusa pe etajul " + std::to_string(p.etaj) + ", " + std::to_string(p.jpeg.size() / 1024) + " KB");
    return Raspuns(true, static_cast<int>(harti.size()), p.etaj);
}

// ---- JPEG ----

struct ErorileJpeg {
    jpeg_error_mgr mgr;
    jpeg_progress_mgr progres;
    std::jmp_buf inapoi;
    bool stricat = false;  // libjpeg found the data corrupt, or running out before the image's end
    unsigned randuri = 0;
};

// Where a reading that stops jumps back to, and what it says.
enum Salt { kEroare = 1, kMemorie, kScanari, kParasita };

[[noreturn]] void IesireJpeg(j_common_ptr c) {
    auto* e = reinterpret_cast<ErorileJpeg*>(c->err);
    std::longjmp(e->inapoi, e->mgr.msg_code == JERR_NO_BACKING_STORE ? kMemorie : kEroare);
}

// Called by libjpeg at each scan's start and each row of blocks: a picture of more scans than any
// encoder writes is refused at the first scan past them (each costs a pass over the whole picture),
// and the reading stops when the connection no longer waits for the command.
void ProgresJpeg(j_common_ptr c) {
    auto* e = reinterpret_cast<ErorileJpeg*>(c->err);
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > ScanariMaxime) std::longjmp(e->inapoi, kScanari);
    if (++e->randuri % kRanduriIntrePriviri == 0 && legatura::CerereaParasita()) std::longjmp(e->inapoi, kParasita);
}
// libjpeg reads on past data it finds corrupt or missing, making up what is not there (a picture of
// 16384 × 16384 may hold nothing past its scan's header): each warning it words so ("Corrupt JPEG
// data", "Premature end") refuses the picture. The others (an unknown JFIF revision or Adobe
// transform, a progression out of order) leave it as libjpeg reads it.
void MesajJpeg(j_common_ptr c, int nivel) {
    auto* e = reinterpret_cast<ErorileJpeg*>(c->err);
    if (nivel >= 0) return;
    switch (e->mgr.msg_code) {
        case JWRN_ARITH_BAD_CODE:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_JPEG_EOF:
        case JWRN_MUST_RESYNC:
            e->stricat = true;
            break;
        default:
            break;
    }
}

bool MarimeBuna(JDIMENSION latime, JDIMENSION inaltime) {
    return latime >= 1 && inaltime >= 1 && latime <= kLaturaMaxima && inaltime <= kLaturaMaxima &&
           static_cast<unsigned long long>(latime) * inaltime <= kPixeliMaximi;
}

// The whole picture read by libjpeg, at an eighth of its size, as far as its end marker: what
// follows the marker is never read, and data that ends before it, or that libjpeg calls corrupt on
// the way, is refused. Nothing here may
// need a destructor, as an error jumps back; the row buffer is libjpeg's own.
Jpeg Decodeaza(const unsigned char* date, unsigned long n, int* scanari) {
    jpeg_decompress_struct c;
    ErorileJpeg e{};
    c.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = IesireJpeg;
    e.mgr.emit_message = MesajJpeg;
    e.progres.progress_monitor = ProgresJpeg;
    if (const int sarit = setjmp(e.inapoi); sarit != 0) {
        *scanari = c.input_scan_number;
        jpeg_destroy_decompress(&c);
        switch (sarit) {
            case kMemorie:
                return Jpeg::PreaMare;
            case kScanari:
                return Jpeg::PreaMulteScanari;
            case kParasita:
                return Jpeg::Parasita;
            default:
                return Jpeg::Nu;
        }
    }
    jpeg_create_decompress(&c);
    c.progress = &e.progres;
    // With no backing store, a need above this is an error, raised before the memory is taken.
    c.mem->max_memory_to_use = kMemorieJpeg;
    jpeg_mem_src(&c, date, n);
    bool ok = jpeg_read_header(&c, TRUE) == JPEG_HEADER_OK && !e.stricat && MarimeBuna(c.image_width, c.image_height);
    if (ok) {
        c.scale_num = 1;
        c.scale_denom = 8;
        c.dct_method = JDCT_IFAST;
        jpeg_start_decompress(&c);
        JSAMPARRAY rand = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                                 c.output_width * static_cast<JDIMENSION>(c.output_components), 1);
        while (!e.stricat && c.output_scanline < c.output_height) jpeg_read_scanlines(&c, rand, 1);
        if (!e.stricat) jpeg_finish_decompress(&c);
        ok = !e.stricat;
    }
    *scanari = c.input_scan_number;
    jpeg_destroy_decompress(&c);
    return ok ? Jpeg::Da : Jpeg::Nu;
}

const std::array<signed char, 256>& Tabela() {
    static const std::array<signed char, 256> t = [] {
        std::array<signed char, 256> r;
        r.fill(-1);
        const char* alfabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(alfabet[i])] = static_cast<signed char>(i);
        return r;
    }();
    return t;
}

bool Alb(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool DinBase64(std::string_view text, std::size_t maxim, std::vector<unsigned char>* octeti) {
    const auto& t = Tabela();
    octeti->clear();
    octeti->reserve(std::min(text.size() / 4 * 3, maxim));
    std::size_t cifre = 0, umplutura = 0;
    unsigned bucata = 0;
    int biti = 0;
    for (char ch : text) {
        if (Alb(ch)) continue;
        if (ch == '=') {
            ++umplutura;
            continue;
        }
        const int v = t[static_cast<unsigned char>(ch)];
        if (v < 0 || umplutura > 0) return false;  // outside the alphabet, or data after the padding
        ++cifre;
        bucata = (bucata << 6) | static_cast<unsigned>(v);
        biti += 6;
        if (biti >= 8) {
            biti -= 8;
            if (octeti->size() >= maxim) return false;
            octeti->push_back(static_cast<unsigned char>(bucata >> biti));
            bucata &= (1u << biti) - 1;
        }
    }
    return umplutura <= 2 && (cifre + umplutura) % 4 == 0 && cifre % 4 != 1;
}

Jpeg CitesteJpeg(const std::vector<unsigned char>& o, int* scanari) {
    int niciuna = 0;
    if (scanari == nullptr) scanari = &niciuna;
    *scanari = 0;
    if (o.size() < 4 || o[0] != 0xFF || o[1] != 0xD8) return Jpeg::Nu;
    return Decodeaza(o.data(), static_cast<unsigned long>(o.size()), scanari);
}

bool EJpeg(const std::vector<unsigned char>& o) { return CitesteJpeg(o) == Jpeg::Da; }

std::string Executa(const std::string& parametri) {
    const rapidjson::Document d = raspuns::Parametri(parametri);
    const std::string actiune = Text(d, "actiune", "stare");
    const std::string strat = Primii(Text(d, "strat", "VELTO-Harta"), 120);
    // Only the add-on's own layers: a user's layer, and the pictures on it, are never touched.
    if (strat.rfind(kPrefix, 0) != 0)
        throw raspuns::Eroare("`strat` trebuie sa fie un strat al add-on-ului, cu numele incepind cu " +
                              raspuns::Ghilimele(kPrefix) + "; nu s-a schimbat nimic");
    const std::vector<API_Guid> harti = Hartile(strat);
    if (actiune == "stare") return Raspuns(!harti.empty(), 0, kFaraEtaj);
    if (actiune == "scoate") return Scoate(harti);
    if (actiune == "pune") return Pune(d, strat, harti);
    throw raspuns::Eroare("actiune necunoscuta: " + actiune);
}

}  // namespace harta_sub
