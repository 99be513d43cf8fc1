// Line types and fills named by the file's elements: this project's own of that name, else one
// built from the file's definition, else the solid line or fill with the name noted as missing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "FisierTransfer/FisierTransfer.hpp"

namespace fisier_transfer {

namespace {

// Maps each line type or fill name an element uses to an attribute index of the open project.
// Harta::Linie and Harta::Hasura are the way in: each looks in its map of earlier answers, then in
// the project, then hands the name to CreeazaLinie or CreeazaHasura. Those take the JSON
// definition from Definitii::Gaseste, read its lists into vectors, check them, and copy them into
// handles that a local Definitie owns until the attribute is made. A failed check gives false, and
// Harta falls back to its solid index. Definitii points into the transfer document, so the
// document must outlive it.
constexpr double kMaxim = 1000000;

// An array of exactly `n` finite numbers.
bool Numere(const rapidjson::Value& v, std::size_t n, double* out) {
    // The exact size check is what keeps the loop inside the caller's fixed array; seven numbers
    // offered for n = 4 are refused, not cut.
    if (!v.IsArray() || v.Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        // GetDouble may be called only on a number, so IsNumber goes first. On a failure `out` may
        // already be partly filled, and callers drop it.
        if (!v[i].IsNumber() || !std::isfinite(v[i].GetDouble())) return false;
        out[i] = v[i].GetDouble();
    }
    return true;
}

// Every item of the member's list read by `citeste`; false when one fails or the member is no list.
template <class T, class F>
bool Lista(const rapidjson::Value& def, const char* cheie, std::vector<T>& out, F citeste) {
    // Randuri stands between the reader and the way the list is kept. A member that is absent
    // therefore fails the whole definition, even where it would have held nothing.
    const Randuri lista(raspuns::Membru(def, cheie));
    if (!lista.Lista()) return false;
    out.reserve(lista.Numar());
    return lista.Fiecare([&](const rapidjson::Value& v) {
        // A fresh value for each item, so nothing carries over from the one before.
        T x{};
        if (!citeste(v, x)) return false;
        out.push_back(x);
        return true;
    });
}

// Copies a vector into a handle allocated by the host's memory manager, the form API_AttributeDef
// takes. The bytes are copied raw, so T must be trivially copyable. The handle is null when the
// allocation fails.
template <class T>
T** Handle(const std::vector<T>& v) {
    T** h = BMAllocateTypedHandle<T>(v.size());
    if (h != nullptr && !v.empty()) std::memcpy(*h, v.data(), v.size() * sizeof(T));
    return h;
}

// The definition's blocks, released whatever happens.
struct Definitie {
    // Zeroed, so that an early return disposes of null handles and not of stray pointers.
    API_AttributeDef d{};
    ~Definitie() { ACAPI_DisposeAttrDefsHdls(&d); }
};

// Registers the finished attribute under the cleaned name: "  Axa  " becomes "Axa". Harta searches
// the project with the same cleaning, so both sides agree on the name. `index` is written only on
// success.
bool Creeaza(API_Attribute& a, const std::string& nume, API_AttributeDef* def, API_AttributeIndex& index) {
    const std::string scris = NumeScris(nume);
    if (scris.empty()) return false;
    // The header keeps just a pointer to this string, so it has to live through the create call;
    // the name in `a` must not be read after this method returns.
    GS::UniString u = raspuns::Uni(scris);
    a.header.uniStringNamePtr = &u;
    if (ACAPI_Attribute_Create(&a, def) != NoError) return false;
    index = a.header.index;
    return true;
}

// Header flags as the host keeps them: 16 bits.
Int16 Steaguri(const rapidjson::Value& def, int implicit) {
    // The range is tested while the value is still an int: 40000 would wrap to a negative Int16,
    // so it gives the default instead.
    int f = Int(def, "steaguri", implicit);
    return f >= INT16_MIN && f <= INT16_MAX ? static_cast<Int16>(f) : static_cast<Int16>(implicit);
}

// Reads a vector fill: the line families and one shared list of lengths, of which each family uses
// a slice.
bool Vector(const rapidjson::Value& def, API_FilltypeType& f, Definitie& d) {
    std::vector<API_FillLine> linii;
    std::vector<double> lungimi;
    if (!Lista(def, "linii", linii, [](const rapidjson::Value& v, API_FillLine& l) {
            double n[7];
            if (!Numere(v, 7, n)) return false;
            // The last two numbers are the slice's count and then its offset, in the order the
            // export writes them. They must be non-negative and bounded before the casts to Int32.
            if (!(n[0] > 1e-6 && n[0] < kMaxim) || n[5] < 0 || n[6] < 0 || n[5] > kMaxim || n[6] > kMaxim) return false;
            l = API_FillLine{n[0], n[1], n[2], API_Coord{n[3], n[4]}, static_cast<Int32>(n[5]), static_cast<Int32>(n[6])};
            return true;
        }))
        return false;
    if (!Lista(def, "lungimi", lungimi, [](const rapidjson::Value& v, double& x) {
            if (!v.IsNumber()) return false;
            x = v.GetDouble();
            return std::isfinite(x) && x >= 0 && x < kMaxim;
        }))
        return false;
    if (linii.empty() || linii.size() > 1000) return false;
    // Each slice must end inside the shared list: offset 4 with count 2 needs at least 6 lengths.
    for (const API_FillLine& l : linii)
        if (static_cast<std::size_t>(l.lPartOffs) + static_cast<std::size_t>(l.lPartNumb) > lungimi.size()) return false;
    f.linNumb = static_cast<Int32>(linii.size());
    // From here the handles belong to `d`, which releases them even when only one of the two could
    // be allocated.
    d.d.fill_lineItems = Handle(linii);
    d.d.fill_lineLength = Handle(lungimi);
    return d.d.fill_lineItems != nullptr && d.d.fill_lineLength != nullptr;
}

// Reads a symbol fill from seven lists, then checks that their indexes and counts agree before any
// handle is made. The && chain stops at the first list that fails. It reads f.c1 and f.c2, so the
// caller must fill those first.
bool Simbol(const rapidjson::Value& def, API_FilltypeType& f, Definitie& d) {
    std::vector<API_Coord> puncte, virfuri;
    std::vector<API_SFill_Line> segmente;
    std::vector<API_SFill_Arc> arce;
    std::vector<API_SFill_SolidFill> suprafete;
    std::vector<Int32> inele;
    std::vector<API_PolyArc> arceInele;
    auto punct = [](const rapidjson::Value& v, API_Coord& c) {
        double n[2];
        if (!Numere(v, 2, n)) return false;
        c = API_Coord{n[0], n[1]};
        return true;
    };
    bool bun =
        Lista(def, "puncte", puncte, punct) &&
        Lista(def, "segmente", segmente,
              [](const rapidjson::Value& v, API_SFill_Line& s) {
                  double n[4];
                  if (!Numere(v, 4, n)) return false;
                  s = API_SFill_Line{{n[0], n[1]}, {n[2], n[3]}};
                  return true;
              }) &&
        Lista(def, "arce", arce,
              [](const rapidjson::Value& v, API_SFill_Arc& a) {
                  double n[5];
                  if (!Numere(v, 5, n)) return false;
                  a = API_SFill_Arc{{n[0], n[1]}, n[2], n[3], n[4]};
                  return true;
              }) &&
        Lista(def, "suprafete", suprafete,
              [](const rapidjson::Value& v, API_SFill_SolidFill& s) {
                  double n[3];
                  // Three counts per surface: vertices, rings, arcs. Negative ones would turn into
                  // huge sums once cast to size_t below.
                  if (!Numere(v, 3, n) || n[0] < 0 || n[1] < 0 || n[2] < 0 || n[0] > kMaxim || n[1] > kMaxim || n[2] > kMaxim)
                      return false;
                  s = API_SFill_SolidFill{static_cast<Int32>(n[0]), static_cast<Int32>(n[1]), static_cast<Int32>(n[2]), {}};
                  return true;
              }) &&
        Lista(def, "virfuri", virfuri, punct) &&
        Lista(def, "inele", inele,
              [](const rapidjson::Value& v, Int32& i) {
                  if (!v.IsInt()) return false;
                  i = v.GetInt();
                  return true;
              }) &&
        Lista(def, "arce_inele", arceInele, [](const rapidjson::Value& v, API_PolyArc& a) {
            double n[3];
            if (!Numere(v, 3, n) || std::abs(n[0]) > kMaxim || std::abs(n[1]) > kMaxim) return false;
            a = API_PolyArc{static_cast<Int32>(n[0]), static_cast<Int32>(n[1]), n[2]};
            return true;
        });
    if (!bun) return false;
    // What all the surfaces claim together, to be compared with the lengths of the three shared
    // lists.
    std::size_t sv = 0, si = 0, sa = 0;
    for (const API_SFill_SolidFill& s : suprafete) {
        sv += static_cast<std::size_t>(s.nVertices);
        si += static_cast<std::size_t>(s.nSubPolys);
        sa += static_cast<std::size_t>(s.nArcs);
    }
    // The lists may be longer than the sums by one entry per surface and one more. Two surfaces of
    // 4 vertices each give a sum of 8 and a margin of 3, so 8 to 11 vertices pass.
    const std::size_t marja = suprafete.size() + 1;
    auto intre = [marja](std::size_t n, std::size_t suma) { return n >= suma && n <= suma + marja; };
    if (!intre(virfuri.size(), sv) || !intre(inele.size(), si) || !intre(arceInele.size(), sa)) return false;
    // A ring end may equal the number of vertices, while the arc indexes checked next must stay
    // below it: with 5 vertices, 5 is a valid end but no valid arc index.
    for (Int32 i : inele)
        if (i < 0 || static_cast<std::size_t>(i) > virfuri.size()) return false;
    for (const API_PolyArc& a : arceInele)
        if (a.begIndex < 0 || a.endIndex < 0 || static_cast<std::size_t>(a.begIndex) >= virfuri.size() ||
            static_cast<std::size_t>(a.endIndex) >= virfuri.size())
            return false;
    // The two repeat vectors must span an area: (1,0) and (0,1) give 1, while (1,0) and (2,0) give
    // 0 and are refused. A vector missing from the file stays (0,0) and fails here too.
    if (!(std::abs(f.c1.x * f.c2.y - f.c1.y * f.c2.x) > 1e-12)) return false;
    if (segmente.size() + arce.size() + suprafete.size() > 100000) return false;
    // The counts come from the same vectors as the handles below, so the record and its blocks
    // cannot disagree.
    f.hotSpotNumb = static_cast<Int32>(puncte.size());
    f.lineNumb = static_cast<Int32>(segmente.size());
    f.arcNumb = static_cast<Int32>(arce.size());
    f.filledNumb = static_cast<Int32>(suprafete.size());
    d.d.sfill_HotSpots = Handle(puncte);
    d.d.sfill_Lines = Handle(segmente);
    d.d.sfill_Arcs = Handle(arce);
    d.d.sfill_SolidFills = Handle(suprafete);
    d.d.sfill_SolidFill_Vertices = Handle(virfuri);
    d.d.sfill_SolidFill_SubPolyEnds = Handle(inele);
    d.d.sfill_SolidFill_Arcs = Handle(arceInele);
    return true;
}

}  // namespace

// Indexes the definitions by name from either form the list may have: an array of objects, or one
// text with a JSON object on each line. Any other value leaves both maps empty, and then no name
// is found.
Definitii::Definitii(const rapidjson::Value* lista) {
    if (lista != nullptr && lista->IsArray()) {
        for (const auto& d : lista->GetArray()) {
            const rapidjson::Value* nume = d.IsObject() ? raspuns::Membru(d, "nume") : nullptr;
            // A definition with no text name answers the empty name, as its reading gives "".
            if (d.IsObject()) dinSir_.emplace(nume != nullptr && nume->IsString() ? Sir(d, "nume") : std::string(), &d);
        }
        return;
    }
    if (lista == nullptr || !lista->IsString()) return;
    // Each definition's name read from its text, the text kept where the document holds it.
    std::string_view rest(lista->GetString(), lista->GetStringLength());
    // Each definition has to end in a newline; what follows the last one is not read.
    for (std::size_t capat; (capat = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(capat + 1)) {
        const std::string_view text = rest.substr(0, capat);
        // Only the name is read now. The object itself is built in Gaseste, when an element asks
        // for it.
        if (!text.empty() && text[0] == '{') dinText_.emplace(TextDin(text, "nume"), text);
    }
}

Definitii::Definitii(Definitii&&) noexcept = default;
Definitii& Definitii::operator=(Definitii&&) noexcept = default;
Definitii::~Definitii() = default;

// Finds a definition by the name exactly as the file spells it, or gives null when it is unknown
// or its text cannot be built. A result built from text lives in loc_, so it holds only until the
// next such call; callers must finish with one before asking for another.
const rapidjson::Value* Definitii::Gaseste(const std::string& nume) const {
    if (const auto it = dinSir_.find(nume); it != dinSir_.end()) return it->second;
    const auto it = dinText_.find(nume);
    if (it == dinText_.end()) return nullptr;
    // A document of its own for each, so the one before leaves no memory behind.
    loc_ = std::make_unique<rapidjson::Document>();
    return ConstruiesteArticol(it->second, *loc_) ? loc_.get() : nullptr;
}

namespace {

bool Plina(const rapidjson::Value& d) { return raspuns::Membru(d, "plina") != nullptr && raspuns::Membru(d, "plina")->IsTrue(); }

}  // namespace

// Lets Harta tell a line that is solid by definition from one whose definition is missing or
// unusable.
bool EsteLiniePlina(const Definitii& definitii, const std::string& nume) {
    const rapidjson::Value* d = definitii.Gaseste(nume);
    return d != nullptr && Plina(*d);
}

bool CreeazaLinie(const Definitii& definitii, const std::string& nume, API_AttributeIndex& index) {
    const rapidjson::Value* def = definitii.Gaseste(nume);
    // A solid line needs no new attribute: false sends Harta to its own solid line.
    if (def == nullptr || Plina(*def)) return false;
    API_Attribute a{};
    a.header.typeID = API_LinetypeID;
    a.header.flags = Steaguri(*def, 1);
    a.linetype.type = APILine_DashedLine;
    a.linetype.defineScale = Nr(*def, "scara", 1);
    a.linetype.period = Nr(*def, "perioada", 0);
    std::vector<API_DashItems> liniute;
    if (!Lista(*def, "liniute", liniute, [](const rapidjson::Value& v, API_DashItems& x) {
            double n[2];
            if (!Numere(v, 2, n) || n[0] < 0 || n[1] < 0 || n[0] >= kMaxim || n[1] >= kMaxim) return false;
            x = API_DashItems{n[0], n[1]};
            return true;
        }))
        return false;
    // The length of one full repeat: the pairs (0.5, 0.2) and (0, 0.2) add up to 0.9. A sum near
    // zero would be a pattern that never advances, so it is refused.
    double suma = 0;
    for (const API_DashItems& x : liniute) suma += x.dash + x.gap;
    if (liniute.empty() || liniute.size() > 1000 || !(suma > 1e-9)) return false;
    if (!std::isfinite(a.linetype.defineScale) || !(a.linetype.defineScale > 0)) a.linetype.defineScale = 1;
    // A period that is missing or not positive is replaced by the sum just computed; a positive
    // one from the file is kept as it is.
    if (!std::isfinite(a.linetype.period) || !(a.linetype.period > 0)) a.linetype.period = suma;
    a.linetype.nItems = static_cast<Int32>(liniute.size());
    Definitie d;
    d.d.ltype_dashItems = Handle(liniute);
    return d.d.ltype_dashItems != nullptr && Creeaza(a, nume, &d.d, index);
}

bool CreeazaHasura(const Definitii& definitii, const std::string& nume, API_AttributeIndex& index) {
    const rapidjson::Value* def = definitii.Gaseste(nume);
    if (def == nullptr) return false;
    // Everything but "vector" is read as a symbol fill, a missing type included.
    const bool vector = Sir(*def, "tip") == "vector";
    API_Attribute a{};
    a.header.typeID = API_FilltypeID;
    a.header.flags = Steaguri(*def, APIFill_ForPoly);
    API_FilltypeType& f = a.filltype;
    f.subType = vector ? APIFill_Vector : APIFill_Symbol;
    f.hXSpac = Nr(*def, "x", 1);
    f.hYSpac = Nr(*def, "y", 1);
    // Written as a negated condition so that a NaN spacing is refused as well.
    if (!(f.hXSpac > 1e-9 && f.hYSpac > 1e-9 && f.hXSpac < kMaxim && f.hYSpac < kMaxim)) return false;
    f.hAngle = Nr(*def, "unghi", 0);
    if (!std::isfinite(f.hAngle)) return false;
    // A missing vector, or one that is not a two-item array, leaves (0,0). A two-item array that
    // is no usable point, such as [1, "a"], refuses the fill.
    if (const rapidjson::Value* c = raspuns::Membru(*def, "c1");
        c != nullptr && !Punct(*c, f.c1) && c->IsArray() && c->Size() == 2)
        return false;
    if (const rapidjson::Value* c = raspuns::Membru(*def, "c2");
        c != nullptr && !Punct(*c, f.c2) && c->IsArray() && c->Size() == 2)
        return false;
    // The pattern is taken only when it has exactly 8 rows. Each keeps its low byte, so 511
    // becomes 255, and a row that is no integer becomes 0.
    if (const rapidjson::Value* b = raspuns::Membru(*def, "bitmap"); b != nullptr && b->IsArray() && b->Size() == 8)
        for (rapidjson::SizeType i = 0; i < 8; ++i)
            f.bitPat[i] = (*b)[i].IsInt() ? static_cast<unsigned char>((*b)[i].GetInt() & 0xFF) : 0;
    Definitie d;
    if (!(vector ? Vector(*def, f, d) : Simbol(*def, f, d))) return false;
    return Creeaza(a, nume, &d.d, index);
}

// Every answer is remembered under the file's spelling, the fallback included. Fifty elements
// naming one missing line type cause one search and one count here, not fifty.
API_AttributeIndex Harta::Linie(const std::string& nume) {
    if (auto it = liniiDupaNume.find(nume); it != liniiDupaNume.end()) return it->second;
    API_Attribute a{};
    API_AttributeIndex index{};
    // The project is searched with the cleaned name, while the definitions are searched with the
    // raw one, since that is how each side holds it.
    if (!nume.empty() && atribute::DupaNumeAfisat(API_LinetypeID, NumeScris(nume), a))
        index = a.header.index;
    else if (!nume.empty() && CreeazaLinie(defLinii, nume, index))
        ++createDinFisier["tipuri de linie"];
    else {
        index = liniePlina;
        // An element that names no line type is drawn solid: nothing is missing.
        if (!nume.empty() && !EsteLiniePlina(defLinii, nume)) ++liniiLipsa[nume];
    }
    liniiDupaNume[nume] = index;
    return index;
}

// Works as Linie does, except that any named fill that falls back is counted as missing; no
// definition can mark a fill as solid.
API_AttributeIndex Harta::Hasura(const std::string& nume) {
    if (auto it = hasuriDupaNume.find(nume); it != hasuriDupaNume.end()) return it->second;
    API_Attribute a{};
    API_AttributeIndex index{};
    if (!nume.empty() && atribute::DupaNumeAfisat(API_FilltypeID, NumeScris(nume), a))
        index = a.header.index;
    else if (!nume.empty() && CreeazaHasura(defHasuri, nume, index))
        ++createDinFisier["hașuri"];
    else {
        index = hasuraPlina;
        if (!nume.empty()) ++hasuriLipsa[nume];
    }
    hasuriDupaNume[nume] = index;
    return index;
}

}  // namespace fisier_transfer
