// Test helpers: a project set up in the host from JSON text, commands run through the dispatcher,
// answers parsed back.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <string>

#include "Comenzi/Comenzi.hpp"
#include "Control.hpp"
#include "Gazda.hpp"
#include "Raspuns/Eroare.hpp"
#include "Resurse.hpp"

namespace proba {

// A project file around the given members: {"format":"gazda","versiune":29, …}.
inline void Proiect(const std::string& membri) {
    std::string json = R"({"format":"gazda","versiune":29)" + std::string(membri.empty() ? "" : ",") + membri + "}";
    ASSERT_EQ(gazda::control::IncarcaProiectDinText(json), NoError) << json;
}

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

inline rapidjson::Document Raspuns(const std::string& comanda, const std::string& parametri = "{}") {
    return Json(comenzi::Executa(comanda, parametri));
}

inline std::string Eroare(const std::string& comanda, const std::string& parametri = "{}") {
    try {
        comenzi::Executa(comanda, parametri);
    } catch (const raspuns::Eroare& e) {
        return e.what();
    }
    return "(fara eroare)";
}

inline std::string Text(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return b.GetString();
}

inline API_Guid G(const char* text) { return GS::Guid(text).ToAPIGuid(); }

// Every test starts from an empty project with no scripted failures.
class Test : public ::testing::Test {
protected:
    void SetUp() override {
        gazda::control::FaraEsecuri();
        gazda::control::ProiectNou();
        gazda::control::InregistreazaResurse(GazdaResurse);
    }
    void TearDown() override { gazda::control::FaraEsecuri(); }
};

}  // namespace proba
