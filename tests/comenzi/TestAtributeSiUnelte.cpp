/*
 * Runs the commands for attributes, preferences, library parts, selection and tools against a
 * simulated Archicad host and compares their JSON answers and error texts. A test first loads a
 * project from a JSON fragment, then sends a command by name with its parameters; the helpers
 * behind the commands are also called directly. The host's project, selection, queued dialog
 * answers and injected failures are shared by the steps of a test, so a failure is set just before
 * the call that must meet it, and reordering steps changes what later ones see.
 */
#include "Atribute/Atribute.hpp"
#include "Biblioteca.hpp"
#include "Unelte.hpp"
#include "comun/Proiect.hpp"

using proba::Eroare;
using proba::Raspuns;
using proba::Text;

namespace {

class Atribute : public proba::Test {};

TEST_F(Atribute, ListaFiltruSiTrunchiere) {
    std::string multe;
    // 401 materials are one more than the 400 a list may hold, so the answer is cut and
    // `trunchiat` reports the full count, 401.
    for (int i = 1; i <= 401; ++i)
        multe +=
            std::string(i > 1 ? "," : "") + R"({"index":)" + std::to_string(i) + R"(,"nume":"Mat )" + std::to_string(i) + "\"}";
    proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"Pereți","flags":3}],"2":[{"index":1,"nume":"Linie"}],"12":[)" + multe +
                   "]}");
    auto r = Raspuns("atribute");
    std::vector<std::string> chei;
    // Collects the member names in the order they were written, so the comparison fixes the order
    // of the kinds as well, with `trunchiat` at the end.
    for (const auto& m : r.GetObject()) chei.push_back(m.name.GetString());
    EXPECT_EQ(chei, (std::vector<std::string>{"straturi", "combinatii_straturi", "hasuri", "suprafete", "materiale", "compozite",
                                              "categorii_zone", "profile", "linii", "trunchiat"}));
    // The first layer comes from the host, not from the fragment above. Flags 3 sets both bits, so
    // the second layer is hidden and locked.
    EXPECT_EQ(Text(r["straturi"]),
              R"([{"nume":"ARCHICAD Layer","ascuns":false,"blocat":false},{"nume":"Pereți","ascuns":true,"blocat":true}])");
    EXPECT_EQ(r["materiale"].Size(), 400u);
    EXPECT_EQ(Text(r["trunchiat"]), R"({"materiale":401})");
    // The answer follows the order of the request, here lines before layers, and the filter
    // ignores case. A kind with no match stays as an empty list.
    EXPECT_EQ(Text(Raspuns("atribute", R"({"tipuri":["linii","straturi"],"cauta":"LIN"})")),
              R"({"linii":["Linie"],"straturi":[]})");
    // Entries that are not strings are skipped, and a list left with no kinds gives an empty
    // object, not the full listing.
    EXPECT_EQ(Text(Raspuns("atribute", R"({"tipuri":[1,true]})")), "{}");
    EXPECT_EQ(Raspuns("atribute", R"({"tipuri":["materiale"],"cauta":"mat 40"})")["materiale"].Size(), 3u);  // 40, 400 and 401
    // One unknown name fails the whole request even beside a good one, and kind names are
    // case-sensitive.
    EXPECT_EQ(
        Eroare("atribute", R"({"tipuri":["straturi","Straturi"]})"),
        "tip de atribut necunoscut: Straturi; cunosc: straturi, combinatii_straturi, hasuri, suprafete, materiale, compozite, "
        "categorii_zone, profile, linii");
    EXPECT_EQ(Eroare("atribute", "[]"), "parametri invalizi");
    // When the host cannot list a kind, the answer has an empty list for it instead of an error.
    gazda::control::Esueaza("ACAPI_Attribute_GetAttributesByType", APIERR_GENERAL);
    EXPECT_EQ(Raspuns("atribute", R"({"tipuri":["straturi"]})")["straturi"].Size(), 0u);
}

TEST_F(Atribute, PreferinteSiLungimi) {
    // Length unit 2 comes out as "cm", while the negative decimal count is passed on unchanged.
    proba::Proiect(R"("unitati":{"lungime":2,"zecimale_lungime":1,"zecimale_arie":-3,"zecimale_unghi":4})");
    EXPECT_EQ(
        Text(Raspuns("preferinte")),
        R"({"unitati_de_lucru":{"lungime":"cm","zecimale_lungime":1,"zecimale_arie":-3,"zecimale_unghi":4},"se_pot_schimba":true})");
    gazda::control::Esueaza("ACAPI_ProjectSetting_GetPreferences", APIERR_GENERAL);
    EXPECT_EQ(Eroare("preferinte"), "Archicad n-a dat preferințele (cod -2130313215)");
    // Preset to a unit that no word below stands for, so the check after the loop shows that a
    // refused word leaves the output alone.
    API_LengthTypeID cod = API_DecFoot;
    for (const char* rau : {"MM", " mm", "km", ""}) EXPECT_FALSE(atribute::UnitateLungime(rau, &cod)) << rau;
    EXPECT_EQ(cod, API_DecFoot);
    EXPECT_TRUE(atribute::UnitateLungime("cm", &cod));
    EXPECT_EQ(cod, API_Centimeter);
    EXPECT_EQ(atribute::NumeLungime(API_Millimeter), "mm");
    // Units without a metric abbreviation are written as "imperial" with their number, so even a
    // value outside the enumeration, such as -1, gives a usable text.
    EXPECT_EQ(atribute::NumeLungime(API_FootFracInch), "imperial (4)");
    EXPECT_EQ(atribute::NumeLungime(static_cast<API_LengthTypeID>(-1)), "imperial (-1)");
    EXPECT_EQ(atribute::Tip("compozite"), API_CompWallID);
    // A kind that is not matched exactly gives API_ZombieAttrID, which callers must test for
    // before using the result.
    EXPECT_EQ(atribute::Tip("Compozite"), API_ZombieAttrID);
}

TEST_F(Atribute, DupaNume) {
    proba::Proiect(R"("atribute":{"3":[{"index":4,"nume":"Beton Armat"}]})");
    API_Attribute a{};
    EXPECT_TRUE(atribute::DupaNumeStocat(API_FilltypeID, "beton ARMAT", &a));
    EXPECT_EQ(a.header.index.value, 4);
    // The attribute is handed back without a name pointer, so the caller holds no reference to a
    // buffer used during the lookup.
    EXPECT_EQ(a.header.uniStringNamePtr, nullptr);
    API_Attribute b{};
    // The 77 is a marker: it must survive a failed lookup. Case is ignored, but the trailing space
    // in the name is not trimmed.
    b.header.index.value = 77;
    EXPECT_FALSE(atribute::DupaNumeStocat(API_FilltypeID, "beton armat ", &b));
    EXPECT_EQ(b.header.index.value, 77);
    // ListaFiltruSiTrunchiere shows this layer being listed without the project naming it, yet the
    // lookup by stored name does not find it.
    EXPECT_FALSE(atribute::DupaNumeStocat(API_LayerID, "ARCHICAD Layer", &b));
}

TEST_F(Atribute, ClaseInArbore) {
    // An item 13 levels below the roots of system "Uni" and one at 12; "Alt" also has "A1".
    std::string adanc = R"({"id":"D13","nume":"Adanc"})";
    // Built from the inside out: N12 wraps D13 first and N0 ends up outermost, at level 0.
    for (int i = 12; i >= 0; --i) adanc = R"({"id":"N)" + std::to_string(i) + R"(","copii":[)" + adanc + "]}";
    // Inserted just before N12, so D12x becomes its sibling among the children of N11, at level
    // 12.
    adanc.insert(adanc.rfind(R"({"id":"N12")"), R"({"id":"D12x"},)");
    proba::Proiect(
        R"("clasificari":[{"guid":"00000000-0000-0000-0000-00000000000A","nume":"Alt","articole":[{"guid":"00000000-0000-0000-0000-0000000000A1","id":"A1"}]},
        {"guid":"00000000-0000-0000-0000-00000000000B","nume":"Uni","articole":[{"guid":"00000000-0000-0000-0000-0000000000B1","id":"A1","nume":"Walls"},)" +
        adanc + "]}]");
    API_Guid g{};
    std::string eticheta;
    // An empty system name searches the systems in turn, and "Alt" comes first. The item there has
    // no name, so the label is just the id and the system.
    EXPECT_TRUE(atribute::Clasa("", "a1", &g, &eticheta));
    EXPECT_EQ(eticheta, "A1 (Alt)");
    // With the system given, the item of the same id in "Uni" is reached, here by its name;
    // neither comparison looks at case.
    EXPECT_TRUE(atribute::Clasa("UNI", "walls", &g, &eticheta));
    EXPECT_EQ(eticheta, "A1 Walls (Uni)");
    EXPECT_EQ(g, proba::G("00000000-0000-0000-0000-0000000000B1"));
    EXPECT_TRUE(atribute::Clasa("Uni", "D12x", &g, &eticheta));
    // The search stops below level 12. The failed call leaves the label from the D12x lookup in
    // place, which the next line checks.
    EXPECT_FALSE(atribute::Clasa("Uni", "D13", &g, &eticheta));
    EXPECT_EQ(eticheta, "D12x (Uni)");
    // An unknown system is a miss; it does not fall back to searching everywhere, although A1
    // exists in both systems.
    EXPECT_FALSE(atribute::Clasa("Nimic", "A1", &g, &eticheta));
}

class Biblioteca : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // Of the eight parts only 2, 3 and 4 count as loaded: 1 and 5 are subtypes, 6 descends
        // from Stair Marker, 7 is a template and 8 cannot be placed. Parents are given as
        // "{M}-{0}" while the part is "{M}-{1}", so ancestry must be matched on the first half of
        // the id.
        proba::Proiect(R"("biblioteca":[
            {"index":1,"nume":"Model Element","tip":1,"id":"{M}-{1}"},
            {"index":2,"nume":"Scaun birou","tip":4,"id":"{S1}-{1}","parinte":"{M}-{0}","cale":"/L/Mobilier/Scaune/Scaun birou.gsm","a":0.6,"b":0.5504},
            {"index":3,"nume":"Scaune","tip":4,"id":"{S2}-{1}","parinte":"{M}-{0}","cale":"/L/Mobilier/Scaune/Scaune.gsm"},
            {"index":4,"nume":"Ușă glisantă","tip":3,"id":"{U}-{1}","cale":"/L/Usi/Ușă glisantă.gsm"},
            {"index":5,"nume":"Stair Marker","tip":1,"id":"{SM}-{1}","parinte":"{M}-{0}"},
            {"index":6,"nume":"Marcaj scara","tip":4,"id":"{X}-{1}","parinte":"{SM}-{0}"},
            {"index":7,"nume":"Sablon","tip":4,"id":"{T}-{1}","sablon":true},
            {"index":8,"nume":"Masa","tip":4,"id":"{Q}-{1}","plasabil":false}])");
    }
    // Keeps the order of the results, so comparing the names also checks the ranking.
    static std::vector<std::string> Nume(const rapidjson::Document& r) {
        std::vector<std::string> v;
        for (const auto& p : r["rezultate"].GetArray()) v.push_back(p["nume"].GetString());
        return v;
    }
};

TEST_F(Biblioteca, CategoriiCuvinteSiId) {
    // Without a search the answer is a summary by folder, taken from the path without its file
    // name: 2 + 1 parts make up the 3 loaded.
    EXPECT_EQ(Text(Raspuns("biblioteca")),
              R"({"incarcate":3,"categorii":[{"dosar":"L / Mobilier / Scaune","obiecte":2},{"dosar":"L / Usi","obiecte":1}]})");
    // None of these words is significant enough to search by, so the request is treated as if it
    // had no search.
    EXPECT_TRUE(Raspuns("biblioteca", R"({"cauta":"de la x"})").HasMember("categorii"));
    auto r = Raspuns("biblioteca", R"({"cauta":"SCAUN"})");
    EXPECT_EQ(Nume(r), (std::vector<std::string>{"Scaun birou", "Scaune"}));  // 6 whole, 4 inside a word
    // The subtype is the name of the parent part, and 0.5504 is rounded to 0.55.
    EXPECT_EQ(Text(r["rezultate"][0]),
              R"({"nume":"Scaun birou","id":"{S1}-{1}","tip":"obiect","subtip":"Model Element","subtipuri":"Model Element",)"
              R"("dosar":"L / Mobilier / Scaune","a":0.6,"b":0.55})");
    EXPECT_EQ(Nume(Raspuns("biblioteca", R"({"cauta":["Ușă glisantă"]})")), (std::vector<std::string>{"Ușă glisantă"}));
    // The word stands in the folder and not in a part name, so folders are searched too. Two parts
    // match, hence the cut at `max` 1 is reported.
    EXPECT_EQ(Nume(Raspuns("biblioteca", R"({"cauta":"mobilier","max":1})")).size(), 1u);
    EXPECT_TRUE(Raspuns("biblioteca", R"({"cauta":"mobilier","max":1})")["trunchiat"].GetBool());
    // An id takes precedence over the search words given with it.
    EXPECT_EQ(Nume(Raspuns("biblioteca", R"({"id":"{U}-{1}","cauta":"scaun"})")), (std::vector<std::string>{"Ușă glisantă"}));
    // `id` also takes a full name in any case, but not a partial one: "Scaun birou" is left out.
    EXPECT_EQ(Nume(Raspuns("biblioteca", R"({"id":"scaune"})")), (std::vector<std::string>{"Scaune"}));
    EXPECT_EQ(Text(Raspuns("biblioteca", R"({"id":"nimic"})")),
              R"({"incarcate":3,"potrivite":0,"rezultate":[],"trunchiat":false})");
    // The kind filter applies before counting, so `incarcate` drops from 3 to the single door.
    EXPECT_EQ(Raspuns("biblioteca", R"({"tip":"usa"})")["incarcate"].GetInt(), 1);
    for (const char* rau : {R"({"tip":"Usa"})", R"({"tip":""})"})
        EXPECT_EQ(Eroare("biblioteca", rau), "`tip` e obiect, lampa, usa, fereastra, luminator sau toate");
    gazda::control::Esueaza("ACAPI_LibraryPart_GetNum", APIERR_GENERAL);
    EXPECT_EQ(Eroare("biblioteca"), "Archicad n-a dat numărul obiectelor din bibliotecă");
}

TEST_F(Biblioteca, FunctiiMici) {
    // Both the comma and the cedilla forms of s and t fold to plain letters, so names typed either
    // way compare equal. Letters outside the Romanian set, such as É, stay as they are, capital
    // included.
    EXPECT_EQ(biblioteca::Pliaza("ĂăÂâÎîȘșŞşȚțŢţ Éx"), "aaaaiisssstttt Éx");
    // The result grades the match: 2 for a whole word, 1 for a part of a word, 0 for none.
    EXPECT_EQ(biblioteca::Contine("scaun birou", "scaun"), 2);
    EXPECT_EQ(biblioteca::Contine("scaune", "scaun"), 1);
    EXPECT_EQ(biblioteca::Contine("masa", "scaun"), 0);
    EXPECT_EQ(biblioteca::Principal("{A}-{B}"), "{A}");
    // The ancestor names refine the library type: with none the part is a plain object, the roof
    // window subtype makes it a skylight, and Label or Furniture gives an empty kind.
    EXPECT_EQ(biblioteca::Clasifica(APILib_ObjectID, {}), "obiect");
    EXPECT_EQ(biblioteca::Clasifica(APILib_ObjectID, {"Window (Roof) Special"}), "luminator");
    EXPECT_EQ(biblioteca::Clasifica(APILib_ObjectID, {"Label"}), "");
    EXPECT_EQ(biblioteca::Clasifica(APILib_ObjectID, {"Furniture"}), "");
    // Two nodes that are each other's parent would make the walk endless; it is cut off after 10
    // names.
    std::map<std::string, biblioteca::Nod> ciclu = {{"{a}", {"A", "{b}"}}, {"{b}", {"B", "{a}"}}};
    EXPECT_EQ(biblioteca::Stramosi(ciclu, "{a}").size(), 10u);
}

TEST_F(Biblioteca, Gaseste) {
    API_LibPart p{};
    std::string fel;
    // Gaseste returns the error text, so an empty string means success and the part and its kind
    // have been filled in.
    EXPECT_EQ(biblioteca::Gaseste("Scaun birou", &p, &fel), "");
    EXPECT_EQ(fel, "obiect");
    EXPECT_EQ(p.index, 2);
    // The location must come back null, so the caller has nothing to release.
    EXPECT_EQ(p.location, nullptr);
    // The second half of the id differs from the stored {1}; the first half is enough to find the
    // part.
    EXPECT_EQ(biblioteca::Gaseste("{U}-{9}", &p, &fel), "");
    EXPECT_EQ(fel, "usa");
    EXPECT_EQ(biblioteca::Gaseste("", &p, &fel), "dai `obiect`: id-ul sau numele exact, din velto_archicad_biblioteca");
    // 201 characters starting with a brace are taken as an id and refused for their length before
    // a lookup by name.
    EXPECT_EQ(biblioteca::Gaseste("{" + std::string(200, 'x'), &p, &fel), "id-ul obiectului e prea lung");
    EXPECT_EQ(biblioteca::Gaseste("Marcaj scara", &p, &fel),
              "„Marcaj scara” nu e un obiect de pus în model (e un marcaj, o mostră de suprafață sau o piesă de perete-cortină)");
    EXPECT_EQ(biblioteca::Gaseste("Masa", &p, &fel), "obiectul „Masa” nu se poate plasa (e un șablon sau îi lipsește definiția)");
    EXPECT_EQ(biblioteca::Gaseste("Sablon", &p, &fel),
              "obiectul „Sablon” nu e în bibliotecile încărcate ale proiectului (caută-l cu velto_archicad_biblioteca)");
    // The lookups above, successful or refused, must leave no host memory block allocated.
    EXPECT_EQ(gazda::control::BlocuriVii(), 0u);
}

class Unelte : public proba::Test {
protected:
    // The handler is installed so that the message the add-on sends itself can arrive: it opens
    // the settings scheduled by `unealta`. The door and the zone have no story in the fragment and
    // count as story 0.
    void SetUp() override {
        proba::Test::SetUp();
        gazda::control::SeteazaFirulPrincipal();
        ACAPI_AddOnAddOnCommunication_RegisterSupportedService(unelte::Serviciu, unelte::VersiuneServiciu);
        ACAPI_AddOnIntegration_InstallModulCommandHandler(unelte::Serviciu, unelte::VersiuneServiciu, [](GSHandle, GSPtr, bool) {
            unelte::DeschideSetarileProgramate();
            return NoError;
        });
        proba::Proiect(R"("etaje":[{"index":0},{"index":1}],"elemente":[
            {"tip":"wall","guid":"00000000-0000-0000-0000-00000000000A","etaj":1},
            {"tip":"door","guid":"00000000-0000-0000-0000-00000000000B"},
            {"tip":"zone","guid":"00000000-0000-0000-0000-00000000000C"}])");
    }
};

TEST_F(Unelte, SelecteazaTipuriAmestecate) {
    gazda::control::Selecteaza({proba::G("00000000-0000-0000-0000-00000000000C")});
    gazda::control::SeteazaFereastra(APIWind_SectionID);
    // The lower-case guid is accepted, the unknown one counts as missing, and the entries 7 and {}
    // are skipped without being counted. The earlier selection of the zone is replaced and the
    // section window gives way to the floor plan.
    auto r = comenzi::Executa("selecteaza",
                              R"({"elemente":["00000000-0000-0000-0000-00000000000a","00000000-0000-0000-0000-00000000000B",
        "00000000-0000-0000-0000-0000000000FF",7,{}]})");
    EXPECT_EQ(r, R"({"selectate":2,"negasite":1,"etaj":1,"zoom":true})");
    EXPECT_EQ(gazda::control::Selectia().size(), 2u);
    EXPECT_EQ(gazda::control::FereastraCurenta(), APIWind_FloorPlanID);
    EXPECT_EQ(gazda::control::Zoomuri().back().size(), 2u);
    // Adding keeps the wall and the door, so three elements are selected while `selectate` counts
    // just the one from this call.
    r = comenzi::Executa("selecteaza", R"({"elemente":["00000000-0000-0000-0000-00000000000C"],"adauga":true,"zoom":false})");
    EXPECT_EQ(r, R"({"selectate":1,"negasite":0,"etaj":0,"zoom":false})");
    EXPECT_EQ(gazda::control::Selectia().size(), 3u);
    // The text "da" is not the boolean true, so the selection is replaced and shrinks to one.
    comenzi::Executa("selecteaza", R"({"elemente":["00000000-0000-0000-0000-00000000000C"],"adauga":"da","zoom":1})");
    EXPECT_EQ(gazda::control::Selectia().size(), 1u);
    EXPECT_EQ(Eroare("selecteaza", R"({"elemente":[]})"), "niciunul dintre elemente nu mai e in model");
    // A request that finds no element must leave the user's selection as it was.
    EXPECT_EQ(gazda::control::Selectia().size(), 1u);
    EXPECT_EQ(Eroare("selecteaza", R"({"elemente":"x"})"), "parametri invalizi: lipseste lista `elemente` (guid-uri)");
    gazda::control::Esueaza("ACAPI_Selection_Select", APIERR_GENERAL);
    EXPECT_EQ(Eroare("selecteaza", R"({"elemente":["00000000-0000-0000-0000-00000000000C"]})"),
              "Archicad n-a putut selecta elementele (cod -2130313215)");
}

TEST_F(Unelte, SelecteazaCelMult2000) {
    std::string lista;
    // The same door 2500 times: the cap of 2000 applies to list entries, and repeated guids are
    // counted again, not merged.
    for (int i = 0; i < 2500; ++i) lista += std::string(i ? "," : "") + "\"00000000-0000-0000-0000-00000000000B\"";
    EXPECT_EQ(comenzi::Executa("selecteaza", R"({"zoom":false,"elemente":[)" + lista + "]}"),
              R"({"selectate":2000,"negasite":0,"etaj":0,"zoom":false})");
}

TEST_F(Unelte, UnealtaSiDialogulDeSetari) {
    EXPECT_EQ(comenzi::Executa("unealta", R"({"unealta":"usa","setari":true})"),
              R"({"unealta":"usa","pentru_om":"Ușă","activa":true,"setari":"deschise acum in Archicad"})");
    EXPECT_EQ(gazda::control::UneltaActiva(), API_DoorID);
    EXPECT_TRUE(gazda::control::DialoguriDeSetari().empty());  // opened from the event loop, after the answer
    // The answer must be queued before pumping, because the settings dialog opens inside Pompeaza
    // and takes it there.
    gazda::control::Apasa(1);
    EXPECT_EQ(gazda::control::Pompeaza(), 1u);
    EXPECT_EQ(gazda::control::DialoguriDeSetari(), (std::vector<API_ElemTypeID>{API_DoorID}));
    EXPECT_EQ(gazda::control::RaspunsuriRamase(), 0u);
    unelte::DeschideSetarileProgramate();  // nothing pending
    EXPECT_EQ(gazda::control::DialoguriDeSetari().size(), 1u);

    // Just a boolean true asks for the settings; the number 1 still activates the tool but opens
    // nothing.
    EXPECT_EQ(comenzi::Executa("unealta", R"({"unealta":"perete","setari":1})"),
              R"({"unealta":"perete","pentru_om":"Perete","activa":true,"setari":"nu"})");
    // When the message to the add-on itself is refused, the command still answers and says so in
    // `setari`. The pending flag must be cleared as well, or a later event would open a dialog
    // nobody expects.
    gazda::control::RefuzaApelurile(APIERR_GENERAL);
    EXPECT_EQ(proba::Json(comenzi::Executa("unealta", R"({"unealta":"zona","setari":true})"))["setari"].GetString(),
              std::string("nu s-au putut deschide"));
    EXPECT_FALSE(unelte::areProgramata);
    EXPECT_EQ(Eroare("unealta", R"({"unealta":"Perete"})"), "unealta necunoscuta: Perete; cunosc: " + unelte::Cunoscute());
    EXPECT_EQ(unelte::Cunoscute().substr(0, 24), "perete, perete_cortina, ");
    EXPECT_EQ(Eroare("unealta", R"({"unealta":3})"), "parametri invalizi: lipseste `unealta`");
    gazda::control::Esueaza("ACAPI_Toolbox_SetToolBoxMode", APIERR_GENERAL);
    EXPECT_EQ(Eroare("unealta", R"({"unealta":"arc","setari":true})"),
              "Archicad n-a putut face activa unealta Arc / cerc (cod -2130313215); poate e deschis un dialog sau vederea "
              "curenta nu o are");
    // The tool could not be activated, so its settings must not be left scheduled.
    EXPECT_FALSE(unelte::areProgramata);
    gazda::control::Pompeaza();
}

}  // namespace
