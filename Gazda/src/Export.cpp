// The files a save writes besides the project: a PDF of the window in front (cairo), a PNG of it
// (drawn with cairo, written with libpng so that it carries its own notes), and the model as IFC,
// written as STEP text by hand, plain or zipped (libzip). Also the project's IFC translators.
#include "Export.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Camera.hpp"
#include "ControlExport.hpp"
#include "Element.hpp"
#include "Model.hpp"
#include "Save.hpp"
#include "View.hpp"
#include "ViewIntern.hpp"

using namespace gazda;

namespace {

// The translators sit behind unique_ptr so that each keeps its address when the vector grows. That
// address is the innerReference handed out by ACAPI_IFC_GetIFCExportTranslatorsList and compared
// again in ScrieIfc. umpleIfc is the size in bytes an IFC is padded up to; 0 means no padding.
struct StareExport {
    std::vector<std::unique_ptr<API_IFCTranslatorIdentifier>> traducatori;
    std::uint64_t umpleIfc = 0;
};

// Built on first use, with two default translators, so it does not depend on the order in which
// static objects of other files are initialized.
StareExport& X() {
    static StareExport x = [] {
        StareExport s;
        // The stored copies keep a null innerReference; the pointer is filled in on the copies
        // given to callers.
        for (const char* n : {"General Translator", "Design Transfer Translator"})
            s.traducatori.push_back(
                std::make_unique<API_IFCTranslatorIdentifier>(API_IFCTranslatorIdentifier{nullptr, GS::UniString(n)}));
        return s;
    }();
    return x;
}

// ---- what the window in front shows ----

std::string Numar(double x) {
    // Three decimals: 2.5 becomes "2.500". The decimal sign follows the C numeric locale, and
    // storey heights in the STEP text pass through here, so that locale must keep the point. A
    // number too long for the buffer is cut short, not written past it.
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", x);
    return b;
}

// The window's own database wins over the current one. The result may be null, and the callers
// check for that.
const Baza* BazaFerestrei() { return P().fereastra != nullptr ? P().fereastra : P().bazaCurenta; }

// Without a database the zoom is asked for with the null GUID.
API_Box ZoomulDinFata() {
    API_Box z{};
    const Baza* b = BazaFerestrei();
    z = control::ZoomulFerestrei(P().fereastraCurenta, b != nullptr ? b->id : APINULLGuid);
    return z;
}

// Reference and name are joined by one space, "A-01" and "Plan" giving "A-01 Plan"; when one is
// empty the other stands alone. The database is tested before the 3D window, so a 3D window with
// no database yields an empty name.
std::string NumeleBazei() {
    const Baza* b = BazaFerestrei();
    if (b == nullptr) return "";
    if (P().fereastraCurenta == APIWind_3DModelID) return "3D";
    std::string ref = b->ref.ToUtf8(), nume = b->nume.ToUtf8();
    return ref.empty() ? nume : nume.empty() ? ref : ref + " " + nume;
}

// Draws the outlines inside the zoom box onto a `l` × `h` area at (x0, y0), y pointing down.
void Deseneaza(cairo_t* cr, double x0, double y0, double l, double h) {
    API_Box z = ZoomulDinFata();
    // The lower bound keeps an empty zoom box from causing a division by zero in the scale.
    const double lz = std::max(z.xMax - z.xMin, 1e-6), hz = std::max(z.yMax - z.yMin, 1e-6);
    // The smaller ratio fits the whole zoom and keeps its proportions. A 20 × 10 zoom on a 1000 ×
    // 750 area gives min(50, 75) = 50, so it takes 1000 × 500 at the bottom left; boxes lying
    // above the zoom can still show in the remaining 250, since the clip follows the area and not
    // the zoom.
    const double s = std::min(l / lz, h / hz);
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, l, h);
    // cairo_clip also consumes the path, so the area's own rectangle is not stroked with the
    // outlines later. The clip lasts until cairo_restore.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The line grows with the area, a 600th of its shorter side: a height of 710 gives about 1.18.
    // Small areas keep at least 0.5.
    cairo_set_line_width(cr, std::max(0.5, std::min(l, h) / 600));
    for (const API_Box3D& c : CutiileFerestrei()) {
        // The rectangle grows downward in cairo, so its corner is taken from yMax, the upper edge
        // in model terms.
        double x = x0 + (c.xMin - z.xMin) * s, y = y0 + h - (c.yMax - z.yMin) * s;
        // A box with no width or height still gets half a unit, so it stays visible.
        cairo_rectangle(cr, x, y, std::max((c.xMax - c.xMin) * s, 0.5), std::max((c.yMax - c.yMin) * s, 0.5));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The 3D window: the edges of every element's box as the camera sees them (a perspective from
// its position towards its target, or a parallel view from its azimuth), fitted to the area.
void Deseneaza3D(cairo_t* cr, double x0, double y0, double l, double h) {
    const API_3DProjectionInfo cam = control::Camera();
    // The eye (ox, oy, oz) stays at the origin for a parallel view, where the eye's position does
    // not change the shape of the picture.
    double ox = 0, oy = 0, oz = 0, dx = 0, dy = 0, dz = 0;
    if (cam.isPersp) {
        const API_PerspPars& u = cam.u_persp;
        ox = u.pos.x, oy = u.pos.y, oz = u.cameraZ;
        dx = u.target.x - ox, dy = u.target.y - oy, dz = u.targetZ - oz;
    } else {
        // Angles come in degrees. The direction runs from the viewer into the model: azimuth 0 and
        // elevation 0 give (-1, 0, 0), a view from the positive x side.
        const double a = cam.u_axono.azimuth * 3.14159265358979323846 / 180;
        const double e = cam.u_axono.elevation * 3.14159265358979323846 / 180;
        dx = -std::cos(a) * std::cos(e), dy = -std::sin(a) * std::cos(e), dz = -std::sin(e);
    }
    const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negation so that a NaN length is refused too. A camera standing on its own
    // target has no direction, and nothing is drawn.
    if (!(n > 1e-9)) return;
    dx /= n, dy /= n, dz /= n;
    // Right and up of the view.
    double rx = dy, ry = -dx;
    // A view straight up or down has no horizontal part to derive the right-hand direction from,
    // so the x axis is used instead of dividing by nearly zero.
    const double rn = std::hypot(rx, ry);
    if (rn < 1e-9)
        rx = 1, ry = 0;
    else
        rx /= rn, ry /= rn;
    const double ux = -dz * ry, uy = dz * rx, uz = dx * ry - dy * rx;
    std::vector<std::pair<API_Coord, API_Coord>> linii;
    for (const API_Box3D& c : CutiileFerestrei()) {
        // The bits of the index pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
        // (binary 101) is xMax, yMin, zMax.
        API_Coord p[8];
        bool vazut = true;
        for (int i = 0; i < 8; ++i) {
            const double x = (i & 1 ? c.xMax : c.xMin) - ox, y = (i & 2 ? c.yMax : c.yMin) - oy,
                         z = (i & 4 ? c.zMax : c.zMin) - oz;
            // Distance from the eye along the view direction, by which a perspective divides. A
            // parallel view uses 1, which leaves the coordinates as they are and passes the depth
            // test below.
            const double adanc = cam.isPersp ? x * dx + y * dy + z * dz : 1;
            // A corner behind the eye would come out mirrored, and one very near it would be
            // thrown far away and spoil the fit. One such corner drops the whole box; it is not
            // cut at the limit.
            if (adanc < 0.1) vazut = false;
            p[i] = API_Coord{(x * rx + y * ry) / adanc, (x * ux + y * uy + z * uz) / adanc};
        }
        if (!vazut) continue;
        // An edge joins two corners whose indices differ in one bit. Taking it only from the end
        // where that bit is clear gives each edge once: 8 × 3 / 2 = 12 per box.
        for (int i = 0; i < 8; ++i)
            for (int b = 1; b < 8; b <<= 1)
                if ((i & b) == 0) linii.emplace_back(p[i], p[i | b]);
    }
    // The extent below starts from the first line, so there must be one.
    if (linii.empty()) return;
    API_Box z{linii[0].first.x, linii[0].first.y, linii[0].first.x, linii[0].first.y};
    // The extent is that of the projected lines themselves. The camera's view cone and the
    // window's zoom therefore do not set the frame here.
    for (const auto& [a, b] : linii)
        for (const API_Coord& q : {a, b})
            z = API_Box{std::min(z.xMin, q.x), std::min(z.yMin, q.y), std::max(z.xMax, q.x), std::max(z.yMax, q.y)};
    // One scale for both directions, as in Deseneaza; the bounds cover drawings that collapse to a
    // line or a point.
    const double s = std::min(l / std::max(z.xMax - z.xMin, 1e-9), h / std::max(z.yMax - z.yMin, 1e-9));
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    for (const auto& [a, b] : linii) {
        cairo_move_to(cr, x0 + (a.x - z.xMin) * s, y0 + h - (a.y - z.yMin) * s);
        cairo_line_to(cr, x0 + (b.x - z.xMin) * s, y0 + h - (b.y - z.yMin) * s);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- PDF ----

constexpr double kPunctePeMm = 72.0 / 25.4;

GSErrCode ScriePdf(const std::string& cale, const API_SavePars_Pdf* pars, double latimeHartie, double inaltimeHartie) {
    API_SavePars_Pdf p = pars != nullptr ? *pars : API_SavePars_Pdf{};
    // The paper in the parameters counts only when both sides are positive; otherwise the caller's
    // size stays.
    if (p.paperWidth > 0 && p.paperHeight > 0) latimeHartie = p.paperWidth, inaltimeHartie = p.paperHeight;
    // Millimetres to PDF points, 72 to the inch: a width of 297 mm becomes about 841.9 points.
    const double l = latimeHartie * kPunctePeMm, h = inaltimeHartie * kPunctePeMm;
    cairo_surface_t* s = cairo_pdf_surface_create(cale.c_str(), l, h);
    // On failure cairo returns a surface in an error state, not null, so it is tested by status
    // and still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return APIERR_GENERAL;
    }
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, NumeleBazei().c_str());
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Gazda");
    const API_Box z = ZoomulDinFata();
    // The zoom is kept as text in the document's subject, in the order xMin, yMin, xMax, yMax.
    const std::string zoom = "zoom " + Numar(z.xMin) + " " + Numar(z.yMin) + " " + Numar(z.xMax) + " " + Numar(z.yMax);
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_SUBJECT, zoom.c_str());
    cairo_t* cr = cairo_create(s);
    const double ml = p.leftMargin * kPunctePeMm, mt = p.topMargin * kPunctePeMm;
    const double mr = p.rightMargin * kPunctePeMm, mb = p.bottomMargin * kPunctePeMm;
    // Margins wider than the paper would give a negative area; it is held at one point at least.
    Deseneaza(cr, ml, mt, std::max(l - ml - mr, 1.0), std::max(h - mt - mb, 1.0));
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it, and before the
    // surface is released.
    cairo_surface_finish(s);
    const bool bine = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return bine ? NoError : APIERR_GENERAL;
}

// ---- PNG ----

std::string TextCamera() {
    API_3DProjectionInfo c = control::Camera();
    const API_PerspPars& u = c.u_persp;
    return std::string(c.isPersp ? "persp" : "axono") + " azimut " + Numar(u.azimuth) + " con " + Numar(u.viewCone) + " dist " +
           Numar(u.distance) + " pos " + Numar(u.pos.x) + " " + Numar(u.pos.y) + " z " + Numar(u.cameraZ) + " tinta " +
           Numar(u.target.x) + " " + Numar(u.target.y) + " z " + Numar(u.targetZ);
}

// Expects an image surface in the RGB24 format, as ScriePng makes it, and writes its pixels and
// the notes as an 8-bit RGB PNG.
GSErrCode ScriePngPeDisc(const std::string& cale, cairo_surface_t* s,
                         const std::vector<std::pair<std::string, std::string>>& note) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(s);
    const int l = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rows are stepped by the stride, in bytes, which may be larger than four times the width.
    const int pas = cairo_image_surface_get_stride(s);
    const unsigned char* date = cairo_image_surface_get_data(s);
    // The file is closed by its owner on every return below, including the one after a libpng
    // error.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(cale.c_str(), "wb"), std::fclose);
    if (!f) return APIERR_GENERAL;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png could not be made.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return APIERR_OUTOFMEMORY;
    }
    // Everything the writing needs is made before libpng may jump back here on an error.
    std::vector<unsigned char> rand(static_cast<std::size_t>(l) * 3);
    // These entries borrow the strings in `note`, which must live through png_set_text. The casts
    // are there because the fields of png_text are not const. PNG limits a key to 1 to 79 Latin-1
    // characters.
    std::vector<png_text> texte(note.size());
    for (std::size_t i = 0; i < note.size(); ++i) {
        texte[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texte[i].key = const_cast<char*>(note[i].first.c_str());
        texte[i].text = const_cast<char*>(note[i].second.c_str());
    }
    // With no error handler given, a libpng error in the calls below comes back here with a
    // nonzero value. The two structures are freed here because no destructor owns them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return APIERR_GENERAL;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(l), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Set before png_write_info, so the notes land in the file ahead of the pixels.
    png_set_text(png, info, texte.data(), static_cast<int>(texte.size()));
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(date + static_cast<std::ptrdiff_t>(y) * pas);
        for (int x = 0; x < l; ++x) {
            // A pixel is one 32-bit word in native byte order with red in bits 16 to 23, so shifts
            // work on either byte order: 0x00FF8040 gives 255, 128, 64.
            rand[x * 3] = static_cast<unsigned char>((px[x] >> 16) & 0xFF);
            rand[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xFF);
            rand[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xFF);
        }
        png_write_row(png, rand.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return NoError;
}

GSErrCode ScriePng(const std::string& cale, const API_SavePars_Picture* pars) {
    API_SavePars_Picture p = pars != nullptr ? *pars : API_SavePars_Picture{};
    API_Box z = ZoomulDinFata();
    const double lz = std::max(z.xMax - z.xMin, 1e-6), hz = std::max(z.yMax - z.yMin, 1e-6);
    const int l = 1000;
    // A cropped picture takes the zoom's proportions: a 20 × 10 zoom gives 1000 × 500. The clamp
    // keeps extreme zooms between 20 and 4000 rows. Without crop the size is a fixed 1000 × 750.
    const int h = p.crop ? std::clamp(static_cast<int>(std::lround(l * hz / lz)), 20, 4000) : 750;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, l, h),
                                                                   cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return APIERR_OUTOFMEMORY;
    cairo_t* cr = cairo_create(s.get());
    // A new surface starts out black, and the lines are black too, so the white has to be painted
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // With crop the drawing reaches the picture's edges; otherwise 20 pixels on each side leave
    // 960 × 710.
    const double margine = p.crop ? 0 : 20;
    if (P().fereastraCurenta == APIWind_3DModelID)
        Deseneaza3D(cr, margine, margine, l - 2 * margine, h - 2 * margine);
    else
        Deseneaza(cr, margine, margine, l - 2 * margine, h - 2 * margine);
    cairo_destroy(cr);
    // The state of the window travels in the file as text notes. The colour depth is recorded
    // only: the pixels are written with 8 bits per channel whatever it says.
    const std::vector<std::pair<std::string, std::string>> note = {
        {"Zoom", Numar(z.xMin) + " " + Numar(z.yMin) + " " + Numar(z.xMax) + " " + Numar(z.yMax)},
        {"Camera", TextCamera()},
        {"Evidentiate", std::to_string(P().evidentiere.GetSize())},
        {"Fereastra", std::to_string(static_cast<int>(P().fereastraCurenta))},
        {"Culori", std::to_string(p.colorDepth)},
    };
    return ScriePngPeDisc(cale, s.get(), note);
}

// ---- IFC ----

// A STEP string: quotes doubled, backslashes doubled, anything beyond ASCII as \X2\ UTF-16 \X0\.
std::string Step(const GS::UniString& s) {
    // The result includes the enclosing quotes and holds only printable ASCII: O'é becomes
    // 'O''\X2\00E9\X0\'.
    std::string r = "'";
    const std::u16string& u = s.Units();
    for (std::size_t i = 0; i < u.size();) {
        char16_t c = u[i];
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\'')
                r += "''";
            else if (c == '\\')
                r += "\\\\";
            else
                r += static_cast<char>(c);
            ++i;
            continue;
        }
        r += "\\X2\\";
        for (; i < u.size() && !(u[i] >= 0x20 && u[i] < 0x7F); ++i) {
            char b[8];
            std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(u[i]));
            r += b;
        }
        r += "\\X0\\";
    }
    return r + "'";
}

// The 22-character form of a GUID that IFC uses.
std::string GuidIfc(const API_Guid& g) {
    // IFC has its own digit order, digits first and then capitals, so a usual Base64 encoder would
    // not give the same text.
    static const char kAlfabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    unsigned char o[16];
    static_assert(sizeof(API_Guid) == 16);
    std::memcpy(o, &g, 16);
    std::string r;
    // 128 bits are 2 + 21 × 6, so the first character carries just the top two bits and is one of
    // 0 to 3. The other six bits of this byte wait in the accumulator.
    r += kAlfabet[o[0] >> 6];
    unsigned acc = o[0] & 0x3F;
    int biti = 6;
    for (int i = 1; i < 16; ++i) {
        acc = (acc << 8) | o[i];
        biti += 8;
        // `biti` counts the bits not yet written. After byte 1 it goes 14, 8, 2, giving two
        // characters; byte 2 makes it 10, then 4; byte 3 makes it 12, 6, 0. After the last byte
        // nothing is left over.
        while (biti >= 6) {
            biti -= 6;
            r += kAlfabet[(acc >> biti) & 0x3F];
        }
        // Bits already written are dropped, so the accumulator stays small.
        acc &= (1u << biti) - 1;
    }
    return r;
}

// Used for the project, site, building, storeys and relations, which get new identifiers at each
// save; model elements keep one derived from their own GUID.
std::string GuidNou() { return GuidIfc(GS::Guid::Generate().ToAPIGuid()); }

// The IFC class of a model element; null for what the IFC leaves out (2D, annotations).
const char* ClasaIfc(API_ElemTypeID t, int* atribute) {
    *atribute = 9;
    // `atribute` is the full number of attributes the class has in IFC4, which TextIfc must write
    // out: 9 unless a case below raises it. A wrong count makes the STEP record invalid.
    switch (t) {
        case API_WallID:
            return "IFCWALL";
        case API_ColumnID:
            return "IFCCOLUMN";
        case API_BeamID:
            return "IFCBEAM";
        case API_SlabID:
            return "IFCSLAB";
        case API_RoofID:
            return "IFCROOF";
        case API_StairID:
            return "IFCSTAIR";
        case API_RailingID:
            return "IFCRAILING";
        case API_DoorID:
            *atribute = 13;
            return "IFCDOOR";
        case API_WindowID:
            *atribute = 13;
            return "IFCWINDOW";
        case API_ZoneID:
            *atribute = 11;
            return "IFCSPACE";
        // These kinds share the generic proxy class, with its 9 attributes.
        case API_ObjectID:
        case API_LampID:
        case API_ShellID:
        case API_MeshID:
        case API_MorphID:
        case API_CurtainWallID:
        case API_SkylightID:
            return "IFCBUILDINGELEMENTPROXY";
        default:
            return nullptr;
    }
}

// Builds everything up to the end of the data section. The closing line is left to ScrieIfcIn, so
// that padding can go before it. Records #1 to #16 are numbered by hand and refer to each other by
// number; a change there must also move the start of `n`.
std::string TextIfc(const std::string& numeFisier, const GS::UniString& traducator) {
    std::ostringstream o;
    char data[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The time stamp is in UTC, written without a zone.
    gmtime_r(&t, &tm);
    std::strftime(data, sizeof data, "%Y-%m-%dT%H:%M:%S", &tm);
    o << "ISO-10303-21;\nHEADER;\n";
    o << "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]','Translator ["
      << Step(traducator).substr(1, Step(traducator).size() - 2) << "]'),'2;1');\n";
    o << "FILE_NAME(" << Step(GS::UniString(numeFisier)) << ",'" << data << "',(''),(''),'Gazda IFC','Gazda 29',"
      << Step(traducator) << ");\n";
    o << "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
    const GS::UniString proiect = P().nume.IsEmpty() ? GS::UniString("Proiect") : P().nume;
    o << "#1=IFCPERSON($,$,'',$,$,$,$,$);\n#2=IFCORGANIZATION($,'Gazda',$,$,$);\n#3=IFCPERSONANDORGANIZATION(#1,#2,$);\n";
    o << "#4=IFCAPPLICATION(#2,'29','Gazda','Gazda');\n#5=IFCOWNERHISTORY(#3,#4,$,.ADDED.,$,$,$,0);\n";
    o << "#6=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n#7=IFCUNITASSIGNMENT((#6));\n#8=IFCCARTESIANPOINT((0.,0.,0.));\n";
    o << "#9=IFCAXIS2PLACEMENT3D(#8,$,$);\n#10=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#9,$);\n";
    o << "#11=IFCPROJECT('" << GuidNou() << "',#5," << Step(proiect) << ",$,$,$,$,(#10),#7);\n";
    o << "#12=IFCLOCALPLACEMENT($,#9);\n";
    o << "#13=IFCSITE('" << GuidNou() << "',#5,'Site',$,$,#12,$,$,.ELEMENT.,$,$,$,$,$);\n";
    o << "#14=IFCBUILDING('" << GuidNou() << "',#5,'Building',$,$,#12,$,$,.ELEMENT.,$,$,$);\n";
    o << "#15=IFCRELAGGREGATES('" << GuidNou() << "',#5,$,$,#11,(#13));\n";
    o << "#16=IFCRELAGGREGATES('" << GuidNou() << "',#5,$,$,#13,(#14));\n";
    // The next free record number; each record written from here on takes one.
    int n = 17;
    // Holds the record number of each storey at the same position as in P().etaje, for the
    // relations written further down.
    std::vector<int> etaje;
    std::string lista;
    for (const Etaj& e : P().etaje) {
        o << "#" << n << "=IFCBUILDINGSTOREY('" << GuidNou() << "',#5," << Step(e.nume) << ",$,$,#12,$,$,.ELEMENT.,"
          << Numar(e.cota) << ");\n";
        lista += (lista.empty() ? "#" : ",#") + std::to_string(n);
        etaje.push_back(n++);
    }
    // An aggregation needs at least one member, so with no storeys the relation is left out.
    if (!etaje.empty()) o << "#" << n++ << "=IFCRELAGGREGATES('" << GuidNou() << "',#5,$,$,#14,(" << lista << "));\n";
    const Baza* plan = P().baze.empty() ? nullptr : P().baze.front().get();
    // Every storey goes through the whole first database and picks its own elements by floor
    // index. Storey indices must differ, or an element would be written twice; an element whose
    // index fits no storey does not reach the file.
    for (std::size_t i = 0; plan != nullptr && i < P().etaje.size(); ++i) {
        std::string continute;
        for (const auto& e : plan->elemente) {
            int atribute = 0;
            const char* clasa = ClasaIfc(e->Tip(), &atribute);
            if (clasa == nullptr || e->rec.header.floorInd != P().etaje[i].index) continue;
            // These are the first eight attributes, and the loop adds the rest as unset: one for a
            // wall, three for a space, five for a door. Elements share placement #12 and carry no
            // geometry.
            o << "#" << n << "=" << clasa << "('" << GuidIfc(e->rec.header.guid) << "',#5,$,$,$,#12,$,$";
            for (int a = 8; a < atribute; ++a) o << ",$";
            o << ");\n";
            continute += (continute.empty() ? "#" : ",#") + std::to_string(n++);
        }
        // The relation comes after its elements, whose numbers it lists; a storey without elements
        // gets none.
        if (!continute.empty())
            o << "#" << n++ << "=IFCRELCONTAINEDINSPATIALSTRUCTURE('" << GuidNou() << "',#5,$,$,(" << continute << "),#"
              << etaje[i] << ");\n";
    }
    o << "ENDSEC;\n";
    return o.str();
}

const char* const kSfarsitIfc = "END-ISO-10303-21;\n";

// The comment that pads an IFC of `marime` bytes (its end line not counted) to the knob's size;
// empty when there is no padding or no room for it.
std::size_t Umplutura(std::size_t marime) {
    const std::uint64_t tinta = X().umpleIfc;
    // With a target of 1000 and a text of 900 bytes, fix is 900 + 18 + 5 = 923 and 77 spaces are
    // returned: 900 + 2 + 77 + 3 + 18 = 1000. A result of 0 is still a comment, an empty one; npos
    // stands for none at all.
    const std::size_t fix = marime + std::strlen(kSfarsitIfc) + 5;  // "/*", "*/" and a line end
    return tinta >= fix ? static_cast<std::size_t>(tinta - fix) : std::string::npos;
}

// Writes the IFC to a stream, the padding in pieces so that a large file needs no large buffer.
bool ScrieIfcIn(std::ostream& f, const std::string& text) {
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (const std::size_t n = Umplutura(text.size()); n != std::string::npos) {
        // One block of 1 MiB is written repeatedly, and the last piece is cut to what remains.
        const std::string bucata(1 << 20, ' ');
        f << "/*";
        for (std::size_t ramas = n; ramas > 0;) {
            const std::size_t k = std::min(ramas, bucata.size());
            f.write(bucata.data(), static_cast<std::streamsize>(k));
            ramas -= k;
        }
        f << "*/\n";
    }
    f << kSfarsitIfc;
    return f.good();
}

// A path without '/' is returned whole; one ending in '/' gives an empty name.
std::string FaraCale(const std::string& cale) {
    auto i = cale.find_last_of('/');
    return i == std::string::npos ? cale : cale.substr(i + 1);
}

GSErrCode ScrieIfc(const std::string& cale, const API_SavePars_Ifc* pars) {
    if (pars == nullptr) return APIERR_BADPARAMETERS;
    bool cunoscut = false;
    // The reference is compared by address and not followed, so it must come from the present
    // list; SeteazaTraducatori replaces that list.
    for (const auto& t : X().traducatori) cunoscut = cunoscut || t.get() == pars->translatorIdentifier.innerReference;
    if (!cunoscut) return APIERR_BADPARAMETERS;
    // 0 writes plain STEP text, 1 the same text inside a zip.
    if (pars->subType != 0 && pars->subType != 1) return APIERR_BADPARAMETERS;
    std::string nume = FaraCale(cale);
    // The entry in the archive is named as plain IFC: "casa.ifczip" becomes "casa.ifc", by
    // dropping the last three letters. The same name goes into the STEP header.
    if (pars->subType == 1 && nume.size() > 7 && nume.compare(nume.size() - 7, 7, ".ifczip") == 0)
        nume = nume.substr(0, nume.size() - 3);
    const std::string inceput = TextIfc(nume, pars->translatorIdentifier.name);
    if (pars->subType == 0) {
        std::ofstream f(cale, std::ios::binary | std::ios::trunc);
        // A file that could not be opened is caught here as well, since the failed stream does not
        // report good.
        return ScrieIfcIn(f, inceput) ? NoError : APIERR_GENERAL;
    }
    // The zip takes its data from memory, so here the padded text is held whole.
    std::ostringstream tot;
    ScrieIfcIn(tot, inceput);
    const std::string text = tot.str();
    int eroare = 0;
    zip_t* z = zip_open(cale.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &eroare);
    if (z == nullptr) return APIERR_GENERAL;
    // The final 0 leaves the buffer with the caller. libzip reads it during zip_close, so `text`
    // must stay alive and unchanged until then.
    zip_source_t* sursa = zip_source_buffer(z, text.data(), text.size(), 0);
    if (sursa == nullptr || zip_file_add(z, nume.c_str(), sursa, ZIP_FL_ENC_UTF_8) < 0) {
        // Once added, the source belongs to the archive; it is freed here only when adding failed.
        if (sursa != nullptr) zip_source_free(sursa);
        zip_discard(z);
        return APIERR_GENERAL;
    }
    // Compression and writing happen in zip_close, so its result decides whether the save
    // succeeded.
    return zip_close(z) == 0 ? NoError : APIERR_GENERAL;
}

// The writers of the save, by file type.
GSErrCode Pdf(const API_FileSavePars&, const void* pars, const std::string& cale) {
    // A layout's own paper, A4 landscape for any other window.
    const Baza* b = BazaFerestrei();
    const bool plansa = b != nullptr && P().fereastraCurenta == APIWind_LayoutID;
    return ScriePdf(cale, static_cast<const API_SavePars_Pdf*>(pars), plansa ? b->plansa.latime : 297,
                    plansa ? b->plansa.inaltime : 210);
}

// The untyped parameters must be of the structure that belongs to the file type. Null gives the
// defaults for a PNG, as for a PDF, while ScrieIfc refuses it.
GSErrCode Png(const API_FileSavePars&, const void* pars, const std::string& cale) {
    return ScriePng(cale, static_cast<const API_SavePars_Picture*>(pars));
}

GSErrCode Ifc(const API_FileSavePars&, const void* pars, const std::string& cale) {
    return ScrieIfc(cale, static_cast<const API_SavePars_Ifc*>(pars));
}

// Constructed during static initialization, these pair each file type with its writer; nothing
// here calls the writers by name.
const salvare::Inregistrare kPdf(APIFType_PdfFile, Pdf);
const salvare::Inregistrare kPng(APIFType_PNGFile, Png);
const salvare::Inregistrare kIfc(APIFType_IfcFile, Ifc);

}  // namespace

GSErrCode ACAPI_IFC_GetIFCExportTranslatorsList(GS::Array<API_IFCTranslatorIdentifier>& translators) {
    if (GSErrCode err = Intrare("ACAPI_IFC_GetIFCExportTranslatorsList"); err != NoError) return err;
    translators.clear();
    // The address handed out is what ScrieIfc later recognises; it holds until SeteazaTraducatori
    // is called.
    for (const auto& t : X().traducatori) translators.Push(API_IFCTranslatorIdentifier{t.get(), t->name});
    return NoError;
}

namespace gazda::control {

// Destroys the earlier translators, so identifiers obtained before must be fetched again. An empty
// list makes ScrieIfc refuse every save.
void SeteazaTraducatori(const std::vector<std::string>& nume) {
    X().traducatori.clear();
    for (const auto& n : nume)
        X().traducatori.push_back(
            std::make_unique<API_IFCTranslatorIdentifier>(API_IFCTranslatorIdentifier{nullptr, GS::UniString(n)}));
}
// The size is that of the IFC text, before any zipping. 0, or a target the text already exceeds,
// adds nothing.
void UmpleIfcPana(std::uint64_t octeti) { X().umpleIfc = octeti; }

}  // namespace gazda::control
