// "harta_sub": the satellite picture under the project, on the add-on's own layer.
#include <cstring>

#include "Atribute/Atribute.hpp"
#include "HartaSub.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "comun/Jpeg.hpp"
#include "comun/Proiect.hpp"

namespace {

using proba::Json;

// Three stories, story 1 active; on it a user's picture (order 5) and a drawing (order 10); a
// picture on story 0 with a higher order that the map must not care about.
const char* const kProiect = R"("etaje":[{"index":0,"nume":"Parter"},{"index":1,"nume":"Etaj 1"},{"index":2,"nume":"Etaj 2"}],
  "etaj_activ":1,
  "atribute":{"1":[{"index":2,"nume":"Poze"}]},
  "elemente":[
    {"tip":"picture","guid":"11111111-0000-0000-0000-000000000001","etaj":1,"strat":2,"ordine":5},
    {"tip":"drawing","guid":"11111111-0000-0000-0000-000000000002","etaj":1,"ordine":10},
    {"tip":"picture","guid":"11111111-0000-0000-0000-000000000003","etaj":0,"strat":2,"ordine":40}])";

// Shared setup for the command tests. Requests are built as raw JSON by `Pune` with picture text
// from `B64`, and results are read back from the simulated host by `Hartile` and `PasiNoi`, so a
// test compares the command's answer with what really changed in the project. `SetUp` loads
// `kProiect` and notes how many undo steps exist at that point; whatever comes after that mark
// counts as the test's own.
class HartaSub : public proba::Test {
protected:
    void SetUp() override {
        proba::Test::SetUp();
        // The project is loaded before the steps are counted, so a step left by the loading is not
        // taken for one of the command's.
        proba::Proiect(kProiect);
        pasi0_ = gazda::control::PasiDeUndo().size();
    }

    // The undo steps made since the test began.
    std::vector<std::string> PasiNoi() const {
        auto p = gazda::control::PasiDeUndo();
        // The start is clamped to the present length: if the list has become shorter than the
        // mark, say 1 step against a mark of 3, the range is empty instead of beginning past the
        // end.
        return {p.begin() + static_cast<long>(std::min(pasi0_, p.size())), p.end()};
    }
    std::size_t pasi0_ = 0;

    // `extra` lands just before the closing brace, so it has to bring its own leading comma, as in
    // `,"rotatie_rad":0.25`. `b64` goes in unescaped, so its line breaks must already be JSON
    // escapes. The box runs from 10 to 310 on x and from 20 to 220 on y.
    static std::string Pune(const std::string& b64, const std::string& extra = "") {
        return R"({"actiune":"pune","jpeg_b64":")" + b64 + R"(","x":10,"y":20,"latime":300,"inaltime":200)" + extra + "}";
    }
    // A JSON string may not hold raw control characters, so CR and LF are written as two-character
    // escapes, which the JSON parser turns back into real line breaks before the base64 is
    // decoded.
    static std::string B64(std::size_t coloane = 0) {
        std::string s = proba::Base64(proba::JpegMic(), coloane);
        std::string r;  // JSON-escaped line breaks
        for (char c : s) r += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return r;
    }

    // The pictures on the layer named `strat`.
    static std::vector<API_Element> Hartile(const std::string& strat = "VELTO-Harta") {
        // Layer indexes are positive, so when no layer has the name, -1 matches no picture and the
        // result is empty. That lets a test ask for the maps before the layer exists.
        API_AttributeIndex index{-1};
        for (const auto& a : atribute::Atributele(API_LayerID))
            if (raspuns::Utf8(a.nume) == strat) index = a.rec.header.index;
        std::vector<API_Element> r;
        for (const API_Guid& g : gazda::control::Elemente(API_PictureID)) {
            // The GUID alone is enough for `ACAPI_Element_Get` to find the element and fill in the
            // rest. A picture that cannot be read is left out of the list.
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) == NoError && e.header.layer == index) r.push_back(e);
        }
        return r;
    }
};

TEST_F(HartaSub, PuneOPozaSubProiectIntrUnSinguPas) {
    // The base64 text is broken into lines here, so this also covers a decoder that has to pass
    // over line breaks.
    auto d = proba::Raspuns("harta_sub", Pune(B64(76), R"(,"rotatie_rad":0.25)"));
    EXPECT_TRUE(d["pe_model"].GetBool());
    EXPECT_EQ(d["scoase"].GetInt(), 0);
    EXPECT_EQ(d["etaj"].GetInt(), 1);
    EXPECT_TRUE(d.HasMember("vedere"));
    // Comparing the whole list checks the count and the name together: one step and no second one
    // for, say, creating the layer.
    EXPECT_EQ(PasiNoi(), std::vector<std::string>{"VELTO: harta satelit sub proiect"});

    auto harti = Hartile();
    ASSERT_EQ(harti.size(), 1u);
    const API_Element& h = harti[0];
    EXPECT_EQ(h.header.floorInd, 1);
    EXPECT_DOUBLE_EQ(h.picture.destBox.xMin, 10);
    // The top edge is y plus height: 20 + 200 = 220.
    EXPECT_DOUBLE_EQ(h.picture.destBox.yMax, 220);
    EXPECT_DOUBLE_EQ(h.picture.rotAngle, 0.25);
    EXPECT_EQ(GS::UniString(h.picture.pictName).ToUtf8(), "VELTO - harta satelit");
    EXPECT_EQ(h.picture.colorDepth, 6);
    EXPECT_EQ(h.picture.anchorPoint, 4);
    // Above the story's own picture and drawing.
    EXPECT_GT(h.header.drwIndex, 10);

    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(h.header.guid, &memo, APIMemoMask_Picture), NoError);
    auto jpeg = proba::JpegMic();
    // These two are ASSERTs because `memcmp` below reads through the handle for `jpeg.size()`
    // bytes; a null or shorter handle has to end the test first.
    ASSERT_NE(memo.pictHdl, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(BMGetHandleSize(memo.pictHdl)), jpeg.size());
    EXPECT_EQ(std::memcmp(*memo.pictHdl, jpeg.data(), jpeg.size()), 0);
    // The memo's handles belong to the caller after `ACAPI_Element_GetMemo`, so they are released
    // here.
    ACAPI_DisposeElemMemoHdls(&memo);
}

TEST_F(HartaSub, ADouaPunereInlocuiestePrimaInAcelasiPas) {
    proba::Raspuns("harta_sub", Pune(B64()));
    auto prima = Hartile();
    ASSERT_EQ(prima.size(), 1u);
    auto d = proba::Raspuns("harta_sub", Pune(B64()));
    EXPECT_EQ(d["scoase"].GetInt(), 1);
    auto harti = Hartile();
    ASSERT_EQ(harti.size(), 1u);
    // A different GUID shows that the old picture was deleted and a new one created, not edited in
    // place.
    EXPECT_FALSE(harti[0].header.guid == prima[0].header.guid);
    // Two calls give two steps, so the second call's deletion has no step of its own.
    EXPECT_EQ(PasiNoi().size(), 2u);
    // One Undo takes back both the deletion and the new picture.
    ASSERT_TRUE(gazda::control::Undo());
    harti = Hartile();
    ASSERT_EQ(harti.size(), 1u);
    EXPECT_TRUE(harti[0].header.guid == prima[0].header.guid);
}

// Removal with no map is a success that reports zero and leaves the undo list alone, so the user
// does not get an empty step to undo. After a placement, the same request removes the map and
// names its step.
TEST_F(HartaSub, ScoateFaraHartaNuFacePas) {
    auto d = proba::Raspuns("harta_sub", R"({"actiune":"scoate"})");
    EXPECT_FALSE(d["pe_model"].GetBool());
    EXPECT_EQ(d["scoase"].GetInt(), 0);
    EXPECT_FALSE(d.HasMember("etaj"));
    EXPECT_TRUE(PasiNoi().empty());

    proba::Raspuns("harta_sub", Pune(B64()));
    // A request without `actiune` just reports the state; here it sees the map placed a line
    // earlier.
    EXPECT_TRUE(proba::Raspuns("harta_sub", "{}")["pe_model"].GetBool());
    d = proba::Raspuns("harta_sub", R"({"actiune":"scoate"})");
    EXPECT_EQ(d["scoase"].GetInt(), 1);
    EXPECT_TRUE(Hartile().empty());
    EXPECT_EQ(PasiNoi().back(), "VELTO: scoate harta de sub proiect");
    // The user's pictures stay.
    EXPECT_EQ(gazda::control::Elemente(API_PictureID).size(), 2u);
}

// Each refusal is checked for its exact text and for leaving both the undo list and the pictures
// untouched. The damaged inputs fail at different depths: wrong signature, missing end, markers
// with no picture between them, and base64 that is itself malformed.
TEST_F(HartaSub, RefuzaCeNuEJpegSauMarimiGresite) {
    auto jpeg = proba::JpegMic();
    std::vector<unsigned char> taiat(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::vector<unsigned char> antet = {0xFF, 0xD8, 0xFF};
    // Begins with a start marker and finishes with an end marker, so a check of the two ends alone
    // would let it through.
    std::vector<unsigned char> doarCapete = {0xFF, 0xD8, 0x00, 0x00, 0xFF, 0xD9};
    // A JPEG that takes padding in base64 (bytes after its end are no fault of its own).
    std::vector<unsigned char> cuUnOctet = jpeg;
    while (cuUnOctet.size() % 3 == 0) cuUnOctet.push_back(0);
    // `eroare` is compared whole, so a change to the command's wording has to be made here too.
    struct Caz {
        std::string parametri;
        const char* eroare;
    } cazuri[] = {
        {Pune(proba::Base64(png)), "imaginea nu e JPEG"},
        {Pune(proba::Base64(taiat)), "imaginea nu e JPEG"},
        {Pune(proba::Base64(antet)), "imaginea nu e JPEG"},
        {Pune(proba::Base64(doarCapete)), "imaginea nu e JPEG"},
        {Pune("!" + proba::Base64(jpeg)), "imaginea nu e JPEG"},
        {Pune(proba::Base64(cuUnOctet) + "QQ=="), "imaginea nu e JPEG"},  // data after the padding
        {Pune(proba::Base64(jpeg).substr(1)), "imaginea nu e JPEG"},
        {R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) + R"(","x":0,"y":0,"latime":5000.0001,"inaltime":1})",
         "marimea hartii e gresita"},
        {R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) + R"(","x":0,"y":0,"latime":0,"inaltime":1})",
         "marimea hartii e gresita"},
        {R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) + R"(","x":0,"y":0,"latime":"3","inaltime":1})",
         "lipseste `latime`"},
        {R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) + R"(","x":1e300,"y":0,"latime":3,"inaltime":1})",
         "pozitia hartii e gresita"},
        {R"({"actiune":"pune"})", "lipseste imaginea"},
        {R"({"actiune":"Pune"})", "actiune necunoscuta: Pune"},
        {R"({"actiune":"scoate","strat":"Poze"})",
         "`strat` trebuie sa fie un strat al add-on-ului, cu numele incepind cu „VELTO-”; nu s-a schimbat nimic"},
        {"[]", "parametri invalizi"},
    };
    // Some neighbouring cases differ in their message: a width of 0 is a wrong size, while a width
    // given as the text "3" counts as missing.
    for (const Caz& c : cazuri) {
        // The failure message shows the first 120 characters of the request, which keeps long
        // base64 out of the test log.
        EXPECT_EQ(proba::Eroare("harta_sub", c.parametri), c.eroare) << c.parametri.substr(0, 120);
        EXPECT_TRUE(PasiNoi().empty());
        EXPECT_EQ(gazda::control::Elemente(API_PictureID).size(), 2u);
    }
    // 5000 itself is accepted.
    auto d = proba::Raspuns("harta_sub", R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) +
                                             R"(","x":0,"y":0,"latime":5000,"inaltime":5000})");
    EXPECT_TRUE(d["pe_model"].GetBool());
}

// A JPEG is what libjpeg reads to its end marker: what follows the marker does not matter, data
// that stops before it does, and so does data libjpeg finds corrupt on the way.
TEST(Jpeg, SeCitesteOriceUrmeazaDupaSfarsit) {
    // The other cases are cut from or added to this one picture, so the "intreg" case vouches for
    // the base that they start from.
    const auto jpeg = proba::JpegMic(64, 48);
    auto cu = [&](std::vector<unsigned char> coada) {
        auto r = jpeg;
        r.insert(r.end(), coada.begin(), coada.end());
        return r;
    };
    // Taking `size() - 2` bytes drops exactly the two-byte end marker FF D9 and nothing else.
    auto primii = [&](std::size_t n) { return std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + static_cast<long>(n)); };
    // Puts an end marker on data cut short, which makes a picture with a proper start and finish
    // but half of its content gone.
    auto cuSfarsit = [](std::vector<unsigned char> j) {
        j.insert(j.end(), {0xFF, 0xD9});
        return j;
    };
    // Three stray bytes before the first segment after the start marker.
    auto strain = jpeg;
    // Offset 2 is right behind the two-byte start marker FF D8.
    strain.insert(strain.begin() + 2, {0x12, 0x34, 0x56});
    const struct {
        const char* caz;
        std::vector<unsigned char> octeti;
        bool bun;
    } cazuri[] = {
        {"intreg", jpeg, true},
        {"zerouri dupa sfarsit", cu(std::vector<unsigned char>(300, 0)), true},
        {"text dupa sfarsit", cu({'E', 'X', 'T', 'R', 'A', '\n'}), true},
        {"alt inceput dupa sfarsit", cu({0xFF, 0xD8, 0xFF, 0xE0, 0x00}), true},
        {"un octet dupa sfarsit", cu({0xFF}), true},
        {"fara marcajul de sfarsit", primii(jpeg.size() - 2), false},
        {"taiat la jumatate", primii(jpeg.size() / 2), false},
        {"doar antetul", primii(20), false},
        {"fara inceput", std::vector<unsigned char>(jpeg.begin() + 2, jpeg.end()), false},
        {"sfarsitul la jumatatea scanarii", cuSfarsit(primii(jpeg.size() / 2)), false},
        {"octeti straini inaintea unui marcaj", strain, false},
    };
    for (const auto& c : cazuri) EXPECT_EQ(harta_sub::EJpeg(c.octeti), c.bun) << c.caz;
}

// Reading stops at the end marker, but the bytes are stored as they came: the handle must hold the
// four extra bytes too, so its size is compared with the lengthened `jpeg`.
TEST_F(HartaSub, OPozaCuOctetiDupaSfarsitSePuneIntreaga) {
    auto jpeg = proba::JpegMic();
    jpeg.insert(jpeg.end(), {0x00, 0x00, 'x', 0xFF});
    auto d = proba::Raspuns("harta_sub", Pune(proba::Base64(jpeg)));
    EXPECT_TRUE(d["pe_model"].GetBool());
    auto harti = Hartile();
    ASSERT_EQ(harti.size(), 1u);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(harti[0].header.guid, &memo, APIMemoMask_Picture), NoError);
    ASSERT_NE(memo.pictHdl, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(BMGetHandleSize(memo.pictHdl)), jpeg.size());
    EXPECT_EQ(std::memcmp(*memo.pictHdl, jpeg.data(), jpeg.size()), 0);
    ACAPI_DisposeElemMemoHdls(&memo);
}

// A host refusal inside the placement: its code, and, with the failed step taken back, the map
// that was there stays.
TEST_F(HartaSub, PunereaRefuzataDeArchicadSpuneCodul) {
    // The same number stands as text in the expected message below; the two must change together.
    constexpr GSErrCode kCod = -2130313112;
    proba::Raspuns("harta_sub", Pune(B64()));
    const auto prima = Hartile();
    ASSERT_EQ(prima.size(), 1u);
    // With this on, the host takes back what a failed step had already done. That is what lets the
    // old map survive when the refusal comes at the creation of the new one.
    gazda::control::AnuleazaPasulEsuat(true);
    // The refusal is moved from one host function to the next, so the code must reach the message
    // from whichever point of the placement fails.
    for (const char* functie :
         {"ACAPI_CallUndoableCommand", "ACAPI_Element_Delete", "ACAPI_Element_GetDefaults", "ACAPI_Element_Create"}) {
        gazda::control::Esueaza(functie, kCod);
        EXPECT_EQ(proba::Eroare("harta_sub", Pune(B64())), "harta nu s-a putut pune (cod -2130313112)") << functie;
        // The failure is cleared before the project is read back, and so that the next round has
        // one failing function and not two.
        gazda::control::FaraEsecuri();
        const auto harti = Hartile();
        ASSERT_EQ(harti.size(), 1u) << functie;
        EXPECT_EQ(harti[0].header.guid, prima[0].header.guid) << functie;
    }
    // The two pictures of `kProiect` plus the first map: no refused attempt left a picture behind,
    // on any layer.
    EXPECT_EQ(gazda::control::Elemente(API_PictureID).size(), 3u);
}

TEST(Base64, DecodeazaStrictSiCuLimita) {
    std::vector<unsigned char> o;
    // "TWFu" gives "Man" and "TWE=" gives "Ma"; the line breaks between and after them are
    // skipped.
    EXPECT_TRUE(harta_sub::DinBase64("TWFu\r\nTWE=\n", 100, &o));
    EXPECT_EQ(std::string(o.begin(), o.end()), "ManMa");
    EXPECT_FALSE(harta_sub::DinBase64("TWFu-", 100, &o));
    EXPECT_FALSE(harta_sub::DinBase64("TWF", 100, &o));    // no padding
    EXPECT_FALSE(harta_sub::DinBase64("TWFuT", 100, &o));  // one character left
    // Four characters without padding decode to three bytes, one more than the cap of 2.
    EXPECT_FALSE(harta_sub::DinBase64("TWFu", 2, &o));     // above the cap
    // Empty text is valid and yields no bytes. The output vector is reused from the calls above,
    // so it must come out empty whatever it held.
    EXPECT_TRUE(harta_sub::DinBase64("", 2, &o));
    EXPECT_TRUE(o.empty());
}

// The layer exists before the command runs, with both flags set; a picture placed on it as it
// stands could not be seen or edited.
TEST_F(HartaSub, UnStratAscunsSiBlocatAlHartiiEAratat) {
    proba::Proiect(R"("atribute":{"1":[{"index":2,"nume":"VELTO-Harta","flags":3}]})");
    proba::Raspuns("harta_sub", Pune(B64()));
    // This loop would pass without checking anything if the layer were absent; the `Hartile` count
    // after it shows that the layer is there and holds the map.
    for (const auto& a : atribute::Atributele(API_LayerID)) {
        if (raspuns::Utf8(a.nume) == "VELTO-Harta") {
            EXPECT_EQ(a.rec.header.flags & (APILay_Hidden | APILay_Locked), 0);
        }
    }
    EXPECT_EQ(Hartile().size(), 1u);
    // Changing the layer's flags and placing the picture share one undo step.
    EXPECT_EQ(PasiNoi().size(), 1u);
}

TEST_F(HartaSub, OrdineaSeOpresteLaCapat) {
    // A drawing already at the top order: the picture climbs as far as it can and stops.
    proba::Proiect(R"("elemente":[{"tip":"drawing","etaj":0,"ordine":127}])");
    auto d = proba::Raspuns("harta_sub", Pune(B64()));
    EXPECT_TRUE(d["pe_model"].GetBool());
    auto harti = Hartile();
    ASSERT_EQ(harti.size(), 1u);
    // The map ends level with the drawing: 127 is the end of the range, and climbing further must
    // not wrap round to a low order.
    EXPECT_EQ(harti[0].header.drwIndex, 127);
}

// The host holds opacity as a fraction and the answer gives transparency in percent: an alpha of
// 0.3 becomes (1 - 0.3) * 100 = 70.
TEST_F(HartaSub, StareaArataReferintaDeCalc) {
    API_GhostRecord r{};
    r.isSet = r.isShown = true;
    r.onTop = true;
    r.active.alpha = 0.3;
    r.kind = 1;
    r.floorInd = 0;
    gazda::control::SeteazaReferinta(r);
    gazda::control::SeteazaZoom(API_Box{0, 0, 0, 5});  // no width: no "vedere"
    auto d = proba::Raspuns("harta_sub", "{}");
    // The reference and the zoom are state of the simulated host, not of the fixture, so they are
    // put back before the check, whatever its outcome.
    gazda::control::SeteazaReferinta(API_GhostRecord{});
    gazda::control::SeteazaZoom(API_Box{-10, -10, 30, 20});
    // The whole text is compared, which also proves that "vedere" and the map's own "etaj" are
    // absent.
    EXPECT_EQ(proba::Text(d),
              R"({"pe_model":false,"referinta":{"deasupra":true,"transparenta_activ_pct":70,"etaj":0},"scoase":0})");
}

}  // namespace
