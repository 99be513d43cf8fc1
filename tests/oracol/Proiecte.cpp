/*
 * Supplies the projects the oracle runs on, each a name, a JSON text and a path in the temporary
 * directory. The sample house is read from the source tree and used as it is, or parsed, given
 * extra elements and written back to text. Each project is built on the first call of its accessor
 * and kept in a static, so later calls return the same object. Apart from the directories it
 * creates, only AltFisier writes to disk; the other projects' paths are just names for where they
 * claim to be saved.
 */
#include "oracol/Proiecte.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace oracol {

namespace {

// Binary mode keeps the bytes exactly as stored. A file that can't be opened throws, while an
// empty one gives an empty string.
std::string Citeste(const std::string& cale) {
    std::ifstream f(cale, std::ios::binary);
    if (!f) throw std::runtime_error("nu pot citi " + cale);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Where the oracle's projects say they are saved: never the sample itself.
std::string Cale(const char* nume) {
    const auto dosar = std::filesystem::temp_directory_path() / "velto-oracol";
    std::filesystem::create_directories(dosar);
    return (dosar / nume).string();
}

// Adds 99 layers, an extra story and 1073 elements to the sample: 50 walls, 523 windows and 500
// columns. All positions and GUIDs come from loop counters, so the same sample always gives the
// same text.
std::string Construieste() {
    rapidjson::Document d;
    const std::string casa = Citeste(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln");
    d.Parse(casa.c_str(), casa.size());
    auto& a = d.GetAllocator();
    // Copies the characters into the document's allocator, since the buffers and temporary strings
    // passed in are gone before the document is written out.
    const auto Sir = [&](const std::string& t) {
        return rapidjson::Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a);
    };
    const auto Punct = [&](double x, double y) {
        rapidjson::Value p(rapidjson::kArrayType);
        p.PushBack(x, a).PushBack(y, a);
        return p;
    };

    rapidjson::Value& straturi = d["atribute"]["1"];
    int index = 1;
    // New layers are numbered after the highest existing index, so they can't clash with the
    // sample's own.
    for (const auto& s : straturi.GetArray()) index = std::max(index, s["index"].GetInt());
    const int primulStrat = index + 1;  // „Strat 0001”
    for (int i = 1; i <= 99; ++i) {
        char nume[16];
        std::snprintf(nume, sizeof nume, "Strat %04d", i);
        rapidjson::Value s(rapidjson::kObjectType);
        s.AddMember("index", primulStrat + i - 1, a).AddMember("nume", Sir(nume), a);
        straturi.PushBack(s, a);
    }
    // Turns the number in a layer's name into its index: Strat(11) is the index of „Strat 0011”.
    const auto Strat = [&](int i) { return primulStrat + i - 1; };
    // Nothing added below is placed on this story.
    rapidjson::Value gol(rapidjson::kObjectType);
    gol.AddMember("index", 2, a).AddMember("nume", "Gol", a).AddMember("cota", 6.0, a);
    d["etaje"].PushBack(gol, a);

    rapidjson::Value& elemente = d["elemente"];
    const auto Perete = [&](char fel, int i, int etaj, int strat, double y) {
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("tip", "wall", a).AddMember("guid", Sir(GuidMare(fel, i)), a).AddMember("etaj", etaj, a);
        e.AddMember("strat", strat, a).AddMember("renovare", 2, a);
        e.AddMember("begC", Punct(0, y), a).AddMember("endC", Punct(40, y), a);
        e.AddMember("thickness", 0.25, a).AddMember("height", 3.0, a);
        elemente.PushBack(e, a);
    };
    // The owner must be the GUID of a wall made by Perete, with the same letter and number.
    const auto Fereastra = [&](int j, const std::string& perete, int etaj, double loc) {
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("tip", "window", a).AddMember("guid", Sir(GuidMare('F', j)), a).AddMember("etaj", etaj, a);
        e.AddMember("strat", 3, a).AddMember("renovare", 2, a).AddMember("owner", Sir(perete), a);
        e.AddMember("objLoc", loc, a).AddMember("openingBase.libInd", 2, a);
        e.AddMember("openingBase.width", 0.9, a).AddMember("openingBase.height", 1.2, a);
        elemente.PushBack(e, a);
    };
    const auto Stalp = [&](int k, int etaj, int strat, double x, double y) {
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("tip", "column", a).AddMember("guid", Sir(GuidMare('C', k)), a).AddMember("etaj", etaj, a);
        e.AddMember("strat", strat, a).AddMember("renovare", 2, a);
        e.AddMember("origoPos", Punct(x, y), a).AddMember("height", 2.7, a);
        elemente.PushBack(e, a);
    };
    for (int i = 0; i < 30; ++i) Perete('A', i, 0, 2, 20 + i);
    // Windows are dealt round the 30 walls, so walls 0 to 22 get 17 and the rest 16. The integer
    // division moves along the wall after each round: the last, j = 502, sits at 1 + 16 * 2.2 =
    // 36.2, still within the 40 long wall.
    for (int j = 0; j < 503; ++j) Fereastra(j, GuidMare('A', j % 30), 0, 1 + (j / 30) * 2.2);
    for (int i = 0; i < 20; ++i) Perete('B', i, 1, Strat(11), 20 + i);
    // Only the first ten B walls get windows, two each, at 3 and 13; the other ten stay without
    // openings.
    for (int j = 503; j < 523; ++j) Fereastra(j, GuidMare('B', (j - 503) % 10), 1, 3 + ((j - 503) / 10) * 10.0);
    // With the 20 B walls this brings „Strat 0011” to 120 elements, all on story 1; the windows in
    // those walls are on layer 3.
    for (int k = 0; k < 100; ++k) Stalp(k, 1, Strat(11), 50 + k % 10, 20 + k / 10);
    int strat = 1;
    for (int k = 100; k < 500; ++k) {
        // Keeps the count on „Strat 0011” at 120.
        if (strat == 11) ++strat;
        Stalp(k, k % 2, Strat(strat), 70 + k % 20, 20 + k / 20);
        // Runs from 1 to 98 and back to 1, so „Strat 0099” stays empty. With 11 skipped a round
        // has 97 layers, so 400 columns put five on 1 to 10, 12 and 13, and four on each of the
        // others. As 97 is odd, a layer's successive columns alternate between the two stories.
        strat = strat % 98 + 1;
    }
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return b.GetString();
}

// The sample house with labels, each on the layer and story given: of the south wall (which holds a
// door and a window), of that window and that door, of the north wall (on „Pereți”), of the window
// upstairs (set on the ground floor), of the inner door and of the kitchen.
std::string Eticheteaza() {
    rapidjson::Document d;
    const std::string casa = Citeste(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln");
    d.Parse(casa.c_str(), casa.size());
    auto& a = d.GetAllocator();
    struct Eticheta {
        const char* parinte;
        int strat, etaj;
    };
    const Eticheta etichete[] = {
        {"03BAA0E0-78F0-5AA2-AC82-1D620E4524B8", 8, 0}, {"3162D257-AB2E-540F-A401-15EFCDF7DEB7", 8, 0},
        {"372A8717-9B56-5BD0-A5B4-41737E8D29CF", 8, 0}, {"01EC6A62-0BB4-598A-A34D-24FF64D57085", 2, 0},
        {"25DA9841-A979-5917-A969-1C782E170EF8", 8, 0}, {"B39784B6-1694-5C42-BC3F-D8164E4DDC2D", 8, 0},
        {"056EC21C-28C1-5048-9E72-CE1C28DEE25D", 6, 0},
    };
    int i = 0;
    for (const Eticheta& x : etichete) {
        const std::string guid = GuidEticheta(i++);
        rapidjson::Value e(rapidjson::kObjectType);
        e.AddMember("tip", "label", a).AddMember("guid", rapidjson::Value(guid.c_str(), a), a);
        // The parent GUIDs are string literals, which outlive the document, so they are referenced
        // without a copy; the label's own GUID is a local string and is copied.
        e.AddMember("parent", rapidjson::StringRef(x.parinte), a).AddMember("etaj", x.etaj, a).AddMember("strat", x.strat, a);
        e.AddMember("begC", rapidjson::Value(rapidjson::kArrayType).PushBack(1.0, a).PushBack(1.0, a), a);
        e.AddMember("midC", rapidjson::Value(rapidjson::kArrayType).PushBack(2.0, a).PushBack(2.0, a), a);
        e.AddMember("endC", rapidjson::Value(rapidjson::kArrayType).PushBack(3.0, a).PushBack(2.0, a), a);
        d["elemente"].PushBack(e, a);
    }
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return b.GetString();
}

}  // namespace

// Same form as GuidMare with the letter E, which the large project doesn't use.
std::string GuidEticheta(int i) {
    char b[40];
    std::snprintf(b, sizeof b, "0000000E-0000-4000-8000-%012X", i);
    return b;
}

// The letter must be a hexadecimal digit for the GUID to be valid, and it keeps the kinds apart
// when their numbers overlap. GuidMare('A', 29) ends in 00000000001D.
std::string GuidMare(char fel, int i) {
    char b[40];
    std::snprintf(b, sizeof b, "0000000%c-0000-4000-8000-%012X", fel, i);
    return b;
}

const Proiect& Casa() {
    static const Proiect p{"casa", Citeste(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), Cale("casa.pln")};
    return p;
}

const Proiect& Mare() {
    static const Proiect p{"mare", Construieste(), Cale("mare.pln")};
    return p;
}

const Proiect& Etichetat() {
    static const Proiect p{"etichete", Eticheteaza(), Cale("etichete.pln")};
    return p;
}

// Any unknown name, the empty one included, gives the plain house.
const Proiect& DupaNume(const std::string& nume) {
    if (nume == "etichete") return Etichetat();
    return nume == "mare" ? Mare() : Casa();
}

// Writes the house under the same file name as Casa's path but in another directory, replacing
// what an earlier call left there.
std::string AltFisier() {
    const auto dosar = std::filesystem::path(Cale("alt"));
    std::filesystem::create_directories(dosar);
    const std::string cale = (dosar / "casa.pln").string();
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the path is returned.
    std::ofstream(cale, std::ios::binary | std::ios::trunc) << Casa().text;
    return cale;
}

}  // namespace oracol
