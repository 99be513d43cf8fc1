// The memory that outside bytes may cost, measured one door per run of the program, as peak
// resident memory above the resident memory before the step ("varf"; the peak is reset first):
//   bench_Intrari genereaza <MB> [scurt]  writes a transfer file of about that size, as the export
//                                 writes one (lines, arcs, circles, polylines, fills and texts), to
//                                 $TMPDIR; "scurt": with one-digit coordinates, the densest numbers
//   bench_Intrari transfer <MB> [scurt]  reads it for the proposal (read, test, describe), then builds it
//                                 into an empty project inside one undoable step
//   bench_Intrari forma <fel> <MB>  a transfer file of about that size of one hostile shape, written to
//                                 $TMPDIR, then read for the proposal and built as above: "necunoscut"
//                                 one line with a member nothing reads of small numbers, "polilinie"
//                                 one polyline of up to 2,000,000 points of two-digit coordinates,
//                                 "scris" the top's "scris" repeated, "elemente" the top's list of
//                                 elements repeated, each holding one line
//   bench_Intrari corpuri <MB>    the service's answers outside the long poll, of about that size of
//                                 small numbers beside the texts read: the hello's session and folder,
//                                 a 401's refusal, a failed poll's message
//   bench_Intrari jpeg            the worst map picture (a progressive header claiming 16384 x 16384)
//                                 and the largest progressive picture a map may be (4096 x 4096)
//   bench_Intrari comanda <MB>    a long poll's body of about that size, its parameters all small
//                                 numbers, read as the connection reads it; then one of a single
//                                 text; then a body as deep as it is long, refused with its id
//   bench_Intrari drum <MB>       the whole road of a command to its handler on the main thread: a
//                                 body of that size of small numbers, parameters just under the
//                                 bound of their values, and a map picture near the largest
//   bench_Intrari felii <puncte>  60 slices over one dense cloud of that many points, at the finest
//                                 cell and the largest answer
// Run it under /usr/bin/time -v for the whole process as well. Nothing here is a test.
#include <rapidjson/document.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "FisierTransfer/FisierTransfer.hpp"
#include "Gazda.hpp"
#include "HartaSub.hpp"
#include "Legatura/Corpuri.hpp"
#include "Legatura/Dispecer.hpp"
#include "Legatura/Incarcari.hpp"
#include "Legatura/Legatura.hpp"
#include "Legatura/Predare.hpp"
#include "Platforma/Platforma.hpp"
#include "comun/Jpeg.hpp"

#include "Forme.hpp"

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes.
double Stare(const char* cheie) {
    std::ifstream f("/proc/self/status");
    const std::string k = std::string(cheie) + ":";
    for (std::string linie; std::getline(f, linie);)
        if (linie.compare(0, k.size(), k) == 0) return std::stod(linie.substr(k.size())) * 1024;
    return 0;
}

// Coordinates as a drawing in whole metres has them ("scurt"), or as measured ones, with 10 decimals.
bool scurt = false;

// The step's peak of resident memory above what was resident before it, and its time.
void Masoara(const char* nume, double octetiIntrare, const std::function<void()>& pas) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const double baza = Stare("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    pas();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double varf = Stare("VmHWM") - baza;
    std::printf("%-34s varf %9.1f MB", nume, varf / 1048576.0);
    if (octetiIntrare > 0) std::printf("  (%.2f x intrarea de %.1f MB)", varf / octetiIntrare, octetiIntrare / 1048576.0);
    std::printf("  %8.0f ms\n", ms);
}

std::string CaleTransfer(int mb) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/velto-bench-intrari-" + std::to_string(mb) +
           (scurt ? "-scurt" : "") + ".velto";
}

// ---- the transfer file ----

using Scriitor = rapidjson::Writer<rapidjson::FileWriteStream>;

void Punct(Scriitor& w, std::mt19937_64& g) {
    std::uniform_real_distribution<double> d(0, 500);
    w.StartArray();
    for (int k = 0; k < 2; ++k)
        if (scurt)
            w.Int(static_cast<int>(d(g)) % 10);
        else
            w.Double(d(g));
    w.EndArray();
}

void Antet(Scriitor& w, const char* t, int i) {
    w.Key("t"), w.String(t);
    w.Key("etaj"), w.Int(i % 4);
    w.Key("strat"), w.String(i % 3 ? "Desen" : "Cote");
    w.Key("ordine"), w.Int(0);
    w.Key("creion"), w.Int(1 + i % 20);
}

void Contur(Scriitor& w, std::mt19937_64& g, int n) {
    w.Key("p");
    w.StartArray();
    for (int k = 0; k < n; ++k) Punct(w, g);
    w.EndArray();
    w.Key("capete");
    w.StartArray();
    w.Int(n);
    w.EndArray();
}

void Element(Scriitor& w, std::mt19937_64& g, int i) {
    w.StartObject();
    switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            Antet(w, "linie", i);
            w.Key("linie"), w.String("Solid");
            w.Key("a"), Punct(w, g);
            w.Key("b"), Punct(w, g);
            break;
        case 4:
        case 5:
            Antet(w, "polilinie", i);
            w.Key("linie"), w.String("Solid");
            Contur(w, g, 12);
            break;
        case 6:
            Antet(w, "hasura", i);
            w.Key("hasura"), w.String("Solid Fill");
            Contur(w, g, 5);
            break;
        case 7:
        case 8:
            Antet(w, i % 10 == 7 ? "arc" : "cerc", i);
            w.Key("o"), Punct(w, g);
            w.Key("r"), w.Double(0.5 + (i % 97) * 0.1234567);
            w.Key("axa"), w.Double(0);
            w.Key("raport"), w.Double(1);
            w.Key("de_la"), w.Double(0);
            w.Key("pana_la"), w.Double(i % 10 == 7 ? 1.5707963267948966 : 6.283185307179586);
            break;
        default:
            Antet(w, "text", i);
            w.Key("s"), w.String("Camera " + std::to_string(i));
            w.Key("p"), Punct(w, g);
            w.Key("mm"), w.Double(2.5);
            w.Key("unghi"), w.Double(0);
            break;
    }
    w.EndObject();
}

void Genereaza(int mb) {
    const std::string cale = CaleTransfer(mb);
    std::FILE* f = std::fopen(cale.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::vector<char> buf(1 << 16);
    rapidjson::FileWriteStream s(f, buf.data(), buf.size());
    Scriitor w(s);
    w.SetMaxDecimalPlaces(10);
    w.StartObject();
    w.Key("format"), w.String("velto-transfer");
    w.Key("versiune_format"), w.Int(1);
    w.Key("archicad"), w.Int(29);
    w.Key("proiect"), w.String("Bench");
    w.Key("atribute");
    w.StartObject();
    w.Key("etaje");
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (int i = 0; i < 4; ++i) {
        w.StartObject();
        w.Key("index"), w.Int(i);
        w.Key("nume"), w.String(("E" + std::to_string(i)).c_str());
        w.Key("cota_m"), w.Double(3.0 * i);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.Key("straturi");
    w.StartArray();
    for (const char* n : {"Desen", "Cote"}) {
        w.StartObject();
        w.Key("nume"), w.String(n);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.Key("elemente");
    w.StartArray();
    std::mt19937_64 g(7);
    const long long tinta = static_cast<long long>(mb) << 20;
    for (int i = 0; std::ftell(f) + static_cast<long long>(buf.size()) < tinta; ++i) Element(w, g, i);
    w.EndArray();
    w.EndObject();
    s.Flush();
    std::fclose(f);
    std::printf("%s: %.1f MB\n", cale.c_str(), static_cast<double>(platforma::Marime(platforma::Lat(cale))) / 1048576.0);
}

// The file read for the proposal (read, tested, described, and with `cuprinde` what it would make
// counted), then built into an empty project inside one undoable step.
void PropunereSiImport(const std::string& nume, const std::string& cale, double octeti, bool cuprinde) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    Masoara((nume + ": propunerea").c_str(), octeti, [&] {
        rapidjson::Document d;
        std::string amprenta;
        const std::string r = fisier_transfer::Citeste(cale, d, &amprenta);
        if (r.empty() && cuprinde) (void)fisier_transfer::Cuprinde(d);
        std::printf("  %s\n", r.empty() ? fisier_transfer::Descrie(d).c_str() : r.c_str());
    });
    Masoara((nume + ": importul").c_str(), octeti, [&] {
        rapidjson::Document d;
        std::string r = fisier_transfer::Citeste(cale, d, nullptr, fisier_transfer::Pentru::Import);
        std::string rezumat;
        ACAPI_CallUndoableCommand("VELTO: bench", [&]() -> GSErrCode {
            if (r.empty()) r = fisier_transfer::Importa(d, rezumat);
            return NoError;
        });
        std::printf("  %s\n", (r.empty() ? rezumat : r).substr(0, 160).c_str());
    });
}

void Transfer(int mb) {
    const std::string cale = CaleTransfer(mb);
    const double octeti = static_cast<double>(platforma::Marime(platforma::Lat(cale)));
    if (octeti == 0) {
        std::printf("lipseste %s: bench_Intrari genereaza %d\n", cale.c_str(), mb);
        std::exit(1);
    }
    PropunereSiImport("transfer", cale, octeti, false);
}

// ---- transfer files of hostile shapes ----

std::string CaleForma(const std::string& fel, int mb) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/velto-bench-forma-" + fel + "-" + std::to_string(mb) + ".velto";
}

void TransferDeForma(const std::string& fel, int mb) {
    const std::string cale = CaleForma(fel, mb);
    {
        const std::string text = Forma(fel, static_cast<std::size_t>(mb) << 20);
        std::ofstream(cale, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    PropunereSiImport("forma " + fel, cale, static_cast<double>(platforma::Marime(platforma::Lat(cale))), true);
    std::remove(cale.c_str());
}

// ---- the service's other answers ----

void Corpuri(int mb) {
    std::string corp = R"({"sesiune":"s-1","dosar":"D-1","mesaj":"cheia a expirat","actualizare":{"versiune":"0.9.60"},"x":[)";
    Repeta(corp, "0,", static_cast<std::size_t>(mb) << 20);
    corp += "0]}";
    const double octeti = static_cast<double>(corp.size());
    Masoara("corpuri: salutul", octeti, [&] {
        std::printf("  sesiunea %s, dosarul %s\n", legatura::CampText(corp, "sesiune").c_str(),
                    legatura::CampText(corp, "dosar").c_str());
    });
    http::Raspuns r;
    r.status = 401;
    r.corp = std::move(corp);
    Masoara("corpuri: refuzul 401", octeti, [&] { std::printf("  %s\n", legatura::MotivRefuz(r).c_str()); });
    Masoara("corpuri: eroarea unei asteptari", octeti,
            [&] { std::printf("  %s\n", legatura::CampText(r.corp, "mesaj").c_str()); });
}

// ---- the map picture ----

std::vector<unsigned char> Jpeg(unsigned w, unsigned h, bool progresiv) {
    return proba::Jpeg(
        w, h,
        [](unsigned x, unsigned y, unsigned char* rgb) {
            for (unsigned k = 0; k < 3; ++k) rgb[k] = static_cast<unsigned char>(((x * 3 + k) * 7) ^ (y * 3));
        },
        progresiv);
}

// The header of a small progressive picture claiming w x h, cut a few bytes into its first scan.
std::vector<unsigned char> AntetMincinos(unsigned w, unsigned h) {
    std::vector<unsigned char> j = Jpeg(16, 16, true);
    for (std::size_t i = 2; i + 9 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xC2) {
            j[i + 5] = static_cast<unsigned char>(h >> 8), j[i + 6] = static_cast<unsigned char>(h);
            j[i + 7] = static_cast<unsigned char>(w >> 8), j[i + 8] = static_cast<unsigned char>(w);
            break;
        }
    for (std::size_t i = 2; i + 4 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDA) {
            j.resize(i + 2 + (j[i + 2] << 8 | j[i + 3]) + 16);
            break;
        }
    return j;
}

void Harta() {
    const char* numeFel[] = {"da", "nu", "prea mare", "prea multe scanari", "parasita"};
    const auto antet = AntetMincinos(16384, 16384);
    Masoara("jpeg: antet progresiv 16384 x 16384", 0,
            [&] { std::printf("  %zu octeti: %s\n", antet.size(), numeFel[static_cast<int>(harta_sub::CitesteJpeg(antet))]); });
    const auto mare = Jpeg(4096, 4096, true);
    Masoara("jpeg: progresiv 4096 x 4096", 0,
            [&] { std::printf("  %zu octeti: %s\n", mare.size(), numeFel[static_cast<int>(harta_sub::CitesteJpeg(mare))]); });
    const auto baseline = Jpeg(8192, 8192, false);
    Masoara("jpeg: baseline 8192 x 8192", 0, [&] {
        std::printf("  %zu octeti: %s\n", baseline.size(), numeFel[static_cast<int>(harta_sub::CitesteJpeg(baseline))]);
    });
}

// ---- the slices ----

void Felii(UInt32 puncte) {
    gazda::control::SeteazaFirulPrincipal();
    auto nor = std::make_shared<gazda::Nor3D>();
    nor->puncte = puncte;
    nor->samanta = 7;
    gazda::control::SeteazaModel3D({gazda::Element3D{GS::Guid("AAAAAAAA-0000-0000-0000-000000000001").ToAPIGuid(), {nor}}});
    std::string cote;
    for (int i = 0; i < 60; ++i) cote += (i ? "," : "") + std::to_string(0.05 * i);
    const std::string parametri = R"({"actiune":"felii","grosime":1.0,"pas":0.005,"max_puncte":400000,"cote":[)" + cote + "]}";
    Masoara("felii: 60 de felii", 0, [&] {
        try {
            const std::string r = comenzi::Executa("nor_puncte", parametri);
            std::printf("  %zu octeti de raspuns\n", r.size());
        } catch (const std::exception& e) {
            std::printf("  refuz: %s\n", e.what());
        }
    });
}

}  // namespace

// ---- the long poll's body ----

void Comanda(int mb) {
    const std::size_t n = static_cast<std::size_t>(mb) << 19;  // "0," is two bytes
    std::string corp = R"({"comanda":{"id":"c1","fel":"rezumat","parametri":{"x":[)";
    corp.reserve(corp.size() + 2 * n + 8);
    for (std::size_t i = 0; i < n; ++i) corp += "0,";
    corp += "0]}}}";
    Masoara("comanda: parametri de numere", static_cast<double>(corp.size()), [&] {
        // The body is the connection's to give away, as the loop gives it.
        const legatura::ComandaPrimita c = legatura::CitesteComanda(std::move(corp));
        std::printf("  %s, parametri de %zu octeti%s\n", c.id.c_str(), c.parametri.size(), c.refuz.empty() ? "" : ", refuzata");
    });
    std::string().swap(corp);
    corp = R"({"comanda":{"id":"c2","fel":"harta_sub","parametri":{"jpeg_b64":")";
    corp.append(static_cast<std::size_t>(mb) << 20, 'A');
    corp += R"("}}})";
    Masoara("comanda: parametri de un text", static_cast<double>(corp.size()), [&] {
        const legatura::ComandaPrimita c = legatura::CitesteComanda(std::move(corp));
        std::printf("  %s, parametri de %zu octeti%s\n", c.id.c_str(), c.parametri.size(), c.refuz.empty() ? "" : ", refuzata");
    });
    std::string().swap(corp);
    std::string adanc = R"({"comanda":{"parametri":)";
    adanc.append(static_cast<std::size_t>(mb) << 19, '[');
    adanc.append(static_cast<std::size_t>(mb) << 19, ']');
    adanc += R"(,"id":"a1"}})";
    Masoara("comanda: adanca", static_cast<double>(adanc.size()), [&] {
        const legatura::ComandaPrimita c = legatura::CitesteComanda(std::move(adanc));
        std::printf("  %s: %s\n", c.id.c_str(), c.refuz.c_str());
    });
}

// ---- a command's whole road ----

GSErrCode Predarea(GSHandle, GSPtr, bool) {
    legatura::ExecutaCerereaInAsteptare();
    return NoError;
}

// The body read as the connection reads it (the body then gone), the command handed to the main
// thread and run by its handler; the peak above the body itself.
void Drum(const char* nume, std::string corp) {
    const double octeti = static_cast<double>(corp.size());
    Masoara(nume, octeti, [&] {
        legatura::ComandaPrimita c = legatura::CitesteComanda(std::move(corp));
        std::string().swap(corp);
        if (!c.refuz.empty()) {
            std::printf("  refuz: %s\n", c.refuz.c_str());
            return;
        }
        std::string rezultat;
        std::string eroare;
        auto f = std::async(std::launch::async, [&] {
            return legatura::ExecutaComanda(c.fel, std::move(c.parametri), legatura::Transfer{}, &rezultat, &eroare);
        });
        gazda::control::RuleazaPanaCand([&] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                        std::chrono::minutes(10));
        const bool ok = f.get();
        std::printf("  %s: %s\n", ok ? "ok" : "eroare", (ok ? rezultat : eroare).substr(0, 160).c_str());
    });
}

// A picture of about `octeti` bytes: a large one, padded with comment segments after its start.
std::string HartaMare(std::size_t octeti) {
    const std::vector<unsigned char> j = Jpeg(4096, 4096, false);
    std::vector<unsigned char> r(j.begin(), j.begin() + 2);
    while (r.size() + j.size() + 65537 < octeti) {
        const unsigned char segment[] = {0xFF, 0xFE, 0xFF, 0xFF};
        r.insert(r.end(), segment, segment + 4);
        r.resize(r.size() + 65533, 'c');
    }
    r.insert(r.end(), j.begin() + 2, j.end());
    std::printf("  poza de %.1f MB\n", static_cast<double>(r.size()) / 1048576.0);
    return proba::Base64(r);
}

void Drumuri(int mb) {
    gazda::control::SeteazaFirulPrincipal();
    gazda::control::ProiectNou();
    legatura::FolosesteDispecerul(comenzi::Dispecerul());
    ACAPI_AddOnAddOnCommunication_RegisterSupportedService(legatura::Serviciu, legatura::VersiuneServiciu);
    ACAPI_AddOnIntegration_InstallModulCommandHandler(legatura::Serviciu, legatura::VersiuneServiciu, Predarea);
    auto numere = [](std::size_t n) {
        std::string corp = R"({"comanda":{"id":"c1","fel":"elemente","parametri":{"x":[)";
        corp.reserve(corp.size() + 2 * n + 8);
        for (std::size_t i = 0; i < n; ++i) corp += "0,";
        return corp + "0]}}}";
    };
    Drum("drum: parametri de numere", numere(static_cast<std::size_t>(mb) << 19));
    Drum("drum: numere sub limita", numere(7'999'990));
    Drum("drum: harta de 31 MB", R"({"comanda":{"id":"c2","fel":"harta_sub","parametri":{"actiune":"pune","jpeg_b64":")" +
                                     HartaMare(31u << 20) + R"(","x":10,"y":20,"latime":300,"inaltime":200}}})");
}

int main(int argc, char** argv) {
    const std::string fel = argc > 1 ? argv[1] : "";
    const long n = argc > 2 ? std::atol(argv[2]) : 0;
    scurt = argc > 3 && std::string(argv[3]) == "scurt";
    if (fel == "genereaza")
        Genereaza(n > 0 ? static_cast<int>(n) : 100);
    else if (fel == "transfer")
        Transfer(n > 0 ? static_cast<int>(n) : 100);
    else if (fel == "forma" && argc > 2)
        TransferDeForma(argv[2], argc > 3 ? std::atoi(argv[3]) : 15);
    else if (fel == "corpuri")
        Corpuri(n > 0 ? static_cast<int>(n) : 99);
    else if (fel == "jpeg")
        Harta();
    else if (fel == "comanda")
        Comanda(n > 0 ? static_cast<int>(n) : 100);
    else if (fel == "drum")
        Drumuri(n > 0 ? static_cast<int>(n) : 99);
    else if (fel == "felii")
        Felii(static_cast<UInt32>(n > 0 ? n : 10'000'000));
    else
        std::printf("bench_Intrari genereaza|transfer|comanda|drum|corpuri [MB] | forma FEL [MB] | jpeg | felii [puncte]\n");
    return 0;
}
