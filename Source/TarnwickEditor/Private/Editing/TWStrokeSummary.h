// FTWStrokeSummary: the counters of one paint stroke that explain a stroke that changed nothing, and the text that
// explains it. The Static Mesh editor and the level-editor mode's tool fill the same counters.
#pragma once

#include "CoreMinimal.h"

struct FTWStrokeSummary
{
	int32 Hits = 0;				   // stamps whose ray hit a triangle of the mesh
	int32 Candidates = 0;		   // per mirror copy: candidate triangles found, before the Connected Only filter
	int32 LeftOutDisconnected = 0; // per mirror copy: candidates removed by the Connected Only filter
	int32 LeftOutBackFacing = 0;   // candidates skipped by the Front Faces Only filter
	int32 Eligible = 0;			   // candidates that passed the filters and reached the weight update
};

namespace TW
{
// Why a stroke of Stamps stamps changed nothing; empty when there is nothing to report. bErase is the panel's Erase.
FText DescribeUnchangedStroke(const FTWStrokeSummary& Summary, int32 Stamps, bool bErase);
} // namespace TW
