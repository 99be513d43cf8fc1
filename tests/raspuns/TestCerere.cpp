// The toolkit's request readers and answer writers: members of the type asked for or nothing, bounds,
// numbers every answer writes as JSON.
#include <limits>
#include <string>
#include <vector>

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"

namespace {

TEST(Cititori, TipurileCerute) {
    // "fi" and "e" are whole in value but written as reals, so the integer reader refuses them.
    // "mare" is an integer above 2147483647, so it passes only as a number.
    auto d = proba::Json(R"({"n":5,"z":null,"l":[1],"s":"ab\u0000cd","i":7,"mi":-7,"f":7.5,"fi":7.0,"e":3e0,
        "mare":3000000000,"b":true,"bs":"true","bn":1})");
    EXPECT_EQ(raspuns::TextIntreg(d, "n"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "z"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "l"), "");
    EXPECT_EQ(raspuns::TextIntreg(d, "s"), std::string("ab\0cd", 5));
    // The root here is an array; the reader must check that before looking up a member, because
    // RapidJSON asserts on member access to a non-object.
    EXPECT_EQ(raspuns::TextIntreg(proba::Json(R"(["s"])"), "s"), "");
    EXPECT_TRUE(raspuns::Are(d, "n"));
    // A null member counts as absent.
    EXPECT_FALSE(raspuns::Are(d, "z"));
    EXPECT_FALSE(raspuns::Are(d, "lipsa"));

    struct Caz {
        const char* cheie;
        bool intreg;
        bool numar;
    };
    for (const Caz& c : {Caz{"i", true, true}, Caz{"mi", true, true}, Caz{"f", false, true}, Caz{"fi", false, true},
                         Caz{"e", false, true}, Caz{"mare", false, true}, Caz{"s", false, false}, Caz{"z", false, false}}) {
        // 42 is none of the document's values, so finding it afterwards shows that a refused read
        // left the caller's default alone.
        int i = 42;
        double x = 42;
        EXPECT_EQ(raspuns::Intreg32(d, c.cheie, &i), c.intreg) << c.cheie;
        EXPECT_EQ(raspuns::NumarFinit(d, c.cheie, &x), c.numar) << c.cheie;
        if (!c.intreg) {
            EXPECT_EQ(i, 42) << c.cheie;
        }
        if (!c.numar) {
            EXPECT_EQ(x, 42) << c.cheie;
        }
    }
    bool b = false;
    EXPECT_TRUE(raspuns::Bool(d, "b", &b));
    EXPECT_TRUE(b);
    // Reset to false so that a reader which coerced "true" or 1 would show up in the last check.
    b = false;
    EXPECT_FALSE(raspuns::Bool(d, "bs", &b));
    EXPECT_FALSE(raspuns::Bool(d, "bn", &b));
    EXPECT_FALSE(b);
}

// The bounds readers: an end in or out as asked, the value written only when it is taken.
TEST(Cititori, NumereInInterval) {
    using raspuns::Capete;
    auto d = proba::Json(R"({"zero":0,"zece":10,"cinci":5,"f":2.5,"text":"5","nul":null})");
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Caz {
        const char* cheie;
        double minim, maxim;
        Capete capete;
        bool da;
    };
    // Capete says which ends belong to the interval: Ambele takes both, FaraMinim drops the lower
    // one, Niciunul drops both. So 0 in 0..10 passes only with Ambele, and 10 passes with
    // FaraMinim. With both ends in, 2.5..2.5 still admits 2.5, and an infinite maximum means no
    // upper limit.
    for (const Caz& c : {Caz{"zero", 0, 10, Capete::Ambele, true}, Caz{"zero", 0, 10, Capete::FaraMinim, false},
                         Caz{"zece", 0, 10, Capete::FaraMinim, true}, Caz{"zece", 0, 10, Capete::Niciunul, false},
                         Caz{"zero", 0, 10, Capete::Niciunul, false}, Caz{"cinci", 0, 10, Capete::Niciunul, true},
                         Caz{"f", 2.5, 2.5, Capete::Ambele, true}, Caz{"cinci", 6, 10, Capete::Ambele, false},
                         Caz{"cinci", 0, kInf, Capete::Ambele, true}, Caz{"text", 0, 10, Capete::Ambele, false},
                         Caz{"nul", 0, 10, Capete::Ambele, false}, Caz{"lipsa", 0, 10, Capete::Ambele, false}}) {
        double x = 42;
        EXPECT_EQ(raspuns::NumarIntre(d, c.cheie, c.minim, c.maxim, &x, c.capete), c.da) << c.cheie << " " << c.minim;
        // The member is looked up only when the read should succeed; d["lipsa"] would trip
        // RapidJSON's assertion.
        EXPECT_EQ(x, c.da ? d[c.cheie].GetDouble() : 42) << c.cheie << " " << c.minim;
    }
    struct CazIntreg {
        const char* cheie;
        int minim, maxim;
        bool da;
    };
    // Both ends are always in here: 5 fits 0..5 and 5..5 but not 0..4. 2.5 is refused for its
    // type, although it lies within 0..10.
    for (const CazIntreg& c : {CazIntreg{"cinci", 0, 5, true}, CazIntreg{"cinci", 5, 5, true}, CazIntreg{"cinci", 0, 4, false},
                               CazIntreg{"zero", 1, 255, false}, CazIntreg{"zero", -1, 255, true}, CazIntreg{"f", 0, 10, false},
                               CazIntreg{"text", 0, 10, false}, CazIntreg{"lipsa", 0, 10, false}}) {
        int i = 42;
        EXPECT_EQ(raspuns::Intreg32Intre(d, c.cheie, c.minim, c.maxim, &i), c.da) << c.cheie << " " << c.minim;
        EXPECT_EQ(i, c.da ? d[c.cheie].GetInt() : 42) << c.cheie << " " << c.minim;
    }
}

TEST(Scriitori, NumereRotunjiteSiTexteIntregi) {
    rapidjson::StringBuffer buf;
    raspuns::Scriitor w(buf);
    // RapidJSON's own limit truncates digits instead of rounding them; ten places keeps it clear
    // of the four-place rounding done by Cheie.
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    // Halves go away from zero: 0.12345 scales to 1234.5 and becomes 0.1235, and the negative
    // mirrors it.
    raspuns::Cheie(w, "a", 0.12345);
    raspuns::Cheie(w, "b", -0.12345);
    raspuns::Cheie(w, "c", 2.00004);
    raspuns::Cheie(w, "d", 7);
    raspuns::Cheie(w, "e", true);
    // Needs an overload of its own: a char pointer converts to bool in preference to std::string,
    // so without one this would be written as true.
    raspuns::Cheie(w, "f", "literal");
    raspuns::Cheie(w, "g", std::string("x\0y", 3));
    raspuns::Cheie(w, "h", 1.0 / 0.0);
    w.EndObject();
    EXPECT_EQ(std::string(buf.GetString()),
              R"({"a":0.1235,"b":-0.1235,"c":2.0,"d":7,"e":true,"f":"literal","g":"x\u0000y","h":null})");
}

// Every number an answer writes is JSON: null for what is not finite, whichever way it is written
// (a member, a bare value, the writer's own Double, a document accepted into it); a number too
// large to be scaled for rounding is written as it is.
TEST(Scriitori, NumereNefiniteSiLaMargine) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    rapidjson::Document doc;
    // JSON text has no infinity, so the document is built by hand to carry one.
    doc.SetArray().PushBack(rapidjson::Value(inf), doc.GetAllocator()).PushBack(rapidjson::Value(1.5), doc.GetAllocator());
    const std::string t = raspuns::Obiect([&](raspuns::Scriitor& w) {
        w.Key("a");
        w.StartArray();
        // Rounding to 3 places would multiply by 1000 and overflow to infinity, turning a finite
        // number into null.
        raspuns::Real(w, 1.7e308, 3);
        raspuns::Real(w, -1.7e308, 9);
        raspuns::Real(w, inf, 3);
        raspuns::Real(w, nan);
        w.Double(-inf);
        w.Double(0.25);
        w.EndArray();
        raspuns::Numar(w, "b", nan, 2);
        raspuns::Cheie(w, "c", 1.7e308);
        w.Key("d");
        // Accept feeds the values straight to the writer's Double, past Real and Cheie. The null
        // therefore has to come from Scriitor itself, since RapidJSON's default Writer rejects a
        // non-finite double and writes nothing.
        doc.Accept(w);
    });
    EXPECT_EQ(t, R"({"a":[1.7e308,-1.7e308,null,null,null,0.25],"b":null,"c":1.7e308,"d":[null,1.5]})");
}

}  // namespace
