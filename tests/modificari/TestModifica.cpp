/*
 * Exercises the `modifica` request from its JSON text to the changed model, along the ways consent
 * can be given: a proposal approved later in the chat, an active plan, or a dialog in Archicad.
 * The fixture loads a small project and keeps its text, and Neschimbat compares the project with
 * that text after a refusal, a preparation or an Undo. Dialog answers are queued before the
 * request is sent, because the question is put while the test waits for the reply. The last tests
 * build larger projects to check how many deletions are worded and how often the model is read.
 */
#include <algorithm>
#include <cstdio>

#include "Intrebare.hpp"
#include "Modificari/Tabel.hpp"
#include "comun/Predare.hpp"
#include "consimtamint/Scena.hpp"

namespace {

using proba::Json;
using proba::Text;

// Both GUIDs are written out again in the project text of SetUp, so a change here has to be made
// there too.
constexpr const char* kZona = "00000000-0000-0000-0000-0000000000E1";
constexpr const char* kPerete = "00000000-0000-0000-0000-0000000000A1";

class Modifica : public proba::Consimtamint {
protected:
    void SetUp() override {
        Consimtamint::SetUp();
        proba::InstaleazaPredarea();
        // The cases below lean on these details: the zone is on story 1, the wall has a value for
        // Cost but none for Bucati, and the classification item is found by its id W.
        proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],
            "proprietati":[{"guid":"00000000-0000-0000-0000-00000000FF01","nume":"Cost","tip":"real"},
                           {"guid":"00000000-0000-0000-0000-00000000FF02","nume":"Bucati","tip":"int"}],
            "clasificari":[{"guid":"00000000-0000-0000-0000-0000000000C1","nume":"Clase","articole":[
                {"guid":"00000000-0000-0000-0000-0000000000C2","id":"W","nume":"Perete"}]}],
            "elemente":[
              {"tip":"zone","guid":"00000000-0000-0000-0000-0000000000E1","etaj":1,"roomName":"Hol","roomNoStr":"1.02"},
              {"tip":"wall","guid":"00000000-0000-0000-0000-0000000000A1","begC":[0,0],"endC":[4,0],"thickness":0.3,
               "proprietati":{"00000000-0000-0000-0000-00000000FF01":12.5}}])");
        // Taken once the project is loaded, as the reference for Neschimbat. A test that loads
        // another project has to take it again, or the comparison would be with the wrong project.
        model = gazda::control::ProiectCaText();
    }

    // Nothing in the project changed (showing elements may change the active story, which is a view).
    void Neschimbat() { EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model)); }
    // Cuts from the `"etaj_activ"` key up to the end of its line and keeps the newline. When no
    // newline follows, the count becomes larger than what is left and erase stops at the end of
    // the text.
    static std::string FaraVedere(std::string text) {
        auto a = text.find("\"etaj_activ\"");
        return a == std::string::npos ? text : text.erase(a, text.find('\n', a) - a);
    }

    static std::string Op(const std::string& membri) { return "{" + membri + "}"; }
    // Joins raw JSON text: `ops` is the inside of the list, already separated by commas, and
    // `alte` holds further members without a leading comma. Cerere("") gives {"operatii":[]},
    // which is how the empty list is tested.
    static std::string Cerere(const std::string& ops, const std::string& alte = "") {
        return R"({"operatii":[)" + ops + "]" + (alte.empty() ? "" : "," + alte) + "}";
    }
    // `extra` is pasted right after the name, so it must start with its own comma, as in
    // `,"strat":"Mobilier"`.
    static std::string Zona(const std::string& extra = "") {
        return std::string(R"({"tip":"zona","guid":")") + kZona + R"(","nume":"Living")" + extra + "}";
    }

    std::string model;
};

TEST_F(Modifica, CerereaEVerificataIntreaga) {
    // 201 operations, each valid alone, is one over the limit of 200, so only the count can be the
    // cause of the refusal.
    std::string multe;
    for (int i = 0; i < 201; ++i) multe += std::string(i ? "," : "") + Zona();
    struct Caz {
        std::string parametri;
        std::string eroare;
    };
    const Caz cazuri[] = {
        {"[]", "parametri invalizi"},
        {"x", "parametri invalizi"},
        {"{}", "parametri invalizi: lipseste lista `operatii`"},
        {R"({"operatii":{}})", "parametri invalizi: lipseste lista `operatii`"},
        {Cerere(""), "nicio operatie"},
        {Cerere(multe), "cel mult 200 operatii o data"},
        {Cerere(Zona() + "," + Zona() + R"(,{"tip":"Perete"})"),
         "operatia 3: operație necunoscută: Perete (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, zona, "
         "proprietate, muta, dimensiuni, sterge); nu s-a modificat nimic"},
        {Cerere(R"({"tip":"perete\u0000x"})"),
         "operatia 1: operație necunoscută: perete\\u0000x (merg: perete, usa, fereastra, obiect, stalp, scara, placa, incapere, "
         "zona, proprietate, muta, dimensiuni, sterge); nu s-a modificat nimic"},
        {Cerere(Zona(R"(,"strat":"Mobilier")")),
         "operatia 1: `strat` și `renovare` merg doar pe elementele noi (perete, pereti, usa, fereastra, incapere, placa...); nu "
         "s-a modificat nimic"},
        {R"({"propunere":"p-necunoscuta","operatii":[]})", acord::NuMaiE("p-necunoscuta")},
    };
    // The request with 201 operations would flood a failure message, so only its first 80
    // characters are printed.
    for (const Caz& c : cazuri) EXPECT_EQ(proba::Eroare("modifica", c.parametri), c.eroare) << c.parametri.substr(0, 80);
    EXPECT_TRUE(gazda::control::Afisari().empty());
    Neschimbat();
}

TEST_F(Modifica, FelurilePregatiteAici) {
    struct Caz {
        std::string op;
        std::string rezultat;  // the refusal, or "= " + the sentence
    };
    const std::string z = std::string(R"("guid":")") + kZona + "\"";
    const std::string p = std::string(R"("guid":")") + kPerete + "\"";
    // Some rows turn on a small difference. An empty `nume` is a real change that clears the name,
    // while leaving out both members is refused. `COST` finds the property Cost and the sentence
    // repeats the spelling of the request. An integer property refuses 2.0, because the JSON type
    // decides and not the value. The unit `M` is refused although `m` is accepted.
    const Caz cazuri[] = {
        {R"({"fel":"zona"})", "operație fără `tip`"},
        {R"({"tip":"sterge"})", "operația sterge cere `guid`-ul elementului"},
        {R"({"tip":"sterge","guid":"nu-e-guid"})", "elementul nu-e-guid nu mai e în model"},
        {"{\"tip\":\"sterge\"," + z + "}", "= ȘTERGE încăperea 00000000… „Hol”"},
        {"{\"tip\":\"zona\"," + p + ",\"nume\":\"x\"}", "elementul nu e o zonă (încăpere)"},
        {"{\"tip\":\"zona\"," + z + "}", "la zonă dai `nume` și/sau `numar`"},
        {"{\"tip\":\"zona\"," + z + R"(,"nume":"","numar":"1.03"})", "= Zona 1.02 „Hol”: nume → „” număr → „1.03”"},
        {"{\"tip\":\"zona\"," + z + ",\"numar\":\"" + std::string(32, '9') + "\"}", "numărul e prea lung"},
        {"{\"tip\":\"muta\"," + p + R"(,"dx":1})", "= Mută elementul 00000000… cu (1.00; 0.00; 0.00) m"},
        {"{\"tip\":\"muta\"," + p + R"(,"rotire_grade":90,"centru_x":1,"centru_y":2})",
         "= Mută elementul 00000000…, rotit 90.00° în jurul (1.00; 2.00)"},
        {"{\"tip\":\"muta\"," + p + R"(,"rotire_grade":90,"centru_x":1})",
         "la rotire dai și centrul (centru_x, centru_y, în metri)"},
        {"{\"tip\":\"muta\"," + p + R"(,"dz":300.5})", "deplasarea e în metri; peste 1 km e sigur o greșeală"},
        // A huge angle or centre would put the element at NaN or 1e200 m, and the saved project would be no JSON.
        {"{\"tip\":\"muta\"," + p + R"(,"rotire_grade":1e308,"centru_x":0,"centru_y":0})",
         "rotire_grade e în grade, între -360 și 360"},
        {"{\"tip\":\"muta\"," + p + R"(,"rotire_grade":90,"centru_x":1e200,"centru_y":0})",
         "centrul rotirii e în metri; peste 1 km e sigur o greșeală"},
        {"{\"tip\":\"muta\"," + p + R"(,"rotire_grade":90,"centru_x":0,"centru_y":-1000.5})",
         "centrul rotirii e în metri; peste 1 km e sigur o greșeală"},
        {"{\"tip\":\"muta\"," + p + "}", "mutarea nu schimbă nimic (dx, dy, dz, rotire_grade sunt 0)"},
        {"{\"tip\":\"proprietate\"," + p + R"(,"proprietate":"COST","valoare":2})", "= COST: „12.5” → „2.000000” (00000000…)"},
        {"{\"tip\":\"proprietate\"," + p + R"(,"proprietate":"Bucati","valoare":2.0})", "proprietatea cere un număr întreg"},
        {"{\"tip\":\"proprietate\"," + p + R"(,"proprietate":"Pret","valoare":1})", "elementul nu are proprietatea „Pret”"},
        {"{\"tip\":\"clasificare\"," + p + R"(,"clasa":"W"})", "= peretele 00000000…: clasificare → W Perete (Clase)"},
        {"{\"tip\":\"clasificare\"," + p + R"(,"clasa":"X"})", "clasa „X” nu e în sistemele de clasificare ale proiectului"},
        {R"({"tip":"unitati","lungime":"m","zecimale":3})", "= Unitățile de lucru: lungime m → m, zecimale 2 → 3"},
        {R"({"tip":"unitati","zecimale":5})", "zecimalele merg de la 0 la 4"},
        {R"({"tip":"unitati","zecimale":2.5})", "la unitati dai `lungime` și/sau `zecimale`"},
        {R"({"tip":"unitati","lungime":"M"})", "la unitati, `lungime` e m, dm, cm sau mm"},
    };
    for (const Caz& c : cazuri) {
        auto d = Json(c.op);
        modificari::Operatie rec;
        std::string motiv = modificari::PregatesteTip(d, &rec);
        // The "= " mark keeps the two outcomes apart, so a refusal cannot match a row that expects
        // a sentence, nor the other way round.
        std::string rezultat = motiv.empty() ? "= " + rec.descriere : motiv;
        EXPECT_EQ(rezultat, c.rezultat) << c.op;
    }
    Neschimbat();
}

// A new chat proposal: nothing changes, its targets are marked, and the "da" brings it back once.
TEST_F(Modifica, PropunereInChat) {
    // Both operations aim at the same zone. The reply therefore says 2 marked, one for each
    // operation, while the host holds a single highlighted element. Both sentences say „Hol”,
    // since they are prepared on the model before the rename.
    std::string ops = Zona() + ",{\"tip\":\"sterge\",\"guid\":\"" + kZona + "\"}";
    auto f = proba::Trimite("modifica", Cerere(ops, R"("acord":"chat","cererea_omului":"redenumeste holul")"));
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = Json(r.rezultat);
    std::string id = d["propunere"].GetString();
    EXPECT_EQ(Text(d), R"({"modificat":false,"propunere":")" + id +
                           R"(","valabila_minute":10,"evidentiate":2,"schimbari":[{"tip":"zona","descriere":"Zona 1.02 „Hol”: )"
                           R"(nume → „Living”"},{"tip":"sterge","descriere":"ȘTERGE încăperea 00000000… „Hol”"}],)"
                           R"("in_total":"În total: 1 element făcut sau schimbat, 1 element șters sau schimbat de ștergeri.",)"
                           R"("undo":"Toate se anulează dintr-o dată cu Undo. Proiectul nu se salvează singur."})");
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);
    EXPECT_TRUE(gazda::control::Afisari().empty());
    Neschimbat();

    // The `plan` and `acord` sent along with the id change nothing: the proposal keeps the consent
    // it was made with, so the reply says chat, `in_plan` stays false and no dialog appears.
    auto g = proba::Trimite("modifica", R"({"propunere":")" + id + R"(","plan":"p","acord":"dialog"})");
    r = proba::Asteapta(g);
    ASSERT_TRUE(r.ok) << r.eroare;
    std::string z = std::string(R"("guid":")") + kZona + "\"";
    EXPECT_EQ(r.rezultat, R"({"modificat":true,"facute":2,"in_plan":false,"acord":"chat","schimbari":[{"tip":"zona",)"
                          R"("descriere":"Zona 1.02 „Hol”: nume → „Living”",)" +
                              z +
                              R"(,"facut":true},{"tip":"sterge",)"
                              R"("descriere":"ȘTERGE încăperea 00000000… „Hol”",)" +
                              z + R"(,"facut":true}],"erori":[]})");
    // The journal quotes the first sentence and counts the others, so two operations give "(+1
    // altele)".
    std::string jurnal = JurnalNou();
    EXPECT_NE(jurnal.find("modifica: propunerea " + id + " aprobata in chat (2 operatii)"), std::string::npos);
    EXPECT_NE(jurnal.find("Zona 1.02 „Hol”: nume → „Living” (+1 altele)"), std::string::npos) << jurnal;
    EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(kZona).ToAPIGuid()));
    // The rename and the deletion form one undo step, which is why a single Undo brings back both
    // the zone and its old name.
    EXPECT_EQ(gazda::control::PasiDeUndo().back(), "VELTO: 2 modificări");
    EXPECT_TRUE(gazda::control::Undo());
    Neschimbat();
    // Undo does not revive the proposal: its id was used up when it was applied, and the refusal
    // says so.
    EXPECT_EQ(proba::Eroare("modifica", R"({"propunere":")" + id + R"("})"),
              "propunerea " + id +
                  " nu mai e valabila: s-a aplicat deja. Nu s-a schimbat nimic acum; propune din nou si arata-i omului lista.");
    EXPECT_TRUE(gazda::control::Afisari().empty());
}

// What a stored proposal records is written by the add-on alone: every copy of such a member that
// the service sends, in an operation or deeper, is gone from the stored proposal.
TEST_F(Modifica, MembriiInterniNuVinDeLaServiciu) {
    const std::string gasit = R"("_gasit":{"cale":"/etc","nume":"Sistem","unde":"aici"})";
    const std::string vazut = R"("etaj_vazut":{"nume":"Alt","cota":9})";
    const std::string amprenta = R"("_amprenta":"00")";
    // Names are repeated on purpose, next to each other and interleaved, because removing a name
    // once would leave its second copy behind. The last two rows hide the members in an object, in
    // an object inside an array, and in an array inside an array, so the removal has to go down
    // through both kinds of container.
    const std::string cazuri[] = {
        "," + gasit + "," + gasit,
        "," + gasit + "," + vazut + "," + gasit + "," + amprenta + "," + gasit,
        "," + vazut + "," + vazut + "," + amprenta + "," + amprenta + "," + amprenta,
        R"(,"x":{)" + gasit + "," + gasit + R"(,"y":[{)" + vazut + "," + vazut + "," + vazut + "}]}",
        R"(,"x":[[{)" + amprenta + "," + gasit + "," + amprenta + "}]]",
    };
    for (const std::string& extra : cazuri) {
        auto f = proba::Trimite("modifica", Cerere(Zona(extra), R"("acord":"chat")"));
        auto r = proba::Asteapta(f);
        ASSERT_TRUE(r.ok) << r.eroare;
        std::string payload;
        // Takes the stored payload straight out of the proposal store under the tool name, without
        // applying it, so the text searched below is what a later "da" would have worked from.
        ASSERT_TRUE(acord::Ia(Json(r.rezultat)["propunere"].GetString(), "modifica", &payload)) << extra;
        for (const char* nume : {"_gasit", "etaj_vazut", "_amprenta"})
            EXPECT_EQ(payload.find(nume), std::string::npos) << nume << " in " << payload;
    }
    Neschimbat();
}

TEST_F(Modifica, PlanulAcoperaSauNu) {
    // The plan covers the type `zona` on story 1, where the zone of the fixture stands, until one
    // hour after the test clock. The rename falls inside it and runs with no dialog; a `sterge` of
    // the same zone falls outside because of its type.
    plan::Activeaza("p1", "holul", {"zona"}, {1}, 10, proba::acum + std::chrono::hours(1));
    auto f = proba::Trimite("modifica", Cerere(Zona(), R"("plan":"p1")"));
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat.rfind(R"({"modificat":true,"facute":1,"in_plan":true,"acord":"plan","schimbari":)", 0), 0u)
        << r.rezultat;
    std::string jurnal = JurnalNou();
    EXPECT_NE(jurnal.find("modifica: in planul p1, fara dialog (1 operatii)"), std::string::npos);
    EXPECT_EQ(jurnal.find("Velto, "), std::string::npos) << "only a request approved in the chat is announced";
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_TRUE(gazda::control::Undo());

    // Outside the plan: the proposal says why, and so does the dialog.
    std::string sterge = std::string(R"({"tip":"sterge","guid":")") + kZona + "\"}";
    auto g = proba::Trimite("modifica", Cerere(sterge, R"("plan":"p1","acord":"chat")"));
    r = proba::Asteapta(g);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_TRUE(Json(r.rezultat).HasMember("in_afara_planului"));
    // The answer must be queued before the request. It is needed because `"Chat"` with a capital
    // is not taken as `"chat"`: the request goes to the dialog instead of becoming a proposal.
    gazda::control::Apasa(1);  // Renunță
    auto h = proba::Trimite("modifica", Cerere(sterge, R"("plan":"p1","acord":"Chat")"));
    r = proba::Asteapta(h);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = Json(r.rezultat);
    EXPECT_STREQ(d["motiv"].GetString(), "omul a refuzat in Archicad");
    ASSERT_TRUE(d.HasMember("in_afara_planului"));
    EXPECT_EQ(gazda::control::Afisari().back().mic.rfind("Asta iese din planul aprobat (", 0), 0u);
    Neschimbat();
}

// Archicad closing the question as it quits is no refusal of the user's: the assistant is told so.
TEST_F(Modifica, DialogulInchisDeArchicadNuEUnRefuz) {
    gazda::control::InchideFaraRaspuns();
    auto f = proba::Trimite("modifica", Cerere(Zona()));
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    // The reply is still a success with `modificat` false. Only `motiv` tells this case from a
    // refusal by the user, whose text is "omul a refuzat in Archicad".
    EXPECT_EQ(r.rezultat, std::string(R"({"modificat":false,"motiv":")") + intrebare::FaraRaspuns + "\"}");
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
    Neschimbat();
}

TEST_F(Modifica, DialogulArataCeSeSchimba) {
    // Sixteen is one more than the dialog lists one by one: 15 lines are shown and the last is
    // folded into "și încă 1". The total says 16 although each operation renames the same zone, so
    // it counts operations here and not distinct elements.
    std::string ops;
    for (int i = 0; i < 16; ++i) ops += std::string(i ? "," : "") + Zona();
    gazda::control::Apasa(1);
    // A reason of 300 characters is longer than the dialog quotes; the text checked below holds
    // exactly its first 200.
    auto f = proba::Trimite("modifica", Cerere(ops, R"("motiv":")" + std::string(300, 'm') + "\""));
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(r.rezultat, R"({"modificat":false,"motiv":"omul a refuzat in Archicad"})");
    auto a = gazda::control::Afisari().back();
    EXPECT_EQ(a.mare, "Modific modelul?");
    // `butoane` counts from 0 while Apasa counts from 1, so the button at index 1 here is the one
    // pressed by Apasa(2) below.
    EXPECT_EQ(a.butoane[1], "Modifică");
    EXPECT_EQ(a.mic.rfind("AI-ul cere să modifice 16 lucruri în model (" + std::string(200, 'm') + "):\n", 0), 0u) << a.mic;
    // The folded line still counts in the total.
    EXPECT_NE(
        a.mic.find("  ... și încă 1\nÎn total: 16 elemente făcute sau schimbate.\n\nToate se anulează dintr-o dată cu Undo."),
        std::string::npos)
        << a.mic;

    gazda::control::Apasa(2);  // Modifică
    // A plan that does not exist does not refuse the request. It falls back to the dialog, and the
    // reply carries `in_afara_planului` even though the user agreed and the change was made.
    auto g = proba::Trimite("modifica", Cerere(Zona(), R"("plan":"nu-i")"));
    r = proba::Asteapta(g);
    ASSERT_TRUE(r.ok) << r.eroare;
    auto d = Json(r.rezultat);
    EXPECT_EQ(r.rezultat.rfind(R"({"modificat":true,"facute":1,"in_plan":false,"acord":"dialog",)", 0), 0u) << r.rezultat;
    EXPECT_TRUE(d.HasMember("in_afara_planului"));
    EXPECT_TRUE(d["erori"].Empty());
    EXPECT_TRUE(gazda::control::Undo());
    // With a single operation the noun is singular, and with no `motiv` the parenthesis is left
    // out altogether.
    EXPECT_NE(gazda::control::Afisari().back().mic.find("AI-ul cere să modifice 1 lucru în model:\n"), std::string::npos);
    Neschimbat();
}

// A GUID of the big project below: kind `fel` (one hex digit) and number `i`.
std::string Guid(char fel, int i) {
    char b[40];
    // The last group has 12 digits: the kind and then 11 hex digits of `i`. Guid('A', 10) ends in
    // A0000000000A. The text is 36 characters long, so 40 bytes hold it with its terminator, and
    // GUIDs of different kinds can never be equal.
    std::snprintf(b, sizeof b, "00000000-0000-0000-0000-%c%011X", fel, i);
    return b;
}

// Many deletions stay readable and none is hidden: up to 20 each have their line, past that they
// are summed by kind with what goes with them; what goes with one element is named while few and
// counted when many; no line runs long; the total of elements is said.
TEST_F(Modifica, DialogulCuMulteStergeri) {
    // Each of the 200 `A` walls owns one door and one window, so deleting one removes 3 elements.
    // The single `B` wall owns 200 windows and tests the other extreme, one deletion that takes
    // many elements with it. The zone is the one element placed on story 1.
    std::string elemente =
        R"({"tip":"zone","guid":")" + std::string(kZona) + R"(","etaj":1,"roomName":"Hol","roomNoStr":"1.02"})";
    for (int i = 0; i < 200; ++i)
        elemente += R"(,{"tip":"wall","guid":")" + Guid('A', i) + R"(","begC":[0,)" + std::to_string(i) + R"(],"endC":[4,)" +
                    std::to_string(i) + R"(]},{"tip":"door","guid":")" + Guid('D', i) + R"(","owner":")" + Guid('A', i) +
                    R"("},{"tip":"window","guid":")" + Guid('F', i) + R"(","owner":")" + Guid('A', i) + R"("})";
    elemente += R"(,{"tip":"wall","guid":")" + Guid('B', 0) + R"(","begC":[0,-5],"endC":[40,-5]})";
    for (int j = 0; j < 200; ++j)
        elemente += R"(,{"tip":"window","guid":")" + Guid('C', j) + R"(","owner":")" + Guid('B', 0) + R"("})";
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0},{"index":1,"nume":"Etaj","cota":3}],"elemente":[)" +
                   elemente + "]");
    // The project was replaced, so the text saved by SetUp no longer serves as the reference.
    model = gazda::control::ProiectCaText();
    // The range is half open: Sterge(0, 20) deletes the walls 0 to 19. The separator depends on
    // the first index and not on zero, so a range may start anywhere.
    const auto Sterge = [](int de, int pana) {
        std::string ops;
        for (int i = de; i < pana; ++i)
            ops += std::string(i > de ? "," : "") + R"({"tip":"sterge","guid":")" + Guid('A', i) + "\"}";
        return ops;
    };
    struct Caz {
        const char* ce;
        std::string ops;
        std::vector<std::string> randuri;  // lines the dialog holds
        std::size_t stergeriPeRand;        // lines that name one wall deleted
    };
    // The totals follow from 3 elements per wall: 20 walls give 60, 21 give 63 and 199 give 597.
    // The 199 walls and the rename make exactly the 200 operations allowed. Twenty walls and a
    // story are 21 deletions, so the walls are summed, and the zone on that story raises the total
    // to 61. The wording follows Romanian numerals: "de" stands after 60 or 597 but not after 201,
    // which ends in 01.
    const Caz cazuri[] = {
        {"20 de pereți, fiecare pe rândul lui",
         Sterge(0, 20),
         {"  ȘTERGE peretele 00000000… (și ușa 00000000… din el, fereastra 00000000… din el)",
          "În total: 60 de elemente șterse sau schimbate de ștergeri."},
         20},
        {"21 de pereți, adunați",
         Sterge(0, 21),
         {"AI-ul cere să modifice 21 lucruri în model:", "  ȘTERGE 21 de pereți (și 21 de uși și 21 de ferestre din ei)",
          "În total: 63 de elemente șterse sau schimbate de ștergeri."},
         0},
        {"199 de pereți și o încăpere redenumită",
         Zona() + "," + Sterge(0, 199),
         {"  Zona 1.02 „Hol”: nume → „Living”", "  ȘTERGE 199 de pereți (și 199 de uși și 199 de ferestre din ei)",
          "În total: 1 element făcut sau schimbat, 597 de elemente șterse sau schimbate de ștergeri."},
         0},
        {"20 de pereți și un etaj",
         Sterge(0, 20) + R"(,{"tip":"setare","sectiune":"etaje","actiune":"sterge","index":1})",
         {"  ȘTERGE 20 de pereți (și 20 de uși și 20 de ferestre din ei)",
          "  ȘTERGE etajul „Etaj” și elementul de pe el (nu se anulează cu Undo)",
          "În total: 61 de elemente șterse sau schimbate de ștergeri."},
         0},
        {"un perete cu 200 de ferestre",
         R"({"tip":"sterge","guid":")" + Guid('B', 0) + "\"}",
         {"  ȘTERGE peretele 00000000… (și 200 de ferestre din el)", "În total: 201 elemente șterse sau schimbate de ștergeri."},
         1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        // Straight on the main thread: a refusal claims nothing, so no hand-off's deadline runs while
        // a big request is prepared.
        gazda::control::Apasa(1);  // Renunță
        EXPECT_EQ(modificari::Modifica(Cerere(c.ops)), R"({"modificat":false,"motiv":"omul a refuzat in Archicad"})");
        const std::string t = gazda::control::Afisari().back().mic;
        std::vector<std::string> linii;
        // Splits the text at newlines. When no newline is left, min turns the "not found" value
        // into the end of the text, so the last line is kept and the next start lies past the end,
        // which stops the loop. "x\ny" gives "x" and "y".
        for (std::size_t a = 0, b; a <= t.size(); a = b + 1) {
            b = std::min(t.find('\n', a), t.size());
            linii.push_back(t.substr(a, b - a));
        }
        for (const std::string& l : c.randuri) EXPECT_NE(std::find(linii.begin(), linii.end(), l), linii.end()) << l << "\n" << t;
        // Only a line that names one wall starts with "ȘTERGE peretele"; a summed line goes on
        // with a number, as in "ȘTERGE 21 de pereți", and is not counted.
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                      linii.begin(), linii.end(), [](const std::string& l) { return l.rfind("  ȘTERGE peretele ", 0) == 0; })),
                  c.stergeriPeRand)
            << t;
        // These bounds keep the dialog readable for each case. The length is in bytes, so a letter
        // such as Ș counts twice.
        EXPECT_LE(linii.size(), 30u) << t;
        for (const std::string& l : linii) EXPECT_LE(l.size(), 300u) << l;
    }
    Neschimbat();
}

// The doors and windows of the walls a request names are read in one pass, however many walls it
// names and however many items read them (deletions, copies, rotations); the "da" reads them again
// once, so a window deleted since the proposal refuses it.
TEST_F(Modifica, GolurileSeCitescOdataPeCerere) {
    constexpr int kPereti = 40;
    std::string elemente;
    for (int i = 0; i < kPereti; ++i)
        elemente += std::string(i ? "," : "") + R"({"tip":"wall","guid":")" + Guid('A', i) + R"(","begC":[0,)" +
                    std::to_string(i) + R"(],"endC":[4,)" + std::to_string(i) + R"(]},{"tip":"door","guid":")" + Guid('D', i) +
                    R"(","owner":")" + Guid('A', i) + R"("},{"tip":"window","guid":")" + Guid('F', i) + R"(","owner":")" +
                    Guid('A', i) + R"("})";
    proba::Proiect(R"("etaje":[{"index":0,"nume":"Parter","cota":0}],"elemente":[)" + elemente + "]");
    const auto Pereti = [](int de, int pana) {
        std::string t;
        for (int i = de; i < pana; ++i) t += std::string(i > de ? "," : "") + "\"" + Guid('A', i) + "\"";
        return t;
    };
    // One copy and one rotation share the walls 0 to 19, and the walls 20 to 39 are deleted one by
    // one. That makes 2 + 20 = 22 operations, three kinds of which need the openings of their
    // walls.
    std::string multe = R"({"tip":"copiaza","guiduri":[)" + Pereti(0, 20) + R"(],"dx":10})" + R"(,{"tip":"roteste","guiduri":[)" +
                        Pereti(0, 20) + R"(],"unghi":90,"centru":[[0,0]]})";
    for (int i = 20; i < kPereti; ++i) multe += R"(,{"tip":"sterge","guid":")" + Guid('A', i) + "\"}";
    struct Citiri {
        int liste, elemente;
    };
    // Clears the call record just before sending, so the counts belong to this one proposal. `id`
    // may be null when only the counts matter, and it is left untouched when the request fails.
    const auto Propune = [](const std::string& ops, std::string* id) {
        gazda::control::GolesteApelurile();
        auto f = proba::Trimite("modifica", Cerere(ops, R"("acord":"chat")"));
        auto r = proba::Asteapta(f);
        EXPECT_TRUE(r.ok) << r.eroare;
        if (id != nullptr && r.ok) *id = Json(r.rezultat)["propunere"].GetString();
        return Citiri{gazda::control::NumarApeluri("ACAPI_Element_GetElemList"),
                      gazda::control::NumarApeluri("ACAPI_Element_Get")};
    };
    // Recording has to be on before the first proposal, since the counts are taken from the
    // recorded calls.
    gazda::control::JurnalApeluri(true);
    // One deletion gives the baseline. Comparing with it, instead of a fixed number, lets the test
    // hold whatever number of list calls one request needs.
    const Citiri una = Propune(R"({"tip":"sterge","guid":")" + Guid('A', 0) + "\"}", nullptr);
    std::string id;
    const Citiri toate = Propune(multe, &id);
    EXPECT_EQ(toate.liste, una.liste);
    // Every opening read once, and each wall named by a few look-ups: a pass per wall would read
    // 80 openings for each of the 80 walls named.
    EXPECT_LE(toate.elemente, 2 * kPereti + 4 * 80) << toate.elemente;

    // The "da" prepares again, with one reading of its own: what it reads is what the proposal read.
    gazda::control::GolesteApelurile();
    auto f = proba::Trimite("modifica", R"({"propunere":")" + id + R"("})");
    auto r = proba::Asteapta(f);
    ASSERT_TRUE(r.ok) << r.eroare;
    EXPECT_EQ(Json(r.rezultat)["facute"].GetInt(), 22);
    EXPECT_EQ(gazda::control::NumarApeluri("ACAPI_Element_GetElemList"), una.liste);
    // Puts the walls back, so the same request can be proposed again on the same model.
    EXPECT_TRUE(gazda::control::Undo());

    // A window gone since the proposal: the "da" reads the wall's openings afresh and is refused.
    ASSERT_TRUE(Propune(multe, &id).liste == una.liste);
    // The window is deleted through a command of its own, as a change made by somebody else
    // between the proposal and the "da". The wall keeps its door, so it is left with 1 opening
    // where the proposal saw 2.
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString("altcineva"),
                                        [] {
                                            GS::Array<API_Guid> fereastra;
                                            fereastra.Push(GS::Guid(Guid('F', 30).c_str()).ToAPIGuid());
                                            return ACAPI_Element_Delete(fereastra);
                                        }),
              NoError);
    // The number points at the operation whose wall has changed: the copy is 1, the rotation 2 and
    // the deletion of wall 20 is 3, so wall 30 is operation 13. The other 21 operations are still
    // good, yet none of them is made.
    EXPECT_EQ(proba::Eroare("modifica", R"({"propunere":")" + id + R"("})"),
              "operatia 13: de la propunere, numărul elementelor din peretele " + Guid('A', 30) +
                  " e 1, nu 2; propune din nou; nu s-a modificat nimic");
    // Recording is switched off again so that it does not stay on for the tests that run later.
    gazda::control::JurnalApeluri(false);
}

}  // namespace
