/*
 * Builds the result reported for a cancelled run and fills in missing shape ids and names from
 * array positions.
 */
#include "Core/Generation/TWCollisionResult.h"

namespace TW
{
FTWCollisionResult MakeCancelledCollisionResult()
{
	FTWCollisionResult Result;
	Result.bCancelled = true;
	Result.Error = TEXT("Collision generation was cancelled or exceeded its time budget.");
	return Result;
}

void NameCollisionElements(TArray<FTWShape>& Shapes)
{
	for (int32 Index = 0; Index < Shapes.Num(); ++Index)
	{
		FTWShape& Shape = Shapes[Index];
		const int32 Position = Index + 1;
		if (!Shape.HullId.IsValid())
		{
			// Positions start at 1 because an all-zero guid counts as invalid.
			Shape.HullId = FGuid(0, 0, 0, uint32(Position));
		}
		if (Shape.Name.IsNone())
		{
			Shape.Name = FName(*FString::Printf(TEXT("Hull_%03d"), Position));
		}
	}
}
} // namespace TW
