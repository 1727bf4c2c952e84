#include "SplitMeshByPlane.h"

#include "CapSelection.h"
#include "FlatKeyMap.h"
#include "PartMesh.h"
#include "PointGrid.h"
#include "RunContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tw_coacd
{
namespace
{
constexpr double SideTolerance = 1e-6;
constexpr double CrossingSlack = 1e-6;
constexpr double SectionMergeDistance = 1e-4;
constexpr float CornerTolerance = 1e-5f;
constexpr double NoCapArea = -10.0;

enum class EPart : uint8_t
{
	Positive,
	Negative
};

int32_t SideOf(const CutPlane& Plane, const Vec3& P)
{
	const double Value = Plane.B * P[1] + Plane.A * P[0] + Plane.C * P[2] + Plane.D;
	return Value > SideTolerance ? 1 : (Value < -SideTolerance ? -1 : 0);
}

double SideValue(const CutPlane& Plane, const Vec3& P)
{
	return Plane.B * P[1] + Plane.A * P[0] + Plane.C * P[2] + Plane.D;
}

// Piece corners before renumbering: an input vertex id, or section point k stored as -k - 1.
int32_t SectionRef(int32_t Number)
{
	return -Number - 1;
}

} // namespace

// The working state of one cut; reset for the next cut, it keeps its buffers.
class FSectionBuilder
{
public:
	const PartMesh* Mesh = nullptr;
	std::vector<Vec3> SectionPoints;
	// Section point of each input vertex on the plane, -1 for none.
	std::vector<int32_t> VertexToSection;
	// Section point of each crossed mesh edge, under one key for both directions (both always map to one point).
	FlatKeyMap<int32_t> EdgeToSection;
	std::vector<SectionEdge> SectionEdges; // 1-based
	std::vector<Vec3> CoplanarPoints;
	std::vector<bool> Members[2];
	bool bHasMembers[2] = {false, false}; // whether each part keeps an input vertex
	std::vector<Triangle> Pieces[2];

	// Starts a cut of InMesh, which must outlive it, with nothing found yet.
	void Reset(const PartMesh& InMesh)
	{
		Mesh = &InMesh;
		SectionPoints.clear();
		VertexToSection.assign(Mesh->Points.size(), -1);
		EdgeToSection.Clear();
		SectionEdges.clear();
		CoplanarPoints.clear();
		for (int32_t Part = 0; Part < 2; ++Part)
		{
			Members[Part].assign(Mesh->Points.size(), false);
			bHasMembers[Part] = false;
			Pieces[Part].clear();
			Pieces[Part].reserve(Mesh->Triangles.size());
		}
		SectionGrid.Clear();
	}

	// Section point of an input vertex on the plane.
	int32_t AddSectionVertex(int32_t Vertex, const Vec3& P)
	{
		if (VertexToSection[Vertex] >= 0)
		{
			return VertexToSection[Vertex];
		}
		const int32_t Number = FindOrAppend(P);
		VertexToSection[Vertex] = Number;
		return Number;
	}

	// Section point of the crossing on the mesh edge (A, B), shared by both directions of the edge.
	int32_t AddEdgeCrossing(int32_t A, int32_t B, const Vec3& X)
	{
		if (const int32_t* Found = EdgeToSection.Find(EdgeKey(A, B)))
		{
			return *Found;
		}
		const int32_t Number = FindOrAppend(X);
		EdgeToSection.Set(EdgeKey(A, B), Number);
		return Number;
	}

	void MapEdge(int32_t A, int32_t B, int32_t Number) { EdgeToSection.Set(EdgeKey(A, B), Number); }

	void AddSectionEdge(int32_t From, int32_t To) { SectionEdges.push_back({From + 1, To + 1}); }

	void Join(EPart Part, int32_t Vertex)
	{
		Members[int32_t(Part)][Vertex] = true;
		bHasMembers[int32_t(Part)] = true;
	}

	void AddPiece(EPart Part, const Triangle& Piece) { Pieces[int32_t(Part)].push_back(Piece); }

	void ClassifyTriangle(const CutPlane& Plane, const Triangle& Tri);

private:
	static uint64_t EdgeKey(int32_t A, int32_t B)
	{
		const auto [Low, High] = std::minmax(A, B);
		return (uint64_t(uint32_t(Low)) << 32) | uint32_t(High);
	}

	// Section points closer than the merge distance on every axis are one point: the lowest-numbered such point, as a
	// scan in order would find it, looked up among the grid's candidates; the per-vertex and per-edge maps avoid the
	// look-up for anything seen before.
	int32_t FindOrAppend(const Vec3& P)
	{
		int32_t Lowest = -1;
		SectionGrid.ForEachNear(P,
								[&](int32_t Number)
								{
									const Vec3& S = SectionPoints[size_t(Number)];
									if ((Lowest < 0 || Number < Lowest) && std::fabs(S[0] - P[0]) < SectionMergeDistance &&
										std::fabs(S[1] - P[1]) < SectionMergeDistance &&
										std::fabs(S[2] - P[2]) < SectionMergeDistance)
									{
										Lowest = Number;
									}
								});
		if (Lowest >= 0)
		{
			return Lowest;
		}
		SectionGrid.Add(P, int32_t(SectionPoints.size()));
		SectionPoints.push_back(P);
		return int32_t(SectionPoints.size()) - 1;
	}

	FPointGrid SectionGrid{SectionMergeDistance};

	void AddSideTriangle(EPart Part, const Triangle& Tri, const int32_t Sides[3], int32_t Sum);
	void SplitAtTwoCrossings(const Triangle& Tri, const int32_t Sides[3], const bool Crossed[3], const Vec3 Crossings[3]);
	void SplitThroughCorner(const CutPlane& Plane, const Triangle& Tri, const int32_t Sides[3], const Vec3 Crossings[3]);
};

// A triangle wholly on one side; with two corners on the plane its on-plane edge becomes a section edge, in the
// direction the positive part's boundary runs.
void FSectionBuilder::AddSideTriangle(EPart Part, const Triangle& Tri, const int32_t Sides[3], int32_t Sum)
{
	for (const int32_t Vertex : Tri)
	{
		Join(Part, Vertex);
	}
	AddPiece(Part, Tri);
	if (std::abs(Sum) != 1)
	{
		return;
	}
	const int32_t Lone = Sides[0] != 0 ? 0 : (Sides[1] != 0 ? 1 : 2);
	const int32_t Next = (Lone + 1) % 3;
	const int32_t Last = (Lone + 2) % 3;
	const bool bPositive = Part == EPart::Positive;
	const int32_t FirstCorner = bPositive ? Next : Last;
	const int32_t SecondCorner = bPositive ? Last : Next;
	const int32_t First = AddSectionVertex(Tri[FirstCorner], Mesh->Points[Tri[FirstCorner]]);
	const int32_t Second = AddSectionVertex(Tri[SecondCorner], Mesh->Points[Tri[SecondCorner]]);
	if (First != Second)
	{
		AddSectionEdge(First, Second);
	}
}

// One row per lone corner L (the corner whose two edges cross): the crossings in the order they are recorded, the
// piece on L's side and the two pieces on the other side. Codes 0 to 2 are the triangle's corners, 3 to 5 the crossings
// X01, X12 and X20 (crossing e lies on edge (e, e + 1)).
struct FTwoCrossingRow
{
	int32_t Lone;
	int32_t FirstCrossing;
	int32_t SecondCrossing;
	int32_t Out; // crossing on the edge leaving L
	int32_t In;	 // crossing on the edge entering L
	int32_t LonePiece[3];
	int32_t OtherPieces[2][3];
};

constexpr int32_t X01 = 3, X12 = 4, X20 = 5;
constexpr FTwoCrossingRow TwoCrossingRows[3] = {
	{1, X01, X12, X12, X01, {1, X12, X01}, {{0, X01, X12}, {X12, 2, 0}}},
	{2, X12, X20, X20, X12, {2, X20, X12}, {{0, X12, X20}, {X12, 0, 1}}},
	{0, X20, X01, X01, X20, {0, X01, X20}, {{1, X20, X01}, {X20, 1, 2}}},
};

void FSectionBuilder::SplitAtTwoCrossings(const Triangle& Tri, const int32_t Sides[3], const bool Crossed[3],
										  const Vec3 Crossings[3])
{
	const FTwoCrossingRow& Row = TwoCrossingRows[!Crossed[2] ? 0 : (!Crossed[0] ? 1 : 2)];
	int32_t Section[3];
	for (const int32_t Code : {Row.FirstCrossing, Row.SecondCrossing})
	{
		const int32_t Edge = Code - X01;
		Section[Edge] = AddEdgeCrossing(Tri[Edge], Tri[(Edge + 1) % 3], Crossings[Edge]);
	}
	auto Resolve = [&](const int32_t(&Codes)[3])
	{
		Triangle Piece;
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			Piece[Corner] = Codes[Corner] < X01 ? Tri[Codes[Corner]] : SectionRef(Section[Codes[Corner] - X01]);
		}
		return Piece;
	};
	const int32_t Out = Section[Row.Out - X01];
	const int32_t In = Section[Row.In - X01];
	const EPart LonePart = Sides[Row.Lone] > 0 ? EPart::Positive : EPart::Negative;
	const EPart OtherPart = LonePart == EPart::Positive ? EPart::Negative : EPart::Positive;
	if (In == Out)
	{
		// L's sliver has collapsed: only the piece without L is kept, with its two input corners.
		const Triangle Last = Resolve(Row.OtherPieces[1]);
		for (const int32_t Corner : Last)
		{
			if (Corner >= 0)
			{
				Join(OtherPart, Corner);
			}
		}
		AddPiece(OtherPart, Last);
		return;
	}
	if (LonePart == EPart::Positive)
	{
		AddSectionEdge(Out, In);
	}
	else
	{
		AddSectionEdge(In, Out);
	}
	for (int32_t Corner = 0; Corner < 3; ++Corner)
	{
		Join(Corner == Row.Lone ? LonePart : OtherPart, Tri[Corner]);
	}
	AddPiece(LonePart, Resolve(Row.LonePiece));
	AddPiece(OtherPart, Resolve(Row.OtherPieces[0]));
	AddPiece(OtherPart, Resolve(Row.OtherPieces[1]));
}

void FSectionBuilder::SplitThroughCorner(const CutPlane& Plane, const Triangle& Tri, const int32_t Sides[3],
										 const Vec3 Crossings[3])
{
	const Vec3& X01 = Crossings[0];
	const Vec3& X12 = Crossings[1];
	const Vec3& X20 = Crossings[2];
	int32_t Corner;
	if (Sides[0] == 0)
	{
		Corner = 0;
	}
	else if (Sides[1] == 0)
	{
		Corner = 1;
	}
	else if (Sides[2] == 0)
	{
		Corner = 2;
	}
	else if (SamePoint(X01, X20, CornerTolerance))
	{
		Corner = 0;
	}
	else if (SamePoint(X01, X12, CornerTolerance))
	{
		Corner = 1;
	}
	else if (SamePoint(X12, X20, CornerTolerance))
	{
		Corner = 2;
	}
	else
	{
		const double S0 = std::fabs(SideValue(Plane, Mesh->Points[Tri[0]]));
		const double S1 = std::fabs(SideValue(Plane, Mesh->Points[Tri[1]]));
		const double S2 = std::fabs(SideValue(Plane, Mesh->Points[Tri[2]]));
		Corner = (S0 <= S1 && S0 <= S2) ? 0 : (S2 < S1 ? 2 : 1);
	}

	const int32_t Vc = Tri[Corner];
	const int32_t Pc = AddSectionVertex(Vc, Mesh->Points[Vc]);
	const int32_t Next = Tri[(Corner + 1) % 3];
	const int32_t Prev = Tri[(Corner + 2) % 3];
	// Later triangles sharing an edge at this corner reuse its section point.
	MapEdge(Vc, Next, Pc);
	MapEdge(Vc, Prev, Pc);
	// The opposite edge runs from Next to Prev; its crossing is numbered by its first corner.
	const int32_t X = AddEdgeCrossing(Next, Prev, Crossings[(Corner + 1) % 3]);
	if (X == Pc)
	{
		return;
	}

	// Corner 0 is decided by corner 1's side, corners 1 and 2 by corner 0's.
	const int32_t Deciding = Corner == 0 ? 1 : 0;
	const EPart PartA = Sides[Deciding] > 0 ? EPart::Positive : EPart::Negative;
	const EPart PartB = PartA == EPart::Positive ? EPart::Negative : EPart::Positive;
	const int32_t RefX = SectionRef(X);
	const int32_t RefP = SectionRef(Pc);
	Triangle PieceA, PieceB;
	SectionEdge Edge; // 0-based, for the deciding sign +1
	switch (Corner)
	{
		case 0:
			PieceA = {Tri[1], RefX, RefP};
			PieceB = {Tri[2], RefP, RefX};
			Edge = {X, Pc};
			break;
		case 1:
			PieceA = {Tri[0], RefP, RefX};
			PieceB = {Tri[2], RefX, RefP};
			Edge = {Pc, X};
			break;
		default:
			PieceA = {Tri[0], RefX, RefP};
			PieceB = {Tri[1], RefP, RefX};
			Edge = {X, Pc};
			break;
	}
	Join(PartA, PieceA[0]);
	Join(PartB, PieceB[0]);
	AddPiece(PartA, PieceA);
	AddPiece(PartB, PieceB);
	if (PartA == EPart::Positive)
	{
		AddSectionEdge(Edge.first, Edge.second);
	}
	else
	{
		AddSectionEdge(Edge.second, Edge.first);
	}
}

void FSectionBuilder::ClassifyTriangle(const CutPlane& Plane, const Triangle& Tri)
{
	const Vec3& P0 = Mesh->Points[Tri[0]];
	const Vec3& P1 = Mesh->Points[Tri[1]];
	const Vec3& P2 = Mesh->Points[Tri[2]];
	int32_t Sides[3] = {SideOf(Plane, P0), SideOf(Plane, P1), SideOf(Plane, P2)};
	if (Sides[0] == 0 && Sides[1] == 0 && Sides[2] == 0)
	{
		// A face in the plane goes wholly to the part it faces away from; the cap must not cover it a second time.
		Vec3 Normal;
		TriangleNormal(Normal, P0, P1, P2);
		const int32_t Side = (Normal[0] * Plane.A > 0.0 || Normal[1] * Plane.B > 0.0 || Normal[2] * Plane.C > 0.0) ? -1 : 1;
		Sides[0] = Sides[1] = Sides[2] = Side;
		CoplanarPoints.push_back(P0);
		CoplanarPoints.push_back(P1);
		CoplanarPoints.push_back(P2);
	}
	const int32_t Sum = Sides[0] + Sides[1] + Sides[2];
	const int32_t Zeros = int32_t(Sides[0] == 0) + int32_t(Sides[1] == 0) + int32_t(Sides[2] == 0);
	if (Sum >= 2 || (Sum == 1 && Zeros == 2))
	{
		AddSideTriangle(EPart::Positive, Tri, Sides, Sum);
		return;
	}
	if (Sum <= -2 || (Sum == -1 && Zeros == 2))
	{
		AddSideTriangle(EPart::Negative, Tri, Sides, Sum);
		return;
	}

	Vec3 Crossings[3];
	const bool Crossed[3] = {IntersectSegmentWithPlane(Plane, P0, P1, Crossings[0], CrossingSlack),
							 IntersectSegmentWithPlane(Plane, P1, P2, Crossings[1], CrossingSlack),
							 IntersectSegmentWithPlane(Plane, P2, P0, Crossings[2], CrossingSlack)};
	const int32_t CrossedCount = int32_t(Crossed[0]) + int32_t(Crossed[1]) + int32_t(Crossed[2]);
	if (CrossedCount == 2)
	{
		SplitAtTwoCrossings(Tri, Sides, Crossed, Crossings);
	}
	else if (CrossedCount == 3)
	{
		SplitThroughCorner(Plane, Tri, Sides, Crossings);
	}
	// Fewer than two crossings within the slack: the triangle is dropped from both parts.
}

namespace
{
void AssemblePart(const FSectionBuilder& Builder, EPart Part, const std::vector<Triangle>& Cap, PartMesh& Out)
{
	const FLoopCancelPoll Poll;
	const std::vector<bool>& Members = Builder.Members[int32_t(Part)];
	const std::vector<Triangle>& Pieces = Builder.Pieces[int32_t(Part)];
	std::vector<int32_t> Number(Members.size(), -1);
	Out.Points.reserve(Out.Points.size() + size_t(std::count(Members.begin(), Members.end(), true)) +
					   Builder.SectionPoints.size());
	Out.Triangles.reserve(Out.Triangles.size() + Pieces.size() + Cap.size());
	for (size_t Vertex = 0; Vertex < Members.size(); ++Vertex)
	{
		Poll();
		if (Members[Vertex])
		{
			Number[Vertex] = int32_t(Out.Points.size());
			Out.Points.push_back(Builder.Mesh->Points[Vertex]);
		}
	}
	const int32_t Kept = int32_t(Out.Points.size());
	for (const Vec3& P : Builder.SectionPoints)
	{
		Poll();
		Out.Points.push_back(P);
	}
	Out.Bounds = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
	for (const Vec3& P : Out.Points)
	{
		for (int32_t Axis = 0; Axis < 3; ++Axis)
		{
			Out.Bounds[Axis * 2] = std::fmin(Out.Bounds[Axis * 2], P[Axis]);
			Out.Bounds[Axis * 2 + 1] = std::fmax(Out.Bounds[Axis * 2 + 1], P[Axis]);
		}
	}
	for (const Triangle& Piece : Pieces)
	{
		Poll();
		Triangle Renumbered;
		for (int32_t Corner = 0; Corner < 3; ++Corner)
		{
			const int32_t Ref = Piece[Corner];
			Renumbered[Corner] = Ref >= 0 ? Number[Ref] : Kept + (-Ref - 1);
		}
		Out.Triangles.push_back(Renumbered);
	}
	for (const Triangle& T : Cap)
	{
		Poll();
		if (Part == EPart::Positive)
		{
			Out.Triangles.push_back({Kept + T[0] - 1, Kept + T[1] - 1, Kept + T[2] - 1});
		}
		else
		{
			Out.Triangles.push_back({Kept + T[2] - 1, Kept + T[1] - 1, Kept + T[0] - 1});
		}
	}
}
} // namespace

bool IntersectSegmentWithPlane(const CutPlane& Plane, const Vec3& P, const Vec3& Q, Vec3& OutX, double Slack)
{
	const double SideP = Plane.A * P[0] + Plane.B * P[1] + Plane.C * P[2];
	const double SideQ = Plane.A * Q[0] + Plane.B * Q[1] + Plane.C * Q[2];
	const double Denominator = SideQ - SideP;
	if (Denominator == 0.0)
	{
		return false;
	}
	bool bInside = true;
	for (int32_t Axis = 0; Axis < 3; ++Axis)
	{
		OutX[Axis] = (P[Axis] * (SideQ + Plane.D) - Q[Axis] * (SideP + Plane.D)) / Denominator;
		const double Low = std::fmin(P[Axis], Q[Axis]) - Slack;
		const double High = std::fmax(P[Axis], Q[Axis]) + Slack;
		bInside = bInside && OutX[Axis] >= Low && OutX[Axis] <= High;
	}
	return bInside;
}

FPlaneCut::FPlaneCut() = default;

FPlaneCut::~FPlaneCut() = default;

bool FPlaneCut::Cut(const PartMesh& Mesh, CutPlane& Plane)
{
	const FLoopCancelPoll Poll;
	if (!Builder)
	{
		Builder = std::make_unique<FSectionBuilder>();
	}
	Builder->Reset(Mesh);
	Cap.clear();
	for (const Triangle& Tri : Mesh.Triangles)
	{
		Poll();
		Builder->ClassifyTriangle(Plane, Tri);
	}
	if (Builder->SectionPoints.size() < 3)
	{
		CutArea = NoCapArea;
	}
	else
	{
		std::vector<Triangle> SectionTriangles;
		switch (TriangulateSection(Builder->SectionPoints, Builder->SectionEdges, SectionTriangles, Plane))
		{
			case ESectionTriangulation::Triangulated:
				Cap =
					SelectCapTriangles(Builder->SectionPoints, Builder->CoplanarPoints, Builder->SectionEdges, SectionTriangles);
				break;
			case ESectionTriangulation::NoFrame:
				break;
			case ESectionTriangulation::KitFailure:
				Builder.reset();
				return false;
		}
		CutArea = 0.0;
	}
	for (const Triangle& T : Cap)
	{
		CutArea +=
			TriangleArea(Builder->SectionPoints[T[0] - 1], Builder->SectionPoints[T[1] - 1], Builder->SectionPoints[T[2] - 1]);
	}
	return true;
}

bool FPlaneCut::IsPartEmpty(bool bPositive) const
{
	return Builder->SectionPoints.empty() && !Builder->bHasMembers[int32_t(bPositive ? EPart::Positive : EPart::Negative)];
}

void FPlaneCut::Assemble(bool bPositive, PartMesh& Out) const
{
	AssemblePart(*Builder, bPositive ? EPart::Positive : EPart::Negative, Cap, Out);
}

bool SplitMeshByPlane(const PartMesh& Mesh, PartMesh& Positive, PartMesh& Negative, CutPlane& Plane, double& OutCutArea)
{
	FPlaneCut PlaneCut;
	if (!PlaneCut.Cut(Mesh, Plane))
	{
		return false;
	}
	PlaneCut.Assemble(true, Positive);
	PlaneCut.Assemble(false, Negative);
	OutCutArea = PlaneCut.GetCutArea();
	return true;
}
} // namespace tw_coacd
