/*
 * Names the UI types without defining them, enough for pointers and references; code that needs a
 * type's size or members must include its own header.
 */
#pragma once
// Forward declarations of the UI concept.
namespace eng {
class RectTransform;
class UiBehaviour;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class CanvasRenderer;
class Graphic;
class Image;
class Text;
class TextMesh;
class Selectable;
class Button;
class Slider;
class Dropdown;
class LayoutElement;
class LayoutGroup;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
class RadialLayout;
class ContentSizeFitter;
class UiSystem;
struct PointerEventData;
struct BaseEventData;
template <class... Args>
class UiEvent;
}  // namespace eng
