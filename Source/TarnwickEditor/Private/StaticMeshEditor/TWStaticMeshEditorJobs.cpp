// The background job slot of the Static Mesh collision editor and its live-fit schedule.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Editor/TWHullDetails.h"
#include "HAL/PlatformTime.h"

void FTWStaticMeshEditorToolkit::DiscardRunningJob()
{
	if (!bJobRunning)
	{
		return;
	}
	JobCancelToken.Cancel();
	bJobRunning = false;
	bJobIsLiveFit = false;
}

void FTWStaticMeshEditorToolkit::ScheduleLiveFit(TConstArrayView<FGuid> HullIds, double DelaySeconds)
{
	if (!HullDetails || !HullDetails->bLiveFit || HullIds.IsEmpty())
	{
		return;
	}
	bool bAdded = false;
	for (const FGuid& Id : HullIds)
	{
		if (const FTWHullDef* Hull = FindHull(Id); Hull && !Hull->bStale && Hull->GetContentKind() == ETWHullContent::Painted)
		{
			LiveFitHullIds.Add(Id);
			bAdded = true;
		}
	}
	if (bAdded)
	{
		bLiveFitPending = true;
		LiveFitDueTime = FPlatformTime::Seconds() + FMath::Max(DelaySeconds, 0.0);
	}
}
