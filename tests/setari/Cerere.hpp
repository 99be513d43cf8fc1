// The settings operations of one "modifica" request, run as the pipeline runs them: the batch
// emptied, every operation prepared in order, then every one applied in order.
#pragma once

#include <string>
#include <vector>

#include "Lot.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Proiect.hpp"

namespace proba {

struct Cerere {
    std::vector<std::string> operatii;
    std::vector<setari::Op> op;

    explicit Cerere(std::vector<std::string> ops) : operatii(std::move(ops)), op(operatii.size()) {}

    // "" or the first refusal.
    std::string Pregateste() {
        lot::Incepe();
        for (std::size_t i = 0; i < operatii.size(); ++i)
            if (std::string r = setari::Pregateste(Json(operatii[i]), &op[i]); !r.empty()) return r;
        return {};
    }
    // "" or the first error.
    std::string Aplica() {
        for (std::size_t i = 0; i < operatii.size(); ++i)
            if (std::string r = setari::Aplica(Json(operatii[i]), &op[i]); !r.empty()) return r;
        return {};
    }
    std::string Ruleaza() {
        std::string r = Pregateste();
        return r.empty() ? Aplica() : r;
    }
};

// One "setare" operation of the domain, its other members written out in `rest`.
inline std::string Setare(const std::string& sectiune, const std::string& actiune, const std::string& rest) {
    return R"({"tip":"setare","sectiune":")" + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
}

// What the domain's read writes, as compact JSON.
inline std::string Citit(const std::string& sectiune) {
    auto d = Raspuns("setari", R"({"sectiune":")" + sectiune + R"("})");
    return Text(d[sectiune.c_str()]);
}

}  // namespace proba
