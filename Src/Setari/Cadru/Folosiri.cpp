/*
 * Prepares a yes/no-uses change by looping over the domain's rows three times: to read the item,
 * to word the sentence and to write the attribute, with row i always paired with slot i of
 * `cerute`.
 */
#include "Setari/Cadru/Folosiri.hpp"

#include <optional>
#include <vector>

#include "Raspuns/Cerere.hpp"
#include "Raspuns/Text.hpp"

namespace setari {

namespace {

class PeFolosiri : public PregatireAtribut {
public:
    explicit PeFolosiri(const DomeniuDeFolosiri& d) : PregatireAtribut(d.tip, d.cuvinte), folosiri(d.folosiri) {}

private:
    std::string Campuri() override {
        // Starts with one empty slot per row, so a key that is absent or not a boolean stays apart
        // from an explicit false, which is written.
        cerute.assign(folosiri.size(), std::nullopt);
        for (std::size_t i = 0; i < folosiri.size(); ++i)
            if (bool da = false; raspuns::Bool(*operatie, folosiri[i].cheie, &da)) cerute[i] = da;
        return {};
    }
    std::string Descriere() const override {
        std::string r;
        for (std::size_t i = 0; i < folosiri.size(); ++i)
            if (cerute[i]) r += std::string(", ") + folosiri[i].cuvant + ": " + raspuns::DaNu(*cerute[i]);
        return r;
    }
    // Sets the uses the item gives, the others as they are.
    atribute::Schimbare Scriere() const override {
        // Captures copies because PregatesteFolosiri's object is a temporary; the copied span
        // still points at the domain's rows, which must outlive the change.
        return [folosiri = folosiri, cerute = cerute](API_Attribute& a, API_AttributeDefExt&) {
            for (std::size_t i = 0; i < folosiri.size(); ++i)
                if (cerute[i]) folosiri[i].scrie(a, *cerute[i]);
            return std::string();
        };
    }

    std::span<const Folosire> folosiri;
    std::vector<std::optional<bool>> cerute;  // by row: what the item gives, none when not given
};

}  // namespace

std::string PregatesteFolosiri(const DomeniuDeFolosiri& domeniu, const rapidjson::Value& operatie, Op* op) {
    return PeFolosiri(domeniu).Pregateste(operatie, op);
}

}  // namespace setari
