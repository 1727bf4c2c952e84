/*
 * Cuts a Geometry Collection into one mesh per selected rigid piece. The global transforms of the
 * whole hierarchy are composed and checked first, because each later step indexes that array and
 * relies on its scales being non-zero. The selection is then resolved to a sorted list, and each
 * piece's faces are copied with their vertices carried from the owning bone through world space
 * into the piece's frame. The first failure ends the run, and the caller's array is replaced once
 * all pieces are done.
 */
#include "Core/Mesh/TWCollectionPiece.h"

#include "Core/Mesh/TWMeshUVIslands.h"
#include "GeometryCollection/GeometryCollection.h"

#include <algorithm>
#include <cmath>

namespace
{
// Single-precision limits of the engine's transform checks, widened to double.
constexpr double RotationLengthTolerance = static_cast<double>(0.01f);
// Shared by the check that rejects a scale and by the division in ToPieceFrame, so the two agree
// on what counts as zero.
constexpr double MinPieceScale = static_cast<double>(1e-8f);

bool IsUsableTransform(const FTransform& Transform)
{
	const FQuat& R = Transform.GetRotation();
	const FVector& T = Transform.GetTranslation();
	const FVector& S = Transform.GetScale3D();
	const double Components[] = {R.X, R.Y, R.Z, R.W, T.X, T.Y, T.Z, S.X, S.Y, S.Z};
	// Covers the translation too, which the tests below do not look at.
	for (const double Component : Components)
	{
		if (!std::isfinite(Component))
		{
			return false;
		}
	}
	const double LengthSquared = R.X * R.X + R.Y * R.Y + R.Z * R.Z + R.W * R.W;
	// The tolerance applies to the squared length, so quaternion lengths from about 0.995 to 1.005
	// pass. The scale test uses absolute values, so a mirrored piece with scale (-1, 1, 1) is
	// accepted.
	return std::abs(1.0 - LengthSquared) <= RotationLengthTolerance && S.GetAbsMin() > MinPieceScale;
}

// Composes every transform's global transform once, walking up to the first ancestor already done. A transform met
// again on the chain being walked is its own ancestor.
bool ComputeGlobalTransforms(const FGeometryCollection& Collection, TArray<FTransform>& OutGlobal, FString& OutError)
{
	const int32 Num = Collection.NumElements(FGeometryCollection::TransformGroup);
	OutGlobal.Init(FTransform(), Num);
	enum : uint8
	{
		NotVisited,
		OnChain,
		Done
	};
	TArray<uint8> State;
	State.Init(NotVisited, Num);
	TArray<int32> Chain;
	for (int32 Start = 0; Start < Num; ++Start)
	{
		Chain.Reset();
		// Collects the unfinished ancestors of Start, child first, without recursion, so a deep
		// hierarchy cannot exhaust the stack. Every chain is marked Done before the next walk
		// starts, so an OnChain entry met here belongs to the current walk and proves a cycle.
		for (int32 Current = Start; State[Current] != Done;)
		{
			if (State[Current] == OnChain)
			{
				OutError = TEXT("Geometry Collection hierarchy contains a cycle.");
				return false;
			}
			State[Current] = OnChain;
			Chain.Add(Current);
			const int32 Parent = Collection.Parent[Current];
			// Must come before Parent becomes Current, which indexes State on the next turn.
			// INDEX_NONE passes because it marks a root.
			if (Parent < INDEX_NONE || Parent >= Num)
			{
				OutError = TEXT("Geometry Collection hierarchy contains an invalid parent.");
				return false;
			}
			if (Parent == INDEX_NONE)
			{
				break;
			}
			Current = Parent;
		}
		// Runs from the topmost ancestor down, so a parent's global transform is ready when its
		// child needs it. With 2 under 1 under 0, a walk from 2 collects 2, 1, 0 and composes 0,
		// 1, 2.
		for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
		{
			const int32 Transform = Chain[Index];
			const int32 Parent = Collection.Parent[Transform];
			const FTransform Local(Collection.Transform[Transform]);
			// The engine's product applies the local transform first, then the parent's.
			OutGlobal[Transform] = Parent == INDEX_NONE ? Local : Local * OutGlobal[Parent];
			State[Transform] = Done;
			// The composed transform is tested because small scales multiply: 1e-5 under 1e-5
			// gives 1e-10, which fails although each local scale would pass.
			if (!IsUsableTransform(OutGlobal[Transform]))
			{
				OutError = TEXT("Geometry Collection contains an invalid or zero-scale transform.");
				return false;
			}
		}
	}
	return true;
}

// Brings a world position into the frame of Transform; scale components of 1e-8 or less divide to 0.
FVector3d ToPieceFrame(const FTransform& Transform, const FVector3d& World)
{
	// Undoes TransformPosition in reverse order: it scales, rotates and translates, so the
	// translation goes first, then the rotation, and the scale last.
	const FVector3d Unrotated = Transform.GetRotation().UnrotateVector(World - Transform.GetTranslation());
	const FVector3d& Scale = Transform.GetScale3D();
	auto Divide = [](double Value, double By) { return std::abs(By) <= MinPieceScale ? 0.0 : Value / By; };
	return FVector3d(Divide(Unrotated.X, Scale.X), Divide(Unrotated.Y, Scale.Y), Divide(Unrotated.Z, Scale.Z));
}

// An explicit selection is not checked here; ExtractPiece rejects indices that are out of range or
// not rigid. The default selection leaves out rigid transforms without geometry, which would
// otherwise fail the whole extraction.
TArray<int32> ResolveSelection(const FGeometryCollection& Collection, TArrayView<const int32> SelectedTransforms)
{
	TArray<int32> Selection;
	if (SelectedTransforms.Num() > 0)
	{
		Selection.Append(SelectedTransforms.GetData(), SelectedTransforms.Num());
		// std::unique drops adjacent duplicates, so the sort has to come first: 7, 3, 7 becomes 3,
		// 7.
		std::sort(Selection.GetData(), Selection.GetData() + Selection.Num());
		Selection.SetNum(
			static_cast<int32>(std::unique(Selection.GetData(), Selection.GetData() + Selection.Num()) - Selection.GetData()));
		return Selection;
	}
	const int32 Num = Collection.NumElements(FGeometryCollection::TransformGroup);
	for (int32 Transform = 0; Transform < Num; ++Transform)
	{
		if (Collection.SimulationType[Transform] == FST_Rigid && Collection.TransformToGeometryIndex[Transform] != INDEX_NONE)
		{
			Selection.Add(Transform);
		}
	}
	return Selection;
}

// Fills OutPiece as it goes, so after a failure it may hold part of a mesh and the caller must
// discard it.
bool ExtractPiece(const FGeometryCollection& Collection, const TArray<FTransform>& Global, int32 TransformIndex,
				  const TManagedArray<FVector2f>* UVLayer, const TManagedArray<int32>* PolyGroups, FTWCollectionPiece& OutPiece,
				  FString& OutError)
{
	const int32 NumTransforms = Global.Num();
	if (TransformIndex < 0 || TransformIndex >= NumTransforms || Collection.SimulationType[TransformIndex] != FST_Rigid)
	{
		OutError = TEXT("Selection must contain rigid Geometry Collection piece transforms.");
		return false;
	}
	const int32 Geometry = Collection.TransformToGeometryIndex[TransformIndex];
	if (Geometry < 0 || Geometry >= Collection.NumElements(FGeometryCollection::GeometryGroup))
	{
		OutError = TEXT("Selected piece has no geometry.");
		return false;
	}
	const int32 FirstFace = Collection.FaceStart[Geometry];
	const int32 FaceCount = Collection.FaceCount[Geometry];
	const int32 NumFaces = Collection.NumElements(FGeometryCollection::FacesGroup);
	// The sum is taken in 64 bits because two large int32 values could overflow and slip past the
	// comparison.
	if (FirstFace < 0 || FaceCount < 1 || int64(FirstFace) + FaceCount > NumFaces)
	{
		OutError = TEXT("Geometry Collection piece has an invalid face range.");
		return false;
	}

	OutPiece.TransformIndex = TransformIndex;
	OutPiece.Transform = Global[TransformIndex];
	FTWMesh& Mesh = OutPiece.Mesh;
	const int32 NumVertices = Collection.NumElements(FGeometryCollection::VerticesGroup);
	TMap<int32, int32> PieceVertex;
	TArray<FVector2f> UVs;
	for (int32 Face = FirstFace; Face < FirstFace + FaceCount; ++Face)
	{
		const FIntVector& Indices = Collection.Indices[Face];
		int32 Corners[3];
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const int32 Vertex = Indices[Corner];
			// An out-of-range vertex maps to INDEX_NONE instead of reading BoneMap, so the next
			// test catches both a bad vertex and a bad bone.
			const int32 Owner = Vertex >= 0 && Vertex < NumVertices ? Collection.BoneMap[Vertex] : INDEX_NONE;
			if (Owner < 0 || Owner >= NumTransforms)
			{
				OutError = TEXT("Geometry Collection face references an invalid vertex or bone.");
				return false;
			}
			if (UVLayer && Vertex >= UVLayer->Num())
			{
				OutError = TEXT("Geometry Collection UV layer is incomplete.");
				return false;
			}
			// Vertices are numbered in order of first use and shared between faces: faces (10, 11,
			// 12) and (12, 11, 13) become (0, 1, 2) and (2, 1, 3).
			if (const int32* Existing = PieceVertex.Find(Vertex))
			{
				Corners[Corner] = *Existing;
				continue;
			}
			// The position is relative to the bone that owns the vertex, which need not be this
			// piece's transform, so it goes through world space.
			const FVector3d World = Global[Owner].TransformPosition(FVector3d(Collection.Vertex[Vertex]));
			Corners[Corner] = Mesh.Vertices.Add(ToPieceFrame(OutPiece.Transform, World));
			Mesh.SourceVertexIds.Add(Vertex);
			PieceVertex.Add(Vertex, Corners[Corner]);
			// Reached once per new vertex, which keeps UVs parallel to Mesh.Vertices.
			if (UVLayer)
			{
				UVs.Add((*UVLayer)[Vertex]);
			}
		}
		Mesh.Triangles.Add(FIntVector3(Corners[0], Corners[1], Corners[2]));
		Mesh.SourceTriangleIds.Add(Face);
		Mesh.MaterialSlots.Add(Collection.MaterialID[Face]);
		Mesh.Polygroups.Add(PolyGroups ? (*PolyGroups)[Face] : Geometry);
	}
	if (UVLayer && !TW::ComputeUVIslands(Mesh, UVs))
	{
		OutError = TEXT("Collection UV data is inconsistent.");
		return false;
	}
	return Mesh.Validate(OutError);
}
} // namespace

namespace TW
{
bool ExtractGeometryCollectionPieces(const FGeometryCollection& Collection, TArrayView<const int32> SelectedTransforms,
									 TArray<FTWCollectionPiece>& OutPieces, FString& OutError)
{
	OutError.Empty();
	TArray<FTransform> Global;
	if (!ComputeGlobalTransforms(Collection, Global, OutError))
	{
		return false;
	}
	const TArray<int32> Selection = ResolveSelection(Collection, SelectedTransforms);
	const TManagedArray<FVector2f>* UVLayer =
		Collection.FindAttribute<FVector2f>(GeometryCollection::UV::UVLayerNames[0], GeometryCollection::UV::VerticesGroupName);
	// Both attributes are optional: a null pointer here selects the fallbacks in ExtractPiece.
	const TManagedArray<int32>* PolyGroups =
		Collection.FindAttribute<int32>(FName(TEXT("PolyGroup")), FGeometryCollection::FacesGroup);

	TArray<FTWCollectionPiece> Pieces;
	Pieces.Reserve(Selection.Num());
	for (const int32 TransformIndex : Selection)
	{
		FTWCollectionPiece Piece;
		if (!ExtractPiece(Collection, Global, TransformIndex, UVLayer, PolyGroups, Piece, OutError))
		{
			return false;
		}
		Pieces.Add(MoveTemp(Piece));
	}
	if (Pieces.IsEmpty())
	{
		OutError = TEXT("No rigid pieces with geometry were selected.");
		return false;
	}
	OutPieces = MoveTemp(Pieces);
	return true;
}
} // namespace TW
