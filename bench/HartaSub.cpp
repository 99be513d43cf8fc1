// The map picture under the project: "harta_sub" placing a JPEG of 2048 and 4096 pixels a side,
// sent in base64, paired with a floor that parses the same request, decodes the base64, reads the
// picture with libjpeg at an eighth of its size (as the command's check does) and makes the
// picture element with a bare create call, in one undoable step. Each step is undone after it.
// Peak heap ("varf", the whole heap's) is reported beside the times, and per byte of the picture
// ("varf_pe_octet").
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Control.hpp"
#include "Gazda.hpp"
#include "HartaSub.hpp"

#include "Comun.hpp"
#include "comun/Jpeg.hpp"

namespace {

// A square picture of `latura` pixels: soft gradients with noise, about as dense as an aerial photo.
std::vector<unsigned char> Poza(int latura) {
    std::mt19937 r(5);
    const auto l = static_cast<unsigned>(latura);
    return proba::Jpeg(
        l, l,
        [&r](unsigned xu, unsigned yu, unsigned char* rgb) {
            const int x = static_cast<int>(xu), y = static_cast<int>(yu);
            const int zgomot = static_cast<int>(r() % 48);
            rgb[0] = static_cast<unsigned char>((x / 7 + y / 5 + zgomot) & 0xFF);
            rgb[1] = static_cast<unsigned char>((x / 3 + zgomot + 60) & 0xFF);
            rgb[2] = static_cast<unsigned char>((y / 4 + zgomot / 2 + 30) & 0xFF);
        },
        false, 85);
}

// The floor's base64 reader: the alphabet only, no checks.
std::vector<unsigned char> DinBase64(const char* s, std::size_t n) {
    static const std::vector<int> t = [] {
        std::vector<int> r(256, -1);
        const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(a[i])] = i;
        return r;
    }();
    std::vector<unsigned char> o;
    o.reserve(n / 4 * 3);
    unsigned bucata = 0;
    int biti = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = t[static_cast<unsigned char>(s[i])];
        if (v < 0) continue;
        bucata = bucata << 6 | static_cast<unsigned>(v);
        biti += 6;
        if (biti >= 8) {
            biti -= 8;
            o.push_back(static_cast<unsigned char>(bucata >> biti));
        }
    }
    return o;
}

// The whole picture read at an eighth of its size, row by row.
void Citeste(const std::vector<unsigned char>& jpeg) {
    jpeg_decompress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&c, TRUE);
    c.scale_num = 1;
    c.scale_denom = 8;
    c.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&c);
    JSAMPARRAY rand = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                             c.output_width * static_cast<JDIMENSION>(c.output_components), 1);
    while (c.output_scanline < c.output_height) jpeg_read_scanlines(&c, rand, 1);
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
}

void Creeaza(const std::vector<unsigned char>& jpeg) {
    ACAPI_CallUndoableCommand(GS::UniString("podea"), [&] {
        API_Element el{};
        el.header.type = ElemType(API_PictureID);
        ACAPI_Element_GetDefaults(&el, nullptr);
        el.picture.destBox = API_Box{0, 0, 300, 200};
        API_ElementMemo memo{};
        memo.pictHdl = BMAllocateHandle(static_cast<Int32>(jpeg.size()), ALLOCATE_CLEAR, 0);
        std::memcpy(*memo.pictHdl, jpeg.data(), jpeg.size());
        const GSErrCode err = ACAPI_Element_Create(&el, &memo);
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    });
}

void BM_Harta(benchmark::State& st) {
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(R"({"format":"gazda","versiune":29,"etaje":[{"index":0,"nume":"P","cota":0}]})") !=
        NoError)
        std::abort();
    const std::vector<unsigned char> jpeg = Poza(static_cast<int>(st.range(0)));
    const std::string cerere =
        R"({"actiune":"pune","jpeg_b64":")" + proba::Base64(jpeg) + R"(","x":10,"y":20,"latime":300,"inaltime":200})";
    st.SetLabel(Mii(st.range(0)) + " px, " + Mii(static_cast<long long>(jpeg.size() / 1024)) + " KB");
    const auto undo = [] { gazda::control::Undo(); };
    const HeapIntreg intreg;
    Pereche(st, {[&] { return harta_sub::Executa(cerere).size(); }, {}, undo},
            {[&] {
                 rapidjson::Document d;
                 d.Parse(cerere.c_str(), cerere.size());
                 const rapidjson::Value& b64 = d["jpeg_b64"];
                 const std::vector<unsigned char> octeti = DinBase64(b64.GetString(), b64.GetStringLength());
                 Citeste(octeti);
                 Creeaza(octeti);
                 return octeti.size();
             },
             {},
             undo},
            {Heap()});
    if (st.counters.count("varf") != 0) {
        st.counters["varf_pe_octet"] = st.counters["varf"] / static_cast<double>(jpeg.size());
        st.counters["varf_pe_octet_podea"] = st.counters["varf_podea"] / static_cast<double>(jpeg.size());
    }
}

BENCHMARK(BM_Harta)->Name("harta_sub")->Arg(2048)->Arg(4096)->Apply(CaPereche)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
