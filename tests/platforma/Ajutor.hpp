// Helpers of the tests: a temporary folder and an environment variable, each undone at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A fresh folder under $TMPDIR for one test, removed with everything in it at the end.
class DosarTest {
public:
    DosarTest() {
        const char* tmp = std::getenv("TMPDIR");
        std::string sablon = std::string(tmp && *tmp ? tmp : "/tmp") + "/velto-test-XXXXXX";
        std::vector<char> cale(sablon.begin(), sablon.end());
        cale.push_back('\0');
        if (mkdtemp(cale.data()) != nullptr) radacina = cale.data();
    }
    ~DosarTest() {
        std::error_code ec;
        if (!radacina.empty()) std::filesystem::remove_all(radacina, ec);
    }
    DosarTest(const DosarTest&) = delete;
    DosarTest& operator=(const DosarTest&) = delete;

    const std::string& Cale() const { return radacina; }
    std::string Cale(const std::string& nume) const { return radacina + "/" + nume; }
    std::wstring Lat(const std::string& nume = {}) const {
        const std::string c = nume.empty() ? radacina : Cale(nume);
        return std::wstring(c.begin(), c.end());  // test paths are ASCII
    }

private:
    std::string radacina;
};

// Sets (or, with null, unsets) an environment variable for the life of the object.
class MediuTest {
public:
    MediuTest(const char* nume, const char* valoare) : variabila(nume) {
        const char* vechi = std::getenv(nume);
        avea = vechi != nullptr;
        if (avea) valoareVeche = vechi;
        if (valoare)
            setenv(nume, valoare, 1);
        else
            unsetenv(nume);
    }
    ~MediuTest() {
        if (avea)
            setenv(variabila.c_str(), valoareVeche.c_str(), 1);
        else
            unsetenv(variabila.c_str());
    }
    MediuTest(const MediuTest&) = delete;
    MediuTest& operator=(const MediuTest&) = delete;

private:
    std::string variabila;
    std::string valoareVeche;
    bool avea = false;
};

// The log's place is fixed at its first line in the process: a test program that reads its log
// registers this environment, so it logs into a fresh Application Support folder of its own.
class SuportAplicatiiTest : public testing::Environment {
public:
    void SetUp() override {
        dosar = std::make_unique<DosarTest>();
        setenv("XDG_DATA_HOME", dosar->Cale().c_str(), 1);
    }
    void TearDown() override { dosar.reset(); }

private:
    std::unique_ptr<DosarTest> dosar;
};
