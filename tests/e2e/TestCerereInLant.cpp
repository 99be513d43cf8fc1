// One request whose later operations name what its earlier ones make, rename, delete or move, on
// both roads (the dialog, and the chat's proposal then its "da"): a pattern and a deleted
// attribute's successor see the project as the earlier operations leave it, and the sentence counts
// and names what is then applied; what cannot be followed is refused with its true reason.
#include <algorithm>
#include <set>

#include "Mediu.hpp"
#include "comun/Mostre.hpp"

namespace e2e {
namespace {

// Builds one operation as JSON text. `rest` is pasted in as ready-made members after a comma, so
// it must hold at least one, such as "nume":"Zone", and its quotes are not escaped. Callers join
// several operations with commas and Cere adds the array brackets.
std::string Setare(const char* sectiune, const char* actiune, const std::string& rest) {
    return std::string(R"({"tip":"setare","sectiune":")") + sectiune + R"(","actiune":")" + actiune + "\"," + rest + "}";
}

// The attributes of one type in the project as the host stand-in holds it.
const rapidjson::Value& Atributele(const rapidjson::Document& d, int tip) {
    // The empty array is static because the function returns a reference, which must outlive the
    // call. It lets callers loop over a type the project has none of without a check. Otherwise
    // the reference points into `d`, so the caller keeps the document alive while using it.
    static const rapidjson::Value gol(rapidjson::kArrayType);
    const std::string cheie = std::to_string(tip);
    return d["atribute"].HasMember(cheie.c_str()) ? d["atribute"][cheie.c_str()] : gol;
}

// Takes a new dump of the project on each call, so it sees what the last request left. The set
// ignores order, and names compare exactly: "planșee" and "Planșee" are two different entries.
std::set<std::string> Numele(int tip) {
    auto d = Json(gazda::control::ProiectCaText());
    std::set<std::string> r;
    for (const auto& a : Atributele(d, tip).GetArray()) r.insert(a["nume"].GetString());
    return r;
}

// A layer is hidden when the lowest bit of its flags is set: 1 and 3 count, 2 does not. A layer
// without the member counts as visible.
std::set<std::string> StraturiAscunse() {
    auto d = Json(gazda::control::ProiectCaText());
    std::set<std::string> r;
    for (const auto& a : Atributele(d, API_LayerID).GetArray())
        if (a.HasMember("flags") && (a["flags"].GetInt() & 1) != 0) r.insert(a["nume"].GetString());
    return r;
}

// The layers the combination `nume` hides, by their names now.
std::set<std::string> AscunseDeCombinatie(const std::string& nume) {
    auto d = Json(gazda::control::ProiectCaText());
    // The states of a combination are keyed by the layer's index written as text, so the names are
    // stored under the same kind of key.
    std::map<std::string, std::string> straturi;
    for (const auto& a : Atributele(d, API_LayerID).GetArray())
        straturi[std::to_string(a["index"].GetInt())] = a["nume"].GetString();
    std::set<std::string> r;
    for (const auto& c : Atributele(d, API_LayerCombID).GetArray()) {
        if (nume != c["nume"].GetString()) continue;
        // An index that no longer has a layer would put an empty name into the set, so a hidden
        // state left behind by a deleted layer makes the comparison in the test fail. A
        // combination that is not found gives an empty set.
        for (const auto& s : c["stari"].GetObject())
            if ((s.value[0].GetInt() & 1) != 0) r.insert(straturi[s.name.GetString()]);
    }
    return r;
}

// On Dialog the operations are sent once and the user agrees in the host's dialog; on Chat the
// first message only gets a proposal and a second one agrees to it.
enum class Drum { Dialog, Chat };

class CerereInLant : public Mediu {
protected:
    void SetUp() override {
        Mediu::SetUp();
        Porneste();
    }
    // The request on one road: the sentences the user was shown, one per operation, and the answer
    // that applied it (or the refusal).
    struct Rezultatul {
        // On the chat road this holds one entry for each change in the proposal. On the dialog
        // road it holds at most one entry, the whole text of the last dialog, which is why Aratata
        // searches the two differently. It stays empty when the request is refused before anything
        // is shown.
        std::vector<std::string> fraze;
        std::string raspuns;
    };
    // `operatii` is a comma-separated list of operations without the brackets. Earlier dialogs are
    // cleared first, so whatever is found afterwards was shown by this request.
    Rezultatul Cere(const std::string& id, const std::string& operatii, Drum drum) {
        Rezultatul r;
        gazda::control::GolesteAfisarile();
        if (drum == Drum::Dialog) {
            // Chosen before the command goes out, since the dialog appears while the answer is
            // being waited for.
            gazda::control::Apasa(2);  // "Modifică"
            serviciu->AdaugaComanda({id, "modifica", R"({"operatii":[)" + operatii + "]}"});
            r.raspuns = Raspunsul(id);
            const auto afisari = gazda::control::Afisari();
            if (!afisari.empty()) r.fraze.push_back(afisari.back().mic);
            return r;
        }
        // The proposal has its own id, "c11p" beside "c11", so that its answer is not taken for
        // the answer to the agreement.
        serviciu->AdaugaComanda({id + "p", "modifica", R"({"acord":"chat","operatii":[)" + operatii + "]}"});
        auto p = Json(Raspunsul(id + "p"));
        // Without a proposal there is nothing to agree to: the refusal itself becomes the answer,
        // no second command is sent and `fraze` stays empty.
        if (!p.HasMember("rezultat") || !p["rezultat"].HasMember("propunere")) {
            r.raspuns = Text(p);
            return r;
        }
        for (const auto& s : p["rezultat"]["schimbari"].GetArray()) r.fraze.emplace_back(s["descriere"].GetString());
        // Only the proposal's id is sent, not the operations again, so what is applied is what the
        // service kept from the first message.
        serviciu->AdaugaComanda(
            {id, "modifica", std::string(R"({"propunere":")") + p["rezultat"]["propunere"].GetString() + R"("})"});
        r.raspuns = Raspunsul(id);
        return r;
    }
    // Whether the sentence was shown on that road: a line of the dialog, or the proposal's own.
    static bool Aratata(const Rezultatul& r, const std::string& fraza, Drum drum) {
        // The newlines and the indent make the sentence match a whole line of the dialog, so it is
        // not found inside a longer one. The chat road needs no such frame, because each entry is
        // compared in full.
        if (drum == Drum::Dialog) return !r.fraze.empty() && r.fraze[0].find("\n  " + fraza + "\n") != std::string::npos;
        return std::find(r.fraze.begin(), r.fraze.end(), fraza) != r.fraze.end();
    }
};

// What an earlier operation renames, deletes or makes is what a later pattern, name or successor
// finds; the sentence counts it and the model read back holds exactly that.
TEST_F(CerereInLant, UnTiparSiUnUrmasVadCeLasaOperatiileDinainte) {
    struct Caz {
        const char* ce;
        std::string operatii;
        std::string fraza;  // the later operation's sentence
        std::function<void()> verifica;
    };
    // Renaming "Zone" to "Pod" brings a third layer under "P*", beside "Pereți" and "Planșee". A
    // pattern resolved against the project as it was before the request would count two.
    const std::string podInLocDeZone = Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pod")");
    const std::string ascundeP = Setare("straturi", "modifica", R"("tipar":"P*","ascuns":true)");
    const Caz cazuri[] = {
        {"strat redenumit, apoi un tipar care îl prinde", podInLocDeZone + "," + ascundeP, "3 straturi („P*”): ascuns",
         [] {
             EXPECT_EQ(StraturiAscunse(), (std::set<std::string>{"Pereți", "Planșee", "Pod"}));
         }},
        {"strat redenumit, apoi numit cu numele nou",
         podInLocDeZone + "," + Setare("straturi", "modifica", R"("nume":"Pod","ascuns":true)"), "Stratul „Pod”: ascuns",
         [] { EXPECT_EQ(StraturiAscunse(), (std::set<std::string>{"Pod"})); }},
        {"strat redenumit încât tiparul nu-l mai prinde",
         Setare("straturi", "modifica", R"("nume":"Pereți","nume_nou":"Ziduri")") + "," + ascundeP, "Stratul „Planșee”: ascuns",
         [] { EXPECT_EQ(StraturiAscunse(), (std::set<std::string>{"Planșee"})); }},
        {"strat șters, apoi tiparul", Setare("straturi", "sterge", R"("nume":"Planșee")") + "," + ascundeP,
         "Stratul „Pereți”: ascuns",
         [] {
             // With "Planșee" gone the pattern catches a single layer, so the sentence names it
             // instead of giving a count and the pattern.
             EXPECT_EQ(StraturiAscunse(), (std::set<std::string>{"Pereți"}));
             EXPECT_EQ(Numele(API_LayerID).count("Planșee"), 0u);
         }},
        {"strat făcut, apoi tiparul", Setare("straturi", "creeaza", R"("nume":"Pod nou")") + "," + ascundeP,
         "3 straturi („P*”): ascuns",
         [] {
             EXPECT_EQ(StraturiAscunse(), (std::set<std::string>{"Pereți", "Planșee", "Pod nou"}));
         }},
        {"strat redenumit, apoi o combinație din tipar",
         podInLocDeZone + "," +
             Setare("combinatii_straturi", "creeaza", R"("nume":"Fara P","restul":"vizibil","straturi":{"P*":"ascuns"})"),
         "Combinație de straturi nouă „Fara P”: 5 straturi vizibile, 3 ascunse (3 schimbate de cerere)",
         [] {
             // A rename keeps the number of layers: 5 visible and 3 hidden make 8, with "Pod"
             // among the hidden ones.
             EXPECT_EQ(AscunseDeCombinatie("Fara P"), (std::set<std::string>{"Pereți", "Planșee", "Pod"}));
         }},
        {"strat șters și altul făcut, apoi o combinație din tipar",
         Setare("straturi", "sterge", R"("nume":"Planșee")") + "," + Setare("straturi", "creeaza", R"("nume":"Pod nou")") + "," +
             Setare("combinatii_straturi", "creeaza", R"("nume":"Fara P","restul":"vizibil","straturi":{"P*":"ascuns"})"),
         "Combinație de straturi nouă „Fara P”: 6 straturi vizibile, 2 ascunse (2 schimbate de cerere)",
         [] {
             // One layer deleted and one made leave 8 again, now 6 visible and 2 hidden. "Pod nou"
             // is hidden by the pattern and "Planșee" must not be counted.
             EXPECT_EQ(AscunseDeCombinatie("Fara P"), (std::set<std::string>{"Pereți", "Pod nou"}));
         }},
        {"strat șters, apoi făcut din nou cu numele lui",
         Setare("straturi", "sterge", R"("nume":"Planșee")") + "," + Setare("straturi", "creeaza", R"("nume":"planșee")"),
         "Strat nou „planșee”", [] { EXPECT_EQ(Numele(API_LayerID).count("planșee"), 1u); }},
        {"primele două materiale șterse",
         Setare("materiale", "sterge", R"("nume":"Beton armat")") + "," + Setare("materiale", "sterge", R"("nume":"Cărămidă")"),
         // "Placă 20" is on "Cărămidă" once the first deletion is applied.
         "ȘTERGE materialul „Cărămidă” (elementele și compozitele care îl folosesc trec pe materialul „Izolație EPS”); "
         "compozitul „Perete exterior 37”, compozitul „Placă 20” trec pe materialul „Izolație EPS”",
         [] {
             // The first deletion moves its users to "Cărămidă", which the second deletes in turn,
             // so both composites end on "Izolație EPS", the first material still there.
             EXPECT_EQ(Numele(API_BuildingMaterialID), (std::set<std::string>{"Izolație EPS", "Lemn", "Tencuială"}));
         }},
        {"primul material redenumit, al doilea șters",
         Setare("materiale", "modifica", R"("nume":"Beton armat","nume_nou":"Beton C30")") + "," +
             Setare("materiale", "sterge", R"("nume":"Cărămidă")"),
         "ȘTERGE materialul „Cărămidă” (elementele și compozitele care îl folosesc trec pe materialul „Beton C30”); compozitul "
         "„Perete exterior 37” trece pe materialul „Beton C30”",
         [] {
             // Here the first material survives under a new name, so it is the successor, and the
             // sentence must call it "Beton C30". "Placă 20" is not mentioned because it was never
             // moved to "Cărămidă".
             EXPECT_EQ(Numele(API_BuildingMaterialID), (std::set<std::string>{"Beton C30", "Izolație EPS", "Lemn", "Tencuială"}));
         }},
    };
    // Runs on across both roads, so no id repeats: the ten cases are c1 to c10 through the dialog
    // and c11 to c20 through the chat.
    int n = 0;
    for (Drum drum : {Drum::Dialog, Drum::Chat})
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(std::string(c.ce) + (drum == Drum::Dialog ? " (dialog)" : " (chat)"));
            // The expected names and counts start from the unchanged project, and each case alters
            // it, so it is reopened before the next one.
            Redeschide();
            const Rezultatul r = Cere("c" + std::to_string(++n), c.operatii, drum);
            EXPECT_TRUE(Aratata(r, c.fraza, drum)) << (r.fraze.empty() ? r.raspuns : r.fraze.back());
            auto d = Json(r.raspuns);
            // Stops the test here, because the lines below read members of "rezultat" and indexing
            // a missing one is an error in rapidjson.
            ASSERT_TRUE(d.HasMember("rezultat")) << r.raspuns;
            EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << r.raspuns;
            EXPECT_TRUE(d["rezultat"]["modificat"].GetBool()) << r.raspuns;
            // Reads the project itself, so a correct sentence with a wrong result still fails.
            c.verifica();
        }
}

// What a later operation cannot follow is refused before anything is asked, with the operation
// that changed it.
TEST_F(CerereInLant, CeNuSePoateUrmaERefuzatCuMotivulLui) {
    struct Caz {
        std::string operatii;
        const char* eroare;
    };
    // The messages count operations from 1, so the second is refused and, where it matters, the
    // first is named as the cause. Names are compared without regard to case: "pod" collides with
    // the new "Pod", and "beton c30" with "Beton C30".
    const Caz cazuri[] = {
        {Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pod")") + "," +
             Setare("straturi", "modifica", R"("nume":"Zone","ascuns":true)"),
         "operatia 2: stratul „Zone” e redenumit de operatia 1; nu s-a modificat nimic"},
        {Setare("straturi", "sterge", R"("nume":"Planșee")") + "," + Setare("straturi", "sterge", R"("nume":"Planșee")"),
         "operatia 2: stratul „Planșee” e șters de operatia 1; nu s-a modificat nimic"},
        {Setare("materiale", "sterge", R"("nume":"Beton armat")") + "," +
             Setare("materiale", "modifica", R"("nume":"Beton armat","densitate_kg_m3":2300)"),
         "operatia 2: materialul „Beton armat” e șters de operatia 1; nu s-a modificat nimic"},
        // A name an earlier operation gives is taken for the later ones.
        {Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pod")") + "," +
             Setare("straturi", "creeaza", R"("nume":"pod")"),
         "operatia 2: stratul „pod” există deja: folosește actiune modifica; nu s-a modificat nimic"},
        {Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pod")") + "," +
             Setare("straturi", "modifica", R"("nume":"Mobilier","nume_nou":"Pod")"),
         "operatia 2: există deja un strat „Pod”; nu s-a modificat nimic"},
        {Setare("materiale", "modifica", R"("nume":"Beton armat","nume_nou":"Beton C30")") + "," +
             Setare("materiale", "modifica", R"("nume":"Lemn","nume_nou":"beton c30")"),
         "operatia 2: materialul „beton c30” există deja: alege alt `nume_nou`; nu s-a modificat nimic"},
    };
    int n = 0;
    for (Drum drum : {Drum::Dialog, Drum::Chat})
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(c.operatii);
            // Taken before the request and compared after it. The project is not reopened between
            // cases, since a refusal must leave it as it was, including the first operation, which
            // would have been valid alone.
            const std::string model = FaraVedere(gazda::control::ProiectCaText());
            const Rezultatul r = Cere("r" + std::to_string(++n), c.operatii, drum);
            auto d = Json(r.raspuns);
            ASSERT_TRUE(d.HasMember("eroare")) << r.raspuns;
            EXPECT_STREQ(d["eroare"].GetString(), c.eroare);
            // The refusal comes before the user is asked: even on the dialog road, where a button
            // had been chosen, no dialog was shown.
            EXPECT_TRUE(gazda::control::Afisari().empty());
            EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
        }
}

// A column rotated, mirrored or moved in place is still the column a later operation of the same
// request gives a material to.
TEST_F(CerereInLant, UnElementMutatPeLocRamaneAcelasi) {
    // The quotes are part of the string because it is pasted into the JSON both as the value of
    // "guid" and as an element of "guiduri".
    const std::string stalp = std::string("\"") + mostre::kStalp0 + "\"";
    const std::string material = R"({"tip":"material","guid":)" + stalp + R"(,"material":"Tencuială"})";
    // A quarter turn about (2,3), a mirroring across the line y = 2 and a shift by 1 along x. The
    // first two take a list of GUIDs, the last a single one.
    const std::string mutari[] = {
        R"({"tip":"roteste","guiduri":[)" + stalp + R"(],"unghi":-90,"centru":[[2,3]]})",
        R"({"tip":"oglindeste","guiduri":[)" + stalp + R"(],"axa":[[0,2],[5,2]]})",
        R"({"tip":"muta","guid":)" + stalp + R"(,"dx":1})",
    };
    int n = 0;
    for (Drum drum : {Drum::Dialog, Drum::Chat})
        for (const std::string& muta : mutari) {
            SCOPED_TRACE(muta);
            // Without this the second case would start from a column already moved and already
            // given the material.
            Redeschide();
            const Rezultatul r = Cere("m" + std::to_string(++n), muta + "," + material, drum);
            EXPECT_TRUE(
                Aratata(r, "Stâlpul 0AE6A070…: material de construcție → „Tencuială” (structură simplă, toate segmentele)", drum))
                << (r.fraze.empty() ? r.raspuns : r.fraze.back());
            auto d = Json(r.raspuns);
            ASSERT_TRUE(d.HasMember("rezultat")) << r.raspuns;
            // Both operations must count as done: the material has to reach the column under the
            // GUID it had before the move.
            EXPECT_EQ(d["rezultat"]["facute"].GetInt(), 2) << r.raspuns;
            EXPECT_TRUE(d["rezultat"]["erori"].Empty()) << r.raspuns;
        }
}

}  // namespace
}  // namespace e2e
