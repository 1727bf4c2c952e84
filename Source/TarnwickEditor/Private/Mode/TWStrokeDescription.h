// Why a brush stroke left a hull's selection unchanged, from the stroke's counters. Texts in the namespace
// TarnwickEditor, shared by every host of brush strokes.
#pragma once

#include "CoreMinimal.h"

namespace TW
{
// Empty when Stamps <= 0 or the counters give no reason.
FText DescribeUnchangedStroke(int32 Hits, int32 Candidates, int32 Disconnected, int32 BackFacing, int32 Painted, int32 Stamps,
							  bool bErase);
} // namespace TW
