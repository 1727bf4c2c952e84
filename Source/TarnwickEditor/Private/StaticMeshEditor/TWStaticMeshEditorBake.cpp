// Bake: the previewed collision of every hull, written into the edited mesh's simple collision in one step through
// the bake service, reported in the status line and a toast.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Core/Bake/TWBakeService.h"
#include "Core/Generation/TWCollisionResult.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "PhysicsEngine/BodySetup.h"
#include "Framework/Notifications/NotificationManager.h"
#include "StaticMeshEditor/TWStaticMeshHullListSource.h"
#include "Widgets/Notifications/SNotificationList.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

void FTWStaticMeshEditorToolkit::Bake()
{
	if (bJobRunning || StrokeTransaction.IsValid())
	{
		return;
	}
	const UTWAuthoringData* Data = GetAuthoringData();
	if (!Data)
	{
		return;
	}
	FTWCollisionResult Input;
	if (!TW::GatherHullShapes(Data->Hulls, HullPreviewShapes, Input.Shapes))
	{
		StatusText = LOCTEXT("BakeNeedsFit", "Fit all hulls before baking. Empty or stale hulls must be resolved or deleted.");
		return;
	}
	// Without a hull there is nothing the editor made; a bake would only remove the mesh's own collision.
	if (Input.Shapes.IsEmpty())
	{
		StatusText = LOCTEXT("BakeNothing", "Add a hull and fit it before baking. The mesh's collision was left unchanged.");
		return;
	}
	const int32 Total = Input.Shapes.Num();
	int32 Convex = 0;
	for (const FTWShape& Shape : Input.Shapes)
	{
		Convex += (Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder) ? 1 : 0;
	}

	const auto CountElements = [this]()
	{
		const UBodySetup* BodySetup = Mesh ? Mesh->GetBodySetup() : nullptr;
		return BodySetup ? BodySetup->AggGeom.GetElementCount() : 0;
	};
	const int32 Before = CountElements();
	const bool bWasBaking = bBakingInProgress;
	bBakingInProgress = true;
	FString Error;
	const bool bWritten = FTWBakeService::BakeToStaticMesh(Mesh, Input, HullDetails && HullDetails->bReplaceAllCollision, Error);
	if (bWritten)
	{
		// Every element there before that is not there now was replaced: the earlier bake's, and with Replace All
		// Collision every other one too.
		const int32 Kept = FMath::Max(0, CountElements() - Total);
		const int32 Replaced = FMath::Max(0, Before - Kept);
		FText Outcome;
		if (Replaced > 0)
		{
			Outcome = FText::Format(
				LOCTEXT("BakedReplaced", " Replaced {0} existing collision {0}|plural(one=element,other=elements)."), Replaced);
		}
		const FText KeptText = FTWBakeService::GetKeptCollisionText(Mesh);
		if (!KeptText.IsEmpty())
		{
			Outcome = FText::Format(LOCTEXT("BakedOutcomeKept", "{0} {1}"), Outcome, KeptText);
		}
		StatusText = FText::Format(LOCTEXT("Baked", "Baked {0} collision {0}|plural(one=element,other=elements) to {1} ({2} "
													"convex, {3} primitive).{4} Save the Static Mesh to keep the changes."),
								   Total, GetLabelForObject(Mesh), Convex, Total - Convex, Outcome);
	}
	else
	{
		StatusText = TW::FormatTextWithString(LOCTEXT("BakeFailed", "Bake failed: {0}"), Error);
	}
	FNotificationInfo Info(StatusText);
	Info.ExpireDuration = 5.0f;
	Info.bFireAndForget = true;
	Info.bUseSuccessFailIcons = true;
	if (const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Item->SetCompletionState(bWritten ? SNotificationItem::CS_Success : SNotificationItem::CS_Fail);
	}
	bBakingInProgress = bWasBaking;
}

namespace TW
{
bool GatherHullShapes(TConstArrayView<FTWHullDef> Hulls, const TMap<FGuid, TArray<FTWShape>>& PreviewShapes,
					  TArray<FTWShape>& OutShapes)
{
	OutShapes.Reset();
	for (const FTWHullDef& Hull : Hulls)
	{
		TArray<FTWShape> Shapes = GetHullShapes(Hull, PreviewShapes);
		if (Shapes.IsEmpty())
		{
			OutShapes.Reset();
			return false;
		}
		Hull.ApplyIdentityToShapes(Shapes);
		OutShapes.Append(MoveTemp(Shapes));
	}
	return true;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
