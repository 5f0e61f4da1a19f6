/*
 * Drives one mission row through its states: SetMissionItem fills it, SetMissionDone strikes it
 * through and SetMissionUnDone reopens it. Each of these stores the new type and then calls
 * SortList, which has the container on the parent object reorder the rows. Completion can also
 * raise the shared banner reached through _gameHandler, and a delayed call lowers it again. The
 * crystal and wasp nest variants only build the banner message before taking the same path.
 */
#include "game/MissionItem.h"

#include "engine/scene/World.h"
#include "game/GameHandler.h"
#include "game/LanguageController.h"
#include "game/LocalizedText.h"
#include "game/LocalizedTextUpdater.h"
#include "game/MissionContainerController.h"
#include "game/ObjectiveCompletedController.h"
#include "uitools/HerpElement.h"

namespace game {

namespace {
// Turns 0 to 255 channels into the 0 to 1 range with full alpha: 248, 76, 66 becomes about 0.973,
// 0.298, 0.259.
constexpr eng::Color Rgb255(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Lets a row leave out an icon: an unset reference is skipped.
void SetActive(const eng::Ref<eng::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// How long the completed banner stays, seconds of scaled time.
constexpr float kBannerSeconds = 4.f;
}  // namespace

const eng::Color MissionItem::kMainColor = Rgb255(248.f, 76.f, 66.f);
const eng::Color MissionItem::kSideColor = Rgb255(187.f, 187.f, 69.f);
const eng::Color MissionItem::kDoneColor = Rgb255(5.f, 200.f, 0.f);
const eng::Color MissionItem::kUndoneSideColor = Rgb255(120.f, 116.f, 0.f);
const eng::Color MissionItem::kUndoneColor = Rgb255(120.f, 0.f, 0.f);

// Until this has run, or when no such object exists, _gameHandler is unset: a row can still be
// marked done, but no banner appears.
void MissionItem::OnStarted() {
  if (eng::Ref<eng::SceneObject> handler = eng::World::Require().Find("GameHandler"))
    _gameHandler = handler->GetComponent<GameHandler>();
}

eng::Ref<MissionItem> MissionItem::SetMissionItem(MissionTypes missionType,
                                                  std::shared_ptr<LocalizedText> missionText,
                                                  int32_t missionPriority, const std::string& iconItemName,
                                                  const std::string& itemText, const std::string& message) {
  if (BackgroundImage) BackgroundImage->SetColor(missionType == MissionTypes::Side ? kSideColor : kMainColor);
  SetActive(MissionIcon, missionType == MissionTypes::Main);
  SetActive(MissionIconSide, missionType == MissionTypes::Side);
  SetActive(MissionIconDone, false);

  // An unset text leaves the label as it was.
  if (MissionText && missionText) LanguageController::SetLocalizedText(MissionText, std::move(missionText));
  CompletedMessage = message;
  MissionType = missionType;
  MissionPriority = missionPriority;

  // Icon and counter are cleared first, so a refilled row does not keep those of its former item.
  if (IconItem) IconItem->sceneObject()->SetActive(false);
  if (ItemText) ItemText->text.clear();
  // Both are needed: a name without a counter text, or the reverse, shows neither.
  if (!iconItemName.empty() && !itemText.empty()) {
    for (const eng::Sprite& sprite : IconItemSprites) {
      if (sprite.name != iconItemName || !IconItem) continue;
      IconItem->sceneObject()->SetActive(true);
      IconItem->SetSprite(sprite);  // the last match wins
    }
    // Set even when no sprite matched; the counter then stands without an icon.
    if (ItemText) ItemText->text = itemText;
  }
  // Comes after type and priority are stored, because the sort reads them from the row.
  SortList();
  return eng::Ref<MissionItem>(this);
}

void MissionItem::SetMissionDone() {
  SetActive(MissionIcon, false);
  SetActive(MissionIconSide, false);
  SetActive(MissionIconDone, true);
  if (BackgroundImage) BackgroundImage->SetColor(kDoneColor);
  if (MissionText) {
    if (eng::Ref<LocalizedTextUpdater> updater = MissionText->GetComponent<LocalizedTextUpdater>()) {
      if (const std::shared_ptr<LocalizedText>& text = updater->LocalizedText()) {
        // Each call raises OnChanged, so a bound updater redraws the label at once, ending with
        // the text between the two tags.
        text->AddPrefix("<s>");
        text->AddSuffix("</s>");
      }
    }
  }
  // Must precede SortList, or the row would be sorted into its old group.
  MissionType = MissionTypes::Done;
  SortList();

  // An empty message means the row completes quietly.
  if (_gameHandler && !CompletedMessage.empty()) {
    if (eng::Ref<ObjectiveCompletedController> banner = _gameHandler->ObjectCompleted) {
      if (banner->Message) banner->Message->text = CompletedMessage;
      // Only the target is set here; the banner moves its own alpha in its Tick while
      // canChangeAlpha is true.
      banner->targetAlpha = 1.f;
      banner->canChangeAlpha = true;
    }
    if (_gameHandler->ObjectCompletedHe) _gameHandler->ObjectCompletedHe->show();
    // Called by name, so the string must match the method listed in ENG_INVOKABLE. A banner
    // starting at alpha 0 is full after about one second, starts to fade at four and is gone at
    // about five.
    Invoke("HideObjectiveCompletedPanel", kBannerSeconds);
  }
}

// The message is resolved to a plain string now, in the current language, so a later change of
// locale does not alter it. It must be stored before SetMissionDone, which reads it for the
// banner. With amount "50", the word PLACEHOLDER in the text becomes 50.
void MissionItem::SetCrystalMissionDone(const std::string& amount) {
  LocalizedText text("mission_crystals");
  text.Replace("PLACEHOLDER", amount);
  CompletedMessage = text.GetLocalizedValue();
  SetMissionDone();
}

// Works as the crystal variant does, with its own key and a percentage as the inserted value.
void MissionItem::SetWaspNestMissionDone(const std::string& percent) {
  LocalizedText text("mission_wasps");
  text.Replace("PLACEHOLDER", percent);
  CompletedMessage = text.GetLocalizedValue();
  SetMissionDone();
}

void MissionItem::SetMissionUnDone(MissionTypes type) {
  // A row that is still open is left untouched, whatever type is passed.
  if (MissionType != MissionTypes::Done) return;
  SetActive(MissionIcon, true);
  SetActive(MissionIconSide, true);
  SetActive(MissionIconDone, false);
  if (BackgroundImage)
    BackgroundImage->SetColor(type == MissionTypes::Side ? kUndoneSideColor : kUndoneColor);
  if (MissionText) {
    if (eng::Ref<LocalizedTextUpdater> updater = MissionText->GetComponent<LocalizedTextUpdater>()) {
      if (const std::shared_ptr<LocalizedText>& text = updater->LocalizedText()) {
        // The text holds a single prefix and a single suffix, so empty strings replace the
        // strike-through tags.
        text->AddPrefix("");
        text->AddSuffix("");
      }
    }
  }
  MissionType = type;
  SortList();
}

void MissionItem::UpdateItemText(const std::string& text) {
  if (ItemText) ItemText->text = text;
}

// Mirrors the showing step: it sets the target to 0 and lets the banner fade itself out.
void MissionItem::HideObjectiveCompletedPanel() {
  if (!_gameHandler) return;
  if (_gameHandler->ObjectCompletedHe) _gameHandler->ObjectCompletedHe->hide();
  if (eng::Ref<ObjectiveCompletedController> banner = _gameHandler->ObjectCompleted) {
    banner->targetAlpha = 0.f;
    banner->canChangeAlpha = true;
  }
}

// The container is looked up on the row's direct parent. A row without a parent, or under one
// without the controller, is simply not sorted.
void MissionItem::SortList() {
  const eng::Transform* parent = transform()->parent();
  if (parent == nullptr) return;
  if (eng::Ref<MissionContainerController> list =
          parent->sceneObject()->GetComponent<MissionContainerController>())
    list->SortGroup();
}

}  // namespace game
