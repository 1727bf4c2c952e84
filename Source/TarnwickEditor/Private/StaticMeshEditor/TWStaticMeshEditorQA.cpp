// The QA job of the Static Mesh collision editor: measures the hulls' shapes (or a hull-less mesh's saved collision)
// against the authoring mesh on a background task; the tick applies the metrics.
#include "StaticMeshEditor/TWStaticMeshEditorToolkit.h"

#include "Authoring/TWAuthoringData.h"
#include "Authoring/TWWalkableSlope.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Queries/TWQualityMetrics.h"
#include "Core/Queries/TWWalkableFacesMesh.h"
#include "Editor/TWHullDetails.h"
#include "Engine/StaticMesh.h"
#include "PhysicsEngine/BodySetup.h"

// Measures collision shapes against the authoring mesh on a background task. The launch collects
// the shapes, refuses with a status text when there is nothing to measure, and sets the job state
// shared with the editor's other jobs, which is why only one can run at a time. The task works on
// its own input and returns an FTWEditorJobResult without touching the toolkit. Shapes come from
// the hulls if there are any, and otherwise from the mesh's body setup.
#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace
{
constexpr int32 QualitySamplesPerShape = 128;
constexpr double QualityOverlapMargin = 0.00001; // [cm]

// What the QA task owns.
struct FTWQualityJobInput
{
	TSharedPtr<const FTWMesh> SharedAuthoringMesh;
	TArray<FTWShape> Shapes;
	FTWCancellationToken CancelToken;
	double WalkableSlopeDegrees = TW::DefaultWalkableSlopeDegrees;
};
} // namespace

void FTWStaticMeshEditorToolkit::LaunchQualityCheck()
{
	// Cleared before the first return, so a check that does not start leaves no claim about saved
	// collision.
	bQualityOfSavedCollision = false;
	if (bJobRunning || StrokeTransaction.IsValid())
	{
		return;
	}
	UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	if (Data && Data->IsFromNewerSchema())
	{
		return;
	}
	TArray<FTWShape> Shapes;
	const ETWQualityShapeSource Source = TW::CollectShapesForQuality(Mesh, Data, HullPreviewShapes, Shapes);
	bQualityOfSavedCollision = Source == ETWQualityShapeSource::SavedCollision;
	switch (Source)
	{
		case ETWQualityShapeSource::HullNeedsFit:
			StatusText =
				LOCTEXT("QANeedsFit", "Fit all hulls before running QA. Empty or stale hulls must be resolved or deleted.");
			return;
		case ETWQualityShapeSource::NoElements:
			StatusText = LOCTEXT("QANoElements", "QA requires at least one collision element.");
			return;
		case ETWQualityShapeSource::NoCollision:
			StatusText =
				LOCTEXT("QANoCollision", "This mesh has no collision for QA to check yet. Add a hull and fit it, or use Auto.");
			return;
		case ETWQualityShapeSource::HullShapes:
		case ETWQualityShapeSource::SavedCollision:
			break;
	}
	// The distances are measured on the authoring mesh; a mesh whose extraction failed has none to measure.
	if (!SharedAuthoringMesh.IsValid())
	{
		// The flag may have been set from the source above, but nothing will be measured, so it is
		// cleared again.
		bQualityOfSavedCollision = false;
		StatusText = LOCTEXT("QANoAuthoringMesh", "QA needs the authoring mesh, and it could not be extracted from this Static "
												  "Mesh. Reimport or fix the mesh first.");
		return;
	}

	// A new token keeps a cancellation of an earlier job from stopping this one.
	JobCancelToken = FTWCancellationToken();
	// Together with JobStrokeSerial this notes the state at launch, so the result can be told
	// apart from later edits.
	JobEditRevision = EditRevision;
	JobProgress.Reset();
	bJobIsQuality = true;
	bJobIsLiveFit = false;
	bJobRunning = true;
	StatusText = LOCTEXT("MeasuringQA", "Measuring sampled collision distances, overlap and cost...");
	JobStrokeSerial = StrokeSerial;

	FTWQualityJobInput Input;
	Input.SharedAuthoringMesh = SharedAuthoringMesh;
	Input.Shapes = MoveTemp(Shapes);
	Input.CancelToken = JobCancelToken;
	Input.WalkableSlopeDegrees = HullDetails ? HullDetails->WalkableSlope : TW::DefaultWalkableSlopeDegrees;
	JobTask = UE::Tasks::Launch(
		UE_SOURCE_LOCATION,
		[Input = MoveTemp(Input)]() mutable
		{
			FTWEditorJobResult Job;
			FTWQualitySettings Settings;
			Settings.SamplesPerShape = QualitySamplesPerShape;
			Settings.WalkableSlopeDegrees = Input.WalkableSlopeDegrees;
			Settings.OverlapMargin = QualityOverlapMargin;
			Settings.bFindOverlapPairs = true;
			Settings.bMeasureCollisionToMesh = true;
			const FTWCancellationToken Token = Input.CancelToken;
			Settings.ShouldCancel = [Token]() { return Token.ShouldStop(); };
			Job.Quality = TW::ComputeQualityMetrics(*Input.SharedAuthoringMesh, Input.Shapes, Settings);
			// Walkable faces are built only after a complete measurement; a cancelled or failed
			// one returns without them.
			if (!Job.Quality.bCancelled && Job.Quality.Error.IsEmpty())
			{
				Job.WalkableFaces = TW::BuildWalkableFacesMesh(Input.Shapes, Input.WalkableSlopeDegrees, Input.CancelToken);
			}
			// Moved last, since both computations above read the shapes.
			Job.Result.Shapes = MoveTemp(Input.Shapes);
			return Job;
		},
		UE::Tasks::ETaskPriority::BackgroundNormal);
}

namespace TW
{
// Hulls take precedence: once the data has any, the saved collision is not looked at, even if the
// hulls yield no shapes. Only without hulls can the result be SavedCollision or NoCollision.
ETWQualityShapeSource CollectShapesForQuality(UStaticMesh* Mesh, const UTWAuthoringData* AuthoringData,
											  const TMap<FGuid, TArray<FTWShape>>& PreviewShapes, TArray<FTWShape>& OutShapes)
{
	OutShapes.Reset();
	if (AuthoringData && !AuthoringData->Hulls.IsEmpty())
	{
		if (!GatherHullShapes(AuthoringData->Hulls, PreviewShapes, OutShapes))
		{
			return ETWQualityShapeSource::HullNeedsFit;
		}
		return OutShapes.IsEmpty() ? ETWQualityShapeSource::NoElements : ETWQualityShapeSource::HullShapes;
	}
	if (!Mesh)
	{
		return ETWQualityShapeSource::NoCollision;
	}
	// The body setup can still be held by an asynchronous mesh build, so its release is awaited
	// before it is read.
	Mesh->WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::BodySetup);
	const UBodySetup* BodySetup = Mesh->GetBodySetup();
	if (!BodySetup)
	{
		return ETWQualityShapeSource::NoCollision;
	}
	// A body setup without convertible elements counts the same as having no collision.
	return AppendShapesFromAggregateGeom(BodySetup->AggGeom, OutShapes) > 0 ? ETWQualityShapeSource::SavedCollision
																			: ETWQualityShapeSource::NoCollision;
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
