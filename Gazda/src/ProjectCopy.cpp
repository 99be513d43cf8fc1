// The project saved as another project file: a template (.tpl), or a project or archive (.pln,
// .pla) for an older Archicad. Each is the host's own project file, marked with its kind and the
// version it was written for, so it opens again like any project of that version.
#include <fstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Control.hpp"
#include "Save.hpp"

namespace {

// Archicad's file types for these copies: a template, then two per version from 25 (project, archive).
constexpr Int32 kSablon = APIFType_TemplateFile;
constexpr Int32 kPrimaCopie = APIFType_PlanFile25;
constexpr Int32 kUltimaCopie = kPrimaCopie + 7;

GSErrCode Scrie(const std::string& cale, int versiune, const char* fel) {
    rapidjson::Document d;
    const std::string text = gazda::control::ProiectCaText();
    d.Parse(text.c_str(), text.size());
    if (d.HasParseError() || !d.IsObject()) return APIERR_GENERAL;
    d["versiune"].SetInt(versiune);
    d["fel"].SetString(rapidjson::StringRef(fel));
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    std::ofstream f(cale, std::ios::binary | std::ios::trunc);
    if (!f) return APIERR_NOTFOUND;
    f.write(b.GetString(), static_cast<std::streamsize>(b.GetSize()));
    return f ? NoError : APIERR_GENERAL;
}

GSErrCode Sablon(const API_FileSavePars&, const void*, const std::string& cale) { return Scrie(cale, 29, "sablon"); }

GSErrCode Copie(const API_FileSavePars& pars, const void*, const std::string& cale) {
    const Int32 pas = pars.fileTypeID - kPrimaCopie;
    return Scrie(cale, 25 + pas / 2, pas % 2 == 0 ? "proiect" : "arhiva");
}

const gazda::salvare::Inregistrare kInregistrareSablon(kSablon, Sablon);
const bool kCopii = [] {
    for (Int32 tip = kPrimaCopie; tip <= kUltimaCopie; ++tip) gazda::salvare::Inregistrare(tip, Copie);
    return true;
}();

}  // namespace
