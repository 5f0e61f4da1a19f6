#pragma once
#include <optional>
#include <string>

namespace vexa {

// A stored object that carries time stamps. The store calls only SetTimeStamp, before each
// write, with its save time stamp (none before the first stamped save).
class ISyncableObject {
 public:
  virtual ~ISyncableObject() = default;
  [[nodiscard]] virtual std::string GetTimeStamp() = 0;
  virtual void SetTimeStamp(const std::optional<std::string>& currentTime) = 0;
  virtual void SetCloudTimeStamp(const std::optional<std::string>& saveTimeStamp) = 0;
};

}  // namespace vexa
