/*
 * Checks how rooms (zones) are found by name, traced from a point inside walls, paired through the
 * wall they share, and rebuilt after a wall moves. Most tests load a small project as JSON, create
 * zones inside an undoable step, then read them back through the modelling functions and the
 * simulated Archicad. The two-room box is the common ground: its middle wall has a fixed guid, so
 * a test can move it and compare areas worked out by hand. Rooms are on story 0 while story 1 is
 * active, which shows whether a function puts the active story back.
 */
#include <chrono>
#include <cmath>
#include <functional>

#include "Etaje.hpp"
#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/PeretiDintre.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Modificari/Tabel.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/JurnalProba.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Paza.hpp"

namespace {

using namespace std::chrono_literals;
using proba::Json;

constexpr const char* kEtaje = R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj"}],"etaj_activ":1)";

// A zone as the project file writes it, on a 1 × 1 square at (x, 0).
std::string Zona(const std::string& nume, const std::string& numar, int x, int etaj = 0) {
    // `nume` and `numar` go into the JSON as they are, so they must not hold quotes or
    // backslashes.
    return R"({"tip":"zone","etaj":)" + std::to_string(etaj) + R"(,"manual":true,"roomName":")" + nume + R"(","roomNoStr":")" +
           numar + R"(","poligon":{"puncte":[[)" + std::to_string(x) + "," + "0],[" + std::to_string(x + 1) + ",0],[" +
           std::to_string(x + 1) + ",1],[" + std::to_string(x) + ",1],[" + std::to_string(x) + ",0]]}}";
}

// Adapts host getters that answer through a pointer, so that they fit inside an expectation. The
// error code is dropped, and false is what remains if the getter writes nothing.
bool Bool(GSErrCode (*f)(bool*)) {
    bool b = false;
    f(&b);
    return b;
}

class Zone : public proba::TestCuPaza {
protected:
    // The step reports NoError whatever `f` does, so a failure inside does not cancel it. Callers
    // bring results out through captured variables.
    static void InPas(const std::function<void()>& f) {
        ACAPI_CallUndoableCommand(GS::UniString("proba"), [&] {
            f();
            return NoError;
        });
    }
    // An 8 × 4 box of centred walls 0.2 thick, split at x = 4 by the wall `mijloc` (location 1 unless given).
    static void DouaCamere(int locMijloc = 1, double grosimeMijloc = 0.2) {
        // The walls are centred on their lines, so each room measures 4 - 0.1 - 0.1 = 3.8 m both
        // ways, or 14.44 m². The middle wall runs from (4,0) to (4,4), and that direction decides
        // which room is on its left.
        proba::Proiect(std::string(kEtaje) + R"(,"elemente":[
            {"tip":"wall","etaj":0,"begC":[0,0],"endC":[8,0],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":0,"begC":[8,0],"endC":[8,4],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":0,"begC":[8,4],"endC":[0,4],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","etaj":0,"begC":[0,4],"endC":[0,0],"thickness":0.2,"referenceLineLocation":1},
            {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000AA","etaj":0,"begC":[4,0],"endC":[4,4],
             "thickness":)" +
                       std::to_string(grosimeMijloc) + R"(,"referenceLineLocation":)" + std::to_string(locMijloc) + "}]");
    }
    // With the default y the point is halfway up the box. Its x matters later: rebuilding a room
    // starts again from this point.
    static API_Guid Automata(const char* nume, double x, double y = 2) {
        API_Guid g{};
        int cod = -1;
        InPas([&] { cod = modelare::ZonaAutomata(0, {x, y}, nume, "", nullptr, &g); });
        EXPECT_EQ(cod, NoError) << nume;
        return g;
    }
    // The name must match exactly one room on story 0; otherwise the expectation fails and an
    // empty zone is returned.
    static modelare::Zona Camera(const char* nume) {
        modelare::Zona z;
        EXPECT_EQ(modelare::ZonaDupaNume(0, nume, &z), "");
        return z;
    }
    // `x` is the wall's new position, not a shift. The mask limits the change to the two end
    // points, and the zones keep their old outlines until they are rebuilt.
    static void MutaMijlocul(double x) {
        API_Element e{};
        e.header.guid = proba::G("00000000-0000-0000-0000-0000000000AA");
        ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
        e.wall.begC.x = e.wall.endC.x = x;
        API_Element masca{};
        ACAPI_SetMaskField(masca.wall.begC);
        ACAPI_SetMaskField(masca.wall.endC);
        InPas([&] { ASSERT_EQ(ACAPI_Element_Change(&e, &masca, nullptr, 0, true), NoError); });
    }
};

// A room is named by its name or its number, case, spaces and Romanian diacritics not counting.
TEST_F(Zone, CautareaDupaNumeSiNumar) {
    // Story 1 gets a list longer than 300 bytes: 5 for "Baie1", then 12 for each ", Încăpere",
    // where "Î" and "ă" take two bytes each.
    std::string lungi = "," + Zona("Baie1", "", 9, 1), toate = "Baie1";
    for (int i = 0; i < 40; ++i) {
        lungi += "," + Zona("Încăpere", std::to_string(i), 10 + i, 1);
        toate += ", Încăpere";
    }
    proba::Proiect(std::string(kEtaje) + R"(,"elemente":[)" + Zona("Bucătărie  Mare", "1.01", 0) + "," + Zona("Baie", "1.02", 2) +
                   "," + Zona("Baie", "1.03", 4) + "," + Zona("Şemineu", "", 6) + "," + Zona("1.02", "", 8) + lungi + "]");
    struct Caz {
        Int16 etaj;
        const char* text;
        const char* gasit;  // the number of the room found, or the refusal
    };
    // Inner spaces count as one, and "Ș" with a comma matches "Ş" with a cedilla. "1.02" is one
    // room's number and another room's name, so it is ambiguous. Refusals repeat the text as it
    // was typed.
    const Caz cazuri[] = {
        {0, " bucatarie  mare ", "1.01"},
        {0, "BUCĂTĂRIE MARE", "1.01"},
        {0, "1.03", "1.03"},
        {0, "ȘEMINEU", ""},
        {0, "BAIE", "pe etajul 0 sunt 2 încăperi „BAIE”: dă numărul uneia"},
        {0, "baie ", "pe etajul 0 sunt 2 încăperi „baie ”: dă numărul uneia"},
        {0, "1.02", "pe etajul 0 sunt 2 încăperi „1.02”: dă numărul uneia"},  // a number and a name
        {0, "", "pe etajul 0 nu e încăperea „” (sunt: Bucătărie  Mare, Baie, Baie, Şemineu, 1.02)"},
        {0, "Dormitor", "pe etajul 0 nu e încăperea „Dormitor” (sunt: Bucătărie  Mare, Baie, Baie, Şemineu, 1.02)"},
        {-1, "Baie", "pe etajul -1 nu e încăperea „Baie” (nicio încăpere)"},
    };
    for (const Caz& c : cazuri) {
        modelare::Zona z;
        // A marker value: the room "Şemineu" has no number, so an empty string read afterwards
        // proves that the zone was filled in and not left as it was.
        z.numar = "neatins";
        std::string r = modelare::ZonaDupaNume(c.etaj, c.text, &z);
        if (r.empty())
            EXPECT_EQ(z.numar, c.gasit) << c.text;
        else
            EXPECT_EQ(r, c.gasit) << c.text;
    }
    // A long list is cut at 300 bytes on a whole character: the 300th byte begins an „ă”, which goes.
    modelare::Zona z;
    // "Baie" does not find "Baie1": the whole name has to match, not its beginning.
    std::string r = modelare::ZonaDupaNume(1, "Baie", &z);
    EXPECT_EQ(r, "pe etajul 1 nu e încăperea „Baie” (sunt: " + toate.substr(0, 299) + ")");
    // Guards the arithmetic of the test: 5 + 24 × 12 = 293 bytes, then ", Înc" takes 6 more, so
    // the "ă" starts right after 299.
    EXPECT_EQ(toate.substr(299, 2), "ă");
}

// Contour ends that point past the coordinates, or before a closed contour, give an empty contour.
TEST_F(Zone, CapeteStricateDauConturGol) {
    // The square has five points, the last repeating the first. The end 40 lies past them, 1 comes
    // before the contour can close, and 5 is right.
    std::string patrat = R"("puncte":[[0,0],[1,0],[1,1],[0,1],[0,0]])";
    proba::Proiect(std::string(kEtaje) + R"(,"elemente":[
        {"tip":"zone","etaj":0,"manual":true,"roomName":"Departe","poligon":{)" +
                   patrat + R"(,"capete":[40]}},
        {"tip":"zone","etaj":0,"manual":true,"roomName":"Scurt","poligon":{)" +
                   patrat + R"(,"capete":[1]}},
        {"tip":"zone","etaj":0,"manual":true,"roomName":"Bun","poligon":{)" +
                   patrat + R"(,"capete":[5]}}])");
    auto zone = modelare::ZoneleEtajului(0);
    ASSERT_EQ(zone.size(), 3u);
    EXPECT_TRUE(zone[0].contur.empty());
    EXPECT_EQ(zone[0].arie, 0);
    EXPECT_TRUE(zone[1].contur.empty());
    // The closing point is dropped, so a square gives four.
    EXPECT_EQ(zone[2].contur.size(), 4u);
    EXPECT_DOUBLE_EQ(zone[2].arie, 1);
    // A zone without a contour must contain no point, even one that lies inside the square it was
    // meant to be.
    EXPECT_FALSE(modelare::InZona({0.5, 0.5}, zone[0]));
}

// A zone traced at a point on another story: the story and the auto-texts come back on every
// path; a point that no walls enclose makes nothing and answers the invalid-polygon code.
TEST_F(Zone, ZonaAutomataPeAltEtaj) {
    DouaCamere();
    ASSERT_TRUE(Bool(ACAPI_AutoText_GetAutoTextFlag));
    std::string lung(300, 'x');
    // 254 letters and a two-unit emoji make 256 units. Cutting at 255 would keep half of the
    // emoji, so the name must stop at 254.
    GS::UniString cuEmoji(std::u16string(254, u'a') + u"\U0001F600");  // the emoji's halves at units 255 and 256
    API_Guid g{}, nimic{};
    int cod = -1;
    InPas([&] { cod = modelare::ZonaAutomata(0, {2, 2}, lung, std::string(40, '7'), nullptr, &g); });
    ASSERT_EQ(cod, NoError);
    // The zone was made on story 0, yet story 1 must be active again afterwards.
    EXPECT_EQ(etaje::Activ(), 1);
    EXPECT_TRUE(Bool(ACAPI_AutoText_GetAutoTextFlag));
    // The 300-character name is cut to 255 and the 40-digit number to 31, so the room is looked up
    // by its shortened name.
    modelare::Zona z = Camera(std::string(255, 'x').c_str());
    EXPECT_EQ(z.guid, g);
    EXPECT_EQ(z.numar, std::string(31, '7'));
    EXPECT_FALSE(z.manuala);
    EXPECT_NEAR(z.arie, 3.8 * 3.8, 1e-6);
    EXPECT_TRUE(modelare::InZona({1, 1}, z));
    EXPECT_FALSE(modelare::InZona({5, 1}, z));

    InPas([&] { cod = modelare::ZonaAutomata(0, {6, 2}, raspuns::Utf8(cuEmoji), "", nullptr, &g); });
    ASSERT_EQ(cod, NoError);
    API_Element e{};
    e.header.guid = g;
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(GS::UniString(e.zone.roomName).GetLength(), 254u);  // no lone half of the emoji

    // Runs once for each way the host can behave at a point with no walls around it: leaving no
    // zone, or leaving one without a contour. The result must be the same, with `nimic` still
    // null.
    for (bool ramane : {false, true}) {
        gazda::control::ZonaFaraConturRamane(ramane);
        auto zone = gazda::control::Elemente(API_ZoneID).size();
        InPas([&] { cod = modelare::ZonaAutomata(0, {20, 20}, "Afara", "", nullptr, &nimic); });
        EXPECT_EQ(cod, APIERR_IRREGULARPOLYGON);
        EXPECT_EQ(nimic, APINULLGuid);
        EXPECT_EQ(gazda::control::Elemente(API_ZoneID).size(), zone);  // a zone made all the same is gone
        // The last window Archicad opened must be marked as pressed, so the failed trace does not
        // leave a message on the screen.
        EXPECT_TRUE(gazda::control::FerestreArchicad().back().apasata);
        EXPECT_EQ(etaje::Activ(), 1);
        EXPECT_TRUE(Bool(ACAPI_AutoText_GetAutoTextFlag));
    }
    gazda::control::ZonaFaraConturRamane(false);
    // Another way out, with the element creation itself refused: the host's code is passed on, and
    // the story and auto-texts are restored here as well.
    gazda::control::Esueaza("ACAPI_Element_Create", APIERR_REFUSED);
    InPas([&] { cod = modelare::ZonaAutomata(0, {2, 2}, "X", "", nullptr, &nimic); });
    EXPECT_EQ(cod, APIERR_REFUSED);
    EXPECT_EQ(etaje::Activ(), 1);
    EXPECT_TRUE(Bool(ACAPI_AutoText_GetAutoTextFlag));
}

// The wall between two rooms is found, with the side each room lies on, also when the line runs
// along one face of the wall.
TEST_F(Zone, PeretiiDintreDouaCamere) {
    // Location 1 puts the reference line in the middle of the wall; location 0, with a thickness
    // of 0.3, puts it along a face. The sides must come out the same.
    for (int loc : {1, 0}) {
        DouaCamere(loc, loc == 1 ? 0.2 : 0.3);
        Automata("Stanga", 2);
        Automata("Dreapta", 6);
        modelare::Zona a = Camera("stanga"), b = Camera("dreapta");
        auto intre = modelare::PeretiiDintre(0, a, b);
        ASSERT_EQ(intre.size(), 1u) << loc;
        EXPECT_EQ(intre[0].element.header.guid, proba::G("00000000-0000-0000-0000-0000000000AA"));
        EXPECT_EQ(modelare::Partea(intre[0], a), 1) << loc;  // left of the wall drawn northwards
        EXPECT_EQ(modelare::Partea(intre[0], b), -1) << loc;
        // The story has five walls, of which one separates the rooms. A room paired with itself
        // has none.
        EXPECT_EQ(modelare::PeretiiEtajului(0).size(), 5u);
        EXPECT_TRUE(modelare::PeretiiDintre(0, a, a).empty());
    }
    Int16 etaj = 5;
    modelare::Zona a, b;
    // One name, three names, a number among the names and a missing list get the same answer. The
    // project left by the last pass of the loop is still loaded.
    for (const char* op :
         {R"({"incaperi":["Stanga"]})", R"({"incaperi":["Stanga","Dreapta","X"]})", R"({"incaperi":["Stanga",2]})", R"({})"})
        EXPECT_EQ(modelare::DouaZone(Json(op), &etaj, &a, &b),
                  "dai `incaperi`: [\"Living\", \"Bucătărie\"] (numele sau numerele lor)");
    EXPECT_EQ(modelare::DouaZone(Json(R"({"incaperi":["Stanga","Baie"],"etaj":0})"), &etaj, &a, &b),
              "pe etajul 0 nu e încăperea „Baie” (sunt: Stanga, Dreapta)");
    EXPECT_EQ(modelare::DouaZone(Json(R"({"incaperi":["Stanga","Dreapta"],"etaj":0})"), &etaj, &a, &b), "");
    EXPECT_EQ(b.nume, "Dreapta");
}

// Rebuilding rooms: nothing changed, a wall moved, a reference point now in a wall, a refused deletion.
TEST_F(Zone, RefacereaIncaperilor) {
    DouaCamere();
    API_Guid stanga = Automata("Stanga", 2), dreapta = Automata("Dreapta", 6);
    // Prepares the request, then applies it inside an undoable step, and returns the first
    // refusal. `rec` keeps the note and the created zones for the checks.
    auto reface = [&](const std::string& op, modelare::Op& rec) {
        std::string r = modificari::PregatesteModelare(Json(op), &rec);
        if (!r.empty()) return r;
        InPas([&] { r = modelare::Aplica(Json(op), &rec); });
        return r;
    };
    modelare::Op op;
    ASSERT_EQ(modificari::PregatesteModelare(Json(R"({"tip":"reface_incaperi","etaj":0})"), &op), "");
    EXPECT_EQ(op.propunere,
              "Refac încăperile automate de pe etajul 0 după pereții de acum (numele, numerele și categoriile rămân)");
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0})", op), "");
    EXPECT_EQ(op.nota, "ariile n-au schimbat");
    // The rooms are made anew even when no area changes: the old guid is gone, and whoever needs
    // the zone must take it from `create`.
    ASSERT_EQ(op.create.size(), 2u);
    EXPECT_FALSE(gazda::control::ExistaElementul(stanga));
    EXPECT_EQ(Camera("Stanga").guid, op.create[0]);

    MutaMijlocul(5);
    modelare::Op mutat;
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0,"incaperi":"Stanga"})", mutat), "");
    // Just "Stanga" is asked for, yet its neighbour is reported too. With the wall at 5 the widths
    // are 4.8 and 2.8, and times 3.8 they give 18.24 and 10.64.
    EXPECT_EQ(mutat.nota, "arii: Stanga 14,44 → 18,24 m², Dreapta 14,44 → 10,64 m²");

    // The left room's point is now inside the wall: it stays as it was, and is named.
    MutaMijlocul(2);
    API_Guid vechi = Camera("Stanga").guid;
    proba::UrmaJurnalului jurnal;
    modelare::Op perete;
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0})", perete), "");
    // The wall at x = 2 covers 1.9 to 2.1, right over the left room's point. The right room grows
    // to 5.8 × 3.8 = 22.04, while the left keeps its guid and its old 18.24.
    EXPECT_EQ(perete.nota, "arii: Dreapta 10,64 → 22,04 m²; încăperi nerefacute (punctul lor a ajuns pe un perete?): Stanga");
    EXPECT_EQ(perete.create.size(), 1u);
    EXPECT_EQ(Camera("Stanga").guid, vechi);
    EXPECT_NEAR(Camera("Stanga").arie, 18.24, 1e-6);
    EXPECT_NE(jurnal.Nou().find("modelare: zona Stanga nu s-a refacut, -2130313102"), std::string::npos);

    // Archicad refuses to delete one of the old zones: nothing changes, and the operation fails.
    MutaMijlocul(4);
    modelare::Op refuzat;
    API_Guid dreaptaAcum = Camera("Dreapta").guid;
    // The refusal is tied to the guid of "Dreapta" alone, so the deletion of "Stanga" is not what
    // fails. The outcome must still be whole: two zones, and "Dreapta" with the guid it had.
    gazda::control::Esueaza("ACAPI_Element_Delete", APIERR_REFUSED, 0, 1, dreaptaAcum);
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0})", refuzat),
              "încăperile nu s-au putut reface (Archicad a refuzat (cod -2130338041))");
    EXPECT_TRUE(refuzat.create.empty());
    EXPECT_EQ(gazda::control::Elemente(API_ZoneID).size(), 2u);
    EXPECT_EQ(Camera("Dreapta").guid, dreaptaAcum);
    (void)dreapta;

    modelare::Op rau;
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Stanga",1]})", rau), "`incaperi` sunt nume");
    EXPECT_EQ(reface(R"({"tip":"reface_incaperi","etaj":0,"incaperi":["Hol"]})", rau),
              "pe etajul 0 nu e încăperea „Hol” (sunt: Stanga, Dreapta)");
    // Neither a list with a number in it nor an unknown room may cost a zone, so the count is
    // still two.
    EXPECT_EQ(gazda::control::Elemente(API_ZoneID).size(), 2u);
}

}  // namespace
