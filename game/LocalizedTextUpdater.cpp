/*
 * Binds one text object to the label components on its own scene object. Changes of the text and
 * of the selected locale both end in Refresh, which rebuilds the string and writes it to whichever
 * label was found. The text subscription lasts until rebinding or destruction, the locale
 * subscription only while active.
 */
#include "game/LocalizedTextUpdater.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void LocalizedTextUpdater::Unsubscribe(game::LocalizedText& text) {
  text.OnChanged -= {this, &LocalizedTextUpdater::OnLocalizedTextChanged};
}

void LocalizedTextUpdater::LocalizedText(std::shared_ptr<game::LocalizedText> text) {
  // The previous text lets go of this label too, so a label follows only its newest text.
  if (_localizedText && _localizedText != text) Unsubscribe(*_localizedText);
  _localizedText = std::move(text);
  if (_localizedText) {
    // Setting the same text again skips the removal above, so this one keeps a second handler from
    // piling up.
    Unsubscribe(*_localizedText);
    _localizedText->OnChanged += {this, &LocalizedTextUpdater::OnLocalizedTextChanged};
  }
  Refresh();
}

void LocalizedTextUpdater::LocalizationSettingsOnSelectedLocaleChanged(const eng::Locale&) { Refresh(); }

void LocalizedTextUpdater::OnActivated() {
  _meshText = sceneObject()->GetComponent<eng::TextMesh>();
  _uiText = sceneObject()->GetComponent<eng::Text>();
  if (!localeSubscribed_) {
    eng::Localisation::Current().selectedLocaleChanged +=
        {this, &LocalizedTextUpdater::LocalizationSettingsOnSelectedLocaleChanged};
    localeSubscribed_ = true;
  }
  // A text bound before activation found no label to write to; it is shown now.
  if (_localizedText) Refresh();
}

void LocalizedTextUpdater::OnDeactivated() {
  if (!localeSubscribed_) return;
  localeSubscribed_ = false;
  // The world may already be gone during shutdown, and its localisation with it.
  if (eng::World* world = eng::World::Current()) {
    eng::Localisation::Of(*world).selectedLocaleChanged -=
        {this, &LocalizedTextUpdater::LocalizationSettingsOnSelectedLocaleChanged};
  }
}

// The text is shared and can outlive this label, so its event must not keep a handler bound to it.
void LocalizedTextUpdater::OnDestroyed() {
  if (_localizedText) Unsubscribe(*_localizedText);
}

void LocalizedTextUpdater::Refresh() {
  if (!_localizedText) return;
  if (!_meshText && !_uiText) return;
  const std::string value = _localizedText->GetLocalizedValue();
  if (_meshText) _meshText->text = value;
  if (_uiText) _uiText->SetText(value);
}

}  // namespace game
