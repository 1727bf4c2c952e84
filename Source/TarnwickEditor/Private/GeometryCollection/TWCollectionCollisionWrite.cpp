/*
 * Writes generated collision shapes into a Geometry Collection, both as convex hulls in the convex
 * group and as one external collision union per transform. All pieces are checked and converted
 * before any collision attribute changes, so a bad piece cannot leave some pieces written and
 * others not. Piece ids then mark which hulls belong to which piece, letting a later write replace
 * its own hulls and keep the rest. Two further attributes remember the last generated union and
 * the collision that preceded it, so that repeated writes do not nest unions inside each other.
 */
#include "GeometryCollection/TWCollectionCollisionWrite.h"

#include "Chaos/Box.h"
#include "Chaos/Capsule.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "Chaos/Sphere.h"
#include "Core/Bake/TWShapeConversion.h"
#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "PhysicsEngine/AggregateGeom.h"

// These names are the keys of data kept on the collection. Under a changed name the code would
// find no earlier ids, owners or unions and would treat its own hulls as foreign.
const FName TW::PieceIdAttribute(TEXT("TWPieceId"));
const FName TW::HullOwnerAttribute(TEXT("TWHullOwner"));
const FName TW::GeneratedExternalCollisionAttribute(TEXT("TWGeneratedExternalCollision"));
const FName TW::OriginalExternalCollisionAttribute(TEXT("TWOriginalExternalCollision"));

namespace
{
Chaos::FConvexPtr MakeConvex(const TArray<FVector>& Points, const FTransform& Transform)
{
	TArray<Chaos::FVec3f> Vertices;
	for (const FVector& Point : Points)
	{
		// The element's transform is baked into the points, because the convex is stored without
		// one; the points also narrow to float here.
		Vertices.Add(Chaos::FVec3f(Transform.TransformPosition(Point)));
	}
	return Chaos::MakeImplicitObjectPtr<Chaos::FConvex>(MoveTemp(Vertices), 0.0);
}

// A box centred on its own origin, placed by its rotation and centre, so that its sizes read back exactly.
Chaos::FImplicitObjectPtr MakeOrientedBox(const FKBoxElem& Box)
{
	// The element stores full edge lengths: an X of 30 spans -15 to 15.
	const FVector Half(0.5 * Box.X, 0.5 * Box.Y, 0.5 * Box.Z);
	return Chaos::MakeImplicitObjectPtr<Chaos::FImplicitObjectTransformed>(
		Chaos::MakeImplicitObjectPtr<Chaos::FImplicitBox3>(-Half, Half), FTransform(Box.Rotation.Quaternion(), Box.Center));
}
} // namespace

void TW::EnsurePieceIds(FGeometryCollection& Collection)
{
	// AddAttribute returns an attribute that already exists with its values, so valid ids survive
	// repeated calls and only unset ones are filled.
	TManagedArray<FGuid>& Ids = Collection.AddAttribute<FGuid>(PieceIdAttribute, FGeometryCollection::TransformGroup);
	for (int32 Index = 0; Index < Ids.Num(); ++Index)
	{
		if (!Ids[Index].IsValid())
		{
			Ids[Index] = FGuid::NewGuid();
		}
	}
}

bool TW::WriteCollectionPieceCollision(UGeometryCollection* Asset, const TArray<FTWPieceCollisionUpdate>& Pieces,
									   FString& OutError, TArray<FString>& OutWarnings, bool bReplaceAll)
{
	check(IsInGameThread());
	OutError.Reset();
	if (!IsValid(Asset) || !Asset->GetGeometryCollection())
	{
		OutError = TEXT("A valid Geometry Collection is required.");
		return false;
	}
	FGeometryCollection& Collection = *Asset->GetGeometryCollection();
	Asset->Modify();
	const int32 NumTransforms = Collection.NumElements(FGeometryCollection::TransformGroup);
	TArray<FKAggregateGeom> Geoms;
	for (const FTWPieceCollisionUpdate& Piece : Pieces)
	{
		if (Piece.TransformIndex < 0 || Piece.TransformIndex >= NumTransforms)
		{
			OutError = FString::Printf(TEXT("Piece %d is not a transform of the Geometry Collection."), Piece.TransformIndex);
			return false;
		}
		// One geometry is appended per piece, which keeps Geoms parallel to Pieces for the write
		// loop below.
		if (!TW::ConvertShapesToAggregateGeom(Piece.Shapes, Geoms.AddDefaulted_GetRef(), OutError))
		{
			return false;
		}
	}

	// Ids first: every hull recorded below is owned by a real piece id, never by the zero GUID.
	EnsurePieceIds(Collection);
	const FName Transforms = FGeometryCollection::TransformGroup;
	const FName Convexes = FGeometryCollection::ConvexGroup;
	const TManagedArray<FGuid>& Ids = Collection.ModifyAttribute<FGuid>(PieceIdAttribute, Transforms);
	TManagedArray<Chaos::FConvexPtr>& Hulls =
		Collection.AddAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes);
	TManagedArray<FGuid>& Owners = Collection.AddAttribute<FGuid>(HullOwnerAttribute, Convexes);
	TManagedArray<TSet<int32>>& HullsOfTransform =
		Collection.AddAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms);
	TManagedArray<Chaos::FImplicitObjectPtr>& External =
		Collection.AddAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
	TManagedArray<Chaos::FImplicitObjectPtr>& Generated =
		Collection.AddAttribute<Chaos::FImplicitObjectPtr>(GeneratedExternalCollisionAttribute, Transforms);
	TManagedArray<Chaos::FImplicitObjectPtr>& Original =
		Collection.AddAttribute<Chaos::FImplicitObjectPtr>(OriginalExternalCollisionAttribute, Transforms);

	// Hull slots no transform refers to any more are reused before the group grows.
	TArray<bool> bSlotUsed;
	// Has one flag per element of the convex group; TakeSlot relies on the two staying equal in
	// length.
	bSlotUsed.Init(false, Hulls.Num());
	for (int32 T = 0; T < NumTransforms; ++T)
	{
		for (const int32 Hull : HullsOfTransform[T])
		{
			if (bSlotUsed.IsValidIndex(Hull))
			{
				bSlotUsed[Hull] = true;
			}
		}
	}
	const auto TakeSlot = [&]()
	{
		for (int32 Slot = 0; Slot < bSlotUsed.Num(); ++Slot)
		{
			if (!bSlotUsed[Slot])
			{
				bSlotUsed[Slot] = true;
				return Slot;
			}
		}
		// Growing the group resizes Hulls and Owners too. The references to these managed arrays
		// stay usable, but a reference to one of their elements must not be held across this call.
		const int32 Slot = Collection.AddElements(1, Convexes);
		bSlotUsed.Add(true);
		return Slot;
	};

	// Each piece frees its old slots before taking new ones. If 9 slots are all in use and the
	// piece owned 7 and 8, three new hulls go to 7, 8 and the added slot 9.
	for (int32 Index = 0; Index < Pieces.Num(); ++Index)
	{
		const int32 T = Pieces[Index].TransformIndex;
		const FGuid PieceId = Ids[T];
		const FKAggregateGeom& Geom = Geoms[Index];

		// The piece's previous hulls (every hull of the transform with bReplaceAll) go; other pieces' stay.
		TArray<int32> Kept;
		int32 ReplacedOthers = 0;
		for (const int32 Hull : HullsOfTransform[T])
		{
			const bool bValid = Hull >= 0 && Hull < Hulls.Num();
			// Counts for the warning only hulls that exist and carry another owner; empty slots
			// and the piece's own hulls are replaced silently.
			ReplacedOthers += bValid && bReplaceAll && Hulls[Hull] && Owners[Hull] != PieceId;
			// An index outside the group counts as ours, so it drops out of the transform's set
			// without any slot being touched.
			const bool bOurs = !bValid || Owners[Hull] == PieceId || bReplaceAll;
			if (!bOurs)
			{
				Kept.Add(Hull);
			}
			else if (bValid)
			{
				Hulls[Hull] = Chaos::FConvexPtr();
				Owners[Hull] = FGuid();
				bSlotUsed[Hull] = false;
			}
		}
		// Puts the kept hulls into the union by slot number instead of in the set's iteration
		// order.
		Kept.Sort();
		if (ReplacedOthers > 0)
		{
			OutWarnings.Add(FString::Printf(TEXT("Piece %d: replaced %d convex hull(s) that Tarnwick did not generate for it."),
											T, ReplacedOthers));
		}
		TArray<Chaos::FConvexPtr> Own;
		for (const FKConvexElem& Convex : Geom.ConvexElems)
		{
			Own.Add(MakeConvex(Convex.VertexData, Convex.GetTransform()));
		}
		TSet<int32> NewSet(Kept);
		for (const Chaos::FConvexPtr& Hull : Own)
		{
			const int32 Slot = TakeSlot();
			Hulls[Slot] = Hull;
			Owners[Slot] = PieceId;
			NewSet.Add(Slot);
		}
		HullsOfTransform[T] = MoveTemp(NewSet);

		// The external collision: what was there before (unless it is our own last union), the other pieces' hulls,
		// the piece's spheres, capsules and boxes, then its own hulls.
		Chaos::FImplicitObjectPtr& Current = External[T];
		// Comparing pointers tells whether the external collision is still the union written last
		// time. If it is, Original keeps the earlier shape; if something else has been set since,
		// that becomes the new Original. On a first write Generated is null, so existing collision
		// is captured.
		if (Current.GetReference() != Generated[T].GetReference())
		{
			Original[T] = Current;
		}
		if (bReplaceAll)
		{
			// The earlier collision is forgotten for good: a later write without bReplaceAll does
			// not bring it back.
			Original[T] = Chaos::FImplicitObjectPtr();
		}
		TArray<Chaos::FImplicitObjectPtr> Children;
		if (Original[T])
		{
			Children.Add(Original[T]);
		}
		for (const int32 Hull : Kept)
		{
			if (Hulls[Hull])
			{
				// The union shares the hull object with the convex group by reference count
				// instead of copying it.
				Children.Add(Chaos::FImplicitObjectPtr(Hulls[Hull].GetReference()));
			}
		}
		for (const FKSphereElem& Sphere : Geom.SphereElems)
		{
			Children.Add(Chaos::MakeImplicitObjectPtr<Chaos::FSphere>(Sphere.Center, Sphere.Radius));
		}
		for (const FKSphylElem& Sphyl : Geom.SphylElems)
		{
			// Length measures the segment between the cap centres: an unrotated capsule of length
			// 40 and radius 10 at the origin has ends at Z -20 and 20 and is 60 tall.
			const FVector Axis = Sphyl.Rotation.Quaternion().GetAxisZ() * (0.5 * Sphyl.Length);
			Children.Add(Chaos::MakeImplicitObjectPtr<Chaos::FCapsule>(Sphyl.Center - Axis, Sphyl.Center + Axis, Sphyl.Radius));
		}
		for (const FKBoxElem& Box : Geom.BoxElems)
		{
			Children.Add(MakeOrientedBox(Box));
		}
		for (const Chaos::FConvexPtr& Hull : Own)
		{
			Children.Add(Chaos::FImplicitObjectPtr(Hull.GetReference()));
		}
		Generated[T] = Chaos::MakeImplicitObjectPtr<Chaos::FImplicitObjectUnion>(MoveTemp(Children));
		// Both attributes must hold the same object, or the next write would take this union for
		// foreign collision and nest it.
		Current = Generated[T];
	}
	// Follows the loop so that the asset is invalidated once, with every piece in its final state.
	Asset->InvalidateCollection();
	Asset->MarkPackageDirty();
	return true;
}
