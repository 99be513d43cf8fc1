// The samples that the tables of every kind iterate: one for each kind of change and one for each
// settings domain, in the order of their own tables, so that a new row without a sample fails here.
#include "Modificari/Tabel.hpp"
#include "Setari/Cadru/Setari.hpp"
#include "comun/Mostre.hpp"
#include "comun/Proiect.hpp"

namespace {

std::vector<std::string> Numele(const std::vector<mostre::Mostra>& mostre) {
    std::vector<std::string> r;
    for (const mostre::Mostra& m : mostre) r.push_back(m.nume);
    return r;
}

// The sample is one operation of its row, on the stories of the sample project.
void EsteARandului(const mostre::Mostra& m, const char* tip, const char* sectiune) {
    rapidjson::Document d = proba::Json(m.operatie);
    ASSERT_TRUE(d.IsObject() && d.HasMember("tip") && d["tip"].IsString()) << m.operatie;
    EXPECT_STREQ(d["tip"].GetString(), tip) << m.operatie;
    if (sectiune != nullptr) {
        ASSERT_TRUE(d.HasMember("sectiune") && d["sectiune"].IsString()) << m.operatie;
        EXPECT_STREQ(d["sectiune"].GetString(), sectiune) << m.operatie;
        EXPECT_TRUE(d.HasMember("actiune")) << m.operatie;
    }
    for (int etaj : m.etaje) EXPECT_TRUE(etaj == 0 || etaj == 1) << m.nume;
}

TEST(Mostre, UnaPentruFiecareTipDeSchimbare) {
    std::vector<std::string> tipuri;
    for (const modificari::Tip& t : modificari::Toate()) tipuri.push_back(t.nume);
    EXPECT_EQ(Numele(mostre::Tipuri()), tipuri);
    for (const mostre::Mostra& m : mostre::Tipuri()) EsteARandului(m, m.nume.c_str(), nullptr);
}

TEST(Mostre, UnaPentruFiecareDomeniuDeSetari) {
    std::vector<std::string> domenii;
    for (const setari::Sectiune* s : setari::Sectiuni.Toate()) domenii.push_back(s->nume);
    EXPECT_EQ(Numele(mostre::Domenii()), domenii);
    for (const mostre::Mostra& m : mostre::Domenii()) EsteARandului(m, "setare", m.nume.c_str());
}

}  // namespace
