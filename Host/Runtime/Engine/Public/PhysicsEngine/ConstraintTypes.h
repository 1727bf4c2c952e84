// The limits of a physics constraint: a cone of two swing angles, a twist angle, and a linear limit along the three
// axes, each with its motion (free, limited to the limit, or locked).
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "ConstraintTypes.generated.h"

UENUM()
enum EAngularConstraintMotion : uint8
{
	ACM_Free = 0,
	ACM_Limited = 1,
	ACM_Locked = 2,
};

UENUM()
enum ELinearConstraintMotion : uint8
{
	LCM_Free = 0,
	LCM_Limited = 1,
	LCM_Locked = 2,
};

USTRUCT()
struct ENGINE_API FLinearConstraint
{
	GENERATED_BODY()

	// [cm] [Limit: >= 0] How far a limited axis may move.
	UPROPERTY(EditAnywhere, Category = "Linear")
	float Limit = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Linear")
	TEnumAsByte<ELinearConstraintMotion> XMotion = LCM_Locked;

	UPROPERTY(EditAnywhere, Category = "Linear")
	TEnumAsByte<ELinearConstraintMotion> YMotion = LCM_Locked;

	UPROPERTY(EditAnywhere, Category = "Linear")
	TEnumAsByte<ELinearConstraintMotion> ZMotion = LCM_Locked;

	bool operator==(const FLinearConstraint& Other) const
	{
		return Limit == Other.Limit && XMotion == Other.XMotion && YMotion == Other.YMotion && ZMotion == Other.ZMotion;
	}
};

USTRUCT()
struct ENGINE_API FConeConstraint
{
	GENERATED_BODY()

	// [deg] [Limit: 0..180]
	UPROPERTY(EditAnywhere, Category = "Angular", meta = (ClampMin = "0.0", ClampMax = "180.0"))
	float Swing1LimitDegrees = 45.0f;

	// [deg] [Limit: 0..180]
	UPROPERTY(EditAnywhere, Category = "Angular", meta = (ClampMin = "0.0", ClampMax = "180.0"))
	float Swing2LimitDegrees = 45.0f;

	UPROPERTY(EditAnywhere, Category = "Angular")
	TEnumAsByte<EAngularConstraintMotion> Swing1Motion = ACM_Free;

	UPROPERTY(EditAnywhere, Category = "Angular")
	TEnumAsByte<EAngularConstraintMotion> Swing2Motion = ACM_Free;

	bool operator==(const FConeConstraint& Other) const
	{
		return Swing1LimitDegrees == Other.Swing1LimitDegrees && Swing2LimitDegrees == Other.Swing2LimitDegrees &&
			   Swing1Motion == Other.Swing1Motion && Swing2Motion == Other.Swing2Motion;
	}
};

USTRUCT()
struct ENGINE_API FTwistConstraint
{
	GENERATED_BODY()

	// [deg] [Limit: 0..180]
	UPROPERTY(EditAnywhere, Category = "Angular", meta = (ClampMin = "0.0", ClampMax = "180.0"))
	float TwistLimitDegrees = 45.0f;

	UPROPERTY(EditAnywhere, Category = "Angular")
	TEnumAsByte<EAngularConstraintMotion> TwistMotion = ACM_Free;

	bool operator==(const FTwistConstraint& Other) const
	{
		return TwistLimitDegrees == Other.TwistLimitDegrees && TwistMotion == Other.TwistMotion;
	}
};
