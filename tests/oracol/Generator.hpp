// Requests drawn at random for the oracle: from the tables of kinds and domains and their samples,
// mixing element deletions, named deletions, renames, creations, the "strat" and "renovare" keys,
// and long and hostile names. The choices come from a source: a seed, or the bytes of a fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "oracol/Oracol.hpp"

namespace oracol {

class Sursa {
public:
    virtual ~Sursa() = default;
    virtual std::size_t Intre(std::size_t n) = 0;  // 0 … n-1 (n > 0)
};

class DinSamanta : public Sursa {
public:
    explicit DinSamanta(std::uint32_t samanta) : g_(samanta) {}
    std::size_t Intre(std::size_t n) override { return std::uniform_int_distribution<std::size_t>(0, n - 1)(g_); }

private:
    std::mt19937 g_;
};

// Each choice reads the next byte; past the end every choice is the first.
class DinOcteti : public Sursa {
public:
    DinOcteti(const std::uint8_t* date, std::size_t n) : date_(date), n_(n) {}
    std::size_t Intre(std::size_t n) override { return i_ < n_ ? date_[i_++] % n : 0; }

private:
    const std::uint8_t* date_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// One request (a JSON array of operations) for a project whose picture is `model`.
std::string Cerere(Sursa& s, const Instantaneu& model);

}  // namespace oracol
