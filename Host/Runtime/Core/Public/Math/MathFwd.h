// Forward declarations of the math templates and the engine's names for their float and double forms.
#pragma once

#include "CoreTypes.h"

namespace UE::Math
{
// Names the math types without defining them, so headers can declare pointers, references and
// function signatures without including the full math headers. Creating a value or reading a
// member still needs the defining header. The aliases below add no new types: FVector and
// FVector3d are the same type and cannot be overloaded against each other, while FVector3f is a
// distinct one.
template <typename T> struct TVector;
template <typename T> struct TVector2;
template <typename T> struct TVector4;
// TQuat and TMatrix mention each other. Quat.h only declares its matrix conversions against these
// names, and Matrix.h, which includes Quat.h, supplies the bodies.
template <typename T> struct TQuat;
template <typename T> struct TRotator;
template <typename T> struct TMatrix;
template <typename T> struct TTransform;
// That TPlane derives from TVector is not known from this declaration, so converting a plane
// pointer to a vector pointer needs Plane.h.
template <typename T> struct TPlane;
template <typename T> struct TBox;
template <typename T> struct TBox2;
template <typename T> struct TSphere;
template <typename T> struct TIntPoint;
template <typename T> struct TIntVector3;
template <typename T> struct TIntRect;
} // namespace UE::Math

using FVector = UE::Math::TVector<double>;
using FVector3d = UE::Math::TVector<double>;
using FVector3f = UE::Math::TVector<float>;
using FVector2D = UE::Math::TVector2<double>;
using FVector2d = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FVector4 = UE::Math::TVector4<double>;
using FVector4d = UE::Math::TVector4<double>;
using FVector4f = UE::Math::TVector4<float>;
using FQuat = UE::Math::TQuat<double>;
using FQuat4d = UE::Math::TQuat<double>;
using FQuat4f = UE::Math::TQuat<float>;
using FRotator = UE::Math::TRotator<double>;
using FRotator3d = UE::Math::TRotator<double>;
using FRotator3f = UE::Math::TRotator<float>;
using FMatrix = UE::Math::TMatrix<double>;
using FMatrix44d = UE::Math::TMatrix<double>;
using FMatrix44f = UE::Math::TMatrix<float>;
using FTransform = UE::Math::TTransform<double>;
using FTransform3d = UE::Math::TTransform<double>;
using FTransform3f = UE::Math::TTransform<float>;
using FPlane = UE::Math::TPlane<double>;
using FPlane4d = UE::Math::TPlane<double>;
using FPlane4f = UE::Math::TPlane<float>;
using FBox = UE::Math::TBox<double>;
using FBox3d = UE::Math::TBox<double>;
using FBox3f = UE::Math::TBox<float>;
using FBox2D = UE::Math::TBox2<double>;
using FBox2f = UE::Math::TBox2<float>;
using FSphere = UE::Math::TSphere<double>;
using FSphere3d = UE::Math::TSphere<double>;
using FSphere3f = UE::Math::TSphere<float>;
using FIntPoint = UE::Math::TIntPoint<int32>;
using FInt32Point = UE::Math::TIntPoint<int32>;
using FIntVector = UE::Math::TIntVector3<int32>;
using FIntVector3 = UE::Math::TIntVector3<int32>;
using FInt32Vector3 = UE::Math::TIntVector3<int32>;
using FIntRect = UE::Math::TIntRect<int32>;

// These are plain structs in the global namespace, so their definitions must stay outside
// UE::Math; one placed inside it would be a different type.
struct FColor;
struct FLinearColor;
struct FRandomStream;
