#pragma once
// In-place matrix product with no temporary matrix.
#include "engine/math/Matrix4x4.h"

namespace vexa::MatrixExtension {

// result = lhs x rhs, written entry by entry, row by row, while lhs and rhs are still read:
// result must be a different matrix from both operands.
void Mul(eng::Matrix4x4& result, const eng::Matrix4x4& lhs, const eng::Matrix4x4& rhs);

}  // namespace vexa::MatrixExtension
