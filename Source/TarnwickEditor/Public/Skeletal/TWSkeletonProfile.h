// UTWSkeletonProfile: a rig's naming convention, what each bone of a family of skeletons is. The user makes one per
// rig as a data asset, picks it in the generation settings or as the default of the plug-in's settings, and every
// character with those bone names then generates with the same bodies and joints.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Skeletal/TWBoneRule.h"
#include "TWSkeletonProfile.generated.h"

UCLASS(BlueprintType)
class TARNWICKEDITOR_API UTWSkeletonProfile : public UDataAsset
{
	GENERATED_BODY()

public:
	/** Read in order; the first rule whose pattern matches a bone decides it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Skeleton Profile", meta = (TitleProperty = "Pattern"))
	TArray<FTWBoneRule> Rules;
};
