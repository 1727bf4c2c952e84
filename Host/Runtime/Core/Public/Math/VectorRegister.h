// Vector registers of four doubles and the lane-wise operations on them. Every operation is the scalar operation on each
// lane, rounded the same way, so a loop that runs four independent scalar computations side by side gives each of them
// bit for bit. A register is two halves of two doubles, the width every 64-bit processor the engine targets has.
#pragma once

#include "CoreTypes.h"

// GCC's vector type of two doubles, the host's counterpart of the engine's per-platform register type.
typedef double VectorRegister2Double __attribute__((vector_size(2 * sizeof(double))));

struct alignas(16) VectorRegister4Double
{
	VectorRegister2Double XY;
	VectorRegister2Double ZW;
};

FORCEINLINE VectorRegister4Double MakeVectorRegisterDouble(double X, double Y, double Z, double W)
{
	return {VectorRegister2Double{X, Y}, VectorRegister2Double{Z, W}};
}

FORCEINLINE VectorRegister4Double VectorSetFloat1(double X)
{
	return {VectorRegister2Double{X, X}, VectorRegister2Double{X, X}};
}

FORCEINLINE VectorRegister4Double VectorAdd(const VectorRegister4Double& A, const VectorRegister4Double& B)
{
	return {A.XY + B.XY, A.ZW + B.ZW};
}

FORCEINLINE VectorRegister4Double VectorSubtract(const VectorRegister4Double& A, const VectorRegister4Double& B)
{
	return {A.XY - B.XY, A.ZW - B.ZW};
}

FORCEINLINE VectorRegister4Double VectorMultiply(const VectorRegister4Double& A, const VectorRegister4Double& B)
{
	return {A.XY * B.XY, A.ZW * B.ZW};
}

// Each lane's A < B ? A : B, the processor's minimum: of equal values (or a NaN) the lane of B.
FORCEINLINE VectorRegister4Double VectorMin(const VectorRegister4Double& A, const VectorRegister4Double& B)
{
	return {A.XY < B.XY ? A.XY : B.XY, A.ZW < B.ZW ? A.ZW : B.ZW};
}

// Each lane's A > B ? A : B: of equal values (or a NaN) the lane of B.
FORCEINLINE VectorRegister4Double VectorMax(const VectorRegister4Double& A, const VectorRegister4Double& B)
{
	return {B.XY < A.XY ? A.XY : B.XY, B.ZW < A.ZW ? A.ZW : B.ZW};
}

// Writes the four lanes to Dst[0..3].
FORCEINLINE void VectorStore(const VectorRegister4Double& Vec, double* Dst)
{
	Dst[0] = Vec.XY[0];
	Dst[1] = Vec.XY[1];
	Dst[2] = Vec.ZW[0];
	Dst[3] = Vec.ZW[1];
}
