#pragma once
// The settings interfaces of a build configuration. In the game switching does nothing but
// where a setting says otherwise.
namespace vexa {

class IBuildConfig {
 public:
  virtual ~IBuildConfig() = default;
  // Applies (on) or withdraws (off) the setting when a build configuration is switched.
  virtual void OnSwitchConfig(bool on = true) = 0;
  [[nodiscard]] virtual bool IsValid() const = 0;
};

// A setting that matters only inside the editor.
class IEditorBuildConfig : public IBuildConfig {};

}  // namespace vexa
