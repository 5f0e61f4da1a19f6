/*
 * Computes a 4x4 matrix product straight into the caller's matrix, each entry being a row of lhs
 * times a column of rhs.
 */
#include "core/Extensions/MatrixExtension.h"

namespace vexa::MatrixExtension {

void Mul(eng::Matrix4x4& result, const eng::Matrix4x4& lhs, const eng::Matrix4x4& rhs) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      result(r, c) =
          lhs(r, 0) * rhs(0, c) + lhs(r, 1) * rhs(1, c) + lhs(r, 2) * rhs(2, c) + lhs(r, 3) * rhs(3, c);
    }
  }
}

}  // namespace vexa::MatrixExtension
