// The oracle's table: requests written by hand, each refused with its true reason or applied exactly
// as the user was told, on the sample house and on the big project.
#include <functional>
#include <string>
#include <vector>

#include "comun/Mostre.hpp"
#include "oracol/Scena.hpp"

namespace {

using oracol::Verdict;

// One row of the table. Rows are filled by position, so the order of these members is part of the
// table's format, and a row may stop early: the functions it leaves out stay empty, which the test
// checks before it calls `verifica`.
struct Rand {
    // Becomes the last part of the gtest name through NumeRand, so it must be unique in the table
    // and made of letters, digits or underscores.
    std::string nume;
    // Goes to DupaNume, which also takes "etichete", the project of the label rows at the end of
    // the table.
    std::string proiect;  // "casa" or "mare"
    // Handed to Verifica as a function and not run by the test body. A row gives {} when the
    // project will do as it is loaded.
    std::function<void()> pregatire;
    std::string operatii;                                 // a JSON array
    // For "refuzat: e șters" the words after the first nine characters are looked for inside the
    // dialog's refusal, so a row may quote just a piece of it. A text that neither equals
    // "aplicat" nor starts with "refuzat" asks for no outcome, and the row then rests on the
    // oracle's findings alone.
    std::string asteptat;                                 // "aplicat", "refuzat", or "refuzat: " and what the refusal says
    std::function<std::string(const Verdict&)> verifica;  // "" or what else is wrong, on the model the yes left
    std::function<void()> catEDeschis;                    // while the dialog is open
};

// gtest finds this by argument-dependent lookup and prints the row's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const Rand& r, std::ostream* os) { *os << r.nume; }

// Puts a GUID constant between quotes, to be spliced into a raw JSON text. Nothing is escaped.
std::string Gs(const char* g) { return std::string("\"") + g + "\""; }
// The raw string ends with an opened quote and the last piece closes it: Sterge("AB") gives
// {"tip":"sterge","guid":"AB"}.
std::string Sterge(const std::string& guid) { return R"({"tip":"sterge","guid":")" + guid + "\"}"; }
// `membri` is a run of JSON members without braces, such as "index":1, and must be valid JSON
// already.
std::string Setare(const char* sectiune, const char* actiune, const std::string& membri) {
    return mostre::Setare(sectiune, actiune, membri);
}
// The comma goes in front of an item once something has been written, so {"a","b"} gives [a,b] and
// an empty list gives []. The order is kept, and it matters: many rows differ just in which
// deletion comes first.
std::string Lista(const std::vector<std::string>& ops) {
    std::string r;
    for (const std::string& o : ops) r += (r.empty() ? "" : ",") + o;
    return "[" + r + "]";
}
// Deletions for the big project's elements numbered from `de` up to but not including `pana`.
// ('C', 100, 138, 2) takes 100, 102 and so on to 136, which is 19 deletions. `pas` must be
// positive, or the loop would not end.
std::vector<std::string> StergeMari(char fel, int de, int pana, int pas = 1) {
    std::vector<std::string> r;
    for (int i = de; i < pana; i += pas) r.push_back(Sterge(oracol::GuidMare(fel, i)));
    return r;
}
// Takes `a` by value and grows that copy. The items of `b` come after it, so element deletions
// stand before those of the layers or stories that hold the elements.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The name goes between the quotes as it is, so one with a quote or a backslash must come already
// escaped.
std::string StergeStrat(const std::string& nume) { return Setare("straturi", "sterge", R"("nume":")" + nume + "\""); }
// Repeats the text whole, so `ori` counts letters and not bytes: Multe("ă", 255) is 255 letters
// but 510 bytes in UTF-8, and Multe("中", 250) is 250 letters in 750 bytes.
std::string Multe(const std::string& ce, int ori) {
    std::string r;
    for (int i = 0; i < ori; ++i) r += ce;
    return r;
}

// What the texts of both roads hold, or do not.
std::function<std::string(const Verdict&)> Spune(const std::string& ce, bool da = true) {
    // Captures by value because the function is kept in the static table long after `ce` and `da`
    // are gone. The first road that disagrees ends the check and is named in the message.
    return [=](const Verdict& v) -> std::string {
        for (const auto* d : {&v.dialog, &v.chat}) {
            // One line that holds the text is enough. The search is made line by line, so words
            // split over two lines are not found.
            bool are = false;
            for (const std::string& l : d->linii) are = are || l.find(ce) != std::string::npos;
            // With `da` true this fails when the text is missing, and with `da` false when it is
            // present. Both roads must meet the same demand.
            if (are != da)
                return std::string(d == &v.dialog ? "dialogul" : "chatul") + (da ? " nu spune „" : " spune „") + ce + "”";
        }
        // The empty answer means agreement, as `verifica` promises.
        return {};
    };
}

// The zone named `nume` after the yes: on layer `strat`, with renovation status `renovare`.
std::function<std::string(const Verdict&)> Zona(const std::string& nume, const std::string& strat, int renovare) {
    // Ignores the verdict and takes a new snapshot of the open project, so it must run after
    // Verifica and before anything else changes the model.
    return [=](const Verdict&) -> std::string {
        // The first zone with this name decides the answer. The layer is compared before the
        // renovation status, so if both are wrong only the layer is reported.
        for (const auto& [g, e] : oracol::Ia().elemente) {
            if (e.tip != "zone" || e.nume != nume) continue;
            if (e.strat != strat) return "„" + nume + "” e pe „" + e.strat + "”";
            if (e.renovare != renovare) return "„" + nume + "” are renovarea " + std::to_string(e.renovare);
            return {};
        }
        // A missing zone is an error too; otherwise a join that lost the room or its name would
        // pass unseen.
        return "nu e nicio zonă „" + nume + "”";
    };
}

// The answer of the dialog's yes lists `guid` among the change's "noi".
std::function<std::string(const Verdict&)> Noi(const char* guid) {
    // Searches the raw answers of both roads, not the lines of their texts.
    return [=](const Verdict& v) -> std::string {
        // The text looked for is "noi":[" followed at once by the GUID, so the element must be
        // first in the list, in the same letter case, and the JSON written without spaces there.
        for (const auto* d : {&v.dialog, &v.chat})
            if (d->raspuns.find(std::string(R"("noi":[")") + guid) == std::string::npos)
                return "„noi” nu listează " + std::string(guid) + ": " + d->raspuns;
        return {};
    };
}

// Marks one element as demolished through a real request, as preparation for rows that check the
// status survives a room being remade.
void Demolat(const char* guid) {
    // The request below names no element and works on the selection, so the selection has to be
    // made first.
    gazda::control::Selecteaza({mostre::G(guid)});
    oracol::Aproba("[" + Setare("renovare", "statut", R"("statut":"demolat","selectia":true)") + "]");
}

// clang-format off
const std::vector<Rand>& Randuri() {
    using namespace mostre;
    // Built once, on the first call, which gtest makes while it registers the tests: GuidMare and
    // GuidEticheta therefore run before any SetUp, while the lambdas wait for their own row. The
    // long lists have chosen sizes: 19 walls and two layers make 21 operations, and 100 columns,
    // 93 windows and seven layers make 200. The two long room names stand on either side of a
    // limit, 255 letters applied and 290 refused. Adding or removing an item changes what such a
    // row tests.
    static const std::vector<Rand> r = {
        // Many deletions: the elements are summed by kind, every named thing keeps its name and count.
        {"StergeriMulteNumescFiecareStrat", "mare", {},
         Lista(Plus(StergeMari('B', 0, 19), {StergeStrat("Strat 0001"), StergeStrat("Pereți")})), "aplicat", Spune("„setare", false)},
        {"StergeriMulteCuUnStratGol", "mare", {},
         Lista(Plus(StergeMari('B', 0, 19), {StergeStrat("Strat 0099"), StergeStrat("Pereți")})), "aplicat"},
        {"StergeriMulteNumescFiecareEtaj", "mare", {},
         Lista(Plus(StergeMari('C', 100, 138, 2), {Setare("etaje", "sterge", R"("index":2)"), Setare("etaje", "sterge", R"("index":1)")})), "aplicat"},
        {"SapteStraturiIntreDouaSute", "mare", {},
         Lista(Plus(Plus(StergeMari('C', 0, 100), StergeMari('F', 0, 93)),
                    {StergeStrat("Strat 0001"), StergeStrat("Strat 0002"), StergeStrat("Strat 0003"), StergeStrat("Strat 0004"),
                     StergeStrat("Strat 0005"), StergeStrat("Strat 0006"), StergeStrat("Strat 0007")})), "aplicat"},
        // A long name inside a sentence is shortened; the clause that says what is lost stays.
        {"NumeLungLaUnireaIncaperilor", "casa", {},
         R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":")" + Multe("ă", 255) + "\"}]", "aplicat"},
        {"NumePreaLungLaUnireaIncaperilor", "casa", {},
         R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":")" + Multe("ă", 290) + "\"}]", "refuzat: numele e prea lung"},
        {"MaterialCuNumeLungSters", "casa",
         [] { oracol::Aproba("[" + Setare("materiale", "creeaza", R"("nume":")" + Multe("中", 250) + "\"") + R"(,{"tip":"material","guid":)" + Gs(kStalp0) + R"(,"material":")" + Multe("中", 250) + "\"}]"); },
         "[" + Setare("materiale", "sterge", R"("nume":")" + Multe("中", 250) + "\"") + "]", "aplicat"},
        // Room data kept where the room is remade.
        {"UnireCuNumeNouPastreazaStratulSiRenovarea", "casa", [] { Demolat(kLiving); Demolat(kBucatarie); },
         R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Living mare"}])", "aplicat",
         Zona("Living mare", "Zone", API_DemolishedStatus)},
        {"DespartireaPastreazaStratulSiRenovarea", "casa", [] { Demolat(kLiving); },
         R"([{"tip":"desparte_incapere","incapere":"Living","perete":"orizontal"}])", "aplicat",
         Zona("Living 1", "Zone", API_DemolishedStatus)},
        {"UnireFaraNumePastreazaStratulSiRenovarea", "casa", [] { Demolat(kLiving); Demolat(kBucatarie); },
         R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]}])", "aplicat", Zona("Living", "Zone", API_DemolishedStatus)},
        // A new name is checked the same way for every kind that gives one.
        {"NumeCuRandNouLaUnire", "casa", {}, R"([{"tip":"uneste_incaperi","incaperi":["Dormitor","Baie"],"etaj":1,"nume":"Dormitor\nmare"}])", "refuzat"},
        {"NumeCuZeroLaDespartire", "casa", {}, R"([{"tip":"desparte_incapere","incapere":"Living","perete":"orizontal","nume":["Nord\u0000ascuns","Sud"]}])", "refuzat"},
        {"NumeCuNelLaSectiune", "casa", {}, R"([{"tip":"sectiune","puncte":[[-2,4],[12,4]],"nume":"A\u0085B","id":"1"}])", "refuzat"},
        {"EtichetaAxeiPeDouaRanduri", "casa", {}, R"([{"tip":"axe","axe":[{"x1":0,"y1":-2,"x2":0,"y2":10,"eticheta":"1\n2"}]}])", "refuzat"},
        {"StratDoarInvizibil", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"\u200b")") + "]", "refuzat"},
        {"StratCaAltulPlusInvizibil", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"Pereți\u200b")") + "]", "refuzat"},
        {"StratCuGhilimeleTextelor", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"X” și „Y")") + "]", "refuzat"},
        {"StratDoarSpatii", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"   ")") + "]", "refuzat"},
        {"StratCuRandNou", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"Sus\nJos")") + "]", "refuzat"},
        // The "strat" key: the layer shown is the layer applied, or the request is refused.
        {"StratRedenumitApoiFolosit", "casa", {},
         "[" + Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pod")") + R"(,{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":0,"strat":"Pod"}])",
         "aplicat"},
        {"StratAscunsSiBlocat", "casa", [] { oracol::Aproba("[" + Setare("straturi", "modifica", R"("nume":"Zone","ascuns":true,"blocat":true)") + "]"); },
         R"([{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":0,"strat":"Zone"}])", "refuzat: e ascuns și blocat"},
        {"StratCuAltaScriere", "casa", {}, R"([{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":0,"strat":"pereți"}])", "aplicat"},
        {"StratNouPrinCheie", "casa", {}, R"([{"tip":"stalp","x":1,"y":2,"etaj":0,"strat":"Stâlpi noi","renovare":"demolat"}])", "aplicat"},
        // Model names in refusals and answers follow the one-line rule.
        {"RefuzulListeazaNumeCuSemneDeDirectie", "casa", [] { oracol::Inlocuieste(oracol::Casa(), "\"Bucătărie\"", "\"Bucă\\u202Etărie\\nx\""); },
         R"([{"tip":"uneste_incaperi","incaperi":["Nu există","Living"],"etaj":0}])", "refuzat: Nu există"},
        {"RaspunsulCuNumeDinModel", "casa", [] { oracol::Inlocuieste(oracol::Casa(), "\"Living\"", "\"Liv\\u202Eing\\nx\""); },
         R"([{"tip":"zona","guid":")" + std::string(kLiving) + R"(","nume":"Sufragerie"}])", "aplicat"},
        // Later items see what earlier ones make.
        {"FavoritFacutApoiAplicat", "casa", {},
         "[" + Setare("favorite", "creeaza", R"("nume":"F1","guid":)" + Gs(kPereteEst0)) + "," + Setare("favorite", "aplica", R"("nume":"F1")") + "]", "aplicat"},
        {"StratFacutApoiSters", "casa", {}, "[" + Setare("straturi", "creeaza", R"("nume":"Nou")") + "," + StergeStrat("Nou") + "]", "aplicat"},
        {"EtajNouApoiPerete", "casa", {},
         R"([{"tip":"etaj_nou","nume":"Pod","inaltime":3,"fata_de":1},{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":2}])", "aplicat"},
        {"SchimbPrinNumeTemporar", "casa", {},
         "[" + Setare("straturi", "modifica", R"("nume":"Pereți","nume_nou":"Tmp")") + "," + Setare("straturi", "modifica", R"("nume":"Zone","nume_nou":"Pereți")") + "," +
             Setare("straturi", "modifica", R"("nume":"Tmp","nume_nou":"Zone")") + "]", "aplicat"},
        {"IncapereRedenumitaApoiNumitaCuNumeleVechi", "casa", {},
         R"([{"tip":"zona","guid":"056EC21C-28C1-5048-9E72-CE1C28DEE25D","nume":"Pod"},{"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5}])",
         "refuzat: încăperea „Bucătărie” e redenumită de operatia 1"},
        {"IncapereRenumerotataApoiNumitaCuNumarulVechi", "casa", {},
         R"([{"tip":"zona","guid":"056EC21C-28C1-5048-9E72-CE1C28DEE25D","numar":"9.99"},{"tip":"uneste_incaperi","incaperi":["1.01","1.02"]}])",
         "refuzat: încăperea nr. 1.02 e redenumită de operatia 1"},
        {"IncapereRefacutaApoiRedenumita", "casa", {},
         R"([{"tip":"muta_perete","incaperi":["Living","Bucătărie"],"distanta":0.5},{"tip":"zona","guid":"056EC21C-28C1-5048-9E72-CE1C28DEE25D","nume":"Pod"}])",
         "refuzat: elementul 056EC21C-28C1-5048-9E72-CE1C28DEE25D e șters de operatia 1"},
        {"HasuraRedenumitaApoiStearsaDupaNumeleNou", "casa", {},
         "[" + Setare("hasuri", "modifica", R"("nume":"Beton","nume_nou":"Beton vechi")") + "," + Setare("hasuri", "sterge", R"("nume":"Beton vechi")") + "]", "aplicat"},
        {"CompozitRedenumitDeDouaOri", "casa", {},
         "[" + Setare("compozite", "modifica", R"("nume":"Placă 20","nume_nou":"Placă A")") + "," + Setare("compozite", "modifica", R"("nume":"Placă A","nume_nou":"Placă B")") + "]", "aplicat"},
        {"MaterialFacutRedenumitSiSters", "casa", {},
         "[" + Setare("materiale", "creeaza", R"("nume":"Nou")") + "," + Setare("materiale", "modifica", R"("nume":"Nou","nume_nou":"Nou 2")") + "," +
             Setare("materiale", "sterge", R"("nume":"Nou 2")") + "]", "aplicat"},
        // Overlapping deletions are counted once.
        {"StratSiPereteDePeEl", "mare", {}, Lista({StergeStrat("Strat 0011"), Sterge(oracol::GuidMare('B', 0))}), "refuzat: e șters de operatia 1"},
        {"UsaApoiPeretele", "casa", {}, Lista({Sterge(kUsaInt0), Sterge(kPereteInt0)}), "aplicat"},
        {"PereteApoiEtajulLuiSters", "casa", {},
         R"([{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":1},)" + Setare("etaje", "sterge", R"("index":1)") + "]",
         "refuzat: pe care operatia 1 face elemente"},
        // A new element's layer, on a kind whose element has no renovation status of its own.
        {"SectiuneCuStrat", "casa", {}, R"([{"tip":"sectiune","puncte":[[-2,4],[12,4]],"nume":"A-A","id":"1","strat":"Pereți"}])", "aplicat"},
        {"PereteleApoiUsa", "casa", {}, Lista({Sterge(kPereteInt0), Sterge(kUsaInt0)}), ""},
        // What an attribute deletion moves is named and counted.
        {"StratGolSters", "casa", [] { oracol::Aproba("[" + Setare("straturi", "creeaza", R"("nume":"Gol")") + "]"); }, "[" + StergeStrat("Gol") + "]", "aplicat"},
        {"SuprafataNefolositaStearsa", "casa", {}, "[" + Setare("suprafete", "sterge", R"("nume":"Lemn natur")") + "]", "aplicat"},
        {"CompozitulUneltei", "casa", [] { oracol::Aproba("[" + Setare("implicite", "modifica", R"("unealta":"perete","compozit":"Perete exterior 37")") + "]"); },
         "[" + Setare("compozite", "sterge", R"("nume":"Perete exterior 37")") + "]", "aplicat"},
        {"DouaCategoriiLant", "casa", {},
         "[" + Setare("categorii_zone", "sterge", R"("nume":"Zonă de zi")") + "," + Setare("categorii_zone", "sterge", R"("nume":"Zonă de noapte")") + "]", "aplicat"},
        {"StratPeretiSters", "casa", {}, "[" + StergeStrat("Pereți") + "]", "aplicat"},
        // The user's yes is for the project the dialog showed.
        {"ProiectSchimbatCuDialogulDeschis", "casa", {}, R"([{"tip":"perete","x1":0,"y1":12,"x2":6,"y2":12,"etaj":0}])", "refuzat: proiectul deschis in Archicad s-a schimbat", {},
         [] { gazda::control::DeschideProiectul(oracol::AltFisier()); }},
        // What the Parts say of the answer and the texts.
        {"RotireFaraCopieInNoi", "casa", {}, R"([{"tip":"roteste","guiduri":[)" + Gs(kStalp0) + R"(],"unghi":-90,"centru":[[2,3]]}])", "aplicat", Noi(kStalp0)},
        {"OglindireFaraCopieInNoi", "casa", {}, R"([{"tip":"oglindeste","guiduri":[)" + Gs(kStalp0) + R"(],"axa":[[0,2],[5,2]]}])", "aplicat", Noi(kStalp0)},
        {"SubsolDupaPunctSiVirgula", "casa", {}, "[" + Setare("etaje", "sterge", R"("index":1)") + "]", "aplicat",
         Spune("Schimbarea 1 nu se anulează cu Undo; proiectul nu se salvează singur.")},
        {"UsaDinPeretiiScosiLaUnire", "casa", {}, R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]}])", "aplicat", Spune("din el)", false)},
        // What goes with an element goes with its labels, whatever their layer or story, each counted once.
        {"PereteCuEtichete", "etichete", {}, Lista({Sterge(kPereteSud0)}), "aplicat", Spune("etichet")},
        {"FereastraEtichetataDePeAltEtaj", "etichete", {}, Lista({Sterge("25DA9841-A979-5917-A969-1C782E170EF8")}), "aplicat"},
        {"StratCuPeretiEtichetati", "etichete", {}, "[" + StergeStrat("Pereți") + "]", "aplicat", Spune("etichete ale lor de pe alte straturi")},
        {"EtajCuEticheteInAfaraLui", "etichete", {}, "[" + Setare("etaje", "sterge", R"("index":1)") + "]", "aplicat", Spune("etichetă a lor din afara lui")},
        {"EtichetaApoiPeretele", "etichete", {}, Lista({Sterge(oracol::GuidEticheta(0)), Sterge(kPereteSud0)}), "aplicat"},
        {"PereteleApoiEticheta", "etichete", {}, Lista({Sterge(kPereteSud0), Sterge(oracol::GuidEticheta(1))}), "refuzat: e șters de operatia 1"},
        {"StratulEtichetelorApoiPeretii", "etichete", {}, Lista({StergeStrat("Desen 2D"), StergeStrat("Pereți")}), "aplicat"},
        {"PeretiiApoiStratulEtichetelor", "etichete", {}, Lista({StergeStrat("Pereți"), StergeStrat("Desen 2D")}), "aplicat"},
        {"StratulEtichetelorApoiEtajul", "etichete", {}, Lista({StergeStrat("Desen 2D"), Setare("etaje", "sterge", R"("index":1)")}), "aplicat"},
        {"StergeriMulteCuEtichete", "etichete", {},
         Lista({Sterge(oracol::GuidEticheta(3)), Sterge(kPereteSud0), Sterge(kPereteEst0), Sterge("01EC6A62-0BB4-598A-A34D-24FF64D57085"), Sterge("474E4C75-DAF2-5795-89F3-97A80A1E60CF"),
                Sterge(kPereteInt0), Sterge("AF06DD07-AEE5-525E-B4BC-BCC171044B27"), Sterge("425817D8-3E58-5472-8B6D-BC13E2EB297D"),
                Sterge("EC6FECDD-2AF2-5D4A-9B36-BEC14F119FBC"), Sterge("B0A53DFA-E22C-548F-9D2D-075E0A9ACBD5"), Sterge("44568F6B-3E9F-547F-BF60-CBDF6D011511"),
                Sterge("BFC1C1CD-7F73-5D16-B13B-9D1748693514"), Sterge("DCF47870-C012-5535-AFC0-2D3A6D94F273"), Sterge("361A44F5-C4DD-542B-81C5-ABB555848663"),
                Sterge("2461B333-E5CA-58E7-8C13-79B537322C63"), Sterge("64938601-2B7B-5B00-82FF-D1030BDA9930"), Sterge(kLiving), Sterge(kBucatarie),
                Sterge("71A27B43-ACD9-5041-B4AB-88AB1B2D5160"), Sterge("4E1D40D8-4F29-598B-815A-7883DF5E7E5B"), Sterge(kStalp0)}),
         "aplicat", Spune("etichet")},
        {"UnireCuEtichete", "etichete", {}, R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"]}])", "aplicat"},
        {"UnireCuNumeCuEtichete", "etichete", {}, R"([{"tip":"uneste_incaperi","incaperi":["Living","Bucătărie"],"nume":"Living mare"}])", "aplicat"},
        {"RefacereCuEticheta", "etichete", {}, R"([{"tip":"reface_incaperi","etaj":0}])", "aplicat"},
    };
    // The table is static, so the reference stays valid after the return.
    return r;
}
// clang-format on

class Tabel : public oracol::Oracol, public ::testing::WithParamInterface<Rand> {};

// Runs one row. The oracle's findings must be empty whatever the row expects; the expected outcome
// and the row's own check come on top of that. The checks are EXPECT, so one failing row can show
// all its differences at once.
TEST_P(Tabel, CeSeSpuneEsteCeSeFace) {
    const Rand& r = GetParam();
    // The preparation and the hook for the open dialog are passed on as functions, and Verifica
    // decides when they run. The verdict that comes back holds both roads, `dialog` and `chat`.
    const Verdict v = oracol::Verifica(oracol::DupaNume(r.proiect), r.pregatire, r.operatii, r.catEDeschis);
    EXPECT_TRUE(v.greseli.empty()) << Greseli(v);
    if (r.asteptat == "aplicat") {
        // The refusals are printed only on failure, and say which reason stopped a request that
        // had to apply.
        EXPECT_TRUE(v.Aplicat()) << v.dialog.refuz << v.chat.refuz;
    } else if (r.asteptat.rfind("refuzat", 0) == 0) {
        // Both roads must refuse. A request refused in the dialog but let through in the chat
        // fails here.
        EXPECT_TRUE(v.dialog.refuzat && v.chat.refuzat) << v.dialog.raspuns << v.chat.raspuns;
        // Nine is the length of "refuzat: " in bytes. A bare "refuzat" has seven, so it skips the
        // check of the reason; "refuzat: Nu există" leaves "Nu există" to be looked for.
        if (r.asteptat.size() > 9) {
            // The reason is matched in the dialog's refusal alone; for the chat it is enough that
            // it refused.
            EXPECT_NE(v.dialog.refuz.find(r.asteptat.substr(9)), std::string::npos) << v.dialog.refuz;
        }
    }
    // An empty std::function throws when called, so rows without a check of their own are passed
    // over here.
    if (r.verifica) {
        // Compared with "" instead of tested for emptiness, so a failure prints the message the
        // check returned.
        EXPECT_EQ(r.verifica(v), "");
    }
}

// gtest calls this for each row to make the end of the test's name, in place of the row's index.
std::string NumeRand(const ::testing::TestParamInfo<Rand>& i) { return i.param.nume; }

// A row can be run alone by its name, for example
// Oracol/Tabel.CeSeSpuneEsteCeSeFace/StratGolSters.
INSTANTIATE_TEST_SUITE_P(Oracol, Tabel, ::testing::ValuesIn(Randuri()), NumeRand);

}  // namespace
