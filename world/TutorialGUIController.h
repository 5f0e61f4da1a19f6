/*
 * Records what the tutorial panel is asked to show: SetupTutorialPanel appends one Setup per call
 * and draws nothing. No method here removes entries, so the last one is the latest request and
 * setupCount tells how many were made.
 */
#pragma once
// The tutorial speaker panel. For now only the panel set-up, recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/meta/TypeOf.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace game {

// Alignment of the panel's text.
enum class TextAlignmentOptions : int32_t { Left = 0, Center = 1 };
ENG_ENUM(TextAlignmentOptions, "TextAlignmentOptions", Left, Center)

class TutorialGUIController final : public eng::Behaviour {
 public:
  // Fields stand in the order in which SetupTutorialPanel fills them by position. Swapping two
  // neighbours of one type, such as titleMessage and bodyMessage, would still compile and silently
  // exchange their values.
  struct Setup {
    std::string message;
    std::string titleMessage;
    std::string bodyMessage;
    bool showMiddleImg = false;
    std::string middleImgName;
    std::string nextPanelMessage;
    bool showMoveAnim = false;
    TextAlignmentOptions textAlignmentOptions = TextAlignmentOptions::Left;
    float panelScale = 1.f;
    std::string bodyWithImageMessage;
    bool giveBackControlAfterTutorial = false;
    bool showBuyRobitButton = false;
  };
  // Every SetupTutorialPanel call so far, in order.
  std::vector<Setup> setups;
  [[nodiscard]] int setupCount() const { return static_cast<int>(setups.size()); }

  // Fills and shows the panel; the texts come already localised.
  void SetupTutorialPanel(std::string message, std::string titleMessage, std::string bodyMessage,
                          bool showMiddleImg, std::string middleImgName, std::string nextPanelMessage,
                          bool showMoveAnim, TextAlignmentOptions textAlignmentOptions, float panelScale,
                          std::string bodyWithImageMessage, bool giveBackControlAfterTutorial,
                          bool showBuyRobitButton) {
    // The texts arrive by value and are moved in, so a caller passing temporaries pays for no
    // copy. All twelve fields are given, so the defaults in Setup do not apply here.
    setups.push_back({std::move(message), std::move(titleMessage), std::move(bodyMessage), showMiddleImg,
                      std::move(middleImgName), std::move(nextPanelMessage), showMoveAnim,
                      textAlignmentOptions, panelScale, std::move(bodyWithImageMessage),
                      giveBackControlAfterTutorial, showBuyRobitButton});
  }
};

}  // namespace game
