#include "GeometryCollection/GeometryCollectionComponent.h"

#include "GeometryCollection/GeometryCollection.h"
#include "Rendering/MeshSceneProxy.h"
#include "ShowFlags.h"

void UGeometryCollectionComponent::SetRestCollection(const UGeometryCollection* RestCollectionIn, bool bApplyAssetDefaults)
{
	(void)bApplyAssetDefaults;
	if (RestCollection.Get() == RestCollectionIn)
		return;
	// The component never changes the asset; the property is non-const only because reflected pointers are.
	RestCollection = const_cast<UGeometryCollection*>(RestCollectionIn);
	MarkRenderStateDirty();
	RecreatePhysicsState();
}

namespace
{
// Component-space transform of every transform of the hierarchy. A parent index out of range or a cycle ends the
// chain there, so a broken hierarchy still draws its pieces.
TArray<FTransform3f> ComputeGlobalTransforms(const FGeometryCollection& Collection)
{
	const int32 Num = Collection.Transform.Num();
	TArray<FTransform3f> Global;
	Global.SetNum(Num);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FTransform3f Result = Collection.Transform[Index];
		int32 Parent = Collection.Parent[Index];
		for (int32 Steps = 0; Parent >= 0 && Parent < Num && Steps < Num; ++Steps)
		{
			Result = Result * Collection.Transform[Parent];
			Parent = Collection.Parent[Parent];
		}
		Global[Index] = Result;
	}
	return Global;
}
} // namespace

FPrimitiveSceneProxy* UGeometryCollectionComponent::CreateSceneProxy()
{
	const TSharedPtr<FGeometryCollection> Collection = RestCollection ? RestCollection->GetGeometryCollection() : nullptr;
	if (!Collection.IsValid() || Collection->Indices.Num() == 0)
		return nullptr;
	const TArray<FTransform3f> Global = ComputeGlobalTransforms(*Collection);
	TArray<FVector3f> Positions;
	Positions.SetNum(Collection->Vertex.Num());
	for (int32 Index = 0; Index < Positions.Num(); ++Index)
	{
		const int32 Bone = Collection->BoneMap[Index];
		Positions[Index] =
			Global.IsValidIndex(Bone) ? Global[Bone].TransformPosition(Collection->Vertex[Index]) : Collection->Vertex[Index];
	}
	// Faces sorted by material id, one section per id.
	TArray<int32> Faces;
	for (int32 Face = 0; Face < Collection->Indices.Num(); ++Face)
		Faces.Add(Face);
	Faces.StableSort([&](int32 A, int32 B) { return Collection->MaterialID[A] < Collection->MaterialID[B]; });
	TArray<uint32> Indices;
	TArray<FMeshSceneProxy::FSection> Sections;
	for (int32 Sorted = 0; Sorted < Faces.Num(); ++Sorted)
	{
		const int32 Face = Faces[Sorted];
		const FIntVector& Triangle = Collection->Indices[Face];
		// Negative corners become out-of-range indices, which the proxy leaves out.
		for (const int32 Corner : {Triangle.X, Triangle.Y, Triangle.Z})
			Indices.Add(Corner < 0 ? TNumericLimits<uint32>::Max() : uint32(Corner));
		const int32 MaterialId = Collection->MaterialID[Face];
		if (Sorted == 0 || Collection->MaterialID[Faces[Sorted - 1]] != MaterialId)
			Sections.Add({Sorted, 0, GetMaterial(MaterialId)});
		++Sections.Last().NumTriangles;
	}
	return new FMeshSceneProxy(this, Positions, Indices, MoveTemp(Sections),
							   FEngineShowFlags::FindIndexByName(TEXT("GeometryCollections")));
}
