#pragma once
// eng::Dropdown: a selectable with a list of options and the index of the chosen one, shown
// in a caption text (and image). onValueChanged is raised only when the value changes;
// SetValueWithoutNotify changes it silently. The value stays within the options (0 when
// there are none). A click opens or closes the list (recorded: the list is not built).
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  struct OptionData {
    std::string text;
    Sprite image;
    friend bool operator==(const OptionData&, const OptionData&) = default;
  };

  UiEvent<int> onValueChanged;

  [[nodiscard]] const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();

  [[nodiscard]] int value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  [[nodiscard]] Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(const Ref<Text>& text);
  [[nodiscard]] Image* captionImage() const { return captionImage_.get(); }
  void SetCaptionImage(const Ref<Image>& image);

  [[nodiscard]] bool expanded() const { return expanded_; }
  void Show();
  void Hide();
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  ENG_STORED_DERIVED(Dropdown, Selectable, onValueChanged, options_, value_, captionText_, captionImage_)

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  void Set(int value, bool notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  bool expanded_ = false;
};

}  // namespace eng
