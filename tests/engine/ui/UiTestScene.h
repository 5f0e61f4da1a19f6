#pragma once
// A small UI scene for the event-system tests: an overlay canvas (1 unit = 1 pixel on the
// 1920 × 1080 test screen, origin at its centre) with the standard raycaster, an event system
// with the standard input module, and a recorder of the events each object gets.
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandardInputModule.h"

namespace eng::test {

// Writes "<object>:<event>" for each event its object gets.
class EventRecorder : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler,
                      public ISelectHandler,
                      public IDeselectHandler,
                      public ISubmitHandler,
                      public ICancelHandler {
 public:
  std::vector<std::string>* log = nullptr;
  int lastClickCount = 0;

  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData& e) override {
    lastClickCount = e.clickCount;
    Add("click");
  }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("potential"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData&) override { Add("drop"); }
  void OnSelect(BaseEventData&) override { Add("select"); }
  void OnDeselect(BaseEventData&) override { Add("deselect"); }
  void OnSubmit(BaseEventData&) override { Add("submit"); }
  void OnCancel(BaseEventData&) override { Add("cancel"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(sceneObject()->name() + ":" + what);
  }
};

struct UiTestScene {
  explicit UiTestScene(testing::TestWorld& w) : world(w) {
    auto c = world.Spawn("Canvas").Rect().Add<Canvas>();
    canvas = c.component();
    raycaster = c.Add<GraphicRaycaster>().component();
    auto es = world.Spawn("EventSystem").Add<EventSystem>();
    events = es.component();
    module = es.Add<StandardInputModule>().component();
  }

  // An image of `size` pixels centred `at` pixels from the centre of `parent` (the canvas by
  // default).
  ComponentBuilder<Image> Widget(std::string name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    auto o = world.Spawn(std::move(name)).Rect();
    o.transform()->SetParent(parent ? parent : canvas->transform(), false);
    auto* rt = static_cast<RectTransform*>(o.transform());
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return o.Add<Image>();
  }
  // The same with a recorder writing into `log`.
  Ref<EventRecorder> Recorded(std::string name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    auto w = Widget(std::move(name), at, size, parent);
    auto r = w.Add<EventRecorder>();
    r->log = &log;
    return r.component();
  }

  testing::TestWorld& world;
  Ref<Canvas> canvas;
  Ref<GraphicRaycaster> raycaster;
  Ref<EventSystem> events;
  Ref<StandardInputModule> module;
  std::vector<std::string> log;
};

}  // namespace eng::test
