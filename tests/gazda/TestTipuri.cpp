#include <gtest/gtest.h>

#include "Gazda.hpp"

TEST(Tipuri, GuidText) {
    GS::Guid g("{3f7a9c21-6b4d-4e8a-9d12-7c5b0e3a1f64}");
    EXPECT_EQ(g.ToUniString().ToUtf8(), "3F7A9C21-6B4D-4E8A-9D12-7C5B0E3A1F64");
}
