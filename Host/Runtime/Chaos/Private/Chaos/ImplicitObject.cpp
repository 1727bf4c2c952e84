/*
 * Implements creation, comparison and storage of the collision shapes. A shape is loaded by making
 * a blank one from its type number and letting its Serialize fill it. The same Serialize writes
 * and reads, so the order of its fields is the stored format and must not change on one side only.
 * Bad values read from an archive set the archive's error instead of throwing, and the callers up
 * the chain test for it. Transformed shapes and unions hold other shapes, which they pass to the
 * archive as pointers.
 */
#include "Chaos/ImplicitObject.h"

#include "Chaos/Box.h"
#include "Chaos/Capsule.h"
#include "Chaos/ChaosArchive.h"
#include "Chaos/Convex.h"
#include "Chaos/ImplicitObjectTransformed.h"
#include "Chaos/ImplicitObjectUnion.h"
#include "Chaos/Sphere.h"

#include <cmath>

namespace Chaos
{
namespace
{
bool IsFinite(const FVec3& V)
{
	return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}
void SerializeVector(FChaosArchive& Ar, FVec3& V)
{
	Ar << V.X << V.Y << V.Z;
}
// Zero is a valid radius. Infinity would pass the comparison alone, so the finite test is needed.
bool IsValidRadius(FReal Radius)
{
	return std::isfinite(Radius) && Radius >= 0;
}
} // namespace

// The caller takes ownership of the new shape; the archive wraps it in a pointer at once. An
// unknown type gives null, which the archive treats as an error, so a new kind of shape needs a
// case here before it can be loaded.
FImplicitObject* FImplicitObject::CreateOfType(EImplicitObjectType InType)
{
	switch (InType)
	{
		case ImplicitObjectType::Sphere:
			return new FSphere();
		case ImplicitObjectType::Box:
			return new FImplicitBox3();
		case ImplicitObjectType::Capsule:
			return new FCapsule();
		case ImplicitObjectType::Transformed:
			return new FImplicitObjectTransformed();
		case ImplicitObjectType::Union:
			return new FImplicitObjectUnion();
		case ImplicitObjectType::Convex:
			return new FConvex();
		default:
			return nullptr;
	}
}

bool TSphere<FReal, 3>::operator==(const FImplicitObject& Other) const
{
	const FSphere* Typed = Other.GetObject<FSphere>();
	return Typed && Center == Typed->Center && Radius == Typed->Radius;
}

void TSphere<FReal, 3>::Serialize(FChaosArchive& Ar)
{
	SerializeVector(Ar, Center);
	Ar << Radius;
	// Values are checked only on loading. The bad ones stay in this shape, but the archive sees
	// the error and leaves the caller's pointer null.
	if (Ar.IsLoading() && (!IsFinite(Center) || !IsValidRadius(Radius)))
		Ar.SetError();
}

bool TBox<FReal, 3>::operator==(const FImplicitObject& Other) const
{
	const FImplicitBox3* Typed = Other.GetObject<FImplicitBox3>();
	return Typed && MinCorner == Typed->MinCorner && MaxCorner == Typed->MaxCorner;
}

void TBox<FReal, 3>::Serialize(FChaosArchive& Ar)
{
	SerializeVector(Ar, MinCorner);
	SerializeVector(Ar, MaxCorner);
	// Equal corners pass, so a flat box is valid: X from 1 to 1 loads, X from 2 to 1 fails. The
	// finite tests are needed because every comparison with NaN is false and would let it through.
	if (Ar.IsLoading() && (!IsFinite(MinCorner) || !IsFinite(MaxCorner) || MinCorner.X > MaxCorner.X ||
						   MinCorner.Y > MaxCorner.Y || MinCorner.Z > MaxCorner.Z))
		Ar.SetError();
}

bool FCapsule::operator==(const FImplicitObject& Other) const
{
	const FCapsule* Typed = Other.GetObject<FCapsule>();
	return Typed && X1 == Typed->X1 && X2 == Typed->X2 && Radius == Typed->Radius;
}

void FCapsule::Serialize(FChaosArchive& Ar)
{
	SerializeVector(Ar, X1);
	SerializeVector(Ar, X2);
	Ar << Radius;
	if (Ar.IsLoading() && (!IsFinite(X1) || !IsFinite(X2) || !IsValidRadius(Radius)))
		Ar.SetError();
}

// Vertices are compared in order, so the same points listed differently make an unequal hull.
bool FConvex::operator==(const FImplicitObject& Other) const
{
	const FConvex* Typed = Other.GetObject<FConvex>();
	return Typed && Vertices == Typed->Vertices && Margin == Typed->Margin;
}

void FConvex::Serialize(FChaosArchive& Ar)
{
	int32 Num = Vertices.Num();
	Ar << Num << Margin;
	if (Ar.IsLoading())
	{
		// A vertex takes more than one byte, so a count above the archive's size must be damage: a
		// 1000-byte archive cannot hold 5000 vertices. Refusing it here avoids a huge allocation
		// in SetNum. An archive that gives no positive size skips this limit.
		if (Num < 0 || (Ar.TotalSize() > 0 && Num > Ar.TotalSize()) || !IsValidRadius(Margin))
		{
			Ar.SetError();
			return;
		}
		Vertices.SetNum(Num);
	}
	for (FVec3Type& Vertex : Vertices)
	{
		Ar << Vertex.X << Vertex.Y << Vertex.Z;
		if (Ar.IsLoading() && !(std::isfinite(Vertex.X) && std::isfinite(Vertex.Y) && std::isfinite(Vertex.Z)))
		{
			Ar.SetError();
			return;
		}
	}
}

// Only rotation and translation are taken over, so a scale in InTransform is dropped. Serialize
// stores the same two parts.
TImplicitObjectTransformed<FReal, 3>::TImplicitObjectTransformed(FImplicitObjectPtr InObject, const FRigidTransform3& InTransform)
	: FImplicitObject(ImplicitObjectType::Transformed), Object(MoveTemp(InObject)),
	  Transform(InTransform.GetRotation(), InTransform.GetTranslation())
{
}

bool TImplicitObjectTransformed<FReal, 3>::operator==(const FImplicitObject& Other) const
{
	const FImplicitObjectTransformed* Typed = Other.GetObject<FImplicitObjectTransformed>();
	return Typed && Transform.GetRotation() == Typed->Transform.GetRotation() &&
		   Transform.GetTranslation() == Typed->Transform.GetTranslation() &&
		   AreEqualImplicitObjects(Object.GetReference(), Typed->Object.GetReference());
}

void TImplicitObjectTransformed<FReal, 3>::Serialize(FChaosArchive& Ar)
{
	// The child comes before the transform in the format.
	Ar << Object;
	if (Ar.IsError())
		return;
	FQuat Rotation = Transform.GetRotation();
	FVec3 Translation = Transform.GetTranslation();
	Ar << Rotation.X << Rotation.Y << Rotation.Z << Rotation.W;
	SerializeVector(Ar, Translation);
	if (!Ar.IsLoading())
		return;
	const bool bFiniteRotation =
		std::isfinite(Rotation.X) && std::isfinite(Rotation.Y) && std::isfinite(Rotation.Z) && std::isfinite(Rotation.W);
	// Loading demands a child and a finite, unit-length rotation. Transform is assigned only after
	// these tests, so a failed load leaves it as it was.
	if (!Object || !bFiniteRotation || !IsFinite(Translation) || !Rotation.IsNormalized())
	{
		Ar.SetError();
		return;
	}
	Transform = FRigidTransform3(Rotation, Translation);
}

FImplicitObjectUnion::FImplicitObjectUnion(TArray<FImplicitObjectPtr>&& InObjects)
	: FImplicitObject(ImplicitObjectType::Union), Objects(MoveTemp(InObjects))
{
	// Null children are removed here and refused on loading.
	Objects.RemoveAll([](const FImplicitObjectPtr& Object) { return !Object; });
}

bool FImplicitObjectUnion::operator==(const FImplicitObject& Other) const
{
	const FImplicitObjectUnion* Typed = Other.GetObject<FImplicitObjectUnion>();
	if (!Typed || Objects.Num() != Typed->Objects.Num())
		return false;
	// Children are compared by position, so the same shapes in another order make an unequal
	// union.
	for (int32 Index = 0; Index < Objects.Num(); ++Index)
		if (!AreEqualImplicitObjects(Objects[Index].Get(), Typed->Objects[Index].Get()))
			return false;
	return true;
}

void FImplicitObjectUnion::Serialize(FChaosArchive& Ar)
{
	int32 Num = Objects.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		// Each child takes at least its tag, so the archive's size bounds the count, as for the
		// vertices of a hull.
		if (Num < 0 || (Ar.TotalSize() > 0 && Num > Ar.TotalSize()))
		{
			Ar.SetError();
			return;
		}
		// Creates null slots for the loop below to fill; on an error the remaining ones stay null.
		Objects.SetNum(Num);
	}
	for (FImplicitObjectPtr& Object : Objects)
	{
		Ar << Object;
		if (Ar.IsError())
			return;
		if (Ar.IsLoading() && !Object)
		{
			Ar.SetError();
			return;
		}
	}
}
} // namespace Chaos
