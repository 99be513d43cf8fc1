// The 3D model of a sight: the elements that carry point clouds, and the three ways the add-on
// fetches it (the selected sight, the sight of the window in front, the 3D window). What each
// way answers is set by the control side; points are handed out one at a time, on demand.
#include "Model3D.hpp"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "Control.hpp"
#include "Model.hpp"

using namespace gazda;

namespace {

// Everything the 3D calls share: the elements a model is filled from, one prepared answer per way
// of fetching, and the counters. The first three counters follow objects still alive or still
// open, so they fall back to zero when callers release what they got. The last two only grow until
// SeteazaModel3D resets them.
struct Stare3D {
    std::vector<std::shared_ptr<const Element3D>> elemente;
    control::RezultatCale3D cai[3];
    int sighturi = 0;
    int cititori = 0;
    int accese = 0;
    int modele = 0;
    int modeleCuCititorNul = 0;
};

Stare3D& S3() {
    static Stare3D s;
    return s;
}

const control::RezultatCale3D& Calea(control::Cale3D c) { return S3().cai[static_cast<int>(c)]; }

// The way that serves the window in front.
control::Cale3D CaleaFerestrei(Int32 fereastra) {
    // Both ACAPI_Sight_GetCurrentWindowSight and EXPGetModel choose their way here, so a sight and
    // the model made from it follow the same prepared answer. A window that is not the 3D one
    // falls to Fereastra.
    return fereastra == APIWind_3DModelID ? control::Cale3D::Fereastra3D : control::Cale3D::Fereastra;
}

// Appends to whatever the model already holds and shares the elements instead of copying their
// clouds. A second fill of the same model would list them twice.
void Umple(ModelerAPI::Model* model) {
    for (const auto& e : S3().elemente) model->Pune(e);
}

UInt64 Amesteca(UInt64 x) {  // splitmix64
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

namespace gazda {

// Computes a point from its seed and index alone, so large clouds need no storage and asking again
// gives the same point. x and y run from 0 to below 30, z from 0 to below 3. If the low 24 bits of
// a are 8388608, half of 16777216, x is 15.
PunctNor PunctGenerat(UInt64 samanta, UInt32 i, bool faraCuloare) {
    // Neighbouring seeds land more than 2^40 apart while the index has 32 bits, so their clouds do
    // not feed the same inputs to the mixer. Unsigned overflow simply wraps.
    UInt64 a = Amesteca(samanta * 0x100000001B3ULL + i);
    UInt64 b = Amesteca(a);
    constexpr float k = 1.0f / 16777216.0f;  // 24 bits to [0, 1)
    PunctNor p;
    p.x = static_cast<float>(a & 0xFFFFFF) * k * 30.0f;
    p.y = static_cast<float>((a >> 24) & 0xFFFFFF) * k * 30.0f;
    p.z = static_cast<float>(b & 0xFFFFFF) * k * 3.0f;
    // The shift leaves the top 24 bits of b, which do not overlap the low 24 bits used for z.
    p.culoare = faraCuloare ? 0u : static_cast<UInt32>(b >> 40);
    return p;
}

}  // namespace gazda

// ---- sights and readers ----

Modeler::Sight::~Sight() { --S3().sighturi; }
Modeler::IAttributeReader::IAttributeReader() { ++S3().cititori; }
Modeler::IAttributeReader::~IAttributeReader() { --S3().cititori; }

// ---- clouds ----

void ModelerAPI::PointCloudPoints::GetPoint(UInt32 index, unsigned char (&record)[16]) const {
    PunctNor p;
    // An explicit list wins over a function, and a function over the generator. Past the end of
    // the list the caller gets a default point instead of a read out of bounds.
    if (!nor_.lista.empty())
        p = index < nor_.lista.size() ? nor_.lista[index] : PunctNor{};
    else if (nor_.functie)
        p = nor_.functie(index);
    else
        p = PunctGenerat(nor_.samanta, index, nor_.faraCuloare);
    // The record is x, y, z at bytes 0, 4 and 8 and the colour at byte 12. Copying bytes avoids
    // asking for any alignment of the caller's buffer.
    std::memcpy(record, &p.x, 4);
    std::memcpy(record + 4, &p.y, 4);
    std::memcpy(record + 8, &p.z, 4);
    std::memcpy(record + 12, &p.culoare, 4);
}

// Follows the same precedence as GetPoint: a list with 5 points reports 5 whatever puncte says.
UInt32 ModelerAPI::PointCloudSource::GetPointCount() const {
    return nor_.lista.empty() ? nor_.puncte : static_cast<UInt32>(nor_.lista.size());
}

// Each non-null result must go back through ReleasePoints, which deletes it and lowers the count
// of open accesses. A refused access returns null and is not counted.
const ModelerAPI::PointCloudPoints* ModelerAPI::PointCloudSource::AccessPoints() const {
    if (nor_.faraPuncte) return nullptr;
    ++S3().accese;
    return new PointCloudPoints(nor_);
}

void ModelerAPI::PointCloudSource::ReleasePoints(const PointCloudPoints* points) const {
    if (points == nullptr) return;
    --S3().accese;
    delete points;
}

namespace {
// The clip and the source of a cloud live beside it, as the host keeps them.
struct Parti {
    ModelerAPI::PointCloudClip clip;
    ModelerAPI::PointCloudSource sursa;
};
// Keyed by the address of the cloud's data, so entries must not outlive the elements: a new cloud
// could reuse an old address and pick up its parts.
std::unordered_map<const Nor3D*, std::unique_ptr<Parti>>& PartiLe() {
    static std::unordered_map<const Nor3D*, std::unique_ptr<Parti>> p;
    return p;
}
// Builds the clip and source on the first request and returns the same pair afterwards, so the
// pointers given out by GetClip and GetSource stay valid until the map is cleared.
Parti& PartileLui(const Nor3D& n) {
    auto& p = PartiLe()[&n];
    if (!p) p = std::make_unique<Parti>(Parti{ModelerAPI::PointCloudClip(n), ModelerAPI::PointCloudSource(n)});
    return *p;
}
}  // namespace

const ModelerAPI::PointCloudSource* ModelerAPI::PointCloudClip::GetSource() const {
    return nor_.faraSursa ? nullptr : &PartileLui(nor_).sursa;
}

const ModelerAPI::PointCloudClip* ModelerAPI::PointCloud::GetClip() const {
    if (!nor_ || nor_->faraClip) return nullptr;
    return &PartileLui(*nor_).clip;
}

void ModelerAPI::PointCloud::GetDataToTargetCoordSysTransformation(CoordinateSystem, float (&matrix)[12]) const {
    // Three rows of four: the ones sit at positions 0, 5 and 10, and the fourth number of each
    // row, the shift, is zero. It serves a cloud without data; the coordinate system asked for
    // plays no part.
    static const float unitate[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(matrix, nor_ ? nor_->matrice : unitate, sizeof matrix);
}

// ---- elements and the model ----

Int32 ModelerAPI::Element::GetPointCloudCount() const { return el_ ? static_cast<Int32>(el_->nori.size()) : 0; }

void ModelerAPI::Element::GetPointCloud(Int32 index, PointCloud* cloud) const {
    if (cloud == nullptr) return;
    *cloud = PointCloud{};
    // Indices start at 1: with 3 clouds, index 3 reads slot 2, while 0 and 4 leave the cloud empty
    // as reset just above.
    if (el_ && index >= 1 && index <= GetPointCloudCount()) cloud->nor_ = el_->nori[static_cast<std::size_t>(index - 1)];
}

GS::Guid ModelerAPI::Element::GetElemGuid() const { return el_ ? GS::Guid(el_->guid) : GS::Guid(APINULLGuid); }

Int32 ModelerAPI::Model::GetElementCount() const { return static_cast<Int32>(elemente_.size()); }

void ModelerAPI::Model::GetElement(Int32 index, Element* element) const {
    if (element == nullptr) return;
    *element = Element{};
    if (index >= 1 && index <= GetElementCount()) element->el_ = elemente_[static_cast<std::size_t>(index - 1)];
}

void ModelerAPI::Model::Pune(std::shared_ptr<const Element3D> el) { elemente_.push_back(std::move(el)); }

// ---- the API ----

GSErrCode ACAPI_Sight_GetSelectedSightModel(ModelerAPI::Model* model) {
    if (model == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Sight_GetSelectedSightModel"); err != NoError) return err;
    const auto& r = Calea(control::Cale3D::Selectat);
    if (r.cod != NoError) return r.cod;
    // An empty answer is still a success: the model stays as the caller passed it.
    if (!r.gol) Umple(model);
    return NoError;
}

GSErrCode ACAPI_Sight_GetCurrentWindowSight(void** sight) {
    if (sight == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("ACAPI_Sight_GetCurrentWindowSight"); err != NoError) return err;
    Int32 fereastra = P().fereastraCurenta;
    const auto& r = Calea(CaleaFerestrei(fereastra));
    if (r.cod != NoError) return r.cod;
    *sight = nullptr;
    // Success with a null sight is a possible answer, so callers have to test the pointer as well
    // as the code.
    if (r.sightNul) return NoError;
    // Paired with the decrement in the destructor of Sight. The caller owns the object made next
    // and must delete it for the count to return to zero.
    ++S3().sighturi;
    *sight = new Modeler::Sight(fereastra);
    return NoError;
}

// Null stands both for a refusal by Intrare and for a prepared missing reader. A non-null reader
// belongs to the caller.
Modeler::IAttributeReader* ACAPI_Attribute_GetCurrentAttributeSetReader() {
    if (Intrare("ACAPI_Attribute_GetCurrentAttributeSetReader") != NoError) return nullptr;
    if (Calea(CaleaFerestrei(P().fereastraCurenta)).cititorNul) return nullptr;
    return new Modeler::IAttributeReader();
}

GSErrCode EXPGetModel(GS::SharedPtr<Modeler::Sight> sight, ModelerAPI::Model* model, Modeler::IAttributeReader* reader) {
    // Counted before any check, so that calls refused for bad parameters show up too, including
    // those with a null reader.
    ++S3().modele;
    if (reader == nullptr) ++S3().modeleCuCititorNul;
    if (!sight || model == nullptr || reader == nullptr) return APIERR_BADPARAMETERS;
    if (GSErrCode err = Intrare("EXPGetModel"); err != NoError) return err;
    // The window comes from the sight, not from the one now in front, so switching windows between
    // the two calls does not change the answer.
    const auto& r = Calea(CaleaFerestrei(sight->Fereastra()));
    if (r.codModel != NoError) return r.codModel;
    if (!r.gol) Umple(model);
    return NoError;
}

// ---- control ----

namespace gazda::control {

void SeteazaModel3D(std::vector<Element3D> elemente) {
    Stare3D& s = S3();
    s.elemente.clear();
    // Destroys the clips and sources of the old elements, so pointers obtained earlier from
    // GetClip or GetSource must not be used after this call.
    PartiLe().clear();
    for (auto& e : elemente) s.elemente.push_back(std::make_shared<const Element3D>(std::move(e)));
    for (auto& c : s.cai) c = RezultatCale3D{};
    // The counts of live sights, readers and open accesses are left alone, because such objects
    // may still exist and will lower them later.
    s.modele = s.modeleCuCititorNul = 0;
}

// Adds a point cloud element to the first database only; the 3D elements set by SeteazaModel3D are
// a separate list. At least one database must exist.
void PuneElementNor(const API_Guid& guid, Int16 etaj) {
    auto e = std::make_unique<Element>();
    e->rec.header.type = ElemType(API_PointCloudID);
    e->rec.header.guid = guid;
    e->rec.header.floorInd = etaj;
    e->rec.header.layer = APIApplicationLayerAttributeIndex;
    e->rec.header.renovationStatus = API_NewStatus;
    AdaugaElement(*P().baze.front(), std::move(e));
}

void SeteazaCalea3D(Cale3D cale, const RezultatCale3D& rezultat) { S3().cai[static_cast<int>(cale)] = rezultat; }
int SighturiVii() { return S3().sighturi; }
int CititoriVii() { return S3().cititori; }
int AccesePuncteDeschise() { return S3().accese; }
int ApeluriEXPGetModel(bool cuCititorNul) { return cuCititorNul ? S3().modeleCuCititorNul : S3().modele; }

}  // namespace gazda::control
