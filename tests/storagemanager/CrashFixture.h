#pragma once
// The store over a fresh data folder, writing the progress record as JSON, for the crash tests.
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "storagemanager/SerializerProvider.h"
#include "storagemanager/StorageManager.h"
#include "tests/storagemanager/CrashHarness.h"
#include "tests/storagemanager/StorageRecords.h"
#include "vjson/JsonSerializer.h"

namespace storagetest {

class CrashFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::StorageManager::ResetForTests();
    saved = vexa::SerializerProvider::Serializers();
    vexa::SerializerProvider::Serializers() = {&vexa::JsonSerializer::Instance(), nullptr, nullptr};
  }
  void TearDown() override {
    vexa::SerializerProvider::Serializers() = saved;
    vexa::StorageManager::ResetForTests();
  }
  // Writes record `value` from this process.
  static void SaveRecord(int value) {
    DuzeData d;
    d.coins = value;
    d.name = NameFor(value);
    vexa::StorageManager::Set(std::move(d), true);
  }

  eng::testing::TestWorld world;
  std::array<vexa::ISerializer*, 3> saved{};
};

}  // namespace storagetest
