/*
 * Checks the log file and the queue of error reports fed beside it. A written line carries its
 * time and thread id, keeps control characters escaped so that it stays one line, and goes to
 * whatever file rightly holds the log's name at that moment; a log past 1 MiB is first moved to
 * ".1". An error is logged every time, but queued as a report only once per kind, with a limit per
 * process. The fixture reads the log back as lines and drains the queue, and both must start empty
 * for the counts to hold.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <regex>
#include <thread>

#include "Jurnal.hpp"
#include "Platforma/Platforma.hpp"
#include "platforma/Ajutor.hpp"

namespace {

testing::Environment* const suport = testing::AddGlobalTestEnvironment(new SuportAplicatiiTest);

// The groups are the time, the thread id and the text. The dot does not match a line break, so a
// line with a stray CR or LF fails to match.
const std::regex Rand(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) \[(\d+)\] (.*))");

class Jurnal : public testing::Test {
protected:
    void SetUp() override {
        cale = jurnal::Calea();
        ASSERT_FALSE(cale.empty());
        // Both the log and the rotated copy go, since a full log left by one test would rotate in
        // the next.
        platforma::Sterge(cale);
        platforma::Sterge(cale + L".1");
        // `puse` remembers what was already reported; uncleared, an error or a used-up limit from
        // an earlier test would keep new reports out of the queue.
        const std::lock_guard<std::mutex> l(jurnal::lacatRapoarte);
        jurnal::deTrimis.clear();
        jurnal::puse.clear();
    }

    std::string Continut(const std::wstring& p) const {
        std::string c;
        platforma::CitesteTot(p, &c);
        return c;
    }

    // The log's lines without their CR LF; a last piece without CR LF shows up as its own line.
    std::vector<std::string> Randuri() const {
        const std::string c = Continut(cale);
        std::vector<std::string> randuri;
        // The step is in the body: `i` jumps past each CR LF, or to the end when the last piece
        // has none.
        for (std::size_t i = 0; i < c.size();) {
            const std::size_t sfarsit = c.find("\r\n", i);
            randuri.push_back(c.substr(i, sfarsit == std::string::npos ? std::string::npos : sfarsit - i));
            i = sfarsit == std::string::npos ? c.size() : sfarsit + 2;
        }
        return randuri;
    }

    // The text of each line, after its time and thread id.
    std::vector<std::string> Texte() const {
        std::vector<std::string> texte;
        for (const auto& r : Randuri()) {
            std::smatch m;
            // A line of the wrong form is kept with a mark instead of dropped, so that it shows up
            // in the failed comparison.
            texte.push_back(std::regex_match(r, m, Rand) ? m[3].str() : "<rand stricat> " + r);
        }
        return texte;
    }

    // Takes the reports out of the queue, so a second call returns only those queued since the
    // first.
    std::vector<jurnal::Raport> Rapoarte() const {
        std::vector<jurnal::Raport> toate;
        jurnal::Raport r;
        while (jurnal::IaDeTrimis(&r)) toate.push_back(r);
        return toate;
    }

    std::wstring cale;
};

TEST_F(Jurnal, CaleaEsteInDosarulVelto) {
    EXPECT_EQ(cale, platforma::Lat(platforma::Mediu("XDG_DATA_HOME")) + L"/VELTO/velto-addon.log");
    EXPECT_TRUE(platforma::EsteDosar(platforma::Parinte(cale)));
}

TEST_F(Jurnal, UnRandCuOraSiFirul) {
    jurnal::Scrie("stare: conectat");
    const std::string c = Continut(cale);
    std::smatch m;
    // The whole file must be one line with its CR LF. The text is copied out of `m` because the
    // next match overwrites it.
    ASSERT_TRUE(std::regex_match(c, m, std::regex(R"((.*)\r\n)"))) << c;
    const std::string rand = m[1].str();
    ASSERT_TRUE(std::regex_match(rand, m, Rand)) << c;
    EXPECT_EQ(m[2].str(), std::to_string(platforma::IdFir()));
    EXPECT_EQ(m[3].str(), "stare: conectat");
}

TEST_F(Jurnal, CaracterelDeControlRamanPeUnRand) {
    // An unescaped line break would let a caller forge a second log line. The text with the zero
    // byte needs its length, 7 + 1 + 4 = 12, or it would end at the zero. Tabs, UTF-8 and a
    // backslash already in the text stay as they are, and an empty text still gives a line.
    const std::vector<std::pair<std::string, std::string>> cazuri = {
        {"comanda: a\nFALS rand", "comanda: a\\nFALS rand"},
        {"\r\n", "\\r\\n"},
        {"x\x01y\x1b[31m", "x\\x01y\\x1b[31m"},
        {std::string("inainte\0dupa", 12), "inainte\\x00dupa"},
        {"sterge\x7f", "sterge\\x7f"},
        {"tab\tramane", "tab\tramane"},
        {"Planșă € \\n", "Planșă € \\n"},
        {"", ""},
    };
    for (const auto& c : cazuri) jurnal::Scrie(c.first);
    std::vector<std::string> asteptate;
    for (const auto& c : cazuri) asteptate.push_back(c.second);
    EXPECT_EQ(Texte(), asteptate);
}

TEST_F(Jurnal, RotesteDoarPesteUnMiB) {
    // Exactly 1 MiB, which is not yet over the limit.
    const std::string plin(1024 * 1024, 'x');
    ASSERT_TRUE(platforma::ScrieTot(cale, plin));
    ASSERT_TRUE(platforma::ScrieTot(cale + L".1", "jurnalul de dinainte"));

    // The size is judged before writing, so this line still goes into the full file and takes it
    // past 1 MiB.
    jurnal::Scrie("inca incape");
    EXPECT_EQ(Continut(cale + L".1"), "jurnalul de dinainte");
    const std::string lung = Continut(cale);
    ASSERT_GT(lung.size(), plin.size());
    EXPECT_TRUE(lung.ends_with("inca incape\r\n"));

    jurnal::Scrie("fisier nou");
    // The next line finds the log over the limit: the whole file replaces the older ".1" and the
    // line starts a new log.
    EXPECT_EQ(Continut(cale + L".1"), lung);
    EXPECT_EQ(Texte(), std::vector<std::string>{"fisier nou"});
}

// The log stays open between lines; what happened to its name between two lines decides where the
// second goes: into a file at that name, never through a link (symbolic or hard), never into a file
// another user made, never into the file moved away. A file that is not the log is left as it was,
// its mode too.
TEST_F(Jurnal, AlDoileaRandMergeLaNumeleJurnalului) {
    const std::wstring alaturi = cale + L".alaturi";
    const std::wstring tinta = cale + L".tinta";
    const std::string numele = platforma::Ingust(cale);
    // Someone else's file at `tinta`, "neatins" and readable by all; the log moved aside.
    auto altFisier = [&] {
        ASSERT_TRUE(platforma::ScrieTot(tinta, "neatins"));
        // The mode is set explicitly so that a writer that tightens the mode of the file it opens
        // would be caught below.
        std::filesystem::permissions(platforma::Ingust(tinta), std::filesystem::perms(0644));
        ASSERT_TRUE(platforma::Muta(cale, alaturi, true));
    };
    struct Caz {
        const char* nume;
        std::function<void()> intre;
        std::vector<std::string> asteptate;  // the log's texts after the second line
        bool strain = false;                 // the name now leads to a file that is not the log
    };
    // Where the name is free or leads to an ordinary file, only "doi" is in the log, as "unu"
    // stayed in the old file. The link cases expect no line written at all.
    std::vector<Caz> cazuri = {
        {"nimic", [] {}, {"unu", "doi"}},
        {"sters", [&] { platforma::Sterge(cale); }, {"doi"}},
        {"mutat deoparte", [&] { platforma::Muta(cale, alaturi, true); }, {"doi"}},
        {"inlocuit de alt fisier",
         [&] {
             ASSERT_TRUE(platforma::ScrieTot(tinta, ""));
             ASSERT_TRUE(platforma::Muta(tinta, cale, true));
         },
         {"doi"}},
        {"inlocuit de o legatura",
         [&] {
             altFisier();
             std::filesystem::create_symlink(platforma::Ingust(tinta), numele);
         },
         {},
         true},
        {"inlocuit de o legatura tare",
         [&] {
             altFisier();
             std::filesystem::create_hard_link(platforma::Ingust(tinta), numele);
         },
         {},
         true},
    };
    // Only the administrator can give a file to another user.
    if (geteuid() == 0)
        cazuri.push_back({"inlocuit de fisierul altui om",
                          [&] {
                              altFisier();
                              // Root runs the test, so user 1000 is another user; the file is then
                              // moved over the log's name as an ordinary file, not a link.
                              ASSERT_EQ(chown(platforma::Ingust(tinta).c_str(), 1000, getegid()), 0);
                              ASSERT_TRUE(platforma::Muta(tinta, cale, false));
                          },
                          {},
                          true});
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Clears all three names so the cases do not affect each other. Removing a symbolic link
        // takes away the link, not its target.
        for (const std::wstring& p : {cale, alaturi, tinta}) std::filesystem::remove(platforma::Ingust(p));
        jurnal::Scrie("unu");
        c.intre();
        jurnal::Scrie("doi");
        if (c.strain) {
            struct stat st {};
            // Reading through the name reaches the other file, which must have neither the line
            // nor a changed mode.
            EXPECT_EQ(Continut(cale), "neatins");
            ASSERT_EQ(stat(numele.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0644u);
            std::filesystem::remove(numele);
        } else {
            EXPECT_EQ(Texte(), c.asteptate);
        }
        if (platforma::Exista(alaturi)) {
            // The log may still be open on the file moved aside; the second line must not follow
            // it there.
            EXPECT_EQ(Continut(alaturi).find("doi"), std::string::npos);
        }
    }
}

TEST_F(Jurnal, DouaFireScriuRanduriIntregi) {
    // Inside this test the constant hides the fixture's method of the same name, which is why the
    // call below goes through `this`.
    constexpr int Randuri = 300;
    std::latch start(2);
    std::uint64_t id[2] = {};
    auto scrie = [&](int fir) {
        // The id is stored before the latch, while both threads are alive, so the two ids cannot
        // be one reused value. Each thread writes its own element, and they are read only after
        // the joins.
        id[fir] = platforma::IdFir();
        start.arrive_and_wait();
        for (int i = 0; i < Randuri; ++i)
            jurnal::Scrie("fir " + std::to_string(fir) + " rand " + std::to_string(i) + " " + std::string(200, 'a' + fir));
    };
    std::thread a(scrie, 0);
    std::thread b(scrie, 1);
    a.join();
    b.join();
    ASSERT_NE(id[0], id[1]);

    int urmatorul[2] = {};
    const std::regex text(R"(fir ([01]) rand (\d+) ([ab]{200}))");
    for (const auto& rand : this->Randuri()) {
        std::smatch m;
        // Two lines mixed together would break this pattern or the one for the text, whose 200
        // equal letters make a mix-up visible.
        ASSERT_TRUE(std::regex_match(rand, m, Rand)) << rand;
        const std::string t = m[3].str();
        std::smatch mt;
        ASSERT_TRUE(std::regex_match(t, mt, text)) << t;
        const int fir = std::stoi(mt[1].str());
        EXPECT_EQ(m[2].str(), std::to_string(id[fir]));
        // The threads may alternate in any way, but the lines of each must come in the order
        // written, with none missing or doubled.
        EXPECT_EQ(std::stoi(mt[2].str()), urmatorul[fir]++);
        EXPECT_EQ(mt[3].str(), std::string(200, 'a' + fir));
    }
    EXPECT_EQ(urmatorul[0], Randuri);
    EXPECT_EQ(urmatorul[1], Randuri);
}

TEST_F(Jurnal, EroareaSeScrieMereuSiSeRaporteazaOData) {
    jurnal::Eroare("comanda.context", "GSErrCode -2130313215", "nu merge", "stiva");
    // The repeat of the same place and type is logged again but adds no report; the third call has
    // another type and does. The details go only into the report, not into the log line.
    jurnal::Eroare("comanda.context", "GSErrCode -2130313215", "nu merge", "stiva");
    jurnal::Eroare("comanda.context", "std::bad_alloc", "memorie", "");
    EXPECT_EQ(Texte(), (std::vector<std::string>{"comanda.context EROARE: GSErrCode -2130313215: nu merge",
                                                 "comanda.context EROARE: GSErrCode -2130313215: nu merge",
                                                 "comanda.context EROARE: std::bad_alloc: memorie"}));
    const auto rapoarte = Rapoarte();
    ASSERT_EQ(rapoarte.size(), 2u);
    EXPECT_EQ(rapoarte[0].tip, "GSErrCode -2130313215");
    EXPECT_EQ(rapoarte[0].mesaj, "nu merge");
    EXPECT_EQ(rapoarte[0].detalii, "stiva");
    EXPECT_EQ(rapoarte[0].loc, "comanda.context");
    EXPECT_EQ(rapoarte[1].tip, "std::bad_alloc");

    // With the queue empty the call returns false and must leave the caller's report as it was.
    jurnal::Raport neatins{"t", "m", "d", "l"};
    EXPECT_FALSE(jurnal::IaDeTrimis(&neatins));
    EXPECT_EQ(neatins.tip + neatins.mesaj + neatins.detalii + neatins.loc, "tmdl");
}

TEST_F(Jurnal, CelMultDouazeciDeRapoarteDeProces) {
    for (int i = 0; i < 20; ++i) jurnal::Eroare("loc" + std::to_string(i), "tip", "m", "");
    EXPECT_EQ(Rapoarte().size(), 20u);
    // The queue was just drained, yet this report is still refused: the limit counts reports
    // queued over time, not those waiting. The log line is written all the same.
    jurnal::Eroare("al douazeci si unulea", "tip", "m", "");
    EXPECT_TRUE(Rapoarte().empty());
    EXPECT_EQ(Texte().back(), "al douazeci si unulea EROARE: tip: m");
}

TEST_F(Jurnal, RaportulTaieTexteleLaMarginiDeCaracter) {
    const std::string mesaj = std::string(1999, 'm') + "ă" + std::string(500, 'm');  // "ă" spans bytes 1999 and 2000
    // The limits are 2000 bytes for the message and 12000 for the details. The four-byte character
    // takes bytes 11997 to 12000, one past the limit, so the cut falls back to 11997.
    const std::string detalii = std::string(11997, 'd') + "\xF0\x9F\x98\x80" + std::string(2999, 'd');
    jurnal::Eroare("lung", "tip", mesaj, detalii);
    // One-byte characters can be cut exactly at the limits, to 2000 and 12000.
    jurnal::Eroare("scurt", "tip", std::string(2500, 'm'), std::string(15000, 'd'));
    // 1998 + 2 = 2000 bytes, so the message fits whole and its last character must not be dropped.
    jurnal::Eroare("exact", "tip", std::string(1998, 'm') + "ă", std::string(12000, 'd'));

    const auto rapoarte = Rapoarte();
    ASSERT_EQ(rapoarte.size(), 3u);
    EXPECT_EQ(rapoarte[0].mesaj, std::string(1999, 'm'));
    EXPECT_EQ(rapoarte[0].detalii, std::string(11997, 'd'));
    EXPECT_EQ(rapoarte[1].mesaj, std::string(2000, 'm'));
    EXPECT_EQ(rapoarte[1].detalii, std::string(12000, 'd'));
    EXPECT_EQ(rapoarte[2].mesaj, std::string(1998, 'm') + "ă");
    EXPECT_EQ(rapoarte[2].detalii.size(), 12000u);

    const auto texte = Texte();
    ASSERT_EQ(texte.size(), 3u);
    // Only the report is shortened; the log keeps all 1999 + 2 + 500 = 2501 bytes of the message.
    EXPECT_EQ(texte[0], "lung EROARE: tip: " + mesaj);
    EXPECT_EQ(texte[1], "scurt EROARE: tip: " + std::string(2500, 'm'));
}

}  // namespace
