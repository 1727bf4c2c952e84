/*
 * Implements the operations on an indexed triangle mesh: frame changes, convex hulls, area and
 * volume, surface sampling and OBJ output. Normalising and the box hull read the stored bounds
 * instead of the points, so the bounds must be current before either is called. The bounds
 * returned by normalising and the rotation returned by aligning are what the recovery step at the
 * end needs to bring parts back to the input's frame. The hull dispatcher clears the output and
 * picks a builder, and the quick builder falls back to the exact one. Pair sampling looks for a
 * shared face, splits the budget by area and leaves the points to the single-part sampler.
 */
#include "PartMesh.h"

#include "IntegerHull.h"
#include "QuickHull.h"
#include "RunContext.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace tw_coacd
{
namespace
{
constexpr double LargestDouble = std::numeric_limits<double>::max();

// Without points the result is an inverted box, with each minimum at the largest double and each
// maximum at its negative. A NaN coordinate fails both comparisons and so leaves the bounds alone.
void FoldBounds(const std::vector<Vec3>& Points, std::array<double, 6>& OutBounds, bool bPoll)
{
	double Min[3] = {LargestDouble, LargestDouble, LargestDouble};
	double Max[3] = {-LargestDouble, -LargestDouble, -LargestDouble};
	for (const Vec3& P : Points)
	{
		if (bPoll)
		{
			PollCancel();
		}
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			if (P[Axis] < Min[Axis])
			{
				Min[Axis] = P[Axis];
			}
			if (P[Axis] > Max[Axis])
			{
				Max[Axis] = P[Axis];
			}
		}
	}
	OutBounds = {Min[0], Max[0], Min[1], Max[1], Min[2], Max[2]};
}

// Centre and largest extent of a bounds record.
void CentreAndScale(const std::array<double, 6>& Bounds, double OutCentre[3], double& OutScale)
{
	OutScale = 0.0;
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		// Bounds of 0..4, 0..2 and 0..1 give the centre (2, 1, 0.5) and the scale 4.
		OutCentre[Axis] = (Bounds[2 * Axis] + Bounds[2 * Axis + 1]) * 0.5;
		OutScale = std::max(OutScale, Bounds[2 * Axis + 1] - Bounds[2 * Axis]);
	}
}

Matrix3 Covariance(const std::vector<Vec3>& Points, const Vec3& Mean)
{
	double Sums[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
	for (const Vec3& P : Points)
	{
		PollCancel();
		const double X = P[0] - Mean[0], Y = P[1] - Mean[1], Z = P[2] - Mean[2];
		Sums[0] += X * X;
		Sums[1] += X * Y;
		Sums[2] += X * Z;
		Sums[3] += Y * Y;
		Sums[4] += Y * Z;
		Sums[5] += Z * Z;
	}
	const double Count = static_cast<double>(Points.size());
	for (double& Sum : Sums)
	{
		Sum /= Count;
	}
	// The matrix is symmetric, so six sums fill all nine entries. They are divided by the point
	// count, not by the count less one.
	return Matrix3{{{Sums[0], Sums[1], Sums[2]}, {Sums[1], Sums[3], Sums[4]}, {Sums[2], Sums[4], Sums[5]}}};
}

Vec3 MeanOf(const std::vector<Vec3>& Points)
{
	Vec3 Mean{0.0, 0.0, 0.0};
	for (const Vec3& P : Points)
	{
		PollCancel();
		Mean[0] += P[0];
		Mean[1] += P[1];
		Mean[2] += P[2];
	}
	const double Count = static_cast<double>(Points.size());
	return {Mean[0] / Count, Mean[1] / Count, Mean[2] / Count};
}

double Distance(const Vec3& P, const Vec3& Q)
{
	const double X = P[0] - Q[0], Y = P[1] - Q[1], Z = P[2] - Q[2];
	return std::sqrt(X * X + Y * Y + Z * Z);
}
} // namespace

bool PartMesh::Load(std::vector<Vec3> InPoints, std::vector<Triangle> InTriangles)
{
	Points.insert(Points.end(), InPoints.begin(), InPoints.end());
	// Folds over all points held, so loading a second time widens the bounds to cover both sets.
	FoldBounds(Points, Bounds, true);
	Triangles.insert(Triangles.end(), InTriangles.begin(), InTriangles.end());
	return true;
}

std::array<double, 6> PartMesh::Normalize()
{
	const std::array<double, 6> Old = Bounds;
	double Centre[3];
	double Scale;
	CentreAndScale(Old, Centre, Scale);
	for (Vec3& P : Points)
	{
		PollCancel();
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			const double D = P[Axis] - Centre[Axis];
			// Doubling the offset makes the longest axis span [-1, 1]. With bounds 0..4, the
			// coordinate 4 has the offset 2 and becomes 4 / 4 = 1.
			P[Axis] = (D + D) / Scale;
		}
	}
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		// The new half-width equals the old full width over Scale, so the bounds follow without
		// another pass over the points. An axis of 0..2 under scale 4 becomes -0.5..0.5.
		const double Extent = (Old[2 * Axis + 1] - Old[2 * Axis]) / Scale;
		Bounds[2 * Axis] = -Extent;
		Bounds[2 * Axis + 1] = Extent;
	}
	return Old;
}

void PartMesh::Denormalize(const std::array<double, 6>& SavedBounds)
{
	double Centre[3];
	double Scale;
	CentreAndScale(SavedBounds, Centre, Scale);
	for (Vec3& P : Points)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			// Inverts the mapping step by step: with centre 2 and scale 4, the coordinate 1
			// becomes 0.5 * 4 + 2 = 4.
			P[Axis] = (P[Axis] * 0.5) * Scale + Centre[Axis];
		}
	}
	Bounds = SavedBounds;
}

void PartMesh::ComputePrincipalAxes()
{
	for (const Vec3& P : Points)
	{
		PollCancel();
		Centroid[0] += P[0];
		Centroid[1] += P[1];
		Centroid[2] += P[2];
	}
	const double Count = static_cast<double>(Points.size());
	for (double& C : Centroid)
	{
		C /= Count;
	}
	Matrix3 Diagonal;
	Diagonalize(Covariance(Points, Centroid), Rotation, Diagonal);
}

Matrix3 PartMesh::AlignToPrincipalAxes()
{
	ComputePrincipalAxes();
	for (Vec3& P : Points)
	{
		PollCancel();
		// All three new coordinates need the old ones, so the point is copied before it is
		// overwritten.
		const Vec3 Old = P;
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			// Multiplies by the transpose of Rotation, so a new coordinate is the point's
			// projection on one principal direction. Rotate with the same matrix turns the points
			// back. The centroid is not subtracted; the turn is about the origin.
			P[Axis] = Old[0] * Rotation[0][Axis] + Old[1] * Rotation[1][Axis] + Old[2] * Rotation[2][Axis];
		}
	}
	FoldBounds(Points, Bounds, true);
	return Rotation;
}

// Bounds are not updated here, so they no longer describe the points until a caller sets them
// again.
void PartMesh::Rotate(const Matrix3& M)
{
	for (Vec3& P : Points)
	{
		PollCancel();
		const Vec3 Old = P;
		for (int Row = 0; Row < 3; ++Row)
		{
			P[Row] = M[Row][0] * Old[0] + M[Row][1] * Old[1] + M[Row][2] * Old[2];
		}
	}
}

// Out must be a different object from this part, because its points are cleared before the input
// is read. "box" takes precedence over bForceExact, while a forced "ch" goes to the exact hull.
void PartMesh::ComputeHull(PartMesh& Out, const std::string& Method, bool bForceExact) const
{
	Out.Points.clear();
	Out.Triangles.clear();
	if (Method == "box")
	{
		ComputeBoxHull(Out);
	}
	else if (Method == "ch" && !bForceExact)
	{
		ComputeQuickHull(Out);
	}
	else
	{
		ComputeExactHull(Out);
	}
}

void PartMesh::ComputeBoxHull(PartMesh& Out) const
{
	const double MinX = Bounds[0], MaxX = Bounds[1], MinY = Bounds[2], MaxY = Bounds[3], MinZ = Bounds[4], MaxZ = Bounds[5];
	// Corners 0 to 3 go round the top face at MaxZ, and 4 to 7 repeat that order at MinZ. The
	// table below has two outward-wound triangles per side; for example, 0, 1, 3 has its normal
	// along +Z.
	Out.Points.insert(Out.Points.end(), {{MaxX, MinY, MaxZ},
										 {MaxX, MaxY, MaxZ},
										 {MinX, MaxY, MaxZ},
										 {MinX, MinY, MaxZ},
										 {MaxX, MinY, MinZ},
										 {MaxX, MaxY, MinZ},
										 {MinX, MaxY, MinZ},
										 {MinX, MinY, MinZ}});
	Out.Triangles.insert(Out.Triangles.end(), {{0, 1, 3},
											   {1, 2, 3},
											   {1, 4, 5},
											   {0, 4, 1},
											   {6, 5, 4},
											   {4, 7, 6},
											   {3, 2, 6},
											   {6, 7, 3},
											   {1, 6, 2},
											   {5, 6, 1},
											   {0, 3, 4},
											   {3, 7, 4}});
}

void PartMesh::ComputeQuickHull(PartMesh& Out) const
{
	const FLoopCancelPoll Poll;
	// One builder and point buffer per thread, reused by every hull the thread builds.
	thread_local std::vector<std::array<float, 3>> Single;
	thread_local QuickHullBuilder<float> Builder;
	// Clearing keeps the capacity, so later hulls on this thread can reuse the allocation.
	Single.clear();
	Single.reserve(Points.size());
	for (const Vec3& P : Points)
	{
		Poll();
		Single.push_back({static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(P[2])});
	}
	bool bSucceeded = true;
	const QuickHullResult<float> Hull = Builder.Build(Single.data(), Single.size(), true, false, 1e-4f, bSucceeded);
	if (!bSucceeded)
	{
		// Nothing has been added to Out at this point, so the exact hull can fill it without
		// clearing it first.
		ComputeExactHull(Out);
		return;
	}
	Out.Points.reserve(Out.Points.size() + Hull.CornerCount);
	Out.Triangles.reserve(Out.Triangles.size() + Hull.Indices.size() / 3);
	for (size_t Index = 0; Index < Hull.CornerCount; ++Index)
	{
		Poll();
		const std::array<float, 3>& C = Hull.Corners[Index];
		// Corners come back from single precision, so they may differ slightly from the input
		// doubles.
		Out.Points.push_back({static_cast<double>(C[0]), static_cast<double>(C[1]), static_cast<double>(C[2])});
	}
	// Reversing each triple turns the counter-clockwise output into this model's outward winding.
	for (size_t Index = 0; Index + 2 < Hull.Indices.size(); Index += 3)
	{
		Poll();
		Out.Triangles.push_back({static_cast<int32_t>(Hull.Indices[Index + 2]), static_cast<int32_t>(Hull.Indices[Index + 1]),
								 static_cast<int32_t>(Hull.Indices[Index])});
	}
}

void PartMesh::ComputeExactHull(PartMesh& Out) const
{
	const IntegerHull Hull = ComputeIntegerHull(Points, -1.0f, -1.0f);
	for (int32_t Index = 0; Index < Hull.CornerCount; ++Index)
	{
		PollCancel();
		Out.Points.push_back(Hull.Corner(Index));
	}
	for (int32_t Face = 0; Face < Hull.FaceCount; ++Face)
	{
		PollCancel();
		// Fan each face from its first corner.
		int32_t Edge = Hull.Faces[Face];
		const int32_t A = Hull.Source(Edge);
		int32_t B = Hull.Target(Edge);
		Edge = Hull.NextOfFace(Edge);
		int32_t C = Hull.Target(Edge);
		// The walk ends when it comes back to A. A face with corners 0, 1, 2, 3 gives (0, 1, 2)
		// and then (0, 2, 3).
		while (C != A)
		{
			Out.Triangles.push_back({A, B, C});
			Edge = Hull.NextOfFace(Edge);
			B = C;
			C = Hull.Target(Edge);
		}
	}
}

double PartMesh::SurfaceArea() const
{
	const FLoopCancelPoll Poll;
	double Area = 0.0;
	for (const Triangle& T : Triangles)
	{
		Poll();
		Area += TriangleArea(Points[T[0]], Points[T[1]], Points[T[2]]);
	}
	return Area;
}

// The signed contributions add up to the enclosed volume only for a closed, consistently wound
// surface. CheckManifold relies on the sign to decide whether to flip the winding.
double PartMesh::Volume() const
{
	const FLoopCancelPoll Poll;
	double Sum = 0.0;
	for (const Triangle& T : Triangles)
	{
		Poll();
		Sum += SignedTetraVolume(Points[T[0]], Points[T[1]], Points[T[2]]);
	}
	return Sum;
}

bool PartMesh::FindSeparatingFace(const PartMesh& Other, CutPlane& OutPlane) const
{
	constexpr double Band = 1e-8;
	for (const Triangle& T : Triangles)
	{
		PollCancel();
		Vec3 N;
		TriangleNormal(N, Points[T[0]], Points[T[1]], Points[T[2]]);
		const Vec3& Q0 = Points[T[0]];
		const CutPlane Plane(N[0], N[1], N[2], -(N[0] * Q0[0] + N[1] * Q0[1] + N[2] * Q0[2]));
		double Side = 0.0;
		// The first own point clearly off the plane tells which side this part lies on, so the
		// test does not depend on the face's winding. If all points lie within the band, the face
		// has no side and is skipped.
		for (const Vec3& P : Points)
		{
			PollCancel();
			const double Value = Plane.Side(P);
			if (Value < -Band || Value > Band)
			{
				Side = Value;
				break;
			}
		}
		if (Side == 0.0)
		{
			continue;
		}
		bool bRejected = false;
		for (const Vec3& P : Other.Points)
		{
			PollCancel();
			const double Value = Plane.Side(P);
			// Only a point of Other beyond the band on this part's own side rejects the face.
			// Points on the plane are allowed, so parts that touch along a cut still count as
			// separated.
			if ((Side > 0.0 && Value > Band) || (Side < 0.0 && Value < -Band))
			{
				bRejected = true;
				break;
			}
		}
		if (!bRejected)
		{
			OutPlane = Plane;
			return true;
		}
	}
	return false;
}

void PartMesh::SampleSurface(std::vector<Vec3>& OutPoints, std::vector<int32_t>& OutTriangles, uint32_t SeedBase, uint64_t Budget,
							 double AreaScale, bool bSkipOnPlane, const CutPlane& Plane) const
{
	if (Budget == 0)
	{
		return;
	}
	const double Total = SurfaceArea();
	if (AreaScale != 0.0)
	{
		// With AreaScale 1 and a budget of 3000, an area of 2 gives 6000 samples, while an area of
		// 0.1 gives 300 and is raised to 1000.
		Budget = static_cast<uint64_t>(
			std::max<int64_t>(1000, static_cast<int32_t>((Total / AreaScale) * static_cast<double>(Budget))));
	}
	const uint64_t TriangleCount = Triangles.size();
	for (uint64_t Index = 0; Index < TriangleCount; ++Index)
	{
		PollCancel();
		const Triangle& T = Triangles[Index];
		const Vec3& C0 = Points[T[0]];
		const Vec3& C1 = Points[T[1]];
		const Vec3& C2 = Points[T[2]];
		if (bSkipOnPlane)
		{
			const auto OnPlane = [&Plane](const Vec3& P)
			{
				const double Value = Plane.Side(P);
				return -0.001 <= Value && Value <= 0.001;
			};
			if (OnPlane(C0) && OnPlane(C1) && OnPlane(C2))
			{
				continue;
			}
		}
		const double Area = TriangleArea(C0, C1, C2);
		// A part without area (all triangles degenerate) gives no share rather than an undefined conversion.
		const double ShareValue = (static_cast<double>(Budget) / Total) * Area;
		// The share is cut down to a whole number, so a small triangle often gets 0 and depends on
		// Floor for a sample.
		const uint64_t Share = std::isfinite(ShareValue) && ShareValue > 0.0 ? static_cast<uint64_t>(ShareValue) : 0;
		uint64_t Floor;
		if (Budget < TriangleCount && Budget != 0)
		{
			// A budget below the triangle count gives one sample at a regular stride. Ten
			// triangles and a budget of 3 give a stride of 3, so triangles 0, 3, 6 and 9 are
			// sampled, one more than asked for.
			Floor = Index % (TriangleCount / Budget) == 0 ? 1 : 0;
		}
		else
		{
			// With enough budget, triangles at even indices get at least one sample, however small
			// they are.
			Floor = Index % 2 == 0 ? 1 : 0;
		}
		const uint64_t Samples = std::max(Floor, Share);
		// The start in the sequence depends only on the seed and the triangle index, so equal
		// input gives equal samples. Neighbouring triangles start 131 elements apart. The seed is
		// widened first so that the product is formed in 64 bits.
		const uint64_t Base = static_cast<uint64_t>(SeedBase) * 4099 + Index * 131;
		for (uint64_t Sample = 0; Sample < Samples; ++Sample)
		{
			const uint64_t K = Base + Sample + 1;
			const double U = RadicalInverse(K, 3);
			// The square root spreads the samples evenly over the area instead of crowding them at
			// C0. The three weights sum to 1: U = 0.5 and R = 0.5 give 0.5, 0.25 and 0.25.
			const double R = std::sqrt(RadicalInverse(K, 2));
			const double W0 = 1.0 - R;
			const double W1 = R * (1.0 - U);
			const double W2 = R * U;
			OutPoints.push_back({W0 * C0[0] + W1 * C1[0] + W2 * C2[0], W0 * C0[1] + W1 * C1[1] + W2 * C2[1],
								 W0 * C0[2] + W1 * C1[2] + W2 * C2[2]});
			OutTriangles.push_back(static_cast<int32_t>(Index));
		}
	}
}

void PartMesh::SamplePairSurfaces(const PartMesh& Other, std::vector<Vec3>& OutPoints, std::vector<int32_t>& OutTriangles,
								  uint32_t SeedBase, uint64_t Budget) const
{
	const double AreaA = SurfaceArea();
	const double AreaB = Other.SurfaceArea();
	CutPlane Shared;
	// Only this part's faces are tried as the separating plane. When none fits, bFound also turns
	// off the skipping, so Shared has no effect on the samples.
	const bool bFound = FindSeparatingFace(Other, Shared);
	const double Sum = AreaA + AreaB;
	std::vector<Vec3> PointsA, PointsB;
	std::vector<int32_t> TrianglesA, TrianglesB;
	// The AreaScale of 1.0 makes SampleSurface scale the share by the part's own area as well.
	// Areas 2 and 1 with a budget of 3000 pass in 2000 and 1000, which become 4000 and 1000.
	SampleSurface(PointsA, TrianglesA, SeedBase, static_cast<uint64_t>((AreaA / Sum) * static_cast<double>(Budget)), 1.0, bFound,
				  Shared);
	Other.SampleSurface(PointsB, TrianglesB, SeedBase, static_cast<uint64_t>((AreaB / Sum) * static_cast<double>(Budget)), 1.0,
						bFound, Shared);
	OutPoints.insert(OutPoints.end(), PointsA.begin(), PointsA.end());
	OutPoints.insert(OutPoints.end(), PointsB.begin(), PointsB.end());
	OutTriangles.insert(OutTriangles.end(), TrianglesA.begin(), TrianglesA.end());
	const int32_t Shift = static_cast<int32_t>(Triangles.size());
	for (const int32_t Index : TrianglesB)
	{
		OutTriangles.push_back(Index + Shift);
	}
}

// Out must be neither of the two parts, since it is overwritten while they are still being read.
// Corners in the same place are not merged. If this part has 8 points, Other's triangle (0, 1, 2)
// becomes (8, 9, 10).
void PartMesh::Combine(const PartMesh& Other, PartMesh& Out) const
{
	Out.Points = Points;
	Out.Points.insert(Out.Points.end(), Other.Points.begin(), Other.Points.end());
	Out.Triangles = Triangles;
	const int32_t Shift = static_cast<int32_t>(Points.size());
	for (const Triangle& T : Other.Triangles)
	{
		Out.Triangles.push_back({T[0] + Shift, T[1] + Shift, T[2] + Shift});
	}
}

void PartMesh::WriteObj(const std::string& FileName) const
{
	std::ofstream File(FileName, std::ios::out | std::ios::trunc);
	for (const Vec3& P : Points)
	{
		File << "v " << P[0] << " " << P[1] << " " << P[2] << "\n";
	}
	for (const Triangle& T : Triangles)
	{
		// OBJ counts vertices from 1, hence the added one. Coordinates are written at the stream's
		// default six significant digits, so the file does not reproduce the doubles exactly.
		File << "f " << T[0] + 1 << " " << T[1] + 1 << " " << T[2] + 1 << "\n";
	}
	File.close();
}

void WritePointsObj(const std::string& FileName, const std::vector<Vec3>& Points)
{
	std::ofstream File(FileName, std::ios::out | std::ios::trunc);
	for (const Vec3& P : Points)
	{
		File << "v " << P[0] << " " << P[1] << " " << P[2] << std::endl;
	}
}

bool PartMesh::IsCoplanar() const
{
	const size_t Count = Points.size();
	if (Count <= 2)
	{
		return true;
	}
	const Vec3& P0 = Points[0];
	// Zero stands for "none found", which is unambiguous because index 0 is P0 itself.
	size_t I = 0;
	for (size_t Index = 1; Index < Count; ++Index)
	{
		if (Distance(Points[Index], P0) > 0.01)
		{
			I = Index;
			break;
		}
	}
	if (I == 0)
	{
		return true;
	}
	const Vec3& PI = Points[I];
	const Vec3 Axis{PI[0] - P0[0], PI[1] - P0[1], PI[2] - P0[2]};
	const double AxisLength = Distance(PI, P0);
	size_t K = 0;
	for (size_t Index = 2; Index < Count; ++Index)
	{
		if (Index == I)
		{
			continue;
		}
		const Vec3& PK = Points[Index];
		const Vec3 D{PK[0] - PI[0], PK[1] - PI[1], PK[2] - PI[2]};
		// The absolute value treats both directions along the axis as collinear. A duplicate of PI
		// divides zero by zero, and the finite check below passes over it. The 1e-6 tolerance
		// corresponds to an angle of about 0.08 degrees.
		const double Cos = std::fabs((D[0] * Axis[0] + D[1] * Axis[1] + D[2] * Axis[2]) / (Distance(PK, PI) * AxisLength));
		if (std::isfinite(Cos) && std::fabs(Cos - 1.0) > 1e-6)
		{
			K = Index;
			break;
		}
	}
	// No point off the axis was found, so the points count as a line, which lies in a plane.
	if (K == 0)
	{
		return true;
	}
	Vec3 N;
	TriangleNormal(N, P0, PI, Points[K]);
	for (const Vec3& P : Points)
	{
		// The offset from P0 along the normal is the distance to the plane, compared with an
		// absolute tolerance.
		const double Value = N[0] * (P[0] - P0[0]) + N[1] * (P[1] - P0[1]) + N[2] * (P[2] - P0[2]);
		if (std::fabs(Value) > 1e-6)
		{
			return false;
		}
	}
	return true;
}

void PartMesh::ClearGeometry()
{
	Points.clear();
	Triangles.clear();
}

std::vector<Vec3> PartMesh::SubsamplePoints(size_t Count) const
{
	if (Points.size() < Count)
	{
		return Points;
	}
	std::vector<Vec3> Kept;
	const double Fraction = static_cast<double>(Count) / static_cast<double>(Points.size());
	for (size_t Index = 0; Index < Points.size(); ++Index)
	{
		// The base-2 sequence runs 0.5, 0.25, 0.75, 0.125, so keeping 2 of 4 points has a fraction
		// of 0.5 and keeps indices 1 and 3. The choice is repeatable and spread over the list, but
		// the number kept may only be close to Count.
		if (RadicalInverse(Index + 1, 2) < Fraction)
		{
			Kept.push_back(Points[Index]);
		}
	}
	return Kept;
}

void PartMesh::SamplePairPoints(PartMesh& Other, std::vector<Vec3>& OutPoints, uint32_t SeedBase, uint64_t Budget)
{
	std::vector<int32_t> Unused;
	SamplePairSurfaces(Other, OutPoints, Unused, SeedBase, Budget);
	// Swapping with an empty temporary frees the memory, whereas clear would keep the capacity.
	// This must come after the sampling, which reads both parts.
	std::vector<Vec3>().swap(Points);
	std::vector<Triangle>().swap(Triangles);
	std::vector<Vec3>().swap(Other.Points);
	std::vector<Triangle>().swap(Other.Triangles);
}

void PartMesh::ComputeAxes(Matrix3& OutAxes) const
{
	Matrix3 Diagonal;
	Diagonalize(Covariance(Points, MeanOf(Points)), OutAxes, Diagonal);
}

void RecoverParts(std::vector<PartMesh>& Parts, const std::array<double, 6>& SavedBounds, const Matrix3& Rotation,
				  bool bAlignedToPrincipalAxes)
{
	for (PartMesh& Part : Parts)
	{
		if (bAlignedToPrincipalAxes)
		{
			// The rotation has to come first: it turns about the origin, which is the box centre
			// only while the part is still normalised. Denormalising then gives every part
			// SavedBounds as its Bounds, not a box of its own.
			Part.Rotate(Rotation);
		}
		Part.Denormalize(SavedBounds);
	}
}
} // namespace tw_coacd
