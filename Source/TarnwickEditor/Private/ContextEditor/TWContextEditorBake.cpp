// Bake of the selected region into the assets, and the previews of the collision the assets already store.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "AssetToolsModule.h"
#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Authoring/TWPhysicsAssetAuthoringData.h"
#include "Chaos/Box.h"
#include "Chaos/Capsule.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "Chaos/Sphere.h"
#include "ContextEditor/STWContextViewport.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Engine/SkeletalMesh.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "ScopedTransaction.h"
#include "Jobs/TWSkeletalCollisionLibrary.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

// Turns fitted preview shapes into collision stored on the edited asset and, in the other
// direction, rebuilds preview geometry from collision the asset already holds. BakeSelected takes
// the shapes that a fit or a generation left in PreviewShapes and writes them to a Physics Asset
// body for a skeletal mesh, or to a piece for a Geometry Collection. BuildBakedPreviews fills
// PreviewGeometry alone, so seeing stored collision does not by itself make a region ready to
// bake. Both must run on the game thread, and both treat a region id as a bone index or a
// transform index, depending on the asset.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

namespace
{
// Keeps the elements of one list whose name is unique in the list and that a link of Bone names with a type of Kinds.
template <typename ElemType>
void KeepLinkedBakedElements(TArray<ElemType>& Elems, FName Bone, TArrayView<const FTWBoneElementLink> Links,
							 std::initializer_list<ETWHullType> Kinds)
{
	// Names are counted before anything is removed, because a link refers to an element by name
	// alone and cannot tell two namesakes apart. With two elements named A and one named B, both A
	// elements go even if a link names A, and B stays if a link fits it.
	TMap<FName, int32> NameCounts;
	for (const ElemType& Elem : Elems)
	{
		++NameCounts.FindOrAdd(Elem.GetName());
	}
	Elems.RemoveAll(
		[&](const ElemType& Elem)
		{
			if (NameCounts.FindRef(Elem.GetName()) != 1)
			{
				return true;
			}
			// One link must match on all three points, bone, name and type. A right name with
			// another type does not keep the element.
			for (const FTWBoneElementLink& Link : Links)
			{
				if (Link.BoneName == Bone && Link.ElementName == Elem.GetName())
				{
					for (const ETWHullType Kind : Kinds)
					{
						if (Link.Type == Kind)
						{
							return false;
						}
					}
				}
			}
			return true;
		});
}

// The capsule's axis (X1 to X2) as the local Z of a shape centred on the segment.
FTWShape MakeBakedCapsuleShape(const Chaos::FCapsule& Capsule)
{
	FTWShape Shape;
	Shape.Type = ETWHullType::Capsule;
	Shape.Radius = Capsule.GetRadius();
	Shape.Length = Capsule.GetHeight();
	// GetSafeNormal gives a zero vector when both ends coincide. The rotation then falls back to
	// identity and the centre to X1, instead of a rotation being sought towards a vector without
	// direction.
	const FVector Axis = (Capsule.GetX2() - Capsule.GetX1()).GetSafeNormal();
	const FQuat Rotation = Axis.IsZero() ? FQuat::Identity : FQuat::FindBetweenNormals(FVector::UpVector, Axis);
	// Half the segment length from X1 along the axis is the midpoint. With X1 at (0,0,0) and X2 at
	// (0,0,10), Length is 10, without the round caps, and the centre lands at (0,0,5).
	Shape.Transform = FTransform(Rotation, Capsule.GetX1() + Axis * (0.5 * Shape.Length));
	return Shape;
}
} // namespace

// Returns true only after the collision write succeeded. Each refusal or failure leaves its reason
// in StatusText and returns false.
bool FTWContextEditorToolkit::BakeSelected()
{
	check(IsInGameThread());
	const FTWHullDef* Hull = GetSelectedHull();
	const FTWContextRegion* Region = GetSelectedRegion();
	// This points into the PreviewShapes map, so nothing may add to or remove from the map until
	// the shapes are written.
	const TArray<FTWShape>* Shapes = PreviewShapes.Find(SelectedRegionId);
	if (!Shapes || !Hull || !Region || bJobRunning)
	{
		StatusText = LOCTEXT("FitBeforeBake", "Fit the selected region before baking.");
		return false;
	}
	if (Hull->bLocked)
	{
		StatusText = LOCTEXT("LockedBeforeBake", "This bone or piece is locked. Unlock it before baking.");
		return false;
	}
	const bool bReplaceAll = HullDetails && HullDetails->bReplaceAllCollision;
	FText Suffix;
	FString Error;
	if (USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset))
	{
		// Without a target, a new Physics Asset is created beside the mesh: a package /Game/Hero
		// gives /Game/Hero_TWPhysics, or a numbered name if that one is taken. This happens before
		// the transaction below opens. If the body write then fails, the new asset remains the
		// target and the next bake uses it.
		if (!TargetPhysicsAsset)
		{
			FString PackageName, AssetName;
			FAssetToolsModule::GetModule().Get().CreateUniqueAssetName(Mesh->GetOutermost()->GetName(), TEXT("_TWPhysics"),
																	   PackageName, AssetName);
			UPhysicsAsset* Created = UTWSkeletalCollisionLibrary::CreatePhysicsAsset(Mesh, PackageName, Error);
			if (!Created)
			{
				StatusText = FText::FromString(Error);
				return false;
			}
			// The toolkit and the draft must both learn of the new asset, so that they agree on
			// the target.
			TargetPhysicsAsset = Created;
			DraftData->PhysicsTarget = Created;
		}
		FTWBoneBodyUpdate Body;
		// For a skeletal mesh the region id is the bone's index in the reference skeleton, while
		// the body update is addressed by bone name.
		Body.BoneName = Mesh->GetRefSkeleton().GetBoneName(SelectedRegionId);
		Body.Shapes = *Shapes;
		// The hull and the fingerprint of the region's mesh travel with the shapes, so one service
		// call receives the collision together with the settings and source it came from.
		Body.Hulls.Add(*Hull);
		Body.SourceFingerprint = TW::MakeMeshFingerprint(Region->Mesh);
		// Without character settings, both options count as on.
		const bool bCreateConstraints = !CharacterSettings || CharacterSettings->bCreateConstraints;
		const bool bAssignToMesh = !CharacterSettings || CharacterSettings->bAssignToMesh;
		int32 Replaced = 0;
		// One undo step for the bodies, the joints and the stored authoring, so a bake over hand-tuned bodies can be
		// taken back.
		FScopedTransaction Transaction(LOCTEXT("BakeBoneTransaction", "Bake Bone Collision"));
		if (!FTWSkeletalCollisionService::WriteBoneBodies(Mesh, TargetPhysicsAsset, {Body}, bCreateConstraints, bAssignToMesh,
														  Error, {}, bReplaceAll, Replaced, true, {}, -1.0f))
		{
			StatusText = FText::FromString(Error);
			return false;
		}
		if (bReplaceAll)
		{
			// The plural form follows the count: 1 gives "Replaced 1 other element on the body.",
			// 3 gives "Replaced 3 other elements on the body."
			Suffix = FText::Format(
				LOCTEXT("BakeReplacedBody", " Replaced {0} other {0}|plural(one=element,other=elements) on the body."), Replaced);
		}
	}
	else if (UGeometryCollection* Collection = Cast<UGeometryCollection>(EditedAsset))
	{
		// The transaction spans the collision write and the authoring data below, so that one undo
		// takes back both.
		FScopedTransaction Transaction(LOCTEXT("BakePieceTransaction", "Bake Piece Collision and Paint"));
		TArray<FString> Warnings;
		if (!TW::WriteCollectionPieceCollision(Collection, {{SelectedRegionId, *Shapes}}, Error, Warnings, bReplaceAll))
		{
			StatusText = FText::FromString(Error);
			return false;
		}
		if (bReplaceAll)
		{
			Suffix = LOCTEXT("BakeReplacedPiece", " Replaced the other collision on the piece.");
		}
		// A collection without authoring data gets its object here, and later bakes find and reuse
		// it. RF_Transactional lets the undo system record the object.
		UAssetUserData* Found = Collection->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass());
		UTWCollectionAuthoringData* Authoring = Cast<UTWCollectionAuthoringData>(Found);
		if (!Found)
		{
			Authoring = NewObject<UTWCollectionAuthoringData>(Collection, NAME_None, RF_Transactional);
			Collection->AddAssetUserData(Authoring);
		}
		if (Authoring)
		{
			// Modify has to come before the maps change, since it records the state that undo
			// returns to.
			Authoring->Modify();
			const TManagedArray<FGuid>* Ids = Collection->GetGeometryCollection()->FindAttribute<FGuid>(
				TW::PieceIdAttribute, FGeometryCollection::TransformGroup);
			// Hull and fingerprint are keyed by the piece's GUID, not its transform index. If the
			// id attribute is absent or too short for this index, the maps stay as they are and
			// the bake still counts as done.
			if (Ids && SelectedRegionId >= 0 && SelectedRegionId < Ids->Num())
			{
				const FGuid PieceId = (*Ids)[SelectedRegionId];
				Authoring->PieceHulls.Add(PieceId, *Hull);
				Authoring->SourceFingerprints.Add(PieceId, TW::MakeMeshFingerprint(Region->Mesh));
			}
		}
	}
	StatusText = Cast<USkeletalMesh>(EditedAsset)
					 ? FText::Format(LOCTEXT("BakedSelected", "Baked selected collision. Save the edited asset and Physics "
															  "Asset to retain the result.{0}"),
									 Suffix)
					 : FText::Format(LOCTEXT("BakedSelectedPiece",
											 "Baked selected collision. Save the Geometry Collection to retain the result.{0}"),
									 Suffix);
	if (Viewport)
	{
		Viewport->RefreshPreview();
	}
	return true;
}

void FTWContextEditorToolkit::BuildBakedPreviews()
{
	check(IsInGameThread());
	// The map is cleared first, so each early return below leaves no baked preview rather than
	// those of an earlier state. Geometry from a fit goes too, while its PreviewShapes entry
	// stays.
	PreviewGeometry.Empty();
	if (const USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset))
	{
		const UTWPhysicsAssetAuthoringData* Authoring =
			TargetPhysicsAsset ? FTWSkeletalCollisionService::LoadPhysicsAuthoring(TargetPhysicsAsset) : nullptr;
		// Authoring is null whenever there is no target, so passing this test also proves
		// TargetPhysicsAsset is set for the loop below. Authoring of schema version 4 or higher
		// yields no preview here.
		if (!Authoring || Authoring->SchemaVersion >= 4)
		{
			return;
		}
		const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
		for (const TPair<int32, FTWContextRegion>& Entry : Regions)
		{
			// An index outside the skeleton becomes NAME_None, then INDEX_NONE, then a null Setup,
			// and so the region is skipped below.
			const FName Bone = Skeleton.IsValidIndex(Entry.Key) ? Skeleton.GetBoneName(Entry.Key) : FName(NAME_None);
			const int32 BodyIndex = Bone.IsNone() ? INDEX_NONE : TargetPhysicsAsset->FindBodyIndex(Bone);
			const USkeletalBodySetup* Setup =
				BodyIndex != INDEX_NONE ? TargetPhysicsAsset->SkeletalBodySetups[BodyIndex].Get() : nullptr;
			if (!Setup)
			{
				continue;
			}
			// A copy is needed because the filtering removes elements, and the asset's own body
			// must stay unchanged.
			FKAggregateGeom Geometry = Setup->AggGeom;
			const TArrayView<const FTWBoneElementLink> Links = Authoring->BoneLinks;
			KeepLinkedBakedElements(Geometry.BoxElems, Bone, Links, {ETWHullType::Box});
			KeepLinkedBakedElements(Geometry.SphereElems, Bone, Links, {ETWHullType::Sphere});
			KeepLinkedBakedElements(Geometry.SphylElems, Bone, Links, {ETWHullType::Capsule});
			// Three hull types are accepted because links of each of them can name an element in
			// the convex list.
			KeepLinkedBakedElements(Geometry.ConvexElems, Bone, Links,
									{ETWHullType::Convex, ETWHullType::Cylinder, ETWHullType::AutoDecompose});
			// These lists are not checked against the links, so they are emptied rather than shown
			// as baked.
			Geometry.TaperedCapsuleElems.Empty();
			Geometry.LevelSetElems.Empty();
			Geometry.SkinnedLevelSetElems.Empty();
			// The entry is added even when the filter left no elements, unlike the collection
			// branch, which skips a piece without shapes.
			PreviewGeometry.Add(Entry.Key, MoveTemp(Geometry));
		}
		return;
	}

	const UGeometryCollection* Collection = Cast<UGeometryCollection>(EditedAsset);
	const TSharedPtr<FGeometryCollection> Data = Collection ? Collection->GetGeometryCollection() : nullptr;
	if (!Data)
	{
		return;
	}
	const FName Transforms = FGeometryCollection::TransformGroup;
	const FName Convexes = FGeometryCollection::ConvexGroup;
	const TManagedArray<FGuid>* Ids = Data->FindAttribute<FGuid>(TW::PieceIdAttribute, Transforms);
	const TManagedArray<FGuid>* Owners = Data->FindAttribute<FGuid>(TW::HullOwnerAttribute, Convexes);
	const TManagedArray<Chaos::FConvexPtr>* Hulls =
		Data->FindAttribute<Chaos::FConvexPtr>(FGeometryCollection::ConvexHullAttribute, Convexes);
	const TManagedArray<TSet<int32>>* HullsOf =
		Data->FindAttribute<TSet<int32>>(FGeometryCollection::TransformToConvexIndicesAttribute, Transforms);
	if (!Ids || !Owners || !Hulls || !HullsOf)
	{
		return;
	}
	// These three attributes are optional. Without the generated or external one, a piece still
	// shows its own convex hulls but no spheres, capsules or boxes.
	const auto* Original = Data->FindAttribute<Chaos::FImplicitObjectPtr>(TW::OriginalExternalCollisionAttribute, Transforms);
	const auto* Generated = Data->FindAttribute<Chaos::FImplicitObjectPtr>(TW::GeneratedExternalCollisionAttribute, Transforms);
	const auto* External =
		Data->FindAttribute<Chaos::FImplicitObjectPtr>(FGeometryCollection::ExternalCollisionsAttribute, Transforms);
	for (const TPair<int32, FTWContextRegion>& Entry : Regions)
	{
		const int32 T = Entry.Key;
		// The validity test matters for ownership: an unset GUID would compare equal to the unset
		// owner of a hull, and the piece would claim hulls that are not its own.
		if (T < 0 || T >= Ids->Num() || T >= HullsOf->Num() || !(*Ids)[T].IsValid())
		{
			continue;
		}
		const FGuid PieceId = (*Ids)[T];
		TArray<FTWShape> Shapes;
		// Skip is the number of leading union children that do not belong to this piece's bake:
		// one for an original external collision, plus one for each hull with another owner. With
		// an original and two hulls, one of them foreign, Skip is 1 + 1 = 2 and reading starts at
		// child 2. This relies on the union holding those children first.
		int32 Skip = Original && T < Original->Num() && (*Original)[T] ? 1 : 0;
		for (const int32 C : (*HullsOf)[T])
		{
			if (C < 0 || C >= Hulls->Num() || C >= Owners->Num() || !(*Hulls)[C])
			{
				continue;
			}
			if ((*Owners)[C] != PieceId)
			{
				++Skip;
				continue;
			}
			FTWShape& Shape = Shapes.AddDefaulted_GetRef();
			Shape.Type = ETWHullType::Convex;
			for (const Chaos::FVec3f& Vertex : (*Hulls)[C]->GetVertices())
			{
				Shape.Vertices.Add(FVector(Vertex));
			}
		}
		// The external collision is read only if it is the very object recorded as generated,
		// compared by pointer. If something else has since taken its place, Ours does not match
		// and no children are read.
		const Chaos::FImplicitObject* Ours =
			Generated && External && T < Generated->Num() && T < External->Num() ? (*Generated)[T].GetReference() : nullptr;
		const Chaos::FImplicitObjectUnion* Union =
			Ours && (*External)[T].GetReference() == Ours ? Ours->GetObject<Chaos::FImplicitObjectUnion>() : nullptr;
		// The empty array gives the reference something to bind to when there is no union, and the
		// loop then runs zero times.
		const TArray<Chaos::FImplicitObjectPtr> NoChildren;
		const TArray<Chaos::FImplicitObjectPtr>& Children = Union ? Union->GetObjects() : NoChildren;
		// Children that are not a sphere, a capsule or a placed box are passed over. The piece's
		// own convex hulls were already gathered from the hull attribute above.
		for (int32 Child = Skip; Child < Children.Num(); ++Child)
		{
			const Chaos::FImplicitObject* Object = Children[Child].GetReference();
			if (const Chaos::FSphere* Sphere = Object->GetObject<Chaos::FSphere>())
			{
				FTWShape& Shape = Shapes.AddDefaulted_GetRef();
				Shape.Type = ETWHullType::Sphere;
				Shape.Radius = Sphere->GetRadius();
				Shape.Transform = FTransform(Sphere->GetCenter());
			}
			else if (const Chaos::FCapsule* Capsule = Object->GetObject<Chaos::FCapsule>())
			{
				Shapes.Add(MakeBakedCapsuleShape(*Capsule));
			}
			else if (const Chaos::FImplicitObjectTransformed* Placed = Object->GetObject<Chaos::FImplicitObjectTransformed>())
			{
				// The write's boxes: a box about its own origin, placed by the transform.
				const Chaos::FImplicitBox3* Box =
					Placed->GetTransformedObject() ? Placed->GetTransformedObject()->GetObject<Chaos::FImplicitBox3>() : nullptr;
				if (!Box)
				{
					continue;
				}
				FTWShape& Shape = Shapes.AddDefaulted_GetRef();
				Shape.Type = ETWHullType::Box;
				// Extents is the full size of the box, not half of it. Sending the centre through
				// the transform also handles a box off its origin: centre (0,0,5) with translation
				// (10,0,0) and no rotation gives (10,0,5).
				Shape.Dimensions = Box->Extents();
				Shape.Transform =
					FTransform(Placed->GetTransform().GetRotation(), Placed->GetTransform().TransformPosition(Box->Center()));
			}
		}
		if (Shapes.IsEmpty())
		{
			continue;
		}
		FKAggregateGeom& Geometry = PreviewGeometry.Add(T);
		FString Error;
		// Geometry refers to the map entry itself, so after a failed conversion it is reset to
		// keep a half-converted result from being drawn.
		if (!TW::ConvertShapesToAggregateGeom(Shapes, Geometry, Error))
		{
			Geometry = FKAggregateGeom();
		}
	}
}

#undef LOCTEXT_NAMESPACE
