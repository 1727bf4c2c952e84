/*
 * Turns the editable character generation settings into the plain values that collision generation
 * takes, replacing out-of-range numbers and the AutoDecompose hull type, and joining the bone
 * rules of an optional profile.
 */
#include "Skeletal/TWContextEditorLogic.h"

#include "Editor/TWContextSettings.h"
#include "Math/UnrealMathUtility.h"
#include "Skeletal/TWSkeletonProfile.h"

namespace
{
// Generation fits one shape per bone; a decomposition per bone is never what character setup means.
ETWHullType ReplaceAutoDecompose(ETWHullType Type, ETWHullType Replacement)
{
	return Type == ETWHullType::AutoDecompose ? Replacement : Type;
}
} // namespace

FTWCharacterCollisionSettings FTWContextEditorLogic::ToCharacterSettings(const UTWCharacterGenerationSettings& Settings)
{
	FTWCharacterCollisionSettings Out;
	Out.Fit = Settings.Fit;
	// NaN, infinity and negative sizes all become 0, so -5 gives 0 while 2.5 passes through.
	Out.MinimumBoneSize =
		FMath::IsFinite(Settings.MinimumBoneSize) && Settings.MinimumBoneSize > 0.0 ? Settings.MinimumBoneSize : 0.0;
	Out.MinimumDominantTriangles = FMath::Max(Settings.MinimumDominantTriangles, 1);
	Out.TorsoAndHeadType = ReplaceAutoDecompose(Settings.TorsoAndHeadType, ETWHullType::Convex);
	Out.LimbType = ReplaceAutoDecompose(Settings.LimbType, ETWHullType::Capsule);
	Out.LOD = FMath::Max(Settings.LOD, 0);
	Out.bSeparateTwistBones = Settings.bSeparateTwistBones;
	Out.bCreateConstraints = Settings.bCreateConstraints;
	Out.bAssignToMesh = Settings.bAssignToMesh;
	Out.BodySet = Settings.BodySet;
	Out.bLimitJointsByType = Settings.bLimitJointsByType;
	// The settings' own rules go in first because FindBoneRule returns the first match, so they
	// win over the profile's.
	Out.BoneRules = Settings.BoneRules;
	if (const UTWSkeletonProfile* Profile = Settings.SkeletonProfile.Get())
		Out.BoneRules.Append(Profile->Rules);
	Out.AngularDamping = Settings.AngularDamping;
	return Out;
}
