#pragma once
// A store over a fresh data folder that each test can start over as a new run of the game; the
// serializer list is put back afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/PathHelper.h"
#include "engine/testing/TestWorld.h"
#include "storagemanager/SerializerProvider.h"
#include "storagemanager/StorageManager.h"
#include "tests/storagemanager/StorageRecords.h"

namespace storagetest {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = vexa::SerializerProvider::Serializers();
    Restart();
  }
  void TearDown() override {
    vexa::SerializerProvider::Serializers() = saved;
    vexa::StorageManager::ResetForTests();
  }
  // A new run of the game: a fresh store (no refused files, no injected faults), no hooks seen.
  void Restart() {
    vexa::StorageManager::ResetForTests();
    Hooks().clear();
    world.log().Clear();
  }
  static std::string File(const std::string& name) { return vexa::PathHelper::Documents() + name; }

  eng::testing::TestWorld world;
  std::array<vexa::ISerializer*, 3> saved{};
};

}  // namespace storagetest
