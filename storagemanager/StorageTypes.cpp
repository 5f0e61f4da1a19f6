/*
 * Puts the SyncableObject record into the engine's type registry when called.
 */
#include "storagemanager/StorageTypes.h"

#include "engine/meta/Registration.h"
#include "storagemanager/SyncableObject.h"

namespace vexa {

void RegisterStorageManagerTypes() { eng::meta::Register<SyncableObject>(); }

}  // namespace vexa
