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
//           "nume_plansa","numar_propriu","date":{…}}],
//  "navigator":[…the Project Map and the View Map, see ProjectFileNavigator.cpp…]}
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

#include "Control.hpp"
#include "LayoutIntern.hpp"
#include "Model.hpp"
#include "ProjectFile.hpp"
#include "ProjectFileParts.hpp"

using namespace gazda;
using namespace gazda::fisier;

namespace {

// Flattens the nested "articole" lists into P().articole, a parent ahead of its children. The tree
// survives only as the pair sistem and parinte on each entry, from which ScrieArticole rebuilds
// it. A value that is not an array adds nothing. The recursion goes as deep as the JSON does, so
// callers rely on the depth limit tested before parsing.
void CitesteArticole(const Value& lista, const API_Guid& sistem, const API_Guid& parinte) {
    if (!lista.IsArray()) return;
    for (const auto& a : lista.GetArray()) {
        ArticolClasificare art;
        art.item.guid = GuidMembru(a, "guid");
        // An item without a GUID gets a fresh one, because a null GUID as parent marks the top
        // level. An item left with a null GUID would be found by ScrieArticole as its own child,
        // and the writing would not end.
        if (art.item.guid == APINULLGuid) art.item.guid = GS::Guid::Generate().ToAPIGuid();
        art.item.id = GS::UniString(Text(a, "id"));
        art.item.name = GS::UniString(Text(a, "nume"));
        art.item.description = GS::UniString(Text(a, "descriere"));
        art.sistem = sistem;
        art.parinte = parinte;
        P().articole.push_back(art);
        // The children take the GUID from the local art, which holds the generated one too. A
        // reference into P().articole would not do, since the pushes of the recursive call can
        // move the vector's storage.
        if (const Value* copii = Membru(a, "copii")) CitesteArticole(*copii, sistem, art.item.guid);
    }
}

// Maps the "tip" of a property to its value type. A missing or unknown word is no error: it falls
// through to the string type.
API_VariantType TipProprietate(const std::string& t) {
    if (t == "int") return API_PropertyIntegerValueType;
    if (t == "real") return API_PropertyRealValueType;
    if (t == "bool") return API_PropertyBooleanValueType;
    return API_PropertyStringValueType;
}

// Property groups, favourites and graphic overrides.
std::string CitesteNumite(const Value& d) {
    // Returns an empty string on success, otherwise the message that ends the load. What was
    // pushed before an error stays in the project until IncarcaProiectDinText empties it.
    Proiect& p = P();
    for (const auto& g : Lista(d, "grupuri_proprietati"))
        p.grupuriProprietati.push_back(
            API_PropertyGroup{Logic(g, "propriu", true) ? API_PropertyCustomGroupType : API_PropertyStaticBuiltInGroupType,
                              GuidMembru(g, "guid"), GS::UniString(Text(g, "nume")), GS::UniString(Text(g, "descriere"))});
    // A favourite must hold an element that can be read. When "element" is absent altogether,
    // eroare is still empty and the message ends after the colon.
    for (const auto& f : Lista(d, "favorite")) {
        std::string eroare;
        const Value* element = Membru(f, "element");
        auto el = element != nullptr ? CitesteElement(*element, eroare) : nullptr;
        if (!el) return "favorita fara element: " + eroare;
        // A favourite keeps settings, not a placed element, so a GUID in the file is dropped and
        // cannot coincide with that of an element in a database.
        el->rec.header.guid = APINULLGuid;
        p.favorite.push_back(Favorita{GS::UniString(Text(f, "nume")), *el});
    }
    const Value* suprascrieri = Obiect(d, "suprascrieri");
    // Overrides are optional, and their absence is a success. Since this leaves the function, a
    // section read after it would be skipped for files without "suprascrieri"; new sections belong
    // above.
    if (suprascrieri == nullptr) return {};
    const Value& s = *suprascrieri;
    for (const auto& g : Lista(s, "grupuri"))
        p.grupuriDeReguli.push_back(API_OverrideRuleGroup{GuidMembru(g, "guid"), GS::UniString(Text(g, "nume"))});
    for (const auto& r : Lista(s, "reguli")) {
        RegulaSuprascriere x;
        x.rec.guid = GuidMembru(r, "guid");
        x.rec.name = GS::UniString(Text(r, "nume"));
        x.rec.criterionXML = GS::UniString(Text(r, "criteriu"));
        // A rule without "creion" gets pen -1, which keeps it apart from a rule that names a pen
        // number. ScrieNumite writes the value back as it is.
        x.rec.style.lineMarkerTextPenIndex = static_cast<Int16>(Intreg(r, "creion", -1));
        x.grup = GuidMembru(r, "grup");
        p.reguli.push_back(x);
    }
    for (const auto& c : Lista(s, "combinatii")) {
        CombinatieSuprascriere x;
        x.rec.guid = GuidMembru(c, "guid");
        x.rec.name = GS::UniString(Text(c, "nume"));
        // The combination holds the GUIDs of its rules in the file's order. They are not looked up
        // in p.reguli, so a GUID without a rule is kept as well.
        for (const auto& g : Lista(c, "reguli")) x.reguli.push_back(GuidDin(g));
        p.combinatii.push_back(x);
    }
    return {};
}

// Fills the open project from a parsed document and returns an empty string, or the message of the
// first error. It appends to most lists instead of replacing them, so ProiectGol has to run first;
// it also needs the first database to exist, because the floor plan's elements go there.
std::string CitesteTot(const Value& d) {
    std::string eroare;
    Proiect& p = P();
    p.nume = GS::UniString(Text(d, "nume"));
    p.teamwork = Logic(d, "teamwork");
    p.versiune = Intreg(d, "versiune", 29);
    // Storeys in the file replace those already in the project. A file with no "etaje", or with an
    // empty list, keeps the present ones, so it does not clear the list.
    if (const auto etaje = Lista(d, "etaje"); !etaje.Empty()) {
        p.etaje.clear();
        for (const auto& e : etaje)
            p.etaje.push_back(
                Etaj{static_cast<Int16>(Intreg(e, "index")), GS::UniString(Text(e, "nume")), RealMembru(e, "cota"), true});
    }
    p.etajActiv = static_cast<Int16>(Intreg(d, "etaj_activ"));
    if (const Value* unitati = Obiect(d, "unitati")) {
        const Value& u = *unitati;
        API_WorkingUnitPrefs& w = p.unitati;
        // The current setting is passed as the default, so a unit or a number of decimals missing
        // from the file keeps the value the project already has.
        w.lengthUnit = static_cast<API_LengthTypeID>(Intreg(u, "lungime", w.lengthUnit));
        w.areaUnit = static_cast<API_AreaTypeID>(Intreg(u, "arie", w.areaUnit));
        w.volumeUnit = static_cast<API_VolumeTypeID>(Intreg(u, "volum", w.volumeUnit));
        w.angleUnit = static_cast<API_AngleTypeID>(Intreg(u, "unghi", w.angleUnit));
        w.lenDecimals = static_cast<Int16>(Intreg(u, "zecimale_lungime", w.lenDecimals));
        w.areaDecimals = static_cast<Int16>(Intreg(u, "zecimale_arie", w.areaDecimals));
        w.volumeDecimals = static_cast<Int16>(Intreg(u, "zecimale_volum", w.volumeDecimals));
        w.angleDecimals = static_cast<Int16>(Intreg(u, "zecimale_unghi", w.angleDecimals));
    }
    if (const Value* atribute = Obiect(d, "atribute"))
        for (const auto& m : atribute->GetObject()) {
            // The member's name is the attribute type in decimal digits, as ScrieAtribute writes
            // it with std::to_string. A name that does not start with a number gives 0 from atoi.
            auto tip = static_cast<API_AttrTypeID>(std::atoi(m.name.GetString()));
            // Tested before p.atribute[tip], since the subscript would create an empty list for a
            // type whose value is not an array.
            if (!m.value.IsArray()) continue;
            auto& lista = p.atribute[tip];
            for (const auto& a : m.value.GetArray()) {
                Atribut at = CitesteAtribut(tip, a);
                // The application layer is not taken from a file; ScrieAtribute leaves it out as
                // well, so the two conditions have to stay alike.
                if (tip == API_LayerID && at.rec.header.index == APIApplicationLayerAttributeIndex) continue;
                lista.push_back(at);
            }
        }
    for (const auto& a : Lista(d, "autotexte"))
        p.autotexte.push_back(AutoText{GS::UniString(Text(a, "eticheta")), GS::UniString(Text(a, "cheie")),
                                       GS::UniString(Text(a, "valoare")), Logic(a, "propriu"), Logic(a, "rezervat")});
    for (const auto& s : Lista(d, "clasificari")) {
        API_ClassificationSystem sys;
        sys.guid = GuidMembru(s, "guid");
        // The articles refer to their system by this GUID, so it must be settled before
        // CitesteArticole runs. With two systems left on a null GUID, ScrieArticole would write
        // the articles of both under each.
        if (sys.guid == APINULLGuid) sys.guid = GS::Guid::Generate().ToAPIGuid();
        sys.name = GS::UniString(Text(s, "nume"));
        sys.editionVersion = GS::UniString(Text(s, "versiune"));
        p.sisteme.push_back(sys);
        if (const Value* articole = Membru(s, "articole")) CitesteArticole(*articole, sys.guid, APINULLGuid);
    }
    for (const auto& pr : Lista(d, "proprietati")) {
        DefinitieProprietate def;
        def.def.guid = GuidMembru(pr, "guid");
        def.def.name = GS::UniString(Text(pr, "nume"));
        def.def.valueType = TipProprietate(Text(pr, "tip"));
        // A property that does not say "toate" applies to everything. The classes of "clase" are
        // read in either case and kept beside the flag.
        def.pentruToate = Logic(pr, "toate", true);
        def.def.groupGuid = GuidMembru(pr, "grup");
        for (const auto& c : Lista(pr, "clase")) def.def.availability.Push(GuidDin(c));
        p.proprietati.push_back(def);
    }
    // The named lists can fail because favourites hold elements. The message goes straight up, and
    // the rest of the document is not read.
    if (std::string err = CitesteNumite(d); !err.empty()) return err;
    for (const auto& b : Lista(d, "biblioteca")) {
        PiesaBiblioteca piesa;
        piesa.rec.index = Intreg(b, "index");
        piesa.rec.typeID = static_cast<API_LibTypeID>(Intreg(b, "tip", APILib_ObjectID));
        // At most size - 1 bytes are copied, so a longer id is cut and the last byte of the field
        // is left untouched for the terminator. The same holds for the parent's id below.
        std::strncpy(piesa.rec.ownUnID, Text(b, "id").c_str(), sizeof piesa.rec.ownUnID - 1);
        std::strncpy(piesa.rec.parentUnID, Text(b, "parinte").c_str(), sizeof piesa.rec.parentUnID - 1);
        piesa.rec.isPlaceable = Logic(b, "plasabil", true);
        piesa.rec.isTemplate = Logic(b, "sablon");
        piesa.rec.missingDef = Logic(b, "lipsa");
        piesa.nume = GS::UniString(Text(b, "nume"));
        piesa.cale = GS::UniString(Text(b, "cale"));
        piesa.a = RealMembru(b, "a");
        piesa.b = RealMembru(b, "b");
        for (const auto& pa : Lista(b, "parametri")) piesa.parametri.push_back(CitesteParametru(pa));
        p.biblioteca.push_back(piesa);
    }
    for (const auto& b : Lista(d, "biblioteci")) {
        API_LibraryInfo l;
        l.location = IO::Location(GS::UniString(Text(b, "cale")));
        l.name = GS::UniString(Text(b, "nume"));
        l.libraryType = static_cast<API_LibraryTypeID>(Intreg(b, "tip", API_LocalLibrary));
        l.available = Logic(b, "disponibila", true);
        p.biblioteci.push_back(l);
    }
    for (const auto& h : Lista(d, "hotlinkuri"))
        p.hotlinkuri.push_back(NodHotlink{GuidMembru(h, "guid"), GS::UniString(Text(h, "sursa")), GS::UniString(Text(h, "nume")),
                                          static_cast<Int16>(Intreg(h, "primul_etaj")),
                                          static_cast<Int16>(Intreg(h, "ultimul_etaj"))});
    const auto elemente = Lista(d, "elemente");
    // The first database is the floor plan, whose elements stand at the top level of the document.
    // ProiectCaText relies on the same position when it writes them.
    p.baze.front()->elemente.reserve(elemente.Size());
    for (const auto& e : elemente) {
        auto el = CitesteElement(e, eroare);
        // One unreadable element refuses the whole project, with the text CitesteElement left in
        // eroare. Skipping it would open a project that silently lacks an element and loses it at
        // the next save.
        if (!el) return eroare;
        p.baze.front()->elemente.push_back(std::move(el));
    }
    for (const auto& b : Lista(d, "baze")) {
        auto baza = std::make_unique<Baza>();
        // A database without "tip" counts as a layout. The floor plan's own type is refused below,
        // as its place at the front is already taken.
        baza->tip = static_cast<API_DatabaseTypeID>(Intreg(b, "tip", APIWind_LayoutID));
        baza->id = GuidMembru(b, "guid");
        // Checked before the rest is read: a database with a GUID is an object.
        if (baza->tip == APIWind_FloorPlanID || baza->tip == APIWind_3DModelID || baza->id == APINULLGuid)
            return "o baza are nevoie de un tip diferit de planul etajelor si de un guid";
        baza->nume = GS::UniString(Text(b, "nume"));
        baza->ref = GS::UniString(Text(b, "ref"));
        baza->titlu = GS::UniString(Text(b, "titlu"));
        baza->master = GuidMembru(b, "master");
        CitesteSetariPlansa(b, baza->plansa);
        for (const auto& e : Lista(b, "elemente")) {
            auto el = CitesteElement(e, eroare);
            if (!el) return eroare;
            // The database owns its elements, and the project owns the database. Both are moved
            // in, so el and baza are empty afterwards and must not be used.
            baza->elemente.push_back(std::move(el));
        }
        p.baze.push_back(std::move(baza));
    }
    CitesteNavigator(d);
    // The elements above were pushed straight into the databases' vectors, without touching an
    // index. The rebuild therefore comes after the last of them, for the floor plan and the other
    // databases together.
    ReconstruiesteIndexul();
    // The selection is stored as GUIDs in the file's order, without a check here that such
    // elements exist.
    for (const auto& g : Lista(d, "selectie")) p.selectie.push_back(API_Neig{APINeig_Elem, GuidDin(g), 0});
    return {};
}

// ---- writing ----

void ScrieArticole(Scriitor& w, const API_Guid& sistem, const API_Guid& parinte) {
    // Turns the flat list back into a tree: it writes the entries of one system that have the
    // given parent, and calls itself for their children. With A at the top and B under A, the call
    // with a null parent writes A, the call for A writes B, and the call for B writes an empty
    // array. Each call walks the full list, so the time grows with the square of the number of
    // articles.
    w.StartArray();
    for (const auto& a : P().articole) {
        if (a.sistem != sistem || a.parinte != parinte) continue;
        w.StartObject();
        // The comma operator guarantees that the name is written before its value, the order a
        // JSON writer needs inside an object. The writing code relies on this form throughout.
        w.Key("guid"), Sir(w, a.item.guid);
        w.Key("id"), Sir(w, a.item.id);
        w.Key("nume"), Sir(w, a.item.name);
        w.Key("descriere"), Sir(w, a.item.description);
        w.Key("copii"), ScrieArticole(w, sistem, a.item.guid);
        w.EndObject();
    }
    w.EndArray();
}

// Writes the sections that CitesteTot reads itself, from the autotexts to the hotlinks. It adds
// members to an object the caller has already opened, and leaves that object open.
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
        // A null parent selects the top-level articles, which CitesteArticole stored with that
        // mark.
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
        // The words have to match TipProprietate. "text" is not compared there but reaches its
        // default, so a property of a value type not named here comes back as a string property.
        const char* tip = d.def.valueType == API_PropertyIntegerValueType   ? "int"
                          : d.def.valueType == API_PropertyRealValueType    ? "real"
                          : d.def.valueType == API_PropertyBooleanValueType ? "bool"
                                                                            : "text";
        w.Key("tip"), w.String(tip);
        w.Key("toate"), w.Bool(d.pentruToate);
        // A property without a group omits the member, and reading the missing member gives the
        // null GUID again.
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
        // The two sizes are written as a pair: with a = 0 and b = 0.5 both appear, and just when
        // both are zero are both left out.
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
    // Without hotlinks the member is left out altogether. As this returns from the function, a
    // section added later has to go above this line to be written for such projects.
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

// The counterpart of CitesteNumite. Its three members are written even when their lists are empty,
// so the names used here and there must change together.
void ScrieNumite(Scriitor& w) {
    const Proiect& p = P();
    w.Key("grupuri_proprietati");
    w.StartArray();
    for (const auto& g : p.grupuriProprietati) {
        w.StartObject();
        w.Key("guid"), Sir(w, g.guid);
        w.Key("nume"), Sir(w, g.name);
        w.Key("descriere"), Sir(w, g.description);
        // The group type is reduced to one flag. On reading, true gives a custom group and false a
        // static built-in one, so another built-in type does not survive the round trip.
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

// Takes the file's name without folder and last extension: "/lucru/casa.v2.pln" gives "casa.v2".
// The dot is searched after the folder is cut off, so "/lucru.vechi/casa" gives "casa" and not a
// piece of the folder's name. A name that is nothing but an extension, such as ".pln", gives an
// empty text.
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

// Counts open brackets over the raw text, without parsing it. It does not test that the kinds
// match or that the text is valid JSON; the parser decides that afterwards.
bool PreaAdanc(const std::string& json) {
    int adancime = 0;
    bool inSir = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inSir) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            // In "a\"[" the bracket is still inside the string and is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inSir = false;
        } else if (c == '"') {
            inSir = true;
        } else if ((c == '[' || c == '{') && ++adancime > kAdancimeMaxima) {
            // The increment stands behind &&, so it happens for opening brackets alone. With the
            // limit at 256, the 256th open level still passes and the 257th ends the scan.
            return true;
        } else if ((c == ']' || c == '}') && adancime > 0) {
            // The condition above keeps the depth from going below zero on a surplus closing
            // bracket, which would otherwise let later nesting go deeper than the limit.
            --adancime;
        }
    }
    return false;
}

}  // namespace

namespace gazda::control {

// Replaces the open project with the one in json. The depth, syntax, format and version are tested
// before ProiectGol, so text refused there leaves the open project as it was. An error found
// later, while the content is read, leaves an empty project and not the former one. An empty cale
// means the text did not come from a named file.
GSErrCode IncarcaProiectDinText(const std::string& json, const std::string& cale) {
    if (PreaAdanc(json)) return APIERR_BADPARAMETERS;
    rapidjson::Document d;
    // The iterative flag keeps the parser from recursing on nested values. The readers that walk
    // the document afterwards do recurse, which is why PreaAdanc has to come first.
    d.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (d.HasParseError() || !d.IsObject()) return APIERR_BADPARAMETERS;
    // A missing version counts as 29. Older versions are accepted and newer ones refused: 28
    // loads, 30 does not.
    if (Text(d, "format") != "gazda" || Intreg(d, "versiune", 29) > 29) return APIERR_BADPARAMETERS;
    ProiectGol();
    if (std::string err = CitesteTot(d); !err.empty()) {
        std::fprintf(stderr, "gazda: %s\n", err.c_str());
        // The reading may have stopped halfway, with storeys, attributes and some elements already
        // in place. Emptying again keeps that half project from being used.
        ProiectGol();
        return APIERR_BADPARAMETERS;
    }
    Proiect& p = P();
    if (!cale.empty()) {
        // For a file the path decides the name: "/lucru/casa.pln" makes the project "casa", even
        // when its "nume" says otherwise, so a renamed file opens under its new name.
        p.cale = GS::UniString(cale);
        p.nume = GS::UniString(NumeDinCale(cale));
        p.nesalvat = false;
    } else {
        // Without a path the text speaks for itself. If "nesalvat" is missing, the project counts
        // as unsaved exactly when "cale" is empty, and the name is derived from that path just
        // when the text gives none.
        p.nesalvat = Logic(d, "nesalvat", Text(d, "cale").empty());
        p.cale = GS::UniString(Text(d, "cale"));
        if (p.nume.IsEmpty() && !p.nesalvat) p.nume = GS::UniString(NumeDinCale(Text(d, "cale")));
    }
    // Placed after both branches, because the project's name and path are final only here.
    NumeleRadacinilor();
    GolesteUndo();
    return NoError;
}

GSErrCode IncarcaProiect(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) return APIERR_NOTFOUND;
    std::stringstream s;
    // The file is read whole, as bytes. An empty file yields an empty text, which the parser
    // refuses, so the caller gets APIERR_BADPARAMETERS and not APIERR_NOTFOUND.
    s << f.rdbuf();
    char absolut[4096];
    // The project keeps an absolute path with links resolved, so it stays right if the working
    // directory changes. If realpath fails, the path is used as it was given.
    std::string c = realpath(cale.c_str(), absolut) != nullptr ? std::string(absolut) : cale;
    return IncarcaProiectDinText(s.str(), c);
}

// Builds the entire document in memory. CitesteTot finds members by name, so their order is free,
// but the order inside the arrays is the project's own order and has to be kept.
std::string ProiectCaText() {
    rapidjson::StringBuffer buf;
    Scriitor w(buf);
    const Proiect& p = P();
    w.StartObject();
    w.Key("format"), w.String("gazda");
    // Writes the version the project was loaded with, not the newest one, so a project read as 28
    // is written as 28.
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
    // Index 0 is the floor plan, whose elements were written just above. Starting the loop at 0
    // would write them twice, and CitesteTot would refuse the file for a floor plan inside "baze".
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
    ScrieNavigator(w);
    w.EndObject();
    return buf.GetString();
}

GSErrCode SalveazaProiect(const std::string& cale) {
    std::ofstream f(cale, std::ios::binary | std::ios::trunc);
    if (!f) return APIERR_NOTFOUND;
    f << ProiectCaText();
    if (!f) return APIERR_GENERAL;
    // The change flag is cleared after the stream test, so a failed write leaves the project
    // marked as changed. The project's path, name and unsaved mark are not touched here;
    // SeteazaProiect sets those.
    P().schimbat = false;
    return NoError;
}

void ProiectNou() {
    ProiectGol();
    SalvareImplicita();
    GolesteUndo();
}

// Overwrites the four values as given, empty texts included, and leaves the content and the change
// flag alone. The name is not derived from the path here, unlike on loading.
void SeteazaProiect(const std::string& nume, const std::string& cale, bool nesalvat, bool teamwork) {
    P().nume = GS::UniString(nume);
    P().cale = GS::UniString(cale);
    P().nesalvat = nesalvat;
    P().teamwork = teamwork;
}

}  // namespace gazda::control

namespace gazda {

// Reads attributes without touching the open project: they go into the caller's list and not into
// P().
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
    // Cleared once the file has been accepted, so a missing or foreign file leaves the caller's
    // list as it was.
    lista->clear();
    const std::string cheie = std::to_string(static_cast<int>(tip));
    const Value* atribute = Obiect(d, "atribute");
    const Value* v = atribute != nullptr ? Membru(*atribute, cheie.c_str()) : nullptr;
    // A project that holds no attributes of this type is a success with an empty list. An error is
    // returned just when the member exists and is not an array.
    if (v == nullptr) return NoError;
    if (!v->IsArray()) return APIERR_BADPARAMETERS;
    for (const auto& a : v->GetArray()) lista->push_back(CitesteAtribut(tip, a));
    return NoError;
}

}  // namespace gazda
