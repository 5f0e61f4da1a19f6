#pragma once
// A test world with the toolkit's component types and template files and a clean slate of the toolkit's
// statics.
#include "engine/content/SceneFiles.h"
#include "engine/testing/TestWorld.h"
#include "uitools/OverlayCanvas.h"
#include "uitools/ScreenSpaceCanvas.h"
#include "uitools/SharedInputModule.h"
#include "uitools/UIGraphicRaycaster.h"
#include "uitools/UIGraphicRegistry.h"
#include "uitools/UiToolsComponentTypes.h"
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
    // The shared singletons come from their template files.
    eng::ComponentTypes& types = eng::ComponentTypes::Of(world());
    eng::RegisterEngineComponentTypes(types);
    RegisterUiToolsComponentTypes(types);
    (void)eng::SceneFiles::Of(world());
  }
};

}  // namespace vexa::test
