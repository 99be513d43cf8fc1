// The attributes of the host's project files: each type's own members, their definitions (line
// types, fills, pen tables) and the construction attributes (composites, surfaces, zone
// categories, profiles, building materials).
#include <cstdio>
#include <cstring>

#include "ProjectFileParts.hpp"

namespace gazda::fisier {

namespace {

// The parts of layers, line types, fills, layer combinations and pen tables.
void CitesteDefinitii(API_AttrTypeID tip, const Value& v, Atribut& a) {
    // A layer that names no group goes into group 1, not 0. Each test in this function looks at
    // the same tip, so at most one block runs for an attribute.
    if (tip == API_LayerID) a.rec.layer.conClassId = Intreg(v, "grup", 1);
    if (tip == API_LinetypeID) {
        a.rec.linetype.type = Intreg(v, "tip");
        a.rec.linetype.defineScale = RealMembru(v, "scara", 1);
        a.rec.linetype.period = RealMembru(v, "perioada");
        // A dash is the pair [dash,gap]. The period comes from the file and is not summed from the
        // pairs, while the item count below is taken from the list: [[0.2,0.1],[0.05,0.1]] gives
        // nItems 2.
        for (const auto& d : Lista(v, "liniute")) a.liniute.push_back(API_DashItems{RealLa(d, 0), RealLa(d, 1)});
        a.rec.linetype.nItems = static_cast<Int32>(a.liniute.size());
    }
    if (tip == API_FilltypeID) {
        a.rec.filltype.subType = Intreg(v, "tip");
        a.rec.filltype.percentFill = Logic(v, "procent") ? 1 : 0;
        // A line of the pattern is [freq,dir,offset]. The remaining members of the record are set
        // to zero and are not written back by ScrieDefinitii.
        for (const auto& m : Lista(v, "model"))
            a.model.push_back(API_FillLine{RealLa(m, 0), RealLa(m, 1), RealLa(m, 2), {}, 0, 0});
    }
    if (tip == API_LayerCombID) {
        a.rec.layerComb.inEffect = Logic(v, "activa");
        // The member's name is the layer's index, so {"3":[0,2]} stores flags 0 and group 2 under
        // layer 3. Values that are not arrays are skipped, and a repeated index overwrites the
        // earlier one.
        if (const Value* stari = Obiect(v, "stari"))
            for (const auto& m : stari->GetObject())
                if (m.value.IsArray())
                    a.stari[std::atoi(m.name.GetString())] =
                        API_LayerStat{Trunchiat<Int16>(RealLa(m.value, 0)), Trunchiat<Int32>(RealLa(m.value, 1))};
        // Taken from the map after filling, so a skipped or repeated entry is not counted twice
        // and the number matches what is stored.
        a.rec.layerComb.lNumb = static_cast<Int32>(a.stari.size());
    }
    if (tip == API_PenTableID) {
        a.rec.penTable.inEffectForModel = Logic(v, "pe_model");
        a.rec.penTable.inEffectForLayout = Logic(v, "pe_plansa");
        for (const auto& c : Lista(v, "creioane")) {
            // A pen needs its four members and an array for the colour. The test must precede c[1]
            // and c[3], because rapidjson does not allow an index beyond the array's end. An
            // incomplete pen is dropped and the others are kept.
            if (!c.IsArray() || c.Size() < 4 || !c[1].IsArray()) continue;
            API_Pen p{};
            p.index = Trunchiat<Int16>(RealLa(c, 0));
            p.rgb = API_RGBColor{RealLa(c[1], 0), RealLa(c[1], 1), RealLa(c[1], 2)};
            p.width = RealLa(c, 2);
            // The description is kept in the record's char field in the default encoding, while
            // the JSON is read as text; ScrieDefinitii converts it back with the same CC_Default.
            // The std::string copies the bytes before the temporary conversion objects end with
            // the statement.
            std::string d = c[3].IsString() ? GS::UniString(c[3].GetString()).ToCStr(CC_Default).Text() : "";
            // Cuts a long description to the field's size and still terminates it, which strncpy
            // would not do.
            std::snprintf(p.description, sizeof p.description, "%s", d.c_str());
            a.creioane.push_back(p);
        }
    }
}

// The parts of composites (skin lines), surfaces, zone categories, profiles and building materials.
void CitesteConstructii(API_AttrTypeID tip, const Value& v, Atribut& a) {
    // The block for composites looks at a.straturi, so the skins must be read before this is
    // called, as CitesteAtribut does.
    if (tip == API_CompWallID) {
        if (const Value* linii = Tablou(v, "linii")) {
            for (const auto& l : linii->GetArray())
                if (l.IsArray() && l.Size() >= 3)
                    a.liniiStraturi.push_back(API_CWallLineComponent{API_AttributeIndex{Trunchiat<Int32>(RealLa(l, 0))},
                                                                     Trunchiat<Int16>(RealLa(l, 1)),
                                                                     Trunchiat<Int16>(RealLa(l, 2))});
        } else if (!a.straturi.empty()) {
            // Without "linii" the separators are made up: n skins have n + 1 lines, counting both
            // outer faces. Three skins get four lines, each with line type 1, pen 1 and no flags.
            a.liniiStraturi.assign(a.straturi.size() + 1, API_CWallLineComponent{API_AttributeIndex{1}, 1, 0});
        }
    }
    if (tip == API_MaterialID) {
        a.rec.material.transpPc = Intreg(v, "transparenta");
        a.rec.material.shine = Intreg(v, "luciu");
        a.rec.material.surfaceRGB = Culoare(v, "culoare");
        // The limit is the number of characters in the array, not its size in bytes; sizeof would
        // give a larger number for a UTF-16 field.
        CopiazaUtf16(a.rec.material.texName, std::size(a.rec.material.texName), Text(v, "textura"));
    }
    if (tip == API_ZoneCatID) {
        CopiazaUtf16(a.rec.zoneCat.catCode, std::size(a.rec.zoneCat.catCode), Text(v, "cod"));
        a.rec.zoneCat.rgb = Culoare(v, "culoare");
        for (const auto& p : Lista(v, "stampila")) {
            API_AddParType par{};
            std::snprintf(par.name, sizeof par.name, "%s", Text(p, "nume").c_str());
            // A stamp value is taken as a real number whatever the parameter was, and
            // ScrieConstructii writes back just the name and the real value.
            par.typeID = APIParT_RealNum;
            par.value.real = RealMembru(p, "valoare");
            a.stampila.push_back(par);
        }
    }
    if (tip == API_ProfileID) {
        // The position in "folosiri" decides the use, so this order must stay the same as in the
        // loop of ScrieConstructii.
        bool* f[] = {&a.rec.profile.wallType, &a.rec.profile.beamType, &a.rec.profile.coluType, &a.rec.profile.handrailType,
                     &a.rec.profile.otherGDLObjectType};
        // A shorter list leaves the remaining flags as they are, and entries past the fifth are
        // ignored. IsTrue accepts the JSON word true alone, so a 1 counts as false.
        if (const Value* folosiri = Tablou(v, "folosiri"))
            for (rapidjson::SizeType i = 0; i < folosiri->Size() && i < 5; ++i) *f[i] = (*folosiri)[i].IsTrue();
        for (const auto& p : Lista(v, "forma")) a.forma.push_back(Punct(p));
    }
    if (tip == API_BuildingMaterialID) {
        API_BuildingMaterialType& m = a.rec.buildingMaterial;
        m.connPriority = Intreg(v, "prioritate");
        // The defaults point at the first fill, pen and surface, while the background pen defaults
        // to -1, so a material without "creion_fundal" does not name a pen.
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

// Adds the type's own members to the object ScrieAtribute has opened. It chooses by the type in
// the attribute's header and not by the list it stands in, so the two must agree. Types not listed
// write nothing.
void ScrieDefinitii(Scriitor& w, const Atribut& a) {
    switch (a.rec.header.typeID) {
        case API_LayerID:
            w.Key("grup"), w.Int(a.rec.layer.conClassId);
            break;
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
            for (const auto& m : a.model)
                w.StartArray(), w.Double(m.lFreq), w.Double(m.lDir), w.Double(m.lOffsetLine), w.EndArray();
            w.EndArray();
            break;
        case API_LayerCombID:
            w.Key("activa"), w.Bool(a.rec.layerComb.inEffect);
            w.Key("stari"), w.StartObject();
            // JSON member names must be strings, so the layer index is written in decimal digits
            // and read back with atoi.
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
                // strnlen stops at the end of the field, so a description that fills it without a
                // terminator is not read past its end.
                Sir(w, GS::UniString(std::string(p.description, strnlen(p.description, sizeof p.description)), CC_Default));
                w.EndArray();
            }
            w.EndArray();
            break;
        default:
            break;
    }
}

// Writes a colour as [r,g,b] under the given name; the reader of the same name takes a value and a
// key and is told apart by its arguments.
void Culoare(Scriitor& w, const char* k, const API_RGBColor& c) {
    w.Key(k), w.StartArray(), w.Double(c.f_red), w.Double(c.f_green), w.Double(c.f_blue), w.EndArray();
}

void ScrieConstructii(Scriitor& w, const Atribut& a) {
    switch (a.rec.header.typeID) {
        case API_CompWallID:
            w.Key("linii"), w.StartArray();
            for (const auto& l : a.liniiStraturi)
                w.StartArray(), w.Int(l.ltypeInd.value), w.Int(l.linePen), w.Int(l.flagBits), w.EndArray();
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
            for (const auto& p : a.stampila)
                w.StartObject(), w.Key("nume"), w.String(p.name), w.Key("valoare"), w.Double(p.value.real), w.EndObject();
            w.EndArray();
            break;
        // The braces confine the reference f to this case. Without them, jumping to a later label
        // would cross its initialization and the code would not compile.
        case API_ProfileID: {
            const API_ProfileAttrType& f = a.rec.profile;
            w.Key("folosiri"), w.StartArray();
            // The same five uses in the same order as the pointer table in CitesteConstructii; a
            // change in one place alone would swap the uses of saved profiles.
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
        default:
            break;
    }
}

}  // namespace

// Builds one attribute from its JSON without looking at the open project, so it serves both the
// load and AtributeDinFisier. Missing members take defaults and nothing is reported as an error.
Atribut CitesteAtribut(API_AttrTypeID tip, const Value& v) {
    Atribut a;
    a.rec.header.typeID = tip;
    a.rec.header.index = API_AttributeIndex{Intreg(v, "index")};
    a.rec.header.guid = GuidMembru(v, "guid");
    a.rec.header.flags = static_cast<Int16>(Intreg(v, "flags"));
    a.nume = GS::UniString(Text(v, "nume"));
    if (const Value* straturi = Tablou(v, "straturi"); straturi != nullptr && tip == API_CompWallID) {
        double total = 0;
        for (const auto& s : straturi->GetArray()) {
            API_CWallComponent c{API_AttributeIndex{Intreg(s, "material")}, static_cast<Int16>(Intreg(s, "creion", 1)),
                                 static_cast<Int16>(Intreg(s, "flags")), RealMembru(s, "grosime")};
            // The total thickness is summed from the skins and not read from the file, so it
            // cannot disagree with them: 0.25 and 0.1 give 0.35.
            total += c.fillThick;
            a.straturi.push_back(c);
        }
        a.rec.compWall.nComps = static_cast<Int16>(a.straturi.size());
        a.rec.compWall.totalThick = total;
        a.rec.compWall.useFlags = static_cast<Int16>(Intreg(v, "folosire", 15));
    }
    // Comes after the skins, because CitesteConstructii needs their number when a composite brings
    // no separator lines.
    CitesteDefinitii(tip, v, a);
    CitesteConstructii(tip, v, a);
    if (tip == API_BuildingMaterialID) {
        a.id = GS::UniString(Text(v, "id"));
        a.producator = GS::UniString(Text(v, "producator"));
        a.descriere = GS::UniString(Text(v, "descriere"));
    }
    return a;
}

// Writes the attributes as one object whose member names are the type numbers, each holding that
// type's list in the project's order. CitesteTot and AtributeDinFisier find a type by the same
// decimal name.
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
            // The skins are written whenever the list is not empty. CitesteAtribut fills it for
            // composites alone, so for attributes read from a file no other type gets this member.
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
            // Both writers are called without a test, since they handle different types. For any
            // attribute at most one of them adds members, which also keeps shared names such as
            // "tip" or "culoare" from appearing twice.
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

}  // namespace gazda::fisier
