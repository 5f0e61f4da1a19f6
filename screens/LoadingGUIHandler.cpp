#include "screens/LoadingGUIHandler.h"

#include "screens/LoadingMaskGUI.h"

namespace game {

eng::Routine LoadingGUIHandler::InitializeInternal() { return LoadingMaskGUI::StartLoading(); }

void LoadingGUIHandler::LoadSceneInternal() {
  // Absent only when its template is missing, which the singleton has reported.
  if (const eng::Ref<LoadingMaskGUI>& mask = LoadingMaskGUI::Instance()) mask->StartAsyncLoading();
}

}  // namespace game
