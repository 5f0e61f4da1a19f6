#pragma once
// The types this folder describes, registered once before anything is read or written (see
// engine/meta/Registration.h).
namespace vexa {

void RegisterVJsonTypes();

}  // namespace vexa
