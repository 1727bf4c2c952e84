/*
 * Turns the points and edges of a plane cut into triangles in the cutting plane. BuildSectionFrame
 * picks three spanning points, which fix both the 2D axes and the points stored in the plane;
 * TriangulateSection projects the section points onto those axes and hands them to CDT with the
 * edges as constraints. Point order is kept throughout, so 2D indices lead straight back to the 3D
 * points.
 */
#include "SectionTriangulation.h"

#include "CDT.h"
#include "RunContext.h"

#include <cfloat>
#include <cmath>

namespace tw_coacd
{
namespace
{
Vec3 Sub(const Vec3& A, const Vec3& B)
{
	return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

double Dot(const Vec3& A, const Vec3& B)
{
	return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

double Length(const Vec3& A)
{
	return std::sqrt(Dot(A, A));
}

Vec3 Cross(const Vec3& A, const Vec3& B)
{
	return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

Vec3 Normalized(const Vec3& A)
{
	const double L = Length(A);
	return {A[0] / L, A[1] / L, A[2] / L};
}
} // namespace

bool BuildSectionFrame(const std::vector<Vec3>& SectionPoints, SectionFrame& OutFrame, CutPlane& Plane)
{
	const size_t Count = SectionPoints.size();
	if (Count < 2)
	{
		return false;
	}
	const Vec3& S0 = SectionPoints[0];
	size_t I = 1;
	for (; I < Count; ++I)
	{
		PollCancel();
		if (Length(Sub(SectionPoints[I], S0)) > 0.01)
		{
			break;
		}
	}
	if (I == Count || Count < 3)
	{
		return false;
	}
	const Vec3 Base = Sub(SectionPoints[I], S0);
	size_t K = 2;
	for (; K < Count; ++K)
	{
		PollCancel();
		if (K == I)
		{
			continue;
		}
		const Vec3 Edge = Sub(SectionPoints[K], SectionPoints[I]);
		// The absolute value makes this 1 for a point on the line in either direction. With S0
		// (0,0,0) and point I (1,0,0), (3,0,0) gives 1 and is skipped, while (1,2,0) gives 0 and
		// is taken.
		const double Cosine = std::fabs(Dot(Edge, Base)) / (Length(Edge) * Length(Base));
		// A zero length gives no number, which fails both tests.
		if (std::fabs(Cosine - 1.0) > 1e-6 && Cosine < DBL_MAX)
		{
			break;
		}
	}
	if (K >= Count)
	{
		return false;
	}

	Vec3 Normal;
	TriangleNormal(Normal, S0, SectionPoints[I], SectionPoints[K]);
	// One component agreeing in sign is enough to swap S0 and point K, which reverses the winding.
	const bool bFlip = Normal[0] * Plane.A > 0.0 || Normal[1] * Plane.B > 0.0 || Normal[2] * Plane.C > 0.0;
	const Vec3 F0 = bFlip ? SectionPoints[K] : S0;
	const Vec3 F1 = SectionPoints[I];
	const Vec3 F2 = bFlip ? S0 : SectionPoints[K];
	// Plane is first written here, so a false return leaves it unchanged.
	Plane.bHasPoints = true;
	Plane.P0 = F2;
	Plane.P1 = F1;
	Plane.P2 = F0;

	// The order chosen above makes Z lean to the positive side; since X x Y = -Z, a triangle that is counter-clockwise
	// in (X, Y) faces the negative side, which is outward for the positive part's cap.
	OutFrame.Origin = F0;
	OutFrame.X = Normalized(Sub(F0, F1));
	OutFrame.Z = Normalized(Cross(OutFrame.X, Sub(F2, F0)));
	OutFrame.Y = Normalized(Cross(OutFrame.X, OutFrame.Z));
	return true;
}

ESectionTriangulation TriangulateSection(const std::vector<Vec3>& SectionPoints, std::vector<SectionEdge> SectionEdges,
										 std::vector<Triangle>& OutTriangles, CutPlane& Plane)
{
	SectionFrame Frame;
	if (!BuildSectionFrame(SectionPoints, Frame, Plane))
	{
		return ESectionTriangulation::NoFrame;
	}
	std::vector<CDT::V2d<double>> Projected;
	Projected.reserve(SectionPoints.size());
	for (const Vec3& P : SectionPoints)
	{
		PollCancel();
		const Vec3 Offset = Sub(P, Frame.Origin);
		Projected.push_back(CDT::V2d<double>::make(Dot(Frame.X, Offset), Dot(Frame.Y, Offset)));
	}
	std::vector<CDT::Edge> Constraints;
	Constraints.reserve(SectionEdges.size());
	for (const SectionEdge& Edge : SectionEdges)
	{
		// Section numbers start at 1 and CDT's at 0: edge (3, 1) becomes (2, 0).
		Constraints.emplace_back(CDT::VertInd(Edge.first - 1), CDT::VertInd(Edge.second - 1));
	}

	CDT::Triangulation<double> Kit(CDT::VertexInsertionOrder::Auto, CDT::IntersectingConstraintEdges::TryResolve, 5e-17);
	Kit.superGeomType = CDT::SuperGeometryType::SuperTriangle;
	Kit.setCancellationPoll([] { PollCancel(); });
	try
	{
		Kit.insertVertices(Projected);
		Kit.insertEdges(Constraints);
		// Drops the enclosing helper triangle, after which vertex indices match Projected again.
		// Holes and notches in the outline stay filled at this point.
		Kit.eraseSuperTriangle();
	}
	catch (const CDT::Error&)
	{
		// OutTriangles is still untouched, but Plane already holds its three points. Cancelled is
		// not a CDT::Error, so it passes this handler.
		return ESectionTriangulation::KitFailure;
	}

	OutTriangles.reserve(OutTriangles.size() + Kit.triangles.size());
	for (const CDT::Triangle& Tri : Kit.triangles)
	{
		PollCancel();
		OutTriangles.push_back({int32_t(Tri.vertices[0]) + 1, int32_t(Tri.vertices[1]) + 1, int32_t(Tri.vertices[2]) + 1});
	}
	return ESectionTriangulation::Triangulated;
}
} // namespace tw_coacd
