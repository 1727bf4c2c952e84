#include "Authoring/TWSelectionOverlay.h"

#include "Components/DynamicMeshComponent.h"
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

FVector3d SafeFaceNormal(const FVector3d& P0, const FVector3d& P1, const FVector3d& P2)
{
	const FVector3d N = FVector3d::CrossProduct(P2 - P0, P1 - P0);
	const double SquaredLength = N.SizeSquared();
	if (SquaredLength == 1.0)
		return N;
	if (SquaredLength >= double(1e-8f))
		return N / FMath::Sqrt(SquaredLength);
	return FVector3d::ZeroVector;
}

TSharedPtr<FDynamicMesh3> BuildChunkMesh(const FTWMesh& Source, const TArray<int32>& Triangles,
										 const TArray<FLinearColor>& VertexColors, const FLinearColor& Color,
										 const std::atomic<bool>& bCancel)
{
	TSharedPtr<FDynamicMesh3> Mesh = MakeShared<FDynamicMesh3>();
	Mesh->EnableAttributes();
	Mesh->Attributes()->EnablePrimaryColors();
	UE::Geometry::FDynamicMeshNormalOverlay* Normals = Mesh->Attributes()->PrimaryNormals();
	UE::Geometry::FDynamicMeshColorOverlay* Colors = Mesh->Attributes()->PrimaryColors();
	const int32 NumVertices = Source.Vertices.Num();
	for (int32 Position = 0; Position < Triangles.Num(); ++Position)
	{
		if (Position % CancelCheckInterval == 0 && bCancel.load(std::memory_order_relaxed))
			break;
		const int32 Id = Triangles[Position];
		if (Id < 0 || Id >= Source.Triangles.Num())
			continue;
		const FIntVector3& T = Source.Triangles[Id];
		if (T.X < 0 || T.Y < 0 || T.Z < 0 || T.X >= NumVertices || T.Y >= NumVertices || T.Z >= NumVertices)
			continue;
		const FVector3d N = SafeFaceNormal(Source.Vertices[T.X], Source.Vertices[T.Y], Source.Vertices[T.Z]);
		const FVector3f Normal(float(N.X), float(N.Y), float(N.Z));
		int32 NewVertices[3];
		int32 NormalElements[3];
		int32 ColorElements[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 SourceVertex = T[Corner];
			NewVertices[Corner] = Mesh->AppendVertex(Source.Vertices[SourceVertex] + N * SurfaceOffset);
			NormalElements[Corner] = Normals->AppendElement(Normal);
			const FLinearColor& CornerColor = SourceVertex < VertexColors.Num() ? VertexColors[SourceVertex] : Color;
			ColorElements[Corner] = Colors->AppendElement(FVector4f(CornerColor.R, CornerColor.G, CornerColor.B, CornerColor.A));
		}
		const int32 NewTriangle = Mesh->AppendTriangle(NewVertices[0], NewVertices[1], NewVertices[2], 0);
		if (NewTriangle < 0)
			continue;
		Normals->SetTriangle(NewTriangle, UE::Geometry::FIndex3i(NormalElements[0], NormalElements[1], NormalElements[2]));
		Colors->SetTriangle(NewTriangle, UE::Geometry::FIndex3i(ColorElements[0], ColorElements[1], ColorElements[2]));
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
		Chunks.AddDefaulted();
}

FTWSelectionOverlay::~FTWSelectionOverlay()
{
	for (FChunk& Chunk : Chunks)
		if (Chunk.CancelFlag.IsValid())
			Chunk.CancelFlag->store(true);
	for (FChunk& Chunk : Chunks)
		if (Chunk.Task.IsValid())
			Chunk.Task.Wait();
}

uint64 FTWSelectionOverlay::HashTriangles(TConstArrayView<int32> Triangles)
{
	uint64 Sum = 0;
	for (const int32 Id : Triangles)
		Sum += SplitMix64(uint64(uint32(Id)) + 0x9E3779B97F4A7C15ull);
	return Sum;
}

void FTWSelectionOverlay::AssignChunks()
{
	TriangleToChunk.Empty();
	const int32 NumTriangles = SourceMesh->Triangles.Num();
	// An empty mesh is legal and has nothing to assign (the formula below divides by the triangle count).
	if (Chunks.Num() < 2 || NumTriangles == 0)
		return;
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
		TriangleToChunk[Index] = ChunkOfCode[Codes[Index]];
}

void FTWSelectionOverlay::SetSourceMesh(TSharedPtr<const FTWMesh> InSourceMesh)
{
	for (FChunk& Chunk : Chunks)
		if (Chunk.bTaskRunning && Chunk.CancelFlag.IsValid())
			Chunk.CancelFlag->store(true);
	SourceMesh = MoveTemp(InSourceMesh);
	if (SourceMesh.IsValid())
		AssignChunks();
	else
		TriangleToChunk.Empty();
	for (FChunk& Chunk : Chunks)
	{
		Chunk.Triangles.Empty();
		// All ones, so the empty selection below counts as a change for every chunk.
		Chunk.Hash = ~0ull;
		++Chunk.Version;
		Chunk.bDirty = true;
	}
	SetSelection(TArray<int32>(), TArray<FLinearColor>(), FLinearColor::White);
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
		Split[0] = MoveTemp(Triangles);
	else
		for (const int32 Id : Triangles)
			Split[Id >= 0 && Id < TriangleToChunk.Num() ? TriangleToChunk[Id] : 0].Add(Id);

	for (int32 Index = 0; Index < Chunks.Num(); ++Index)
	{
		FChunk& Chunk = Chunks[Index];
		const uint64 NewHash = HashTriangles(Split[Index]);
		if (!bForced && NewHash == Chunk.Hash && Split[Index].Num() == Chunk.Triangles.Num())
			continue;
		Chunk.Triangles = MoveTemp(Split[Index]);
		Chunk.Hash = NewHash;
		++Chunk.Version;
		Chunk.bDirty = true;
		if (Chunk.bTaskRunning && Chunk.CancelFlag.IsValid())
			Chunk.CancelFlag->store(true);
	}
}

void FTWSelectionOverlay::MarkTrianglesChanged(TConstArrayView<int32> Triangles, TFunctionRef<bool(int32)> IsSelected)
{
	TMap<int32, TSet<int32>> ChangedByChunk;
	for (const int32 Id : Triangles)
	{
		ChangedByChunk.FindOrAdd(Chunks.Num() > 1 && Id >= 0 && Id < TriangleToChunk.Num() ? TriangleToChunk[Id] : 0).Add(Id);
	}
	for (TPair<int32, TSet<int32>>& Entry : ChangedByChunk)
	{
		FChunk& Chunk = Chunks[Entry.Key];
		const TSet<int32>& Changed = Entry.Value;
		TArray<int32> Kept;
		Kept.Reserve(Chunk.Triangles.Num() + Changed.Num());
		for (const int32 Id : Chunk.Triangles)
			if (!Changed.Contains(Id))
				Kept.Add(Id);
		for (const int32 Id : Changed)
			if (IsSelected(Id))
				Kept.Add(Id);
		const uint64 NewHash = HashTriangles(Kept);
		if (NewHash == Chunk.Hash && Kept.Num() == Chunk.Triangles.Num())
			continue;
		Chunk.Triangles = MoveTemp(Kept);
		Chunk.Hash = NewHash;
		++Chunk.Version;
		Chunk.bDirty = true;
		if (Chunk.bTaskRunning && Chunk.CancelFlag.IsValid())
			Chunk.CancelFlag->store(true);
	}
}

bool FTWSelectionOverlay::Tick()
{
	check(IsInGameThread());
	const double Now = FPlatformTime::Seconds();
	bool bChanged = false;
	for (FChunk& Chunk : Chunks)
	{
		UDynamicMeshComponent* Component = Chunk.Component.Get();
		if (Chunk.bTaskRunning && Chunk.Task.IsCompleted())
		{
			TSharedPtr<FDynamicMesh3> Built = Chunk.Task.GetResult();
			Chunk.bTaskRunning = false;
			Chunk.Task = UE::Tasks::TTask<TSharedPtr<FDynamicMesh3>>();
			if (Chunk.Version == Chunk.TaskVersion)
			{
				bChanged = true;
				if (Component && Built.IsValid())
				{
					Chunk.ShownTriangleCount = Built->TriangleCount();
					Chunk.bHasContent = Chunk.ShownTriangleCount > 0;
					Component->SetMesh(MoveTemp(*Built));
				}
			}
		}
		if (!Chunk.bDirty || Chunk.bTaskRunning || !SourceMesh.IsValid() || !Component || Now < Chunk.NextStartTime)
			continue;
		Chunk.bDirty = false;
		if (!Chunk.Triangles.IsEmpty())
		{
			Chunk.bTaskRunning = true;
			Chunk.TaskVersion = Chunk.Version;
			Chunk.NextStartTime = Now + TaskStartInterval;
			Chunk.CancelFlag = MakeShared<std::atomic<bool>, ESPMode::ThreadSafe>(false);
			Chunk.Task = UE::Tasks::Launch(
				UE_SOURCE_LOCATION,
				[Source = SourceMesh.ToSharedRef(), Triangles = Chunk.Triangles, Colors = VertexColors.ToSharedRef(),
				 InColor = Color, Cancel = Chunk.CancelFlag.ToSharedRef()]()
				{ return BuildChunkMesh(*Source, Triangles, *Colors, InColor, *Cancel); },
				UE::Tasks::ETaskPriority::Normal);
		}
		else if (Chunk.bHasContent)
		{
			Component->SetMesh(FDynamicMesh3());
			Chunk.bHasContent = false;
			Chunk.ShownTriangleCount = 0;
			bChanged = true;
		}
	}
	return bChanged;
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
				Chunk.Task.Wait();
		}
		Tick();
		bool bSettled = true;
		for (const FChunk& Chunk : Chunks)
			if (Chunk.bTaskRunning || (Chunk.bDirty && SourceMesh.IsValid() && Chunk.Component.IsValid()))
				bSettled = false;
		if (bSettled)
			return;
	}
}

int32 FTWSelectionOverlay::GetHighlightedTriangleCount() const
{
	int32 Count = 0;
	for (const FChunk& Chunk : Chunks)
		Count += Chunk.ShownTriangleCount;
	return Count;
}
