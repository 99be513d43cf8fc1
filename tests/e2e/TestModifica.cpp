#include "ControlModel.hpp"
#include "Mediu.hpp"

namespace e2e {
namespace {

constexpr const char* kLiving = "C39ED4DA-7F89-5D1B-A372-D4EC14465919";  // a zone of the sample project
constexpr const char* kPerete = "03BAA0E0-78F0-5AA2-AC82-1D620E4524B8";  // a wall with a door and a window

class Modifica : public Mediu {};

// A change asked through the service: stored as a chat proposal with its target marked, or put
// to the user in a dialog; nothing changes without consent.
TEST_F(Modifica, PropunereSiDialogPrinServiciu) {
    Porneste();
    std::string model = gazda::control::ProiectCaText();
    std::string op = std::string(R"([{"tip":"zona","guid":")") + kLiving + R"(","nume":"Sufragerie"}])";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":)" + op + "}"});
    auto d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.HasMember("rezultat"));
    EXPECT_FALSE(d["rezultat"]["modificat"].GetBool());
    EXPECT_EQ(d["rezultat"]["evidentiate"].GetInt(), 1);
    EXPECT_STREQ(d["rezultat"]["schimbari"][0]["descriere"].GetString(), "Zona 1.01 „Living”: nume → „Sufragerie”");
    EXPECT_EQ(gazda::control::Evidentiere().size(), 1u);

    gazda::control::Apasa(1);  // "Renunță"
    serviciu->AdaugaComanda({"m2", "modifica", R"({"operatii":)" + op + "}"});
    auto r = Json(Raspunsul("m2"));
    ASSERT_TRUE(r.HasMember("rezultat"));
    EXPECT_STREQ(r["rezultat"]["motiv"].GetString(), "omul a refuzat in Archicad");
    EXPECT_EQ(gazda::control::Afisari().back().mare, "Modific modelul?");

    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model));
}

// An agreed request changes the model as one undo step and answers the list of changes: approved
// in the chat, then agreed in the dialog.
TEST_F(Modifica, AcordulSchimbaModelulIntrUnPas) {
    Porneste();
    std::string model = gazda::control::ProiectCaText();
    std::string zona = std::string(R"({"tip":"zona","guid":")") + kLiving + R"(","nume":"Sufragerie"})";
    serviciu->AdaugaComanda({"m1", "modifica", R"({"acord":"chat","operatii":[)" + zona + "]}"});
    auto p = Json(Raspunsul("m1"));
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat"));
    std::string id = p["rezultat"]["propunere"].GetString();

    serviciu->AdaugaComanda({"m2", "modifica", R"({"propunere":")" + id + R"("})"});
    std::string raspuns = Raspunsul("m2");
    auto d = Json(raspuns);
    ASSERT_TRUE(d.IsObject() && d.HasMember("rezultat")) << raspuns;
    const auto& r = d["rezultat"];
    EXPECT_TRUE(r["modificat"].GetBool());
    EXPECT_EQ(r["facute"].GetInt(), 1);
    EXPECT_STREQ(r["acord"].GetString(), "chat");
    EXPECT_STREQ(r["schimbari"][0]["guid"].GetString(), kLiving);
    EXPECT_TRUE(r["schimbari"][0]["facut"].GetBool());
    EXPECT_TRUE(r["erori"].Empty());

    gazda::control::Apasa(2);  // "Modifică"
    std::string doua = std::string(R"({"tip":"zona","guid":")") + kLiving + R"(","numar":"9"},{"tip":"unitati","zecimale":3})";
    serviciu->AdaugaComanda({"m3", "modifica", R"({"operatii":[)" + doua + "]}"});
    raspuns = Raspunsul("m3");
    auto e = Json(raspuns);
    ASSERT_TRUE(e.IsObject() && e.HasMember("rezultat")) << raspuns;
    EXPECT_STREQ(e["rezultat"]["acord"].GetString(), "dialog");
    EXPECT_EQ(e["rezultat"]["facute"].GetInt(), 2);
    auto pasi = gazda::control::PasiDeUndo();
    ASSERT_GE(pasi.size(), 2u);
    EXPECT_EQ(pasi[pasi.size() - 2], "VELTO: 1 modificări");
    EXPECT_EQ(pasi.back(), "VELTO: 2 modificări");

    // Two Undos take both requests back.
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_TRUE(gazda::control::Undo());
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), FaraVedere(model));
}

// The request's preparation outlasts the connection's deadline: the service hears "busy", and the
// user is not asked a question whose answer would be thrown away; nothing changes. The same command
// sent again is told why, once; sent after that, it is run afresh, asked in time and applied.
TEST_F(Modifica, CerereaRaspunsaOcupatNuMaiIntreaba) {
    Porneste();
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    const std::string cerere = std::string(R"({"operatii":[{"tip":"sterge","guid":")") + kPerete + R"("}]})";
    // The openings of the wall are read while the connection gives up on the request.
    gazda::control::LaApel("ACAPI_Element_GetElemList", [&] { serviciu->AsteaptaRaspunsul("m1", 10s); });
    serviciu->AdaugaComanda({"m1", "modifica", cerere});
    auto d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    ASSERT_TRUE(Pana([&] { return Jurnalul().find("comanda parasita inainte de acord") != std::string::npos; }));
    EXPECT_TRUE(gazda::control::Afisari().empty());
    EXPECT_EQ(gazda::control::RaspunsuriLipsa(), 0);
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);

    serviciu->AdaugaComanda({"m1", "modifica", cerere});
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["m1"] == 2; }));
    d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(),
                 "pregatirea a durat mai mult decat asteapta legatura, care a raspuns ca Archicad e ocupat; nu l-am intrebat "
                 "pe om si nu s-a schimbat nimic. Trimite cererea din nou (sau in bucati mai mici)");
    EXPECT_TRUE(gazda::control::Afisari().empty());

    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda({"m1", "modifica", cerere});
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["m1"] == 3; }));
    auto r = Json(Raspunsul("m1"));
    ASSERT_TRUE(r.IsObject() && r.HasMember("rezultat")) << Text(r);
    EXPECT_TRUE(r["rezultat"]["modificat"].GetBool());
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_EQ(gazda::control::Afisari()[0].mare, "Modific modelul?");
    EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(kPerete).ToAPIGuid()));
}

// A "da" whose preparation outlasts the connection's deadline: the service hears "busy" and nothing
// changes; the proposal is not used up. The same command sent again is told why, and sent after that
// it applies the proposal, which a later quote of its id is then told was applied.
TEST_F(Modifica, DaulRaspunsOcupatPastreazaPropunerea) {
    Porneste();
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    const std::string ops = std::string(R"([{"tip":"sterge","guid":")") + kPerete + R"("}])";
    serviciu->AdaugaComanda({"p1", "modifica", R"({"acord":"chat","operatii":)" + ops + "}"});
    auto p = Json(Raspunsul("p1"));
    ASSERT_TRUE(p.IsObject() && p.HasMember("rezultat")) << Text(p);
    const std::string id = p["rezultat"]["propunere"].GetString();
    const std::string da = R"({"propunere":")" + id + "\"}";

    gazda::control::LaApel("ACAPI_Element_GetElemList", [&] { serviciu->AsteaptaRaspunsul("d1", 10s); });
    serviciu->AdaugaComanda({"d1", "modifica", da});
    auto d = Json(Raspunsul("d1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    ASSERT_TRUE(Pana([&] { return Jurnalul().find("comanda parasita inainte de acord") != std::string::npos; }));
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);

    serviciu->AdaugaComanda({"d1", "modifica", da});
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["d1"] == 2; }));
    d = Json(Raspunsul("d1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_EQ(std::string(d["eroare"].GetString()),
              "pregatirea a durat mai mult decat asteapta legatura, care a raspuns ca Archicad e ocupat; nu s-a schimbat "
              "nimic. Propunerea " +
                  id + " ramane valabila: trimite-o din nou");
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);

    serviciu->AdaugaComanda({"d1", "modifica", da});
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["d1"] == 3; }));
    auto r = Json(Raspunsul("d1"));
    ASSERT_TRUE(r.IsObject() && r.HasMember("rezultat")) << Text(r);
    EXPECT_TRUE(r["rezultat"]["modificat"].GetBool());
    EXPECT_STREQ(r["rezultat"]["acord"].GetString(), "chat");
    EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(kPerete).ToAPIGuid()));

    serviciu->AdaugaComanda({"d2", "modifica", da});
    auto e = Json(Raspunsul("d2"));
    ASSERT_TRUE(e.IsObject() && e.HasMember("eroare")) << Text(e);
    EXPECT_EQ(std::string(e["eroare"].GetString()), "propunerea " + id +
                                                        " nu mai e valabila: s-a aplicat deja. Nu s-a schimbat nimic acum; "
                                                        "propune din nou si arata-i omului lista.");
}

// The question is asked in time, and the connection's deadline passes while it is open: the
// service hears "busy", and the user's yes after it changes nothing and says so in a notice, rather
// than leaving the user to wait for a change. The same command sent again is asked afresh.
TEST_F(Modifica, DaDupaRaspunsulOcupatAnuntaCaNuSaSchimbatNimic) {
    Porneste();
    const std::string model = FaraVedere(gazda::control::ProiectCaText());
    const std::string cerere = std::string(R"({"operatii":[{"tip":"sterge","guid":")") + kPerete + R"("}]})";
    gazda::control::Apasa(2, [&] { serviciu->AsteaptaRaspunsul("m1", 10s); });  // "Modifică", once the service heard
    serviciu->AdaugaComanda({"m1", "modifica", cerere});
    auto d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(), "Archicad e ocupat (poate un dialog deschis sau o operatie lunga)");
    const std::string anunt =
        "ai răspuns „Modifică” după ce AI-ul nu mai aștepta: nu s-a schimbat nimic; cere din nou dacă o vrei";
    ASSERT_TRUE(Pana([&] { return Jurnalul().find(anunt) != std::string::npos; })) << Jurnalul();
    EXPECT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_EQ(FaraVedere(gazda::control::ProiectCaText()), model);
    EXPECT_TRUE(gazda::control::ExistaElementul(GS::Guid(kPerete).ToAPIGuid()));

    gazda::control::Apasa(2);
    serviciu->AdaugaComanda({"m1", "modifica", cerere});
    ASSERT_TRUE(Pana([&] { return serviciu->Numarat().raspunsuri["m1"] == 2; }));
    auto r = Json(Raspunsul("m1"));
    ASSERT_TRUE(r.IsObject() && r.HasMember("rezultat")) << Text(r);
    EXPECT_TRUE(r["rezultat"]["modificat"].GetBool());
    EXPECT_EQ(gazda::control::Afisari().size(), 2u);
    EXPECT_FALSE(gazda::control::ExistaElementul(GS::Guid(kPerete).ToAPIGuid()));
}

// The user opens another project while the dialog asks about a change: after "Modifică" nothing is
// made in it and nothing saved under the name the dialog showed for the one before. The service
// hears of the new project, then the refusal; the user learns from a notice that the yes did nothing.
TEST_F(Modifica, AltProiectDeschisCatIntreabaDialogul) {
    Porneste();
    std::filesystem::copy_file(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln", profil / "Alta Casa.pln");
    const std::size_t pereti = gazda::control::Elemente(API_WallID).size();
    const std::size_t dinainte = serviciu->Cereri().size();
    gazda::control::DeschideInTimp((profil / "Alta Casa.pln").string());
    gazda::control::Apasa(2);  // "Modifică"
    serviciu->AdaugaComanda(
        {"m1", "modifica",
         R"({"operatii":[{"tip":"perete","x1":40,"y1":0,"x2":44,"y2":0,"etaj":0},)"
         R"({"tip":"setare","sectiune":"versiune_veche","actiune":"salveaza","versiune":27,"format":"pla","unde":")" +
             profil.string() + R"(","nume":"copia veche"}]})"});
    auto d = Json(Raspunsul("m1"));
    ASSERT_TRUE(d.IsObject() && d.HasMember("eroare")) << Text(d);
    EXPECT_STREQ(d["eroare"].GetString(),
                 "proiectul deschis in Archicad s-a schimbat cat astepta raspunsul omului (acum e \"Alta Casa\"); nu s-a facut "
                 "nimic: trimite comanda din nou pentru proiectul acesta");
    ASSERT_EQ(gazda::control::Afisari().size(), 1u);
    EXPECT_NE(gazda::control::Afisari()[0].mic.find("copia veche"), std::string::npos) << gazda::control::Afisari()[0].mic;
    EXPECT_EQ(gazda::control::Elemente(API_WallID).size(), pereti);
    EXPECT_TRUE(gazda::control::PasiDeUndo().empty());
    EXPECT_FALSE(std::filesystem::exists(profil / "copia veche.pla"));
    ASSERT_TRUE(Pana([&] { return Jurnalul().find("dar între timp s-a schimbat proiectul deschis") != std::string::npos; }));

    // At the service: the notice naming the new project, then the refusal.
    std::vector<std::string> ordine;
    const std::vector<serviciu::Cerere> cereri = serviciu->Cereri();
    for (std::size_t i = dinainte; i < cereri.size(); ++i) {
        const auto& c = cereri[i];
        auto corp = Json(c.corp);
        if (c.cale == "/archicad/raspuns" && corp.IsObject() && corp.HasMember("comanda") && corp["comanda"] == "m1")
            ordine.push_back("raspuns");
        else if (c.cale == "/archicad/actualizeaza" && corp.IsObject() && corp.HasMember("proiect") && corp["proiect"].IsString())
            ordine.push_back(std::string("actualizeaza ") + corp["proiect"].GetString());
    }
    EXPECT_EQ(ordine, (std::vector<std::string>{"actualizeaza Alta Casa", "raspuns"}));
}

}  // namespace
}  // namespace e2e
