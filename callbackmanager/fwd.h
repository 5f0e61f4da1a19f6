#pragma once
// Forward declarations of the callback manager's types.
namespace vexa {

class ICallbackReceiver;
class IJobFinish;
class BaseJob;
class CallbackManager;
class CallbackManagerBehaviour;
struct JobCancellationToken;

}  // namespace vexa
