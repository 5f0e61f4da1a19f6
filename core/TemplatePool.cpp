/*
 * Lends out copies of a template object by moving them between a free stack and an in-use list.
 * Take reuses the most recently freed object and clones only when none is left; Release returns
 * one object, Reset all that are lent.
 */
#include "core/TemplatePool.h"

#include <algorithm>

#include "core/VexaLogger.h"
#include "engine/scene/World.h"

namespace vexa {

void TemplatePool::Init() {
  if (_initialized) return;
  // Set even when Template is absent, so Init will not put a template assigned after the first
  // Take or Reset on the free stack.
  _initialized = true;
  if (Template) Release(Template);
}

TemplatePool::ObjectRef TemplatePool::Take() {
  Init();
  ObjectRef element;
  // A free copy destroyed by someone else (its scene unloaded) can never be handed out.
  while (!m_Stack.empty() && !m_Stack.back()) m_Stack.pop_back();
  if (!m_Stack.empty()) {
    element = std::move(m_Stack.back());
    m_Stack.pop_back();
  } else {
    element = CreateNew();
    ++countAll_;
  }
  element->transform()->SetAsLastSibling();
  m_InUseStack.push_back(element);
  element->SetActive(true);
  return element;
}

void TemplatePool::Release(const ObjectRef& element) {
  if (!element) throw eng::ArgumentNull("element");
  if (!m_Stack.empty() && m_Stack.back() == element) {
    VexaLogger::LogError("Internal error. Trying to destroy object that is already released to pool.");
    return;
  }
  m_Stack.push_back(element);
  // Init releases the template without it having been lent, so finding nothing here is normal.
  const auto inUse = std::find(m_InUseStack.begin(), m_InUseStack.end(), element);
  if (inUse != m_InUseStack.end()) m_InUseStack.erase(inUse);
  element->SetActive(false);
}

void TemplatePool::Reset() {
  Init();
  // With A then B in use, B ends on top and is the next one taken.
  for (const ObjectRef& element : m_InUseStack) {
    if (!element) continue;  // destroyed while in use: nothing to keep
    element->SetActive(false);
    m_Stack.push_back(element);
  }
  m_InUseStack.clear();
}

TemplatePool::ObjectRef TemplatePool::CreateNew() {
  if (!Template) throw eng::ArgumentError("The Object you want to instantiate is null.");
  ObjectRef copy = Template->world().Instantiate(Template, Template->transform()->parent());
  copy->SetHideFlags(static_cast<eng::HideFlags>(kCopyHideFlags));
  return copy;
}

}  // namespace vexa
