#include "Authoring/TWSelectionOverlay.h"

#include "Components/BaseDynamicMeshComponent.h"
#include "Components/DynamicMeshComponent.h"
#include "Core/Geometry/TWTriangleNormal.h"
#include "CoreGlobals.h"
#include "DynamicMesh/DynamicMesh3.h"
#include "DynamicMesh/DynamicMeshAttributeSet.h"
#include "DynamicMesh/DynamicMeshOverlay.h"
#include "HAL/PlatformTime.h"
#include "Materials/Material.h"
#include "UObject/UObjectGlobals.h"

using UE::Geometry::FDynamicMesh3;

namespace
{
constexpr int32 CellsPerAxis = 16;
constexpr int32 MortonCodes = CellsPerAxis * CellsPerAxis * CellsPerAxis;
constexpr double TaskStartInterval = 0.05;	// [s] between two task starts of one chunk
constexpr int32 CancelCheckInterval = 1024; // triangles between two polls of the cancel flag
constexpr double SurfaceOffset = 0.02;		// [cm] along the face normal

uint64 SplitMix64(uint64 Z)
{
	Z ^= Z >> 30;
	Z *= 0xBF58476D1CE4E5B9ull;
	Z ^= Z >> 27;
	Z *= 0x94D049BB133111EBull;
	Z ^= Z >> 31;
	return Z;
}

int32 MortonCode(int32 X, int32 Y, int32 Z)
{
	int32 Code = 0;
	for (int32 Bit = 0; Bit < 4; ++Bit)
	{
		Code |= ((X >> Bit) & 1) << (3 * Bit);
		Code |= ((Y >> Bit) & 1) << (3 * Bit + 1);
		Code |= ((Z >> Bit) & 1) << (3 * Bit + 2);
	}
	return Code;
}

// The offset corners of a source triangle, folded onto the first one unless bShown, or false when a corner is outside
// the vertices.
bool GetRaisedCorners(const FTWMesh& Source, int32 Id, bool bShown, FVector3d OutCorners[3])
{
	const int32 NumVertices = Source.Vertices.Num();
	const FIntVector3& T = Source.Triangles[Id];
	if (T.X < 0 || T.Y < 0 || T.Z < 0 || T.X >= NumVertices || T.Y >= NumVertices || T.Z >= NumVertices)
	{
		return false;
	}
	const FVector3d N = TW::ComputeTriangleNormal(Source.Vertices[T.X], Source.Vertices[T.Y], Source.Vertices[T.Z]);
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		OutCorners[Corner] = Source.Vertices[T[Corner]] + N * SurfaceOffset;
	}
	if (!bShown)
	{
		OutCorners[1] = OutCorners[2] = OutCorners[0];
	}
	return true;
}

FVector4f GetCornerColor(const FTWMesh& Source, int32 Id, int32 Corner, const TArray<FLinearColor>& VertexColors,
						 const FLinearColor& Color)
{
	const int32 SourceVertex = Source.Triangles[Id][Corner];
	const FLinearColor& CornerColor = SourceVertex < VertexColors.Num() ? VertexColors[SourceVertex] : Color;
	return FVector4f(CornerColor.R, CornerColor.G, CornerColor.B, CornerColor.A);
}

// Calls Visit(Place, Id, Corners) for the chunk's places in order until bCancel is raised, with the offset
// corners the place shows: folded onto the first one when it is not in Shown.
template <typename VisitType>
void ForEachPlace(const FTWMesh& Source, const TArray<int32>& Triangles, const TArray<bool>& Shown,
				  const std::atomic<bool>& bCancel, VisitType&& Visit)
{
	for (int32 Place = 0; Place < Triangles.Num(); ++Place)
	{
		if (Place % CancelCheckInterval == 0 && bCancel.load(std::memory_order_relaxed))
		{
			break;
		}
		const int32 Id = Triangles[Place];
		FVector3d Corners[3];
		// The places were given to triangles whose corners are all in the vertices.
		verify(GetRaisedCorners(Source, Id, Shown[Place], Corners));
		Visit(Place, Id, Corners);
	}
}

// Every triangle of a chunk, in place order (mesh triangle id = place, its vertices and its colour elements 3 x place +
// corner); the ones not in Shown are folded onto their first corner. The mesh holds colours and no other attribute
// layer: the overlay's material shows vertex colours alone, and each layer would cost every build memory to fill.
TSharedPtr<FDynamicMesh3> BuildChunkMesh(const FTWMesh& Source, const TArray<int32>& Triangles, const TArray<bool>& Shown,
										 const TArray<FLinearColor>& VertexColors, const FLinearColor& Color,
										 const std::atomic<bool>& bCancel)
{
	TSharedPtr<FDynamicMesh3> Mesh = MakeShared<FDynamicMesh3>();
	Mesh->EnableAttributes();
	Mesh->Attributes()->SetNumUVLayers(0);
	Mesh->Attributes()->SetNumNormalLayers(0);
	Mesh->Attributes()->EnablePrimaryColors();
	UE::Geometry::FDynamicMeshColorOverlay* Colors = Mesh->Attributes()->PrimaryColors();
	ForEachPlace(Source, Triangles, Shown, bCancel,
				 [&](int32 Place, int32 Id, const FVector3d(&Corners)[3])
				 {
					 int32 NewVertices[3];
					 int32 ColorElements[3];
					 for (int32 Corner = 0; Corner < 3; ++Corner)
					 {
						 NewVertices[Corner] = Mesh->AppendVertex(Corners[Corner]);
						 ColorElements[Corner] = Colors->AppendElement(GetCornerColor(Source, Id, Corner, VertexColors, Color));
					 }
					 // Three new vertices always make a new triangle, with the next id.
					 const int32 NewTriangle = Mesh->AppendTriangle(NewVertices[0], NewVertices[1], NewVertices[2], 0);
					 check(NewTriangle == Place);
					 Colors->SetTriangle(NewTriangle,
										 UE::Geometry::FIndex3i(ColorElements[0], ColorElements[1], ColorElements[2]));
				 });
	return Mesh;
}

// Makes a complete mesh of BuildChunkMesh from the same triangles into what BuildChunkMesh would build now: its
// topology and ids stay, its positions and colours are written again. Stopped by bCancel, it keeps its
// topology and is still a mesh this can rewrite.
TSharedPtr<FDynamicMesh3> RewriteChunkMesh(TSharedPtr<FDynamicMesh3> Mesh, const FTWMesh& Source, const TArray<int32>& Triangles,
										   const TArray<bool>& Shown, const TArray<FLinearColor>& VertexColors,
										   const FLinearColor& Color, const std::atomic<bool>& bCancel)
{
	check(Mesh->TriangleCount() == Triangles.Num() && Mesh->Attributes()->PrimaryColors());
	UE::Geometry::FDynamicMeshColorOverlay* Colors = Mesh->Attributes()->PrimaryColors();
	ForEachPlace(Source, Triangles, Shown, bCancel,
				 [&](int32 Place, int32 Id, const FVector3d(&Corners)[3])
				 {
					 for (int32 Corner = 0; Corner < 3; ++Corner)
					 {
						 Mesh->SetVertex(3 * Place + Corner, Corners[Corner]);
						 Colors->SetElement(3 * Place + Corner, GetCornerColor(Source, Id, Corner, VertexColors, Color));
					 }
				 });
	return Mesh;
}

// Makes a complete mesh of BuildChunkMesh from the same triangles and the current colours, which shows the places in
// ShownBefore unfolded and folds the rest, into what BuildChunkMesh would build now: only the places that Shown
// unfolds or that it folds from ShownBefore are written again. Stopped by bCancel, it is a mesh only
// RewriteChunkMesh can complete.
TSharedPtr<FDynamicMesh3> RestoreChunkMesh(TSharedPtr<FDynamicMesh3> Mesh, const FTWMesh& Source, const TArray<int32>& Triangles,
										   const TArray<bool>& Shown, const TArray<int32>& ShownBefore,
										   const std::atomic<bool>& bCancel)
{
	check(Mesh->TriangleCount() == Triangles.Num());
	auto WritePlace = [&](int32 Place)
	{
		FVector3d Corners[3];
		// The places were given to triangles whose corners are all in the vertices.
		verify(GetRaisedCorners(Source, Triangles[Place], Shown[Place], Corners));
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			Mesh->SetVertex(3 * Place + Corner, Corners[Corner]);
		}
	};
	for (int32 Index = 0; Index < ShownBefore.Num(); ++Index)
	{
		if (Index % CancelCheckInterval == 0 && bCancel.load(std::memory_order_relaxed))
		{
			return Mesh;
		}
		if (!Shown[ShownBefore[Index]])
		{
			WritePlace(ShownBefore[Index]);
		}
	}
	for (int32 Place = 0; Place < Triangles.Num(); ++Place)
	{
		if (Place % CancelCheckInterval == 0 && bCancel.load(std::memory_order_relaxed))
		{
			break;
		}
		if (Shown[Place])
		{
			WritePlace(Place);
		}
	}
	return Mesh;
}
} // namespace

FTWSelectionOverlay::FTWSelectionOverlay(UDynamicMeshComponent* Component)
	: FTWSelectionOverlay(TConstArrayView<UDynamicMeshComponent*>(&Component, 1))
{
}

FTWSelectionOverlay::FTWSelectionOverlay(TConstArrayView<UDynamicMeshComponent*> Components)
{
	check(IsInGameThread());
	UMaterialInterface* VertexColorMaterial =
		LoadObject<UMaterial>(nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	for (UDynamicMeshComponent* Component : Components)
	{
		if (Component)
		{
			Component->SetDeferredCollisionUpdatesEnabled(true, false);
			Component->SetCastShadow(false);
			Component->SetMaterial(0, VertexColorMaterial);
		}
		Chunks.AddDefaulted_GetRef().Component = Component;
	}
	if (Chunks.IsEmpty())
	{
		Chunks.AddDefaulted();
	}
	InPlaceChanges.SetNum(Chunks.Num());
	ChunkTriangles.Init(TSharedPtr<const TArray<int32>>(MakeShared<const TArray<int32>>()), Chunks.Num());
}

FTWSelectionOverlay::~FTWSelectionOverlay()
{
	for (FChunk& Chunk : Chunks)
	{
		if (Chunk.CancelFlag.IsValid())
		{
			Chunk.CancelFlag->store(true);
		}
	}
	for (FChunk& Chunk : Chunks)
	{
		if (Chunk.Task.IsValid())
		{
			Chunk.Task.Wait();
		}
	}
}

uint64 FTWSelectionOverlay::HashTriangles(TConstArrayView<int32> Triangles)
{
	uint64 Sum = 0;
	for (const int32 Id : Triangles)
	{
		Sum += SplitMix64(uint64(uint32(Id)) + 0x9E3779B97F4A7C15ull);
	}
	return Sum;
}

void FTWSelectionOverlay::AssignChunks()
{
	TriangleToChunk.Empty();
	const int32 NumTriangles = SourceMesh->Triangles.Num();
	// An empty mesh is legal and has nothing to assign (the formula below divides by the triangle count).
	if (Chunks.Num() < 2 || NumTriangles == 0)
	{
		return;
	}
	const int32 NumVertices = SourceMesh->Vertices.Num();
	TArray<FVector3d> Centroids;
	Centroids.SetNumUninitialized(NumTriangles);
	FVector3d Min(TNumericLimits<double>::Max()), Max(-TNumericLimits<double>::Max());
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		const FIntVector3& T = SourceMesh->Triangles[Index];
		const bool bValid = T.X >= 0 && T.Y >= 0 && T.Z >= 0 && T.X < NumVertices && T.Y < NumVertices && T.Z < NumVertices;
		Centroids[Index] = bValid
							   ? (SourceMesh->Vertices[T.X] + SourceMesh->Vertices[T.Y] + SourceMesh->Vertices[T.Z]) * (1.0 / 3.0)
							   : FVector3d::ZeroVector;
		Min = FVector3d(FMath::Min(Min.X, Centroids[Index].X), FMath::Min(Min.Y, Centroids[Index].Y),
						FMath::Min(Min.Z, Centroids[Index].Z));
		Max = FVector3d(FMath::Max(Max.X, Centroids[Index].X), FMath::Max(Max.Y, Centroids[Index].Y),
						FMath::Max(Max.Z, Centroids[Index].Z));
	}
	auto Cell = [](double Value, double Low, double Extent)
	{
		const double Normalised = Extent > double(1e-8f) ? (Value - Low) / Extent : 0.0;
		return FMath::Clamp(int32(FMath::FloorToDouble(Normalised * CellsPerAxis)), 0, CellsPerAxis - 1);
	};
	const FVector3d Extent = Max - Min;
	TArray<int32> Codes;
	Codes.SetNumUninitialized(NumTriangles);
	TArray<int64> Histogram;
	Histogram.SetNumZeroed(MortonCodes);
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		const FVector3d& C = Centroids[Index];
		Codes[Index] = MortonCode(Cell(C.X, Min.X, Extent.X), Cell(C.Y, Min.Y, Extent.Y), Cell(C.Z, Min.Z, Extent.Z));
		++Histogram[Codes[Index]];
	}
	// Whole Morton cells go to one chunk; chunks take roughly equal shares of triangles along the Z-order curve.
	TArray<int32> ChunkOfCode;
	ChunkOfCode.SetNumZeroed(MortonCodes);
	const int64 N = Chunks.Num();
	int64 Preceding = 0;
	for (int32 Code = 0; Code < MortonCodes; ++Code)
	{
		const int64 Count = Histogram[Code];
		ChunkOfCode[Code] = int32(FMath::Clamp<int64>(N * (Preceding + Count / 2) / NumTriangles, 0, N - 1));
		Preceding += Count;
	}
	TriangleToChunk.SetNumUninitialized(NumTriangles);
	for (int32 Index = 0; Index < NumTriangles; ++Index)
	{
		TriangleToChunk[Index] = ChunkOfCode[Codes[Index]];
	}
}

void FTWSelectionOverlay::SetSourceMesh(TSharedPtr<const FTWMesh> InSourceMesh)
{
	SourceMesh = MoveTemp(InSourceMesh);
	const int32 NumTriangles = SourceMesh.IsValid() ? SourceMesh->Triangles.Num() : 0;
	if (SourceMesh.IsValid())
	{
		AssignChunks();
	}
	else
	{
		TriangleToChunk.Empty();
	}
	TArray<TArray<int32>> Places;
	Places.SetNum(Chunks.Num());
	ChunkPlace.Init(-1, NumTriangles);
	for (int32 Id = 0; Id < NumTriangles; ++Id)
	{
		FVector3d Corners[3];
		if (!GetRaisedCorners(*SourceMesh, Id, true, Corners))
		{
			continue;
		}
		TArray<int32>& Chunk = Places[TriangleToChunk.IsValidIndex(Id) ? TriangleToChunk[Id] : 0];
		ChunkPlace[Id] = Chunk.Num();
		Chunk.Add(Id);
	}
	Shown.Init(false, NumTriangles);
	SelectedPosition.Init(-1, NumTriangles);
	ChunkTriangles.SetNum(Chunks.Num());
	InPlaceChanges.SetNum(Chunks.Num());
	for (int32 Index = 0; Index < Chunks.Num(); ++Index)
	{
		FChunk& Chunk = Chunks[Index];
		ChunkTriangles[Index] = MakeShared<const TArray<int32>>(MoveTemp(Places[Index]));
		InPlaceChanges[Index].Reset();
		Chunk.Triangles.Empty();
		Chunk.Hash = 0;
		Chunk.SelectedCount = 0;
		Chunk.bMeshCurrent = false;
		Chunk.SpareMesh.Reset();
		Chunk.SpareShown.Reset();
		++Chunk.Version;
		RequestBuild(Chunk);
	}
	SetSelection(TArray<int32>(), TArray<FLinearColor>(), FLinearColor::White);
}

void FTWSelectionOverlay::RequestBuild(FChunk& Chunk)
{
	++Chunk.BuildVersion;
	Chunk.bDirty = true;
	Chunk.bSpareColorsCurrent = false;
	if (Chunk.bTaskRunning && Chunk.CancelFlag.IsValid())
	{
		Chunk.CancelFlag->store(true);
	}
}

bool FTWSelectionOverlay::GetOverlayCorners(int32 Id, bool bShown, FVector3d OutCorners[3]) const
{
	return GetRaisedCorners(*SourceMesh, Id, bShown, OutCorners);
}

// Inlined into the loops over a change's triangles: a change of a dense mesh runs it a million times.
FORCEINLINE bool FTWSelectionOverlay::ChangeTriangle(int32 Id, bool bShown,
													 TConstArrayView<UDynamicMeshComponent*> LiveComponents)
{
	bool& bWasShown = Shown.GetData()[Id];
	if (bWasShown == bShown)
	{
		return false;
	}
	bWasShown = bShown;
	const int32 ChunkIndex = Id < TriangleToChunk.Num() ? TriangleToChunk.GetData()[Id] : 0;
	FChunk& Chunk = Chunks[ChunkIndex];
	const uint64 Mixed = SplitMix64(uint64(uint32(Id)) + 0x9E3779B97F4A7C15ull);
	if (bShown)
	{
		SelectedPosition.GetData()[Id] = Chunk.Triangles.Num();
		Chunk.Triangles.Add(Id);
		Chunk.Hash += Mixed;
	}
	else
	{
		const int32 Position = SelectedPosition[Id];
		// The storage stays: giving back the slack would copy the chunk's whole list for a change of a few.
		Chunk.Triangles.RemoveAtSwap(Position, 1, EAllowShrinking::No);
		if (Position < Chunk.Triangles.Num() && SelectedPosition.IsValidIndex(Chunk.Triangles[Position]))
		{
			SelectedPosition[Chunk.Triangles[Position]] = Position;
		}
		SelectedPosition[Id] = -1;
		Chunk.Hash -= Mixed;
	}
	++Chunk.Version;
	const int32 Place = ChunkPlace[Id];
	if (Place < 0)
	{
		return true;
	}
	Chunk.SelectedCount += bShown ? 1 : -1;
	UDynamicMeshComponent* Component = LiveComponents[ChunkIndex];
	if (Chunk.bHasContent && Chunk.bMeshCurrent && Component)
	{
		FVector3d Corners[3];
		GetOverlayCorners(Id, bShown, Corners);
		FDynamicMesh3& Mesh = *Component->GetMesh();
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			Mesh.SetVertex(3 * Place + Corner, Corners[Corner]);
		}
		InPlaceChanges[ChunkIndex].Add(Place);
		Chunk.ShownTriangleCount += bShown ? 1 : -1;
		// An emptied chunk is cleared by the next start.
		if (Chunk.SelectedCount == 0)
		{
			Chunk.bDirty = true;
		}
	}
	else if (!Chunk.bTaskRunning || Chunk.TaskVersion != Chunk.BuildVersion)
	{
		// Nothing built to change in place, and no build on its way that the change can join when it lands.
		Chunk.bDirty = true;
	}
	return true;
}

TArray<UDynamicMeshComponent*> FTWSelectionOverlay::GetLiveComponents() const
{
	TArray<UDynamicMeshComponent*> Live;
	Live.Reserve(Chunks.Num());
	for (const FChunk& Chunk : Chunks)
	{
		Live.Add(Chunk.Component.Get());
	}
	return Live;
}

void FTWSelectionOverlay::NotifyInPlaceChanges()
{
	for (int32 Index = 0; Index < Chunks.Num(); ++Index)
	{
		TArray<int32>& Changed = InPlaceChanges[Index];
		if (Changed.IsEmpty())
		{
			continue;
		}
		if (UDynamicMeshComponent* Component = Chunks[Index].Component.Get())
		{
			Component->FastNotifyTriangleVerticesUpdated(Changed, EMeshRenderAttributeFlags::Positions);
		}
		Changed.Reset();
		bComponentsChanged = true;
	}
}

void FTWSelectionOverlay::SetSelection(TArray<int32> Triangles, TArray<FLinearColor> InVertexColors, const FLinearColor& InColor)
{
	auto Differs = [](float A, float B) { return FMath::Abs(A - B) >= 1e-4f; };
	const bool bForced = !InVertexColors.IsEmpty() || (VertexColors.IsValid() && !VertexColors->IsEmpty()) ||
						 Differs(InColor.R, Color.R) || Differs(InColor.G, Color.G) || Differs(InColor.B, Color.B) ||
						 Differs(InColor.A, Color.A);
	Color = InColor;
	VertexColors = MakeShared<const TArray<FLinearColor>>(MoveTemp(InVertexColors));

	TArray<TArray<int32>> Split;
	Split.SetNum(Chunks.Num());
	if (Chunks.Num() == 1)
	{
		Split[0] = MoveTemp(Triangles);
	}
	else
	{
		for (const int32 Id : Triangles)
		{
			Split[Id >= 0 && Id < TriangleToChunk.Num() ? TriangleToChunk[Id] : 0].Add(Id);
		}
	}

	const TArray<UDynamicMeshComponent*> LiveComponents = GetLiveComponents();
	// Marks the new selection's ids; each id's first mention is kept.
	TArray<bool> Wanted;
	Wanted.Init(false, Shown.Num());
	for (int32 Index = 0; Index < Chunks.Num(); ++Index)
	{
		FChunk& Chunk = Chunks[Index];
		TArray<int32>& New = Split[Index];
		if (bForced)
		{
			++Chunk.Version;
			RequestBuild(Chunk);
		}
		else if (HashTriangles(New) == Chunk.Hash && New.Num() == Chunk.Triangles.Num())
		{
			continue;
		}
		if (New.IsEmpty() && Chunk.bHasContent && Chunk.bMeshCurrent && !Chunk.bTaskRunning && LiveComponents[Index])
		{
			EmptyBuiltChunk(Index, *LiveComponents[Index]);
			continue;
		}
		TArray<int32> Kept;
		Kept.Reserve(New.Num());
		for (const int32 Id : New)
		{
			if (!Wanted.IsValidIndex(Id))
			{
				Kept.Add(Id);
			}
			else if (!Wanted[Id])
			{
				Wanted[Id] = true;
				Kept.Add(Id);
			}
		}
		for (int32 Position = Chunk.Triangles.Num() - 1; Position >= 0; --Position)
		{
			const int32 Id = Chunk.Triangles[Position];
			if (Wanted.IsValidIndex(Id) && !Wanted[Id])
			{
				ChangeTriangle(Id, false, LiveComponents);
			}
		}
		for (const int32 Id : Kept)
		{
			if (Wanted.IsValidIndex(Id))
			{
				ChangeTriangle(Id, true, LiveComponents);
			}
		}
		for (const int32 Id : Kept)
		{
			if (Wanted.IsValidIndex(Id))
			{
				Wanted[Id] = false;
			}
		}
		// The caller's order, with ids outside the mesh kept as they came.
		const uint64 NewHash = HashTriangles(Kept);
		if (NewHash != Chunk.Hash || Kept.Num() != Chunk.Triangles.Num())
		{
			++Chunk.Version;
		}
		Chunk.Triangles = MoveTemp(Kept);
		Chunk.Hash = NewHash;
		for (int32 Position = 0; Position < Chunk.Triangles.Num(); ++Position)
		{
			if (SelectedPosition.IsValidIndex(Chunk.Triangles[Position]))
			{
				SelectedPosition[Chunk.Triangles[Position]] = Position;
			}
		}
	}
	NotifyInPlaceChanges();
}

void FTWSelectionOverlay::MarkTrianglesChanged(TConstArrayView<int32> Triangles, bool bShown)
{
	check(IsInGameThread());
	const TArray<UDynamicMeshComponent*> LiveComponents = GetLiveComponents();
	if (bShown)
	{
		// Each chunk's list gets room for the triangles it gains first: grown one at a time, a chunk's list of a
		// dense mesh is copied into new memory again and again. A list that grows grows by half at least, so that a
		// run of small edits still grows it geometrically.
		TArray<int32> Gained;
		Gained.Init(0, Chunks.Num());
		for (const int32 Id : Triangles)
		{
			if (Shown.IsValidIndex(Id) && !Shown[Id])
			{
				++Gained[TriangleToChunk.IsValidIndex(Id) ? TriangleToChunk[Id] : 0];
			}
		}
		for (int32 Index = 0; Index < Chunks.Num(); ++Index)
		{
			TArray<int32>& List = Chunks[Index].Triangles;
			const int32 Need = List.Num() + Gained[Index];
			if (Need > List.Max())
			{
				List.Reserve(FMath::Max(Need, List.Num() + List.Num() / 2));
			}
		}
	}
	for (const int32 Id : Triangles)
	{
		if (Shown.IsValidIndex(Id))
		{
			ChangeTriangle(Id, bShown, LiveComponents);
		}
	}
	NotifyInPlaceChanges();
}

void FTWSelectionOverlay::MarkTrianglesChanged(TConstArrayView<int32> Triangles, TFunctionRef<bool(int32)> IsSelected)
{
	check(IsInGameThread());
	const TArray<UDynamicMeshComponent*> LiveComponents = GetLiveComponents();
	for (const int32 Id : Triangles)
	{
		if (Shown.IsValidIndex(Id))
		{
			ChangeTriangle(Id, IsSelected(Id), LiveComponents);
		}
	}
	NotifyInPlaceChanges();
}

bool FTWSelectionOverlay::Tick()
{
	check(IsInGameThread());
	const double Now = FPlatformTime::Seconds();
	bool bChanged = bComponentsChanged;
	bComponentsChanged = false;
	for (int32 Index = 0; Index < Chunks.Num(); ++Index)
	{
		FChunk& Chunk = Chunks[Index];
		UDynamicMeshComponent* Component = Chunk.Component.Get();
		if (Chunk.bTaskRunning && Chunk.Task.IsCompleted())
		{
			TSharedPtr<FDynamicMesh3> Built = Chunk.Task.GetResult();
			Chunk.bTaskRunning = false;
			Chunk.Task = UE::Tasks::TTask<TSharedPtr<FDynamicMesh3>>();
			if (Chunk.BuildVersion == Chunk.TaskVersion && Component && Built.IsValid())
			{
				// The selection changes made while the task ran, folded in before the mesh is shown.
				const TArray<int32>& Places = *ChunkTriangles[Index];
				for (int32 Place = 0; Place < Places.Num(); ++Place)
				{
					const bool bWanted = Shown[Places[Place]];
					if (bWanted == Chunk.TaskShown[Place])
					{
						continue;
					}
					FVector3d Corners[3];
					GetOverlayCorners(Places[Place], bWanted, Corners);
					for (int32 Corner = 0; Corner < 3; ++Corner)
					{
						Built->SetVertex(3 * Place + Corner, Corners[Corner]);
					}
				}
				bChanged = true;
				Chunk.ShownTriangleCount = Chunk.SelectedCount;
				Chunk.bHasContent = true;
				Chunk.bMeshCurrent = true;
				InPlaceChanges[Index].Reset();
				Component->SetMesh(MoveTemp(*Built));
				if (Chunk.SelectedCount == 0)
				{
					Chunk.bDirty = true;
				}
			}
			Chunk.TaskShown.Empty();
		}
		if (!Chunk.bDirty || Chunk.bTaskRunning || !SourceMesh.IsValid() || !Component || Now < Chunk.NextStartTime)
		{
			continue;
		}
		Chunk.bDirty = false;
		if (Chunk.SelectedCount > 0)
		{
			if (Chunk.bHasContent && Chunk.bMeshCurrent && Chunk.TaskVersion == Chunk.BuildVersion)
			{
				continue;
			}
			const TArray<int32>& Places = *ChunkTriangles[Index];
			Chunk.TaskShown.SetNumUninitialized(Places.Num());
			for (int32 Place = 0; Place < Places.Num(); ++Place)
			{
				Chunk.TaskShown[Place] = Shown[Places[Place]];
			}
			// A spare mesh with the current colours differs from the build only where a triangle changed state.
			const bool bRestore = Chunk.SpareMesh.IsValid() && Chunk.bSpareColorsCurrent;
			TArray<int32> ShownBefore;
			if (bRestore)
			{
				ShownBefore.Reserve(Chunk.SpareShown.Num());
				for (const int32 Id : Chunk.SpareShown)
				{
					if (ChunkPlace.IsValidIndex(Id) && ChunkPlace[Id] >= 0)
					{
						ShownBefore.Add(ChunkPlace[Id]);
					}
				}
			}
			Chunk.SpareShown.Reset();
			Chunk.bTaskRunning = true;
			Chunk.TaskVersion = Chunk.BuildVersion;
			Chunk.NextStartTime = Now + TaskStartInterval;
			Chunk.CancelFlag = MakeShared<std::atomic<bool>, ESPMode::ThreadSafe>(false);
			Chunk.Task = UE::Tasks::Launch(
				UE_SOURCE_LOCATION,
				[Source = SourceMesh.ToSharedRef(), Triangles = ChunkTriangles[Index].ToSharedRef(), ShownCopy = Chunk.TaskShown,
				 Colors = VertexColors.ToSharedRef(), InColor = Color, Cancel = Chunk.CancelFlag.ToSharedRef(),
				 Reused = MoveTemp(Chunk.SpareMesh), bRestore, ShownBefore = MoveTemp(ShownBefore)]() mutable
				{
					if (!Reused.IsValid())
					{
						return BuildChunkMesh(*Source, *Triangles, ShownCopy, *Colors, InColor, *Cancel);
					}
					return bRestore
							   ? RestoreChunkMesh(MoveTemp(Reused), *Source, *Triangles, ShownCopy, ShownBefore, *Cancel)
							   : RewriteChunkMesh(MoveTemp(Reused), *Source, *Triangles, ShownCopy, *Colors, InColor, *Cancel);
				},
				UE::Tasks::ETaskPriority::Normal);
		}
		else if (Chunk.bHasContent)
		{
			// Emptied in place: the mesh folds every triangle.
			Chunk.SpareShown.Reset();
			ClearComponent(Index, *Component);
			bChanged = true;
		}
	}
	return bChanged;
}

void FTWSelectionOverlay::ClearComponent(int32 Index, UDynamicMeshComponent& Component)
{
	FChunk& Chunk = Chunks[Index];
	if (Chunk.bMeshCurrent)
	{
		Chunk.SpareMesh = MakeShared<FDynamicMesh3>(MoveTemp(*Component.GetMesh()));
		Chunk.bSpareColorsCurrent = Chunk.TaskVersion == Chunk.BuildVersion;
	}
	Component.SetMesh(FDynamicMesh3());
	Chunk.bHasContent = false;
	Chunk.bMeshCurrent = false;
	Chunk.ShownTriangleCount = 0;
	InPlaceChanges[Index].Reset();
}

void FTWSelectionOverlay::EmptyBuiltChunk(int32 Index, UDynamicMeshComponent& Component)
{
	FChunk& Chunk = Chunks[Index];
	for (const int32 Id : Chunk.Triangles)
	{
		if (Shown.IsValidIndex(Id))
		{
			Shown[Id] = false;
			SelectedPosition[Id] = -1;
		}
	}
	// The mesh shows the triangles that were selected; the list's storage goes on to hold the next selection.
	Swap(Chunk.SpareShown, Chunk.Triangles);
	Chunk.Triangles.Reset();
	Chunk.Hash = 0;
	Chunk.SelectedCount = 0;
	++Chunk.Version;
	ClearComponent(Index, Component);
	bComponentsChanged = true;
}

void FTWSelectionOverlay::FlushPendingRebuilds()
{
	check(IsInGameThread());
	for (int32 Pass = 0; Pass < 4; ++Pass)
	{
		for (FChunk& Chunk : Chunks)
		{
			Chunk.NextStartTime = 0.0;
			if (Chunk.bTaskRunning)
			{
				Chunk.Task.Wait();
			}
		}
		Tick();
		bool bSettled = true;
		for (const FChunk& Chunk : Chunks)
		{
			if (Chunk.bTaskRunning || (Chunk.bDirty && SourceMesh.IsValid() && Chunk.Component.IsValid()))
			{
				bSettled = false;
			}
		}
		if (bSettled)
		{
			return;
		}
	}
}

int32 FTWSelectionOverlay::GetHighlightedTriangleCount() const
{
	int32 Count = 0;
	for (const FChunk& Chunk : Chunks)
	{
		Count += Chunk.ShownTriangleCount;
	}
	return Count;
}
