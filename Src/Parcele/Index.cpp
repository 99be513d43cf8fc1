/*
 * Builds the global index of the survey drawing and holds the geometry the parcel search relies
 * on. Construieste reads layers, then labels, then outlines, and last gives the UAT outlines their
 * names, because each stage uses what the earlier ones stored in idx. CitesteTextul and
 * CitestePoligon read a single element and also serve the search, which uses them to check labels
 * again and to load outlines in full.
 */
#include "Parcele/Index.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Jurnal.hpp"
#include "Memo.hpp"
#include "Parcele/Nume.hpp"
#include "Raspuns/Raspuns.hpp"

namespace parcele {

// Replaced as a whole by Construieste and Uita, so pointers into it do not survive either call.
Index idx;

namespace {

using Ceas = std::chrono::steady_clock;

Int64 Ms(Ceas::time_point de) { return std::chrono::duration_cast<std::chrono::milliseconds>(Ceas::now() - de).count(); }

// The added spaces make this a whole-word test: "ZONA ADM" holds ADM, "ADMIN" does not.
bool EsteCuvint(const std::string& text, const char* cuvint) {
    const std::string c = std::string(" ") + cuvint + " ";
    return (" " + text + " ").find(c) != std::string::npos;
}

bool AreLitera(std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Fills the layer names and classes. If the list cannot be read both maps stay empty, so outlines
// all fall into class Alta and no label can name a UAT.
void Straturile() {
    GS::Array<API_Attribute> straturi;
    if (ACAPI_Attribute_GetAttributesByType(API_LayerID, straturi) != NoError) return;
    for (const API_Attribute& s : straturi) {
        API_Attribute a{};
        GS::UniString nume;
        a.header.typeID = API_LayerID;
        a.header.index = s.header.index;
        a.header.uniStringNamePtr = &nume;
        if (ACAPI_Attribute_Get(&a) != NoError) continue;
        const std::string text = raspuns::Utf8(nume);
        idx.numeStraturi[s.header.index.value] = text;
        idx.claseStraturi[s.header.index.value] = ClasaStratului(NormNume(text));
    }
}

// Labels and their tokens; the labels that may name a UAT outline go to `candidati`.
void Etichetele(const GS::Array<API_Guid>& texte, std::vector<std::uint32_t>& candidati) {
    idx.etichete.reserve(texte.size());
    std::vector<Int32> straturiUat;
    // Relies on the names stored by Straturile.
    for (const auto& [index, nume] : idx.numeStraturi)
        if (NumesteUat(NormNume(nume))) straturiUat.push_back(index);
    std::string text;
    for (const API_Guid& g : texte) {
        Text rec;
        if (!CitesteTextul(g, &rec, &text) || text.empty()) continue;
        // Labels keep an offset into the shared pool, not a pointer, because the pool may move as
        // it grows. The offset is taken before the text is appended.
        rec.inceput = static_cast<std::uint32_t>(idx.texte.size());
        rec.lungime = static_cast<std::uint32_t>(text.size());
        idx.texte += text;
        const auto numar = static_cast<std::uint32_t>(idx.etichete.size());
        idx.etichete.push_back(rec);
        for (std::string_view t : Tokeni(text)) idx.tokeni.emplace_back(HashToken(t), numar);
        // A text without letters, such as a bare number, is no candidate for a name.
        if (std::find(straturiUat.begin(), straturiUat.end(), rec.strat) != straturiUat.end() && AreLitera(text))
            candidati.push_back(numar);
    }
    // Gaseste searches this list by halving, which needs it sorted; equal hashes end up in label
    // order.
    std::sort(idx.tokeni.begin(), idx.tokeni.end());
}

void Contururile(const GS::Array<API_Guid>& polilinii) {
    idx.contururi.reserve(polilinii.size());
    for (const API_Guid& g : polilinii) {
        API_Elem_Head h{};
        h.guid = g;
        if (ACAPI_Element_GetHeader(&h) != NoError) continue;
        auto c = idx.claseStraturi.find(h.layer.value);
        // An outline on an unknown layer is still indexed, as one that is not on a parcel layer.
        const int clasa = c == idx.claseStraturi.end() ? Alta : c->second;
        // Tested before the polygon is read, which saves reading the points of buildings.
        if (clasa == Cladire) {
            ++idx.cladiriSarite;
            continue;
        }
        Poligon p;
        if (!CitestePoligon(g, &p)) continue;
        if (!p.inchis) {
            ++idx.neinchise;
            continue;
        }
        if (clasa == Administrativ) {
            idx.uaturi.push_back(Uat{g, h.layer.value, std::move(p), {}, {}});
            continue;
        }
        // Just the box and a rounded area are kept; the search reads the points again for outlines
        // whose box holds a label.
        idx.contururi.push_back(Contur{g, p.minim.x, p.minim.y, p.maxim.x, p.maxim.y, static_cast<float>(p.arie), h.layer.value,
                                       h.floorInd, clasa == Parcela});
    }
}

bool InCutie(const Poligon& p, Punct pt) {
    return pt.x >= p.minim.x && pt.x <= p.maxim.x && pt.y >= p.minim.y && pt.y <= p.maxim.y;
}

// Gives each candidate label to the smallest UAT outline around it. The first label names the
// outline; a later one with a different text is logged and changes nothing.
void NumeleUat(const std::vector<std::uint32_t>& candidati) {
    for (std::uint32_t n : candidati) {
        const Text& t = idx.etichete[n];
        Uat* ales = nullptr;
        for (Uat& u : idx.uaturi)
            if (InCutie(u.poligon, t.ancora) && InContur(u.poligon, t.ancora) &&
                (ales == nullptr || u.poligon.arie < ales->poligon.arie))
                ales = &u;
        if (ales == nullptr) continue;
        const std::string nume = Trim(std::string(idx.TextulEtichetei(t)));
        if (ales->nume.empty()) {
            ales->nume = nume;
            ales->numeNorm = NormUat(nume);
        } else if (ales->nume != nume) {
            jurnal::Scrie("parcela: conturul UAT " + raspuns::GuidText(ales->guid) + " are doua nume: " + ales->nume + " / " +
                          nume);
        }
    }
}

double Distanta(Punct a, Punct b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Expects a normalised name. The first group that matches decides, so a name that fits both the
// administrative and the building words is Administrativ.
int ClasaStratului(const std::string& n) {
    if (IncepeCuvint(n, "UAT") || IncepeCuvint(n, "ADMIN") || EsteCuvint(n, "ADM")) return Administrativ;
    if (IncepeCuvint(n, "CONSTRUC") || IncepeCuvint(n, "CLADIR")) return Cladire;
    if (IncepeCuvint(n, "IMOBIL") || IncepeCuvint(n, "PARCEL") || IncepeCuvint(n, "TEREN") || IncepeCuvint(n, "CADASTR") ||
        EsteCuvint(n, "IE"))
        return Parcela;
    return Alta;
}

bool NumesteUat(const std::string& n) { return IncepeCuvint(n, "UAT"); }

// Drops the list of marked GUIDs as well, unlike Construieste.
void Uita() { idx = Index{}; }

// Returns true with an empty text when the element exists but its content cannot be read. The pool
// offset and length in rec are left for the caller to set.
bool CitesteTextul(const API_Guid& g, Text* rec, std::string* text) {
    API_Element e{};
    e.header.guid = g;
    if (ACAPI_Element_Get(&e) != NoError) return false;
    text->clear();
    {
        memo::Memo m(g, APIMemoMask_TextContent);
        if (m.cod == NoError && m.m.textContent != nullptr) *text = raspuns::Utf8(*m.m.textContent);
    }
    rec->guid = g;
    rec->ancora = Punct{e.text.loc.x, e.text.loc.y};
    rec->strat = e.header.layer.value;
    rec->etaj = e.header.floorInd;
    return true;
}

bool CitestePoligon(const API_Guid& g, Poligon* out) {
    Poligon p;
    {
        memo::Memo m(g, APIMemoMask_Polygon);
        const std::size_t n = memo::Intrari(m.m.coords);
        if (m.cod != NoError || m.m.coords == nullptr) return false;
        const std::size_t capete = memo::Intrari(m.m.pends);
        // Memo arrays count from 1 and entry 0 is unused, so point i lands at i - 1.
        for (std::size_t i = 1; i < n; ++i) p.puncte.push_back(Punct{(*m.m.coords)[i].x, (*m.m.coords)[i].y});
        for (std::size_t i = 1; i < capete; ++i) {
            const Int32 c = (*m.m.pends)[i];
            // A ring's last point, counted from 1, equals its excluded end counted from 0: ends 5
            // and 9 give points 0..4 and 5..8. Ends that do not grow or run past the points are
            // dropped, because InContur needs rising ends.
            if (c > 0 && static_cast<std::size_t>(c) < n && (p.capete.empty() || static_cast<std::size_t>(c) > p.capete.back()))
                p.capete.push_back(static_cast<std::size_t>(c));
        }
        if (p.capete.empty() && n >= 2) p.capete.push_back(n - 1);
    }
    // Past this test there are at least three points and one ring end, so the accesses below have
    // something to read.
    if (p.puncte.size() <= 2) return false;
    const std::size_t d = p.capete.front();
    const auto& q = p.puncte;
    // A closed ring repeats its first point at the end, so a triangle takes four entries. The
    // repeat is not counted as a vertex.
    p.inchis = d >= 4 && std::abs(q[0].x - q[d - 1].x) < 1e-6 && std::abs(q[0].y - q[d - 1].y) < 1e-6;
    p.varfuri = p.inchis ? d - 1 : d;
    p.minim = p.maxim = q[0];
    // The box covers the points of all rings, while area and perimeter use the first ring alone.
    for (const Punct& x : q) {
        p.minim = Punct{std::min(p.minim.x, x.x), std::min(p.minim.y, x.y)};
        p.maxim = Punct{std::max(p.maxim.x, x.x), std::max(p.maxim.y, x.y)};
    }
    double suma = 0;
    for (std::size_t i = 0; i < d; ++i) {
        const Punct& a = q[i];
        const Punct& b = q[(i + 1) % d];
        // Shoelace sum; its sign depends on the drawing direction, hence the absolute value below.
        // The closed rectangle (0,0), (4,0), (4,3), (0,3) sums to 24, giving area 12 and perimeter
        // 14.
        suma += a.x * b.y - b.x * a.y;
        if (i > 0) p.perimetru += Distanta(q[i], q[i - 1]);
    }
    p.arie = std::abs(suma) / 2;
    // An open line gets the missing side added, to match the area, which is closed by the
    // wrap-around index.
    if (!p.inchis) p.perimetru += Distanta(q[0], q[d - 1]);
    *out = std::move(p);
    return true;
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. In the
// rectangle above, (1,1) crosses the side at x = 4 and not the one at x = 0, so it is inside.
bool InContur(const Poligon& p, Punct pt) {
    bool inauntru = false;
    std::size_t start = 0;
    for (std::size_t sfarsit : p.capete) {
        for (std::size_t i = start, j = sfarsit - 1; i < sfarsit; j = i++) {
            const Punct& a = p.puncte[i];
            const Punct& b = p.puncte[j];
            // The strict comparison on both ends counts a corner at the ray's height for one of
            // two edges passing through it. It also rules out horizontal edges, so the division
            // never meets zero.
            if ((pt.y < b.y) != (pt.y < a.y) && pt.x < (pt.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) inauntru = !inauntru;
        }
        start = sfarsit;
    }
    return inauntru;
}

void Construieste(const Semn& semn, const GS::Array<API_Guid>& texte, const GS::Array<API_Guid>& polilinii) {
    const Ceas::time_point inceput = Ceas::now();
    // Carried over the reset so that the next search can still remove the marks it left.
    std::vector<std::string> marcaj = std::move(idx.ultimulMarcaj);
    idx = Index{};
    idx.ultimulMarcaj = std::move(marcaj);
    idx.semn = semn;
    Straturile();
    std::vector<std::uint32_t> candidati;
    Etichetele(texte, candidati);
    const Int64 timpEtichete = Ms(inceput);
    const Ceas::time_point inceputContururi = Ceas::now();
    Contururile(polilinii);
    const Int64 timpContururi = Ms(inceputContururi);
    NumeleUat(candidati);
    idx.durata = Ms(inceput);
    // Set after all stages, so a build cut short by an exception does not pass for a finished one.
    idx.construit = true;
    const auto cuNume = std::count_if(idx.uaturi.begin(), idx.uaturi.end(), [](const Uat& u) { return !u.nume.empty(); });
    jurnal::Scrie("parcela: index construit in " + std::to_string(idx.durata) + " ms (texte " +
                  std::to_string(idx.etichete.size()) + " in " + std::to_string(timpEtichete) + " ms, contururi " +
                  std::to_string(idx.contururi.size()) + " + " + std::to_string(idx.uaturi.size()) + " UAT/ADM (" +
                  std::to_string(cuNume) + " cu nume) in " + std::to_string(timpContururi) + " ms, cladiri sarite " +
                  std::to_string(idx.cladiriSarite) + ", neinchise " + std::to_string(idx.neinchise) + ")");
}

}  // namespace parcele
