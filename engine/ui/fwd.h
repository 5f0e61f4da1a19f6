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
struct AxisEventData;
struct RaycastResult;
class EventSystem;
class BaseInputModule;
class StandardInputModule;
class BaseRaycaster;
class GraphicRaycaster;
class Joystick;
class FixedJoystick;
class FloatingJoystick;
class DynamicJoystick;
template <class... Args>
class UiEvent;
}  // namespace eng
