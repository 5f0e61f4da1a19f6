#pragma once
// One mission row of the HUD's list: a coloured background, a type icon, a localised text and
// an item icon with a counter; struck through and green once done, with an optional banner.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/meta/TypeOf.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameHandler;
class LocalizedText;

class MissionItem final : public eng::Behaviour {
 public:
  enum class MissionTypes : int32_t { Main = 0, Side = 1, Done = 2 };

  // Row backgrounds by state.
  static const eng::Color kMainColor;
  static const eng::Color kSideColor;
  static const eng::Color kDoneColor;
  static const eng::Color kUndoneSideColor;
  static const eng::Color kUndoneColor;

  eng::Ref<eng::Image> BackgroundImage;
  eng::Ref<eng::SceneObject> MissionIcon;
  eng::Ref<eng::SceneObject> MissionIconSide;
  eng::Ref<eng::SceneObject> MissionIconDone;
  eng::Ref<eng::TextMesh> MissionText;
  MissionTypes MissionType = MissionTypes::Main;
  eng::Ref<eng::Image> IconItem;
  eng::Ref<eng::TextMesh> ItemText;
  // Candidate item icons, chosen by sprite name.
  std::vector<eng::Sprite> IconItemSprites;
  // Order within its group; lower first.
  int32_t MissionPriority = 0;
  // Text of the completed banner; empty for none.
  std::string CompletedMessage;
  ENG_STORED(MissionItem, eng::Behaviour, BackgroundImage, MissionIcon, MissionIconSide, MissionIconDone,
             MissionText, MissionType, IconItem, ItemText, IconItemSprites, MissionPriority, CompletedMessage)
  ENG_INVOKABLE(MissionItem, eng::Behaviour, HideObjectiveCompletedPanel)

  // The level manager, found by name when the row starts.
  eng::Ref<GameHandler> _gameHandler;

  // Fills the row and re-sorts the list; returns the row.
  eng::Ref<MissionItem> SetMissionItem(MissionTypes missionType, std::shared_ptr<LocalizedText> missionText,
                                       int32_t missionPriority, const std::string& iconItemName,
                                       const std::string& itemText, const std::string& message);
  void SetMissionDone();
  void SetCrystalMissionDone(const std::string& amount);
  void SetWaspNestMissionDone(const std::string& percent);
  // Only from Done: back to the given type.
  void SetMissionUnDone(MissionTypes type);
  [[nodiscard]] bool IsMissionDone() const { return MissionType == MissionTypes::Done; }
  void UpdateItemText(const std::string& text);
  void HideObjectiveCompletedPanel();

 protected:
  void OnStarted() override;

 private:
  void SortList();
};

ENG_ENUM(MissionItem::MissionTypes, "MissionItem.MissionTypes", Main, Side, Done)

}  // namespace game
