/*
 * Checks that asking FPhysicsAssetUtils for a body or a constraint by bone name either appends one
 * and returns its index, or returns the index of the one already there. Both tests create a fresh
 * asset in the transient package, so the expected indices count up from 0. The constraint test
 * also changes a console variable shared by the whole process and has to put it back.
 */
#include "HAL/IConsoleManager.h"
#include "PhysicsAssetUtils.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(FPhysicsAssetUtils, CreatesOneBodyPerBoneAndFindsExistingOnes)
{
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(GetTransientPackage(), TEXT("UtilsBodies"));
	const FPhysAssetCreateParams Params;
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewBody(Asset, FName("pelvis"), Params), 0);
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewBody(Asset, FName("spine"), Params), 1);
	// FName compares without regard to case, so PELVIS finds the pelvis body at index 0 and the
	// array stays at two entries.
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewBody(Asset, FName("PELVIS"), Params), 0) << "an existing body is returned";
	ASSERT_EQ(Asset->SkeletalBodySetups.Num(), 2);
	const USkeletalBodySetup* Spine = Asset->SkeletalBodySetups[1];
	EXPECT_EQ(Spine->BoneName, FName("spine"));
	EXPECT_EQ(Spine->GetOuter(), Asset);
	EXPECT_TRUE(Spine->HasAnyFlags(RF_Transactional));
	EXPECT_EQ(Spine->AggGeom.GetElementCount(), 0);
	EXPECT_EQ(Asset->FindBodyIndex(FName("spine")), 1);
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewBody(nullptr, FName("spine"), Params), INDEX_NONE);
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewBody(Asset, NAME_None, Params), INDEX_NONE);
}

TEST(FPhysicsAssetUtils, CreatesConstraintsFromATemplateUnlessTheProjectRestrictsThem)
{
	UPhysicsAsset* Asset = NewObject<UPhysicsAsset>(GetTransientPackage(), TEXT("UtilsConstraints"));
	UPhysicsConstraintTemplate* Setup = NewObject<UPhysicsConstraintTemplate>(GetTransientPackage(), TEXT("UtilsSetup"));
	Setup->DefaultInstance.ConstraintBone1 = FName("spine");
	Setup->DefaultInstance.ConstraintBone2 = FName("pelvis");
	Setup->DefaultInstance.SetAngularSwing1Limit(ACM_Limited, 20);
	// Creation depends on a console variable, so the test stops here if constraints are already
	// restricted.
	ASSERT_TRUE(FPhysicsAssetUtils::CanCreateConstraints());
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewConstraint(Asset, FName("spine"), Setup), 0);
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewConstraint(Asset, FName("head")), 1);
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewConstraint(Asset, FName("spine")), 0) << "an existing constraint is returned";
	ASSERT_EQ(Asset->ConstraintSetup.Num(), 2);
	const FConstraintInstance& Copied = Asset->ConstraintSetup[0]->DefaultInstance;
	EXPECT_EQ(Copied.JointName, FName("spine"));
	EXPECT_EQ(Copied.ConstraintBone2, FName("pelvis"));
	EXPECT_EQ(Copied.GetAngularSwing1Limit(), 20.0f);
	EXPECT_NE(Asset->ConstraintSetup[0], Setup) << "the template is copied, not shared";
	EXPECT_EQ(Asset->ConstraintSetup[1]->DefaultInstance.JointName, FName("head"));

	IConsoleVariable* Restrict = IConsoleManager::Get().FindConsoleVariable(TEXT("p.RestrictConstraintCreation"));
	ASSERT_NE(Restrict, nullptr);
	// The checks up to the reset are EXPECTs, not ASSERTs: a failure there still reaches Set(0),
	// and later tests do not inherit the restriction.
	Restrict->Set(1);
	EXPECT_FALSE(FPhysicsAssetUtils::CanCreateConstraints());
	EXPECT_EQ(FPhysicsAssetUtils::CreateNewConstraint(Asset, FName("calf_l")), INDEX_NONE);
	Restrict->Set(0);
	// Two as before: the refused calf_l request added nothing to the asset.
	EXPECT_EQ(Asset->ConstraintSetup.Num(), 2);
	EXPECT_TRUE(FPhysicsAssetUtils::CanCreateConstraints());
}
