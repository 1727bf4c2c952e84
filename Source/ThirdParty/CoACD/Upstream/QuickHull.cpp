/*
 * Builds the convex hull of a point set as a half-edge triangle mesh by quickhull. Build derives a
 * tolerance from the input, SeedTetrahedron makes a first solid and hands points beyond its faces
 * to per-face outside lists, and Expand takes a queued face's farthest point, removes the faces
 * that see it and joins the point to the rim they leave. Points beyond no face drop out, so the
 * work shrinks until the queue runs dry. MakeResult then turns the surviving faces into an index
 * list. The steps share Mesh, Source and scratch buffers, so a builder can run one Build at a
 * time.
 */
#include "QuickHull.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tw_coacd
{
namespace
{
template <typename T> std::array<T, 3> Sub(const std::array<T, 3>& U, const std::array<T, 3>& V)
{
	return {U[0] - V[0], U[1] - V[1], U[2] - V[2]};
}

template <typename T> std::array<T, 3> Cross(const std::array<T, 3>& U, const std::array<T, 3>& V)
{
	return {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
}

template <typename T> T Dot(const std::array<T, 3>& U, const std::array<T, 3>& V)
{
	return U[0] * V[0] + U[1] * V[1] + U[2] * V[2];
}
} // namespace

// The result is the signed distance times the length of Face.Normal, so values compare correctly
// within one face but not between faces.
template <typename T> T QuickHullBuilder<T>::PlaneValue(const HullFace<T>& Face, const Vec& P) const
{
	return Dot(Face.Normal, P) + Face.Offset;
}

// The sign is tested first because squaring loses it. With Epsilon 0.1 and a normal of length 2, a
// value of 0.3 gives 0.09 > 0.01 * 4, so the point is outside (its true distance is 0.15).
template <typename T> bool QuickHullBuilder<T>::IsOutside(const HullFace<T>& Face, T Value) const
{
	// Distance beyond Epsilon without normalising the face normal.
	return Value > 0 && Value * Value > EpsilonSq * Face.NormalLengthSq;
}

// Pooled lists still hold their old entries, so they are emptied here, on the way out.
template <typename T> typename QuickHullBuilder<T>::PointList QuickHullBuilder<T>::TakeList()
{
	if (Pool.empty())
	{
		return std::make_unique<std::vector<size_t>>();
	}
	PointList List = std::move(Pool.back());
	Pool.pop_back();
	List->clear();
	return List;
}

// The list must arrive with its entries in place, since their number decides its fate: an empty
// list is dropped above a capacity of 128, one with 9 entries above 1280.
template <typename T> void QuickHullBuilder<T>::ReleaseList(PointList List)
{
	// Oversized arrays are dropped rather than pooled, which bounds the memory a large hull keeps.
	if ((List->size() + 1) * 128 < List->capacity())
	{
		return;
	}
	Pool.push_back(std::move(List));
}

// The normal is left unnormalised, with its squared length stored for IsOutside. OffsetPoint is
// the corner at which the plane evaluates to zero up to rounding; Expand passes the newly added
// point.
template <typename T>
void QuickHullBuilder<T>::SetFacePlane(size_t FaceIndex, const Vec& A, const Vec& B, const Vec& C, const Vec& OffsetPoint)
{
	HullFace<T>& Face = Mesh.Faces[FaceIndex];
	Face.Normal = Cross(Sub(A, C), Sub(B, C));
	Face.Offset = -Dot(Face.Normal, OffsetPoint);
	Face.NormalLengthSq = Dot(Face.Normal, Face.Normal);
}

// Sets up connectivity only, not the face planes. D must lie on the negative side of triangle A,
// B, C for the faces to point outwards. A caller that stops after this call leaves the outside
// lists empty, so Expand finds nothing to do.
template <typename T> void QuickHullBuilder<T>::BuildTetrahedron(size_t A, size_t B, size_t C, size_t D)
{
	for (HullFace<T>& Face : Mesh.Faces)
	{
		if (Face.OutsidePoints)
		{
			ReleaseList(std::move(Face.OutsidePoints));
		}
	}
	Mesh.Faces.clear();
	Mesh.Faces.resize(4);
	Mesh.HalfEdges.assign(12, HullHalfEdge{});
	Mesh.DisabledFaces.clear();
	Mesh.DisabledHalfEdges.clear();
	// Each row is end corner, twin, face, next. Row 0 runs from A to B on face 0; its twin, row 6,
	// runs from B back to A on face 2.
	const size_t Table[12][4] = {{B, 6, 0, 1}, {C, 9, 0, 2}, {A, 3, 0, 0},	{C, 2, 1, 4},  {D, 11, 1, 5}, {A, 7, 1, 3},
								 {A, 0, 2, 7}, {D, 5, 2, 8}, {B, 10, 2, 6}, {B, 1, 3, 10}, {D, 8, 3, 11}, {C, 4, 3, 9}};
	for (size_t Index = 0; Index < 12; ++Index)
	{
		Mesh.HalfEdges[Index] = {Table[Index][0], Table[Index][1], Table[Index][2], Table[Index][3]};
	}
	for (size_t Face = 0; Face < 4; ++Face)
	{
		Mesh.Faces[Face].Edge = 3 * Face;
	}
}

// The first face that the point is outside of takes it, even if another is farther away, so a
// point sits in one list at most. A point outside none of Faces is dropped and not looked at
// again.
template <typename T> void QuickHullBuilder<T>::AssignPoint(size_t Point, const std::vector<size_t>& Faces)
{
	const Vec& P = Source[Point];
	for (const size_t FaceIndex : Faces)
	{
		HullFace<T>& Face = Mesh.Faces[FaceIndex];
		const T Value = PlaneValue(Face, P);
		if (!IsOutside(Face, Value))
		{
			continue;
		}
		if (!Face.OutsidePoints)
		{
			Face.OutsidePoints = TakeList();
		}
		Face.OutsidePoints->push_back(Point);
		if (Value > Face.FarthestDistance)
		{
			Face.FarthestDistance = Value;
			Face.FarthestPoint = Point;
		}
		return;
	}
}

template <typename T> void QuickHullBuilder<T>::SeedTetrahedron(bool& bSucceeded)
{
	const size_t N = SourceCount;
	if (N <= 4)
	{
		// Missing points repeat the last one: two points give 0, 1, 1, 1.
		size_t Q[4] = {0, std::min<size_t>(1, N - 1), std::min<size_t>(2, N - 1), std::min<size_t>(3, N - 1)};
		const Vec Normal = Cross(Sub(Source[Q[0]], Source[Q[2]]), Sub(Source[Q[1]], Source[Q[2]]));
		// Swapping two corners flips the normal, which puts the fourth point behind the first
		// triangle.
		if (Dot(Normal, Source[Q[3]]) - Dot(Normal, Source[Q[0]]) >= 0)
		{
			std::swap(Q[0], Q[1]);
		}
		BuildTetrahedron(Q[0], Q[1], Q[2], Q[3]);
		return;
	}

	// Starting at the tolerance lets the equality test after the loop mean that no pair was
	// farther apart than Epsilon.
	T Best = EpsilonSq;
	size_t First = 0;
	size_t Second = 0;
	for (int I = 0; I < 6; ++I)
	{
		for (int J = I + 1; J < 6; ++J)
		{
			const Vec D = Sub(Source[Extremes[J]], Source[Extremes[I]]);
			const T DistanceSq = Dot(D, D);
			if (DistanceSq > Best)
			{
				Best = DistanceSq;
				First = Extremes[I];
				Second = Extremes[J];
			}
		}
	}
	if (Best == EpsilonSq)
	{
		BuildTetrahedron(0, std::min<size_t>(1, N - 1), std::min<size_t>(2, N - 1), std::min<size_t>(3, N - 1));
		return;
	}

	const Vec& PFirst = Source[First];
	const Vec& PSecond = Source[Second];
	const Vec Line = Sub(PSecond, PFirst);
	const T LineLengthSq = Dot(Line, Line);
	Best = EpsilonSq;
	size_t Third = HullNone;
	for (size_t Point = 0; Point < N; ++Point)
	{
		const Vec D = Sub(Source[Point], PFirst);
		const T Along = Dot(Line, D);
		// Pythagoras: the squared length of D less its squared part along the line. For Line (2,
		// 0, 0) and D (1, 3, 0) this is 10 - 4 / 4 = 9. The division is sound because First and
		// Second were chosen more than Epsilon apart.
		const T DistanceSq = Dot(D, D) - Along * Along / LineLengthSq;
		if (DistanceSq > Best)
		{
			Best = DistanceSq;
			Third = Point;
		}
	}
	if (Best == EpsilonSq)
	{
		// Collinear input: a degenerate tetrahedron of distinct points where they exist.
		size_t Other = First;
		for (size_t Point = 0; Point < N; ++Point)
		{
			if (Source[Point] != PFirst && Source[Point] != PSecond)
			{
				Other = Point;
				break;
			}
		}
		// Stays at First when the input has fewer than four distinct points, so corners may
		// repeat.
		size_t Fourth = First;
		for (size_t Point = 0; Point < N; ++Point)
		{
			if (Source[Point] != PFirst && Source[Point] != PSecond && Source[Point] != Source[Other])
			{
				Fourth = Point;
				break;
			}
		}
		BuildTetrahedron(First, Second, Other, Fourth);
		return;
	}
	// Both end points lie on the line, so only rounding can select one of them. The flag reports
	// this while the build carries on.
	if (Third == First || Third == Second)
	{
		bSucceeded = false;
	}

	const Vec& PThird = Source[Third];
	const Vec BaseNormal = Cross(Sub(PFirst, PThird), Sub(PSecond, PThird));
	const T BaseOffset = -Dot(BaseNormal, PFirst);
	T Farthest = Epsilon;
	size_t Fourth = 0;
	for (size_t Point = 0; Point < N; ++Point)
	{
		const T Value = std::fabs(Dot(BaseNormal, Source[Point]) + BaseOffset);
		if (Value > Farthest)
		{
			Farthest = Value;
			Fourth = Point;
		}
	}
	if (Farthest == Epsilon)
	{
		// Flat input: lift one extra point off the plane so that a volume can be built; it is mapped back to
		// point 0 once the hull is done.
		bPlanar = true;
		PlanarPoints.assign(Source, Source + N);
		// This refers to the caller's array, not to PlanarPoints, so the push_back below cannot
		// invalidate it.
		const Vec& P0 = Source[0];
		PlanarPoints.push_back({BaseNormal[0] + P0[0], BaseNormal[1] + P0[1], BaseNormal[2] + P0[2]});
		// Taken after the push_back, which may move the buffer. PFirst, PSecond and PThird still
		// refer to the caller's array, and Build switches Source back at the end.
		Source = PlanarPoints.data();
		SourceCount = PlanarPoints.size();
		Fourth = N;
	}
	if (Dot(BaseNormal, Source[Fourth]) - Dot(BaseNormal, PFirst) >= 0)
	{
		std::swap(First, Second);
	}
	BuildTetrahedron(First, Second, Third, Fourth);

	for (size_t FaceIndex = 0; FaceIndex < 4; ++FaceIndex)
	{
		const size_t E0 = Mesh.Faces[FaceIndex].Edge;
		const size_t E1 = Mesh.HalfEdges[E0].Next;
		const size_t E2 = Mesh.HalfEdges[E1].Next;
		const Vec& A = Source[Mesh.HalfEdges[E0].EndCorner];
		const Vec& B = Source[Mesh.HalfEdges[E1].EndCorner];
		const Vec& C = Source[Mesh.HalfEdges[E2].EndCorner];
		SetFacePlane(FaceIndex, A, B, C, A);
	}
	const std::vector<size_t> AllFaces = {0, 1, 2, 3};
	// SourceCount rather than N, since flat input has gained a point by now.
	for (size_t Point = 0; Point < SourceCount; ++Point)
	{
		AssignPoint(Point, AllFaces);
	}
}

// Expand has already moved the outside list out of a retired face, so a reused slot starts without
// one. The caller must set the edge and plane.
template <typename T> size_t QuickHullBuilder<T>::AddFace()
{
	if (!Mesh.DisabledFaces.empty())
	{
		const size_t Index = Mesh.DisabledFaces.back();
		Mesh.DisabledFaces.pop_back();
		// A reused face keeps its flags: one still queued when it was retired must not be queued twice.
		Mesh.Faces[Index].FarthestDistance = 0;
		return Index;
	}
	Mesh.Faces.emplace_back();
	return Mesh.Faces.size() - 1;
}

// A reused half-edge comes back with stale fields; Expand overwrites all four of them.
template <typename T> size_t QuickHullBuilder<T>::AddHalfEdge()
{
	if (!Mesh.DisabledHalfEdges.empty())
	{
		const size_t Index = Mesh.DisabledHalfEdges.back();
		Mesh.DisabledHalfEdges.pop_back();
		return Index;
	}
	Mesh.HalfEdges.emplace_back();
	return Mesh.HalfEdges.size() - 1;
}

// Needed once the farthest point has been taken out of the list, because AssignPoint only ever
// raises the maximum. The list must exist.
template <typename T> void QuickHullBuilder<T>::RefreshFarthest(HullFace<T>& Face)
{
	Face.FarthestDistance = 0;
	for (const size_t Point : *Face.OutsidePoints)
	{
		const T Value = PlaneValue(Face, Source[Point]);
		if (Value > Face.FarthestDistance)
		{
			Face.FarthestDistance = Value;
			Face.FarthestPoint = Point;
		}
	}
}

// Orders the horizon edges head to tail in place, finding an edge's start as the end corner of its
// twin. Edges a-b, c-a, b-c become a-b, b-c, c-a. On false the order is left partly changed, and
// Expand abandons that horizon.
template <typename T> bool QuickHullBuilder<T>::CloseHorizon()
{
	const size_t Count = Horizon.size();
	for (size_t I = 1; I < Count; ++I)
	{
		const size_t EndOfPrevious = Mesh.HalfEdges[Horizon[I - 1]].EndCorner;
		size_t Found = HullNone;
		for (size_t J = I; J < Count; ++J)
		{
			if (Mesh.HalfEdges[Mesh.HalfEdges[Horizon[J]].Twin].EndCorner == EndOfPrevious)
			{
				Found = J;
				break;
			}
		}
		if (Found == HullNone)
		{
			return false;
		}
		std::swap(Horizon[I], Horizon[Found]);
	}
	return true;
}

template <typename T> void QuickHullBuilder<T>::Expand()
{
	FaceQueue.clear();
	QueueHead = 0;
	for (size_t FaceIndex = 0; FaceIndex < 4; ++FaceIndex)
	{
		HullFace<T>& Face = Mesh.Faces[FaceIndex];
		if (Face.OutsidePoints && !Face.OutsidePoints->empty())
		{
			Face.bOnStack = true;
			FaceQueue.push_back(FaceIndex);
		}
	}

	size_t Iteration = 0;
	while (QueueHead < FaceQueue.size())
	{
		++Iteration;
		const size_t Current = FaceQueue[QueueHead++];
		Mesh.Faces[Current].bOnStack = false;
		// Queue entries can be out of date: the face may have been retired since, or its slot
		// reused by a face without outside points.
		if (Mesh.Faces[Current].Edge == HullNone || !Mesh.Faces[Current].OutsidePoints ||
			Mesh.Faces[Current].OutsidePoints->empty())
		{
			continue;
		}
		const size_t Active = Mesh.Faces[Current].FarthestPoint;
		const Vec P = Source[Active];

		// Visible region by depth-first walk; the iteration stamp replaces clearing flags between iterations.
		VisibleFaces.clear();
		Horizon.clear();
		SearchStack.clear();
		// HullNone matches no twin, so the walk leaves the starting face through all three edges.
		SearchStack.emplace_back(Current, HullNone);
		while (!SearchStack.empty())
		{
			const auto [FaceIndex, Entered] = SearchStack.back();
			SearchStack.pop_back();
			HullFace<T>& Face = Mesh.Faces[FaceIndex];
			if (Face.VisitedIteration != Iteration)
			{
				Face.VisitedIteration = Iteration;
				// Visibility has no tolerance, unlike IsOutside: any positive value counts.
				if (PlaneValue(Face, P) > 0)
				{
					Face.bVisible = true;
					Face.HorizonMask = 0;
					VisibleFaces.push_back(FaceIndex);
					size_t Edge = Face.Edge;
					for (int K = 0; K < 3; ++K)
					{
						const HullHalfEdge& Half = Mesh.HalfEdges[Edge];
						if (Half.Twin != Entered)
						{
							SearchStack.emplace_back(Mesh.HalfEdges[Half.Twin].Face, Edge);
						}
						Edge = Half.Next;
					}
					continue;
				}
			}
			else if (Face.bVisible)
			{
				continue;
			}
			// Reached for a hidden face on every crossing into it, not just the first, because
			// each crossing is a separate horizon edge. Entered belongs to the visible side.
			Face.bVisible = false;
			Horizon.push_back(Entered);
			HullFace<T>& Owner = Mesh.Faces[Mesh.HalfEdges[Entered].Face];
			const size_t Second = Mesh.HalfEdges[Owner.Edge].Next;
			// The bit is the edge's position counted from Owner.Edge, the same order in which the
			// recycling loop below walks the face. A mask of 5 keeps the first and third edges and
			// frees the second.
			const unsigned Bit = Owner.Edge == Entered ? 0u : (Second == Entered ? 1u : 2u);
			Owner.HorizonMask |= 1u << Bit;
		}

		if (!CloseHorizon())
		{
			// The horizon cannot be closed (numerical trouble): leave this point out of the hull, but keep the face's
			// other outside points in play instead of dropping them with it.
			HullFace<T>& Face = Mesh.Faces[Current];
			// Only visit marks have changed so far, so the hull is still intact. Each retry
			// removes one point, so the retries come to an end.
			std::vector<size_t>& Outside = *Face.OutsidePoints;
			Outside.erase(std::find(Outside.begin(), Outside.end(), Active));
			if (Outside.empty())
			{
				ReleaseList(std::move(Face.OutsidePoints));
			}
			else
			{
				RefreshFarthest(Face);
				Face.bOnStack = true;
				FaceQueue.push_back(Current);
			}
			continue;
		}

		// Every horizon edge becomes one triangle that keeps that half-edge and needs two more.
		// Two adjacent visible faces leave 4 horizon edges, so 8 are needed: 2 come from their
		// shared edge and 6 from AddHalfEdge.
		const size_t HorizonCount = Horizon.size();
		NewHalfEdges.clear();
		TakenPoints.clear();
		for (const size_t FaceIndex : VisibleFaces)
		{
			HullFace<T>& Face = Mesh.Faces[FaceIndex];
			size_t Edge = Face.Edge;
			for (unsigned K = 0; K < 3; ++K)
			{
				const size_t Next = Mesh.HalfEdges[Edge].Next;
				if ((Face.HorizonMask & (1u << K)) == 0)
				{
					if (NewHalfEdges.size() < 2 * HorizonCount)
					{
						NewHalfEdges.push_back(Edge);
					}
					else
					{
						Mesh.HalfEdges[Edge].EndCorner = HullNone;
						Mesh.DisabledHalfEdges.push_back(Edge);
					}
				}
				Edge = Next;
			}
			// HullNone marks the face as retired for the queue check and MakeResult. Its slot can
			// be reused by AddFace in this same iteration, so its points are moved to TakenPoints
			// first.
			Face.Edge = HullNone;
			Mesh.DisabledFaces.push_back(FaceIndex);
			if (Face.OutsidePoints)
			{
				TakenPoints.push_back(std::move(Face.OutsidePoints));
			}
		}
		while (NewHalfEdges.size() < 2 * HorizonCount)
		{
			NewHalfEdges.push_back(AddHalfEdge());
		}

		NewFaces.clear();
		for (size_t I = 0; I < HorizonCount; ++I)
		{
			const size_t AB = Horizon[I];
			const size_t A = Mesh.HalfEdges[Mesh.HalfEdges[AB].Twin].EndCorner;
			const size_t B = Mesh.HalfEdges[AB].EndCorner;
			const size_t FaceIndex = AddFace();
			NewFaces.push_back(FaceIndex);
			const size_t CA = NewHalfEdges[2 * I];
			const size_t BC = NewHalfEdges[2 * I + 1];
			// These references hold because all half-edges were obtained beforehand; AddFace grows
			// only the face array.
			HullHalfEdge& HalfAB = Mesh.HalfEdges[AB];
			HullHalfEdge& HalfBC = Mesh.HalfEdges[BC];
			HullHalfEdge& HalfCA = Mesh.HalfEdges[CA];
			HalfAB.Next = BC;
			HalfBC.Next = CA;
			HalfCA.Next = AB;
			HalfAB.Face = FaceIndex;
			HalfBC.Face = FaceIndex;
			HalfCA.Face = FaceIndex;
			HalfCA.EndCorner = A;
			HalfBC.EndCorner = Active;
			// Neighbouring triangles share the edge to the new point, so CA pairs with the
			// previous triangle's BC and BC with the next one's CA. With 3 horizon edges, triangle
			// 0's CA pairs with entry 5 and triangle 2's BC with entry 0. This relies on the order
			// made by CloseHorizon.
			HalfCA.Twin = NewHalfEdges[I == 0 ? 2 * HorizonCount - 1 : 2 * I - 1];
			HalfBC.Twin = NewHalfEdges[(2 * I + 2) % (2 * HorizonCount)];
			Mesh.Faces[FaceIndex].Edge = AB;
			SetFacePlane(FaceIndex, Source[A], Source[B], P, P);
		}

		// Only the new faces need testing for points of the removed ones. A list returns to the
		// pool after its loop, so AssignPoint cannot be handed the list being read.
		for (PointList& List : TakenPoints)
		{
			for (const size_t Point : *List)
			{
				if (Point != Active)
				{
					AssignPoint(Point, NewFaces);
				}
			}
			ReleaseList(std::move(List));
		}
		TakenPoints.clear();

		for (const size_t FaceIndex : NewFaces)
		{
			HullFace<T>& Face = Mesh.Faces[FaceIndex];
			// A reused slot that is still queued is served by its earlier entry.
			if (Face.OutsidePoints && !Face.OutsidePoints->empty() && !Face.bOnStack)
			{
				Face.bOnStack = true;
				FaceQueue.push_back(FaceIndex);
			}
		}
	}
}

// Walks from the first live face across twins, so it emits the faces connected to that one. With
// bUseInputIndices the result points at the caller's array, which must outlive it; otherwise the
// used corners are copied and renumbered.
template <typename T> QuickHullResult<T> QuickHullBuilder<T>::MakeResult(bool bCounterClockwise, bool bUseInputIndices) const
{
	QuickHullResult<T> Result;
	std::unordered_map<size_t, size_t> Compacted;
	size_t Start = HullNone;
	for (size_t FaceIndex = 0; FaceIndex < Mesh.Faces.size(); ++FaceIndex)
	{
		if (Mesh.Faces[FaceIndex].Edge != HullNone)
		{
			Start = FaceIndex;
			break;
		}
	}
	if (Start != HullNone)
	{
		std::vector<bool> Done(Mesh.Faces.size(), false);
		std::vector<size_t> Stack = {Start};
		while (!Stack.empty())
		{
			const size_t FaceIndex = Stack.back();
			Stack.pop_back();
			// A face can be pushed by several neighbours before its turn comes.
			if (Done[FaceIndex])
			{
				continue;
			}
			Done[FaceIndex] = true;
			size_t Edges[3];
			Edges[0] = Mesh.Faces[FaceIndex].Edge;
			Edges[1] = Mesh.HalfEdges[Edges[0]].Next;
			Edges[2] = Mesh.HalfEdges[Edges[1]].Next;
			size_t Corners[3];
			for (int K = 0; K < 3; ++K)
			{
				const size_t Across = Mesh.HalfEdges[Mesh.HalfEdges[Edges[K]].Twin].Face;
				if (!Done[Across] && Mesh.Faces[Across].Edge != HullNone)
				{
					Stack.push_back(Across);
				}
				Corners[K] = Mesh.HalfEdges[Edges[K]].EndCorner;
				if (!bUseInputIndices)
				{
					// Numbers are given in order of first use: corners 7, 2, 9 become 0, 1, 2, and
					// a later 9 is 2 again.
					const auto [It, bInserted] = Compacted.try_emplace(Corners[K], Result.OwnedCorners.size());
					if (bInserted)
					{
						Result.OwnedCorners.push_back(Source[Corners[K]]);
					}
					Corners[K] = It->second;
				}
			}
			if (bCounterClockwise)
			{
				Result.Indices.insert(Result.Indices.end(), {Corners[0], Corners[2], Corners[1]});
			}
			else
			{
				Result.Indices.insert(Result.Indices.end(), {Corners[0], Corners[1], Corners[2]});
			}
		}
	}
	if (bUseInputIndices)
	{
		Result.Corners = Source;
		Result.CornerCount = SourceCount;
	}
	else
	{
		// Taken only now, because the vector's buffer may move while corners are being added.
		Result.Corners = Result.OwnedCorners.data();
		Result.CornerCount = Result.OwnedCorners.size();
	}
	return Result;
}

template <typename T>
QuickHullResult<T> QuickHullBuilder<T>::Build(const Vec* Points, size_t Count, bool bCounterClockwise, bool bUseInputIndices,
											  T BaseTolerance, bool& bSucceeded)
{
	bSucceeded = true;
	Source = Points;
	SourceCount = Count;
	bPlanar = false;
	PlanarPoints.clear();
	// An empty mesh that keeps the storage of the builder's previous hull.
	for (HullFace<T>& Face : Mesh.Faces)
	{
		if (Face.OutsidePoints)
		{
			ReleaseList(std::move(Face.OutsidePoints));
		}
	}
	Mesh.Faces.clear();
	Mesh.HalfEdges.clear();
	Mesh.DisabledFaces.clear();
	Mesh.DisabledHalfEdges.clear();
	if (Count == 0)
	{
		// With no faces the result has no indices, and bSucceeded stays true.
		return MakeResult(bCounterClockwise, bUseInputIndices);
	}

	// The six extreme points (max X, min X, max Y, min Y, max Z, min Z) seed both the tolerance and the tetrahedron.
	std::fill(std::begin(Extremes), std::end(Extremes), 0);
	for (size_t Point = 1; Point < Count; ++Point)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			const T Value = Points[Point][Axis];
			if (Value > Points[Extremes[2 * Axis]][Axis])
			{
				Extremes[2 * Axis] = Point;
			}
			else if (Value < Points[Extremes[2 * Axis + 1]][Axis])
			{
				Extremes[2 * Axis + 1] = Point;
			}
		}
	}
	T Largest = 0;
	for (int Index = 0; Index < 6; ++Index)
	{
		// Index / 2 is the axis, as each axis has a maximum and a minimum entry.
		Largest = std::max(Largest, static_cast<T>(std::fabs(Points[Extremes[Index]][Index / 2])));
	}
	Scale = Largest;
	// The tolerance follows the largest absolute coordinate, so it grows with distance from the
	// origin, not just with size. A BaseTolerance of 0.001 and a largest coordinate of 50 give
	// 0.05.
	Epsilon = BaseTolerance * Scale;
	EpsilonSq = Epsilon * Epsilon;

	SeedTetrahedron(bSucceeded);
	Expand();

	if (bPlanar)
	{
		// The lifted point was appended last. Its index lies beyond the caller's array, so it has
		// to be replaced before Source is switched back.
		const size_t Added = PlanarPoints.size() - 1;
		for (HullHalfEdge& Half : Mesh.HalfEdges)
		{
			if (Half.EndCorner == Added)
			{
				Half.EndCorner = 0;
			}
		}
		// Must precede MakeResult, which may hand out Source itself, while PlanarPoints is emptied
		// right after.
		Source = Points;
		SourceCount = Count;
	}
	QuickHullResult<T> Result = MakeResult(bCounterClockwise, bUseInputIndices);
	PlanarPoints.clear();
	return Result;
}

// The member definitions live here and not in a header, so only these two types can be linked from
// elsewhere.
template class QuickHullBuilder<float>;
template class QuickHullBuilder<double>;
} // namespace tw_coacd
