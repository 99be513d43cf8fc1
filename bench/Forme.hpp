// Transfer files of the shapes a hostile writer may give, of about a size: what the reading of the
// file must cost no more than the file for, whatever its shape. Shared by the benchmarks of outside bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The shapes: "necunoscut" one line with a member nothing reads of small numbers, "polilinie" one
// polyline of up to 2,000,000 points (as many as an element may have) of two-digit coordinates,
// "scris" the top's "scris" repeated, "elemente" the top's list of elements repeated, one line each.
[[maybe_unused]] constexpr const char* kForme[] = {"necunoscut", "polilinie", "scris", "elemente"};

// `bucata` added until the text holds about `octeti` bytes, or `celMult` times.
[[maybe_unused]] void Repeta(std::string& s, const std::string& bucata, std::size_t octeti, std::size_t celMult = SIZE_MAX) {
    for (std::size_t i = 0; s.size() + bucata.size() < octeti && i < celMult; ++i) s += bucata;
}

[[maybe_unused]] std::string Forma(const std::string& fel, std::size_t octeti) {
    const std::string linie =
        R"({"t":"linie","etaj":0,"strat":"Desen","ordine":0,"creion":1,"linie":"Solid","a":[0,0],"b":[1,1]})";
    std::string s = R"({"format":"velto-transfer","versiune_format":1,"archicad":29,"proiect":"Bench",)";
    s.reserve(octeti + 256);
    if (fel == "necunoscut") {
        s += R"("atribute":{},"elemente":[{"t":"linie","a":[0,0],"b":[1,1],"x":[)";
        Repeta(s, "0,", octeti);
        s += "0]}]}";
    } else if (fel == "polilinie") {
        s += R"("atribute":{},"elemente":[{"t":"polilinie","creion":1,"linie":"Solid","p":[)";
        Repeta(s, "[12,34],[56,78],", octeti, 1000000 - 1);
        const std::size_t n = std::count(s.begin(), s.end(), '[') - 2;
        s += "[12,34]],\"capete\":[" + std::to_string(n + 1) + "]}]}";
    } else if (fel == "scris") {
        Repeta(s, R"("scris":"2025-01-01 10:00",)", octeti);
        s += R"("atribute":{},"elemente":[)" + linie + "]}";
    } else {
        s += R"("atribute":{},)";
        Repeta(s, R"("elemente":[)" + linie + "],", octeti);
        s += R"("elemente":[]})";
    }
    return s;
}

}  // namespace
