// The regions of the context editor: building them from the edited asset, the status line and the reload after a
// change of LOD or twist bones.
#include "ContextEditor/TWContextEditorToolkit.h"

#include "Authoring/TWCollectionAuthoringData.h"
#include "Authoring/TWMeshFingerprint.h"
#include "Authoring/TWTriangleSampleTable.h"
#include "ContextEditor/STWContextViewport.h"
#include "Core/Mesh/TWCollectionPiece.h"
#include "Core/Queries/TWTriangleTree.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWContextSettings.h"
#include "Editor/TWHullDetails.h"
#include "Engine/SkeletalMesh.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GeometryCollection/GeometryCollection.h"
#include "GeometryCollection/GeometryCollectionObject.h"
#include "GeometryCollection/TWCollectionCollisionWrite.h"
#include "IDetailsView.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Settings/TWSettings.h"
#include "Editing/TWContextEditorLogic.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Widgets/Notifications/SNotificationList.h"

#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

// Regions are rebuilt from the asset in two stages: a skeletal or collection builder fills the
// regions, draft hulls and tree items, then BuildRegions links the tree, prepares the ray and
// sample data and restores a selection. Hulls already in the draft survive a rebuild; missing ones
// start from defaults or from stored data, and are marked stale when the stored fingerprint
// differs from the mesh. A change of LOD or twist bones empties the draft first, so every hull is
// made anew.
#define LOCTEXT_NAMESPACE "TarnwickContextEditor"

// Takes the vertex limit and backend from the project settings. The caller still has to paint the
// hull and, for bones, set the bone name.
FTWHullDef FTWContextEditorToolkit::MakeDefaultHull(FName Name, ETWHullType Type) const
{
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	FTWHullDef Hull;
	Hull.Name = Name;
	Hull.Type = Type;
	Hull.Fit.MaxVertices = Settings->MaxHullVertices;
	Hull.Decomposition.BackendName = Settings->DefaultBackend;
	return Hull;
}

// Everything keyed by region id is cleared before the builder runs, so a failed build leaves no
// regions or tree items behind. The draft's hulls are not cleared here.
void FTWContextEditorToolkit::BuildRegions()
{
	check(IsInGameThread());
	// The outline and the neighbour tables were made from the old meshes, and the same id may now
	// stand for a different mesh.
	PaintOutline.Reset();
	RegionNeighbors.Empty();
	Regions.Empty();
	TreeItemsById.Empty();
	RootTreeItems.Empty();
	OrphanedRegionCount = 0;
	TArray<int32> ParentIds;
	// An asset that is neither skeletal nor a collection counts as not built.
	const bool bBuilt = IsSkeletal() ? BuildSkeletalRegions(ParentIds) : IsCollection() && BuildPieceRegions(ParentIds);
	if (!bBuilt)
	{
		return;
	}

	// Builders add one parent per bone or transform in index order, so the position in ParentIds
	// is the item's own id.
	for (int32 Id = 0; Id < ParentIds.Num(); ++Id)
	{
		const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(Id);
		if (!Item)
		{
			continue;
		}
		// An item with no parent, or whose parent has no item, becomes a root instead of vanishing
		// from the tree.
		const TSharedPtr<FTWContextTreeItem>* Parent = ParentIds[Id] != INDEX_NONE ? TreeItemsById.Find(ParentIds[Id]) : nullptr;
		if (Parent)
		{
			(*Parent)->Children.Add(*Item);
		}
		else
		{
			RootTreeItems.Add(*Item);
		}
	}
	for (TPair<int32, FTWContextRegion>& Entry : Regions)
	{
		// Built once the meshes have reached their final place in the map, since both the tree and
		// the sample table are made from them.
		Entry.Value.Tree = MakeShared<FTWTriangleTree>();
		Entry.Value.SampleTable = MakeShared<const FTWTriangleSampleTable>(Entry.Value.Mesh);
		FString Error;
		if (!Entry.Value.Tree->Build(Entry.Value.Mesh, Error))
		{
			StatusText = FText::FromString(Error);
		}
	}
	if (!Regions.Contains(SelectedRegionId))
	{
		SelectedRegionId = INDEX_NONE;
		for (const TPair<int32, FTWContextRegion>& Entry : Regions)
		{
			// Falls back to the lowest region id whatever the map order: ids 7, 3, 12 give 7, then
			// 3, then 3.
			SelectedRegionId = SelectedRegionId == INDEX_NONE ? Entry.Key : FMath::Min(SelectedRegionId, Entry.Key);
		}
	}
	BuildBakedPreviews();
	RefreshTree();
	if (const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(SelectedRegionId))
	{
		// Called directly so the selected region's settings and status are loaded even though the
		// id itself may not have changed.
		OnRegionSelectionChanged(*Item, ESelectInfo::Direct);
	}
	if (Viewport)
	{
		Viewport->RefreshPreview();
	}
}

// Makes a tree item for every bone but a region only for bones the extraction returned. Returns
// false with the error in the status text if extraction fails.
bool FTWContextEditorToolkit::BuildSkeletalRegions(TArray<int32>& OutParentIds)
{
	USkeletalMesh* Mesh = Cast<USkeletalMesh>(EditedAsset);
	// The values used for this build are remembered so NeedsRegionRebuild can compare them with
	// the current settings. A negative LOD builds LOD 0.
	BuiltLOD = CharacterSettings ? FMath::Max(CharacterSettings->LOD, 0) : 0;
	bBuiltSeparateTwistBones = CharacterSettings && CharacterSettings->bSeparateTwistBones;
	FTWImportedSkeletalMesh Records;
	FString Error;
	if (!FTWSkeletalCollisionService::ExtractImportedMesh(Mesh, Records, Error, BuiltLOD, bBuiltSeparateTwistBones))
	{
		StatusText = FText::FromString(Error);
		RefreshTree();
		return false;
	}
	TMap<int32, TArray<int32>> DefaultTriangles;
	for (const FTWCharacterRegion& Record : Records)
	{
		// Copied before the stored paint is applied to the records below, so DefaultTriangles
		// keeps the bone's extracted triangles.
		DefaultTriangles.Add(Record.BoneIndex, Record.Mesh.SourceTriangleIds);
	}
	FTWSkeletalCollisionService::ApplyStoredPaintToRegions(TargetPhysicsAsset, Records);

	const FReferenceSkeleton& Skeleton = Mesh->GetRefSkeleton();
	// Bones without triangles are listed as well, because they may be the parents that hold other
	// bones in the tree.
	for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
	{
		TSharedPtr<FTWContextTreeItem> Item = MakeShared<FTWContextTreeItem>();
		Item->Id = Bone;
		Item->Name = Skeleton.GetBoneName(Bone);
		TreeItemsById.Add(Bone, Item);
		OutParentIds.Add(Skeleton.GetParentIndex(Bone));
	}

	const UTWPhysicsAssetAuthoringData* Stored = FTWSkeletalCollisionService::LoadPhysicsAuthoring(TargetPhysicsAsset);
	for (FTWCharacterRegion& Record : Records)
	{
		FTWContextRegion& Region = Regions.Add(Record.BoneIndex);
		Region.Mesh = MoveTemp(Record.Mesh);
		Region.Transform = Record.Transform;
		Region.DefaultTriangles = DefaultTriangles.FindRef(Record.BoneIndex);
		// A hull already in the draft is kept, so unsaved edits survive while the region's mesh
		// and transform are replaced.
		if (DraftData->Hulls.Contains(Record.BoneIndex))
		{
			continue;
		}
		// Bone index 0 starts as a convex hull, the others as capsules.
		FTWHullDef Hull = MakeDefaultHull(FName(*FString::Printf(TEXT("Paint_%s"), *Record.BoneName.ToString())),
										  Record.BoneIndex == 0 ? ETWHullType::Convex : ETWHullType::Capsule);
		Hull.BoneName = Record.BoneName;
		Hull.SetPaintedTriangles(Region.Mesh, Region.Mesh.SourceTriangleIds);
		if (Stored)
		{
			if (const FTWHullDef* Saved = Stored->Hulls.FindByPredicate([&](const FTWHullDef& Candidate)
																		{ return Candidate.BoneName == Record.BoneName; }))
			{
				// A saved hull replaces the whole default, including the paint just set.
				Hull = *Saved;
			}
			const FTWMeshFingerprint* Fingerprint = Stored->SourceFingerprints.Find(Record.BoneName);
			// A differing fingerprint means the mesh has changed since the data was stored. The
			// paint is kept but marked stale, which stops strokes and selection changes.
			if (Fingerprint && !(*Fingerprint == TW::MakeMeshFingerprint(Region.Mesh)))
			{
				Hull.bStale = true;
			}
		}
		DraftData->Hulls.Add(Record.BoneIndex, MoveTemp(Hull));
	}

	if (!Stored)
	{
		return true;
	}
	for (const TPair<FName, FTWMeshFingerprint>& Entry : Stored->SourceFingerprints)
	{
		// A name that no longer exists gives INDEX_NONE. It still counts as orphaned, but there is
		// no tree item to mark.
		const int32 Bone = Entry.Key.IsNone() ? INDEX_NONE : Skeleton.FindBoneIndex(Entry.Key);
		if (Bone != INDEX_NONE && Regions.Contains(Bone))
		{
			continue;
		}
		++OrphanedRegionCount;
		if (const TSharedPtr<FTWContextTreeItem>* Item = TreeItemsById.Find(Bone))
		{
			(*Item)->bOrphaned = true;
		}
	}
	return true;
}

// Collection counterpart of BuildSkeletalRegions: every transform gets a tree item, and only
// extracted pieces get regions. Stored hulls are found by piece Guid, not by index.
bool FTWContextEditorToolkit::BuildPieceRegions(TArray<int32>& OutParentIds)
{
	UGeometryCollection* Collection = Cast<UGeometryCollection>(EditedAsset);
	const TSharedPtr<FGeometryCollection> Data = Collection->GetGeometryCollection();
	if (!Data)
	{
		StatusText = LOCTEXT("CollectionNoData", "Geometry Collection has no data.");
		RefreshTree();
		return false;
	}
	TArray<FTWCollectionPiece> Pieces;
	FString Error;
	if (!TW::ExtractGeometryCollectionPieces(*Data, {}, Pieces, Error))
	{
		StatusText = FText::FromString(Error);
		RefreshTree();
		return false;
	}
	const int32 TransformCount = Data->NumElements(FGeometryCollection::TransformGroup);
	// Clusters are listed too, so pieces can hang below them. Transform 4 is named "Piece 4" if
	// rigid and "Cluster 4" otherwise.
	for (int32 Transform = 0; Transform < TransformCount; ++Transform)
	{
		TSharedPtr<FTWContextTreeItem> Item = MakeShared<FTWContextTreeItem>();
		Item->Id = Transform;
		Item->Name = FName(*FString::Printf(
			TEXT("%s %d"), Data->SimulationType[Transform] == FST_Rigid ? TEXT("Piece") : TEXT("Cluster"), Transform));
		TreeItemsById.Add(Transform, Item);
		OutParentIds.Add(Data->Parent[Transform]);
	}

	const UTWCollectionAuthoringData* Stored =
		Cast<UTWCollectionAuthoringData>(Collection->GetAssetUserDataOfClass(UTWCollectionAuthoringData::StaticClass()));
	const TManagedArray<FGuid>* PieceIds = Data->FindAttribute<FGuid>(TW::PieceIdAttribute, FGeometryCollection::TransformGroup);
	TSet<FGuid> LiveIds;
	for (FTWCollectionPiece& Piece : Pieces)
	{
		const int32 Id = Piece.TransformIndex;
		FTWContextRegion& Region = Regions.Add(Id);
		Region.Mesh = MoveTemp(Piece.Mesh);
		Region.Transform = Piece.Transform;
		Region.DefaultTriangles = Region.Mesh.SourceTriangleIds;
		// Without the id attribute the Guid is invalid, and the lookups of stored hulls and
		// fingerprints below are skipped.
		const FGuid PieceId = PieceIds ? (*PieceIds)[Id] : FGuid();
		if (PieceIds)
		{
			// Recorded before the check for an existing draft hull, or a piece already in the
			// draft would be counted as orphaned.
			LiveIds.Add(PieceId);
		}
		if (DraftData->Hulls.Contains(Id))
		{
			continue;
		}
		FTWHullDef Hull = MakeDefaultHull(TreeItemsById[Id]->Name, ETWHullType::Convex);
		Hull.SetPaintedTriangles(Region.Mesh, Region.Mesh.SourceTriangleIds);
		if (Stored && PieceIds)
		{
			if (const FTWHullDef* Saved = Stored->PieceHulls.Find(PieceId))
			{
				Hull = *Saved;
			}
			const FTWMeshFingerprint* Fingerprint = Stored->SourceFingerprints.Find(PieceId);
			if (Fingerprint && !(*Fingerprint == TW::MakeMeshFingerprint(Region.Mesh)))
			{
				Hull.bStale = true;
			}
		}
		DraftData->Hulls.Add(Id, MoveTemp(Hull));
	}
	if (Stored && PieceIds)
	{
		for (const TPair<FGuid, FTWMeshFingerprint>& Entry : Stored->SourceFingerprints)
		{
			// Adds 1 for each stored id that no current piece has. Pieces are only counted, with
			// no tree item marked.
			OrphanedRegionCount += !LiveIds.Contains(Entry.Key);
		}
	}
	return true;
}

void FTWContextEditorToolkit::RefreshTree()
{
	if (!Tree)
	{
		return;
	}
	Tree->RequestTreeRefresh();
	for (const TPair<int32, TSharedPtr<FTWContextTreeItem>>& Entry : TreeItemsById)
	{
		Tree->SetItemExpansion(Entry.Value, true);
	}
}

// The counts are appended to a copy each time the text is read, so StatusText stays plain and the
// counts never pile up. Both parts may follow it, stale first, separated by a bar.
FText FTWContextEditorToolkit::GetStatusText() const
{
	FText Text = StatusText;
	if (const int32 Stale = CountStaleRegions(); Stale > 0)
	{
		Text = FText::Format(LOCTEXT("StatusStale", "{0}  |  {1} stale {1}|plural(one=region needs,other=regions need) "
													"review. Clear Paint or Reset Paint resolves a region."),
							 Text, Stale);
	}
	if (OrphanedRegionCount > 0)
	{
		Text = FText::Format(LOCTEXT("StatusOrphaned", "{0}  |  {1} stored {1}|plural(one=region no longer matches,other="
													   "regions no longer match) the mesh and kept unchanged."),
							 Text, OrphanedRegionCount);
	}
	return Text;
}

FText FTWContextEditorToolkit::GetRegionTooltip(bool bOrphaned) const
{
	return bOrphaned ? NSLOCTEXT("Tarnwick", "OrphanedTip",
								 "Stored collision data exists for this bone, but the mesh no longer gives it triangles. "
								 "The data is kept unchanged.")
					 : NSLOCTEXT("Tarnwick", "StaleTip",
								 "The mesh, LOD or Separate Twist Bones changed since this region was authored. Stored "
								 "paint is kept until you use Clear Paint or Reset Paint.");
}

// Compares clamped LODs, so moving from 0 to -1 needs no rebuild. Without character settings the
// answer is false.
bool FTWContextEditorToolkit::NeedsRegionRebuild() const
{
	return CharacterSettings && (FMath::Max(CharacterSettings->LOD, 0) != BuiltLOD ||
								 CharacterSettings->bSeparateTwistBones != bBuiltSeparateTwistBones);
}

// Rebuilds only if one of the two named properties really differs from the last build.
void FTWContextEditorToolkit::OnCharacterSettingChanged(FName PropertyName)
{
	if (PropertyName != TEXT("LOD") && PropertyName != TEXT("bSeparateTwistBones"))
	{
		return;
	}
	if (!NeedsRegionRebuild())
	{
		return;
	}
	// Counted before the hulls and regions are emptied, since the comparison needs both the edited
	// paint and the old region triangles.
	const int32 Discarded =
		FTWContextEditorLogic::CountRegionsWithEditedPaint(DraftData->Hulls,
														   [this](int32 RegionId) -> const TArray<int32>*
														   {
															   const FTWContextRegion* Region = Regions.Find(RegionId);
															   return Region ? &Region->Mesh.SourceTriangleIds : nullptr;
														   });
	InvalidatePendingWork();
	// BuildRegions keeps hulls it finds in the draft, so they must go first or paint for the old
	// meshes would be carried onto the new ones.
	DraftData->Hulls.Empty();
	PreviewShapes.Empty();
	PreviewGeometry.Empty();
	BuildRegions();
	ShowRegionsReloadedNotice(Discarded, CountStaleRegions());
}

// Shows a toast only if something was discarded or is stale. With 2 discarded and 0 stale it
// carries the first sentence alone, with 0 and 3 the second alone, and with both the two are
// joined.
void FTWContextEditorToolkit::ShowRegionsReloadedNotice(int32 DiscardedCount, int32 StaleCount) const
{
	if (DiscardedCount <= 0 && StaleCount <= 0)
	{
		return;
	}
	const FText Discarded =
		DiscardedCount > 0
			? FText::Format(LOCTEXT("RegionsDiscardedPaint",
									"{0} {0}|plural(one=painted region was,other=painted regions were) discarded because the "
									"bone regions were reloaded. Undo restores {0}|plural(one=it,other=them)."),
							DiscardedCount)
			: FText::GetEmpty();
	const FText Stale = StaleCount > 0
							? FText::Format(LOCTEXT("RegionsStale", "{0} saved {0}|plural(one=region does,other=regions do) not "
																	"match the reloaded bone regions and {0}|plural(one=is,other="
																	"are) marked stale."),
											StaleCount)
							: FText::GetEmpty();
	FText Text = Stale;
	if (DiscardedCount > 0)
	{
		Text = StaleCount > 0 ? FText::Format(LOCTEXT("LODNoticeJoin", "{0} {1}"), Discarded, Stale) : Discarded;
	}
	// Lost paint is no success: the toast carries no tick.
	FNotificationInfo Info(Text);
	Info.ExpireDuration = 8.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
}

#undef LOCTEXT_NAMESPACE
