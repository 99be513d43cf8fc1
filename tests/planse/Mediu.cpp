// Each test process has a home and a temporary folder of its own, so the exports of tests run side
// by side never meet in the same folder, and the log has its folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

class AcasaProprie : public testing::Environment {
public:
    void SetUp() override {
        dosar = std::filesystem::temp_directory_path() / ("velto-planse-" + std::to_string(getpid()));
        std::filesystem::create_directories(dosar / "tmp");
        std::filesystem::create_directories(dosar / "share");
        setenv("HOME", dosar.c_str(), 1);
        setenv("TMPDIR", (dosar / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (dosar / "share").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dosar, ec);
    }

private:
    std::filesystem::path dosar;
};

testing::Environment* const acasa = testing::AddGlobalTestEnvironment(new AcasaProprie);

}  // namespace
