#include "screens/LoadingGUIHandler.h"

#include "screens/LoadingMaskGUI.h"

namespace game {

eng::Routine LoadingGUIHandler::InitializeInternal() { return LoadingMaskGUI::StartLoading(); }

void LoadingGUIHandler::LoadSceneInternal() { LoadingMaskGUI::Instance()->StartAsyncLoading(); }

}  // namespace game
