#include "Generators/MarchingCubes.h"

#include "Async/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace UE::Geometry
{

// Grid state of one generation: cached corner values, the surface vertex of every crossed grid edge, and the
// tetrahedral cut of a cube.
class FMarchingCubes::FGrid
{
public:
	explicit FGrid(FMarchingCubes& InOwner) : Owner(InOwner)
	{
		const FAxisAlignedBox3d& B = Owner.Bounds;
		const double Extent[3] = {B.Width(), B.Height(), B.Depth()};
		double Size = Owner.CubeSize;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Size = std::max(Size, Extent[Axis] / double(std::max(Owner.SafetyMaxDimension, 1)));
		}
		CellSize = Size;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Cells[Axis] = std::max(int64(1), int64(std::ceil(Extent[Axis] / CellSize)));
		}
		Origin = B.Min;
	}

	int64 NumCells(int32 Axis) const { return Cells[Axis]; }
	double GetCellSize() const { return CellSize; }
	int64 CellKey(int64 I, int64 J, int64 K) const { return I + Cells[0] * (J + Cells[1] * K); }
	void CellCoords(int64 Key, int64& I, int64& J, int64& K) const
	{
		I = Key % Cells[0];
		J = (Key / Cells[0]) % Cells[1];
		K = Key / (Cells[0] * Cells[1]);
	}
	int64 CornerKey(int64 I, int64 J, int64 K) const { return I + (Cells[0] + 1) * (J + (Cells[1] + 1) * K); }
	FVector3d CornerPosition(int64 I, int64 J, int64 K) const
	{
		return FVector3d(Origin.X + double(I) * CellSize, Origin.Y + double(J) * CellSize, Origin.Z + double(K) * CellSize);
	}

	// Evaluates every listed corner that has no value yet, spread over the workers when asked, in blocks with a poll
	// of the cancel function before each. False when cancelled: the corners of the unfinished blocks have no value.
	bool EvaluateCorners(std::vector<int64>& Keys)
	{
		std::sort(Keys.begin(), Keys.end());
		Keys.erase(std::unique(Keys.begin(), Keys.end()), Keys.end());
		std::vector<int64> Missing;
		for (int64 Key : Keys)
		{
			if (Values.find(Key) == Values.end())
			{
				Missing.push_back(Key);
			}
		}
		constexpr size_t BlockSize = 4096;
		std::vector<double> Results;
		const int64 Row = Cells[0] + 1, Slab = (Cells[0] + 1) * (Cells[1] + 1);
		for (size_t First = 0; First < Missing.size(); First += BlockSize)
		{
			if (Owner.CancelF && Owner.CancelF())
			{
				return false;
			}
			const size_t Count = std::min(BlockSize, Missing.size() - First);
			Results.assign(Count, 0.0);
			ParallelFor(
				int32(Count),
				[&](int32 Index)
				{
					const int64 Key = Missing[First + size_t(Index)];
					Results[size_t(Index)] = Owner.Implicit(CornerPosition(Key % Row, (Key / Row) % (Cells[1] + 1), Key / Slab));
				},
				!Owner.bParallelCompute);
			for (size_t Index = 0; Index < Count; ++Index)
			{
				Values.emplace(Missing[First + Index], Results[Index]);
			}
		}
		return true;
	}

	// Drops cached corner values that no later cube needs.
	void ForgetCorners(const std::vector<int64>& Keys)
	{
		for (int64 Key : Keys)
		{
			Values.erase(Key);
		}
	}

	void AppendCellCorners(int64 Cell, std::vector<int64>& OutKeys) const
	{
		int64 I, J, K;
		CellCoords(Cell, I, J, K);
		for (int32 B = 0; B < 8; ++B)
		{
			OutKeys.push_back(CornerKey(I + (B & 1), J + ((B >> 1) & 1), K + ((B >> 2) & 1)));
		}
	}

	// Inside flags of the cube's corners, bit B for corner offset (B & 1, B >> 1 & 1, B >> 2 & 1).
	uint32 CellMask(int64 Cell) const
	{
		int64 I, J, K;
		CellCoords(Cell, I, J, K);
		uint32 Mask = 0;
		for (int32 B = 0; B < 8; ++B)
		{
			if (IsInside(Values.at(CornerKey(I + (B & 1), J + ((B >> 1) & 1), K + ((B >> 2) & 1)))))
			{
				Mask |= 1u << B;
			}
		}
		return Mask;
	}

	bool IsInside(double Value) const { return Value > Owner.IsoValue; }

	// Finds, spread over the workers when asked, the surface points of every crossed edge that polygonizing the given
	// cubes will need and that no earlier cube made a vertex of; polygonizing then reads them, so vertices are numbered
	// as they would be found one by one. The corners of the cubes must have values.
	void FindCellRoots(const std::vector<int64>& Cells)
	{
		struct FPendingEdge
		{
			int64 Key;
			FVector3d A, B;
			double FA, FB;
		};
		std::vector<FPendingEdge> Pending;
		std::unordered_set<int64> Listed;
		for (int64 Cell : Cells)
		{
			int64 Corner[8];
			FVector3d Position[8];
			bool bInside[8];
			uint32 Mask = 0;
			GatherCell(Cell, Corner, Position, bInside, Mask);
			if (Mask == 0 || Mask == 0xFF)
			{
				continue;
			}
			for (const auto& P : TetPermutations)
			{
				const int32 Tet[4] = {0, 1 << P[0], (1 << P[0]) | (1 << P[1]), 7};
				for (int32 First = 0; First < 4; ++First)
				{
					for (int32 Second = First + 1; Second < 4; ++Second)
					{
						int32 BitA = Tet[First], BitB = Tet[Second];
						if (bInside[BitA] == bInside[BitB])
						{
							continue;
						}
						if (Corner[BitA] > Corner[BitB])
						{
							std::swap(BitA, BitB);
						}
						const int64 Key = EdgeKey(Corner[BitA], BitA, BitB);
						if (EdgeVertices.find(Key) == EdgeVertices.end() && Roots.find(Key) == Roots.end() &&
							Listed.insert(Key).second)
						{
							Pending.push_back({Key, Position[BitA], Position[BitB], Values.at(Corner[BitA]), Values.at(Corner[BitB])});
						}
					}
				}
			}
		}
		std::vector<FVector3d> Found(Pending.size());
		ParallelFor(
			int32(Pending.size()),
			[&](int32 Index)
			{
				const FPendingEdge& Edge = Pending[size_t(Index)];
				Found[size_t(Index)] = FindRoot(Edge.A, Edge.FA, Edge.B, Edge.FB);
			},
			!Owner.bParallelCompute);
		for (size_t Index = 0; Index < Pending.size(); ++Index)
		{
			Roots.emplace(Pending[Index].Key, Found[Index]);
		}
	}

	// Cuts the level set out of the cube's six tetrahedra.
	void PolygonizeCell(int64 Cell)
	{
		int64 Corner[8];
		FVector3d Position[8];
		bool bInside[8];
		uint32 Mask = 0;
		GatherCell(Cell, Corner, Position, bInside, Mask);
		for (const auto& P : TetPermutations)
		{
			// Path 0 -> e_p0 -> e_p0 + e_p1 -> 7 along the cube's edges; every tetrahedron has the main diagonal.
			const int32 Tet[4] = {0, 1 << P[0], (1 << P[0]) | (1 << P[1]), 7};
			PolygonizeTetrahedron(Tet, Corner, Position, bInside);
		}
	}

private:
	static constexpr int32 TetPermutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

	FMarchingCubes& Owner;
	double CellSize = 1.0;
	int64 Cells[3] = {1, 1, 1};
	FVector3d Origin;
	std::unordered_map<int64, double> Values;
	std::unordered_map<int64, int32> EdgeVertices;
	// Surface points found ahead of polygonizing, by edge key, until their edge gets its vertex.
	std::unordered_map<int64, FVector3d> Roots;

	static int64 EdgeKey(int64 LowerCorner, int32 BitA, int32 BitB) { return LowerCorner * 8 + (BitA ^ BitB); }

	// The cube's corner keys, positions and inside flags, bit B for corner offset (B & 1, B >> 1 & 1, B >> 2 & 1).
	void GatherCell(int64 Cell, int64 Corner[8], FVector3d Position[8], bool bInside[8], uint32& OutMask) const
	{
		int64 I, J, K;
		CellCoords(Cell, I, J, K);
		OutMask = 0;
		for (int32 B = 0; B < 8; ++B)
		{
			const int64 CI = I + (B & 1), CJ = J + ((B >> 1) & 1), CK = K + ((B >> 2) & 1);
			Corner[B] = CornerKey(CI, CJ, CK);
			Position[B] = CornerPosition(CI, CJ, CK);
			bInside[B] = IsInside(Values.at(Corner[B]));
			OutMask |= bInside[B] ? 1u << B : 0u;
		}
	}

	// The surface vertex on the grid edge between two cube corners (given as corner bits of one cube); the same edge
	// reached from any cube gives the same vertex, computed from the same (lower) end.
	int32 EdgeVertex(int32 BitA, int32 BitB, const int64 Corner[8], const FVector3d Position[8])
	{
		if (Corner[BitA] > Corner[BitB])
		{
			std::swap(BitA, BitB);
		}
		const int64 Key = EdgeKey(Corner[BitA], BitA, BitB);
		const auto Found = EdgeVertices.find(Key);
		if (Found != EdgeVertices.end())
		{
			return Found->second;
		}
		const auto Root = Roots.find(Key);
		int32 Id = INDEX_NONE;
		if (Root != Roots.end())
		{
			Id = Owner.Vertices.Add(Root->second);
			Roots.erase(Root);
		}
		else
		{
			Id = Owner.Vertices.Add(FindRoot(Position[BitA], Values.at(Corner[BitA]), Position[BitB], Values.at(Corner[BitB])));
		}
		EdgeVertices.emplace(Key, Id);
		return Id;
	}

	FVector3d FindRoot(FVector3d A, double FA, FVector3d B, double FB) const
	{
		const double Iso = Owner.IsoValue;
		auto Lerp = [Iso](const FVector3d& P, double FP, const FVector3d& Q, double FQ)
		{
			const double Den = FQ - FP;
			const double T = (std::isfinite(Den) && Den != 0.0) ? std::clamp((Iso - FP) / Den, 0.0, 1.0) : 0.5;
			return P + (Q - P) * T;
		};
		if (Owner.RootMode == ERootfindingModes::SingleLerp)
		{
			return Lerp(A, FA, B, FB);
		}
		const bool bAInside = IsInside(FA);
		for (int32 Step = 0; Step < Owner.RootModeSteps; ++Step)
		{
			const FVector3d M = Owner.RootMode == ERootfindingModes::Bisection ? (A + B) * 0.5 : Lerp(A, FA, B, FB);
			const double FM = Owner.Implicit(M);
			if (IsInside(FM) == bAInside)
			{
				A = M;
				FA = FM;
			}
			else
			{
				B = M;
				FB = FM;
			}
		}
		return Lerp(A, FA, B, FB);
	}

	void EmitOriented(int32 V0, int32 V1, int32 V2, bool bKeepOrder)
	{
		Owner.Triangles.Add(bKeepOrder ? FIndex3i(V0, V1, V2) : FIndex3i(V0, V2, V1));
	}

	// Orientation is decided on the tetrahedron's corners (never degenerate), not on the surface points, so that
	// neighbouring pieces always agree: the front face (P2 - P0) x (P1 - P0) must point from the inside corners to the
	// outside ones.
	void PolygonizeTetrahedron(const int32 Tet[4], const int64 Corner[8], const FVector3d Position[8], const bool bInside[8])
	{
		int32 In[4], Out[4];
		int32 NumIn = 0, NumOut = 0;
		for (int32 K = 0; K < 4; ++K)
		{
			if (bInside[Tet[K]])
			{
				In[NumIn++] = Tet[K];
			}
			else
			{
				Out[NumOut++] = Tet[K];
			}
		}
		if (NumIn == 0 || NumOut == 0)
		{
			return;
		}
		if (NumIn == 1 || NumOut == 1)
		{
			// One corner S alone on its side; the cut crosses its three edges.
			const bool bSingleInside = NumIn == 1;
			const int32 S = bSingleInside ? In[0] : Out[0];
			const int32* Others = bSingleInside ? Out : In;
			const FVector3d& PS = Position[S];
			const FVector3d& P0 = Position[Others[0]];
			const double Side = Dot(Cross(Position[Others[1]] - P0, Position[Others[2]] - P0), PS - P0);
			// Right-handed normal towards S faces inwards when S is inside, outwards when S is outside.
			const bool bKeep = bSingleInside ? Side > 0.0 : Side < 0.0;
			EmitOriented(EdgeVertex(S, Others[0], Corner, Position), EdgeVertex(S, Others[1], Corner, Position),
						 EdgeVertex(S, Others[2], Corner, Position), bKeep);
			return;
		}
		// Two inside (A, B), two outside (C, D): the cut is the quad AC, AD, BD, BC.
		const int32 A = In[0], B = In[1], C = Out[0], D = Out[1];
		const FVector3d MAC = (Position[A] + Position[C]) * 0.5, MAD = (Position[A] + Position[D]) * 0.5;
		const FVector3d MBD = (Position[B] + Position[D]) * 0.5;
		const FVector3d InsideToOutside = (Position[C] + Position[D]) - (Position[A] + Position[B]);
		const bool bKeep = Dot(Cross(MAD - MAC, MBD - MAC), InsideToOutside) < 0.0;
		const int32 Q0 = EdgeVertex(A, C, Corner, Position), Q1 = EdgeVertex(A, D, Corner, Position);
		const int32 Q2 = EdgeVertex(B, D, Corner, Position), Q3 = EdgeVertex(B, C, Corner, Position);
		EmitOriented(Q0, Q1, Q2, bKeep);
		EmitOriented(Q0, Q2, Q3, bKeep);
	}
};

FMeshShapeGenerator& FMarchingCubes::Generate()
{
	Reset();
	if (!Implicit || !(CubeSize > 0.0) || Bounds.IsEmpty())
	{
		return *this;
	}
	FGrid Grid(*this);
	const int64 NX = Grid.NumCells(0), NY = Grid.NumCells(1), NZ = Grid.NumCells(2);
	// One slab of cubes at a time, so that the corner cache holds two layers and cancellation is polled per slab.
	for (int64 K = 0; K < NZ; ++K)
	{
		if (CancelF && CancelF())
		{
			return *this;
		}
		std::vector<int64> Keys, Below;
		for (int64 J = 0; J <= NY; ++J)
		{
			for (int64 I = 0; I <= NX; ++I)
			{
				Below.push_back(Grid.CornerKey(I, J, K));
				Keys.push_back(Grid.CornerKey(I, J, K + 1));
			}
		}
		Keys.insert(Keys.end(), Below.begin(), Below.end());
		if (!Grid.EvaluateCorners(Keys))
		{
			return *this;
		}
		std::vector<int64> Crossed;
		for (int64 J = 0; J < NY; ++J)
		{
			for (int64 I = 0; I < NX; ++I)
			{
				const int64 Cell = Grid.CellKey(I, J, K);
				const uint32 Mask = Grid.CellMask(Cell);
				if (Mask != 0 && Mask != 0xFF)
				{
					Crossed.push_back(Cell);
				}
			}
		}
		Grid.FindCellRoots(Crossed);
		for (int64 Cell : Crossed)
		{
			Grid.PolygonizeCell(Cell);
		}
		Grid.ForgetCorners(Below);
	}
	return *this;
}

void FMarchingCubes::GenerateContinuation(TArrayView<const FVector3d> Seeds)
{
	Reset();
	if (!Implicit || !(CubeSize > 0.0) || Bounds.IsEmpty())
	{
		return;
	}
	FGrid Grid(*this);
	const int64 N[3] = {Grid.NumCells(0), Grid.NumCells(1), Grid.NumCells(2)};
	auto SeedCell = [&](const FVector3d& P, int64 Out[3])
	{
		const double C[3] = {(P.X - Bounds.Min.X) / Grid.GetCellSize(), (P.Y - Bounds.Min.Y) / Grid.GetCellSize(),
							 (P.Z - Bounds.Min.Z) / Grid.GetCellSize()};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (!std::isfinite(C[Axis]) || C[Axis] < 0.0 || C[Axis] > double(N[Axis]))
			{
				return false;
			}
			Out[Axis] = std::min(int64(C[Axis]), N[Axis] - 1);
		}
		return true;
	};

	std::unordered_set<int64> Visited;
	std::vector<int64> Layer;
	auto IsCrossed = [&Grid](int64 Cell)
	{
		const uint32 Mask = Grid.CellMask(Cell);
		return Mask != 0 && Mask != 0xFF;
	};
	auto Visit = [&](int64 Cell)
	{
		if (Visited.insert(Cell).second)
		{
			Layer.push_back(Cell);
		}
	};

	// Seeds: their own cubes first, in one batch of evaluations. Seeds in a cube already taken add nothing, so a dense
	// surface costs the cubes it crosses, not its point count.
	std::vector<int64> SeedCells;
	std::unordered_set<int64> SeededCells;
	std::vector<int64> Keys;
	for (const FVector3d& Seed : Seeds)
	{
		int64 C[3];
		if (SeedCell(Seed, C) && SeededCells.insert(Grid.CellKey(C[0], C[1], C[2])).second)
		{
			SeedCells.push_back(Grid.CellKey(C[0], C[1], C[2]));
			Grid.AppendCellCorners(SeedCells.back(), Keys);
		}
	}
	if (!Grid.EvaluateCorners(Keys))
	{
		return;
	}
	// The cubes around a cube, in a fixed order, clipped to the grid.
	auto ForEachAround = [&Grid, &N](int64 Cell, auto&& Body)
	{
		int64 I, J, K;
		Grid.CellCoords(Cell, I, J, K);
		for (int64 DK = -1; DK <= 1; ++DK)
		{
			for (int64 DJ = -1; DJ <= 1; ++DJ)
			{
				for (int64 DI = -1; DI <= 1; ++DI)
				{
					const int64 CI = I + DI, CJ = J + DJ, CK = K + DK;
					if (CI >= 0 && CJ >= 0 && CK >= 0 && CI < N[0] && CJ < N[1] && CK < N[2])
					{
						Body(Grid.CellKey(CI, CJ, CK));
					}
				}
			}
		}
	};
	// Where the surface passes near a seed but not through its cube, the crossed cubes around it are taken: their
	// corners are evaluated in one batch for all such seeds, then the seeds are visited in their order.
	Keys.clear();
	for (int64 Cell : SeedCells)
	{
		if (!IsCrossed(Cell))
		{
			// The corners of the cubes around it, each once.
			int64 Low[3], High[3];
			Grid.CellCoords(Cell, Low[0], Low[1], Low[2]);
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				High[Axis] = std::min(Low[Axis] + 1, N[Axis] - 1) + 1;
				Low[Axis] = std::max(Low[Axis] - 1, int64(0));
			}
			for (int64 K = Low[2]; K <= High[2]; ++K)
			{
				for (int64 J = Low[1]; J <= High[1]; ++J)
				{
					for (int64 I = Low[0]; I <= High[0]; ++I)
					{
						Keys.push_back(Grid.CornerKey(I, J, K));
					}
				}
			}
		}
	}
	if (!Grid.EvaluateCorners(Keys))
	{
		return;
	}
	for (int64 Cell : SeedCells)
	{
		if (IsCrossed(Cell))
		{
			Visit(Cell);
			continue;
		}
		ForEachAround(Cell,
					  [&IsCrossed, &Visit](int64 Near)
					  {
						  if (IsCrossed(Near))
						  {
							  Visit(Near);
						  }
					  });
	}

	// Breadth-first growth, one layer of cubes per batch of evaluations.
	while (!Layer.empty())
	{
		if (CancelF && CancelF())
		{
			return;
		}
		std::vector<int64> Current;
		Current.swap(Layer);
		Keys.clear();
		for (int64 Cell : Current)
		{
			Grid.AppendCellCorners(Cell, Keys);
		}
		if (!Grid.EvaluateCorners(Keys))
		{
			return;
		}
		Grid.FindCellRoots(Current);
		for (int64 Cell : Current)
		{
			if (!IsCrossed(Cell))
			{
				continue;
			}
			Grid.PolygonizeCell(Cell);
			// The surface leaves the cube through a face exactly when that face's corners are on both sides.
			int64 I, J, K;
			Grid.CellCoords(Cell, I, J, K);
			const uint32 Mask = Grid.CellMask(Cell);
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				for (int32 Side = 0; Side < 2; ++Side)
				{
					uint32 FaceMask = 0, FaceBits = 0;
					for (int32 B = 0; B < 8; ++B)
					{
						if (((B >> Axis) & 1) == Side)
						{
							FaceBits |= 1u << B;
						}
					}
					FaceMask = Mask & FaceBits;
					if (FaceMask == 0 || FaceMask == FaceBits)
					{
						continue;
					}
					int64 C[3] = {I, J, K};
					C[Axis] += Side == 0 ? -1 : 1;
					if (C[Axis] >= 0 && C[Axis] < N[Axis])
					{
						Visit(Grid.CellKey(C[0], C[1], C[2]));
					}
				}
			}
		}
	}
}

} // namespace UE::Geometry
