// The character paths of the context generation worker on regions built in code.
#include "Jobs/TWContextGeneration.h"
#include "Jobs/TWContextGenerationWorker.h"
#include "../Skeletal/TWCharacterTestAssets.h"

#include <gtest/gtest.h>

namespace
{
// A box region of bone Bone, 20 cm above its parent; Height 0 gives a flat (planar) region.
FTWCharacterRegion MakeBox(const TCHAR* Name, int32 Bone, double Height = 20.0)
{
	// The height depends on the bone index alone, not on the parent: bone 0 sits at Z 0, bone 1 at
	// Z 20, bone 3 at Z 60.
	return TWCharacterTestAssets::MakeBoxRegion(Name, Bone, FVector(0, 0, 20.0 * Bone), Height);
}

// Entry i of Parents is the parent index of bone i, with -1 for the root, so Parents needs one
// entry for every bone that a region names.
FTWContextGenerationRequest MakeCharacter(TArray<FTWCharacterRegion> Regions, TArray<int32> Parents)
{
	FTWContextGenerationRequest Request;
	Request.bSkeletal = true;
	Request.CharacterSettings.BodySet = ETWBodySet::AllBones;
	Request.Regions = MoveTemp(Regions);
	Request.ParentIndices = MoveTemp(Parents);
	return Request;
}

// The Id stays as the FTWHullDef constructor leaves it, and the retired hull check reads it back
// from the request. The name is built from the bone, so spine_01 gives the 'Auto_spine_01' that
// the warning quotes.
FTWHullDef MakeAutomaticHull(const TCHAR* Bone, bool bLocked)
{
	FTWHullDef Hull;
	Hull.BoneName = Bone;
	Hull.Name = FName(*FString::Printf(TEXT("Auto_%s"), Bone));
	Hull.bLocked = bLocked;
	return Hull;
}
} // namespace

TEST(TWContextGenerationWorker, BodyTypesFollowTheRootAndTheTorsoNames)
{
	// The root has a name outside the torso, so its convex hull must come from being the root.
	// SPINE_02 and Head are written in different cases, so the name match has to ignore case. The
	// upper arm matches neither rule and falls back to a capsule.
	const FTWContextGenerationRequest Request = MakeCharacter(
		{MakeBox(TEXT("tail_base"), 0), MakeBox(TEXT("upperarm_l"), 1), MakeBox(TEXT("SPINE_02"), 2), MakeBox(TEXT("Head"), 3)},
		{-1, 0, 0, 2});
	const FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	ASSERT_EQ(Result.Bodies.Num(), 4);
	const ETWHullType Expected[] = {ETWHullType::Convex, ETWHullType::Capsule, ETWHullType::Convex, ETWHullType::Convex};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const FTWBoneBodyUpdate& Body = Result.Bodies[Index];
		EXPECT_EQ(Body.Hulls[0].Type, Expected[Index]) << *Body.BoneName.ToString();
		EXPECT_EQ(Body.Shapes[0].Name, Body.Hulls[0].Name);
		EXPECT_EQ(Body.Shapes[0].HullId, Body.Hulls[0].Id);
		// A box has six faces of two triangles each, hence 12.
		EXPECT_EQ(Body.Hulls[0].Triangles.Num(), 12) << "every triangle of the region is painted";
		EXPECT_TRUE(Body.SourceFingerprint.IsSet());
	}
}

TEST(TWContextGenerationWorker, APlanarBodyGetsABoxAndACancelBetweenBodiesKeepsTheNotes)
{
	// The pelvis region has height 0 and so encloses no volume, which a convex hull would need;
	// the spine region is an ordinary box.
	FTWContextGenerationRequest Request = MakeCharacter({MakeBox(TEXT("pelvis"), 0, 0.0), MakeBox(TEXT("spine"), 1)}, {-1, 0});
	FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	EXPECT_EQ(Result.Bodies[0].Hulls[0].Type, ETWHullType::Box);
	EXPECT_EQ(Result.Warnings, TArray<FString>({TEXT("Body 'pelvis' is planar; fitted a containing box.")}));

	const FTWCancellationToken Token;
	// The stage text is reported before the body is fitted, so cancelling at "Fitting spine" stops
	// the run when the pelvis is done and the spine is not. The token is shared by reference with
	// the run that calls back.
	const FTWGenerationProgress CancelAtSpine = [&Token](double, const FString& Stage)
	{
		if (Stage == TEXT("Fitting spine"))
			Token.Cancel();
	};
	Result = TW::RunContextGeneration(Request, Token, CancelAtSpine);
	EXPECT_TRUE(Result.bCancelled);
	// The pelvis was already fitted, yet it is dropped too: a cancelled run hands over no partial
	// set of bodies, only its notes.
	EXPECT_TRUE(Result.Bodies.IsEmpty());
	EXPECT_EQ(Result.Error, TEXT("Collision generation cancelled; no collision was applied."));
	EXPECT_EQ(Result.Warnings.Num(), 1) << "the notes of the bodies fitted before stay";
}

TEST(TWContextGenerationWorker, LockedHullsLockTheirSubtreeAndRetiredHullsAreNamed)
{
	// The bones form a chain, pelvis to spine_01 to tiny. Each box has 12 triangles, one short of
	// the minimum of 13 set below.
	FTWContextGenerationRequest Request =
		MakeCharacter({MakeBox(TEXT("pelvis"), 0), MakeBox(TEXT("spine_01"), 1), MakeBox(TEXT("tiny"), 2)}, {-1, 0, 1});
	// tiny fails the minimum triangle count, so it would fold into spine_01, but the lock keeps its own region.
	Request.CharacterSettings.MinimumDominantTriangles = 13;
	// The first hull is locked and its bone exists. The second is unlocked and names a bone that
	// no region has, so nothing can renew it.
	Request.StoredHulls = {MakeAutomaticHull(TEXT("spine_01"), true), MakeAutomaticHull(TEXT("gone"), false)};
	const FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	ASSERT_TRUE(Result.Error.IsEmpty()) << *Result.Error;
	// spine_01 is missing from the bodies because its locked hull stays as it is; a body returned
	// for it would replace that hull.
	ASSERT_EQ(Result.Bodies.Num(), 2);
	EXPECT_EQ(Result.Bodies[0].BoneName, FName(TEXT("pelvis")));
	EXPECT_EQ(Result.Bodies[1].BoneName, FName(TEXT("tiny")));
	EXPECT_EQ(Result.RetiredHullIds, TArray<FGuid>({Request.StoredHulls[1].Id}));
	// The arrays are compared whole, so the order of the notes counts: the retired shapes come
	// before the kept locks.
	EXPECT_EQ(Result.Warnings,
			  TArray<FString>(
				  {TEXT("1 bone(s) no longer get their own automatic shape, but their bodies and joints were kept. If those "
						"joints are wrong, generate into a new Physics Asset."),
				   TEXT("Kept locked hull 'Auto_spine_01'.")}));
}

TEST(TWContextGenerationWorker, ASingleBoneFitsItsPaintOrItsWholeRegion)
{
	FTWContextGenerationRequest Request = MakeCharacter({MakeBox(TEXT("pelvis"), 0), MakeBox(TEXT("spine"), 1)}, {-1, 0});
	// A bone name in the request turns the run into a fit of that bone alone, which is why two
	// regions give one body below.
	Request.FitBoneName = TEXT("spine");
	Request.FitHull.Type = ETWHullType::Sphere;
	FTWContextGenerationResult Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	ASSERT_EQ(Result.Bodies.Num(), 1) << *Result.Error;
	// With no painted triangles given, the fit takes the whole region of the bone.
	EXPECT_EQ(Result.Bodies[0].Hulls[0].Triangles.Num(), 12);
	EXPECT_EQ(Result.Bodies[0].Shapes[0].Type, ETWHullType::Sphere);
	// Painted triangles now limit the fit: the same two ids come back instead of the 12 of the
	// whole region.
	Request.FitTriangles = {101, 102};
	Result = TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress());
	ASSERT_EQ(Result.Bodies.Num(), 1);
	EXPECT_EQ(Result.Bodies[0].Hulls[0].Triangles, TArray<int32>({101, 102}));
	Request.FitHull.bLocked = true;
	EXPECT_EQ(TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress()).Error,
			  TEXT("This bone hull is locked."));
	// The skeleton shrinks to one bone while the second region still names bone 1, which is now
	// out of range. Clearing the bone name leaves the single bone path, so the locked FitHull no
	// longer decides the answer.
	Request.ParentIndices = {-1};
	Request.FitBoneName = NAME_None;
	EXPECT_EQ(TW::RunContextGeneration(Request, FTWCancellationToken(), FTWGenerationProgress()).Error,
			  TEXT("Character snapshot has an invalid source bone."));
}
