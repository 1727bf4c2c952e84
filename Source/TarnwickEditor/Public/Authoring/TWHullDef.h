// FTWHullDef: one painted hull of a mesh: identity, display, what it becomes, its painted source triangles with brush
// weights and position samples, its fit and decomposition settings, collision flags, mirror link and stale state.
// Invariants kept by the editing operations: Triangles sorted ascending and unique; every key of PaintWeights is in
// Triangles; ImportedShapes empty whenever Triangles is not; MirrorAxis None exactly when MirrorOf is zero;
// MirrorUnmatchedCount zero unless the hull is a mirror. Copies are independent values (the Id is copied, not renewed).
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"
#include "Authoring/TWHullTypes.h"
#include "Authoring/TWShape.h"
#include "Authoring/TWTriangleSample.h"
#include "Containers/ArrayView.h"
#include "Containers/Map.h"
#include "Engine/EngineTypes.h"
#include "Math/Color.h"
#include "Misc/Guid.h"
#include "UObject/ObjectMacros.h"
#include "TWHullDef.generated.h"

struct FTWMesh;

// What a hull is generated from. Not reflected.
enum class ETWHullContent : uint8
{
	Empty = 0,
	Painted = 1,
	Imported = 2,
};

USTRUCT()
struct TARNWICKEDITOR_API FTWHullDef
{
	GENERATED_BODY()

	// Draws a fresh Id every time, also when the engine constructs a hull before loading saved data into it.
	FTWHullDef();

	UPROPERTY(VisibleAnywhere, AdvancedDisplay, Category = "Hull",
			  meta = (ToolTip = "Internal identity; links, previews and baked elements refer to it. Advanced so it stays out of "
								"the way, and hidden by the Static Mesh editor."))
	FGuid Id;

	// Display name; editors give new hulls numbered names.
	UPROPERTY(EditAnywhere, Category = "Hull")
	FName Name = TEXT("Hull");

	// Display colour of the hull and its preview.
	UPROPERTY(EditAnywhere, Category = "Hull")
	FLinearColor Color = FLinearColor(0.25f, 0.6f, 0.45f, 1.0f);

	// What the hull becomes.
	UPROPERTY(EditAnywhere, Category = "Hull")
	ETWHullType Type = ETWHullType::Convex;

	// Stable source triangle IDs, sorted and unique.
	UPROPERTY()
	TArray<int32> Triangles;

	// Brush weights below 0.5 are retained so soft strokes can accumulate.
	UPROPERTY()
	TMap<int32, float> PaintWeights;

	UPROPERTY(EditAnywhere, Category = "Fit")
	FTWFitSettings Fit;

	UPROPERTY(EditAnywhere, Category = "Decomposition")
	FTWDecompositionSettings Decomposition;

	// Copied to every element the hull produces.
	UPROPERTY(EditAnywhere, Category = "Collision")
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	// Copied to every element the hull produces.
	UPROPERTY(EditAnywhere, Category = "Collision")
	bool bContributeToMass = true;

	// A locked hull takes no paint.
	UPROPERTY(EditAnywhere, Category = "Hull")
	bool bLocked = false;

	// The hull and its preview are hidden in the viewports.
	UPROPERTY(EditAnywhere, Category = "Hull")
	bool bHidden = false;

	// Bone that the hull belongs to, on skeletal assets.
	UPROPERTY(EditAnywhere, Category = "Hull")
	FName BoneName;

	// Stable GUID link survives hull reordering/deletion.
	UPROPERTY()
	FGuid MirrorOf;

	// Reflection plane of the MirrorOf link. None when the hull is not a mirror.
	UPROPERTY()
	ETWMirrorAxis MirrorAxis = ETWMirrorAxis::None;

	// Source triangles of the last mirror derivation without a mirrored counterpart on the mesh; not a generation input.
	UPROPERTY()
	int32 MirrorUnmatchedCount = 0;

	// Some painted triangles could not be remapped to the current source mesh. Stale hulls are neither fitted nor baked.
	UPROPERTY(VisibleAnywhere, Category = "Source")
	bool bStale = false;

	// How many painted triangles the last remap could not place.
	UPROPERTY(VisibleAnywhere, Category = "Source")
	int32 UnmappedTriangleCount = 0;

	// Geometric record of the painted triangles.
	UPROPERTY()
	TArray<FTWTriangleSample> PaintSamples;

	// Paint is retained here when a small portion cannot be mapped after reimport.
	UPROPERTY()
	TArray<FTWTriangleSample> UnmappedPaintSamples;

	// Imported geometry (for example UCX) used as it is; kept only on hulls without painted triangles.
	UPROPERTY()
	TArray<FTWShape> ImportedShapes;

	// Painted when Triangles is not empty, else Imported when ImportedShapes is not empty, else Empty.
	ETWHullContent GetContentKind() const;

	// The reduced copy handed to background jobs: Id, Name, Color, Type, Triangles, Fit, Decomposition, CollisionEnabled,
	// bContributeToMass, bStale and ImportedShapes; everything else at its default.
	FTWHullDef MakeWorkingCopy() const;

	// Rebuilds the paint from the ids that the sample map knows (ids it lacks are dropped): Triangles sorted unique, one
	// sample and weight 1.0 per id; clears UnmappedPaintSamples, UnmappedTriangleCount and bStale.
	void AssignPaint(const TMap<int32, FTWTriangleSample>& SampleMap, TArrayView<const int32> SourceTriangleIds);
	// Empties Triangles, PaintWeights, PaintSamples and UnmappedPaintSamples and clears the stale state; the rest stays.
	void ClearPaint();
	// AssignPaint with the sample map of Mesh.
	void SetPaintedTriangles(const FTWMesh& Mesh, TArrayView<const int32> SourceTriangleIds);

	// Equal stale state, unmapped count, triangles, samples, unmapped samples and weights.
	bool HasSamePaintState(const FTWHullDef& Other) const;

	// Stamps the hull's Id, Name, CollisionEnabled and bContributeToMass onto every shape; geometry stays.
	void ApplyIdentityToShapes(TArray<FTWShape>& Shapes) const;
};

namespace TW
{
// The palette colour of the hull with the given index (negative counts as 0): golden-angle hues, alternating value.
TARNWICKEDITOR_API FLinearColor GetHullColor(int32 HullIndex);

// Sorts Ids ascending and drops repeats, as a hull's Triangles are kept. Linear in the count when the ids span a range
// not much longer than it (dense triangle ids), a comparison sort otherwise.
TARNWICKEDITOR_API void SortUniqueTriangleIds(TArray<int32>& Ids);
} // namespace TW
