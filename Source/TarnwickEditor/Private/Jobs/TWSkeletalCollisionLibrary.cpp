/*
 * Creates Physics Assets, fits collision to a skeletal mesh and lists an asset's joints, for
 * callers that want the result as soon as the call returns. Both generating functions take the
 * same path: preparation turns mesh, asset and settings into a request, which is then moved into a
 * blocking call that generates and applies it. Failures come back as false or null, with OutError
 * for the reason. Apart from the joint listing, the functions assert that they run on the game
 * thread.
 */
#include "Jobs/TWSkeletalCollisionLibrary.h"

#include "CoreGlobals.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Jobs/TWContextGenerationApply.h"
#include "Jobs/TWContextGenerationPrepare.h"
#include "Misc/PackageName.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "UObject/Package.h"

namespace
{
float LimitOf(EAngularConstraintMotion Motion, float Degrees)
{
	// Folds motion and limit into one number: -1 for free, 0 for locked, otherwise the limit
	// itself. A limited axis of 35 degrees gives 35, and one limited to 0 reads the same as a
	// locked one.
	return Motion == ACM_Free ? -1.0f : Motion == ACM_Locked ? 0.0f : Degrees;
}
} // namespace

UPhysicsAsset* UTWSkeletalCollisionLibrary::CreatePhysicsAsset(USkeletalMesh* Mesh, const FString& PackagePath, FString& OutError)
{
	check(IsInGameThread());
	OutError.Reset();
	if (!IsValid(Mesh))
	{
		OutError = TEXT("A valid Skeletal Mesh is required.");
		return nullptr;
	}
	FText Reason;
	if (!FPackageName::IsValidLongPackageName(PackagePath, false, &Reason))
	{
		OutError = FString::Printf(TEXT("'%s' is not a valid package name: %s"), *PackagePath, *Reason.ToString());
		return nullptr;
	}
	// Memory is checked as well as disk, because a package that was never saved exists only in
	// memory and CreatePackage would hand back that existing one.
	if (FindPackage(nullptr, *PackagePath) || FPackageName::DoesPackageExist(PackagePath))
	{
		OutError = FString::Printf(TEXT("An asset already exists at '%s'; it was left as it is."), *PackagePath);
		return nullptr;
	}
	UPackage* Package = CreatePackage(*PackagePath);
	// The object takes the last part of the path as its name: /Game/Chars/Hero_Phys gives
	// Hero_Phys. RF_Standalone keeps it from being garbage collected in the editor while nothing
	// refers to it yet.
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(Package, FName(*FPackageName::GetLongPackageAssetName(PackagePath)),
													RF_Public | RF_Standalone | RF_Transactional);
	Asset->SetPreviewMesh(Mesh);
	// Nothing is written to disk here; saving the dirty package is left to the caller.
	Asset->MarkPackageDirty();
	return Asset;
}

bool UTWSkeletalCollisionLibrary::FitBoneCollision(USkeletalMesh* Mesh, UPhysicsAsset* Asset, FName BoneName,
												   const TArray<int32>& SourceTriangleIDs, ETWHullType Type,
												   const FTWFitSettings& Settings, FString& OutError, int32 LOD)
{
	check(IsInGameThread());
	FTWCharacterCollisionSettings CharacterSettings;
	// Only the LOD reaches preparation; the caller's fit settings go into the request's hull
	// further down.
	CharacterSettings.LOD = LOD;
	FTWContextGenerationRequest Request;
	if (!TW::PrepareCharacterGeneration(Mesh, Asset, CharacterSettings, Request, OutError))
	{
		return false;
	}
	// Naming a bone and its triangles narrows the prepared request to one shape on that bone.
	Request.FitBoneName = BoneName;
	Request.FitTriangles = SourceTriangleIDs;
	Request.FitHull.Type = Type;
	Request.FitHull.Fit = Settings;
	Request.FitHull.BoneName = BoneName;
	// The warnings end here, since this signature has no way to return them.
	TArray<FString> Warnings;
	return TW::GenerateAndApplyBlocking(Mesh, Asset, MoveTemp(Request), OutError, Warnings);
}

bool UTWSkeletalCollisionLibrary::GenerateCharacterCollision(USkeletalMesh* Mesh, UPhysicsAsset* Asset,
															 const FTWCharacterCollisionSettings& Settings, FString& OutError,
															 TArray<FString>& OutWarnings)
{
	check(IsInGameThread());
	OutWarnings.Reset();
	FTWContextGenerationRequest Request;
	if (!TW::PrepareCharacterGeneration(Mesh, Asset, Settings, Request, OutError))
	{
		return false;
	}
	return TW::GenerateAndApplyBlocking(Mesh, Asset, MoveTemp(Request), OutError, OutWarnings);
}

TArray<FTWJointInfo> UTWSkeletalCollisionLibrary::GetPhysicsAssetJoints(UPhysicsAsset* Asset)
{
	TArray<FTWJointInfo> Joints;
	if (!IsValid(Asset))
	{
		return Joints;
	}
	for (const UPhysicsConstraintTemplate* Template : Asset->ConstraintSetup)
	{
		// Empty slots are skipped, so the result can be shorter than ConstraintSetup and its
		// indices need not match.
		if (!Template)
		{
			continue;
		}
		const FConstraintInstance& Instance = Template->DefaultInstance;
		FTWJointInfo& Joint = Joints.AddDefaulted_GetRef();
		Joint.ChildBone = Instance.ConstraintBone1;
		Joint.ParentBone = Instance.ConstraintBone2;
		Joint.Role = FTWSkeletalCollisionService::ClassifyBone(Joint.ChildBone);
		Joint.Swing1 = LimitOf(Instance.GetAngularSwing1Motion(), Instance.GetAngularSwing1Limit());
		Joint.Swing2 = LimitOf(Instance.GetAngularSwing2Motion(), Instance.GetAngularSwing2Limit());
		Joint.Twist = LimitOf(Instance.GetAngularTwistMotion(), Instance.GetAngularTwistLimit());
		// Slide follows the linear X axis alone and is 0 unless that axis is limited.
		Joint.Slide = Instance.GetLinearXMotion() == LCM_Limited ? Instance.GetLinearLimit() : 0.0f;
	}
	return Joints;
}
