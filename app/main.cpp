#include "engine/core/Log.h"

int main() {
  eng::Log::Message("Duze: boot");
  return 0;
}
