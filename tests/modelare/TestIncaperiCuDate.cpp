// Rooms traced again, merged or split keep what the user gave them beside their record: the new
// room takes the old one's classes and property values, or the old one stays; what a merge loses
// with its second room is said in the proposal.
#include <string>
#include <vector>

#include "Modelare/Cadru/Modelare.hpp"
#include "Modelare/Cadru/Zone.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/DateElement.hpp"
#include "comun/Proiect.hpp"
#include "modelare/Paza.hpp"
#include "modelare/Ruleaza.hpp"

namespace {

using proba::G;

// The sample house: Living and Bucătărie, automatic rooms of story 0, parted by a wall with a door.
const API_Guid kLiving = G("C39ED4DA-7F89-5D1B-A372-D4EC14465919");
const API_Guid kBucatarie = G("056EC21C-28C1-5048-9E72-CE1C28DEE25D");
// Its classes and property definitions.
const API_Guid kWall = G("05F9D3C0-A10B-528C-A160-6961BC9A0EB0");
const API_Guid kDoor = G("C62C381C-61EE-5B55-82C7-E5C9FBA9AAA2");
const API_Guid kFoc = G("884B9654-C297-5876-8E79-18DF6AA36394");  // "Rezistență la foc", text
const API_Guid kU = G("91FF6B31-9D76-5AFD-BD55-8DD6311D2700");    // "Transmitanță U", real

constexpr GSErrCode kCod = -2130313112;

class IncaperiCuDate : public proba::TestCuPaza {
protected:
    static void Casa() {
        ASSERT_EQ(gazda::control::IncarcaProiect(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln"), NoError);
    }
    // Classes and values given to a room as the user gives them, in a step of their own.
    static void Da(const API_Guid& zona, std::vector<API_Guid> clase, const char* foc, double u = 0) {
        ACAPI_CallUndoableCommand(GS::UniString("date"), [&] {
            for (const API_Guid& c : clase) EXPECT_EQ(ACAPI_Element_AddClassificationItem(zona, c), NoError);
            API_Property p;
            p.value.variantStatus = API_VariantStatusNormal;
            if (foc != nullptr) {
                p.definition.guid = kFoc;
                p.value.singleVariant.type = p.definition.valueType = API_PropertyStringValueType;
                p.value.singleVariant.uniStringValue = GS::UniString(foc);
                EXPECT_EQ(ACAPI_Element_SetProperty(zona, p), NoError);
            }
            if (u != 0) {
                p.definition.guid = kU;
                p.value.singleVariant.type = p.definition.valueType = API_PropertyRealValueType;
                p.value.singleVariant.doubleValue = u;
                EXPECT_EQ(ACAPI_Element_SetProperty(zona, p), NoError);
            }
            return NoError;
        });
    }
    // A room put on a layer and in a renovation status, as the user puts it.
    static void PeStrat(const API_Guid& zona, API_AttributeIndex strat, API_RenovationStatusType renovare) {
        ACAPI_CallUndoableCommand(GS::UniString("strat"), [&] {
            API_Element e{}, masca{};
            e.header.guid = zona;
            EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
            e.header.layer = strat;
            e.header.renovationStatus = renovare;
            ACAPI_SetMaskField(masca.header.layer);
            ACAPI_SetMaskField(masca.header.renovationStatus);
            EXPECT_EQ(ACAPI_Element_Change(&e, &masca, nullptr, 0, true), NoError);
            return NoError;
        });
    }
    static std::vector<std::string> Nume() {
        std::vector<std::string> r;
        for (const modelare::Zona& z : modelare::ZoneleEtajului(0)) r.push_back(z.nume);
        return r;
    }
};

// Archicad refusing a class or a value on the new room: the old room stays, with its data, and the
// new one goes; the whole request is still one step that Undo takes back.
TEST_F(IncaperiCuDate, DateleCareNuTrecLasaIncapereaVeche) {
    const std::string refuz = "Archicad a refuzat (cod " + std::to_string(kCod) + ")";
    const struct {
        const char* refuzata;
        int sari;  // calls that pass before the refused one
        std::string operatie, raspuns, nota;
        std::vector<std::string> incaperi;  // story 0's rooms afterwards
    } cazuri[] = {
        {"ACAPI_Element_SetProperty",
         0,
         R"({"tip":"reface_incaperi","etaj":0})",
         "",
         "ariile n-au schimbat; încăperi nerefacute (proprietățile sau clasificările lor n-au trecut pe cele noi): Living",
         {"Living", "Bucătărie"}},
        {"ACAPI_Element_AddClassificationItem",
         0,
         R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Mare"})",
         "proprietățile sau clasificările din „Living” n-au trecut pe încăperea unită (" + refuz + "): „Living” a rămas",
         "1 pereți scoși",
         {"Living"}},
        // the second half refused: both halves and the new wall go
        {"ACAPI_Element_AddClassificationItem",
         1,
         R"({"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"})",
         "proprietățile sau clasificările din „Living” n-au trecut pe „Living 2” (" + refuz +
             "): peretele nou a fost scos, „Living” a rămas",
         "",
         {"Living", "Bucătărie"}},
    };
    for (const auto& c : cazuri) {
        Casa();
        Da(kLiving, {kWall}, "EI 60");
        const std::string model = gazda::control::ProiectCaText();
        const auto pereti = gazda::control::Elemente(API_WallID).size();
        gazda::control::Esueaza(c.refuzata, kCod, c.sari);
        modelare::Op op;
        EXPECT_EQ(proba::PregatesteSiAplica(c.operatie, &op), c.raspuns) << c.operatie;
        gazda::control::FaraEsecuri();
        EXPECT_EQ(op.nota, c.nota) << c.operatie;
        EXPECT_EQ(Nume(), c.incaperi) << c.operatie;
        EXPECT_EQ(proba::DateElement(kLiving), "Wall | Rezistență la foc: EI 60") << c.operatie;
        if (c.operatie.find("desparte") != std::string::npos) {
            EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti);
        }
        EXPECT_TRUE(gazda::control::Undo());
        EXPECT_EQ(gazda::control::ProiectCaText(), model) << c.operatie;
    }
}

// A merge keeps room A's classes and values; those of room B that A does not hold are said to go.
TEST_F(IncaperiCuDate, UnireaSpuneCeSePierdeCuADouaIncapere) {
    const std::string inceput =
        "Unesc „Living” (36,77 m²) cu „Bucătărie” (36,77 m²): scot 1 pereți (cu ușile din ei), rămâne „Living”";
    const std::string pierd = "; proprietățile și clasificările din „Bucătărie” se pierd (";
    const struct {
        std::vector<API_Guid> clase;
        const char* foc;
        double u;
        std::string coada;  // after the sentence's beginning
    } cazuri[] = {
        {{}, nullptr, 0, ""},
        {{kWall}, "EI 60", 0, ""},  // what Living holds too
        {{kDoor}, "EI 30", 0, pierd + "1 valoare de proprietate și 1 clasificare), rămân cele din „Living”"},
        {{kWall}, "EI 30", 0.5, pierd + "2 valori de proprietăți), rămân cele din „Living”"},
    };
    for (const auto& c : cazuri) {
        Casa();
        Da(kLiving, {kWall}, "EI 60");
        Da(kBucatarie, c.clase, c.foc, c.u);
        modelare::Op op;
        ASSERT_EQ(
            modificari::PregatesteModelare(proba::Json(R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})"), &op),
            "");
        EXPECT_EQ(op.propunere, inceput + c.coada);
    }
}

// A room made again in an old room's place, on every road (traced again, merged with or without a
// new name, split, beside a moved wall), stays on the old room's layer and in its renovation status,
// whatever the Zone tool's defaults hold; the split's halves both take them.
TEST_F(IncaperiCuDate, IncapereaRefacutaRamanePeStratulSiInStatutulEi) {
    const API_AttributeIndex kMobilier{7};
    const struct {
        const char* operatie;
        std::size_t zone;  // rooms the operation makes
    } cazuri[] = {
        {R"({"tip":"reface_incaperi","etaj":0})", 2},
        {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]})", 1},
        {R"({"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Living mare"})", 1},
        {R"({"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"})", 2},
        {R"({"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5})", 2},
    };
    for (const auto& c : cazuri) {
        Casa();
        API_Element implicita{};
        implicita.header.type = ElemType(API_ZoneID);
        ASSERT_EQ(ACAPI_Element_GetDefaults(&implicita, nullptr), NoError);
        ASSERT_NE(implicita.header.layer, kMobilier);
        ASSERT_NE(implicita.header.renovationStatus, API_DemolishedStatus);
        for (const API_Guid& g : {kLiving, kBucatarie}) PeStrat(g, kMobilier, API_DemolishedStatus);
        modelare::Op op;
        ASSERT_EQ(proba::PregatesteSiAplica(c.operatie, &op), "") << c.operatie;
        std::size_t zone = 0;
        for (const API_Guid& g : op.create) {
            API_Element e{};
            e.header.guid = g;
            ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
            if (e.header.type.typeID != API_ZoneID) continue;
            ++zone;
            EXPECT_EQ(e.header.layer, kMobilier) << c.operatie;
            EXPECT_EQ(e.header.renovationStatus, API_DemolishedStatus) << c.operatie;
            EXPECT_EQ(e.zone.catInd, API_AttributeIndex{1}) << c.operatie;
        }
        EXPECT_EQ(zone, c.zone) << c.operatie;
    }
}

}  // namespace
