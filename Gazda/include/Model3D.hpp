// The 3D model that Archicad builds for a view (a sight), with its elements and their point
// clouds. Points may be virtual: a cloud hands out point i as a 16-byte record when asked, so a
// cloud of 100 million points takes no memory.
#pragma once

#include <memory>
#include <vector>

#include "Types.hpp"

namespace GS {
template <class T>
using SharedPtr = std::shared_ptr<T>;
}  // namespace GS

namespace gazda {
struct Nor3D;
struct Element3D;
}  // namespace gazda

namespace Modeler {

// What a 3D window shows: the host's view of the model, handed to EXPGetModel.
class Sight {
public:
    explicit Sight(Int32 fereastra) : fereastra_(fereastra) {}
    ~Sight();
    Sight(const Sight&) = delete;
    Sight& operator=(const Sight&) = delete;
    Int32 Fereastra() const { return fereastra_; }  // the window type it belongs to

private:
    Int32 fereastra_;
};

// Reads the project's attributes (materials, pens) while a model is built.
class IAttributeReader {
public:
    IAttributeReader();
    virtual ~IAttributeReader();
    IAttributeReader(const IAttributeReader&) = delete;
    IAttributeReader& operator=(const IAttributeReader&) = delete;
};

}  // namespace Modeler

namespace ModelerAPI {

enum class CoordinateSystem : Int32 { ElemLocal = 0, World = 1 };

// Access to the packed points of a cloud: point i as 16 bytes {float x, y, z; UInt32 colour,
// low 24 bits}, in the cloud's data coordinates.
class PointCloudPoints {
public:
    explicit PointCloudPoints(const gazda::Nor3D& nor) : nor_(nor) {}
    void GetPoint(UInt32 index, unsigned char (&record)[16]) const;

private:
    const gazda::Nor3D& nor_;
};

// Where a cloud's points come from: their number, and access to them (null when unavailable)
// that is released again.
class PointCloudSource {
public:
    explicit PointCloudSource(const gazda::Nor3D& nor) : nor_(nor) {}
    UInt32 GetPointCount() const;
    const PointCloudPoints* AccessPoints() const;
    void ReleasePoints(const PointCloudPoints* points) const;

private:
    const gazda::Nor3D& nor_;
};

class PointCloudClip {
public:
    explicit PointCloudClip(const gazda::Nor3D& nor) : nor_(nor) {}
    const PointCloudSource* GetSource() const;  // null when the cloud has no source

private:
    const gazda::Nor3D& nor_;
};

class PointCloud {
public:
    const PointCloudClip* GetClip() const;  // null when the cloud has no clip (or is empty)
    // The 3×4 matrix (by rows) from the cloud's data coordinates to the system asked for.
    void GetDataToTargetCoordSysTransformation(CoordinateSystem system, float (&matrix)[12]) const;

private:
    friend class Element;
    std::shared_ptr<const gazda::Nor3D> nor_;
};

class Element {
public:
    Int32 GetPointCloudCount() const;                          // 0 or less: none
    void GetPointCloud(Int32 index, PointCloud* cloud) const;  // from 1
    GS::Guid GetElemGuid() const;

private:
    friend class Model;
    std::shared_ptr<const gazda::Element3D> el_;
};

class Model {
public:
    Int32 GetElementCount() const;
    void GetElement(Int32 index, Element* element) const;  // from 1

    // The host's side: what a build put in.
    void Pune(std::shared_ptr<const gazda::Element3D> el);

private:
    std::vector<std::shared_ptr<const gazda::Element3D>> elemente_;
};

}  // namespace ModelerAPI

// The model of the selected sight.
GSErrCode ACAPI_Sight_GetSelectedSightModel(ModelerAPI::Model* model);
// The sight of the window in front: 0 with a handle (a Modeler::Sight the caller takes over;
// it may be null), or an error.
GSErrCode ACAPI_Sight_GetCurrentWindowSight(void** sight);
// A reader of the current attribute set, which the caller deletes; may be null.
Modeler::IAttributeReader* ACAPI_Attribute_GetCurrentAttributeSetReader();
// Builds the 3D model of the sight into the model.
GSErrCode EXPGetModel(GS::SharedPtr<Modeler::Sight> sight, ModelerAPI::Model* model, Modeler::IAttributeReader* reader);
