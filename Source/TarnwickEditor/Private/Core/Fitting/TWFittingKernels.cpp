/*
 * Encloses point sets in spheres, finds their principal directions and derives hull triangles,
 * normals and planes. The sphere construction revisits the points already seen whenever a new one
 * falls outside, and steps down from tetrahedron to triangle to edge when corners are degenerate.
 * The hull helpers build on each other: the engine solver supplies triangles, and a mean point
 * decides which side of each face is outward. Apart from the hull solver kept per thread, no state
 * outlives a call.
 */
#include "Core/Fitting/TWFittingKernels.h"

#include "CompGeom/ConvexHull3.h"

using UE::Geometry::FIndex3i;

namespace
{
constexpr int32 SphereShuffleSeed = 192837;

// The outside test shared by every sphere construction; the relative slack keeps rounding from re-admitting points
// that a construction placed on the surface.
bool IsOutside(const FTWEnclosingSphere& Sphere, const FVector3d& P)
{
	// A negative squared radius counts as empty, so the first point lands outside and starts the
	// construction. The slack is an absolute 1e-12 while the squared radius is at most 1, and
	// relative above that.
	return Sphere.RadiusSquared < 0.0 ||
		   (P - Sphere.Center).SizeSquared() > Sphere.RadiusSquared + 1e-12 * FMath::Max(Sphere.RadiusSquared, 1.0);
}

FTWEnclosingSphere MakeDiametralSphere(const FVector3d& A, const FVector3d& B)
{
	return {(A + B) * 0.5, (A - B).SizeSquared() * 0.25};
}

bool ContainsAll(const FTWEnclosingSphere& Sphere, const FVector3d (&Corners)[4])
{
	for (const FVector3d& Corner : Corners)
	{
		if (IsOutside(Sphere, Corner))
		{
			return false;
		}
	}
	return true;
}
} // namespace

namespace TW
{
FTWEnclosingSphere ComputeMinimalEnclosingSphere(TArrayView<const FVector3d> Points)
{
	TArray<FVector3d> Shuffled(Points.GetData(), Points.Num());
	return ComputeMinimalEnclosingSphereInPlace(Shuffled);
}

FTWEnclosingSphere ComputeMinimalEnclosingSphereInPlace(TArrayView<FVector3d> InOutPoints)
{
	// Fisher-Yates from the end; the shuffle gives the incremental construction its expected linear time. Swapping
	// the points themselves (rather than an index order) keeps the construction's rescans of prefixes sequential in
	// memory.
	const int32 Num = InOutPoints.Num();
	const FRandomStream Random(SphereShuffleSeed);
	for (int32 I = Num - 1; I >= 1; --I)
	{
		// Single-precision truncation can reach I + 1 once I + 1 is no longer exact as a float (above 2^24).
		const int32 J = FMath::Min(Random.RandHelper(I + 1), I);
		if (J != I)
		{
			Swap(InOutPoints[I], InOutPoints[J]);
		}
	}

	FTWEnclosingSphere Sphere;
	for (int32 I = 0; I < Num; ++I)
	{
		const FVector3d& PI = InOutPoints[I];
		if (!IsOutside(Sphere, PI))
		{
			continue;
		}
		// A point outside the sphere of its predecessors must lie on the surface of the new one.
		// The sphere restarts at PI alone and the nested loops revisit the earlier points, fixing
		// one more surface point per level, up to four.
		Sphere = {PI, 0.0};
		for (int32 J = 0; J < I; ++J)
		{
			const FVector3d& PJ = InOutPoints[J];
			if (!IsOutside(Sphere, PJ))
			{
				continue;
			}
			Sphere = MakeDiametralSphere(PI, PJ);
			for (int32 K = 0; K < J; ++K)
			{
				const FVector3d& PK = InOutPoints[K];
				if (!IsOutside(Sphere, PK))
				{
					continue;
				}
				Sphere = CircumscribeTriangle(PI, PJ, PK);
				for (int32 L = 0; L < K; ++L)
				{
					if (IsOutside(Sphere, InOutPoints[L]))
					{
						Sphere = CircumscribeTetrahedron(PI, PJ, PK, InOutPoints[L]);
					}
				}
			}
		}
	}

	if (Num > 0)
	{
		// Points admitted only through the slack may still stick out slightly; the centre stays
		// and the radius grows to the farthest one.
		for (const FVector3d& P : InOutPoints)
		{
			Sphere.RadiusSquared = FMath::Max(Sphere.RadiusSquared, (P - Sphere.Center).SizeSquared());
		}
	}
	return Sphere;
}

FTWEnclosingSphere CircumscribeTriangle(const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	const FVector3d U = B - A;
	const FVector3d V = C - A;
	const FVector3d N = U ^ V;
	const double TwiceNormSquared = 2.0 * N.SizeSquared();
	if (TwiceNormSquared > 1e-28)
	{
		// For A = (0,0,0), B = (2,0,0), C = (0,2,0), N is (0,0,4), the weighted sum is (32,32,0)
		// and the divisor 32, which puts the centre at (1,1,0), equally far from all three
		// corners.
		const FVector3d Center = A + (U.SizeSquared() * (V ^ N) + V.SizeSquared() * (N ^ U)) / TwiceNormSquared;
		return {Center, (A - Center).SizeSquared()};
	}
	FTWEnclosingSphere Sphere = MakeDiametralSphere(A, B);
	const FTWEnclosingSphere AC = MakeDiametralSphere(A, C);
	if (AC.RadiusSquared > Sphere.RadiusSquared)
	{
		Sphere = AC;
	}
	const FTWEnclosingSphere BC = MakeDiametralSphere(B, C);
	if (BC.RadiusSquared > Sphere.RadiusSquared)
	{
		Sphere = BC;
	}
	return Sphere;
}

FTWEnclosingSphere CircumscribeTetrahedron(const FVector3d& A, const FVector3d& B, const FVector3d& C, const FVector3d& D)
{
	const FVector3d U = B - A;
	const FVector3d V = C - A;
	const FVector3d W = D - A;
	const double Det = U | (V ^ W);
	if (FMath::Abs(Det) > 1e-14)
	{
		// The sign of Det cancels in the quotient, so either corner order gives the same centre.
		// With A at the origin and the others 2 along X, Y and Z, Det is 8 and the centre
		// (16,16,16) / 16 = (1,1,1).
		const FVector3d Center =
			A + (U.SizeSquared() * (V ^ W) + V.SizeSquared() * (W ^ U) + W.SizeSquared() * (U ^ V)) / (2.0 * Det);
		return {Center, (A - Center).SizeSquared()};
	}

	// Coplanar corners: the smallest sphere through two or three of them that still holds all four.
	const FVector3d Corners[4] = {A, B, C, D};
	FTWEnclosingSphere Best;
	// The centroid sphere reaches the farthest corner and so holds all four; a candidate replaces
	// it only when it is smaller and holds them too.
	Best.Center = (A + B + C + D) * 0.25;
	Best.RadiusSquared = 0.0;
	for (const FVector3d& Corner : Corners)
	{
		Best.RadiusSquared = FMath::Max(Best.RadiusSquared, (Corner - Best.Center).SizeSquared());
	}
	const auto Consider = [&Best, &Corners](const FTWEnclosingSphere& Candidate)
	{
		if (Candidate.RadiusSquared >= 0.0 && Candidate.RadiusSquared < Best.RadiusSquared && ContainsAll(Candidate, Corners))
		{
			Best = Candidate;
		}
	};
	for (int32 O = 0; O < 3; ++O)
	{
		for (int32 P = O + 1; P < 4; ++P)
		{
			Consider(MakeDiametralSphere(Corners[O], Corners[P]));
			for (int32 Q = P + 1; Q < 4; ++Q)
			{
				Consider(CircumscribeTriangle(Corners[O], Corners[P], Corners[Q]));
			}
		}
	}
	return Best;
}

TArray<FVector3d> ComputePrincipalAxes(TArrayView<const FVector3d> Points)
{
	// Sums of products, not divided by the point count: that scales the eigenvalues but leaves the
	// directions alone. Without points the matrix stays zero, the rotation loop stops at once and
	// V remains the identity.
	double C[3][3] = {};
	if (Points.Num() > 0)
	{
		FVector3d Mean = FVector3d::ZeroVector;
		for (const FVector3d& P : Points)
		{
			Mean += P;
		}
		Mean *= 1.0 / double(Points.Num());
		for (const FVector3d& P : Points)
		{
			const FVector3d D = P - Mean;
			for (int32 I = 0; I < 3; ++I)
			{
				for (int32 J = 0; J < 3; ++J)
				{
					C[I][J] += D.Component(I) * D.Component(J);
				}
			}
		}
	}

	double V[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
	static constexpr int32 Pivots[3][2] = {{0, 1}, {0, 2}, {1, 2}};
	for (int32 Rotation = 0; Rotation < 24; ++Rotation)
	{
		// Each pass zeroes the largest off-diagonal entry, which can make the other two non-zero
		// again; hence the repetition, capped at 24 passes.
		int32 P = Pivots[0][0];
		int32 Q = Pivots[0][1];
		for (int32 Candidate = 1; Candidate < 3; ++Candidate)
		{
			if (FMath::Abs(C[Pivots[Candidate][0]][Pivots[Candidate][1]]) > FMath::Abs(C[P][Q]))
			{
				P = Pivots[Candidate][0];
				Q = Pivots[Candidate][1];
			}
		}
		if (FMath::Abs(C[P][Q]) < 1e-14)
		{
			break;
		}
		// The Jacobi rotation in the (P, Q) plane that zeroes C[P][Q].
		const double Theta = 0.5 * FMath::Atan2(2.0 * C[P][Q], C[Q][Q] - C[P][P]);
		// With C[P][P] = C[Q][Q] = 2 and C[P][Q] = 1, Theta is 45 degrees and the diagonal becomes
		// 1 and 3. The signs of Sn here, in V and in the diagonal update belong together; changing
		// one alone breaks the diagonalization.
		const double Cs = FMath::Cos(Theta);
		const double Sn = FMath::Sin(Theta);
		const int32 R = 3 - P - Q;
		// Both old entries are read before either is overwritten, and each result is mirrored so
		// that C stays symmetric.
		const double CRP = C[R][P];
		const double CRQ = C[R][Q];
		C[R][P] = C[P][R] = Cs * CRP - Sn * CRQ;
		C[R][Q] = C[Q][R] = Sn * CRP + Cs * CRQ;
		for (int32 Row = 0; Row < 3; ++Row)
		{
			const double VRP = V[Row][P];
			const double VRQ = V[Row][Q];
			V[Row][P] = Cs * VRP - Sn * VRQ;
			V[Row][Q] = Sn * VRP + Cs * VRQ;
		}
		const double CPP = C[P][P];
		const double CQQ = C[Q][Q];
		const double CPQ = C[P][Q];
		C[P][P] = Cs * Cs * CPP - 2.0 * Sn * Cs * CPQ + Sn * Sn * CQQ;
		C[Q][Q] = Sn * Sn * CPP + 2.0 * Sn * Cs * CPQ + Cs * Cs * CQQ;
		C[P][Q] = C[Q][P] = 0.0;
	}

	TArray<FVector3d> Axes;
	Axes.Reserve(6);
	for (int32 Column = 0; Column < 3; ++Column)
	{
		Axes.Add(FVector3d(V[0][Column], V[1][Column], V[2][Column]).GetSafeNormal());
	}
	Axes.Add(FVector3d(1.0, 0.0, 0.0));
	Axes.Add(FVector3d(0.0, 1.0, 0.0));
	Axes.Add(FVector3d(0.0, 0.0, 1.0));
	return Axes;
}

FVector3d ComputeSafeTriangleNormal(const FVector3d& A, const FVector3d& B, const FVector3d& C)
{
	const FVector3d N = (B - A) ^ (C - A);
	if (N.ContainsNaN())
	{
		return FVector3d::ZeroVector;
	}
	const double Largest = N.GetAbsMax();
	if (!(Largest > 0.0) || !FMath::IsFinite(Largest))
	{
		return FVector3d::ZeroVector;
	}
	// Dividing by the largest component first leaves a squared length between 1 and 3. A cross
	// product of (0, 0, 1e-10) would otherwise have a squared length of 1e-20, which GetSafeNormal
	// treats as zero.
	return (N * (1.0 / Largest)).GetSafeNormal();
}

bool ComputeHullTriangles(TArrayView<const FVector3d> Points, TArray<FIndex3i>& OutTriangles, int32 PointCap)
{
	OutTriangles.Reset();
	if (Points.Num() < 4)
	{
		return false;
	}
	// One solver per thread keeps its storage from hull to hull: the fits build many small hulls in a row.
	thread_local UE::Geometry::TConvexHull3<double> Hull;
	// Set on every call because the solver persists: a cap from an earlier hull on this thread
	// would otherwise carry over.
	Hull.NumHullPointsLimit = PointCap;
	if (!Hull.Solve(
			Points.Num(), [&Points](int32 Index) { return Points[Index]; }, [](int32) { return true; }) ||
		Hull.GetDimension() != 3)
	{
		return false;
	}
	OutTriangles = Hull.GetTriangles();
	return OutTriangles.Num() > 0;
}

TArray<int32> CollectTriangleVertexIndices(TArrayView<const FIndex3i> Triangles)
{
	TArray<int32> Indices;
	if (Triangles.IsEmpty())
	{
		return Indices;
	}
	// One mark per index in the corners' range, read back in ascending order: linear in the corners and the range.
	int32 Lowest = Triangles[0].A;
	int32 Highest = Triangles[0].A;
	for (const FIndex3i& Triangle : Triangles)
	{
		Lowest = FMath::Min(Lowest, FMath::Min3(Triangle.A, Triangle.B, Triangle.C));
		Highest = FMath::Max(Highest, FMath::Max3(Triangle.A, Triangle.B, Triangle.C));
	}
	// Corners 5, 7 and 9 need five marks; offsets 0, 2 and 4 are set and read back as 5, 7, 9.
	// Memory follows the index range, not the number of triangles.
	TArray<uint8> Marks;
	Marks.SetNumZeroed(Highest - Lowest + 1);
	int32 Count = 0;
	for (const FIndex3i& Triangle : Triangles)
	{
		for (const int32 Index : {Triangle.A, Triangle.B, Triangle.C})
		{
			uint8& Mark = Marks[Index - Lowest];
			Count += Mark == 0 ? 1 : 0;
			Mark = 1;
		}
	}
	Indices.Reserve(Count);
	for (int32 Offset = 0; Offset < Marks.Num(); ++Offset)
	{
		if (Marks[Offset] != 0)
		{
			Indices.Add(Lowest + Offset);
		}
	}
	return Indices;
}

TArray<FVector3d> ComputeOutwardFaceNormals(TArrayView<const FVector3d> Points, TArrayView<const FIndex3i> Triangles)
{
	return ComputeOutwardFaceNormals(Points, Triangles, CollectTriangleVertexIndices(Triangles));
}

TArray<FVector3d> ComputeOutwardFaceNormals(TArrayView<const FVector3d> Points, TArrayView<const FIndex3i> Triangles,
											TArrayView<const int32> Used)
{
	// Averaging distinct corners counts each once, however many triangles share it, and the mean
	// of a solid hull's corners lies inside it.
	FVector3d Centroid = FVector3d::ZeroVector;
	for (const int32 Index : Used)
	{
		Centroid += Points[Index];
	}
	if (Used.Num() > 0)
	{
		Centroid *= 1.0 / double(Used.Num());
	}
	TArray<FVector3d> Normals;
	Normals.Reserve(Triangles.Num());
	for (const FIndex3i& Triangle : Triangles)
	{
		const FVector3d& A = Points[Triangle.A];
		const FVector3d N = ComputeSafeTriangleNormal(A, Points[Triangle.B], Points[Triangle.C]);
		// The orientation comes from the centroid, not from the winding. A degenerate triangle
		// still adds its zero normal, so entry i keeps belonging to triangle i.
		Normals.Add((N | (A - Centroid)) >= 0.0 ? N : -N);
	}
	return Normals;
}

bool ComputeHullPlanes(TArrayView<const FVector3d> Points, TArray<FPlane>& OutPlanes)
{
	OutPlanes.Reset();
	TArray<FIndex3i> Triangles;
	if (Points.Num() < 4 || !ComputeHullTriangles(Points, Triangles))
	{
		return false;
	}
	FVector3d Centroid = FVector3d::ZeroVector;
	for (const FVector3d& P : Points)
	{
		Centroid += P;
	}
	Centroid *= 1.0 / double(Points.Num());
	OutPlanes.Reserve(Triangles.Num());
	for (const FIndex3i& Triangle : Triangles)
	{
		const FVector3d& A = Points[Triangle.A];
		FVector3d N = ComputeSafeTriangleNormal(A, Points[Triangle.B], Points[Triangle.C]);
		if (!(N.GetAbsMax() > double(UE_KINDA_SMALL_NUMBER)))
		{
			return false;
		}
		// The mean of all points lies on the inner side, so a normal pointing towards it is
		// flipped. A face at x = 1 then gets N = (1,0,0) and W = 1, and a point at x = 1.5 has
		// height 0.5.
		if ((N | (Centroid - A)) > 0.0)
		{
			N = -N;
		}
		OutPlanes.Add(FPlane(N, N | A));
	}
	return OutPlanes.Num() > 0;
}

bool CompareByValueDescending(TArrayView<const double> Values, int32 I, int32 J)
{
	if (Values[I] > Values[J])
	{
		return true;
	}
	if (Values[J] > Values[I])
	{
		return false;
	}
	// Makes the order of equal values independent of the sort's stability, and gives false for I
	// == J as a sort predicate must.
	return I < J;
}
} // namespace TW
