// Rotation, translation and non-uniform scale, applied to a point as scale first, then rotation, then translation.
// FTransform is TTransform<double>, FTransform3f TTransform<float>. A * B applies A first, then B (A is the local
// transform, B its parent). Scale is assumed to act along the local axes; when either side of a product or of
// GetRelativeTransform has a negative scale component the result is computed through matrices (see Multiply).
#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

namespace UE::Math
{
template <typename T> struct TTransform
{
	static_assert(std::is_floating_point_v<T>, "TTransform holds float or double");
	using FReal = T;

	static const TTransform<T> Identity;

	// The identity.
	constexpr TTransform() = default;
	explicit TTransform(const TVector<T>& InTranslation) : Translation(InTranslation) {}
	explicit TTransform(const TQuat<T>& InRotation) : Rotation(InRotation) {}
	explicit TTransform(const TRotator<T>& InRotation) : Rotation(InRotation.Quaternion()) {}
	TTransform(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	TTransform(const TRotator<T>& InRotation, const TVector<T>& InTranslation,
			   const TVector<T>& InScale3D = TVector<T>::OneVector)
		: Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	explicit TTransform(const TMatrix<T>& InMatrix) { SetFromMatrix(InMatrix); }
	template <typename FArg>
	requires(!std::is_same_v<T, FArg>) explicit TTransform(const TTransform<FArg>& From)
		: Rotation(TQuat<T>(From.GetRotation())), Translation(TVector<T>(From.GetTranslation())),
		  Scale3D(TVector<T>(From.GetScale3D()))
	{
	}

	const TQuat<T>& GetRotation() const { return Rotation; }
	const TVector<T>& GetTranslation() const { return Translation; }
	const TVector<T>& GetLocation() const { return Translation; }
	const TVector<T>& GetScale3D() const { return Scale3D; }
	TRotator<T> Rotator() const { return Rotation.Rotator(); }
	void SetRotation(const TQuat<T>& NewRotation) { Rotation = NewRotation; }
	void SetTranslation(const TVector<T>& NewTranslation) { Translation = NewTranslation; }
	void SetLocation(const TVector<T>& NewTranslation) { Translation = NewTranslation; }
	void SetScale3D(const TVector<T>& NewScale3D) { Scale3D = NewScale3D; }
	void SetComponents(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	void SetIdentity() { *this = TTransform(); }
	void NormalizeRotation() { Rotation.Normalize(); }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
	bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }
	// The product of the scale components: negative when the transform mirrors.
	T GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }

	// "X,Y,Z|P,Y,R|SX,SY,SZ": translation, rotation as a rotator, scale.
	FString ToString() const
	{
		const TRotator<T> R = Rotator();
		return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), double(Translation.X), double(Translation.Y),
							   double(Translation.Z), double(R.Pitch), double(R.Yaw), double(R.Roll), double(Scale3D.X),
							   double(Scale3D.Y), double(Scale3D.Z));
	}

	bool Equals(const TTransform& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			   Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	// This transform applied first, then Other.
	TTransform operator*(const TTransform& Other) const
	{
		TTransform Result;
		Multiply(&Result, this, &Other);
		return Result;
	}
	TTransform& operator*=(const TTransform& Other)
	{
		Multiply(this, this, &Other);
		return *this;
	}
	// This transform followed by the rotation Other.
	TTransform operator*(const TQuat<T>& Other) const { return *this * TTransform(Other); }

	// Without negative scale: rotation B.R * A.R, scale A.S * B.S, translation B.R(B.S * A.T) + B.T.
	// With a negative scale component on either side the quaternion form cannot hold the mirror, so the product is
	// taken of the two scaled matrices, the axes are unscaled and given the signs of the combined scale, and the
	// rotation is read back from them (a zero scale together with a negative one loses the rotation).
	static void Multiply(TTransform* OutTransform, const TTransform* A, const TTransform* B)
	{
		if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
		{
			ConstructTransformFromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(), A->Scale3D * B->Scale3D,
														 *OutTransform);
			return;
		}
		const TQuat<T> NewRotation = B->Rotation * A->Rotation;
		const TVector<T> NewScale = A->Scale3D * B->Scale3D;
		const TVector<T> NewTranslation = B->Rotation.RotateVector(B->Scale3D * A->Translation) + B->Translation;
		OutTransform->Rotation = NewRotation;
		OutTransform->Scale3D = NewScale;
		OutTransform->Translation = NewTranslation;
	}

	// The transform X with X * Other == *this: this transform expressed relative to Other. Returns the identity
	// when Other's rotation is not normalized.
	TTransform GetRelativeTransform(const TTransform& Other) const
	{
		TTransform Result;
		if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
		{
			const TVector<T> DesiredScale = Scale3D * GetSafeScaleReciprocal(Other.Scale3D, T(UE_SMALL_NUMBER));
			ConstructTransformFromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(), DesiredScale,
														 Result);
			return Result;
		}
		const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, T(UE_SMALL_NUMBER));
		if (!Other.Rotation.IsNormalized())
		{
			return TTransform();
		}
		const TQuat<T> InverseRotation = Other.Rotation.Inverse();
		Result.Scale3D = Scale3D * SafeRecipScale3D;
		Result.Rotation = InverseRotation * Rotation;
		Result.Translation = InverseRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
		return Result;
	}

	// The inverse for transforms without shear: conjugate rotation, reciprocal scale (components within
	// UE_SMALL_NUMBER of zero give 0), translation brought back through both.
	TTransform Inverse() const
	{
		const TQuat<T> InvRotation = Rotation.Inverse();
		const TVector<T> InvScale3D = GetSafeScaleReciprocal(Scale3D);
		const TVector<T> InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
		return TTransform(InvRotation, InvTranslation, InvScale3D);
	}

	TVector<T> TransformPosition(const TVector<T>& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	TVector<T> TransformPositionNoScale(const TVector<T>& V) const { return Rotation.RotateVector(V) + Translation; }
	TVector<T> TransformVector(const TVector<T>& V) const { return Rotation.RotateVector(Scale3D * V); }
	TVector<T> TransformVectorNoScale(const TVector<T>& V) const { return Rotation.RotateVector(V); }
	// Subtract the translation, unrotate, multiply by the safe reciprocal of the scale.
	TVector<T> InverseTransformPosition(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	TVector<T> InverseTransformPositionNoScale(const TVector<T>& V) const { return Rotation.UnrotateVector(V - Translation); }
	TVector<T> InverseTransformVector(const TVector<T>& V) const
	{
		return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
	}
	TVector<T> InverseTransformVectorNoScale(const TVector<T>& V) const { return Rotation.UnrotateVector(V); }
	TQuat<T> TransformRotation(const TQuat<T>& Q) const { return Rotation * Q; }
	TQuat<T> InverseTransformRotation(const TQuat<T>& Q) const { return Rotation.Inverse() * Q; }

	// The axis of the rotation times its scale component.
	TVector<T> GetScaledAxis(EAxis::Type Axis) const { return TransformVector(BasisVector(Axis)); }
	TVector<T> GetUnitAxis(EAxis::Type Axis) const { return TransformVectorNoScale(BasisVector(Axis)); }

	// Rows: the rotated axes times the scale components, then the translation.
	TMatrix<T> ToMatrixWithScale() const
	{
		TMatrix<T> Result = Rotation.ToMatrix();
		for (int32 Row = 0; Row < 3; ++Row)
		{
			for (int32 Col = 0; Col < 3; ++Col)
			{
				Result.M[Row][Col] *= Scale3D[Row];
			}
		}
		Result.SetOrigin(Translation);
		return Result;
	}
	TMatrix<T> ToMatrixNoScale() const
	{
		TMatrix<T> Result = Rotation.ToMatrix();
		Result.SetOrigin(Translation);
		return Result;
	}
	// Scale from the row lengths; a mirrored matrix (negative determinant) is taken as a negative X scale.
	void SetFromMatrix(const TMatrix<T>& InMatrix)
	{
		TMatrix<T> M = InMatrix;
		Scale3D = M.ExtractScaling();
		if (InMatrix.Determinant() < T(0))
		{
			Scale3D.X = -Scale3D.X;
			M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
		}
		Rotation = TQuat<T>(M);
		Translation = InMatrix.GetOrigin();
		Rotation.Normalize();
	}

	// 1 / component, or 0 where |component| <= Tolerance.
	static TVector<T> GetSafeScaleReciprocal(const TVector<T>& InScale, T Tolerance = UE_SMALL_NUMBER)
	{
		TVector<T> Result;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			Result[Index] = FMath::Abs(InScale[Index]) <= Tolerance ? T(0) : T(1) / InScale[Index];
		}
		return Result;
	}
	static bool AnyHasNegativeScale(const TVector<T>& Scale3D, const TVector<T>& OtherScale3D)
	{
		return Scale3D.X < T(0) || Scale3D.Y < T(0) || Scale3D.Z < T(0) || OtherScale3D.X < T(0) || OtherScale3D.Y < T(0) ||
			   OtherScale3D.Z < T(0);
	}

private:
	// The world axis of that name; zero for EAxis::None.
	static TVector<T> BasisVector(EAxis::Type Axis)
	{
		TVector<T> Result;
		if (Axis != EAxis::None)
		{
			Result[int32(Axis) - 1] = T(1);
		}
		return Result;
	}

	// Orientation from the product AMatrix * BMatrix with its scale removed and the signs of DesiredScale put back
	// on the axes; translation from the product's origin; scale exactly DesiredScale.
	static void ConstructTransformFromMatrixWithDesiredScale(const TMatrix<T>& AMatrix, const TMatrix<T>& BMatrix,
															 const TVector<T>& DesiredScale, TTransform& OutTransform)
	{
		TMatrix<T> M = AMatrix * BMatrix;
		M.RemoveScaling();
		const TVector<T> SignedScale = DesiredScale.GetSignVector();
		M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
		M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
		M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);
		TQuat<T> NewRotation(M);
		NewRotation.Normalize();
		OutTransform.Scale3D = DesiredScale;
		OutTransform.Rotation = NewRotation;
		OutTransform.Translation = M.GetOrigin();
	}

	// Literal initializers keep Identity and other static transforms constant-initialized.
	TQuat<T> Rotation{T(0), T(0), T(0), T(1)};
	TVector<T> Translation{T(0), T(0), T(0)};
	TVector<T> Scale3D{T(1), T(1), T(1)};
};

template <typename T> const TTransform<T> TTransform<T>::Identity{};
} // namespace UE::Math
