// FTWContextEditorLogic: the context editor's conversions between its details proxies and the records that the
// skeletal and collection generation read. Stateless; game thread (it reads loaded assets).
#pragma once

#include "CoreMinimal.h"
#include "Skeletal/TWCharacterCollisionSettings.h"

class UTWCharacterGenerationSettings;

class TARNWICKEDITOR_API FTWContextEditorLogic
{
public:
	// The proxy's values as generation settings, made safe to generate with: LOD at least 0, MinimumDominantTriangles
	// at least 1, a MinimumBoneSize that is not finite or not positive becomes 0, an Auto Decompose limb type becomes
	// Capsule and an Auto Decompose torso and head type Convex. BoneRules are the proxy's rules followed by those of its
	// skeleton profile when that profile is loaded (an unloaded profile is not loaded here).
	static FTWCharacterCollisionSettings ToCharacterSettings(const UTWCharacterGenerationSettings& Settings);
};
