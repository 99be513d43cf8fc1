// The host's project files (.pln, .tpl, .pla): JSON, read and written whole.
//
// {"format":"gazda","versiune":29,"fel":"proiect","nume":…,"teamwork":…,
//  "etaje":[{"index","nume","cota"}],"etaj_activ":0,
//  "unitati":{"lungime","arie","volum","unghi","zecimale_lungime","zecimale_arie","zecimale_volum","zecimale_unghi"},
//  "atribute":{"<type number>":[{"index","nume","flags",…}]},
//    layers {"grup"}; line types {"tip","scara","perioada","liniute":[[dash,gap]]};
//    fills {"tip","procent","model":[[freq,dir,offset]]}; layer combinations {"activa",
//    "stari":{"<layer index>":[flags,group]}}; pen tables {"pe_model","pe_plansa",
//    "creioane":[[index,[r,g,b],width,"description"]]}; composites {"straturi":[{"material","grosime",
//    "flags","creion"}],"linii":[[line type,pen,flags]]}; surfaces {"transparenta","luciu","culoare":[r,g,b],
//    "textura"}; zone categories {"cod","culoare","stampila":[{"nume","valoare"}]}; profiles
//    {"folosiri":[wall,beam,column,handrail,other],"forma":[[x,y]]}; building materials {"prioritate",
//    "hasura","creion_hasura","creion_fundal","suprafata","lambda","densitate","caldura","energie","carbon",
//    "id","producator","descriere"},
//  "autotexte":[{"eticheta","cheie","valoare","propriu"}],
//  "clasificari":[{"guid","nume","versiune","articole":[{"guid","id","nume","descriere","copii":[…]}]}],
//  "proprietati":[{"guid","nume","tip","toate","clase","grup"}],
//  "grupuri_proprietati":[{"guid","nume","descriere","propriu"}],
//  "favorite":[{"nume","element":{…an element…}}],
//  "suprascrieri":{"grupuri":[{"guid","nume"}],"reguli":[{"guid","nume","grup","criteriu","creion"}],
//                  "combinatii":[{"guid","nume","reguli":[guids]}]},
//  "biblioteca":[{"index","nume","tip","id","parinte","cale","plasabil","sablon","lipsa","a","b","parametri"}],
//  "biblioteci":[{"cale","nume","tip","disponibila"}] (the loaded libraries),
//  "hotlinkuri":[{"guid","sursa","nume","primul_etaj","ultimul_etaj"}],
//  "elemente":[…floor plan elements…], "selectie":[guids],
//  "baze":[{"tip":<database type number>,"guid","nume","ref","titlu","master","elemente":[…],
//           masters and layouts also "hartie":{"latime","inaltime","stanga","sus","dreapta","jos"},
//           "nume_plansa","numar_propriu","date":{…}}]}
// An element of a hotlinked module carries "modul" (the module's GUID); a text "proprietar".
// "baze" holds the databases beside the floor plan (sections, layouts, masters, worksheets, ...),
// in the host's order.
//
// An element is {"tip":"wall"|…,"guid","etaj","strat","renovare", the record's own fields by
// their names ("begC":[x,y], "thickness":…), and the parts kept beside it: "poligon",
// "parametri", "segmente", "linie_pas", "linia_bazei", "cutie", "cantitati", "compozite",
// "clasificari", "proprietati", "relatie", "id", "text", "puncte_cota"}.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Control.hpp"
#include "FisierProiect.hpp"
#include "Model.hpp"
#include "Plansele.hpp"

using namespace gazda;
using rapidjson::Value;

namespace {

enum class Fel { Real, Int32, Int16, Bool, Coord, Guid, Atribut, Text256, Text32, Poligon, Coord3D, Matrice };

struct Camp {
    const char* nume;
    std::size_t loc;
    Fel fel;
};

struct TipElement {
    const char* nume;
    API_ElemTypeID tip;
    std::vector<Camp> campuri;
};

#define CAMP(rec, membru, fel) Camp{#membru, offsetof(API_Element, rec.membru), Fel::fel}

const std::vector<TipElement>& Tipuri() {
    static const std::vector<TipElement> t = {
        {"wall", API_WallID,
         {CAMP(wall, begC, Coord), CAMP(wall, endC, Coord), CAMP(wall, thickness, Real), CAMP(wall, thickness1, Real),
          CAMP(wall, height, Real), CAMP(wall, bottomOffset, Real), CAMP(wall, relativeTopStory, Int16),
          CAMP(wall, modelElemStructureType, Int32), CAMP(wall, buildingMaterial, Atribut), CAMP(wall, composite, Atribut),
          CAMP(wall, profileAttr, Atribut), CAMP(wall, referenceLineLocation, Int32), CAMP(wall, offset, Real),
          CAMP(wall, offsetFromOutside, Real), CAMP(wall, flipped, Bool), CAMP(wall, type, Int32), CAMP(wall, angle, Real),
          CAMP(wall, poly, Poligon)}},
        {"column", API_ColumnID,
         {CAMP(column, origoPos, Coord), CAMP(column, height, Real), CAMP(column, bottomOffset, Real),
          CAMP(column, relativeTopStory, Int16), CAMP(column, nSegments, Int32)}},
        {"beam", API_BeamID,
         {CAMP(beam, begC, Coord), CAMP(beam, endC, Coord), CAMP(beam, level, Real), CAMP(beam, nSegments, Int32)}},
        {"window", API_WindowID,
         {CAMP(window, openingBase.libInd, Int32), CAMP(window, openingBase.width, Real), CAMP(window, openingBase.height, Real),
          CAMP(window, openingBase.reflected, Bool), CAMP(window, openingBase.oSide, Bool), CAMP(window, openingBase.refSide, Bool),
          CAMP(window, owner, Guid), CAMP(window, objLoc, Real), CAMP(window, lower, Real)}},
        {"door", API_DoorID, {}},
        {"skylight", API_SkylightID, {}},
        {"object", API_ObjectID,
         {CAMP(object, libInd, Int32), CAMP(object, pos, Coord), CAMP(object, angle, Real), CAMP(object, xRatio, Real),
          CAMP(object, yRatio, Real), CAMP(object, level, Real), CAMP(object, owner, Guid)}},
        {"lamp", API_LampID, {}},
        {"slab", API_SlabID,
         {CAMP(slab, thickness, Real), CAMP(slab, level, Real), CAMP(slab, modelElemStructureType, Int32),
          CAMP(slab, buildingMaterial, Atribut), CAMP(slab, composite, Atribut), CAMP(slab, poly, Poligon),
          CAMP(slab, useFloorFill, Bool), CAMP(slab, floorFillInd, Atribut)}},
        {"roof", API_RoofID,
         {CAMP(roof, roofClass, Int32), CAMP(roof, level, Real), CAMP(roof, slope, Real), CAMP(roof, thickness, Real), CAMP(roof, modelElemStructureType, Int32),
          CAMP(roof, buildingMaterial, Atribut), CAMP(roof, composite, Atribut), CAMP(roof, poly, Poligon),
          CAMP(roof, baseLineBeg, Coord), CAMP(roof, baseLineEnd, Coord), CAMP(roof, posSign, Int32),
          CAMP(roof, overhangType, Int32), CAMP(roof, eavesOverhang, Real), CAMP(roof, levelNum, Int32),
          CAMP(roof, levelData[0].levelHeight, Real), CAMP(roof, levelData[0].levelAngle, Real),
          CAMP(roof, visibilityCont.showOnHome, Bool), CAMP(roof, visibilityCont.showAllAbove, Bool),
          CAMP(roof, visibilityCont.showRelAbove, Int16), CAMP(roof, visibilityFill.showOnHome, Bool),
          CAMP(roof, visibilityFill.showAllAbove, Bool), CAMP(roof, visibilityFill.showRelAbove, Int16)}},
        {"shell", API_ShellID,
         {CAMP(shell, modelElemStructureType, Int32), CAMP(shell, buildingMaterial, Atribut), CAMP(shell, composite, Atribut),
          CAMP(shell, thickness, Real), CAMP(shell, shapePoly, Poligon), CAMP(shell, begPlaneTilt, Real),
          CAMP(shell, endPlaneTilt, Real), CAMP(shell, begC, Coord3D), CAMP(shell, extrusionVector, Coord3D)}},
        {"zone", API_ZoneID,
         {CAMP(zone, roomName, Text256), CAMP(zone, roomNoStr, Text32), CAMP(zone, manual, Bool), CAMP(zone, catInd, Atribut),
          CAMP(zone, pos, Coord), CAMP(zone, refPos, Coord), CAMP(zone, roomHeight, Real), CAMP(zone, roomBaseLev, Real),
          CAMP(zone, poly, Poligon)}},
        {"hatch", API_HatchID,
         {CAMP(hatch, fillInd, Atribut), CAMP(hatch, fillPen, Int16), CAMP(hatch, contPen, Int16), CAMP(hatch, poly, Poligon)}},
        {"line", API_LineID,
         {CAMP(line, begC, Coord), CAMP(line, endC, Coord), CAMP(line, pen, Int16), CAMP(line, ltypeInd, Atribut)}},
        {"polyline", API_PolyLineID, {CAMP(polyLine, pen, Int16), CAMP(polyLine, ltypeInd, Atribut), CAMP(polyLine, poly, Poligon)}},
        {"arc", API_ArcID,
         {CAMP(arc, origC, Coord), CAMP(arc, r, Real), CAMP(arc, mainAxisDir, Real), CAMP(arc, ratio, Real), CAMP(arc, begAng, Real),
          CAMP(arc, endAng, Real), CAMP(arc, reflected, Bool), CAMP(arc, pen, Int16)}},
        {"circle", API_CircleID, {}},
        {"stair", API_StairID,
         {CAMP(stair, totalHeight, Real), CAMP(stair, flightWidth, Real), CAMP(stair, riserNum, Int32),
          CAMP(stair, riserHeight, Real), CAMP(stair, treadDepth, Real), CAMP(stair, treadDepthLocked, Bool),
          CAMP(stair, treadNum, Int32)}},
        {"railing", API_RailingID, {CAMP(railing, height, Real), CAMP(railing, nVertices, Int32)}},
        {"mesh", API_MeshID,
         {CAMP(mesh, level, Real), CAMP(mesh, poly, Poligon), CAMP(mesh, levelLines.nCoords, Int32),
          CAMP(mesh, levelLines.nSubLines, Int32)}},
        {"hotlink", API_HotlinkID,
         {CAMP(hotlink, type, Int32), CAMP(hotlink, hotlinkNodeGuid, Guid), CAMP(hotlink, transformation, Matrice),
          CAMP(hotlink, adjustLevelDiffs, Bool), CAMP(hotlink, ignoreTopFloorLinks, Bool)}},
        {"dimension", API_DimensionID,
         {CAMP(dimension, refC, Coord), CAMP(dimension, direction, Coord), CAMP(dimension, defStaticDim, Bool),
          CAMP(dimension, nDimElem, Int32)}},
        {"text", API_TextID, {CAMP(text, loc, Coord), CAMP(text, size, Real), CAMP(text, angle, Real), CAMP(text, anchor, Int32)}},
        {"label", API_LabelID,
         {CAMP(label, parent, Guid), CAMP(label, begC, Coord), CAMP(label, midC, Coord), CAMP(label, endC, Coord),
          CAMP(label, createAtDefaultPosition, Bool), CAMP(label, labelClass, Int32), CAMP(label, hasOwnText, Bool)}},
        {"leveldim", API_LevelDimensionID, {CAMP(levelDimension, loc, Coord), CAMP(levelDimension, dimVal, Real)}},
        {"sectelem", API_SectElemID, {}},
        {"picture", API_PictureID, {CAMP(picture, rotAngle, Real), CAMP(picture, colorDepth, Int32), CAMP(picture, anchorPoint, Int32)}},
        {"drawing", API_DrawingID,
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
    for (const auto& t : Tipuri())
        if (n == t.nume) return &t;
    return nullptr;
}
const TipElement* TipDupaId(API_ElemTypeID id) {
    for (const auto& t : Tipuri())
        if (t.tip == id) return &t;
    return nullptr;
}
const std::vector<Camp>& Campuri(API_ElemTypeID id) {
    static const std::vector<Camp> gol;
    switch (id) {
        case API_DoorID:
        case API_SkylightID: return TipDupaId(API_WindowID)->campuri;
        case API_LampID: return TipDupaId(API_ObjectID)->campuri;
        case API_CircleID: return TipDupaId(API_ArcID)->campuri;
        default: break;
    }
    const TipElement* t = TipDupaId(id);
    return t != nullptr ? t->campuri : gol;
}

template <class T>
T& La(API_Element& e, std::size_t loc) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&e) + loc);
}
template <class T>
const T& La(const API_Element& e, std::size_t loc) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&e) + loc);
}

API_Guid GuidDin(const Value& v) { return v.IsString() ? GS::Guid(v.GetString()).ToAPIGuid() : APINULLGuid; }
API_Guid GuidMembru(const Value& o, const char* k) { return o.IsObject() && o.HasMember(k) ? GuidDin(o[k]) : APINULLGuid; }
double Real(const Value& v, double implicit = 0) { return v.IsNumber() ? v.GetDouble() : implicit; }
API_Coord Punct(const Value& v) {
    if (!v.IsArray() || v.Size() < 2) return API_Coord{0, 0};
    return API_Coord{Real(v[0]), Real(v[1])};
}
std::string Text(const Value& o, const char* k) {
    return o.IsObject() && o.HasMember(k) && o[k].IsString() ? std::string(o[k].GetString(), o[k].GetStringLength()) : "";
}
int Intreg(const Value& o, const char* k, int implicit = 0) {
    return o.IsObject() && o.HasMember(k) && o[k].IsInt() ? o[k].GetInt() : implicit;
}
bool Logic(const Value& o, const char* k, bool implicit = false) {
    return o.IsObject() && o.HasMember(k) && o[k].IsBool() ? o[k].GetBool() : implicit;
}

void CitesteCamp(API_Element& e, const Camp& c, const Value& v) {
    switch (c.fel) {
        case Fel::Real: La<double>(e, c.loc) = Real(v); break;
        case Fel::Int32: La<Int32>(e, c.loc) = v.IsInt() ? v.GetInt() : 0; break;
        case Fel::Int16: La<Int16>(e, c.loc) = static_cast<Int16>(v.IsInt() ? v.GetInt() : 0); break;
        case Fel::Bool: La<bool>(e, c.loc) = v.IsBool() && v.GetBool(); break;
        case Fel::Coord: La<API_Coord>(e, c.loc) = Punct(v); break;
        case Fel::Coord3D: {
            API_Coord p = Punct(v);
            La<API_Coord3D>(e, c.loc) = API_Coord3D{p.x, p.y, v.IsArray() && v.Size() >= 3 ? Real(v[2]) : 0};
            break;
        }
        case Fel::Guid: La<API_Guid>(e, c.loc) = GuidDin(v); break;
        case Fel::Atribut: La<API_AttributeIndex>(e, c.loc) = API_AttributeIndex{v.IsInt() ? v.GetInt() : 0}; break;
        case Fel::Text256:
        case Fel::Text32: {
            GS::UniString t(v.IsString() ? v.GetString() : "");
            GS::ucsncpy(&La<GS::uchar_t>(e, c.loc), t.ToUStr(), c.fel == Fel::Text256 ? 255 : 31);
            break;
        }
        case Fel::Matrice: {
            auto& m = La<API_Tranmat>(e, c.loc);
            for (rapidjson::SizeType i = 0; i < 12; ++i) m.tmx[i] = v.IsArray() && i < v.Size() ? Real(v[i]) : 0;
            break;
        }
        case Fel::Poligon: {
            auto& p = La<API_Polygon>(e, c.loc);
            p = API_Polygon{Intreg(v, "nCoords"), Intreg(v, "nSubPolys"), Intreg(v, "nArcs")};
            break;
        }
    }
}

void CitestePoligon(Element& el, const Value& v) {
    el.coords.assign(1, API_Coord{0, 0});
    if (v.HasMember("puncte") && v["puncte"].IsArray())
        for (const auto& p : v["puncte"].GetArray()) el.coords.push_back(Punct(p));
    const Int32 n = static_cast<Int32>(el.coords.size()) - 1;
    el.pends.assign(1, 0);
    if (v.HasMember("capete") && v["capete"].IsArray()) {
        for (const auto& c : v["capete"].GetArray())
            if (c.IsInt()) el.pends.push_back(c.GetInt());
    } else {
        el.pends.push_back(n);
    }
    el.arce.clear();
    if (v.HasMember("arce") && v["arce"].IsArray())
        for (const auto& a : v["arce"].GetArray())
            if (a.IsArray() && a.Size() == 3) el.arce.push_back(API_PolyArc{a[0].GetInt(), a[1].GetInt(), Real(a[2])});
    // The record's counts follow the polygon unless the file gives its own.
    for (const auto& c : Campuri(el.Tip()))
        if (c.fel == Fel::Poligon)
            La<API_Polygon>(el.rec, c.loc) = API_Polygon{n, static_cast<Int32>(el.pends.size()) - 1, static_cast<Int32>(el.arce.size())};
}

std::vector<API_Coord> Linie(const Value& v) {
    std::vector<API_Coord> r;
    if (!v.IsArray()) return r;
    r.push_back(API_Coord{0, 0});
    for (const auto& p : v.GetArray()) r.push_back(Punct(p));
    return r;
}

Parametru CitesteParametru(const Value& v) {
    Parametru p;
    p.nume = Text(v, "nume");
    p.tip = static_cast<API_AddParID>(Intreg(v, "tip", APIParT_RealNum));
    p.dim1 = Intreg(v, "dim1");
    p.dim2 = Intreg(v, "dim2");
    if (v.HasMember("valoare")) {
        const Value& val = v["valoare"];
        if (val.IsArray()) {
            p.mod = API_ParArray;
            for (const auto& x : val.GetArray()) p.valori.push_back(Real(x));
            if (p.dim1 == 0) p.dim1 = 1;
            if (p.dim2 == 0) p.dim2 = static_cast<Int32>(p.valori.size());
        } else if (val.IsString()) {
            p.text = GS::UniString(val.GetString());
        } else if (val.IsBool()) {
            p.real = val.GetBool() ? 1 : 0;
        } else {
            p.real = Real(val);
        }
    }
    return p;
}

API_Variant Varianta(const Value& v) {
    API_Variant r;
    if (v.IsBool()) {
        r.type = API_PropertyBooleanValueType;
        r.boolValue = v.GetBool();
    } else if (v.IsInt()) {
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
        if (p.HasMember("pos")) c.rec.pos = Punct(p["pos"]);
        if (p.HasMember("valoare")) c.rec.dimVal = Real(p["valoare"]);
        if (p.HasMember("text") && p["text"].IsString()) {
            c.rec.note.contentType = API_NoteContent_Custom;
            c.text = GS::UniString(p["text"].GetString());
        }
        el.puncteCota.push_back(c);
    }
    if (!v.GetArray().Empty() && el.Tip() == API_DimensionID && el.rec.dimension.nDimElem == 0)
        el.rec.dimension.nDimElem = static_cast<Int32>(el.puncteCota.size());
}

// The per-coordinate parts of slabs, roofs and meshes: {"varfuri":[id], "taieturi":[[side type,
// angle]], "materiale_laterale":[[index, given]], "laturi_acoperis":[[levels, slope, overhang,
// kind]] (the first level), "cote":[z], "puncte_nivel":[[x,y,z,id]], "capete_nivel":[end]}.
void CitesteMemoPeColturi(Element& el, const Value& v) {
    static const Value gol(rapidjson::kArrayType);
    auto lista = [&](const char* k) { return (v.HasMember(k) && v[k].IsArray() ? v[k] : gol).GetArray(); };
    auto nr = [](const Value& a, rapidjson::SizeType i) { return a.IsArray() && i < a.Size() ? Real(a[i]) : 0.0; };
    for (const auto& x : lista("varfuri")) el.varfuri.push_back(static_cast<UInt32>(Real(x)));
    for (const auto& x : lista("taieturi")) el.taieturi.push_back(API_EdgeTrim{static_cast<Int32>(nr(x, 0)), nr(x, 1)});
    for (const auto& x : lista("materiale_laterale"))
        el.materialeLaterale.push_back(API_OverriddenAttribute{API_AttributeIndex{static_cast<Int32>(nr(x, 0))}, nr(x, 1) != 0});
    for (const auto& x : lista("laturi_acoperis")) {
        API_RoofEdgeData d{};
        d.levelNum = static_cast<Int32>(nr(x, 0));
        d.levels[0] = API_RoofPlaneLevel{nr(x, 1), nr(x, 2), static_cast<API_RoofPlaneTypeID>(nr(x, 3))};
        el.laturiAcoperis.push_back(d);
    }
    for (const auto& x : lista("cote")) el.cotePoligon.push_back(Real(x));
    for (const auto& x : lista("puncte_nivel"))
        el.puncteNivel.push_back(API_MeshLevelCoord{API_Coord3D{nr(x, 0), nr(x, 1), nr(x, 2)}, static_cast<UInt32>(nr(x, 3))});
    for (const auto& x : lista("capete_nivel")) el.capeteNivel.push_back(static_cast<Int32>(Real(x)));
}

void CitesteParti(Element& el, const Value& v) {
    if (v.HasMember("memo_colturi") && v["memo_colturi"].IsObject()) CitesteMemoPeColturi(el, v["memo_colturi"]);
    if (v.HasMember("poligon") && v["poligon"].IsObject()) CitestePoligon(el, v["poligon"]);
    for (const auto& c : Campuri(el.Tip()))
        if (c.fel == Fel::Poligon && v.HasMember(c.nume)) CitesteCamp(el.rec, c, v[c.nume]);
    if (v.HasMember("parametri") && v["parametri"].IsArray())
        for (const auto& p : v["parametri"].GetArray()) el.parametri.push_back(CitesteParametru(p));
    if (v.HasMember("segmente") && v["segmente"].IsArray())
        for (const auto& s : v["segmente"].GetArray())
            el.segmente.push_back(API_AssemblySegmentData{static_cast<API_ModelElemStructureType>(Intreg(s, "structura")),
                                                          API_AttributeIndex{Intreg(s, "material")},
                                                          API_AttributeIndex{Intreg(s, "profil")},
                                                          s.HasMember("latime") ? Real(s["latime"]) : 0,
                                                          s.HasMember("inaltime") ? Real(s["inaltime"]) : 0});
    if (v.HasMember("puncte_cota") && v["puncte_cota"].IsArray()) CitestePuncteCota(el, v["puncte_cota"]);
    if (v.HasMember("linie_pas")) el.liniePas = Linie(v["linie_pas"]);
    if (v.HasMember("linia_bazei")) el.liniaBazei = Linie(v["linia_bazei"]);
    if (v.HasMember("cutie") && v["cutie"].IsArray() && v["cutie"].Size() == 6) {
        const Value& c = v["cutie"];
        el.cutie = API_Box3D{Real(c[0]), Real(c[1]), Real(c[2]), Real(c[3]), Real(c[4]), Real(c[5])};
    }
    if (v.HasMember("cantitati") && v["cantitati"].IsObject())
        for (const auto& m : v["cantitati"].GetObject()) el.cantitati[m.name.GetString()] = Real(m.value);
    if (v.HasMember("compozite") && v["compozite"].IsArray()) {
        el.compozite.emplace();
        for (const auto& c : v["compozite"].GetArray())
            el.compozite->push_back(API_CompositeQuantity{API_AttributeIndex{Intreg(c, "material")},
                                                          c.HasMember("volum") ? Real(c["volum"]) : 0,
                                                          c.HasMember("arie") ? Real(c["arie"]) : 0});
    }
    if (v.HasMember("clasificari") && v["clasificari"].IsArray())
        for (const auto& c : v["clasificari"].GetArray())
            if (c.IsArray() && c.Size() == 2) el.clasificari.emplace_back(GuidDin(c[0]), GuidDin(c[1]));
    if (v.HasMember("proprietati") && v["proprietati"].IsObject())
        for (const auto& m : v["proprietati"].GetObject()) {
            std::optional<API_Variant> val;
            if (!m.value.IsNull()) val = Varianta(m.value);
            el.proprietati.emplace_back(GS::Guid(m.name.GetString()).ToAPIGuid(), val);
        }
    if (v.HasMember("relatie") && v["relatie"].IsObject())
        el.relatie = API_WindowRelation{GuidMembru(v["relatie"], "from"), GuidMembru(v["relatie"], "to")};
    el.id = GS::UniString(Text(v, "id"));
    if (v.HasMember("text") && v["text"].IsString()) el.text = GS::UniString(v["text"].GetString());
}

std::unique_ptr<Element> CitesteElement(const Value& v, std::string& eroare) {
    auto el = std::make_unique<Element>();
    std::string tip = Text(v, "tip");
    const TipElement* t = TipDupaNume(tip);
    if (t == nullptr) {
        eroare = "tip de element necunoscut: " + tip;
        return nullptr;
    }
    API_Elem_Head& h = el->rec.header;
    h.type = ElemType(t->tip);
    h.guid = GuidMembru(v, "guid");
    if (h.guid == APINULLGuid) h.guid = GS::Guid::Generate().ToAPIGuid();
    h.floorInd = static_cast<Int16>(Intreg(v, "etaj"));
    h.layer = API_AttributeIndex{Intreg(v, "strat", 1)};
    h.renovationStatus = static_cast<API_RenovationStatusType>(Intreg(v, "renovare", API_NewStatus));
    h.drwIndex = static_cast<Int8>(Intreg(v, "ordine"));
    h.hotlinkGuid = GuidMembru(v, "modul");  // placed by a hotlinked module
    if (t->tip == API_TextID) el->rec.text.owner = GuidMembru(v, "proprietar");
    for (const auto& c : Campuri(t->tip))
        if (c.fel != Fel::Poligon && v.HasMember(c.nume)) CitesteCamp(el->rec, c, v[c.nume]);
    CitesteParti(*el, v);
    return el;
}

// The parts of layers, line types, fills, layer combinations and pen tables.
void CitesteDefinitii(API_AttrTypeID tip, const Value& v, Atribut& a) {
    auto lista = [&](const char* k) -> const Value* { return v.HasMember(k) && v[k].IsArray() ? &v[k] : nullptr; };
    auto nr = [](const Value& arr, rapidjson::SizeType i) { return i < arr.Size() ? Real(arr[i]) : 0; };
    if (tip == API_LayerID) a.rec.layer.conClassId = Intreg(v, "grup", 1);
    if (tip == API_LinetypeID) {
        a.rec.linetype.type = Intreg(v, "tip");
        a.rec.linetype.defineScale = v.HasMember("scara") ? Real(v["scara"], 1) : 1;
        a.rec.linetype.period = v.HasMember("perioada") ? Real(v["perioada"]) : 0;
        if (const Value* l = lista("liniute"))
            for (const auto& d : l->GetArray()) a.liniute.push_back(API_DashItems{nr(d, 0), nr(d, 1)});
        a.rec.linetype.nItems = static_cast<Int32>(a.liniute.size());
    }
    if (tip == API_FilltypeID) {
        a.rec.filltype.subType = Intreg(v, "tip");
        a.rec.filltype.percentFill = Logic(v, "procent") ? 1 : 0;
        if (const Value* l = lista("model"))
            for (const auto& m : l->GetArray()) a.model.push_back(API_FillLine{nr(m, 0), nr(m, 1), nr(m, 2), {}, 0, 0});
    }
    if (tip == API_LayerCombID) {
        a.rec.layerComb.inEffect = Logic(v, "activa");
        if (v.HasMember("stari") && v["stari"].IsObject())
            for (const auto& m : v["stari"].GetObject())
                if (m.value.IsArray())
                    a.stari[std::atoi(m.name.GetString())] = API_LayerStat{static_cast<Int16>(nr(m.value, 0)),
                                                                           static_cast<Int32>(nr(m.value, 1))};
        a.rec.layerComb.lNumb = static_cast<Int32>(a.stari.size());
    }
    if (tip == API_PenTableID) {
        a.rec.penTable.inEffectForModel = Logic(v, "pe_model");
        a.rec.penTable.inEffectForLayout = Logic(v, "pe_plansa");
        if (const Value* l = lista("creioane"))
            for (const auto& c : l->GetArray()) {
                if (!c.IsArray() || c.Size() < 4 || !c[1].IsArray()) continue;
                API_Pen p{};
                p.index = static_cast<Int16>(nr(c, 0));
                p.rgb = API_RGBColor{nr(c[1], 0), nr(c[1], 1), nr(c[1], 2)};
                p.width = nr(c, 2);
                std::string d = c[3].IsString() ? GS::UniString(c[3].GetString()).ToCStr(CC_Default).Text() : "";
                std::snprintf(p.description, sizeof p.description, "%s", d.c_str());
                a.creioane.push_back(p);
            }
    }
}

double RealMembru(const Value& o, const char* k, double implicit = 0) {
    return o.HasMember(k) ? Real(o[k], implicit) : implicit;
}

API_RGBColor Culoare(const Value& o, const char* k) {
    if (!o.HasMember(k) || !o[k].IsArray() || o[k].Size() < 3) return API_RGBColor{0, 0, 0};
    const Value& c = o[k];
    return API_RGBColor{Real(c[0]), Real(c[1]), Real(c[2])};
}

void CopiazaUtf16(GS::uchar_t* dest, std::size_t loc, const std::string& utf8) {
    GS::ucsncpy(dest, GS::UniString(utf8).ToUStr(), loc - 1);
    dest[loc - 1] = 0;
}

// The parts of composites (skin lines), surfaces, zone categories, profiles and building materials.
void CitesteConstructii(API_AttrTypeID tip, const Value& v, Atribut& a) {
    if (tip == API_CompWallID) {
        if (v.HasMember("linii") && v["linii"].IsArray()) {
            for (const auto& l : v["linii"].GetArray())
                if (l.IsArray() && l.Size() >= 3)
                    a.liniiStraturi.push_back(API_CWallLineComponent{API_AttributeIndex{static_cast<Int32>(Real(l[0]))},
                                                                     static_cast<Int16>(Real(l[1])), static_cast<Int16>(Real(l[2]))});
        } else if (!a.straturi.empty()) {
            a.liniiStraturi.assign(a.straturi.size() + 1, API_CWallLineComponent{API_AttributeIndex{1}, 1, 0});
        }
    }
    if (tip == API_MaterialID) {
        a.rec.material.transpPc = Intreg(v, "transparenta");
        a.rec.material.shine = Intreg(v, "luciu");
        a.rec.material.surfaceRGB = Culoare(v, "culoare");
        CopiazaUtf16(a.rec.material.texName, std::size(a.rec.material.texName), Text(v, "textura"));
    }
    if (tip == API_ZoneCatID) {
        CopiazaUtf16(a.rec.zoneCat.catCode, std::size(a.rec.zoneCat.catCode), Text(v, "cod"));
        a.rec.zoneCat.rgb = Culoare(v, "culoare");
        if (v.HasMember("stampila") && v["stampila"].IsArray())
            for (const auto& p : v["stampila"].GetArray()) {
                API_AddParType par{};
                std::snprintf(par.name, sizeof par.name, "%s", Text(p, "nume").c_str());
                par.typeID = APIParT_RealNum;
                par.value.real = RealMembru(p, "valoare");
                a.stampila.push_back(par);
            }
    }
    if (tip == API_ProfileID) {
        bool* f[] = {&a.rec.profile.wallType, &a.rec.profile.beamType, &a.rec.profile.coluType, &a.rec.profile.handrailType,
                     &a.rec.profile.otherGDLObjectType};
        if (v.HasMember("folosiri") && v["folosiri"].IsArray())
            for (rapidjson::SizeType i = 0; i < v["folosiri"].Size() && i < 5; ++i) *f[i] = v["folosiri"][i].IsTrue();
        if (v.HasMember("forma") && v["forma"].IsArray())
            for (const auto& p : v["forma"].GetArray()) a.forma.push_back(Punct(p));
    }
    if (tip == API_BuildingMaterialID) {
        API_BuildingMaterialType& m = a.rec.buildingMaterial;
        m.connPriority = Intreg(v, "prioritate");
        m.cutFill = API_AttributeIndex{Intreg(v, "hasura", 1)};
        m.cutFillPen = static_cast<Int16>(Intreg(v, "creion_hasura", 1));
        m.cutFillBackgroundPen = static_cast<Int16>(Intreg(v, "creion_fundal", -1));
        m.cutMaterial = API_AttributeIndex{Intreg(v, "suprafata", 1)};
        m.thermalConductivity = RealMembru(v, "lambda");
        m.density = RealMembru(v, "densitate");
        m.heatCapacity = RealMembru(v, "caldura");
        m.embodiedEnergy = RealMembru(v, "energie");
        m.embodiedCarbon = RealMembru(v, "carbon");
    }
}

Atribut CitesteAtribut(API_AttrTypeID tip, const Value& v) {
    Atribut a;
    a.rec.header.typeID = tip;
    a.rec.header.index = API_AttributeIndex{Intreg(v, "index")};
    a.rec.header.guid = GuidMembru(v, "guid");
    a.rec.header.flags = static_cast<Int16>(Intreg(v, "flags"));
    a.nume = GS::UniString(Text(v, "nume"));
    if (tip == API_CompWallID && v.HasMember("straturi") && v["straturi"].IsArray()) {
        double total = 0;
        for (const auto& s : v["straturi"].GetArray()) {
            API_CWallComponent c{API_AttributeIndex{Intreg(s, "material")}, static_cast<Int16>(Intreg(s, "creion", 1)),
                                 static_cast<Int16>(Intreg(s, "flags")), s.HasMember("grosime") ? Real(s["grosime"]) : 0};
            total += c.fillThick;
            a.straturi.push_back(c);
        }
        a.rec.compWall.nComps = static_cast<Int16>(a.straturi.size());
        a.rec.compWall.totalThick = total;
        a.rec.compWall.useFlags = static_cast<Int16>(Intreg(v, "folosire", 15));
    }
    CitesteDefinitii(tip, v, a);
    CitesteConstructii(tip, v, a);
    if (tip == API_BuildingMaterialID) {
        a.id = GS::UniString(Text(v, "id"));
        a.producator = GS::UniString(Text(v, "producator"));
        a.descriere = GS::UniString(Text(v, "descriere"));
    }
    return a;
}

void CitesteArticole(const Value& lista, const API_Guid& sistem, const API_Guid& parinte) {
    if (!lista.IsArray()) return;
    for (const auto& a : lista.GetArray()) {
        ArticolClasificare art;
        art.item.guid = GuidMembru(a, "guid");
        if (art.item.guid == APINULLGuid) art.item.guid = GS::Guid::Generate().ToAPIGuid();
        art.item.id = GS::UniString(Text(a, "id"));
        art.item.name = GS::UniString(Text(a, "nume"));
        art.item.description = GS::UniString(Text(a, "descriere"));
        art.sistem = sistem;
        art.parinte = parinte;
        P().articole.push_back(art);
        if (a.HasMember("copii")) CitesteArticole(a["copii"], sistem, art.item.guid);
    }
}

API_VariantType TipProprietate(const std::string& t) {
    if (t == "int") return API_PropertyIntegerValueType;
    if (t == "real") return API_PropertyRealValueType;
    if (t == "bool") return API_PropertyBooleanValueType;
    return API_PropertyStringValueType;
}

// Property groups, favourites and graphic overrides.
std::string CitesteNumite(const Value& d) {
    Proiect& p = P();
    if (d.HasMember("grupuri_proprietati") && d["grupuri_proprietati"].IsArray())
        for (const auto& g : d["grupuri_proprietati"].GetArray())
            p.grupuriProprietati.push_back(API_PropertyGroup{
                Logic(g, "propriu", true) ? API_PropertyCustomGroupType : API_PropertyStaticBuiltInGroupType, GuidMembru(g, "guid"),
                GS::UniString(Text(g, "nume")), GS::UniString(Text(g, "descriere"))});
    if (d.HasMember("favorite") && d["favorite"].IsArray())
        for (const auto& f : d["favorite"].GetArray()) {
            std::string eroare;
            auto el = f.HasMember("element") ? CitesteElement(f["element"], eroare) : nullptr;
            if (!el) return "favorita fara element: " + eroare;
            el->rec.header.guid = APINULLGuid;
            p.favorite.push_back(Favorita{GS::UniString(Text(f, "nume")), *el});
        }
    if (!d.HasMember("suprascrieri") || !d["suprascrieri"].IsObject()) return {};
    const Value& s = d["suprascrieri"];
    static const Value gol(rapidjson::kArrayType);
    auto lista = [&](const char* k) { return (s.HasMember(k) && s[k].IsArray() ? s[k] : gol).GetArray(); };
    for (const auto& g : lista("grupuri")) p.grupuriDeReguli.push_back(API_OverrideRuleGroup{GuidMembru(g, "guid"), GS::UniString(Text(g, "nume"))});
    for (const auto& r : lista("reguli")) {
        RegulaSuprascriere x;
        x.rec.guid = GuidMembru(r, "guid");
        x.rec.name = GS::UniString(Text(r, "nume"));
        x.rec.criterionXML = GS::UniString(Text(r, "criteriu"));
        x.rec.style.lineMarkerTextPenIndex = static_cast<Int16>(Intreg(r, "creion", -1));
        x.grup = GuidMembru(r, "grup");
        p.reguli.push_back(x);
    }
    for (const auto& c : lista("combinatii")) {
        CombinatieSuprascriere x;
        x.rec.guid = GuidMembru(c, "guid");
        x.rec.name = GS::UniString(Text(c, "nume"));
        if (c.HasMember("reguli") && c["reguli"].IsArray())
            for (const auto& g : c["reguli"].GetArray()) x.reguli.push_back(GuidDin(g));
        p.combinatii.push_back(x);
    }
    return {};
}

std::string CitesteTot(const Value& d) {
    std::string eroare;
    Proiect& p = P();
    p.nume = GS::UniString(Text(d, "nume"));
    p.teamwork = Logic(d, "teamwork");
    p.versiune = Intreg(d, "versiune", 29);
    if (d.HasMember("etaje") && d["etaje"].IsArray() && d["etaje"].Size() > 0) {
        p.etaje.clear();
        for (const auto& e : d["etaje"].GetArray())
            p.etaje.push_back(Etaj{static_cast<Int16>(Intreg(e, "index")), GS::UniString(Text(e, "nume")),
                                   e.HasMember("cota") ? Real(e["cota"]) : 0, true});
    }
    p.etajActiv = static_cast<Int16>(Intreg(d, "etaj_activ"));
    if (d.HasMember("unitati") && d["unitati"].IsObject()) {
        const Value& u = d["unitati"];
        API_WorkingUnitPrefs& w = p.unitati;
        w.lengthUnit = static_cast<API_LengthTypeID>(Intreg(u, "lungime", w.lengthUnit));
        w.areaUnit = static_cast<API_AreaTypeID>(Intreg(u, "arie", w.areaUnit));
        w.volumeUnit = static_cast<API_VolumeTypeID>(Intreg(u, "volum", w.volumeUnit));
        w.angleUnit = static_cast<API_AngleTypeID>(Intreg(u, "unghi", w.angleUnit));
        w.lenDecimals = static_cast<Int16>(Intreg(u, "zecimale_lungime", w.lenDecimals));
        w.areaDecimals = static_cast<Int16>(Intreg(u, "zecimale_arie", w.areaDecimals));
        w.volumeDecimals = static_cast<Int16>(Intreg(u, "zecimale_volum", w.volumeDecimals));
        w.angleDecimals = static_cast<Int16>(Intreg(u, "zecimale_unghi", w.angleDecimals));
    }
    if (d.HasMember("atribute") && d["atribute"].IsObject())
        for (const auto& m : d["atribute"].GetObject()) {
            auto tip = static_cast<API_AttrTypeID>(std::atoi(m.name.GetString()));
            if (!m.value.IsArray()) continue;
            auto& lista = p.atribute[tip];
            for (const auto& a : m.value.GetArray()) {
                Atribut at = CitesteAtribut(tip, a);
                if (tip == API_LayerID && at.rec.header.index == APIApplicationLayerAttributeIndex) continue;
                lista.push_back(at);
            }
        }
    if (d.HasMember("autotexte") && d["autotexte"].IsArray())
        for (const auto& a : d["autotexte"].GetArray())
            p.autotexte.push_back(AutoText{GS::UniString(Text(a, "eticheta")), GS::UniString(Text(a, "cheie")),
                                           GS::UniString(Text(a, "valoare")), Logic(a, "propriu"), Logic(a, "rezervat")});
    if (d.HasMember("clasificari") && d["clasificari"].IsArray())
        for (const auto& s : d["clasificari"].GetArray()) {
            API_ClassificationSystem sys;
            sys.guid = GuidMembru(s, "guid");
            if (sys.guid == APINULLGuid) sys.guid = GS::Guid::Generate().ToAPIGuid();
            sys.name = GS::UniString(Text(s, "nume"));
            sys.editionVersion = GS::UniString(Text(s, "versiune"));
            p.sisteme.push_back(sys);
            if (s.HasMember("articole")) CitesteArticole(s["articole"], sys.guid, APINULLGuid);
        }
    if (d.HasMember("proprietati") && d["proprietati"].IsArray())
        for (const auto& pr : d["proprietati"].GetArray()) {
            DefinitieProprietate def;
            def.def.guid = GuidMembru(pr, "guid");
            def.def.name = GS::UniString(Text(pr, "nume"));
            def.def.valueType = TipProprietate(Text(pr, "tip"));
            def.pentruToate = Logic(pr, "toate", true);
            def.def.groupGuid = GuidMembru(pr, "grup");
            if (pr.HasMember("clase") && pr["clase"].IsArray())
                for (const auto& c : pr["clase"].GetArray()) def.def.availability.Push(GuidDin(c));
            p.proprietati.push_back(def);
        }
    if (std::string err = CitesteNumite(d); !err.empty()) return err;
    if (d.HasMember("biblioteca") && d["biblioteca"].IsArray())
        for (const auto& b : d["biblioteca"].GetArray()) {
            PiesaBiblioteca piesa;
            piesa.rec.index = Intreg(b, "index");
            piesa.rec.typeID = static_cast<API_LibTypeID>(Intreg(b, "tip", APILib_ObjectID));
            std::strncpy(piesa.rec.ownUnID, Text(b, "id").c_str(), sizeof piesa.rec.ownUnID - 1);
            std::strncpy(piesa.rec.parentUnID, Text(b, "parinte").c_str(), sizeof piesa.rec.parentUnID - 1);
            piesa.rec.isPlaceable = Logic(b, "plasabil", true);
            piesa.rec.isTemplate = Logic(b, "sablon");
            piesa.rec.missingDef = Logic(b, "lipsa");
            piesa.nume = GS::UniString(Text(b, "nume"));
            piesa.cale = GS::UniString(Text(b, "cale"));
            piesa.a = b.HasMember("a") ? Real(b["a"]) : 0;
            piesa.b = b.HasMember("b") ? Real(b["b"]) : 0;
            if (b.HasMember("parametri") && b["parametri"].IsArray())
                for (const auto& pa : b["parametri"].GetArray()) piesa.parametri.push_back(CitesteParametru(pa));
            p.biblioteca.push_back(piesa);
        }
    if (d.HasMember("biblioteci") && d["biblioteci"].IsArray())
        for (const auto& b : d["biblioteci"].GetArray()) {
            API_LibraryInfo l;
            l.location = IO::Location(GS::UniString(Text(b, "cale")));
            l.name = GS::UniString(Text(b, "nume"));
            l.libraryType = static_cast<API_LibraryTypeID>(Intreg(b, "tip", API_LocalLibrary));
            l.available = Logic(b, "disponibila", true);
            p.biblioteci.push_back(l);
        }
    if (d.HasMember("hotlinkuri") && d["hotlinkuri"].IsArray())
        for (const auto& h : d["hotlinkuri"].GetArray())
            p.hotlinkuri.push_back(NodHotlink{GuidMembru(h, "guid"), GS::UniString(Text(h, "sursa")), GS::UniString(Text(h, "nume")),
                                              static_cast<Int16>(Intreg(h, "primul_etaj")), static_cast<Int16>(Intreg(h, "ultimul_etaj"))});
    if (d.HasMember("elemente") && d["elemente"].IsArray()) {
        Baza& plan = *p.baze.front();
        plan.elemente.reserve(d["elemente"].Size());
        for (const auto& e : d["elemente"].GetArray()) {
            auto el = CitesteElement(e, eroare);
            if (!el) return eroare;
            plan.elemente.push_back(std::move(el));
        }
    }
    if (d.HasMember("baze") && d["baze"].IsArray())
        for (const auto& b : d["baze"].GetArray()) {
            auto baza = std::make_unique<Baza>();
            baza->tip = static_cast<API_DatabaseTypeID>(Intreg(b, "tip", APIWind_LayoutID));
            baza->id = GuidMembru(b, "guid");
            baza->nume = GS::UniString(Text(b, "nume"));
            baza->ref = GS::UniString(Text(b, "ref"));
            baza->titlu = GS::UniString(Text(b, "titlu"));
            baza->master = GuidMembru(b, "master");
            CitesteSetariPlansa(b, baza->plansa);
            if (baza->tip == APIWind_FloorPlanID || baza->tip == APIWind_3DModelID || baza->id == APINULLGuid)
                return "o baza are nevoie de un tip diferit de planul etajelor si de un guid";
            if (b.HasMember("elemente") && b["elemente"].IsArray())
                for (const auto& e : b["elemente"].GetArray()) {
                    auto el = CitesteElement(e, eroare);
                    if (!el) return eroare;
                    baza->elemente.push_back(std::move(el));
                }
            p.baze.push_back(std::move(baza));
        }
    ReconstruiesteIndexul();
    if (d.HasMember("selectie") && d["selectie"].IsArray())
        for (const auto& g : d["selectie"].GetArray()) p.selectie.push_back(API_Neig{APINeig_Elem, GuidDin(g), 0});
    return {};
}

// ---- writing ----

using Scriitor = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void Sir(Scriitor& w, const GS::UniString& s) {
    std::string t = s.ToUtf8();
    w.String(t.c_str(), static_cast<rapidjson::SizeType>(t.size()));
}
void Sir(Scriitor& w, const API_Guid& g) { Sir(w, GS::Guid(g).ToUniString()); }
void Punct(Scriitor& w, const API_Coord& c) {
    w.StartArray();
    w.Double(c.x);
    w.Double(c.y);
    w.EndArray();
}

void ScrieCamp(Scriitor& w, const API_Element& e, const Camp& c) {
    w.Key(c.nume);
    switch (c.fel) {
        case Fel::Real: w.Double(La<double>(e, c.loc)); break;
        case Fel::Int32: w.Int(La<Int32>(e, c.loc)); break;
        case Fel::Int16: w.Int(La<Int16>(e, c.loc)); break;
        case Fel::Bool: w.Bool(La<bool>(e, c.loc)); break;
        case Fel::Coord: Punct(w, La<API_Coord>(e, c.loc)); break;
        case Fel::Coord3D: {
            const auto& p = La<API_Coord3D>(e, c.loc);
            w.StartArray();
            w.Double(p.x), w.Double(p.y), w.Double(p.z);
            w.EndArray();
            break;
        }
        case Fel::Guid: Sir(w, La<API_Guid>(e, c.loc)); break;
        case Fel::Atribut: w.Int(La<API_AttributeIndex>(e, c.loc).value); break;
        case Fel::Text256:
        case Fel::Text32: Sir(w, GS::UniString(&La<GS::uchar_t>(e, c.loc))); break;
        case Fel::Matrice:
            w.StartArray();
            for (double x : La<API_Tranmat>(e, c.loc).tmx) w.Double(x);
            w.EndArray();
            break;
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
    if (l.empty()) return;
    w.Key(k);
    w.StartArray();
    for (std::size_t i = 1; i < l.size(); ++i) Punct(w, l[i]);
    w.EndArray();
}

void ScrieVarianta(Scriitor& w, const API_Variant& v) {
    switch (v.type) {
        case API_PropertyIntegerValueType: w.Int(v.intValue); break;
        case API_PropertyRealValueType: w.Double(v.doubleValue); break;
        case API_PropertyBooleanValueType: w.Bool(v.boolValue); break;
        default: Sir(w, v.uniStringValue); break;
    }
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

void ScrieMemoPeColturi(Scriitor& w, const Element& e) {
    if (e.varfuri.empty() && e.taieturi.empty() && e.materialeLaterale.empty() && e.laturiAcoperis.empty() &&
        e.cotePoligon.empty() && e.puncteNivel.empty() && e.capeteNivel.empty())
        return;
    auto lista = [&](const char* k, std::size_t n, const std::function<void(std::size_t)>& unul) {
        if (n == 0) return;
        w.Key(k);
        w.StartArray();
        for (std::size_t i = 0; i < n; ++i) unul(i);
        w.EndArray();
    };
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
        sir({double(e.materialeLaterale[i].attributeIndex.value), e.materialeLaterale[i].hasValue ? 1.0 : 0.0});
    });
    lista("laturi_acoperis", e.laturiAcoperis.size(), [&](std::size_t i) {
        const API_RoofEdgeData& d = e.laturiAcoperis[i];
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

void ScrieElement(Scriitor& w, const Element& e) {
    w.StartObject();
    const TipElement* t = TipDupaId(e.Tip());
    w.Key("tip"), w.String(t != nullptr ? t->nume : "?");
    w.Key("guid"), Sir(w, e.Guid());
    w.Key("etaj"), w.Int(e.rec.header.floorInd);
    w.Key("strat"), w.Int(e.rec.header.layer.value);
    w.Key("renovare"), w.Int(e.rec.header.renovationStatus);
    if (e.rec.header.drwIndex != 0) w.Key("ordine"), w.Int(e.rec.header.drwIndex);
    for (const auto& c : Campuri(e.Tip())) ScrieCamp(w, e.rec, c);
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
        for (double x : {e.cutie->xMin, e.cutie->yMin, e.cutie->zMin, e.cutie->xMax, e.cutie->yMax, e.cutie->zMax}) w.Double(x);
        w.EndArray();
    }
    if (!e.cantitati.empty()) {
        w.Key("cantitati");
        w.StartObject();
        for (const auto& [k, v] : e.cantitati) w.Key(k.c_str()), w.Double(v);
        w.EndObject();
    }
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
        for (const auto& [d, v] : e.proprietati) {
            std::string k = GS::Guid(d).ToUniString().ToUtf8();
            w.Key(k.c_str());
            if (v) ScrieVarianta(w, *v);
            else w.Null();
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

void ScrieArticole(Scriitor& w, const API_Guid& sistem, const API_Guid& parinte) {
    w.StartArray();
    for (const auto& a : P().articole) {
        if (a.sistem != sistem || a.parinte != parinte) continue;
        w.StartObject();
        w.Key("guid"), Sir(w, a.item.guid);
        w.Key("id"), Sir(w, a.item.id);
        w.Key("nume"), Sir(w, a.item.name);
        w.Key("descriere"), Sir(w, a.item.description);
        w.Key("copii"), ScrieArticole(w, sistem, a.item.guid);
        w.EndObject();
    }
    w.EndArray();
}

void ScrieDefinitii(Scriitor& w, const Atribut& a) {
    switch (a.rec.header.typeID) {
        case API_LayerID: w.Key("grup"), w.Int(a.rec.layer.conClassId); break;
        case API_LinetypeID:
            w.Key("tip"), w.Int(a.rec.linetype.type);
            w.Key("scara"), w.Double(a.rec.linetype.defineScale);
            w.Key("perioada"), w.Double(a.rec.linetype.period);
            w.Key("liniute"), w.StartArray();
            for (const auto& d : a.liniute) w.StartArray(), w.Double(d.dash), w.Double(d.gap), w.EndArray();
            w.EndArray();
            break;
        case API_FilltypeID:
            w.Key("tip"), w.Int(a.rec.filltype.subType);
            w.Key("procent"), w.Bool(a.rec.filltype.percentFill != 0);
            w.Key("model"), w.StartArray();
            for (const auto& m : a.model) w.StartArray(), w.Double(m.lFreq), w.Double(m.lDir), w.Double(m.lOffsetLine), w.EndArray();
            w.EndArray();
            break;
        case API_LayerCombID:
            w.Key("activa"), w.Bool(a.rec.layerComb.inEffect);
            w.Key("stari"), w.StartObject();
            for (const auto& [strat, stare] : a.stari) {
                std::string k = std::to_string(strat);
                w.Key(k.c_str()), w.StartArray(), w.Int(stare.lFlags), w.Int(stare.conClassId), w.EndArray();
            }
            w.EndObject();
            break;
        case API_PenTableID:
            w.Key("pe_model"), w.Bool(a.rec.penTable.inEffectForModel);
            w.Key("pe_plansa"), w.Bool(a.rec.penTable.inEffectForLayout);
            w.Key("creioane"), w.StartArray();
            for (const auto& p : a.creioane) {
                w.StartArray(), w.Int(p.index);
                w.StartArray(), w.Double(p.rgb.f_red), w.Double(p.rgb.f_green), w.Double(p.rgb.f_blue), w.EndArray();
                w.Double(p.width);
                Sir(w, GS::UniString(std::string(p.description, strnlen(p.description, sizeof p.description)), CC_Default));
                w.EndArray();
            }
            w.EndArray();
            break;
        default: break;
    }
}

void Culoare(Scriitor& w, const char* k, const API_RGBColor& c) {
    w.Key(k), w.StartArray(), w.Double(c.f_red), w.Double(c.f_green), w.Double(c.f_blue), w.EndArray();
}

void ScrieConstructii(Scriitor& w, const Atribut& a) {
    switch (a.rec.header.typeID) {
        case API_CompWallID:
            w.Key("linii"), w.StartArray();
            for (const auto& l : a.liniiStraturi) w.StartArray(), w.Int(l.ltypeInd.value), w.Int(l.linePen), w.Int(l.flagBits), w.EndArray();
            w.EndArray();
            break;
        case API_MaterialID:
            w.Key("transparenta"), w.Int(a.rec.material.transpPc);
            w.Key("luciu"), w.Int(a.rec.material.shine);
            Culoare(w, "culoare", a.rec.material.surfaceRGB);
            w.Key("textura"), Sir(w, GS::UniString(a.rec.material.texName));
            break;
        case API_ZoneCatID:
            w.Key("cod"), Sir(w, GS::UniString(a.rec.zoneCat.catCode));
            Culoare(w, "culoare", a.rec.zoneCat.rgb);
            w.Key("stampila"), w.StartArray();
            for (const auto& p : a.stampila) w.StartObject(), w.Key("nume"), w.String(p.name), w.Key("valoare"), w.Double(p.value.real), w.EndObject();
            w.EndArray();
            break;
        case API_ProfileID: {
            const API_ProfileAttrType& f = a.rec.profile;
            w.Key("folosiri"), w.StartArray();
            for (bool b : {f.wallType, f.beamType, f.coluType, f.handrailType, f.otherGDLObjectType}) w.Bool(b);
            w.EndArray();
            w.Key("forma"), w.StartArray();
            for (const auto& p : a.forma) Punct(w, p);
            w.EndArray();
            break;
        }
        case API_BuildingMaterialID: {
            const API_BuildingMaterialType& m = a.rec.buildingMaterial;
            w.Key("prioritate"), w.Int(m.connPriority);
            w.Key("hasura"), w.Int(m.cutFill.value);
            w.Key("creion_hasura"), w.Int(m.cutFillPen);
            w.Key("creion_fundal"), w.Int(m.cutFillBackgroundPen);
            w.Key("suprafata"), w.Int(m.cutMaterial.value);
            w.Key("lambda"), w.Double(m.thermalConductivity);
            w.Key("densitate"), w.Double(m.density);
            w.Key("caldura"), w.Double(m.heatCapacity);
            w.Key("energie"), w.Double(m.embodiedEnergy);
            w.Key("carbon"), w.Double(m.embodiedCarbon);
            break;
        }
        default: break;
    }
}

void ScrieAtribute(Scriitor& w) {
    w.Key("atribute");
    w.StartObject();
    for (const auto& [tip, lista] : P().atribute) {
        std::string k = std::to_string(tip);
        w.Key(k.c_str());
        w.StartArray();
        for (const auto& a : lista) {
            if (tip == API_LayerID && a.rec.header.index == APIApplicationLayerAttributeIndex) continue;
            w.StartObject();
            w.Key("index"), w.Int(a.rec.header.index.value);
            w.Key("nume"), Sir(w, a.nume);
            w.Key("flags"), w.Int(a.rec.header.flags);
            if (!a.straturi.empty()) {
                w.Key("straturi");
                w.StartArray();
                for (const auto& s : a.straturi) {
                    w.StartObject();
                    w.Key("material"), w.Int(s.buildingMaterial.value);
                    w.Key("grosime"), w.Double(s.fillThick);
                    w.Key("flags"), w.Int(s.flagBits);
                    w.Key("creion"), w.Int(s.framePen);
                    w.EndObject();
                }
                w.EndArray();
            }
            ScrieDefinitii(w, a);
            ScrieConstructii(w, a);
            if (tip == API_BuildingMaterialID) {
                w.Key("id"), Sir(w, a.id);
                w.Key("producator"), Sir(w, a.producator);
                w.Key("descriere"), Sir(w, a.descriere);
            }
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndObject();
}

void ScrieRest(Scriitor& w) {
    const Proiect& p = P();
    w.Key("autotexte");
    w.StartArray();
    for (const auto& a : p.autotexte) {
        w.StartObject();
        w.Key("eticheta"), Sir(w, a.eticheta);
        w.Key("cheie"), Sir(w, a.cheie);
        w.Key("valoare"), Sir(w, a.valoare);
        w.Key("propriu"), w.Bool(a.propriu);
        w.EndObject();
    }
    w.EndArray();
    w.Key("clasificari");
    w.StartArray();
    for (const auto& s : p.sisteme) {
        w.StartObject();
        w.Key("guid"), Sir(w, s.guid);
        w.Key("nume"), Sir(w, s.name);
        w.Key("versiune"), Sir(w, s.editionVersion);
        w.Key("articole"), ScrieArticole(w, s.guid, APINULLGuid);
        w.EndObject();
    }
    w.EndArray();
    w.Key("proprietati");
    w.StartArray();
    for (const auto& d : p.proprietati) {
        w.StartObject();
        w.Key("guid"), Sir(w, d.def.guid);
        w.Key("nume"), Sir(w, d.def.name);
        const char* tip = d.def.valueType == API_PropertyIntegerValueType ? "int"
                          : d.def.valueType == API_PropertyRealValueType  ? "real"
                          : d.def.valueType == API_PropertyBooleanValueType ? "bool"
                                                                            : "text";
        w.Key("tip"), w.String(tip);
        w.Key("toate"), w.Bool(d.pentruToate);
        if (d.def.groupGuid != APINULLGuid) w.Key("grup"), Sir(w, d.def.groupGuid);
        w.Key("clase");
        w.StartArray();
        for (const auto& c : d.def.availability) Sir(w, c);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.Key("biblioteca");
    w.StartArray();
    for (const auto& b : p.biblioteca) {
        w.StartObject();
        w.Key("index"), w.Int(b.rec.index);
        w.Key("nume"), Sir(w, b.nume);
        w.Key("tip"), w.Int(b.rec.typeID);
        w.Key("id"), w.String(b.rec.ownUnID);
        w.Key("parinte"), w.String(b.rec.parentUnID);
        w.Key("cale"), Sir(w, b.cale);
        w.Key("plasabil"), w.Bool(b.rec.isPlaceable);
        w.Key("sablon"), w.Bool(b.rec.isTemplate);
        w.Key("lipsa"), w.Bool(b.rec.missingDef);
        if (b.a != 0 || b.b != 0) w.Key("a"), w.Double(b.a), w.Key("b"), w.Double(b.b);
        if (!b.parametri.empty()) w.Key("parametri"), ScrieParametri(w, b.parametri);
        w.EndObject();
    }
    w.EndArray();
    w.Key("biblioteci");
    w.StartArray();
    for (const auto& b : p.biblioteci) {
        w.StartObject();
        w.Key("cale"), Sir(w, b.location.Path());
        w.Key("nume"), Sir(w, b.name);
        w.Key("tip"), w.Int(b.libraryType);
        w.Key("disponibila"), w.Bool(b.available);
        w.EndObject();
    }
    w.EndArray();
    if (p.hotlinkuri.empty()) return;
    w.Key("hotlinkuri");
    w.StartArray();
    for (const auto& h : p.hotlinkuri) {
        w.StartObject();
        w.Key("guid"), Sir(w, h.guid);
        w.Key("sursa"), Sir(w, h.sursa);
        w.Key("nume"), Sir(w, h.nume);
        w.Key("primul_etaj"), w.Int(h.primulEtaj);
        w.Key("ultimul_etaj"), w.Int(h.ultimulEtaj);
        w.EndObject();
    }
    w.EndArray();
}

void ScrieNumite(Scriitor& w) {
    const Proiect& p = P();
    w.Key("grupuri_proprietati");
    w.StartArray();
    for (const auto& g : p.grupuriProprietati) {
        w.StartObject();
        w.Key("guid"), Sir(w, g.guid);
        w.Key("nume"), Sir(w, g.name);
        w.Key("descriere"), Sir(w, g.description);
        w.Key("propriu"), w.Bool(g.groupType == API_PropertyCustomGroupType);
        w.EndObject();
    }
    w.EndArray();
    w.Key("favorite");
    w.StartArray();
    for (const auto& f : p.favorite) {
        w.StartObject();
        w.Key("nume"), Sir(w, f.nume);
        w.Key("element"), ScrieElement(w, f.element);
        w.EndObject();
    }
    w.EndArray();
    w.Key("suprascrieri");
    w.StartObject();
    w.Key("grupuri");
    w.StartArray();
    for (const auto& g : p.grupuriDeReguli) {
        w.StartObject();
        w.Key("guid"), Sir(w, g.guid);
        w.Key("nume"), Sir(w, g.name);
        w.EndObject();
    }
    w.EndArray();
    w.Key("reguli");
    w.StartArray();
    for (const auto& r : p.reguli) {
        w.StartObject();
        w.Key("guid"), Sir(w, r.rec.guid);
        w.Key("nume"), Sir(w, r.rec.name);
        w.Key("grup"), Sir(w, r.grup);
        w.Key("criteriu"), Sir(w, r.rec.criterionXML);
        w.Key("creion"), w.Int(r.rec.style.lineMarkerTextPenIndex);
        w.EndObject();
    }
    w.EndArray();
    w.Key("combinatii");
    w.StartArray();
    for (const auto& c : p.combinatii) {
        w.StartObject();
        w.Key("guid"), Sir(w, c.rec.guid);
        w.Key("nume"), Sir(w, c.rec.name);
        w.Key("reguli");
        w.StartArray();
        for (const auto& g : c.reguli) Sir(w, g);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string NumeDinCale(const std::string& cale) {
    std::size_t b = cale.find_last_of('/');
    std::string n = b == std::string::npos ? cale : cale.substr(b + 1);
    std::size_t d = n.find_last_of('.');
    return d == std::string::npos ? n : n.substr(0, d);
}

}  // namespace

namespace {

// A project file nests a few levels; one nested deeper is no project, and is refused before the reader
// walks it.
constexpr int kAdancimeMaxima = 256;

bool PreaAdanc(const std::string& json) {
    int adancime = 0;
    bool inSir = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inSir) {
            if (c == '\\') ++i;
            else if (c == '"') inSir = false;
        } else if (c == '"') {
            inSir = true;
        } else if ((c == '[' || c == '{') && ++adancime > kAdancimeMaxima) {
            return true;
        } else if ((c == ']' || c == '}') && adancime > 0) {
            --adancime;
        }
    }
    return false;
}

}  // namespace

namespace gazda::control {

GSErrCode IncarcaProiectDinText(const std::string& json, const std::string& cale) {
    if (PreaAdanc(json)) return APIERR_BADPARAMETERS;
    rapidjson::Document d;
    d.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (d.HasParseError() || !d.IsObject()) return APIERR_BADPARAMETERS;
    if (Text(d, "format") != "gazda" || Intreg(d, "versiune", 29) > 29) return APIERR_BADPARAMETERS;
    ProiectGol();
    if (std::string err = CitesteTot(d); !err.empty()) {
        std::fprintf(stderr, "gazda: %s\n", err.c_str());
        ProiectGol();
        return APIERR_BADPARAMETERS;
    }
    Proiect& p = P();
    if (!cale.empty()) {
        p.cale = GS::UniString(cale);
        p.nume = GS::UniString(NumeDinCale(cale));
        p.nesalvat = false;
    } else {
        p.nesalvat = Logic(d, "nesalvat", Text(d, "cale").empty());
        p.cale = GS::UniString(Text(d, "cale"));
        if (p.nume.IsEmpty() && !p.nesalvat) p.nume = GS::UniString(NumeDinCale(Text(d, "cale")));
    }
    return NoError;
}

GSErrCode IncarcaProiect(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) return APIERR_NOTFOUND;
    std::stringstream s;
    s << f.rdbuf();
    char absolut[4096];
    std::string c = realpath(cale.c_str(), absolut) != nullptr ? std::string(absolut) : cale;
    return IncarcaProiectDinText(s.str(), c);
}

std::string ProiectCaText() {
    rapidjson::StringBuffer buf;
    Scriitor w(buf);
    const Proiect& p = P();
    w.StartObject();
    w.Key("format"), w.String("gazda");
    w.Key("versiune"), w.Int(p.versiune);
    w.Key("fel"), w.String("proiect");
    w.Key("nume"), Sir(w, p.nume);
    w.Key("teamwork"), w.Bool(p.teamwork);
    w.Key("etaje");
    w.StartArray();
    for (const auto& e : p.etaje) {
        w.StartObject();
        w.Key("index"), w.Int(e.index);
        w.Key("nume"), Sir(w, e.nume);
        w.Key("cota"), w.Double(e.cota);
        w.EndObject();
    }
    w.EndArray();
    w.Key("etaj_activ"), w.Int(p.etajActiv);
    w.Key("unitati");
    w.StartObject();
    w.Key("lungime"), w.Int(p.unitati.lengthUnit);
    w.Key("arie"), w.Int(p.unitati.areaUnit);
    w.Key("volum"), w.Int(p.unitati.volumeUnit);
    w.Key("unghi"), w.Int(p.unitati.angleUnit);
    w.Key("zecimale_lungime"), w.Int(p.unitati.lenDecimals);
    w.Key("zecimale_arie"), w.Int(p.unitati.areaDecimals);
    w.Key("zecimale_volum"), w.Int(p.unitati.volumeDecimals);
    w.Key("zecimale_unghi"), w.Int(p.unitati.angleDecimals);
    w.EndObject();
    ScrieAtribute(w);
    ScrieRest(w);
    ScrieNumite(w);
    w.Key("elemente");
    w.StartArray();
    for (const auto& e : p.baze.front()->elemente) ScrieElement(w, *e);
    w.EndArray();
    if (p.baze.size() > 1) {
        w.Key("baze");
        w.StartArray();
        for (std::size_t i = 1; i < p.baze.size(); ++i) {
            const Baza& b = *p.baze[i];
            w.StartObject();
            w.Key("tip"), w.Int(b.tip);
            w.Key("guid"), Sir(w, b.id);
            w.Key("nume"), Sir(w, b.nume);
            w.Key("ref"), Sir(w, b.ref);
            w.Key("titlu"), Sir(w, b.titlu);
            if (b.master != APINULLGuid) w.Key("master"), Sir(w, b.master);
            ScrieSetariPlansa(w, b);
            w.Key("elemente");
            w.StartArray();
            for (const auto& e : b.elemente) ScrieElement(w, *e);
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndObject();
    return buf.GetString();
}

GSErrCode SalveazaProiect(const std::string& cale) {
    std::ofstream f(cale, std::ios::binary | std::ios::trunc);
    if (!f) return APIERR_NOTFOUND;
    f << ProiectCaText();
    if (!f) return APIERR_GENERAL;
    P().schimbat = false;
    return NoError;
}

void ProiectNou() {
    ProiectGol();
    SalvareImplicita();
}

void SeteazaProiect(const std::string& nume, const std::string& cale, bool nesalvat, bool teamwork) {
    P().nume = GS::UniString(nume);
    P().cale = GS::UniString(cale);
    P().nesalvat = nesalvat;
    P().teamwork = teamwork;
}

}  // namespace gazda::control

namespace gazda {

GSErrCode AtributeDinFisier(const std::string& cale, API_AttrTypeID tip, std::vector<Atribut>* lista) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) return APIERR_NOTFOUND;
    std::stringstream s;
    s << f.rdbuf();
    const std::string json = s.str();
    if (PreaAdanc(json)) return APIERR_BADPARAMETERS;
    rapidjson::Document d;
    d.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (d.HasParseError() || !d.IsObject() || Text(d, "format") != "gazda") return APIERR_BADPARAMETERS;
    lista->clear();
    const std::string cheie = std::to_string(static_cast<int>(tip));
    if (!d.HasMember("atribute") || !d["atribute"].IsObject() || !d["atribute"].HasMember(cheie.c_str())) return NoError;
    const Value& v = d["atribute"][cheie.c_str()];
    if (!v.IsArray()) return APIERR_BADPARAMETERS;
    for (const auto& a : v.GetArray()) lista->push_back(CitesteAtribut(tip, a));
    return NoError;
}

}  // namespace gazda
