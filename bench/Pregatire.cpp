// The preparation of every kind of "modifica" and every settings domain: the chat proposal of a
// request of each sample (tests/comun/Mostre.hpp) repeated, on the sample project grown by cells of
// walls, doors, windows, zones, slabs, lines and objects on two stories and by attributes of every
// kind, at two sizes of request and two of project:
//   "100 % cererea si proiectul"  5 operations, the project grown by 250 cells and 100 attributes of a kind
//   "400 % cererea"               20 operations on that project
//   "400 % proiectul"             5 operations, the project grown by 1,000 cells and 400 attributes of a kind
//   "400 % cererea si proiectul"  20 operations on the larger project
// beside a floor that reads what any preparation must at least: the request, every element of the
// project and every attribute of every kind, once. Where a preparation costs the request plus the
// project, its ratio to the floor stays when both grow four times ("pregatire liniar" near 1);
// where it costs their product, it grows up to fourfold.
// A copy of an operation that makes a named thing is renamed ("Nume 2", ...), so that the request
// makes each once; a sample whose copies are refused all the same is reported as such.
// BENCH_MOSTRE (names of samples, comma between them) measures those alone.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Acord.hpp"
#include "Atribute/Atribute.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Marcaje.hpp"
#include "Modificari/Modifica.hpp"
#include "Raspuns/Eroare.hpp"
#include "Tipuri.hpp"
#include "comun/Mostre.hpp"

#include "Comun.hpp"
#include "Predare.hpp"

namespace {

constexpr int kOperatii = 5;
constexpr int kCelule = 250;
constexpr int kAtribute = 100;
// The attribute kinds grown: layers, line types, fills, composites, surfaces, layer combinations,
// zone categories, building materials.
constexpr int kTipuriAtribute[] = {1, 2, 3, 4, 5, 6, 7, 12};

std::string Citit(const std::string& cale) {
    std::ifstream f(cale);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Guid(int celula, int rol) {
    char b[40];
    std::snprintf(b, sizeof b, "%08X-0000-4000-8000-%012X", 0xB0000000 + rol, celula);
    return b;
}

// The sample project with `celule` cells 10 m apart, far from the house, on stories 0 and 1, and
// `atribute` more attributes of each kind.
std::string Proiect(int celule, int atribute) {
    std::string s = Citit(std::string(VELTO_SOURCE_DIR) + "/exemple/casa.pln");
    rapidjson::Document d;
    d.Parse(s.c_str(), s.size());
    if (!d.IsObject()) std::abort();
    auto& a = d.GetAllocator();
    std::string elemente;
    char b[900];
    for (int c = 0; c < celule; ++c) {
        const int etaj = c % 2, x = 1000 + (c / 2) % 50 * 10, y = 1000 + (c / 2) / 50 * 10;
        const int colt[5][2] = {{x, y}, {x + 4, y}, {x + 4, y + 4}, {x, y + 4}, {x, y}};
        for (int p = 0; p < 4; ++p) {
            std::snprintf(
                b, sizeof b,
                R"(,{"tip":"wall","guid":"%s","etaj":%d,"strat":2,"begC":[%d,%d],"endC":[%d,%d],"thickness":0.3,"height":3})",
                Guid(c, p).c_str(), etaj, colt[p][0], colt[p][1], colt[p + 1][0], colt[p + 1][1]);
            elemente += b;
        }
        std::snprintf(
            b, sizeof b,
            R"(,{"tip":"door","guid":"%s","etaj":%d,"owner":"%s","objLoc":2,"openingBase.width":0.9,"openingBase.height":2.1})"
            R"(,{"tip":"window","guid":"%s","etaj":%d,"owner":"%s","objLoc":2,"openingBase.width":1.2,"openingBase.height":1.4})"
            R"(,{"tip":"zone","guid":"%s","etaj":%d,"roomName":"Camera %d","roomHeight":2.8,"poligon":{"puncte":[[%d,%d],[%d,%d],[%d,%d],[%d,%d],[%d,%d]]}})"
            R"(,{"tip":"slab","guid":"%s","etaj":%d,"thickness":0.2,"poligon":{"puncte":[[%d,%d],[%d,%d],[%d,%d],[%d,%d],[%d,%d]]}})"
            R"(,{"tip":"line","guid":"%s","etaj":%d,"strat":3,"begC":[%d,%d],"endC":[%d,%d]})",
            Guid(c, 4).c_str(), etaj, Guid(c, 0).c_str(), Guid(c, 5).c_str(), etaj, Guid(c, 1).c_str(), Guid(c, 6).c_str(), etaj,
            c, x, y, x + 4, y, x + 4, y + 4, x, y + 4, x, y, Guid(c, 7).c_str(), etaj, x, y, x + 4, y, x + 4, y + 4, x, y + 4, x,
            y, Guid(c, 8).c_str(), etaj, x - 1, y - 1, x + 5, y - 1);
        elemente += b;
    }
    rapidjson::StringBuffer iesire;
    rapidjson::Writer<rapidjson::StringBuffer> w(iesire);
    for (int tip : kTipuriAtribute) {
        rapidjson::Value& lista = d["atribute"];
        const std::string cheie = std::to_string(tip);
        if (!lista.HasMember(cheie.c_str()))
            lista.AddMember(rapidjson::Value(cheie.c_str(), a), rapidjson::Value(rapidjson::kArrayType), a);
        rapidjson::Value& l = lista[cheie.c_str()];
        int index = 0;
        for (const auto& x : l.GetArray()) index = std::max(index, x["index"].GetInt());
        for (int i = 0; i < atribute; ++i) {
            rapidjson::Value x(rapidjson::kObjectType);
            x.AddMember("index", index + 1 + i, a);
            x.AddMember("nume", rapidjson::Value(("Generat " + std::to_string(tip) + "-" + std::to_string(i)).c_str(), a), a);
            l.PushBack(x, a);
        }
    }
    d.Accept(w);
    std::string text(iesire.GetString(), iesire.GetSize());
    // The generated elements go after the sample's, in the same list.
    const std::size_t sfarsit = text.rfind(']');
    return text.substr(0, sfarsit) + elemente + text.substr(sfarsit);
}

// The project of the size, loaded afresh: a sample's set-up changes it.
void Incarca(int scara) {
    static std::string proiecte[5];
    std::string& p = proiecte[scara];
    if (p.empty()) p = Proiect(kCelule * scara, kAtribute * scara);
    gazda::control::SeteazaFirulPrincipal();
    if (gazda::control::IncarcaProiectDinText(p, "/tmp/casa.pln") != NoError) std::abort();
}

// The copy `i` of an operation: one that makes a named thing makes it under a name of its own.
std::string Varianta(const std::string& op, int i) {
    if (i == 0) return op;
    rapidjson::Document d;
    d.Parse(op.c_str(), op.size());
    const auto text = [&](const char* k) {
        return d.HasMember(k) && d[k].IsString() ? std::string(d[k].GetString()) : std::string();
    };
    const std::string tip = text("tip"), actiune = text("actiune");
    const bool face = actiune.rfind("creeaza", 0) == 0 || actiune == "copiaza" || actiune == "salveaza" || tip == "etaj_nou" ||
                      tip == "sectiune" || tip == "plansa" || tip == "vedere_noua" || tip == "foaie_lucru" || tip == "fatada" ||
                      tip == "incapere";
    auto& a = d.GetAllocator();
    // A deletion of an attribute deletes one of the generated ones of its kind.
    static const std::pair<const char*, int> kSectiuni[] = {{"straturi", 1},       {"linii", 2},     {"hasuri", 3},
                                                            {"compozite", 4},      {"suprafete", 5}, {"combinatii_straturi", 6},
                                                            {"categorii_zone", 7}, {"materiale", 12}};
    if (actiune == "sterge" && d.HasMember("nume"))
        for (const auto& [sectiune, fel] : kSectiuni)
            if (text("sectiune") == sectiune)
                d["nume"].SetString(("Generat " + std::to_string(fel) + "-" + std::to_string(i)).c_str(), a);
    if (!face && actiune != "sterge") return op;
    const std::string al = " " + std::to_string(i + 1);
    if (face) {
        for (const char* k : {"nume", "id", "numar"})
            if (d.HasMember(k) && d[k].IsString()) d[k].SetString((text(k) + al).c_str(), a);
    }
    if (actiune == "dosar" && d.HasMember("dosar")) d["dosar"].SetString((text("dosar") + al).c_str(), a);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

std::string Cererea(const mostre::Mostra& m, const std::string& nou, int operatii) {
    std::string op = m.operatie;
    if (const std::size_t p = op.find("{nou}"); p != std::string::npos) op.replace(p, 5, nou);
    std::string ops;
    for (int i = 0; i < operatii; ++i) ops += (i ? "," : "") + Varianta(op, i);
    return R"({"acord":"chat","operatii":[)" + ops + "]}";
}

// What any preparation reads: the request, and every element and attribute of the project once.
std::size_t Podea(const std::string& cerere) {
    rapidjson::Document d;
    d.Parse(cerere.c_str(), cerere.size());
    std::size_t n = d["operatii"].Size();
    for (const tipuri::Tip& t : tipuri::Toate()) {
        GS::Array<API_Guid> lista;
        if (ACAPI_Element_GetElemList(ElemType(t.api), &lista) != NoError) continue;
        for (const API_Guid& g : lista) {
            API_Element e{};
            e.header.guid = g;
            if (ACAPI_Element_Get(&e) == NoError) ++n;
        }
    }
    for (int tip : kTipuriAtribute) n += atribute::Atributele(static_cast<API_AttrTypeID>(tip)).size();
    return n;
}

std::string Refuzul(const std::string& cerere) {
    try {
        const std::string r = modificari::Modifica(cerere);
        return r.find(R"("propunere")") != std::string::npos ? std::string() : r.substr(0, 300);
    } catch (const raspuns::Eroare& e) {
        return e.what();
    }
}

void Uita() {
    acord::propuneri.clear();
    marcaje::marcajele.clear();
}

const char* const kMarimi[] = {"100 % cererea si proiectul", "400 % cererea", "400 % proiectul", "400 % cererea si proiectul"};

void BM_Pregatire(benchmark::State& st, const mostre::Mostra* m, int marime) {
    const int cerere = marime == 1 || marime == 3 ? 4 : 1, proiect = marime >= 2 ? 4 : 1;
    st.SetLabel(std::string(kMarimi[marime]) + ": " + m->nume);
    Incarca(proiect);
    // The profile the add-on writes its folders in: the run's own (scripts/bench sets HOME).
    const char* acasa = std::getenv("HOME");
    const std::filesystem::path profil = acasa != nullptr ? acasa : std::filesystem::temp_directory_path().string();
    mostre::Scena scena{
        [](const std::string& comanda, const std::string& parametri) { return PrinPredare(comanda, parametri); }, profil, {}};
    if (m->pregatire) m->pregatire(scena);
    const std::string text = Cererea(*m, scena.nou, kOperatii * cerere);
    if (const std::string r = Refuzul(text); !r.empty()) {
        Uita();
        st.SkipWithError(("refuzata: " + r).c_str());
        for (auto _ : st) {
        }
        return;
    }
    Uita();
    Pereche(st, {[&] { return modificari::Modifica(text).size(); }, {}, Uita}, {[&] { return Podea(text); }});
}

}  // namespace

int main(int argc, char** argv) {
    gazda::control::SeteazaFirulPrincipal();
    const char* alese = std::getenv("BENCH_MOSTRE");
    const std::string doar = alese != nullptr ? "," + std::string(alese) + "," : "";
    std::vector<const mostre::Mostra*> toate;
    auto ia = [&](const mostre::Mostra& m) {
        if (doar.empty() || doar.find("," + m.nume + ",") != std::string::npos) toate.push_back(&m);
    };
    for (const auto& m : mostre::Tipuri()) ia(m);
    for (const auto& m : mostre::Domenii()) ia(m);
    for (const mostre::Mostra* m : toate)
        for (int marime = 0; marime < 4; ++marime)
            benchmark::RegisterBenchmark("pregatire", BM_Pregatire, m, marime)
                ->UseManualTime()
                ->Repetitions(kRepetitii)
                ->ComputeStatistics("min", Minim)
                ->ComputeStatistics("max", Maxim)
                ->DisplayAggregatesOnly()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
