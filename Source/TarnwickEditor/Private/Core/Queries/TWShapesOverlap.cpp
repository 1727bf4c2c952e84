// GJK overlap of two prepared shapes (Gilbert, Johnson and Keerthi 1988), in the boolean form that only asks whether
// the Minkowski difference A - B, grown by a sphere of the margin's radius, contains the origin.
#include "Core/Queries/TWPreparedShape.h"

#include <initializer_list>

namespace
{
constexpr int32 MaxIterations = 64;
constexpr double EnclosedTolerance = 1e-24;
constexpr double SamePointTolerance = 1e-12;

// Up to four points of the difference, newest last, in fixed storage.
struct FSimplex
{
	FVector3d Points[4];
	int32 Num = 0;

	void Set(std::initializer_list<FVector3d> List)
	{
		Num = 0;
		for (const FVector3d& P : List)
		{
			Points[Num++] = P;
		}
	}
	void Add(const FVector3d& P) { Points[Num++] = P; }
	bool Holds(const FVector3d& W) const
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			if (Points[Index].Equals(W, SamePointTolerance))
			{
				return true;
			}
		}
		return false;
	}
};

// The simplex is [B, A], A newest. Keeps the part nearest the origin and points D at it.
bool UpdateLine(FSimplex& Simplex, FVector3d& D)
{
	const FVector3d A = Simplex.Points[1];
	const FVector3d B = Simplex.Points[0];
	const FVector3d AB = B - A;
	const FVector3d AO = -A;
	if ((AB | AO) > 0.0)
	{
		D = (AB ^ AO) ^ AB;
	}
	else
	{
		Simplex.Set({A});
		D = AO;
	}
	return D.SizeSquared() < EnclosedTolerance;
}

// The simplex is [C, B, A], A newest.
bool UpdateTriangle(FSimplex& Simplex, FVector3d& D)
{
	const FVector3d A = Simplex.Points[2];
	const FVector3d B = Simplex.Points[1];
	const FVector3d C = Simplex.Points[0];
	const FVector3d AB = B - A;
	const FVector3d AC = C - A;
	const FVector3d AO = -A;
	const FVector3d N = AB ^ AC;
	if (((N ^ AC) | AO) > 0.0)
	{
		if ((AC | AO) > 0.0)
		{
			Simplex.Set({C, A});
			D = (AC ^ AO) ^ AC;
			return D.SizeSquared() < EnclosedTolerance;
		}
		Simplex.Set({B, A});
		return UpdateLine(Simplex, D);
	}
	if (((AB ^ N) | AO) > 0.0)
	{
		Simplex.Set({B, A});
		return UpdateLine(Simplex, D);
	}
	if ((N | AO) > 0.0)
	{
		D = N;
	}
	else
	{
		Simplex.Set({B, C, A});
		D = -N;
	}
	return D.SizeSquared() < EnclosedTolerance;
}

// The simplex is [P0, P1, P2, A], A newest. True when the tetrahedron encloses the origin.
bool UpdateTetrahedron(FSimplex& Simplex, FVector3d& D)
{
	const FVector3d A = Simplex.Points[3];
	const FVector3d P0 = Simplex.Points[0];
	const FVector3d P1 = Simplex.Points[1];
	const FVector3d P2 = Simplex.Points[2];
	const FVector3d AO = -A;
	struct FFace
	{
		FVector3d First, Second, Opposite;
	};
	const FFace Faces[3] = {{P2, P1, P0}, {P1, P0, P2}, {P0, P2, P1}};
	for (const FFace& Face : Faces)
	{
		FVector3d Normal = (Face.First - A) ^ (Face.Second - A);
		if ((Normal | (Face.Opposite - A)) > 0.0)
		{
			Normal = -Normal;
		}
		if ((Normal | AO) > 0.0)
		{
			Simplex.Set({Face.Second, Face.First, A});
			return UpdateTriangle(Simplex, D);
		}
	}
	return true;
}

bool UpdateSimplex(FSimplex& Simplex, FVector3d& D)
{
	switch (Simplex.Num)
	{
		case 1:
			D = -Simplex.Points[0];
			return D.SizeSquared() < EnclosedTolerance;
		case 2:
			return UpdateLine(Simplex, D);
		case 3:
			return UpdateTriangle(Simplex, D);
		default:
			return UpdateTetrahedron(Simplex, D);
	}
}
} // namespace

namespace TW
{
bool ShapesOverlap(const FTWPreparedShape& A, const FTWPreparedShape& B, double Margin)
{
	if (!A.bValid || !B.bValid)
	{
		return false;
	}
	const FBox BoundsA = A.GetBounds();
	const FBox BoundsB = B.GetBounds();
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (BoundsA.Min[Axis] - Margin > BoundsB.Max[Axis] || BoundsA.Max[Axis] + Margin < BoundsB.Min[Axis])
		{
			return false;
		}
	}

	auto Support = [&A, &B, Margin](const FVector3d& D)
	{ return A.GetSupportPoint(D) - B.GetSupportPoint(-D) + D.GetSafeNormal() * Margin; };

	FVector3d D = BoundsA.GetCenter() - BoundsB.GetCenter();
	if (D.IsNearlyZero())
	{
		D = FVector3d(1, 0, 0);
	}
	FSimplex Simplex;
	Simplex.Add(Support(D));
	D = -Simplex.Points[0];
	for (int32 Iteration = 0; Iteration < MaxIterations; ++Iteration)
	{
		if (D.SizeSquared() < EnclosedTolerance)
		{
			return true;
		}
		const FVector3d W = Support(D);
		if ((D | W) < 0.0)
		{
			return false;
		}
		if (Simplex.Holds(W))
		{
			return false;
		}
		Simplex.Add(W);
		if (UpdateSimplex(Simplex, D))
		{
			return true;
		}
	}
	return false;
}
} // namespace TW
