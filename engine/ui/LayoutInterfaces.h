#pragma once
// The layout contracts. A layout element reports minimum, preferred and flexible sizes
// (-1: no opinion); a layout controller sets sizes and positions, a group those of its
// children, a self-sizing controller its own. The rebuild (LayoutRebuilder) asks the
// elements bottom-up, then runs the controllers top-down, horizontal pass before vertical.
namespace eng {

struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  [[nodiscard]] virtual float minWidth() const = 0;
  [[nodiscard]] virtual float preferredWidth() const = 0;
  [[nodiscard]] virtual float flexibleWidth() const = 0;
  [[nodiscard]] virtual float minHeight() const = 0;
  [[nodiscard]] virtual float preferredHeight() const = 0;
  [[nodiscard]] virtual float flexibleHeight() const = 0;
  // Among several elements of one object the highest priority with an opinion wins.
  [[nodiscard]] virtual int layoutPriority() const = 0;
};

// An element that only reports preferred sizes (images, texts): minimum 0, no flexibility,
// priority 0, nothing to calculate beforehand.
struct PreferredSizeLayoutElement : ILayoutElement {
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  [[nodiscard]] float minWidth() const override { return 0.f; }
  [[nodiscard]] float flexibleWidth() const override { return -1.f; }
  [[nodiscard]] float minHeight() const override { return 0.f; }
  [[nodiscard]] float flexibleHeight() const override { return -1.f; }
  [[nodiscard]] int layoutPriority() const override { return 0; }
};

struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Controls its children.
struct ILayoutGroup : ILayoutController {};
// Controls its own rectangle.
struct ILayoutSelfController : ILayoutController {};

// An object whose element says so is left out of its parent group's layout.
struct ILayoutIgnorer {
  virtual ~ILayoutIgnorer() = default;
  [[nodiscard]] virtual bool ignoreLayout() const = 0;
};

}  // namespace eng
