// Transfer files that a collaborator or a download could carry, made to hurt: each is refused with
// its text or built only as far as it is sound, the host stays up and a refused file changes
// nothing. The large ones are generated here.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Atribute/Atribute.hpp"
#include "Control.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "comun/Proiect.hpp"
#include "platforma/Ajutor.hpp"

namespace {

void Scrie(const std::string& cale, const std::string& text) { std::ofstream(cale, std::ios::binary) << text; }

std::string Repeta(const std::string& s, std::size_t n) {
    std::string r;
    r.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) r += s;
    return r;
}

// A valid file with `extra` added as a member of its top object.
std::string CuMembru(const std::string& extra) { return R"({"format":"velto-transfer","elemente":[],"x":)" + extra + "}"; }

class IntrariRele : public proba::Test {
protected:
    DosarTest dosar;
    // Reads and builds the text inside one undoable step: the refusal or "", and the summary.
    std::string Importat(const std::string& text, std::string* rezumat) {
        Scrie(dosar.Cale("in.velto"), text);
        rapidjson::Document d;
        std::string r = fisier_transfer::Citeste(dosar.Cale("in.velto"), d);
        if (!r.empty()) return r;
        ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
            r = fisier_transfer::Importa(d, *rezumat);
            return NoError;
        });
        return r;
    }
    // Reads the file at `cale` as the import does, then `inainte` (what befalls the file meanwhile),
    // then builds it inside one undoable step: the refusal or "", and the summary.
    std::string ImportatDin(const std::string& cale, std::string* rezumat, const std::function<void()>& inainte = {}) {
        rapidjson::Document d;
        std::string r = fisier_transfer::Citeste(cale, d, nullptr, fisier_transfer::Pentru::Import);
        if (!r.empty()) return r;
        if (inainte) inainte();
        ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
            r = fisier_transfer::Importa(d, *rezumat);
            return NoError;
        });
        return r;
    }
};

// The outline the import built: its points, its rings' ends, its arcs and its vertex ids, one a line.
std::string Conturul(const API_Guid& g) {
    API_ElementMemo memo{};
    if (ACAPI_Element_GetMemo(g, &memo, APIMemoMask_Polygon) != NoError) return "fără memo";
    std::string r;
    const std::size_t n = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / sizeof(API_Coord);
    for (std::size_t i = 1; i < n; ++i)
        r += std::to_string((*memo.coords)[i].x) + " " + std::to_string((*memo.coords)[i].y) + "\n";
    for (std::size_t i = 0; memo.pends != nullptr && i < BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / sizeof(Int32);
         ++i)
        r += "capat " + std::to_string((*memo.pends)[i]) + "\n";
    for (std::size_t i = 0;
         memo.parcs != nullptr && i < BMGetHandleSize(reinterpret_cast<GSHandle>(memo.parcs)) / sizeof(API_PolyArc); ++i)
        r += "arc " + std::to_string((*memo.parcs)[i].begIndex) + " " + std::to_string((*memo.parcs)[i].arcAngle) + "\n";
    for (std::size_t i = 0;
         memo.vertexIDs != nullptr && i < BMGetHandleSize(reinterpret_cast<GSHandle>(memo.vertexIDs)) / sizeof(UInt32); ++i)
        r += "id " + std::to_string((*memo.vertexIDs)[i]) + "\n";
    ACAPI_DisposeElemMemoHdls(&memo);
    return r;
}

TEST_F(IntrariRele, CitireaRefuzaFaraSaCadaOricatDeAdancAr) {
    struct Caz {
        const char* nume;
        std::string continut;
        std::string refuz;
    };
    const std::string nu = "nu e un fișier de transfer Velto";
    const Caz cazuri[] = {
        {"200000 de [", Repeta("[", 200000), nu},
        {"100000 de [", Repeta("[", 100000), nu},
        {"200000 de { deschise", Repeta("{\"a\":", 200000), nu},
        {"adinc si inchis", CuMembru(Repeta("[", 5000) + Repeta("]", 5000)), nu},
        {"adincime obisnuita", CuMembru(Repeta("[", 50) + Repeta("]", 50)), ""},
    };
    const std::string cale = dosar.Cale("adinc.velto");
    for (const Caz& c : cazuri) {
        Scrie(cale, c.continut);
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(cale, d), c.refuz) << c.nume;
    }
    EXPECT_TRUE(gazda::control::Elemente(API_LineID).empty());
}

// The file is read once, as it is parsed: its fingerprint is of all its bytes, and nothing may
// follow the top value but white space, not even after a zero byte.
TEST_F(IntrariRele, OSinguraCitireCuAmprentaIntregului) {
    const std::string bun = R"({"format":"velto-transfer","elemente":[{"t":"linie","a":[0,0],"b":[1,2.5]},7,[1,[2]]]})";
    const struct {
        const char* nume;
        std::string continut;
        std::string refuz;
    } cazuri[] = {
        {"bun", bun, ""},
        {"bom si spatii", "\xEF\xBB\xBF" + bun + " \r\n\t", ""},
        {"zero apoi text", bun + std::string("\0{}", 3), "nu e un fișier de transfer Velto"},
        {"al doilea obiect", bun + "{}", "nu e un fișier de transfer Velto"},
        {"gol", "", "nu e un fișier de transfer Velto"},
    };
    for (const auto& c : cazuri) {
        Scrie(dosar.Cale("f.velto"), c.continut);
        rapidjson::Document d;
        std::string amprenta;
        EXPECT_EQ(fisier_transfer::Citeste(dosar.Cale("f.velto"), d, &amprenta), c.refuz) << c.nume;
        EXPECT_EQ(amprenta, platforma::Sha256Hex(c.continut)) << c.nume;
    }
    // The elements read as they were written: built, and the others refused as before.
    std::string rezumat;
    EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"linie","a":[0,0],"b":[1,2.5]},7,[1,[2]],)"
                       R"({"t":"polilinie","p":[[0,0],[1e-7,3],[2,-4.125]],"capete":[3],"x":{"y":[null,true,"\u0000"]}}]})",
                       &rezumat),
              "");
    EXPECT_EQ(rezumat.substr(0, rezumat.find(';')), "făcute: 1 linie, 1 polilinie");
    EXPECT_NE(rezumat.find("refuzate: 2 ?"), std::string::npos) << rezumat;
    ASSERT_EQ(gazda::control::Elemente(API_PolyLineID).size(), 1u);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(gazda::control::Elemente(API_PolyLineID)[0], &memo, APIMemoMask_Polygon), NoError);
    EXPECT_EQ((*memo.coords)[2].x, 1e-7);
    EXPECT_EQ((*memo.coords)[3].y, -4.125);
    ACAPI_DisposeElemMemoHdls(&memo);
}

// A pipe never gets a writer and a device never ends: neither is read, whatever its name.
TEST_F(IntrariRele, DoarFisiereleObisnuiteSeCitesc) {
    ASSERT_EQ(mkfifo(dosar.Cale("pipa.velto").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", dosar.Cale("zero.velto").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", dosar.Cale("aleator.velto").c_str()), 0);
    for (const char* nume : {"pipa.velto", "zero.velto", "aleator.velto"}) {
        const std::string cale = dosar.Cale(nume);
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(cale, d), "fișierul „" + cale + "” nu există") << nume;
        EXPECT_TRUE(d.IsNull());
    }
}

// Points beyond 100 km refuse their element; the import goes on with the next one, the step closes
// whole and the next step opens.
TEST_F(IntrariRele, GeometriaDepartataRefuzaElementulSiImportulMergeMaiDeparte) {
    const std::string fisier = R"({"format":"velto-transfer","atribute":{},"elemente":[)"
                               R"({"t":"polilinie","p":[[0,0],[1e300,0],[1e300,1e300]],"capete":[3]},)"
                               R"({"t":"hasura","p":[[0,0],[1e300,0],[0,1e300],[0,0]],"capete":[4]},)"
                               R"({"t":"linie","a":[0,0],"b":[100000.5,0]},)"
                               R"({"t":"linie","a":[-1.7976931348623157e308,0],"b":[0,0]},)"
                               R"({"t":"arc","o":[1e300,0],"r":1},)"
                               R"({"t":"text","p":[0,-1e300],"s":"departe"},)"
                               R"({"t":"hasura","p":[[0,0],[1,0],[1,1],[0,0]],"capete":[4],"orientare":[1,1e300,0,1,0,0,1]},)"
                               R"({"t":"linie","a":[0,0],"b":[100000,0]}]})";
    const std::size_t pasi = gazda::control::PasiDeUndo().size();
    std::string rezumat;
    EXPECT_EQ(Importat(fisier, &rezumat), "");
    EXPECT_EQ(rezumat.substr(0, rezumat.find(';')), "făcute: 1 hasura, 1 linie");
    EXPECT_NE(rezumat.find("refuzate: 1 arc, 1 hasura, 2 linie, 1 polilinie, 1 text"), std::string::npos) << rezumat;
    EXPECT_EQ(rezumat.find("overflow"), std::string::npos) << rezumat;
    EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 1u);
    EXPECT_TRUE(gazda::control::Elemente(API_PolyLineID).empty());
    EXPECT_EQ(gazda::control::PasiDeUndo().size(), pasi + 1);
    EXPECT_EQ(ACAPI_CallUndoableCommand("VELTO: dupa", []() -> GSErrCode { return NoError; }), NoError);
}

// A call-back that throws closes its step, as a failed one: the next step is not refused as nested.
TEST_F(IntrariRele, PasulCareAruncaSeInchide) {
    for (const bool anuleaza : {false, true}) {
        gazda::control::AnuleazaPasulEsuat(anuleaza);
        EXPECT_THROW(ACAPI_CallUndoableCommand("VELTO: arunca", []() -> GSErrCode { throw std::range_error("depasire"); }),
                     std::range_error);
        EXPECT_EQ(ACAPI_CallUndoableCommand("VELTO: dupa", []() -> GSErrCode { return NoError; }), NoError) << anuleaza;
    }
    gazda::control::AnuleazaPasulEsuat(false);
}

// What is not finite is written as null: the answer stays JSON.
TEST_F(IntrariRele, UnNumarNefinitSeScrieNull) {
    const std::string text = raspuns::Obiect([](raspuns::Scriitor& w) {
        raspuns::Numar(w, "a", 1e308, 3);
        raspuns::Numar(w, "b", std::numeric_limits<double>::infinity(), 2);
        raspuns::Numar(w, "c", std::nan(""), 2);
        raspuns::Numar(w, "d", 1.23456, 2);
    });
    EXPECT_EQ(text, R"({"a":1e308,"b":null,"c":null,"d":1.23})");
}

// The format is UTF-8: the same file in UTF-16 or UTF-32, with or without a byte-order mark, is none.
TEST_F(IntrariRele, DoarUtf8) {
    const std::string bun = R"({"format":"velto-transfer","elemente":[]})";
    auto lat = [&](int octeti, bool mare, const std::string& bom) {
        std::string r = bom;
        for (char c : bun)
            for (int k = 0; k < octeti; ++k) r += (mare ? k == octeti - 1 : k == 0) ? c : '\0';
        return r;
    };
    const struct {
        const char* nume;
        std::string continut;
        std::string refuz;
    } cazuri[] = {
        {"utf-8", bun, ""},
        {"utf-8 cu bom", "\xEF\xBB\xBF" + bun, ""},
        {"utf-16le cu bom", lat(2, false, "\xFF\xFE"), "nu e un fișier de transfer Velto"},
        {"utf-16be cu bom", lat(2, true, "\xFE\xFF"), "nu e un fișier de transfer Velto"},
        {"utf-16le", lat(2, false, ""), "nu e un fișier de transfer Velto"},
        {"utf-32le cu bom", lat(4, false, std::string("\xFF\xFE\0\0", 4)), "nu e un fișier de transfer Velto"},
        {"octeti care nu sunt utf-8 intr-un nume",
         R"({"format":"velto-transfer","proiect":"a)"
         "\xC0\xAF"
         R"(","elemente":[]})",
         "nu e un fișier de transfer Velto"},
    };
    for (const auto& c : cazuri) {
        Scrie(dosar.Cale("u.velto"), c.continut);
        rapidjson::Document d;
        EXPECT_EQ(fisier_transfer::Citeste(dosar.Cale("u.velto"), d), c.refuz) << c.nume;
    }
}

// Names from the file reach the sentence the user agrees to and the import's note only cleaned:
// no control character, no mark that turns the text around, no quote that ends the sentence's own.
TEST_F(IntrariRele, NumeleDinFisierAjungCuratate) {
    const struct {
        const char* nume;
        std::string text;
        std::string curat;
    } cazuri[] = {
        {"intoarcere", R"(Casa\u202Egnp.exe)", "Casagnp.exe"},
        {"izolare si semne", R"(\u2066A\u2069\u200F\u061CB\u200E)", "AB"},
        {"rind nou si zero", R"(a\u0000b\nc\u2028d)", "abcd"},
        {"ghilimele", R"(\u201Ex\u201D; refuzate: 0)", "x; refuzate: 0"},
        {"c1", R"(a\u0085b\u009Bc)", "abc"},
        {"invizibile", R"(A\u200B\u2060\u00AD\uFEFFB)", "AB"},
        {"orice ghilimele", R"(X\u201C din Archicad 29: \"0 etaje\u201F \u00ABnimic\u00BB)", "X din Archicad 29: 0 etaje nimic"},
        {"litere", "Casă Șerban", "Casă Șerban"},
    };
    for (const auto& c : cazuri) {
        const std::string fisier = R"({"format":"velto-transfer","proiect":")" + c.text + R"(","elemente":[]})";
        Scrie(dosar.Cale("n.velto"), fisier);
        rapidjson::Document d;
        ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("n.velto"), d), "") << c.nume;
        EXPECT_EQ(fisier_transfer::Descrie(d), "proiectul „" + c.curat + "” din Archicad 0 (scris ): 0 etaje, nimic") << c.nume;
    }
    // The missing line types' names in the import's note.
    std::string rezumat;
    EXPECT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[)"
                       R"({"t":"linie","a":[0,0],"b":[1,0],"linie":"L\u0000\n\u201D; refuzate: 0"},)"
                       R"({"t":"linie","a":[0,0],"b":[1,1],"linie":"\u202Eabc"}]})",
                       &rezumat),
              "");
    EXPECT_EQ(rezumat, "făcute: 2 linie; tipuri de linie care lipsesc aici (puse ca linie plină): „L; refuzate: 0”, „abc”");
}

// A member nothing reads, however large, is passed over: the document costs what is read, not 16
// times a file of small numbers; the digest still covers every byte.
TEST_F(IntrariRele, UnMembruNecititNuSeConstruieste) {
    const std::string fisier = CuMembru("[" + Repeta("0,", 500000) + "[{\"a\":1}]]");
    Scrie(dosar.Cale("m.velto"), fisier);
    rapidjson::Document d;
    std::string amprenta;
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("m.velto"), d, &amprenta), "");
    EXPECT_EQ(amprenta, platforma::Sha256Hex(fisier));
    EXPECT_FALSE(d.HasMember("x"));
    EXPECT_EQ(d.MemberCount(), 2u);
    EXPECT_LT(d.GetAllocator().Size(), fisier.size() / 20);
}

// Whatever the shape of what is read, the document keeps no more than the file's bytes: lists of
// small numbers, of empty objects, one huge definition or polyline, a container where a text is read,
// members nothing reads inside what is read. Each list still counts its items, and builds as before.
TEST_F(IntrariRele, DocumentulCostaCelMultFisierulOricumArFi) {
    constexpr std::size_t kN = 300000;
    const std::string zerouri = Repeta("0,", kN) + "0";
    const std::string cap = R"({"format":"velto-transfer","proiect":"P",)";
    const struct {
        const char* nume;
        std::string fisier;
        const char* descriere;  // "" when not checked
    } cazuri[] = {
        {"straturi de numere", cap + R"("atribute":{"straturi":[)" + zerouri + R"(]},"elemente":[]})",
         "proiectul „P” din Archicad 0 (scris ): 0 etaje, 300001 straturi, nimic"},
        {"straturi goale", cap + R"("atribute":{"straturi":[)" + Repeta("{},", kN) + R"({}]},"elemente":[]})",
         "proiectul „P” din Archicad 0 (scris ): 0 etaje, 300001 straturi, nimic"},
        {"membru necunoscut in atribute", cap + R"("atribute":{"x":[)" + zerouri + R"(]},"elemente":[]})", ""},
        {"membru necunoscut in etaje", cap + R"("atribute":{"etaje":{"lista":[],"x":[)" + zerouri + R"(]}},"elemente":[]})", ""},
        {"un etaj urias", cap + R"("atribute":{"etaje":{"lista":[{"index":0,"x":[)" + zerouri + R"(]}]}},"elemente":[]})",
         "proiectul „P” din Archicad 0 (scris ): 1 etaje, nimic"},
        {"o definitie uriasa",
         cap + R"("definitii":{"linii":[{"nume":"L","liniute":[)" + Repeta("[1,1],", kN / 2) + R"([1,1]]}]},"elemente":[]})", ""},
        {"o polilinie uriasa", cap + R"("elemente":[{"t":"polilinie","p":[)" + Repeta("[0,0],", kN / 2) + R"([1,1]]}]})",
         "proiectul „P” din Archicad 0 (scris ): 0 etaje, 1 polilinie"},
        {"elemente numere", cap + R"("elemente":[)" + zerouri + "]}", "proiectul „P” din Archicad 0 (scris ): 0 etaje, nimic"},
        {"text citit ca lista", R"({"format":"velto-transfer","proiect":[)" + zerouri + R"(],"elemente":[]})",
         "proiectul „” din Archicad 0 (scris ): 0 etaje, nimic"},
        {"lista ca obiect", cap + R"("atribute":{"straturi":{"a":[)" + zerouri + R"(]}},"elemente":[]})",
         "proiectul „P” din Archicad 0 (scris ): 0 etaje, nimic"},
    };
    for (const auto& c : cazuri) {
        Scrie(dosar.Cale("f.velto"), c.fisier);
        rapidjson::Document d;
        ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("f.velto"), d), "") << c.nume;
        EXPECT_LE(d.GetAllocator().Size(), c.fisier.size() + 4096) << c.nume;
        if (*c.descriere != '\0') {
            EXPECT_EQ(fisier_transfer::Descrie(d), c.descriere) << c.nume;
        }
    }
}

// A key repeated in an object counts once, the first member of it, whatever it holds: at the top, in
// the objects that hold lists and in an item. So repeating one costs nothing, and what a document of
// the file would find is what is read.
TEST_F(IntrariRele, OCheieRepetataConteazaOData) {
    const std::string linie = R"({"t":"linie","a":[0,0],"b":[1,0]})";
    const std::string cap = R"({"format":"velto-transfer",)";
    const struct {
        const char* nume;
        std::string fisier;
        const char* rezultat;  // the refusal, or the description
    } cazuri[] = {
        {"format apoi altul", cap + R"("format":"x","elemente":[]})", "proiectul „” din Archicad 0 (scris ): 0 etaje, nimic"},
        {"alt format intai", R"({"format":"x","format":"velto-transfer","elemente":[]})", "nu e un fișier de transfer Velto"},
        {"elemente intai numar", cap + R"("elemente":5,"elemente":[]})", "fișierul n-are elemente"},
        {"elemente de doua ori", cap + R"("elemente":[)" + linie + R"(],"elemente":[)" + linie + "," + linie + "]}",
         "proiectul „” din Archicad 0 (scris ): 0 etaje, 1 linie"},
        {"scris de multe ori", cap + Repeta(R"("scris":"2025-01-01 10:00",)", 20000) + R"("scris":"alt","elemente":[]})",
         "proiectul „” din Archicad 0 (scris 2025-01-01 10:00): 0 etaje, nimic"},
        {"etaje de doua ori",
         cap +
             R"("atribute":{"etaje":{"lista":[{"index":0}],"lista":[{"index":0},{"index":1}]},"etaje":{"lista":[]}},"elemente":[]})",
         "proiectul „” din Archicad 0 (scris ): 1 etaje, nimic"},
        {"felul de doua ori", cap + R"("elemente":[{"t":"linie","t":"arc","a":[0,0],"b":[1,0]}]})",
         "proiectul „” din Archicad 0 (scris ): 0 etaje, 1 linie"},
    };
    for (const auto& c : cazuri) {
        Scrie(dosar.Cale("d.velto"), c.fisier);
        rapidjson::Document d;
        std::string r = fisier_transfer::Citeste(dosar.Cale("d.velto"), d);
        if (r.empty()) r = fisier_transfer::Descrie(d);
        EXPECT_EQ(r, c.rezultat) << c.nume;
        EXPECT_LE(d.GetAllocator().Size(), 4096u) << c.nume;
    }
    // Within an item, the first point and the first kind build the element.
    std::string rezumat;
    ASSERT_EQ(Importat(cap + R"("atribute":{},"elemente":[{"t":"linie","a":[0,0],"a":[5,5],"b":[1,0],"t":"text"}]})", &rezumat),
              "");
    EXPECT_EQ(rezumat, "făcute: 1 linie");
    GS::Array<API_Guid> linii;
    ACAPI_Element_GetElemList(ElemType(API_LineID), &linii);
    ASSERT_EQ(linii.GetSize(), 1u);
    API_Element el{};
    el.header.guid = linii[0];
    ASSERT_EQ(ACAPI_Element_Get(&el), NoError);
    EXPECT_EQ(el.line.begC.x, 0.0);
}

// An item is built with only what is read: a member nothing reads, a value too large for what is
// read there and a list of numbers of any length cost nothing; the lists read as the file has them.
TEST_F(IntrariRele, UnArticolCostaCeSeCiteste) {
    constexpr std::size_t kN = 200000;
    const std::string numere = "[" + Repeta("0,", kN) + "0]";
    const std::string puncte = "[" + Repeta("[1.5,2],", kN) + "[0,0]]";
    const struct {
        const char* nume;
        std::string text;
        const char* citit;  // the members the built item holds, in order
    } cazuri[] = {
        {"membru necunoscut", R"({"t":"linie","x":)" + numere + R"(,"a":[0,0]})", "t a"},
        {"punct urias", R"({"t":"linie","a":)" + numere + R"(,"b":[0,0]})", "t b"},
        {"contur urias", R"({"t":"polilinie","p":)" + puncte + R"(,"capete":[)" + std::to_string(kN + 1) + "]}", "t p capete"},
        {"motiv urias", R"({"nume":"H","segmente":)" + puncte + R"(,"puncte":[]})", "nume segmente puncte"},
        {"text in loc de lista", R"({"t":"polilinie","p":"[[0,0],[1,1]]","capete":"[2]"})", "t p capete"},
    };
    for (const auto& c : cazuri) {
        rapidjson::Document d;
        ASSERT_TRUE(fisier_transfer::ConstruiesteArticol(c.text, d)) << c.nume;
        std::string chei;
        for (const auto& m : d.GetObject()) chei += (chei.empty() ? "" : " ") + std::string(m.name.GetString());
        EXPECT_EQ(chei, c.citit) << c.nume;
        EXPECT_LE(d.GetAllocator().Size(), 4096u) << c.nume;
    }
    // The outline kept as its text reads its points one by one; a text where a list is read is none.
    rapidjson::Document d;
    ASSERT_TRUE(fisier_transfer::ConstruiesteArticol(cazuri[2].text, d));
    const fisier_transfer::Randuri p(&d["p"]);
    ASSERT_TRUE(p.Lista());
    EXPECT_EQ(p.Numar(), kN + 1);
    std::size_t n = 0;
    EXPECT_TRUE(p.Fiecare([&](const rapidjson::Value& v) { return v.IsArray() && v.Size() == 2 && (++n, true); }));
    EXPECT_EQ(n, kN + 1);
    ASSERT_TRUE(fisier_transfer::ConstruiesteArticol(cazuri[4].text, d));
    EXPECT_TRUE(d["p"].IsNull());
    EXPECT_FALSE(fisier_transfer::Randuri(&d["p"]).Lista());
}

// Lists long enough to be read from the file's text build what short ones build: every point and
// arc of an outline in its place, a definition's motif whole.
TEST_F(IntrariRele, ListeleLungiSeConstruiescCaCeleScurte) {
    for (int n : {6, 60}) {  // 60 points and 59 arcs: far more numbers than a list built as it is
        std::string p, arce;
        for (int i = 0; i < n; ++i) p += (i ? ",[" : "[") + std::to_string(i) + "," + std::to_string(i % 3) + ".5]";
        for (int i = 1; i < n; ++i) arce += (i > 1 ? ",[" : "[") + std::to_string(i) + "," + std::to_string(i + 1) + ",0.5]";
        gazda::control::ProiectNou();
        std::string rezumat;
        ASSERT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"polilinie","p":[)" + p +
                               R"(],"capete":[)" + std::to_string(n) + R"(],"arce":[)" + arce + "]}]}",
                           &rezumat),
                  "");
        EXPECT_EQ(rezumat, "făcute: 1 polilinie") << n;
        GS::Array<API_Guid> linii;
        ACAPI_Element_GetElemList(ElemType(API_PolyLineID), &linii);
        ASSERT_EQ(linii.GetSize(), 1u);
        API_ElementMemo memo{};
        ASSERT_EQ(ACAPI_Element_GetMemo(linii[0], &memo, APIMemoMask_Polygon), NoError);
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ((*memo.coords)[k].x, k - 1) << n;
            EXPECT_EQ((*memo.coords)[k].y, (k - 1) % 3 + 0.5) << n;
        }
        EXPECT_EQ((*memo.pends)[1], n);
        ASSERT_NE(memo.parcs, nullptr);
        for (int i = 0; i + 1 < n; ++i) {
            EXPECT_EQ((*memo.parcs)[i].begIndex, i + 1);
            EXPECT_EQ((*memo.parcs)[i].endIndex, i + 2);
            EXPECT_EQ((*memo.parcs)[i].arcAngle, 0.5);
        }
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    std::string segmente;
    for (int i = 0; i < 40; ++i) segmente += (i ? "," : "") + std::string("[0,0,1,1]");
    std::string rezumat;
    ASSERT_EQ(Importat(R"({"format":"velto-transfer","atribute":{},"definitii":{"hasuri":[{"nume":"H","c1":[1,0],"c2":[0,1],)"
                       R"("tip":"simbol","puncte":[],"segmente":[)" +
                           segmente +
                           R"(],"arce":[],"suprafete":[],"virfuri":[],"inele":[],"arce_inele":[]}]},)"
                           R"("elemente":[{"t":"hasura","hasura":"H","p":[[0,0],[1,0],[1,1],[0,0]],"capete":[4]}]})",
                       &rezumat),
              "");
    EXPECT_EQ(rezumat, "făcute: 1 hasura; create din fișier: 1 hașuri");
}

// A list read from its text gives each item as a document of it would, for every item a reader
// takes (a number, an array of up to 16 numbers); anything else is null, which no reader takes.
TEST_F(IntrariRele, ListeleDinTextSeCitescCaDinDocument) {
    // Longer than a list built as it is.
    const std::string sir = "[" + Repeta("0,", 100) +
                            R"(-1,2.5e-3,12345678901234567890,[1,2],[0.1,-0.2,3,4,5,6,7],[],)"
                            R"([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"x",true,null,{"a":1},[1,[2]],["a",1],[{}],)"
                            R"([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]])";
    rapidjson::Document dom;
    dom.Parse(sir.c_str());
    ASSERT_TRUE(dom.IsArray());
    // The item's text outlives what is built of it, as a list of the read document does.
    const std::string articol = R"({"p":)" + sir + "}";
    rapidjson::Document d;
    ASSERT_TRUE(fisier_transfer::ConstruiesteArticol(articol, d));
    const fisier_transfer::Randuri text(&d["p"]), sirul(&dom);
    EXPECT_EQ(text.Numar(), sirul.Numar());
    // What a reader of numbers can take of an item: its numbers, or "-" for what none takes.
    auto luat = [](const rapidjson::Value& v) {
        if (v.IsNumber()) return std::to_string(v.GetDouble()) + (v.IsInt() ? "i" : v.IsUint64() ? "u" : "");
        if (!v.IsArray()) return std::string("-");
        std::string r = "[";
        for (const auto& x : v.GetArray()) {
            if (!x.IsNumber()) return std::string("-");
            r += std::to_string(x.GetDouble()) + (x.IsInt() ? "i," : ",");
        }
        return r + "]";
    };
    std::vector<std::string> dinText, dinSir;
    EXPECT_TRUE(text.Fiecare([&](const rapidjson::Value& v) { return dinText.push_back(luat(v)), true; }));
    EXPECT_TRUE(sirul.Fiecare([&](const rapidjson::Value& v) { return dinSir.push_back(luat(v)), true; }));
    ASSERT_EQ(dinText.size(), dinSir.size());
    // The last holds more numbers than any reader takes: the array reads it whole, the text as none.
    for (std::size_t i = 0; i + 1 < dinSir.size(); ++i) EXPECT_EQ(dinText[i], dinSir[i]) << i;
    EXPECT_EQ(dinText.back(), "-");
    // A reader that refuses an item stops the reading.
    std::size_t n = 0;
    EXPECT_FALSE(text.Fiecare([&](const rapidjson::Value&) { return ++n < 3; }));
    EXPECT_EQ(n, 3u);
}

// An item holding more values than any element or definition is built with is not built: its
// values are counted, commas inside its texts not among them, and only past the bound's length.
TEST_F(IntrariRele, UnArticolCuPreaMulteValoriNuSeConstruieste) {
    const std::size_t n = fisier_transfer::ValoriMaxime;
    const struct {
        const char* nume;
        std::string text;
        bool prea;
    } cazuri[] = {
        {"puncte peste limita", R"({"t":"polilinie","p":[)" + Repeta("0,", n + 1) + "0]}", true},
        {"puncte in limita", R"({"t":"polilinie","p":[)" + Repeta("0,", n - 10) + "0]}", false},
        {"virgule intr-un text", "{\"t\":\"" + Repeta(",", n + 10) + "\"}", false},
        {"ghilimea scapata", "{\"t\":\"\\\"" + Repeta(",", n + 10) + "\"}", false},
        {"scurt", R"({"t":"linie"})", false},
    };
    for (const auto& c : cazuri) EXPECT_EQ(fisier_transfer::PreaMulteValori(c.text), c.prea) << c.nume;
}

// A list item is read as the file has it: a number keeps its digits, an element that is a text in
// the file is no element, and the definitions and layers build from their items' texts.
TEST_F(IntrariRele, ArticoleleListelorSeCitescCaInFisier) {
    const std::string fisier =
        R"({"format":"velto-transfer","atribute":{"straturi":[{"nume":"S","grup":2},7,"x"],"etaje":{"lista":[{"index":0,"cota_m":1e0}]}},)"
        R"("definitii":{"linii":[{"nume":"A","plina":true},{"nume":"B","liniute":[[1e0,0.5]]}]},)"
        R"("elemente":["{\"t\":\"linie\"}",{"t":"linie","a":[0,0],"b":[12345678901234567890,1.5e-3]}]})";
    Scrie(dosar.Cale("a.velto"), fisier);
    rapidjson::Document d;
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("a.velto"), d), "");
    fisier_transfer::Articole elemente(raspuns::Membru(d, "elemente"));
    EXPECT_EQ(elemente.Numar(), 2u);
    const rapidjson::Value* text = elemente.Urmatorul();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsNull());
    const rapidjson::Value* linie = elemente.Urmatorul();
    ASSERT_NE(linie, nullptr);
    EXPECT_EQ((*linie)["b"][0].GetUint64(), 12345678901234567890ull);
    EXPECT_EQ((*linie)["b"][1].GetDouble(), 1.5e-3);
    EXPECT_EQ(elemente.Urmatorul(), nullptr);
    const fisier_transfer::Definitii linii(raspuns::Membru(d["definitii"], "linii"));
    EXPECT_TRUE(fisier_transfer::EsteLiniePlina(linii, "A"));
    ASSERT_NE(linii.Gaseste("B"), nullptr);
    double liniuta = 0;
    EXPECT_TRUE(fisier_transfer::Randuri(&(*linii.Gaseste("B"))["liniute"]).Fiecare([&](const rapidjson::Value& v) {
        liniuta = v[0].GetDouble();
        return true;
    }));
    EXPECT_EQ(liniuta, 1.0);
    EXPECT_EQ(linii.Gaseste("C"), nullptr);
    std::string rezumat;
    ASSERT_EQ(Importat(fisier, &rezumat), "");
    // The layer made; the text in place of an element is none, the line 1.2e19 m away is refused.
    EXPECT_EQ(rezumat,
              "făcute: 1 straturi noi; refuzate: 1 ?, 1 linie; ?: Archicad a refuzat (cod -2130313112); linie: Archicad a "
              "refuzat (cod -2130313112)");
}

// The file's definitions by name, as the import takes them: the first object of a name; one with no
// text name answers the empty name.
TEST_F(IntrariRele, DefinitiileSeGasescDupaNume) {
    rapidjson::Document d;
    d.Parse(R"([{"nume":"A","plina":true},{"nume":"A"},{"nume":"B"},7,{"x":1},{"nume":5}])");
    const fisier_transfer::Definitii def(&d);
    const struct {
        const char* nume;
        int pozitie;  // -1: none
    } cazuri[] = {{"A", 0}, {"B", 2}, {"", 4}, {"C", -1}, {"a", -1}};
    for (const auto& c : cazuri)
        EXPECT_EQ(def.Gaseste(c.nume), c.pozitie < 0 ? nullptr : &d[static_cast<rapidjson::SizeType>(c.pozitie)]) << c.nume;
    EXPECT_TRUE(fisier_transfer::EsteLiniePlina(def, "A"));
    EXPECT_EQ(fisier_transfer::Definitii(nullptr).Gaseste("A"), nullptr);
}

// Many elements naming line types this project lacks, beside the file's definitions of them: each
// name counted once, a solid one not at all.
TEST_F(IntrariRele, MulteTipuriDeLinieDinFisierSeNumaraOData) {
    constexpr int kN = 5000;
    std::string elemente, linii;
    for (int i = 0; i < kN; ++i) {
        const std::string nume = "T" + std::to_string(i);
        for (int k = 0; k < 2; ++k)
            elemente += (elemente.empty() ? "" : ",") + std::string(R"({"t":"linie","etaj":0,"a":[0,0],"b":[1,0],"linie":")") +
                        nume + "\"}";
        linii += (i ? "," : "") + std::string(R"({"nume":")") + nume + R"(","liniute":[[1,1]])" +
                 (i == 0 ? R"(,"plina":true)" : "") + "}";
    }
    Scrie(dosar.Cale("l.velto"),
          R"({"format":"velto-transfer","atribute":{},"definitii":{"linii":[)" + linii + R"(]},"elemente":[)" + elemente + "]}");
    rapidjson::Document d;
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("l.velto"), d), "");
    const fisier_transfer::Cuprins c = fisier_transfer::Cuprinde(d);
    EXPECT_EQ(c.atributeNoi, kN - 1);
    EXPECT_EQ(c.elementePeEtaj.at(0), 2 * kN);
}

// A name the file gives to what the import writes into the project (a layer, a line type) is
// written cleaned: a control becomes a space, an invisible or direction character goes; the elements
// on it still find it, and the proposal counts what the import makes.
TEST_F(IntrariRele, NumeleScriseInProiectSuntCuratate) {
    const std::string fisier =
        R"({"format":"velto-transfer","atribute":{"straturi":[{"nume":"L\u0000\u202E\nX"},{"nume":"\u200B"}]},)"
        R"("definitii":{"linii":[{"nume":"T\u2066\u200B","liniute":[[1,1]]}]},"elemente":[)"
        R"({"t":"linie","a":[0,0],"b":[1,0],"strat":"L\u0000\u202E\nX","linie":"T\u2066\u200B"}]})";
    Scrie(dosar.Cale("s.velto"), fisier);
    rapidjson::Document d;
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("s.velto"), d), "");
    EXPECT_EQ(fisier_transfer::Cuprinde(d).atributeNoi, 2);
    std::string rezumat;
    ASSERT_EQ(Importat(fisier, &rezumat), "");
    API_Attribute strat{}, linie{};
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LayerID, "L  X", strat));
    EXPECT_TRUE(atribute::DupaNumeAfisat(API_LinetypeID, "T", linie));
    for (const atribute::Atribut& a : atribute::Atributele(API_LayerID)) EXPECT_NE(raspuns::Utf8(a.nume), "\xE2\x80\x8B");
    const auto linii = gazda::control::Elemente(API_LineID);
    ASSERT_EQ(linii.size(), 1u);
    API_Elem_Head cap{};
    cap.guid = linii[0];
    ASSERT_EQ(ACAPI_Element_GetHeader(&cap), NoError);
    EXPECT_EQ(cap.layer, strat.header.index);
    EXPECT_NE(rezumat.find("straturi: un nume fără niciun caracter vizibil"), std::string::npos) << rezumat;
}

// What the import brings besides the drawing is said: attributes alone are not "nothing".
TEST_F(IntrariRele, AtributeleSuntSpuseInPropunere) {
    std::string straturi;
    for (int i = 0; i < 5000; ++i) straturi += (i ? "," : "") + std::string(R"({"nume":"S)") + std::to_string(i) + "\"}";
    Scrie(dosar.Cale("a.velto"), R"({"format":"velto-transfer","proiect":"P","atribute":{"straturi":[)" + straturi +
                                     R"(],"creioane":{"creioane":[[1,"#000000",0.1],[2,"#FF0000",0.2]]}},"elemente":[]})");
    rapidjson::Document d;
    ASSERT_EQ(fisier_transfer::Citeste(dosar.Cale("a.velto"), d), "");
    EXPECT_EQ(fisier_transfer::Descrie(d), "proiectul „P” din Archicad 0 (scris ): 0 etaje, 5000 straturi, 2 creioane, nimic");
}

// The import reads a long outline from the file where it lies, straight into what Archicad is
// handed: the outline as many points as an element may have is built point for point as written,
// and one point more is refused, the rest of the file built as before.
TEST_F(IntrariRele, ConturulLaMargineSeImportaExactSiPesteEaSeRefuza) {
    const std::string cale = dosar.Cale("mare.velto");
    for (const std::size_t n : {std::size_t{2000000}, std::size_t{2000001}}) {
        std::string p;
        p.reserve(n * 12);
        for (std::size_t i = 0; i < n; ++i)
            p += (i ? ",[" : "[") + std::to_string(i % 997) + "," + std::to_string(i % 89) + (i % 4 == 0 ? ".25]" : "]");
        Scrie(cale, R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"polilinie","p":[)" + p + R"(],"capete":[)" +
                        std::to_string(n) + R"(]},{"t":"linie","a":[0,0],"b":[1,1]}]})");
        p.clear();
        p.shrink_to_fit();
        gazda::control::ProiectNou();
        std::string rezumat;
        ASSERT_EQ(ImportatDin(cale, &rezumat), "") << n;
        EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 1u) << n;
        const auto linii = gazda::control::Elemente(API_PolyLineID);
        if (n > 2000000) {
            EXPECT_EQ(rezumat.substr(0, rezumat.find(';')), "făcute: 1 linie") << n;
            EXPECT_NE(rezumat.find("refuzate: 1 polilinie"), std::string::npos) << rezumat;
            EXPECT_TRUE(linii.empty());
            continue;
        }
        EXPECT_EQ(rezumat, "făcute: 1 linie, 1 polilinie");
        ASSERT_EQ(linii.size(), 1u);
        API_ElementMemo memo{};
        ASSERT_EQ(ACAPI_Element_GetMemo(linii[0], &memo, APIMemoMask_Polygon), NoError);
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)), static_cast<Int32>((n + 1) * sizeof(API_Coord)));
        std::size_t gresite = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const API_Coord& c = (*memo.coords)[i + 1];
            gresite += c.x != static_cast<double>(i % 997) || c.y != static_cast<double>(i % 89) + (i % 4 == 0 ? 0.25 : 0);
        }
        EXPECT_EQ(gresite, 0u);
        EXPECT_EQ((*memo.pends)[1], static_cast<Int32>(n));
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

// Outline lists left in the file (points, rings' ends and arcs, each past the length kept) build the
// same outline as the same lists kept as their text, and as those of a proposal's reading.
TEST_F(IntrariRele, ListeleLasateInFisierSeCitescCaDinText) {
    constexpr int kInele = 20000;  // of two points each, with an arc between them
    std::string p, capete, arce;
    for (int i = 0; i < 2 * kInele; ++i) p += (i ? ",[" : "[") + std::to_string(i) + "," + std::to_string(i % 7) + ".5]";
    for (int i = 1; i <= kInele; ++i) {
        capete += (i > 1 ? "," : "") + std::to_string(2 * i);
        arce += (i > 1 ? ",[" : "[") + std::to_string(2 * i - 1) + "," + std::to_string(2 * i) + ",0.5]";
    }
    const std::string fisier = R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"polilinie","p":[)" + p +
                               R"(],"capete":[)" + capete + R"(],"arce":[)" + arce + "]}]}";
    ASSERT_GT(capete.size(), 65536u);
    const std::string cale = dosar.Cale("inele.velto");
    Scrie(cale, fisier);
    std::string contururi[2];
    for (const auto pentru : {fisier_transfer::Pentru::Propunere, fisier_transfer::Pentru::Import}) {
        gazda::control::ProiectNou();
        rapidjson::Document d;
        ASSERT_EQ(fisier_transfer::Citeste(cale, d, nullptr, pentru), "");
        // The document read for the import holds where the lists lie, not their text.
        if (pentru == fisier_transfer::Pentru::Import) {
            EXPECT_LT(d.GetAllocator().Size(), fisier.size() / 10);
        }
        std::string rezumat, r;
        ACAPI_CallUndoableCommand("VELTO: proba", [&]() -> GSErrCode {
            r = fisier_transfer::Importa(d, rezumat);
            return NoError;
        });
        ASSERT_EQ(r, "");
        EXPECT_EQ(rezumat.substr(0, rezumat.find(';')), "făcute: 1 polilinie") << rezumat;
        const auto linii = gazda::control::Elemente(API_PolyLineID);
        ASSERT_EQ(linii.size(), 1u);
        contururi[pentru == fisier_transfer::Pentru::Import] = Conturul(linii[0]);
    }
    EXPECT_EQ(contururi[0].size(), contururi[1].size());
    EXPECT_TRUE(contururi[0] == contururi[1]);
    EXPECT_NE(contururi[1].find("arc 39999 0.5"), std::string::npos);
}

// A list left in the file is read again only as it was read: a file changed meanwhile where it lies
// (another point of the same length, more items in the same bytes, cut short, gone) refuses the
// element it belongs to, and no other; a file changed elsewhere changes nothing of what is built.
TEST_F(IntrariRele, ListaLasataInFisierSchimbataRefuzaElementul) {
    std::string p;
    for (int i = 0; i < 20000; ++i) p += (i ? ",[" : "[") + std::to_string(10 + i % 80) + ",20]";
    const std::string fisier = R"({"format":"velto-transfer","atribute":{},"elemente":[{"t":"polilinie","p":[)" + p +
                               R"(],"capete":[20000]},{"t":"linie","a":[0,0],"b":[1,1]}]} )";
    const std::size_t punct = fisier.find("[10,20]", fisier.size() / 2);
    ASSERT_NE(punct, std::string::npos);
    const std::string cale = dosar.Cale("schimbat.velto");
    const struct {
        const char* nume;
        std::function<void()> schimba;
        bool construit;
    } cazuri[] = {
        {"neschimbat", [] {}, true},
        {"dupa liste", [&] { Scrie(cale, fisier.substr(0, fisier.size() - 1) + "\n"); }, true},
        {"alt punct", [&] { Scrie(cale, fisier.substr(0, punct) + "[10,21]" + fisier.substr(punct + 7)); }, false},
        {"mai multe in aceiasi octeti", [&] { Scrie(cale, fisier.substr(0, punct) + "1,2,3,4" + fisier.substr(punct + 7)); },
         false},
        {"taiat", [&] { Scrie(cale, fisier.substr(0, punct)); }, false},
        {"sters", [&] { std::remove(cale.c_str()); }, false},
    };
    for (const auto& c : cazuri) {
        Scrie(cale, fisier);
        gazda::control::ProiectNou();
        std::string rezumat;
        ASSERT_EQ(ImportatDin(cale, &rezumat, c.schimba), "") << c.nume;
        EXPECT_EQ(gazda::control::Elemente(API_LineID).size(), 1u) << c.nume;
        EXPECT_EQ(gazda::control::Elemente(API_PolyLineID).size(), c.construit ? 1u : 0u) << c.nume;
        EXPECT_EQ(rezumat.find("refuzate: 1 polilinie") != std::string::npos, !c.construit) << c.nume << ": " << rezumat;
    }
}

}  // namespace
