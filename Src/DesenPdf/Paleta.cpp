// The pen nearest to a colour and a weight, and the vector fills of a redraw's hatchings.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Atribute/Atribute.hpp"
#include "DesenPdf/DesenPdf.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"

namespace desen_pdf {

namespace {

// The pens of the pen table in use on the model, in its order; empty when there is none.
std::vector<Creion> CreioaneleModelului() {
    // Stays empty when no table is marked for the model or its pens cannot be read; Creionul then
    // answers pen 1.
    std::vector<Creion> r;
    for (const auto& a : atribute::Atributele(API_PenTableID)) {
        if (!a.rec.penTable.inEffectForModel) continue;
        API_AttributeDefExt def{};
        if (ACAPI_Attribute_GetDefExt(API_PenTableID, a.rec.header.index, &def) == NoError && def.penItems != nullptr)
            for (const API_Pen& p : *def.penItems)
                r.push_back(Creion{p.index, p.rgb.f_red, p.rgb.f_green, p.rgb.f_blue, p.width});
        // Runs whether or not the read worked; def starts zeroed, so a failed read leaves null
        // handles here.
        ACAPI_DisposeAttrDefsHdlsExt(&def);
        break;
    }
    return r;
}

// Two passes: the first finds the smallest colour distance, the second picks among pens of nearly
// that colour the one closest in weight. Colour therefore outranks weight, and a perfect weight
// cannot win with a clearly different colour.
short Alege(const std::vector<Creion>& creioane, const API_RGBColor& tinta, double grosime) {
    // Squared distance, without the root. With channels from 0 to 1 it is at most 3, so the 1e9
    // starting value loses to the first usable pen.
    auto distanta = [&](const Creion& c) {
        return (c.r - tinta.f_red) * (c.r - tinta.f_red) + (c.g - tinta.f_green) * (c.g - tinta.f_green) +
               (c.b - tinta.f_blue) * (c.b - tinta.f_blue);
    };
    double d = 1e9;
    const Creion* ales = nullptr;
    // The strict comparison keeps the earlier pen of the table when two are equally near.
    for (const auto& c : creioane)
        if (c.index > 0 && distanta(c) < d) d = distanta(c), ales = &c;
    if (ales == nullptr) return 1;
    // The 0.004 margin is on the squared distance, about 0.063 on a single channel. With an exact
    // match at d = 0, a pen off by 16/255 in one channel (0.0039) still competes on weight, one
    // off by 17/255 (0.0044) does not. A weight of zero or less keeps the nearest colour.
    if (grosime > 0) {
        double best = 1e9;
        for (const auto& c : creioane)
            if (c.index > 0 && distanta(c) <= d + 0.004 && std::abs(c.latime - grosime) < best)
                best = std::abs(c.latime - grosime), ales = &c;
    }
    return ales->index;
}

}  // namespace

// Text that is not seven characters starting with '#' gives black. "#FF8000" becomes v = 0xFF8000,
// so red 1.0, green 128/255 or about 0.502, blue 0.
API_RGBColor Culoare(const std::string& text) {
    API_RGBColor c{0, 0, 0};
    if (text.size() != 7 || text[0] != '#') return c;
    unsigned v = 0;
    // Setting bit 0x20 turns a capital letter into its small form, so 'F' and 'f' both give 15.
    for (std::size_t i = 1; i < 7 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                                                                                             : (text[i] | 0x20) - 'a' + 10);
    c.f_red = static_cast<double>((v >> 16) & 0xFF) / 255.0;
    c.f_green = static_cast<double>((v >> 8) & 0xFF) / 255.0;
    c.f_blue = static_cast<double>(v & 0xFF) / 255.0;
    return c;
}

short Paleta::Creionul(const std::string& culoare, double grosime) {
    // The weight enters the key in rounded hundredths: 0.254 gives 25 and 0.256 gives 26. Weights
    // that round alike share the choice made for the first of them.
    std::string cheie = culoare + "|" + std::to_string(static_cast<long long>(grosime * 100 + 0.5));
    if (auto it = alegeri.find(cheie); it != alegeri.end()) return it->second;
    // The pen table is read here only while no pens are held, since going through the attributes
    // for each colour would be slow.
    if (creioane.empty()) creioane = CreioaneleModelului();
    short r = creioane.empty() ? short{1} : Alege(creioane, Culoare(culoare), grosime);
    alegeri[cheie] = r;
    return r;
}

namespace {

// The fill of exactly that name, compared byte by byte.
bool HasuraNumita(const std::string& nume, API_AttributeIndex* index) {
    // The index is written only on a match, so a caller's value survives a miss.
    for (const auto& a : atribute::Atributele(API_FilltypeID))
        if (raspuns::Utf8(a.nume) == nume) {
            *index = a.rec.header.index;
            return true;
        }
    return false;
}

// One line family: its item and its two part lengths; false when it is not a valid one.
bool Familie(const rapidjson::Value& f, int i, API_FillLine* linie, double* liniuta, double* gol) {
    if (!f.IsObject()) return false;
    double unghi, pas, decalaj, x, y;
    // The spacing must be above 1e-6 and at most 1000; this also keeps out zero and negative
    // spacings.
    if (!raspuns::NumarFinit(f, "unghi", &unghi) || !raspuns::NumarFinit(f, "pas", &pas) ||
        !raspuns::NumarFinit(f, "decalaj", &decalaj) || !raspuns::NumarFinit(f, "x", &x) || !raspuns::NumarFinit(f, "y", &y) ||
        !(pas > 1e-6 && pas <= 1000))
        return false;
    *liniuta = 1, *gol = 0;
    // A missing or differently shaped pair is not an error: the family keeps lengths 1 and 0, a
    // dash without a gap.
    if (f.HasMember("bucati") && f["bucati"].IsArray() && f["bucati"].Size() == 2 && f["bucati"][0].IsNumber() &&
        f["bucati"][1].IsNumber()) {
        *liniuta = f["bucati"][0].GetDouble(), *gol = f["bucati"][1].GetDouble();
        // A dash must have some length, while a gap of 0 is allowed.
        if (!std::isfinite(*liniuta) || !(*liniuta > 0) || !std::isfinite(*gol) || *gol < 0) return false;
    }
    *linie = API_FillLine{pas, unghi * M_PI / 180, decalaj, API_Coord{x, y}, 2, 2 * i};
    return true;
}

}  // namespace

// Returns "" with the index set, or the reason for failure. A fill that already bears the name is
// reused as it is, without comparing its lines.
std::string ModelHasura(const rapidjson::Value& model, API_AttributeIndex* index) {
    if (!model.IsObject() || !model.HasMember("nume") || !model["nume"].IsString() || !model.HasMember("linii") ||
        !model["linii"].IsArray() || model["linii"].Empty() || model["linii"].Size() > 64)
        return "model de hașură greșit";
    std::string nume = Taie(raspuns::TextIntreg(model, "nume"), 120);
    if (HasuraNumita(nume, index)) return "";
    const auto& linii = model["linii"];
    API_Attribute a{};
    a.header.typeID = API_FilltypeID;
    GS::UniString numeUni = raspuns::Uni(nume);
    // The header holds only a pointer, so numeUni must live until the create call is done.
    a.header.uniStringNamePtr = &numeUni;
    a.header.flags = APIFill_ScaleWithPlan | APIFill_ForWalls | APIFill_ForPoly | APIFill_ForCover;
    a.filltype.subType = APIFill_Vector;
    const unsigned char model8[8] = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
    std::memcpy(a.filltype.bitPat, model8, 8);
    a.filltype.hXSpac = a.filltype.hYSpac = 1.0;
    a.filltype.linNumb = static_cast<Int32>(linii.Size());
    API_AttributeDef def{};
    def.fill_lineItems = BMAllocateTypedHandle<API_FillLine>(linii.Size());
    // Each family owns two lengths, the dash at 2 * i and the gap at 2 * i + 1, and its item
    // stores 2 * i as the offset. Family 3 thus uses entries 6 and 7.
    def.fill_lineLength = BMAllocateTypedHandle<double>(2 * linii.Size());
    if (def.fill_lineItems == nullptr || def.fill_lineLength == nullptr) {
        ACAPI_DisposeAttrDefsHdls(&def);
        return "memorie plină";
    }
    for (rapidjson::SizeType i = 0; i < linii.Size(); ++i)
        if (!Familie(linii[i], static_cast<int>(i), &(*def.fill_lineItems)[i], &(*def.fill_lineLength)[2 * i],
                     &(*def.fill_lineLength)[2 * i + 1])) {
            // Both handles belong to this function, so each way out after the allocation has to
            // dispose them.
            ACAPI_DisposeAttrDefsHdls(&def);
            return "linie de model greșită";
        }
    GSErrCode err = ACAPI_Attribute_Create(&a, &def);
    ACAPI_DisposeAttrDefsHdls(&def);
    if (err == NoError) {
        *index = a.header.index;
        return "";
    }
    // The name was not found above but the create call says it is taken, so a second search may
    // still give the index.
    if (err == APIERR_NAMEINUSE && HasuraNumita(nume, index)) return "";
    return "modelul de hașură nu s-a putut face (cod " + std::to_string(err) + ")";
}

}  // namespace desen_pdf
