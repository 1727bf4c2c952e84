// Conversions of Static Mesh source models, render LODs and dynamic meshes into FTWMesh.
#include "Core/Mesh/TWMeshAdapter.h"

#include "CoreGlobals.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshAttributes.h"

// What names the operation in the messages. The null test precedes IsValid, which is also false
// for null and would report a missing mesh as one being destroyed.
bool TW::CheckMeshExtractionCaller(const UStaticMesh* Mesh, const TCHAR* What, FString& OutError)
{
	if (!IsInGameThread())
	{
		OutError = FString::Printf(TEXT("%s runs on the game thread only."), What);
		return false;
	}
	if (!Mesh)
	{
		OutError = FString::Printf(TEXT("%s needs a Static Mesh; none was given."), What);
		return false;
	}
	if (!IsValid(Mesh))
	{
		OutError = FString::Printf(TEXT("%s cannot read a Static Mesh that is being destroyed."), What);
		return false;
	}
	return true;
}

namespace
{
// Replaces INDEX_NONE in the caller's LOD with the collision LOD, which needs the mesh to have
// passed the check first. Other values go through unchanged, so the callers still test the range.
bool CheckExtractionCaller(UStaticMesh* Mesh, int32& InOutLOD, FString& OutError)
{
	OutError.Empty();
	if (!TW::CheckMeshExtractionCaller(Mesh, TEXT("Static Mesh extraction"), OutError))
	{
		return false;
	}
	if (InOutLOD == INDEX_NONE)
	{
		InOutLOD = FMath::Max(Mesh->GetLODForCollision(), 0);
	}
	return true;
}

// The common last step of the extractions: OutMesh is replaced by a valid result and otherwise
// keeps its content. Result is moved from on success.
bool ValidateInto(FTWMesh& Result, FTWMesh& OutMesh, FString& OutError)
{
	if (!Result.Validate(OutError))
	{
		return false;
	}
	OutMesh = MoveTemp(Result);
	return true;
}

// Index of the first static material whose imported slot name or slot name equals the group's imported slot name;
// 0 when none does.
int32 FindMaterialSlot(const TArray<FStaticMaterial>& Materials, const FName& ImportedSlotName)
{
	for (int32 Index = 0; Index < Materials.Num(); ++Index)
	{
		// Either name matches at each index, so the lowest index wins: a slot 0 matching by its
		// slot name beats a slot 2 matching by its imported name.
		if (Materials[Index].ImportedMaterialSlotName == ImportedSlotName ||
			Materials[Index].MaterialSlotName == ImportedSlotName)
		{
			return Index;
		}
	}
	return 0;
}

// Needs an LOD that exists as a source model and a description with vertex positions;
// ExtractStaticMesh tests both before the call. UVs, slot names and polygroups may be absent, and
// each has a fallback.
bool ExtractSourceModel(UStaticMesh& Mesh, const FMeshDescription& Description, int32 LOD, FTWMesh& OutMesh, FString& OutError)
{
	// Description positions do not include the build scale, which the engine applies when it
	// builds render data. It is applied here so that source and render extractions have the same
	// size.
	const FVector Scale = Mesh.GetSourceModel(LOD).BuildSettings.BuildScale3D;
	const TVertexAttributesConstRef<FVector3f> Positions =
		Description.VertexAttributes().GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
	const TPolygonGroupAttributesConstRef<FName> SlotNames =
		Description.PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName);
	const TVertexInstanceAttributesConstRef<FVector2f> UVs =
		Description.VertexInstanceAttributes().GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate);
	const TPolygonAttributesConstRef<int32> PolyTriGroups =
		Description.PolygonAttributes().GetAttributesRef<int32>(FName(TEXT("PolyTriGroups")));
	const bool bHasUVs = UVs.IsValid() && UVs.GetNumChannels() >= 1;

	// The materials may still be held by an asynchronous mesh build, so the wait has to come
	// before the array is read.
	Mesh.WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::StaticMaterials);
	const TArray<FStaticMaterial>& Materials = Mesh.GetStaticMaterials();
	// The slot search depends only on the polygon group, so it runs once per group.
	TArray<int32> GroupSlot;
	// Indexed by group id. Ids can have gaps after deletions, so the array size is used and not
	// the number of groups.
	GroupSlot.Init(INDEX_NONE, Description.PolygonGroups().GetArraySize());

	FTWMesh Result;
	TArray<int32> NewIndex;
	// Maps description vertex ids to packed indices. Ids 0, 1 and 3 become 0, 1 and 2, with
	// INDEX_NONE left at 2, and SourceVertexIds keeps the way back.
	NewIndex.Init(INDEX_NONE, Description.Vertices().GetArraySize());
	Result.Vertices.Reserve(Description.GetNumVertices());
	Result.SourceVertexIds.Reserve(Description.GetNumVertices());
	for (const FVertexID Vertex : Description.Vertices().GetElementIDs())
	{
		const FVector3f& Position = Positions[Vertex];
		NewIndex[Vertex.GetValue()] =
			Result.Vertices.Add(FVector3d(Position.X * Scale.X, Position.Y * Scale.Y, Position.Z * Scale.Z));
		Result.SourceVertexIds.Add(Vertex.GetValue());
	}

	const int32 NumTriangles = Description.GetNumTriangles();
	Result.Triangles.Reserve(NumTriangles);
	Result.SourceTriangleIds.Reserve(NumTriangles);
	Result.Polygroups.Reserve(NumTriangles);
	Result.MaterialSlots.Reserve(NumTriangles);
	TArray<FVector2D> CornerUVs;
	CornerUVs.Reserve(bHasUVs ? 3 * NumTriangles : 0);
	for (const FTriangleID Triangle : Description.Triangles().GetElementIDs())
	{
		const TArrayView<const FVertexInstanceID> Instances = Description.GetTriangleVertexInstances(Triangle);
		int32 Corners[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			Corners[Corner] = NewIndex[Description.GetVertexInstanceVertex(Instances[Corner]).GetValue()];
			// UVs are gathered per corner, not per vertex, because vertex instances of one vertex
			// can carry different UVs along a seam. The array holds three entries per triangle in
			// triangle order, or none at all.
			if (bHasUVs)
			{
				const FVector2f& UV = UVs.Get(Instances[Corner], 0);
				CornerUVs.Add(FVector2D(UV.X, UV.Y));
			}
		}
		Result.Triangles.Add(FIntVector3(Corners[0], Corners[1], Corners[2]));
		Result.SourceTriangleIds.Add(Triangle.GetValue());
		const FPolygonID Polygon = Description.GetTrianglePolygon(Triangle);
		// Triangles of one polygon share a polygroup in both cases: the PolyTriGroups value, or
		// the polygon's own id when that attribute is missing.
		Result.Polygroups.Add(PolyTriGroups.IsValid() ? PolyTriGroups[Polygon] : Polygon.GetValue());
		const FPolygonGroupID Group = Description.GetPolygonPolygonGroup(Polygon);
		// A reference, so that the slot found for the first triangle of a group is stored for the
		// rest. FindMaterialSlot returns 0 or more, so INDEX_NONE can only mean not searched yet.
		int32& Slot = GroupSlot[Group.GetValue()];
		if (Slot == INDEX_NONE)
		{
			Slot = SlotNames.IsValid() ? FindMaterialSlot(Materials, SlotNames[Group]) : 0;
		}
		Result.MaterialSlots.Add(Slot);
	}
	Result.ComputeUVIslands(CornerUVs);
	return ValidateInto(Result, OutMesh, OutError);
}
} // namespace

bool FTWMeshAdapter::ExtractStaticMesh(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, int32 LOD)
{
	if (!CheckExtractionCaller(Mesh, LOD, OutError))
	{
		return false;
	}
	// INDEX_NONE is already resolved here. An LOD outside the source models gives no description
	// and falls through to the render data, where the range is tested again.
	const FMeshDescription* Description = LOD >= 0 && LOD < Mesh->GetNumSourceModels() ? Mesh->GetMeshDescription(LOD) : nullptr;
	// A description without positions has no usable source geometry; its render data is read as for a model
	// without description.
	if (!Description || !Description->VertexAttributes().HasAttributeOfType<FVector3f>(MeshAttribute::Vertex::Position))
	{
		return ExtractRenderLOD(Mesh, OutMesh, OutError, LOD);
	}
	return ExtractSourceModel(*Mesh, *Description, LOD, OutMesh, OutError);
}

// Source ids are positions in the render buffers, so a vertex split for a UV seam or hard edge
// appears as several vertices with different ids.
bool FTWMeshAdapter::ExtractRenderLOD(UStaticMesh* Mesh, FTWMesh& OutMesh, FString& OutError, int32 LOD)
{
	if (!CheckExtractionCaller(Mesh, LOD, OutError))
	{
		return false;
	}
	const FStaticMeshRenderData* RenderData = Mesh->GetRenderData();
	if (!RenderData || LOD < 0 || LOD >= RenderData->LODResources.Num())
	{
		OutError = TEXT("Static Mesh collision LOD is unavailable.");
		return false;
	}
	const FStaticMeshLODResources& Resources = RenderData->LODResources[LOD];
	const FPositionVertexBuffer& PositionBuffer = Resources.VertexBuffers.PositionVertexBuffer;
	const int32 NumVertices = static_cast<int32>(PositionBuffer.GetNumVertices());
	const FRawStaticIndexBuffer& IndexBuffer = Resources.IndexBuffer;
	// Render data can exist without a copy the CPU can read, so counts alone are not enough: the
	// data pointer and sizes are tested before anything is read. Two or fewer indices cannot form
	// a triangle.
	if (NumVertices == 0 || !PositionBuffer.GetVertexData() || uint64(NumVertices) * PositionBuffer.GetStride() == 0 ||
		IndexBuffer.GetNumIndices() <= 2 || IndexBuffer.GetIndexDataSize() == 0)
	{
		OutError = TEXT("Static Mesh CPU vertex or index data is unavailable.");
		return false;
	}
	const FIndexArrayView Indices = IndexBuffer.GetArrayView();
	if (Indices.Num() == 0 || Indices.Num() % 3 != 0)
	{
		OutError = TEXT("Static Mesh does not have a valid CPU triangle index buffer.");
		return false;
	}

	FTWMesh Result;
	Result.Vertices.Reserve(NumVertices);
	Result.SourceVertexIds.Reserve(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		const FVector3f& Position = PositionBuffer.VertexPosition(static_cast<uint32>(Vertex));
		Result.Vertices.Add(FVector3d(Position.X, Position.Y, Position.Z));
		Result.SourceVertexIds.Add(Vertex);
	}
	const int32 NumTriangles = Indices.Num() / 3;
	Result.Triangles.Reserve(NumTriangles);
	Result.SourceTriangleIds.Reserve(NumTriangles);
	Result.Polygroups.Reserve(NumTriangles);
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		const uint32 A = Indices[3 * Triangle];
		const uint32 B = Indices[3 * Triangle + 1];
		const uint32 C = Indices[3 * Triangle + 2];
		// Compared as unsigned before the cast, since an index of 2^31 or more would turn negative
		// as int32.
		if (A >= uint32(NumVertices) || B >= uint32(NumVertices) || C >= uint32(NumVertices))
		{
			OutError = TEXT("Static Mesh CPU index buffer references an unavailable vertex.");
			return false;
		}
		Result.Triangles.Add(FIntVector3(int32(A), int32(B), int32(C)));
		Result.SourceTriangleIds.Add(Triangle);
		// Polygroups are not read from render data, so each triangle forms a group of its own.
		Result.Polygroups.Add(Triangle);
	}
	// Slot 0 stays on triangles that no section covers.
	Result.MaterialSlots.Init(0, NumTriangles);

	// GetVertexUV decodes the stored layout: two floats with full-precision UVs, two half floats otherwise.
	const FStaticMeshVertexBuffer& VertexBuffer = Resources.VertexBuffers.StaticMeshVertexBuffer;
	TArray<FVector2D> CornerUVs;
	// The UV buffer must cover at least as many vertices as the position buffer. Every index was
	// tested against that count above, so the reads below stay in range. Otherwise the mesh goes
	// on without UVs.
	if (VertexBuffer.GetNumTexCoords() >= 1 && VertexBuffer.GetTexCoordData() &&
		VertexBuffer.GetNumVertices() >= uint32(NumVertices))
	{
		CornerUVs.Reserve(Indices.Num());
		for (int32 Index = 0; Index < Indices.Num(); ++Index)
		{
			const FVector2f UV = VertexBuffer.GetVertexUV(Indices[Index], 0);
			CornerUVs.Add(FVector2D(UV.X, UV.Y));
		}
	}
	Result.ComputeUVIslands(CornerUVs);

	for (const FStaticMeshSection& Section : Resources.Sections)
	{
		// FirstIndex counts indices, not triangles: 300 with 50 triangles covers triangles 100 to
		// 149. The 64-bit arithmetic keeps the sum from wrapping, and triangles beyond the buffer
		// are skipped. Where sections overlap, the later one wins.
		const int64 FirstTriangle = Section.FirstIndex / 3;
		for (int64 Offset = 0; Offset < int64(Section.NumTriangles); ++Offset)
		{
			const int64 Triangle = FirstTriangle + Offset;
			if (Triangle >= 0 && Triangle < NumTriangles)
			{
				Result.MaterialSlots[int32(Triangle)] = Section.MaterialIndex;
			}
		}
	}
	return ValidateInto(Result, OutMesh, OutError);
}

// Packs a dynamic mesh, whose ids may have gaps, into contiguous arrays and keeps the old ids as
// source ids. It has no thread check, and BuildBoundedProxy calls it on a worker task.
bool FTWMeshAdapter::FromDynamicMesh(const UE::Geometry::FDynamicMesh3& DynamicMesh, FTWMesh& OutMesh, FString& OutError)
{
	OutError.Empty();
	FTWMesh Result;
	TArray<int32> NewIndex;
	// Sized by the highest id and not by the vertex count, which is smaller once vertices have
	// been removed.
	NewIndex.Init(INDEX_NONE, DynamicMesh.MaxVertexID());
	Result.Vertices.Reserve(DynamicMesh.VertexCount());
	Result.SourceVertexIds.Reserve(DynamicMesh.VertexCount());
	for (const int32 Vertex : DynamicMesh.VertexIndicesItr())
	{
		NewIndex[Vertex] = Result.Vertices.Add(DynamicMesh.GetVertex(Vertex));
		Result.SourceVertexIds.Add(Vertex);
	}

	const UE::Geometry::FDynamicMeshAttributeSet* Attributes = DynamicMesh.Attributes();
	const UE::Geometry::FDynamicMeshMaterialAttribute* MaterialIds =
		Attributes && Attributes->HasMaterialID() ? Attributes->GetMaterialID() : nullptr;
	// Held in an array because two passes use it: the UV pass must visit triangles in the same
	// order as this one, or corner UVs would go to the wrong triangles.
	const TArray<int32> TriangleIds = DynamicMesh.TriangleIndicesItr();
	Result.Triangles.Reserve(TriangleIds.Num());
	for (const int32 Triangle : TriangleIds)
	{
		const UE::Geometry::FIndex3i Corners = DynamicMesh.GetTriangle(Triangle);
		Result.Triangles.Add(FIntVector3(NewIndex[Corners.A], NewIndex[Corners.B], NewIndex[Corners.C]));
		Result.SourceTriangleIds.Add(Triangle);
		// BuildBoundedProxy reads the source ancestor of each triangle back from this value, so
		// the group has to pass through unchanged.
		Result.Polygroups.Add(DynamicMesh.HasTriangleGroups() ? DynamicMesh.GetTriangleGroup(Triangle) : INDEX_NONE);
		Result.MaterialSlots.Add(MaterialIds ? MaterialIds->GetValue(Triangle) : 0);
	}

	// One triangle without UV elements leaves the whole mesh without UVs.
	TArray<FVector2D> CornerUVs;
	if (const UE::Geometry::FDynamicMeshUVOverlay* UVLayer = Attributes ? Attributes->PrimaryUV() : nullptr)
	{
		CornerUVs.Reserve(3 * TriangleIds.Num());
		for (const int32 Triangle : TriangleIds)
		{
			FVector2f A, B, C;
			if (!UVLayer->GetTriElements(Triangle, A, B, C))
			{
				// Skipping just this triangle would shift the UVs of all later ones, since the
				// entries are matched to triangles by position.
				CornerUVs.Reset();
				break;
			}
			CornerUVs.Add(FVector2D(A.X, A.Y));
			CornerUVs.Add(FVector2D(B.X, B.Y));
			CornerUVs.Add(FVector2D(C.X, C.Y));
		}
	}
	Result.ComputeUVIslands(CornerUVs);
	return ValidateInto(Result, OutMesh, OutError);
}
