/*
 * Supplies the steps input modules share: choosing a raycast hit, turning a stick vector into a
 * direction, and moving the pointer's hover state between objects. The hover step finds the common
 * root of the old and new targets, sends exits below it on the old side, then enters below it on
 * the new side. The list of hovered objects in the pointer data is updated as it goes.
 */
#include "engine/ui/BaseInputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventDispatch.h"

namespace eng {

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>().get(); }

void BaseInputModule::OnActivated() {
  if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDeactivated() {
  if (EventSystem* es = eventSystem()) es->UpdateModules();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
  for (const auto& c : candidates) {
    if (c.gameObject) return c;
  }
  return {};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
  // Compares the squared length of the vector with the squared zone. With 0.6, (0.5, 0.3) gives
  // 0.34 against 0.36 and yields None, while (0.5, 0.5) passes and, being a tie, counts as
  // vertical: Up.
  if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
  if (std::fabs(x) > std::fabs(y)) return x > 0.f ? MoveDirection::Right : MoveDirection::Left;
  return y > 0.f ? MoveDirection::Up : MoveDirection::Down;
}

SceneObject* BaseInputModule::FindCommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b || !a->IsAlive() || !b->IsAlive()) return nullptr;
  // Walking up from a in the outer loop makes the first match the nearest shared ancestor.
  // Separate trees yield null.
  for (Transform* t1 = a->transform(); t1; t1 = t1->parent()) {
    for (Transform* t2 = b->transform(); t2; t2 = t2->parent()) {
      if (t1 == t2) return t1->sceneObject();
    }
  }
  return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget) {
  const Ref<SceneObject> target(newEnterTarget);
  if (!target || !data.pointerEnter) {
    // Leaves the whole chain; a copy, as handlers may move the pointer again.
    const std::vector<Ref<SceneObject>> hovered = data.hovered;
    for (const auto& h : hovered) EventDispatch::Execute(h, data, &IPointerExitHandler::OnPointerExit);
    data.hovered.clear();
    if (!target) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  // Staying on the same object sends no events.
  if (data.pointerEnter == target) return;
  SceneObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), target.get());
  const Ref<SceneObject> root(commonRoot);
  if (SceneObject* old = data.pointerEnter.get()) {
    for (Ref<Transform> t(old->transform()); t;) {
      if (root && root->transform() == t.get()) break;
      const Ref<SceneObject> o(t->sceneObject());
      // The parent is read before the event goes out, because a handler may move the object in the
      // hierarchy.
      const Ref<Transform> parent(t->parent());
      EventDispatch::Execute(o, data, &IPointerExitHandler::OnPointerExit);
      // Looked up only after the handler has run, as it may have changed the list.
      auto at = std::find(data.hovered.begin(), data.hovered.end(), o);
      if (at != data.hovered.end()) data.hovered.erase(at);
      t = parent;
    }
  }
  // Exit handlers still see the old target in the data; enter handlers see the new one.
  data.pointerEnter = target;
  if (!target) return;
  for (Ref<Transform> t(target->transform()); t;) {
    if (root && t->sceneObject() == root.get()) break;
    const Ref<SceneObject> o(t->sceneObject());
    const Ref<Transform> parent(t->parent());
    EventDispatch::Execute(o, data, &IPointerEnterHandler::OnPointerEnter);
    // Stored from the target upward, so a later exit from the whole chain also runs children
    // first.
    data.hovered.push_back(o);
    t = parent;
  }
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
  // The record is a member that the next call overwrites, so the returned reference holds good for
  // one event only.
  axisEventData_ = AxisEventData(eventSystem());
  axisEventData_.moveVector = {x, y};
  axisEventData_.moveDir = DetermineMoveDirection(x, y, moveDeadZone);
  return axisEventData_;
}

BaseEventData& BaseInputModule::GetBaseEventData() {
  baseEventData_ = BaseEventData(eventSystem());
  return baseEventData_;
}

}  // namespace eng
