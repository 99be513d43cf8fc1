// A project with the attributes buildings are made of: fills, surfaces, building materials,
// composites (one without skins), zone categories and profiles, and the walls, slab and zones that
// use them.
#pragma once

#include <string>

#include "Atribute/Atribute.hpp"
#include "Domenii.hpp"

namespace proba {

// The text is a run of JSON members with no outer braces. Entries point at each other by `index`,
// so renumbering one also means changing whatever uses it: skins name materials 1 and 2, and zones
// name a category in `catInd`. The numbers agree with each other: the skins of "Perete 30" add up
// to 0.25 + 0.05 = 0.30, the thickness of the first wall and of the slab, and its two skins take
// three lines. Category 1 has four zones and category 2 has one, while "Gol" has neither skins nor
// users.
inline constexpr const char* kConstructii = R"("atribute":{
  "3":[{"index":1,"nume":"Beton","tip":0,"flags":7},{"index":2,"nume":"Caramida","tip":0,"flags":2}],
  "5":[{"index":1,"nume":"Tencuiala","transparenta":0,"luciu":500,"culoare":[1,1,1],"textura":"Tencuiala.jpg"},
       {"index":2,"nume":"Sticla","transparenta":80,"luciu":9000,"culoare":[0,0.5,1]}],
  "12":[{"index":1,"nume":"Beton armat","id":"BA-1","descriere":"C25/30","prioritate":800,"hasura":1,"creion_hasura":3,
         "creion_fundal":-1,"suprafata":1,"lambda":2.3,"densitate":2500,"caldura":1000,"carbon":250.5},
        {"index":2,"nume":"Caramida","prioritate":500,"hasura":2,"creion_hasura":5,"creion_fundal":0,"suprafata":2,
         "lambda":0.8,"densitate":1800,"caldura":840}],
  "4":[{"index":1,"nume":"Perete 30","flags":1,
        "straturi":[{"material":1,"grosime":0.25,"flags":6,"creion":7},{"material":2,"grosime":0.05,"flags":36,"creion":8}],
        "linii":[[2,4,1],[1,5,0],[1,6,0]]},
       {"index":2,"nume":"Gol","flags":3}],
  "7":[{"index":1,"nume":"Birouri","cod":"B1","culoare":[1,0,0],"stampila":[{"nume":"inaltime","valoare":2.6}]},
       {"index":2,"nume":"Holuri","cod":"H","culoare":[0,0,1]}],
  "8":[{"index":1,"nume":"Cornisa","folosiri":[true,false,false,false,true],"forma":[[0,0],[0.3,0],[0.3,0.2]]}]},
 "elemente":[
  {"tip":"wall","guid":"00000000-0000-0000-0000-000000000001","thickness":0.3,"modelElemStructureType":1,"composite":1},
  {"tip":"wall","guid":"00000000-0000-0000-0000-000000000002","thickness":0.25,"modelElemStructureType":0,"composite":1},
  {"tip":"slab","guid":"00000000-0000-0000-0000-000000000003","thickness":0.3,"modelElemStructureType":1,"composite":1},
  {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A1","catInd":1},
  {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A2","catInd":1},
  {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A3","catInd":1},
  {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A4","catInd":1},
  {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000A5","catInd":2}])";

// Fixture that loads the project above before each test; a test that loops over cases can call
// SetUp again to reload it between them.
class Constructii : public Test {
protected:
    // The base fixture is set up first, and only then is the project loaded.
    void SetUp() override {
        Test::SetUp();
        Proiect(kConstructii);
    }
    // The attribute of that type and name, with its name.
    static atribute::Atribut Atr(API_AttrTypeID tip, const char* nume) {
        // EXPECT rather than ASSERT, because a fatal check can't be used in a function that
        // returns a value. A missing name therefore fails the test but still returns `a`, so a
        // bare call also serves as a check that the attribute exists.
        atribute::Atribut a;
        EXPECT_TRUE(atribute::DupaNumeAfisat(tip, nume, a)) << nume;
        return a;
    }
    // The host finds the element by the guid in the header, the one field filled in before the
    // call.
    static API_Element Element(const char* guid) {
        API_Element e{};
        e.header.guid = G(guid);
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError) << guid;
        return e;
    }
};

}  // namespace proba
