/*
 * Hooks append their name, some with the current coins, to one shared list, so a test can read
 * both call order and object state from plain strings. DescribeType supplies the stored name and
 * fields of each record. LineSerializer keeps its own table of converters, keyed by TypeInfo
 * address and filled through Take, and its fault maps use the same keys.
 */
#pragma once
// Stored records for the storage tests, a journal of their hooks, and a small line-based
// serializer that stands in for the JSON one where the format does not matter.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/FileHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/TypeOf.h"
#include "storagemanager/IOnLoaded.h"
#include "storagemanager/ISyncableObject.h"
#include "storagemanager/StorageManager.h"
#include "storagemanager/SyncableObject.h"

namespace storagetest {

// A file that cannot be opened reads as an empty string, so callers check Exists where the
// difference matters. Binary mode keeps the bytes exact for comparison.
inline std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void Write(const std::string& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk when Write
  // returns; older content is truncated.
  std::ofstream(file, std::ios::binary) << text;
}
inline bool Exists(const std::string& file) { return std::filesystem::exists(file); }

// The list outlives each test in the process. It is returned by reference so that Restart and the
// tests can clear it.
inline std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

// The saved progress: a fresh game starts with 100 coins.
class DuzeData : public vexa::IOnCreateNew, public vexa::IOnReBuild {
 public:
  // Starts at 0, so a value of 100 can come just from OnCreateNew.
  int32_t coins = 0;
  std::string name;

  void OnCreateNew() override {
    Hooks().push_back("DuzeData.OnCreateNew");
    coins = 100;
  }
  void OnReBuild() override { Hooks().push_back("DuzeData.OnReBuild:" + std::to_string(coins)); }

  static void DescribeType(eng::meta::Describer<DuzeData>& d) {
    // The field order here is also the order in the saved JSON, which tests compare as whole text:
    // {"coins":42,"name":""}.
    d.Name("DuzeData").Field("coins", &DuzeData::coins).Field("name", &DuzeData::name);
  }
};

// Every hook the store knows.
class Synced : public vexa::SyncableObject, public vexa::IOnLoaded {
 public:
  int32_t coins = 0;
  void OnCreateNew() override { Hooks().push_back("Synced.OnCreateNew"); }
  void OnReBuild() override { Hooks().push_back("Synced.OnReBuild:" + std::to_string(coins)); }
  void OnUpgrade() override { Hooks().push_back("Synced.OnUpgrade"); }
  void OnInvalidate() override { Hooks().push_back("Synced.OnInvalidate:" + std::to_string(coins)); }
  void OnSave() override { Hooks().push_back("Synced.OnSave"); }
  void OnLoaded() override { Hooks().push_back("Synced.OnLoaded:" + std::to_string(coins)); }

  static void DescribeType(eng::meta::Describer<Synced>& d) {
    // The base's description is included as well, so tests search the saved text for the coins
    // entry and do not compare it whole.
    d.Name("Game.Synced").Base<vexa::SyncableObject>().Field("coins", &Synced::coins);
  }
};

class Stamped : public vexa::ISyncableObject, public vexa::IOnSave {
 public:
  int32_t coins = 0;
  // Left out of DescribeType on purpose of the tests: it shows what happened to the live object,
  // not what was stored.
  std::optional<std::string> stamp;
  std::string GetTimeStamp() override { return stamp.value_or(""); }
  void SetTimeStamp(const std::optional<std::string>& currentTime) override {
    Hooks().push_back("Stamped.SetTimeStamp");
    stamp = currentTime;
  }
  void SetCloudTimeStamp(const std::optional<std::string>&) override {}
  void OnSave() override { Hooks().push_back("Stamped.OnSave"); }

  static void DescribeType(eng::meta::Describer<Stamped>& d) {
    d.Name("Game.Stamped").Field("coins", &Stamped::coins);
  }
};

// "coins=<n>" in a file; none is an empty file. Per type it can be told to fail or raise.
class LineSerializer : public vexa::ISerializer {
 public:
  using Bytes = vexa::ISerializer::Bytes;

  // T must be default constructible and have an integer coins member, the one value that is
  // converted. The type's address is the key, so lookups work with the same TypeInfo object that
  // TypeOf returns.
  template <class T>
  void Take() {
    const auto& t = eng::meta::TypeOf<T>();
    handlers_[&t] = {[](const eng::Box& b) { return std::to_string(b.As<T>().coins); },
                     [](const std::string& text) {
                       T value;
                       // Text that is no number makes stoi throw; TryLoad turns that into false.
                       value.coins = std::stoi(text);
                       return eng::Box(std::move(value));
                     }};
  }
  // Read with operator[], so a type that was not set counts as false.
  std::map<const TypeInfo*, bool> failWrite;
  std::map<const TypeInfo*, bool> raiseOnWrite;
  std::vector<std::string> written;  // full names, in order

  bool TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) override {
    std::string text;
    try {
      text = vexa::FileHelper::ReadAllText(fileName);
    } catch (const std::exception&) {
      return false;
    }
    // Searching backwards from position 0 tests the prefix alone. An empty file fails here too.
    if (text.rfind("coins=", 0) != 0) return false;
    try {
      // Dropping the 6 characters of "coins=" leaves "3" from "coins=3". The result is assigned
      // after the read succeeds, so a failed load leaves returnType as it was; a type not taken
      // makes at() throw and ends as false.
      returnType = handlers_.at(&t).read(text.substr(6));
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  bool TryLoad(const TypeInfo&, eng::Box&, std::span<const uint8_t>) override { return false; }
  bool Save(const TypeInfo& t, const eng::Box& o, const std::string& fileName) override {
    // The order of these steps matters to the tests: a raising type is absent from written, while
    // a failing one is listed although no file results.
    if (raiseOnWrite[&t]) throw eng::InvalidOperation("cannot write " + t.FullName());
    written.push_back(t.FullName());
    if (failWrite[&t]) return false;
    // The converter is chosen by the type inside the box, not by t, and an empty box skips the
    // lookup and writes an empty file.
    return vexa::FileHelper::TryWriteAllText(fileName, o ? "coins=" + handlers_.at(o.Type()).write(o) : "");
  }
  [[nodiscard]] uint8_t VersionNumber() const override { return 9; }
  [[nodiscard]] bool IsSerializable(const TypeInfo& t) override { return handlers_.count(&t) != 0; }
  [[nodiscard]] Bytes SerializeObject(const eng::Box&) override { return {}; }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo&, std::span<const uint8_t>) override { return {}; }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo&, std::span<const uint8_t>, eng::Box d) override {
    return d;
  }

 private:
  struct Handler {
    std::function<std::string(const eng::Box&)> write;
    std::function<eng::Box(const std::string&)> read;
  };
  std::map<const TypeInfo*, Handler> handlers_;
};

}  // namespace storagetest
