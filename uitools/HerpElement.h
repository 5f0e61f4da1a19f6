#pragma once
// HerpElement: shows and hides a panel by moving one progress value between 0 (hidden pose) and
// 1 (shown pose) over `Duration` seconds of real time, through an overshooting ease and one of
// the animation kinds (grow, slide in from an edge, fall from ten times the size, fade). Around
// the move it switches the panel's visibility (activation or scale), keeps the panel's UI group
// interactable only while shown, and calls the caller's finish callback. A later show or hide
// takes over from a running one at the current progress.
//
// The moves are tasks bound to the component, stepped at the frame's update phase on the
// unscaled delta, so panels move at time scale 0; a destroyed panel's task ends quietly.
#include <functional>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace vexa {

class HerpElement : public eng::Behaviour {
 public:
  enum class Direction : int32_t {
    Scale = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    Auto_ClosestEdge = 5,
    Fall = 6,
    Fade = 7,
  };
  enum class HerpStateChangeActionEnum : int32_t { None = 0, Active = 1, Scale = 2 };
  using Action = std::function<void()>;
  // An animation function: applies the pose at a progress.
  using AnimationFunction = void (HerpElement::*)(float perc);

  // The ease's overshoot amplitude.
  static constexpr float kAmplitude = 0.2f;
  // The size of a `Fall` element in its hidden pose.
  static constexpr float kFallScale = 10.f;

  // Stored (set in the scene).
  Direction m_Direction = Direction::Scale;
  HerpStateChangeActionEnum m_HerpStateChangeAction = HerpStateChangeActionEnum::Active;
  bool m_State = false;                      // set by the editor reset; nothing reads it
  eng::Vector3 VisibleScale{1.f, 1.f, 1.f};  // local scale of the shown `Scale` pose
  float Duration = 0.f;                      // seconds of real time for a full move
  eng::Vector2 ReferenceResolution{};        // slide distance: x left and right, y up and down
  eng::Vector2 VisiblePosition{};            // anchored position of the shown slide pose
  ENG_STORED(HerpElement, eng::Behaviour, m_Direction, m_HerpStateChangeAction, m_State, VisibleScale,
             Duration, ReferenceResolution, VisiblePosition)

  HerpElement();

  [[nodiscard]] Direction direction() const { return m_Direction; }
  // Drops the cached animation function: the next use chooses again.
  void SetDirection(Direction value);
  [[nodiscard]] HerpStateChangeActionEnum HerpStateChangeAction() const { return m_HerpStateChangeAction; }
  void SetHerpStateChangeAction(HerpStateChangeActionEnum value) { m_HerpStateChangeAction = value; }
  [[nodiscard]] bool State() const { return m_State; }
  void SetState(bool value) { m_State = value; }
  // Set when a show starts, cleared when a hide starts.
  [[nodiscard]] bool isVisible() const { return m_isVisible; }
  void SetIsVisible(bool value) { m_isVisible = value; }
  // The UI group on the element's object, found or added on first use.
  eng::CanvasGroup& interactivityCheckCanvasGroup();
  // The animation function, chosen on first use and cached.
  AnimationFunction currentAction();

  // Current progress: 0 hidden .. 1 shown; and the progress the run moves to.
  [[nodiscard]] float percentage() const { return _percentage; }
  [[nodiscard]] float targetPercentage() const { return _targetPercentage; }

  // Activates the object and starts the show; returns after the move's first step.
  void show(bool startFromZero = false);
  void show(Action onFinish);
  // Nothing unless active and enabled. `immediate` stops a running move and shows the hidden
  // pose at once, without calling onFinish; otherwise starts the hide.
  void hide(bool immediate = false, Action onFinish = {});

  eng::Task<> ShowAsync(std::optional<eng::CancellationTokenSource> source = std::nullopt,
                        bool startFromZero = false, Action onFinish = {});
  eng::Task<> HideAsync(std::optional<eng::CancellationTokenSource> source = std::nullopt,
                        Action onFinish = {});
  // Cancels the run in progress; the pose stays where it is.
  void forceStop();
  // Moves the progress to the target, one step per frame; the first step inside the call.
  eng::Task<> Execute(eng::CancellationTokenSource source);
  void UpdateVisibleState(bool value);
  // Once: vertical slides take the height of the enclosing scaled canvas.
  void ValidateReferenceSize();

  // The animation functions.
  void scale(float perc);
  void fade(float perc);
  void fall(float perc);
  void upWithPosition(float perc);
  void downWithPosition(float perc);
  void leftWithPosition(float perc);
  void rightWithPosition(float perc);

  // Editor steps (called by the editor, and by tests).
  void OnEditorReset();
  void OnEditorValidate() {}

 protected:
  void OnCreated() override;
  void OnDeactivated() override;

 private:
  [[nodiscard]] AnimationFunction ChooseAction();
  [[nodiscard]] AnimationFunction ClosestEdgeAction() const;
  void Apply(float perc) { (this->*currentAction())(perc); }
  // Cancels the stored source unless it is `keep`, then stores `keep` or a new source.
  eng::CancellationTokenSource& TakeOverRun(const std::optional<eng::CancellationTokenSource>& given);
  // A run that ends forgets the stored source only while it is still its own.
  void ForgetSource(const eng::CancellationTokenSource& own);
  [[nodiscard]] eng::Transform& OwnTransform();
  [[nodiscard]] eng::RectTransform& OwnRectTransform();
  void SetAnchoredPosition(eng::Vector2 position) { OwnRectTransform().SetAnchoredPosition(position); }

  eng::Ref<eng::RectTransform> cachedRectTransform;
  eng::Ref<eng::Transform> cachedTransform;
  eng::Ref<eng::SceneObject> cachedSceneObject;
  eng::Ref<eng::CanvasGroup> m_interactivityCheckCanvasGroup;
  bool m_isVisible = false;
  AnimationFunction m_currentAction = nullptr;
  std::optional<eng::CancellationTokenSource> _cancellationTokenSource;
  float _percentage = 0.f;
  float _targetPercentage = 0.f;
  bool isReferenceResolutionValidated = false;
};

ENG_ENUM(HerpElement::Direction, "HerpElement+Direction", Scale, Up, Down, Left, Right, Auto_ClosestEdge,
         Fall, Fade)
ENG_ENUM(HerpElement::HerpStateChangeActionEnum, "HerpElement+HerpStateChangeActionEnum", None, Active, Scale)

}  // namespace vexa
