// The elements of the host's project files: the record's own fields by their names, from one
// table per element type, and the parts kept beside the record (polygons, parameters, segments,
// memos, quantities, classifications, properties, texts, dimension points).
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "ProjectFileParts.hpp"

namespace gazda::fisier {

namespace {

// A kind fixes two things at once: the C++ type that La reads at the field's place, and the JSON
// form of the value. CitesteCamp and ScrieCamp both switch on it without a default, so a new kind
// needs a case in both; otherwise reading ignores the field and writing leaves a key with no value
// after it.
enum class Fel { Real, Int32, Int16, Bool, Coord, Guid, Atribut, Text256, Text32, Poligon, Coord3D, Matrice };

// One directly stored member of the record. The reader and the writer share this description, so a
// table row is enough to carry a member both ways.
struct Camp {
    // Doubles as the JSON key. The macro makes it from the member's spelling, dots and brackets
    // included, as in "openingBase.width" or "levelData[0].levelHeight", so renaming a member in a
    // row changes the file format.
    const char* nume;
    // Byte offset from the start of the whole API_Element, not from the wall, slab or other part
    // inside it.
    std::size_t loc;
    // Must agree with the member's real type. Nothing checks this: a Real given to a 4-byte member
    // would read and write 8 bytes, running into its neighbour.
    Fel fel;
};

// Ties the name used in files to the host's type id and to the members stored for that type.
struct TipElement {
    // Value of the "tip" key in the file; changing it makes elements saved under the old name fail
    // to load in CitesteElement.
    const char* nume;
    API_ElemTypeID tip;
    // Left empty both for types that borrow another type's fields through Campuri and for types
    // whose record members are not stored, such as "sectelem" and "pointcloud".
    std::vector<Camp> campuri;
};

// Takes the member path once and uses it for both the key and the offset, so the two cannot drift
// apart. The kind is still given by hand and has to be matched to the member.
#define CAMP(rec, membru, fel) \
    Camp { #membru, offsetof(API_Element, rec.membru), Fel::fel }

// Built on the first call and constant afterwards, so pointers and references into it, as handed
// out by the lookups below, stay valid while the program runs. Row order inside a type is also the
// order in which ScrieElement writes the fields.
const std::vector<TipElement>& Tipuri() {
    static const std::vector<TipElement> t = {
        {"wall",
         API_WallID,
         {CAMP(wall, begC, Coord), CAMP(wall, endC, Coord), CAMP(wall, thickness, Real), CAMP(wall, thickness1, Real),
          CAMP(wall, height, Real), CAMP(wall, bottomOffset, Real), CAMP(wall, relativeTopStory, Int16),
          CAMP(wall, modelElemStructureType, Int32), CAMP(wall, buildingMaterial, Atribut), CAMP(wall, composite, Atribut),
          CAMP(wall, profileAttr, Atribut), CAMP(wall, referenceLineLocation, Int32), CAMP(wall, offset, Real),
          CAMP(wall, offsetFromOutside, Real), CAMP(wall, flipped, Bool), CAMP(wall, type, Int32), CAMP(wall, angle, Real),
          CAMP(wall, poly, Poligon)}},
        {"column",
         API_ColumnID,
         {CAMP(column, origoPos, Coord), CAMP(column, height, Real), CAMP(column, bottomOffset, Real),
          CAMP(column, relativeTopStory, Int16), CAMP(column, nSegments, Int32)}},
        {"beam",
         API_BeamID,
         {CAMP(beam, begC, Coord), CAMP(beam, endC, Coord), CAMP(beam, level, Real), CAMP(beam, nSegments, Int32)}},
        {"window",
         API_WindowID,
         {CAMP(window, openingBase.libInd, Int32), CAMP(window, openingBase.width, Real), CAMP(window, openingBase.height, Real),
          CAMP(window, openingBase.reflected, Bool), CAMP(window, openingBase.oSide, Bool),
          CAMP(window, openingBase.refSide, Bool), CAMP(window, owner, Guid), CAMP(window, objLoc, Real),
          CAMP(window, lower, Real)}},
        {"door", API_DoorID, {}},
        {"skylight", API_SkylightID, {}},
        {"object",
         API_ObjectID,
         {CAMP(object, libInd, Int32), CAMP(object, pos, Coord), CAMP(object, angle, Real), CAMP(object, xRatio, Real),
          CAMP(object, yRatio, Real), CAMP(object, level, Real), CAMP(object, owner, Guid)}},
        {"lamp", API_LampID, {}},
        {"slab",
         API_SlabID,
         {CAMP(slab, thickness, Real), CAMP(slab, level, Real), CAMP(slab, modelElemStructureType, Int32),
          CAMP(slab, buildingMaterial, Atribut), CAMP(slab, composite, Atribut), CAMP(slab, poly, Poligon),
          CAMP(slab, useFloorFill, Bool), CAMP(slab, floorFillInd, Atribut), CAMP(slab, sideMat.attributeIndex, Atribut),
          CAMP(slab, sideMat.hasValue, Bool)}},
        {"roof",
         API_RoofID,
         {CAMP(roof, roofClass, Int32),
          CAMP(roof, level, Real),
          CAMP(roof, slope, Real),
          CAMP(roof, thickness, Real),
          CAMP(roof, modelElemStructureType, Int32),
          CAMP(roof, buildingMaterial, Atribut),
          CAMP(roof, composite, Atribut),
          CAMP(roof, sideMat.attributeIndex, Atribut),
          CAMP(roof, poly, Poligon),
          CAMP(roof, baseLineBeg, Coord),
          CAMP(roof, baseLineEnd, Coord),
          CAMP(roof, posSign, Int32),
          CAMP(roof, overhangType, Int32),
          CAMP(roof, eavesOverhang, Real),
          CAMP(roof, levelNum, Int32),
          CAMP(roof, levelData[0].levelHeight, Real),
          CAMP(roof, levelData[0].levelAngle, Real),
          CAMP(roof, visibilityCont.showOnHome, Bool),
          CAMP(roof, visibilityCont.showAllAbove, Bool),
          CAMP(roof, visibilityCont.showRelAbove, Int16),
          CAMP(roof, visibilityFill.showOnHome, Bool),
          CAMP(roof, visibilityFill.showAllAbove, Bool),
          CAMP(roof, visibilityFill.showRelAbove, Int16)}},
        {"shell",
         API_ShellID,
         {CAMP(shell, modelElemStructureType, Int32), CAMP(shell, buildingMaterial, Atribut), CAMP(shell, composite, Atribut),
          CAMP(shell, thickness, Real), CAMP(shell, shapePoly, Poligon), CAMP(shell, begPlaneTilt, Real),
          CAMP(shell, endPlaneTilt, Real), CAMP(shell, begC, Coord3D), CAMP(shell, extrusionVector, Coord3D)}},
        {"zone",
         API_ZoneID,
         {CAMP(zone, roomName, Text256), CAMP(zone, roomNoStr, Text32), CAMP(zone, manual, Bool), CAMP(zone, catInd, Atribut),
          CAMP(zone, pos, Coord), CAMP(zone, refPos, Coord), CAMP(zone, roomHeight, Real), CAMP(zone, roomBaseLev, Real),
          CAMP(zone, poly, Poligon)}},
        {"hatch",
         API_HatchID,
         {CAMP(hatch, fillInd, Atribut), CAMP(hatch, fillPen, Int16), CAMP(hatch, contPen, Int16), CAMP(hatch, poly, Poligon),
          CAMP(hatch, contLType, Atribut), CAMP(hatch, useBuildingMaterial, Bool), CAMP(hatch, buildingMaterial, Atribut)}},
        {"line",
         API_LineID,
         {CAMP(line, begC, Coord), CAMP(line, endC, Coord), CAMP(line, pen, Int16), CAMP(line, ltypeInd, Atribut)}},
        {"polyline",
         API_PolyLineID,
         {CAMP(polyLine, pen, Int16), CAMP(polyLine, ltypeInd, Atribut), CAMP(polyLine, poly, Poligon)}},
        {"arc",
         API_ArcID,
         {CAMP(arc, origC, Coord), CAMP(arc, r, Real), CAMP(arc, mainAxisDir, Real), CAMP(arc, ratio, Real),
          CAMP(arc, begAng, Real), CAMP(arc, endAng, Real), CAMP(arc, reflected, Bool), CAMP(arc, pen, Int16),
          CAMP(arc, ltypeInd, Atribut)}},
        {"circle", API_CircleID, {}},
        {"stair",
         API_StairID,
         {CAMP(stair, totalHeight, Real), CAMP(stair, flightWidth, Real), CAMP(stair, riserNum, Int32),
          CAMP(stair, riserHeight, Real), CAMP(stair, treadDepth, Real), CAMP(stair, treadDepthLocked, Bool),
          CAMP(stair, treadNum, Int32)}},
        {"railing", API_RailingID, {CAMP(railing, height, Real), CAMP(railing, nVertices, Int32)}},
        {"mesh",
         API_MeshID,
         {CAMP(mesh, level, Real), CAMP(mesh, poly, Poligon), CAMP(mesh, levelLines.nCoords, Int32),
          CAMP(mesh, levelLines.nSubLines, Int32)}},
        {"hotlink",
         API_HotlinkID,
         {CAMP(hotlink, type, Int32), CAMP(hotlink, hotlinkNodeGuid, Guid), CAMP(hotlink, transformation, Matrice),
          CAMP(hotlink, adjustLevelDiffs, Bool), CAMP(hotlink, ignoreTopFloorLinks, Bool)}},
        {"dimension",
         API_DimensionID,
         {CAMP(dimension, refC, Coord), CAMP(dimension, direction, Coord), CAMP(dimension, defStaticDim, Bool),
          CAMP(dimension, nDimElem, Int32)}},
        {"text",
         API_TextID,
         {CAMP(text, loc, Coord), CAMP(text, size, Real), CAMP(text, angle, Real), CAMP(text, anchor, Int32)}},
        {"label",
         API_LabelID,
         {CAMP(label, parent, Guid), CAMP(label, begC, Coord), CAMP(label, midC, Coord), CAMP(label, endC, Coord),
          CAMP(label, createAtDefaultPosition, Bool), CAMP(label, labelClass, Int32), CAMP(label, hasOwnText, Bool)}},
        {"leveldim", API_LevelDimensionID, {CAMP(levelDimension, loc, Coord), CAMP(levelDimension, dimVal, Real)}},
        {"sectelem", API_SectElemID, {}},
        {"picture",
         API_PictureID,
         {CAMP(picture, rotAngle, Real), CAMP(picture, colorDepth, Int32), CAMP(picture, anchorPoint, Int32)}},
        {"drawing",
         API_DrawingID,
         {CAMP(drawing, drawingGuid, Guid), CAMP(drawing, pos, Coord), CAMP(drawing, placeSetting1, Int32),
          CAMP(drawing, placeSetting2, Int32), CAMP(drawing, placeSetting3, Int32), CAMP(drawing, ratio, Real),
          CAMP(drawing, drawingScale, Real), CAMP(drawing, anchorPoint, Int32), CAMP(drawing, isCutWithFrame, Bool),
          CAMP(drawing, poly, Poligon)}},
        {"pointcloud", API_PointCloudID, {}},
        {"curtainwall", API_CurtainWallID, {CAMP(curtainWall, height, Real), CAMP(curtainWall, nSegments, Int32)}},
    };
    return t;
}
#undef CAMP

// Types that share another type's record take its fields.
const TipElement* TipDupaNume(const std::string& n) {
    // The match is exact, case included: "wall" is found, "Wall" is not, and the null result
    // becomes the unknown type error in CitesteElement.
    for (const auto& t : Tipuri())
        if (n == t.nume) return &t;
    return nullptr;
}
const TipElement* TipDupaId(API_ElemTypeID id) {
    // The row found is the type's own, so a door yields the "door" row with its empty field list.
    // Code that needs the members must ask Campuri instead.
    for (const auto& t : Tipuri())
        if (t.tip == id) return &t;
    return nullptr;
}
const std::vector<Camp>& Campuri(API_ElemTypeID id) {
    // Static because the function returns a reference; a local vector would be gone by the time
    // the caller loops over it.
    static const std::vector<Camp> gol;
    // Doors and skylights are read through the window member of the record, lamps through object
    // and circles through arc. The results are used without a null check, so the window, object
    // and arc rows must stay in the table.
    switch (id) {
        case API_DoorID:
        case API_SkylightID:
            return TipDupaId(API_WindowID)->campuri;
        case API_LampID:
            return TipDupaId(API_ObjectID)->campuri;
        case API_CircleID:
            return TipDupaId(API_ArcID)->campuri;
        default:
            break;
    }
    const TipElement* t = TipDupaId(id);
    // A type with no row gets the empty list, so callers can loop over the result without testing
    // for it.
    return t != nullptr ? t->campuri : gol;
}

template <class T>
T& La(API_Element& e, std::size_t loc) {
    // The offset is counted in bytes, hence the step through char* before the cast to the wanted
    // type. T has to be the type the field's kind stands for, since the cast would accept a wrong
    // one silently.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&e) + loc);
}
template <class T>
const T& La(const API_Element& e, std::size_t loc) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&e) + loc);
}

// Called for a key that is present in the file; members whose key is absent are never passed here
// and keep what the new Element holds.
void CitesteCamp(API_Element& e, const Camp& c, const Value& v) {
    switch (c.fel) {
        case Fel::Real:
            La<double>(e, c.loc) = Real(v);
            break;
        case Fel::Int32:
            // A value that is not a JSON integer gives 0, and that includes 3.0, which rapidjson
            // holds as a double.
            La<Int32>(e, c.loc) = v.IsInt() ? v.GetInt() : 0;
            break;
        case Fel::Int16:
            // The cast keeps only the low 16 bits, so 70000 would be stored as 4464; stay within
            // -32768 to 32767.
            La<Int16>(e, c.loc) = static_cast<Int16>(v.IsInt() ? v.GetInt() : 0);
            break;
        case Fel::Bool:
            // Strictly a JSON boolean: the number 1 or the string "true" gives false.
            La<bool>(e, c.loc) = v.IsBool() && v.GetBool();
            break;
        case Fel::Coord:
            La<API_Coord>(e, c.loc) = Punct(v);
            break;
        case Fel::Coord3D: {
            // Punct supplies x and y from the first two entries, and the third is fetched
            // separately as z.
            API_Coord p = Punct(v);
            La<API_Coord3D>(e, c.loc) = API_Coord3D{p.x, p.y, RealLa(v, 2)};
            break;
        }
        case Fel::Guid:
            La<API_Guid>(e, c.loc) = GuidDin(v);
            break;
        case Fel::Atribut:
            La<API_AttributeIndex>(e, c.loc) = API_AttributeIndex{v.IsInt() ? v.GetInt() : 0};
            break;
        case Fel::Text256:
        case Fel::Text32: {
            GS::UniString t(v.IsString() ? v.GetString() : "");
            // The limit is one unit below the kind's size, 255 of 256 or 31 of 32, so copied text
            // does not take the last place, which belongs to the closing zero that ScrieCamp
            // relies on to find the end.
            GS::ucsncpy(&La<GS::uchar_t>(e, c.loc), t.ToUStr(), c.fel == Fel::Text256 ? 255 : 31);
            break;
        }
        case Fel::Matrice: {
            auto& m = La<API_Tranmat>(e, c.loc);
            // The 12 numbers are one flat list in the order of tmx, which is also how ScrieCamp
            // writes them.
            for (rapidjson::SizeType i = 0; i < 12; ++i) m.tmx[i] = RealLa(v, i);
            break;
        }
        case Fel::Poligon: {
            auto& p = La<API_Polygon>(e, c.loc);
            // Replaces the three counts together, so the object in the file should give all of
            // them and not just the one that differs. The points themselves come from "poligon".
            p = API_Polygon{Intreg(v, "nCoords"), Intreg(v, "nSubPolys"), Intreg(v, "nArcs")};
            break;
        }
    }
}

void CitestePoligon(Element& el, const Value& v) {
    // Index 0 is a filler, as the host's polygons count their points from 1. Assigning instead of
    // appending also drops anything the vector held before.
    el.coords.assign(1, API_Coord{0, 0});
    for (const auto& p : Lista(v, "puncte")) el.coords.push_back(Punct(p));
    // Number of real points, with the filler taken off: 5 points in the file make 6 entries and n
    // = 5.
    const Int32 n = static_cast<Int32>(el.coords.size()) - 1;
    // The ends start with a 0 as well, so contour i runs from pends[i-1] + 1 to pends[i]. With
    // "capete" [5, 10] the vector is {0, 5, 10}: the first contour is points 1 to 5, the second 6
    // to 10.
    el.pends.assign(1, 0);
    if (const Value* capete = Tablou(v, "capete")) {
        for (const auto& c : capete->GetArray())
            if (c.IsInt()) el.pends.push_back(c.GetInt());
    } else {
        // Without "capete" all points form a single contour: 5 points give {0, 5} and therefore
        // one subpolygon.
        el.pends.push_back(n);
    }
    el.arce.clear();
    // An arc is [begin index, end index, angle], with indices in the numbering from 1 used above.
    // There is no filler here, and entries that do not have exactly three values are skipped.
    for (const auto& a : Lista(v, "arce"))
        if (a.IsArray() && a.Size() == 3)
            el.arce.push_back(API_PolyArc{Trunchiat<Int32>(RealLa(a, 0)), Trunchiat<Int32>(RealLa(a, 1)), RealLa(a, 2)});
    // The record's counts follow the polygon unless the file gives its own.
    for (const auto& c : Campuri(el.Tip()))
        if (c.fel == Fel::Poligon)
            La<API_Polygon>(el.rec, c.loc) =
                API_Polygon{n, static_cast<Int32>(el.pends.size()) - 1, static_cast<Int32>(el.arce.size())};
}

// Uses the same leading filler as polygons. An empty array still gives one entry while a non-array
// gives none, and ScrieLinie uses that difference to tell an empty line from an absent one.
std::vector<API_Coord> Linie(const Value& v) {
    std::vector<API_Coord> r;
    if (!v.IsArray()) return r;
    r.push_back(API_Coord{0, 0});
    for (const auto& p : v.GetArray()) r.push_back(Punct(p));
    return r;
}

// The type of the JSON value decides the type of the variant: 3 becomes an integer, 3.0 a real.
// Null, arrays and objects match no branch and leave r as constructed; CitesteParti filters null
// out before calling.
API_Variant Varianta(const Value& v) {
    API_Variant r;
    if (v.IsBool()) {
        r.type = API_PropertyBooleanValueType;
        r.boolValue = v.GetBool();
    } else if (v.IsInt()) {
        // Tested before IsNumber, which is also true for integers and would turn them all into
        // reals. Integers too large for 32 bits fail IsInt and do end up as reals.
        r.type = API_PropertyIntegerValueType;
        r.intValue = v.GetInt();
    } else if (v.IsNumber()) {
        r.type = API_PropertyRealValueType;
        r.doubleValue = v.GetDouble();
    } else if (v.IsString()) {
        r.type = API_PropertyStringValueType;
        r.uniStringValue = GS::UniString(v.GetString());
    }
    return r;
}

// The points of a linear dimension: [{"pos":[x,y],"valoare":v,"text":"…"}]; a text makes the
// note custom. The record's count follows unless the file gives its own.
void CitestePuncteCota(Element& el, const Value& v) {
    for (const auto& p : v.GetArray()) {
        PunctCota c;
        if (const Value* pos = Membru(p, "pos")) c.rec.pos = Punct(*pos);
        if (const Value* valoare = Membru(p, "valoare")) c.rec.dimVal = Real(*valoare);
        if (const Value* text = Membru(p, "text"); text != nullptr && text->IsString()) {
            c.rec.note.contentType = API_NoteContent_Custom;
            c.text = GS::UniString(text->GetString());
        }
        el.puncteCota.push_back(c);
    }
    // Zero is taken to mean that the file gave no count. This works because CitesteElement fills
    // the record's fields before the parts are read, so a count from the file is already in place
    // here.
    if (!v.Empty() && el.Tip() == API_DimensionID && el.rec.dimension.nDimElem == 0)
        el.rec.dimension.nDimElem = static_cast<Int32>(el.puncteCota.size());
}

// The per-coordinate parts of slabs, roofs and meshes: {"varfuri":[id], "taieturi":[[side type,
// angle]], "materiale_laterale":[[index, given]], "laturi_acoperis":[[levels, slope, overhang,
// kind]] (the first level), "cote":[z], "puncte_nivel":[[x,y,z,id]], "capete_nivel":[end]}.
void CitesteMemoPeColturi(Element& el, const Value& v) {
    // These lists go in and out from index 0 with nothing added or removed, unlike "poligon",
    // where the filler at index 0 is left out of the file.
    for (const auto& x : Lista(v, "varfuri")) el.varfuri.push_back(Trunchiat<UInt32>(Real(x)));
    // Integers in these rows pass through RealLa and Trunchiat because ScrieMemoPeColturi writes
    // mixed rows entirely as doubles; a side type of 2 arrives as 2.0, which an IsInt test would
    // refuse.
    for (const auto& x : Lista(v, "taieturi")) el.taieturi.push_back(API_EdgeTrim{Trunchiat<Int32>(RealLa(x, 0)), RealLa(x, 1)});
    for (const auto& x : Lista(v, "materiale_laterale"))
        el.materialeLaterale.push_back(
            API_OverriddenAttribute{API_AttributeIndex{Trunchiat<Int32>(RealLa(x, 0))}, RealLa(x, 1) != 0});
    for (const auto& x : Lista(v, "laturi_acoperis")) {
        // Zeroed first, since only levels[0] is filled below; the other levels stay zero whatever
        // levelNum says.
        API_RoofEdgeData d{};
        d.levelNum = Trunchiat<Int32>(RealLa(x, 0));
        d.levels[0] =
            API_RoofPlaneLevel{RealLa(x, 1), RealLa(x, 2), static_cast<API_RoofPlaneTypeID>(Trunchiat<Int32>(RealLa(x, 3)))};
        el.laturiAcoperis.push_back(d);
    }
    for (const auto& x : Lista(v, "cote")) el.cotePoligon.push_back(Real(x));
    for (const auto& x : Lista(v, "puncte_nivel"))
        el.puncteNivel.push_back(
            API_MeshLevelCoord{API_Coord3D{RealLa(x, 0), RealLa(x, 1), RealLa(x, 2)}, Trunchiat<UInt32>(RealLa(x, 3))});
    for (const auto& x : Lista(v, "capete_nivel")) el.capeteNivel.push_back(Trunchiat<Int32>(Real(x)));
}

// Needs the type already set and the plain fields already read, because the polygon and dimension
// steps look at both. Lists are appended to, so it is meant for a newly made Element.
void CitesteParti(Element& el, const Value& v) {
    if (const Value* memo = Obiect(v, "memo_colturi")) CitesteMemoPeColturi(el, *memo);
    if (const Value* poligon = Obiect(v, "poligon")) CitestePoligon(el, *poligon);
    // Has to come after CitestePoligon, which sets the counts from the points; in the other order
    // the derived counts would overwrite the ones given in the file.
    for (const auto& c : Campuri(el.Tip()))
        if (const Value* camp = c.fel == Fel::Poligon ? Membru(v, c.nume) : nullptr) CitesteCamp(el.rec, c, *camp);
    for (const auto& p : Lista(v, "parametri")) el.parametri.push_back(CitesteParametru(p));
    for (const auto& s : Lista(v, "segmente"))
        el.segmente.push_back(API_AssemblySegmentData{
            static_cast<API_ModelElemStructureType>(Intreg(s, "structura")), API_AttributeIndex{Intreg(s, "material")},
            API_AttributeIndex{Intreg(s, "profil")}, RealMembru(s, "latime"), RealMembru(s, "inaltime")});
    if (const Value* puncte = Tablou(v, "puncte_cota")) CitestePuncteCota(el, *puncte);
    // Membru rather than Tablou, so a value that is not an array still reaches Linie, which turns
    // it into an empty line.
    if (const Value* linie = Membru(v, "linie_pas")) el.liniePas = Linie(*linie);
    if (const Value* linie = Membru(v, "linia_bazei")) el.liniaBazei = Linie(*linie);
    // Taken only with exactly six numbers; otherwise the box remains unset and ScrieElement leaves
    // the key out.
    if (const Value* c = Tablou(v, "cutie"); c != nullptr && c->Size() == 6)
        el.cutie = API_Box3D{RealLa(*c, 0), RealLa(*c, 1), RealLa(*c, 2), RealLa(*c, 3), RealLa(*c, 4), RealLa(*c, 5)};
    // Stored by name, so if a quantity appears twice the later value replaces the earlier one.
    if (const Value* cantitati = Obiect(v, "cantitati"))
        for (const auto& m : cantitati->GetObject()) el.cantitati[m.name.GetString()] = Real(m.value);
    if (const Value* compozite = Tablou(v, "compozite")) {
        // Created before the loop so that "compozite": [] is remembered as a known, empty list.
        // ScrieElement then writes it back as [], while an absent key stays absent.
        el.compozite.emplace();
        for (const auto& c : compozite->GetArray())
            el.compozite->push_back(
                API_CompositeQuantity{API_AttributeIndex{Intreg(c, "material")}, RealMembru(c, "volum"), RealMembru(c, "arie")});
    }
    // Each entry is a pair of GUIDs in the order ScrieElement writes them; entries of another
    // length are dropped.
    for (const auto& c : Lista(v, "clasificari"))
        if (c.IsArray() && c.Size() == 2) el.clasificari.emplace_back(GuidDin(c[0]), GuidDin(c[1]));
    if (const Value* proprietati = Obiect(v, "proprietati"))
        for (const auto& m : proprietati->GetObject()) {
            // A null keeps the property in the list without a value, which is different from a
            // property that is not listed; the writer turns it into null again.
            std::optional<API_Variant> val;
            if (!m.value.IsNull()) val = Varianta(m.value);
            el.proprietati.emplace_back(GS::Guid(m.name.GetString()).ToAPIGuid(), val);
        }
    if (const Value* relatie = Obiect(v, "relatie"))
        el.relatie = API_WindowRelation{GuidMembru(*relatie, "from"), GuidMembru(*relatie, "to")};
    el.id = GS::UniString(Text(v, "id"));
    // Optional, unlike the id above: an empty string in the file is kept and written back, while
    // an empty id is simply not written.
    if (const Value* text = Membru(v, "text"); text != nullptr && text->IsString()) el.text = GS::UniString(text->GetString());
}

// The key goes out first, so whatever the kind, exactly one JSON value has to follow; an array or
// object counts as one as long as it is closed.
void ScrieCamp(Scriitor& w, const API_Element& e, const Camp& c) {
    w.Key(c.nume);
    switch (c.fel) {
        case Fel::Real:
            w.Double(La<double>(e, c.loc));
            break;
        case Fel::Int32:
            w.Int(La<Int32>(e, c.loc));
            break;
        case Fel::Int16:
            w.Int(La<Int16>(e, c.loc));
            break;
        case Fel::Bool:
            w.Bool(La<bool>(e, c.loc));
            break;
        case Fel::Coord:
            Punct(w, La<API_Coord>(e, c.loc));
            break;
        case Fel::Coord3D: {
            const auto& p = La<API_Coord3D>(e, c.loc);
            w.StartArray();
            w.Double(p.x), w.Double(p.y), w.Double(p.z);
            w.EndArray();
            break;
        }
        case Fel::Guid:
            Sir(w, La<API_Guid>(e, c.loc));
            break;
        case Fel::Atribut:
            w.Int(La<API_AttributeIndex>(e, c.loc).value);
            break;
        case Fel::Text256:
        case Fel::Text32:
            // Passes only the address of the first character, so the string's length comes from
            // the closing zero in the record.
            Sir(w, GS::UniString(&La<GS::uchar_t>(e, c.loc)));
            break;
        case Fel::Matrice:
            w.StartArray();
            for (double x : La<API_Tranmat>(e, c.loc).tmx) w.Double(x);
            w.EndArray();
            break;
        // These counts are written beside the points of "poligon" and win over them on reading.
        // Whoever changes the points in a saved file must therefore change or remove the counts as
        // well.
        case Fel::Poligon: {
            const auto& p = La<API_Polygon>(e, c.loc);
            w.StartObject();
            w.Key("nCoords"), w.Int(p.nCoords);
            w.Key("nSubPolys"), w.Int(p.nSubPolys);
            w.Key("nArcs"), w.Int(p.nArcs);
            w.EndObject();
            break;
        }
    }
}

void ScrieLinie(Scriitor& w, const char* k, const std::vector<API_Coord>& l) {
    // Only a line that was never given is left out. One holding just the filler is written as an
    // empty array, which Linie reads back to the same single entry.
    if (l.empty()) return;
    w.Key(k);
    w.StartArray();
    for (std::size_t i = 1; i < l.size(); ++i) Punct(w, l[i]);
    w.EndArray();
}

// The caller has already written the property's key, so each path must produce a value; types
// other than integer, real and boolean go out as the string.
void ScrieVarianta(Scriitor& w, const API_Variant& v) {
    switch (v.type) {
        case API_PropertyIntegerValueType:
            w.Int(v.intValue);
            break;
        case API_PropertyRealValueType:
            w.Double(v.doubleValue);
            break;
        case API_PropertyBooleanValueType:
            w.Bool(v.boolValue);
            break;
        default:
            Sir(w, v.uniStringValue);
            break;
    }
}

void ScrieMemoPeColturi(Scriitor& w, const Element& e) {
    // Avoids an empty "memo_colturi" object on elements without such parts. A list added to this
    // function must be added to the condition too, or it would be lost when it is the only one
    // filled.
    if (e.varfuri.empty() && e.taieturi.empty() && e.materialeLaterale.empty() && e.laturiAcoperis.empty() &&
        e.cotePoligon.empty() && e.puncteNivel.empty() && e.capeteNivel.empty())
        return;
    // Skips empty lists together with their key, then lets the callback write one value per index.
    auto lista = [&](const char* k, std::size_t n, const std::function<void(std::size_t)>& unul) {
        if (n == 0) return;
        w.Key(k);
        w.StartArray();
        for (std::size_t i = 0; i < n; ++i) unul(i);
        w.EndArray();
    };
    // One row with all its numbers as doubles, even ids and flags. A double holds 32-bit integers
    // exactly, so the reader's truncation restores them unchanged.
    auto sir = [&](std::initializer_list<double> x) {
        w.StartArray();
        for (double d : x) w.Double(d);
        w.EndArray();
    };
    w.Key("memo_colturi");
    w.StartObject();
    lista("varfuri", e.varfuri.size(), [&](std::size_t i) { w.Uint(e.varfuri[i]); });
    lista("taieturi", e.taieturi.size(), [&](std::size_t i) { sir({double(e.taieturi[i].sideType), e.taieturi[i].sideAngle}); });
    lista("materiale_laterale", e.materialeLaterale.size(), [&](std::size_t i) {
        // The flag travels as a number: index 7 with a value set is [7.0, 1.0], and the reader
        // takes anything but 0 as set.
        sir({double(e.materialeLaterale[i].attributeIndex.value), e.materialeLaterale[i].hasValue ? 1.0 : 0.0});
    });
    lista("laturi_acoperis", e.laturiAcoperis.size(), [&](std::size_t i) {
        const API_RoofEdgeData& d = e.laturiAcoperis[i];
        // Only the first level's data goes into the row, matching the single level that the reader
        // fills.
        sir({double(d.levelNum), d.levels[0].angle, d.levels[0].eavesOverhang, double(d.levels[0].planeType)});
    });
    lista("cote", e.cotePoligon.size(), [&](std::size_t i) { w.Double(e.cotePoligon[i]); });
    lista("puncte_nivel", e.puncteNivel.size(), [&](std::size_t i) {
        const API_MeshLevelCoord& p = e.puncteNivel[i];
        sir({p.c.x, p.c.y, p.c.z, double(p.vertexID)});
    });
    lista("capete_nivel", e.capeteNivel.size(), [&](std::size_t i) { w.Int(e.capeteNivel[i]); });
    w.EndObject();
}

}  // namespace

// The form of "valoare" selects the member that is filled: an array goes to valori, a string to
// text, a boolean or number to real. The declared tip is kept as given and not adjusted to the
// value.
Parametru CitesteParametru(const Value& v) {
    Parametru p;
    p.nume = Text(v, "nume");
    p.tip = static_cast<API_AddParID>(Intreg(v, "tip", APIParT_RealNum));
    p.dim1 = Intreg(v, "dim1");
    p.dim2 = Intreg(v, "dim2");
    if (const Value* valoare = Membru(v, "valoare")) {
        const Value& val = *valoare;
        if (val.IsArray()) {
            p.mod = API_ParArray;
            for (const auto& x : val.GetArray()) p.valori.push_back(Real(x));
            // Dimensions left at 0 are filled in as one row: [1, 2, 3] without sizes becomes dim1
            // = 1 and dim2 = 3. Sizes given in the file are kept.
            if (p.dim1 == 0) p.dim1 = 1;
            if (p.dim2 == 0) p.dim2 = static_cast<Int32>(p.valori.size());
        } else if (val.IsString()) {
            p.text = GS::UniString(val.GetString());
        } else if (val.IsBool()) {
            // The boolean becomes 1 or 0 and is later written as a number, so a file does not get
            // its true or false back.
            p.real = val.GetBool() ? 1 : 0;
        } else {
            p.real = Real(val);
        }
    }
    return p;
}

void ScrieParametri(Scriitor& w, const std::vector<Parametru>& lista) {
    w.StartArray();
    for (const auto& p : lista) {
        w.StartObject();
        w.Key("nume"), w.String(p.nume.c_str());
        w.Key("tip"), w.Int(p.tip);
        w.Key("dim1"), w.Int(p.dim1);
        w.Key("dim2"), w.Int(p.dim2);
        w.Key("valoare");
        // Array mode is checked before the type. For single values tip decides, not the member
        // that was filled, so a text parameter needs tip APIParT_CString to be written as text.
        if (p.mod == API_ParArray) {
            w.StartArray();
            for (double x : p.valori) w.Double(x);
            w.EndArray();
        } else if (p.tip == APIParT_CString) {
            Sir(w, p.text);
        } else {
            w.Double(p.real);
        }
        w.EndObject();
    }
    w.EndArray();
}

// The caller owns the result. A null return comes only with an unknown "tip" and sets eroare; on
// success eroare is not touched. Other missing or odd values fall back to defaults instead of
// failing the element.
std::unique_ptr<Element> CitesteElement(const Value& v, std::string& eroare) {
    auto el = std::make_unique<Element>();
    std::string tip = Text(v, "tip");
    const TipElement* t = TipDupaNume(tip);
    if (t == nullptr) {
        eroare = "tip de element necunoscut: " + tip;
        return nullptr;
    }
    API_Elem_Head& h = el->rec.header;
    // Set before anything else is read, since CitesteParti chooses the fields through el.Tip().
    h.type = ElemType(t->tip);
    h.guid = GuidMembru(v, "guid");
    // A missing or null GUID is replaced by a new one, so such an element gets a different
    // identity on each load until the file is saved with it.
    if (h.guid == APINULLGuid) h.guid = GS::Guid::Generate().ToAPIGuid();
    h.floorInd = static_cast<Int16>(Intreg(v, "etaj"));
    // Without "strat" the element goes on layer 1, and without "renovare" below it counts as new.
    h.layer = API_AttributeIndex{Intreg(v, "strat", 1)};
    h.renovationStatus = static_cast<API_RenovationStatusType>(Intreg(v, "renovare", API_NewStatus));
    h.drwIndex = static_cast<Int8>(Intreg(v, "ordine"));
    h.hotlinkGuid = GuidMembru(v, "modul");  // placed by a hotlinked module
    // The owner is not in the text type's table and has a key of its own, so it is set by hand and
    // only for this type, whose part of the record is the one in use.
    if (t->tip == API_TextID) el->rec.text.owner = GuidMembru(v, "proprietar");
    // Polygon counts are held back for CitesteParti, where they must follow the points. Field keys
    // sit in the same object as "tip", "guid" or "id", so a new row must not have a member with
    // one of those names.
    for (const auto& c : Campuri(t->tip))
        if (const Value* camp = c.fel != Fel::Poligon ? Membru(v, c.nume) : nullptr) CitesteCamp(el->rec, c, *camp);
    CitesteParti(*el, v);
    return el;
}

void ScrieElement(Scriitor& w, const Element& e) {
    w.StartObject();
    const TipElement* t = TipDupaId(e.Tip());
    // A type outside the table is written as "?", a name that CitesteElement rejects as unknown
    // when the file is read.
    w.Key("tip"), w.String(t != nullptr ? t->nume : "?");
    w.Key("guid"), Sir(w, e.Guid());
    w.Key("etaj"), w.Int(e.rec.header.floorInd);
    w.Key("strat"), w.Int(e.rec.header.layer.value);
    w.Key("renovare"), w.Int(e.rec.header.renovationStatus);
    // The comma makes key and value one statement under the if, so both are skipped together;
    // splitting it with a semicolon would write the number even when the key is left out. The
    // other unbraced ifs below depend on the same thing.
    if (e.rec.header.drwIndex != 0) w.Key("ordine"), w.Int(e.rec.header.drwIndex);
    for (const auto& c : Campuri(e.Tip())) ScrieCamp(w, e.rec, c);
    // More than one entry means at least one real point, as the first is the filler. The loops
    // below start at 1 to keep the filler and the leading 0 of the ends out of the file, and
    // CitestePoligon puts them back.
    if (e.coords.size() > 1) {
        w.Key("poligon");
        w.StartObject();
        w.Key("puncte");
        w.StartArray();
        for (std::size_t i = 1; i < e.coords.size(); ++i) Punct(w, e.coords[i]);
        w.EndArray();
        w.Key("capete");
        w.StartArray();
        for (std::size_t i = 1; i < e.pends.size(); ++i) w.Int(e.pends[i]);
        w.EndArray();
        w.Key("arce");
        w.StartArray();
        for (const auto& a : e.arce) {
            w.StartArray();
            w.Int(a.begIndex), w.Int(a.endIndex), w.Double(a.arcAngle);
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    }
    if (!e.parametri.empty()) w.Key("parametri"), ScrieParametri(w, e.parametri);
    if (!e.segmente.empty()) {
        w.Key("segmente");
        w.StartArray();
        for (const auto& s : e.segmente) {
            w.StartObject();
            w.Key("structura"), w.Int(s.modelElemStructureType);
            w.Key("material"), w.Int(s.buildingMaterial.value);
            w.Key("profil"), w.Int(s.profileAttr.value);
            // Zero sizes are left out, so a segment without nominal sizes carries only its
            // structure and attributes.
            if (s.nominalWidth != 0) w.Key("latime"), w.Double(s.nominalWidth);
            if (s.nominalHeight != 0) w.Key("inaltime"), w.Double(s.nominalHeight);
            w.EndObject();
        }
        w.EndArray();
    }
    ScrieMemoPeColturi(w, e);
    ScrieLinie(w, "linie_pas", e.liniePas);
    ScrieLinie(w, "linia_bazei", e.liniaBazei);
    if (e.cutie) {
        w.Key("cutie");
        w.StartArray();
        // All minima come first and then all maxima, each as x, y, z; the reader passes the six
        // numbers on by position, so the order has to stay the same on both sides.
        for (double x : {e.cutie->xMin, e.cutie->yMin, e.cutie->zMin, e.cutie->xMax, e.cutie->yMax, e.cutie->zMax}) w.Double(x);
        w.EndArray();
    }
    if (!e.cantitati.empty()) {
        w.Key("cantitati");
        w.StartObject();
        for (const auto& [k, v] : e.cantitati) w.Key(k.c_str()), w.Double(v);
        w.EndObject();
    }
    // Tests whether the list exists, not whether it has entries, unlike the containers around it,
    // where empty and absent are written alike.
    if (e.compozite) {
        w.Key("compozite");
        w.StartArray();
        for (const auto& c : *e.compozite) {
            w.StartObject();
            w.Key("material"), w.Int(c.buildMatIndices.value);
            w.Key("volum"), w.Double(c.volumes);
            w.Key("arie"), w.Double(c.projectedArea);
            w.EndObject();
        }
        w.EndArray();
    }
    if (!e.clasificari.empty()) {
        w.Key("clasificari");
        w.StartArray();
        for (const auto& [s, a] : e.clasificari) {
            w.StartArray();
            Sir(w, s), Sir(w, a);
            w.EndArray();
        }
        w.EndArray();
    }
    if (!e.proprietati.empty()) {
        w.Key("proprietati");
        w.StartObject();
        // The GUID's text serves as the key, and CitesteParti parses it back from there. The
        // entries keep their order in the list.
        for (const auto& [d, v] : e.proprietati) {
            std::string k = GS::Guid(d).ToUniString().ToUtf8();
            w.Key(k.c_str());
            if (v)
                ScrieVarianta(w, *v);
            else
                w.Null();
        }
        w.EndObject();
    }
    if (e.relatie) {
        w.Key("relatie");
        w.StartObject();
        w.Key("from"), Sir(w, e.relatie->fromRoom);
        w.Key("to"), Sir(w, e.relatie->toRoom);
        w.EndObject();
    }
    if (!e.id.IsEmpty()) w.Key("id"), Sir(w, e.id);
    if (e.text) w.Key("text"), Sir(w, *e.text);
    w.EndObject();
}

}  // namespace gazda::fisier
