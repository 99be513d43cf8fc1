// The command "plan_etaj": one story's plan as a PDF, and beside it a PNG cropped to the
// building, with stray pieces far from it left out of the crop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Acord.hpp"
#include "Jurnal.hpp"
#include "Planse/Planse.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Eroare.hpp"
#include "Raspuns/Raspuns.hpp"

namespace planse {

namespace {

const char* const kParametri = "da `etaj` (indexul etajului, ca in rezumat)";

struct Bucata {
    double x, y;  // the middle of its plan box
    API_Box3D cutie;
};

const API_ElemTypeID kTipuri[] = {API_WallID, API_ColumnID, API_BeamID, API_SlabID,
                                  API_RoofID, API_ShellID,  API_ZoneID, API_StairID};

// Collects the plan boxes of the elements whose home story is `etaj`. A type that cannot be
// listed, an element that cannot be read, or one with inverted bounds is skipped rather than
// failing the export.
std::vector<Bucata> Bucatile(short etaj) {
    std::vector<Bucata> r;
    for (API_ElemTypeID tip : kTipuri) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(tip), &lista, 0, APINULLGuid) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Elem_Head h{};
            h.guid = g;
            if (ACAPI_Element_GetHeader(&h) != NoError || h.floorInd != etaj) continue;
            API_Box3D c{};
            if (ACAPI_Element_CalcBounds(&h, &c) != NoError || c.xMax < c.xMin || c.yMax < c.yMin) continue;
            r.push_back(Bucata{(c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2, c});
        }
    }
    return r;
}

// Takes a copy because it sorts. `v` must not be empty; for an even count it gives the upper of
// the two middle values, so {1, 2, 3, 4} gives 3.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The stories as the host gives them, released on the way out.
struct Etaje {
    API_StoryInfo info{};
    GSErrCode cod;
    Etaje() { cod = ACAPI_ProjectSetting_GetStorySettings(&info); }
    ~Etaje() {
        // `info` starts zeroed, so a read that failed before the host allocated anything leaves
        // nothing to free.
        if (info.data != nullptr) BMKillHandle(reinterpret_cast<GSHandle*>(&info.data));
    }
    // A copy would release the same handle twice.
    Etaje(const Etaje&) = delete;
    Etaje& operator=(const Etaje&) = delete;
};

GSErrCode MergiLaEtaj(short etaj) {
    API_StoryCmdType cmd{};
    cmd.action = APIStory_GoTo;
    cmd.index = etaj;
    return ACAPI_ProjectSetting_ChangeStorySettings(&cmd);
}

GSErrCode PotrivesteZoomul() { return ACAPI_View_Zoom(nullptr, nullptr, nullptr); }

// The story's index (32 bits, as sent), or the parameters' refusal.
Int32 Indexul(const std::string& parametri) {
    rapidjson::Document d;
    d.Parse(parametri.c_str(), parametri.size());
    Int64 etaj = 0;
    if (d.HasParseError() || !d.IsObject() || !raspuns::Intreg(d, "etaj", &etaj) || etaj < INT32_MIN || etaj > INT32_MAX)
        throw raspuns::Eroare(kParametri);
    // Kept at 32 bits until the caller has checked it against the project's stories: cut to 16
    // bits first, 65537 would pass as story 1.
    return static_cast<Int32>(etaj);
}

}  // namespace

// Finds the centre as the median of the pieces' middles, which a few distant pieces barely move,
// then joins the boxes of the pieces near it and adds a margin. With no pieces it returns false
// and leaves `cutie` untouched, while `razlete` is 0.
bool CutiaCladirii(short etaj, API_Box* cutie, unsigned long* razlete) {
    *razlete = 0;
    const std::vector<Bucata> bucati = Bucatile(etaj);
    if (bucati.empty()) return false;
    std::vector<double> xs, ys;
    for (const Bucata& b : bucati) xs.push_back(b.x), ys.push_back(b.y);
    const double mx = Mediana(xs), my = Mediana(ys);
    std::vector<double> distante;
    for (const Bucata& b : bucati) distante.push_back(std::hypot(b.x - mx, b.y - my));
    // The limit follows the building's spread but is at least 60 m, so a compact building keeps
    // its outlying parts. Distances 5, 8, 10, 12 and 400 have median 10; three times that is 30,
    // so the limit is 60 and only the last piece is dropped.
    const double limita = std::max(3 * Mediana(distante), 60.0);
    bool are = false;
    API_Box3D toate{};
    for (std::size_t i = 0; i < bucati.size(); ++i) {
        if (distante[i] > limita) {
            ++*razlete;
            continue;
        }
        // The first box is taken as it is: joining it to the zeroed `toate` would stretch the crop
        // to the project origin. At least one piece is kept, since the median distance itself lies
        // within the limit.
        toate = are ? Reuniune(toate, bucati[i].cutie) : bucati[i].cutie;
        are = true;
    }
    *cutie = API_Box{toate.xMin, toate.yMin, toate.xMax, toate.yMax};
    // The margin is 8% of the longer side, at least 2 m: a 40 by 20 building gets 3.2 m on each
    // side, a 10 by 8 one gets 2 m.
    const double margine = std::max(0.08 * std::max(cutie->xMax - cutie->xMin, cutie->yMax - cutie->yMin), 2.0);
    cutie->xMin -= margine;
    cutie->yMin -= margine;
    cutie->xMax += margine;
    cutie->yMax += margine;
    return true;
}

std::string ExportaEtaj(const std::string& parametri) {
    const Int32 index = Indexul(parametri);
    GS::UniString numeEtaj;
    short deLaInceput = 0;
    {
        Etaje etaje;
        if (etaje.cod != NoError || etaje.info.data == nullptr) throw raspuns::Eroare("nu pot citi etajele proiectului");
        const API_StoryInfo& s = etaje.info;
        if (index < s.firstStory || index > s.lastStory)
            throw raspuns::Eroare("etajul " + std::to_string(index) + " nu exista (etajele: " + std::to_string(s.firstStory) +
                                  ".." + std::to_string(s.lastStory) + ")");
        // The array starts at the lowest story, not at story 0: with `firstStory` -1, index 0 is
        // entry 1. The name is taken here because the handle is released at the end of this block.
        numeEtaj = GS::UniString((*s.data)[index - s.firstStory].uName);
        deLaInceput = s.actStory;
    }
    const short etaj = static_cast<short>(index);
    // Taken before the switch to the floor plan, so it holds the window the user was in.
    const Fereastra inainte;

    API_WindowInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    GSErrCode cod = ACAPI_Window_ChangeWindow(&plan);
    // The story is changed only when it differs from the active one. The zoom's result is not
    // kept, so a failed zoom does not stop the export, but a failed story change does.
    if (cod == NoError && etaj == deLaInceput)
        PotrivesteZoomul();
    else if (cod == NoError && (cod = MergiLaEtaj(etaj)) == NoError)
        PotrivesteZoomul();

    Plansa p;
    p.titlu = GS::UniString("Plan ").Append(numeEtaj.IsEmpty() ? GS::UniString("etaj " + std::to_string(index)) : numeEtaj);
    const std::wstring folder = DosarTemporar();
    const std::wstring numePdf = NumeFisier(p);
    const std::wstring pdf = platforma::Uneste(folder, numePdf);
    if (cod == NoError) {
        // An earlier export may have left a file of this name; with it removed, the existence
        // check further down speaks for this save.
        platforma::Sterge(pdf);
        API_SavePars_Pdf pars{10, 10, 10, 10, 2500, 1700};
        cod = Salveaza(pdf, APIFType_PdfFile, &pars);
    }
    // Swaps the four characters of ".pdf", so "Plan Parter.pdf" gives "Plan Parter
    // (cladirea).png".
    const std::wstring numePng = numePdf.substr(0, numePdf.size() - 4) + L" (cladirea).png";
    const std::wstring png = platforma::Uneste(folder, numePng);
    // Removed even when the PDF failed, so no picture from an earlier export stays beside it.
    platforma::Sterge(png);
    bool arePng = false;
    if (cod == NoError) {
        API_Box cutie{};
        unsigned long razlete = 0;
        // The picture comes after the PDF because its zoom narrows the view to the building. It is
        // optional: its own code goes to the journal and leaves `cod` alone, so the PDF is still
        // delivered without it.
        if (CutiaCladirii(etaj, &cutie, &razlete)) {
            GSErrCode codImagine = ACAPI_View_Zoom(&cutie, nullptr, nullptr);
            if (codImagine == NoError) {
                API_SavePars_Picture pars{8, true, true, false};
                codImagine = Salveaza(png, APIFType_PNGFile, &pars);
            }
            char linie[200];
            std::snprintf(linie, sizeof linie,
                          "planse: cladirea etajului %d (%.1f; %.1f)-(%.1f; %.1f) m, %d razlete scoase, imaginea: cod %d",
                          static_cast<int>(index), cutie.xMin, cutie.yMin, cutie.xMax, cutie.yMax, static_cast<int>(razlete),
                          static_cast<int>(codImagine));
            jurnal::Scrie(linie);
            // Only a picture that was saved is listed; what a failed save left is not it.
            arePng = codImagine == NoError && platforma::EsteFisier(png);
            if (!arePng) platforma::Sterge(png);
        }
    }
    // The story and then the window are put back before the result is checked, so a refusal also
    // returns the user to where they were.
    if (etaj != deLaInceput) MergiLaEtaj(deLaInceput);
    inainte.PuneInapoi();
    // Success needs both a good code and a file on disk. Otherwise the picture goes too, since the
    // answer would not list it.
    if (cod != NoError || !platforma::Exista(pdf)) {
        platforma::Sterge(png);
        throw raspuns::Eroare("planul etajului nu s-a putut salva ca PDF (cod " + std::to_string(cod) + ")");
    }
    jurnal::Scrie("planse: planul etajului " + std::to_string(index) + " exportat");
    acord::Anunta("am luat " + raspuns::Utf8PanaLaZero(p.titlu) + " ca PDF în dosarul Velto-ai, la cerere");
    const std::string id = "etaj:" + std::to_string(index);
    return RaspunsExport(
        [&](raspuns::Scriitor& w) {
            ScrieFisier(w, id, numePdf, pdf);
            if (arePng) ScrieFisier(w, id + ":cladirea", numePng, png);
        },
        {});
}

}  // namespace planse
