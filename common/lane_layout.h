#pragma once

#include "common/object_type.h"

namespace trastes {

/// Scene x of lanes 1, 2 and 3, lane 1 on the left.
inline constexpr double kLaneX[] = {96, 240, 384};
/// The note type of lanes 1, 2 and 3.
inline constexpr ObjectType kLaneNote[] = {ObjectType::Nota, ObjectType::Nota2, ObjectType::Nota3};
/// The hit line, where the targets stand.
inline constexpr double kHitLineY = 720;

}  // namespace trastes
