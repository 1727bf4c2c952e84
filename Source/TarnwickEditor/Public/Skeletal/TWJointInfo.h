// FTWJointInfo: one joint of a Physics Asset as the skeletal scripting library reports it.
#pragma once

#include "CoreMinimal.h"
#include "Skeletal/TWSkeletalTypes.h"
#include "UObject/ObjectMacros.h"
#include "TWJointInfo.generated.h"

/** One joint of a Physics Asset, for scripts and tests. A limit is in degrees; 0 is locked and -1 is free. */
USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWJointInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	FName ChildBone;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	FName ParentBone;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	ETWJointRole Role = ETWJointRole::Other;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	float Swing1 = -1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	float Swing2 = -1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	float Twist = -1.0f;

	/** How far the joint may slide along its bone, in cm. 0: it does not slide. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick|Skeletal")
	float Slide = 0.0f;
};
