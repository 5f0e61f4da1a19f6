#pragma once
// A test world with the toolkit's templates and a clean slate of the toolkit's statics.
#include "engine/testing/TestWorld.h"
#include "uitools/OverlayCanvas.h"
#include "uitools/ScreenSpaceCanvas.h"
#include "uitools/SharedInputModule.h"
#include "uitools/UIGraphicRaycaster.h"
#include "uitools/UIGraphicRegistry.h"
#include "uitools/UiToolsTemplates.h"
#include "uitools/VexaInput.h"

namespace vexa::test {

struct UiToolsWorld : eng::testing::TestWorld {
  UiToolsWorld() {
    VexaInput::ResetForTests();
    UIGraphicRegistry::ResetForTests();
    UIGraphicRaycaster::ResetForTests();
    OverlayCanvas::ResetForTests();
    ScreenSpaceCanvas::ResetForTests();
    SharedInputModule::drawClickGizmos = false;
    RegisterUiToolsTemplates(world().templates());
  }
};

}  // namespace vexa::test
