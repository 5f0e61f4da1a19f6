#pragma once
// Keeps a label's text in step with its LocalizedText: on every change of the text object and
// on every change of the selected locale while active. A label on an inactive object catches up
// when it is activated.
#include <memory>

#include "engine/localisation/Localisation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/LocalizedText.h"

namespace game {

class LocalizedTextUpdater : public eng::Component {
 public:
  [[nodiscard]] const std::shared_ptr<game::LocalizedText>& LocalizedText() const { return _localizedText; }
  // Binds the label to text (subscribed once) and refreshes at once.
  void LocalizedText(std::shared_ptr<game::LocalizedText> text);

  void OnLocalizedTextChanged() { Refresh(); }
  void LocalizationSettingsOnSelectedLocaleChanged(const eng::Locale& locale);

  eng::Ref<eng::TextMesh> _meshText;
  eng::Ref<eng::Text> _uiText;

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  void Refresh();
  void Unsubscribe(game::LocalizedText& text);

  std::shared_ptr<game::LocalizedText> _localizedText;
  bool localeSubscribed_ = false;
};

}  // namespace game
