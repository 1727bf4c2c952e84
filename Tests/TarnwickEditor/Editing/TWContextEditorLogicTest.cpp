/*
 * Checks the context editor's stateless helpers through direct calls, with no editor window open.
 * One group converts settings proxies into generation settings and seeds proxies from the plugin
 * settings; the others cover mirroring of bones and shapes, validation of Physics Assets, locking
 * of regions and counting of edited paint. Most tests walk a table of inputs and expected results
 * and print the row or bone name on a mismatch. Output and error variables are often reused from
 * one call to the next, so the order of calls inside a test matters where it checks what a refusal
 * clears or leaves alone.
 */
#include "Editing/TWContextEditorLogic.h"

#include "Core/Generation/TWQualityPresets.h"
#include "Editor/TWContextSettings.h"
#include "Jobs/TWContextGeneration.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "PhysicsEngine/SkeletalBodySetup.h"
#include "Settings/TWSettings.h"
#include "Skeletal/TWCharacterTestAssets.h"
#include "Skeletal/TWSkeletalCollisionService.h"
#include "Skeletal/TWSkeletonProfile.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
FTWBoneRule MakeRule(const TCHAR* Pattern, ETWJointRole Role)
{
	FTWBoneRule Rule;
	Rule.Pattern = Pattern;
	Rule.Role = Role;
	return Rule;
}

// Reduces rules to their patterns in order, duplicates included, so one comparison checks both the
// content and the sequence of a merged list.
TArray<FString> Patterns(const TArray<FTWBoneRule>& Rules)
{
	TArray<FString> Out;
	for (const FTWBoneRule& Rule : Rules)
		Out.Add(Rule.Pattern);
	return Out;
}

// Converts a proxy that is expected to be accepted. It uses EXPECT_TRUE because the fatal ASSERT
// macros only compile in functions returning void; after a refusal the test is marked failed and
// the caller still receives Out.
FTWCharacterCollisionSettings Convert(const UTWCharacterGenerationSettings& Proxy)
{
	FTWCharacterCollisionSettings Out;
	FString Error;
	EXPECT_TRUE(FTWContextEditorLogic::ToCharacterSettings(Proxy, Out, Error)) << *Error;
	return Out;
}
} // namespace

TEST(FTWContextEditorLogic, ToCharacterSettingsReplacesValuesGenerationCannotUse)
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr double Inf = std::numeric_limits<double>::infinity();
	struct FCase
	{
		// Each input sits next to its expected result. The rows are filled by position, so a new
		// field has to be added at the same place in every row.
		int32 LOD, ExpectedLOD;
		int32 MinTriangles, ExpectedMinTriangles;
		double BoneSize, ExpectedBoneSize;
		ETWHullType Limb, ExpectedLimb;
		ETWHullType Torso, ExpectedTorso;
	};
	// Valid rows pass through unchanged. In the third row LOD -1 becomes 0 and a minimum of 0
	// triangles becomes 1, while AutoDecompose falls back to Capsule for limbs but to Convex for
	// torso and head. Negative, NaN and infinite bone sizes all become 0.
	const FCase Cases[] = {
		{0, 0, 12, 12, 1.0, 1.0, ETWHullType::Capsule, ETWHullType::Capsule, ETWHullType::Convex, ETWHullType::Convex},
		{3, 3, 1, 1, 0.25, 0.25, ETWHullType::Box, ETWHullType::Box, ETWHullType::Sphere, ETWHullType::Sphere},
		{-1, 0, 0, 1, 0.0, 0.0, ETWHullType::AutoDecompose, ETWHullType::Capsule, ETWHullType::AutoDecompose,
		 ETWHullType::Convex},
		{-7, 0, -20, 1, -2.0, 0.0, ETWHullType::Cylinder, ETWHullType::Cylinder, ETWHullType::Capsule, ETWHullType::Capsule},
		{1, 1, 300, 300, NaN, 0.0, ETWHullType::Convex, ETWHullType::Convex, ETWHullType::Box, ETWHullType::Box},
		{2, 2, 5, 5, Inf, 0.0, ETWHullType::Sphere, ETWHullType::Sphere, ETWHullType::AutoDecompose, ETWHullType::Convex},
		{0, 0, 5, 5, -Inf, 0.0, ETWHullType::AutoDecompose, ETWHullType::Capsule, ETWHullType::Cylinder, ETWHullType::Cylinder},
	};
	// One proxy serves all rows. This works because each row writes all five fields, so nothing
	// carries over from the row before.
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	for (const FCase& Case : Cases)
	{
		Proxy->LOD = Case.LOD;
		Proxy->MinimumDominantTriangles = Case.MinTriangles;
		Proxy->MinimumBoneSize = Case.BoneSize;
		Proxy->LimbType = Case.Limb;
		Proxy->TorsoAndHeadType = Case.Torso;
		const FTWCharacterCollisionSettings Out = Convert(*Proxy);
		// The index comes from the element's address, so the loop has to bind Case by reference; a
		// copy would not lie inside the array.
		const int32 Row = int32(&Case - Cases);
		EXPECT_EQ(Out.LOD, Case.ExpectedLOD) << Row;
		EXPECT_EQ(Out.MinimumDominantTriangles, Case.ExpectedMinTriangles) << Row;
		// Exact comparison is fine here because a size is either passed on unchanged or replaced
		// by 0. A NaN that slipped through would fail, since NaN equals nothing.
		EXPECT_EQ(Out.MinimumBoneSize, Case.ExpectedBoneSize) << Row;
		EXPECT_EQ(Out.LimbType, Case.ExpectedLimb) << Row;
		EXPECT_EQ(Out.TorsoAndHeadType, Case.ExpectedTorso) << Row;
	}
}

TEST(FTWContextEditorLogic, ToCharacterSettingsCopiesEveryOtherValue)
{
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	Proxy->bSeparateTwistBones = true;
	Proxy->BodySet = ETWBodySet::AllBones;
	Proxy->bCreateConstraints = false;
	Proxy->bLimitJointsByType = false;
	// A negative damping has to arrive as it is, unlike a negative bone size, which the conversion
	// replaces with 0.
	Proxy->AngularDamping = -1.0f;
	Proxy->bAssignToMesh = false;
	Proxy->Fit.MaxVertices = 20;
	Proxy->Fit.bUseAxisAlignedBox = true;
	const FTWCharacterCollisionSettings Out = Convert(*Proxy);
	EXPECT_TRUE(Out.bSeparateTwistBones);
	EXPECT_EQ(Out.BodySet, ETWBodySet::AllBones);
	EXPECT_FALSE(Out.bCreateConstraints);
	EXPECT_FALSE(Out.bLimitJointsByType);
	EXPECT_EQ(Out.AngularDamping, -1.0f);
	EXPECT_FALSE(Out.bAssignToMesh);
	EXPECT_EQ(Out.Fit.MaxVertices, 20);
	EXPECT_TRUE(Out.Fit.bUseAxisAlignedBox);

	// A default proxy converts to the default generation settings.
	const FTWCharacterCollisionSettings Defaults = Convert(*NewObject<UTWCharacterGenerationSettings>(GetTransientPackage()));
	const FTWCharacterCollisionSettings Fresh;
	FString Expected, Actual;
	// Comparing exported text covers the reflected properties without naming them, so a property
	// added later is compared too. Both sides use the same null defaults and flags, so a
	// difference in the text comes from the values.
	FTWCharacterCollisionSettings::StaticStruct()->ExportText(Expected, &Fresh, nullptr, nullptr, PPF_None, nullptr);
	FTWCharacterCollisionSettings::StaticStruct()->ExportText(Actual, &Defaults, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Actual, Expected);
}

TEST(FTWContextEditorLogic, ProxyRulesComeBeforeTheRulesOfALoadedProfile)
{
	UTWCharacterGenerationSettings* Proxy = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	// The pattern tail_* appears again in the profile below with another role, which lets the test
	// tell the two rules apart after merging.
	Proxy->BoneRules = {MakeRule(TEXT("tail_*"), ETWJointRole::Spine), MakeRule(TEXT("calf_l"), ETWJointRole::Knee)};

	EXPECT_EQ(Patterns(Convert(*Proxy).BoneRules), TArray<FString>({TEXT("tail_*"), TEXT("calf_l")}));

	// A chosen profile that does not load refuses the conversion instead of generating without its rules.
	Proxy->SkeletonProfile = FSoftObjectPath(TEXT("/Game/TWLogicTest/SP_Missing.SP_Missing"));
	// Receives the output of the refused conversions only; its content is not checked, just the
	// return value and the error.
	FTWCharacterCollisionSettings Refused;
	FString Error;
	EXPECT_FALSE(FTWContextEditorLogic::ToCharacterSettings(*Proxy, Refused, Error));
	EXPECT_EQ(Error, TEXT("The Skeleton Profile /Game/TWLogicTest/SP_Missing.SP_Missing could not be loaded."));
	// An object of another class is no profile either.
	Proxy->SkeletonProfile = FSoftObjectPath(Proxy);
	EXPECT_FALSE(FTWContextEditorLogic::ToCharacterSettings(*Proxy, Refused, Error));

	// The profile gets a named package so that it has a full object path, which the soft reference
	// can resolve in memory without an asset on disk.
	UPackage* Package = CreatePackage(TEXT("/Game/TWLogicTest/SP_Biped"));
	UTWSkeletonProfile* Profile = NewObject<UTWSkeletonProfile>(Package, TEXT("SP_Biped"));
	Profile->Rules = {MakeRule(TEXT("*Tentacle*"), ETWJointRole::Other), MakeRule(TEXT("tail_*"), ETWJointRole::Neck)};
	Proxy->SkeletonProfile = Profile;
	const FTWCharacterCollisionSettings Out = Convert(*Proxy);
	// Both tail_* rules survive, so merging does not remove duplicates. The patterns alone cannot
	// show which one came first; the Spine role of entry 0 shows that it is the proxy's.
	EXPECT_EQ(Patterns(Out.BoneRules), TArray<FString>({TEXT("tail_*"), TEXT("calf_l"), TEXT("*Tentacle*"), TEXT("tail_*")}));
	EXPECT_EQ(Out.BoneRules[0].Role, ETWJointRole::Spine);
	// The conversion has to append to its own output and leave the shared profile asset with its
	// two rules.
	EXPECT_EQ(Profile->Rules.Num(), 2);
	Package->MarkAsGarbage();
}

TEST(FTWContextEditorLogic, MirroredBoneNamesFollowTheirSideWordOrLetter)
{
	// The list holds both halves of each pair, since a mirror name only counts when it is present
	// here. It also holds right_r and left_l on purpose: for left_r, swapping the word gives the
	// first and swapping the letter gives the second.
	const TArray<FName> Bones = {
		TEXT("thigh_l"),	TEXT("thigh_r"),	TEXT("Hand.L"),	 TEXT("Hand.R"),		TEXT("LeftArm"),
		TEXT("RightArm"),	TEXT("L Foot"),		TEXT("R Foot"),	 TEXT("upperarm_left"), TEXT("upperarm_right"),
		TEXT("clavicle_l"), TEXT("clavicle_r"), TEXT("Lower_L"), TEXT("Lower_R"),		TEXT("Lance"),
		TEXT("LEFT-eye"),	TEXT("RIGHT-eye"),	TEXT("left_r"),	 TEXT("right_r"),		TEXT("left_l"),
		TEXT("spine"),		TEXT("L"),			TEXT("R")};
	struct FCase
	{
		const TCHAR* Bone;
		const TCHAR* Expected; // nullptr: None
	};
	const FCase Cases[] = {
		{TEXT("thigh_l"), TEXT("thigh_r")},
		{TEXT("thigh_r"), TEXT("thigh_l")},
		{TEXT("Hand.L"), TEXT("Hand.R")},
		{TEXT("LeftArm"), TEXT("RightArm")},
		{TEXT("RightArm"), TEXT("LeftArm")},
		{TEXT("L Foot"), TEXT("R Foot")},
		{TEXT("upperarm_left"), TEXT("upperarm_right")},
		{TEXT("clavicle_l"), TEXT("clavicle_r")},
		{TEXT("Lower_L"), TEXT("Lower_R")}, // the L of Lower is not bounded by separators
		{TEXT("LEFT-eye"), TEXT("RIGHT-eye")},
		{TEXT("Lance"), nullptr},
		{TEXT("spine"), nullptr},
		{TEXT("L"), nullptr}, // one letter has no mirror
		{TEXT(""), nullptr},
		{TEXT("left_r"), nullptr}, // right_r and left_l both exist: ambiguous
	};
	for (const FCase& Case : Cases)
	{
		// The empty string turns into the None name here, so that row also covers a lookup for no
		// bone at all.
		const FName Mirrored = FTWContextEditorLogic::GetMirroredBoneName(FName(Case.Bone), Bones);
		EXPECT_EQ(Mirrored, Case.Expected ? FName(Case.Expected) : FName(NAME_None)) << Case.Bone;
	}
	// A mirror name that exists but is not one of the bones given is no answer.
	EXPECT_EQ(FTWContextEditorLogic::GetMirroredBoneName(TEXT("thigh_l"), TArray<FName>({TEXT("thigh_l")})), NAME_None);
	// Names compare without case: the list's spelling is found for a differently cased candidate.
	EXPECT_EQ(FTWContextEditorLogic::GetMirroredBoneName(TEXT("HAND.l"), Bones), FName(TEXT("Hand.R")));
}

TEST(FTWContextEditorLogic, MirrorPlaneLiesHalfwayAndRefusesBadPositions)
{
	// The origin is the midpoint, (0, 0, 100). The normal is the first position minus the second,
	// (0, -40, 0), scaled to length 1. The point (3, -5, 7) lies 5 units along that normal, so
	// mirroring moves it 10 units back to y = 5. A direction ignores the origin and only has its y
	// flipped.
	FTWMirrorPlane Plane;
	FString Error;
	ASSERT_TRUE(FTWContextEditorLogic::ComputeMirrorPlane(FVector(0, -20, 100), FVector(0, 20, 100), Plane, Error));
	EXPECT_EQ(Plane.Origin, FVector(0, 0, 100));
	EXPECT_EQ(Plane.Normal, FVector(0, -1, 0)) << "from the second position toward the first";
	EXPECT_EQ(Plane.MirrorPoint(FVector(3, -5, 7)), FVector(3, 5, 7));
	EXPECT_EQ(Plane.MirrorDirection(FVector(0, 1, 1)), FVector(0, -1, 1));

	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		FVector First, Second;
		const TCHAR* Error;
	};
	// The first pair is 0.005 apart and still counts as one position, so the check uses a
	// tolerance instead of exact equality.
	const FCase Cases[] = {
		{FVector(1, 2, 3), FVector(1, 2, 3.005), TEXT("The paired bones share one position, so no mirror plane exists.")},
		{FVector(NaN, 0, 0), FVector(1, 0, 0), TEXT("A bone position is not finite.")},
		{FVector(0, 0, 0), FVector(0, std::numeric_limits<double>::infinity(), 0), TEXT("A bone position is not finite.")},
	};
	for (const FCase& Case : Cases)
	{
		// A usable normal is put in before each call, so the zero normal afterwards proves that a
		// refusal clears the plane and does not leave an earlier one in force.
		Plane.Normal = FVector(1, 0, 0);
		EXPECT_FALSE(FTWContextEditorLogic::ComputeMirrorPlane(Case.First, Case.Second, Plane, Error));
		EXPECT_EQ(Error, Case.Error);
		EXPECT_EQ(Plane.Normal, FVector::ZeroVector);
		EXPECT_FALSE(Plane.IsValid());
		EXPECT_EQ(Plane.MirrorPoint(FVector(4, 5, 6)), FVector(4, 5, 6)) << "an invalid plane changes nothing";
	}
}

TEST(FTWContextEditorLogic, MirroredShapesLandInTheTargetFrameAndStayProper)
{
	FTWMirrorPlane Plane;
	Plane.Normal = FVector(1, 0, 0); // the plane x = 0
	const FTransform SourceFrame(FVector(-30, 0, 0));
	// The quarter turn about the up axis points the target's local X along component Y. Going from
	// component space into this frame, (35, 2, 1) first becomes (5, 2, 1) by subtracting the
	// position, then (2, -5, 1) by undoing the turn.
	const FTransform TargetFrame(FQuat(FVector::UpVector, UE_PI / 2), FVector(30, 0, 0));
	FString Error;

	FTWShape Box;
	Box.Type = ETWHullType::Box;
	Box.Dimensions = FVector(4, 6, 8);
	Box.Transform = FTransform(FQuat(FVector(0, 0, 1), 0.3), FVector(-5, 2, 1));
	FTWShape Out;
	ASSERT_TRUE(FTWContextEditorLogic::MirrorShape(Box, SourceFrame, TargetFrame, Plane, Out, Error)) << *Error;
	// A reflection keeps lengths, so the extents stay the same and only the placement changes.
	EXPECT_EQ(Out.Dimensions, Box.Dimensions);
	const FQuat R = Out.Transform.GetRotation();
	EXPECT_GT(FVector::DotProduct(R.GetAxisZ(), FVector::CrossProduct(R.GetAxisX(), R.GetAxisY())), 0.0) << "right-handed";
	// The centre maps through both frames: component (-35, 2, 1) mirrors to (35, 2, 1), that is (2, -5, 1) in the target.
	EXPECT_TRUE(Out.Transform.GetTranslation().Equals(FVector(2, -5, 1), 1e-6)) << *Out.Transform.GetTranslation().ToString();

	// A capsule along the source's local X mirrored across z = 0 while pointing down gets the rotation from up to down.
	FTWMirrorPlane Floor;
	Floor.Normal = FVector(0, 0, 1);
	// The capsule's axis is its local Z. With identity frames, mirroring across the floor turns
	// (0, 0, 1) into (0, 0, -1) and must leave radius and length alone.
	FTWShape Capsule;
	Capsule.Type = ETWHullType::Capsule;
	Capsule.Radius = 3;
	Capsule.Length = 10;
	ASSERT_TRUE(FTWContextEditorLogic::MirrorShape(Capsule, FTransform::Identity, FTransform::Identity, Floor, Out, Error));
	EXPECT_TRUE(Out.Transform.GetRotation().GetAxisZ().Equals(FVector(0, 0, -1), 1e-9));
	EXPECT_EQ(Out.Radius, 3);
	EXPECT_EQ(Out.Length, 10);

	// A convex shape is mirrored vertex by vertex, with its own transform folded in. Vertex (1, 1,
	// 1) moves to (2, 1, 1) by the shape transform and to (-28, 1, 1) by the source frame, mirrors
	// to (28, 1, 1), and lands at (-2, 1, 1) in the target. That is why the resulting transform is
	// the identity.
	FTWShape Convex;
	Convex.Type = ETWHullType::Convex;
	Convex.Transform = FTransform(FVector(1, 0, 0));
	Convex.Vertices = {FVector(1, 1, 1), FVector(2, -1, 0)};
	ASSERT_TRUE(FTWContextEditorLogic::MirrorShape(Convex, SourceFrame, FTransform(FVector(30, 0, 0)), Plane, Out, Error));
	EXPECT_TRUE(Out.Transform.Equals(FTransform::Identity));
	EXPECT_EQ(Out.Vertices, TArray<FVector>({FVector(-2, 1, 1), FVector(-3, -1, 0)}));

	struct FRefusal
	{
		ETWHullType Type;
		bool bValidPlane;
		const TCHAR* Error;
	};
	// Cylinder is refused with the convex message, so it takes the vertex path and needs vertices
	// like a convex. The Box row fails on its plane alone, because a default FTWMirrorPlane is not
	// valid.
	const FRefusal Refusals[] = {
		{ETWHullType::Box, false, TEXT("The mirror plane is not valid.")},
		{ETWHullType::Convex, true, TEXT("The convex shape has no vertices.")},
		{ETWHullType::Cylinder, true, TEXT("The convex shape has no vertices.")},
		{ETWHullType::AutoDecompose, true, TEXT("Only fitted shapes can be mirrored.")},
	};
	for (const FRefusal& Case : Refusals)
	{
		FTWShape Shape;
		Shape.Type = Case.Type;
		EXPECT_FALSE(FTWContextEditorLogic::MirrorShape(Shape, SourceFrame, TargetFrame,
														Case.bValidPlane ? Plane : FTWMirrorPlane(), Out, Error));
		EXPECT_EQ(Error, Case.Error);
	}
	// Only one coordinate of the second vertex is infinite, which shows that a single bad value
	// refuses the whole shape.
	FTWShape Far = Convex;
	Far.Vertices[1].X = std::numeric_limits<double>::infinity();
	EXPECT_FALSE(FTWContextEditorLogic::MirrorShape(Far, SourceFrame, TargetFrame, Plane, Out, Error));
	EXPECT_EQ(Error, TEXT("The mirrored shape is not finite."));
}

TEST(FTWContextEditorLogic, MirrorSourcesPreferPreviewsOverStoredGeometry)
{
	// The stored geometry is a sphere and the preview is a box, so the type of the result reveals
	// which source was used.
	FKAggregateGeom Geometry;
	Geometry.SphereElems.AddDefaulted();
	TArray<FTWShape> Previews;
	Previews.AddDefaulted_GetRef().Type = ETWHullType::Box;
	TArray<FTWShape> Out;
	EXPECT_EQ(FTWContextEditorLogic::GatherMirrorSourceShapes(&Previews, &Geometry, Out), ETWMirrorShapeSource::PreviewShapes);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_EQ(Out[0].Type, ETWHullType::Box);

	// An empty preview array counts as no preview and falls through to the stored geometry. The
	// result still has one shape, so a successful call replaces the earlier content of Out and
	// does not append to it.
	const TArray<FTWShape> NoPreviews;
	EXPECT_EQ(FTWContextEditorLogic::GatherMirrorSourceShapes(&NoPreviews, &Geometry, Out), ETWMirrorShapeSource::Geometry);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_EQ(Out[0].Type, ETWHullType::Sphere);

	const FKAggregateGeom Empty;
	EXPECT_EQ(FTWContextEditorLogic::GatherMirrorSourceShapes(nullptr, &Empty, Out), ETWMirrorShapeSource::None);
	// With neither source the answer is None. Out still holds the sphere from the earlier call, so
	// callers must look at the returned source before using the array.
	EXPECT_EQ(FTWContextEditorLogic::GatherMirrorSourceShapes(nullptr, nullptr, Out), ETWMirrorShapeSource::None);
	EXPECT_EQ(Out.Num(), 1) << "left unchanged";
}

TEST(FTWContextEditorLogic, PhysicsTargetsMustFitTheMeshAndItsStoredAuthoring)
{
	USkeletalMesh* Mesh = TWCharacterTestAssets::MakeArticulatedMesh();
	// Built by the same helper as Mesh but a separate object, so a target that names it as owner
	// is refused for its ownership and not for its bones.
	USkeletalMesh* Other = TWCharacterTestAssets::MakeArticulatedMesh();
	// The text is filled in beforehand so that the empty string after a success proves that
	// validation clears an old error.
	FString Error = TEXT("stale");
	EXPECT_TRUE(FTWContextEditorLogic::ValidatePhysicsTarget(Mesh, nullptr, Error));
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_FALSE(FTWContextEditorLogic::ValidatePhysicsTarget(nullptr, nullptr, Error));
	EXPECT_EQ(Error, TEXT("A Skeletal Mesh is required."));

	// Builds a Physics Asset with one body for each given bone name, in order. The names are not
	// checked here, so a table row can hold bones the skeleton lacks.
	const auto MakeTarget = [](const TArray<FName>& Bones)
	{
		UPhysicsAsset* Asset = TWCharacterTestAssets::MakePhysicsAsset();
		for (const FName Bone : Bones)
		{
			USkeletalBodySetup* Body = NewObject<USkeletalBodySetup>(Asset);
			Body->BoneName = Bone;
			Asset->SkeletalBodySetups.Add(Body);
		}
		return Asset;
	};
	// Attaches authoring data with the given schema and owner under the name the collision service
	// uses. A null mesh leaves the owner path unset. The asset is returned so the call can wrap
	// MakeTarget inside the table.
	const auto Store = [](UPhysicsAsset* Asset, int32 Schema, UObject* SourceMesh)
	{
		UTWPhysicsAssetAuthoringData* Data =
			NewObject<UTWPhysicsAssetAuthoringData>(Asset, FTWSkeletalCollisionService::PhysicsAuthoringObjectName, RF_Transient);
		Data->SchemaVersion = Schema;
		if (SourceMesh)
			Data->SourceMesh = FSoftObjectPath(SourceMesh);
		FTWSkeletalCollisionService::StorePhysicsAuthoring(Asset, *Data);
		return Asset;
	};
	const TCHAR* Foreign = TEXT("The Physics Asset contains bodies absent from this reference skeleton.");
	const TCHAR* Incompatible = TEXT("The Physics Asset has incompatible authoring ownership or schema.");
	struct FCase
	{
		UPhysicsAsset* Asset;
		const TCHAR* Error; // nullptr: accepted
	};
	// CALF_L is accepted because bone names compare without case. One unknown bone is enough to
	// refuse the asset, and a body named None counts as unknown. Schema 3 passes while 4 is
	// refused even with the right owner.
	const FCase Cases[] = {
		{MakeTarget({TEXT("pelvis"), TEXT("CALF_L")}), nullptr},
		{MakeTarget({TEXT("pelvis"), TEXT("tail")}), Foreign},
		{MakeTarget({NAME_None}), Foreign},
		{Store(MakeTarget({TEXT("spine")}), 3, Mesh), nullptr},
		{Store(MakeTarget({TEXT("spine")}), 3, nullptr), nullptr}, // no owner recorded
		{Store(MakeTarget({TEXT("spine")}), 4, Mesh), Incompatible},
		{Store(MakeTarget({TEXT("spine")}), 3, Other), Incompatible},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Row = int32(&Case - Cases);
		EXPECT_EQ(FTWContextEditorLogic::ValidatePhysicsTarget(Mesh, Case.Asset, Error), Case.Error == nullptr) << Row;
		EXPECT_EQ(Error, Case.Error ? Case.Error : TEXT("")) << Row;
	}
	// A null entry in the body list is treated as a foreign body, neither skipped nor
	// dereferenced.
	UPhysicsAsset* Missing = MakeTarget({TEXT("spine")});
	Missing->SkeletalBodySetups.Add(nullptr);
	EXPECT_FALSE(FTWContextEditorLogic::ValidatePhysicsTarget(Mesh, Missing, Error));
	EXPECT_EQ(Error, Foreign);
}

TEST(FTWContextEditorLogic, CollectionSettingsAndSeedsComeFromTheProxyAndThePluginSettings)
{
	UTWCollectionGenerationSettings* Collection = NewObject<UTWCollectionGenerationSettings>(GetTransientPackage());
	FTWContextEditorLogic::SeedCollectionSettings(*Collection);
	// Expected values are read from the live plugin settings, so the test holds whatever a project
	// has configured.
	const UTWSettings* Settings = GetDefault<UTWSettings>();
	// The preset comes first and the two plugin settings are laid over it; in the reverse order
	// the preset would overwrite them.
	FTWDecompositionSettings Expected = TW::MakePresetDecompositionSettings(ETWQualityPreset::Balanced);
	Expected.BackendName = Settings->DefaultBackend;
	Expected.MaxVertices = Settings->MaxHullVertices;
	FString ExpectedText, ActualText;
	FTWDecompositionSettings::StaticStruct()->ExportText(ExpectedText, &Expected, nullptr, nullptr, PPF_None, nullptr);
	FTWDecompositionSettings::StaticStruct()->ExportText(ActualText, &Collection->Decomposition, nullptr, nullptr, PPF_None,
														 nullptr);
	EXPECT_EQ(ActualText, ExpectedText);
	EXPECT_EQ(Collection->Fit.MaxVertices, Settings->MaxHullVertices);

	Collection->Type = ETWHullType::Box;
	Collection->Fit.Inflate = 2.5f;
	const FTWCollectionCollisionSettings Out = FTWContextEditorLogic::ToCollectionSettings(*Collection);
	EXPECT_EQ(Out.Type, ETWHullType::Box);
	EXPECT_EQ(Out.Fit.Inflate, 2.5f);
	EXPECT_EQ(Out.Decomposition.MaxVertices, Settings->MaxHullVertices);
	EXPECT_TRUE(Out.TransformIndices.IsEmpty());

	UTWCharacterGenerationSettings* Character = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	// Starts from a value of its own to show that seeding overwrites what the proxy already holds.
	Character->Fit.MaxVertices = 3;
	FTWContextEditorLogic::SeedCharacterSettings(*Character);
	EXPECT_EQ(Character->Fit.MaxVertices, Settings->MaxHullVertices);
}

TEST(FTWContextEditorLogic, LockedRegionsLockTheirHullsInTheRequest)
{
	// Hulls pair with pieces by position: PieceHulls[1] belongs to the piece with transform 7. The
	// fourth piece has no entry in PieceHulls, so locking 11 must not index past the end of the
	// three hulls.
	FTWContextGenerationRequest Collection;
	for (const int32 Transform : {4, 7, 9})
	{
		Collection.Pieces.AddDefaulted_GetRef().TransformIndex = Transform;
		Collection.PieceHulls.AddDefaulted();
	}
	Collection.Pieces.AddDefaulted_GetRef().TransformIndex = 11; // no hull of its own: left alone
	FTWContextEditorLogic::LockRegionsInRequest(Collection, {});
	EXPECT_FALSE(Collection.PieceHulls[1].bLocked);
	FTWContextEditorLogic::LockRegionsInRequest(Collection, {7, 11});
	// The extra parentheses keep the macro from splitting the braced lists at their commas.
	EXPECT_EQ(
		(TArray<bool>{Collection.PieceHulls[0].bLocked, Collection.PieceHulls[1].bLocked, Collection.PieceHulls[2].bLocked}),
		(TArray<bool>{false, true, false}));

	FTWContextGenerationRequest Character;
	// Selects the skeletal path, where a region is matched to a stored hull by bone name and not
	// by position.
	Character.bSkeletal = true;
	Character.Regions = {TWCharacterTestAssets::MakeBoxRegion(TEXT("spine"), 2, FVector::ZeroVector),
						 TWCharacterTestAssets::MakeBoxRegion(TEXT("head"), 3, FVector::ZeroVector)};
	// This reference has to be finished with before the next hull is added, because growing the
	// array may move its elements.
	FTWHullDef& Stored = Character.StoredHulls.AddDefaulted_GetRef();
	Stored.BoneName = TEXT("spine");
	Stored.Name = TEXT("Auto_spine");
	Stored.Triangles = {200};
	FTWHullDef& Painted = Character.StoredHulls.AddDefaulted_GetRef();
	Painted.BoneName = TEXT("head");
	Painted.Name = TEXT("Paint_head");
	// Region 2 finds Auto_spine and locks it with its triangles intact. Region 3 has only a
	// painted hull, so a new locked Auto_head is appended. Region 5 does not exist and adds
	// nothing.
	FTWContextEditorLogic::LockRegionsInRequest(Character, {2, 3, 5});
	// A fatal check, because the lines below index the third hull.
	ASSERT_EQ(Character.StoredHulls.Num(), 3);
	EXPECT_TRUE(Character.StoredHulls[0].bLocked);
	EXPECT_EQ(Character.StoredHulls[0].Triangles, TArray<int32>({200}));
	EXPECT_FALSE(Character.StoredHulls[1].bLocked) << "only the generated hull of a bone is kept";
	EXPECT_EQ(Character.StoredHulls[2].Name, FName(TEXT("Auto_head")));
	EXPECT_EQ(Character.StoredHulls[2].BoneName, FName(TEXT("head")));
	EXPECT_TRUE(Character.StoredHulls[2].bLocked);
}

TEST(FTWContextEditorLogic, EditedPaintCountsHullsThatDifferFromTheirRegion)
{
	TMap<int32, FTWHullDef> Hulls;
	Hulls.Add(1).Triangles = {10, 11, 12};
	Hulls.Add(2).Triangles = {20, 21};	   // a triangle cleared
	Hulls.Add(3).Triangles = {30, 31, 39}; // one claimed from elsewhere
	Hulls.Add(4).Triangles = {};		   // cleared
	Hulls.Add(5).Triangles = {50};		   // region gone: not counted
	TMap<int32, TArray<int32>> Regions;
	// The same triangles as the hull in another order, which must not count as an edit.
	Regions.Add(1, {12, 10, 11});
	Regions.Add(2, {20, 21, 22});
	Regions.Add(3, {30, 31, 32});
	Regions.Add(4, {40});
	// The lookup returns null for a region that no longer exists, as for hull 5, and such a hull
	// is left out of the count.
	const int32 Count = FTWContextEditorLogic::CountRegionsWithEditedPaint(
		Hulls, [&](int32 RegionId) -> const TArray<int32>* { return Regions.Find(RegionId); });
	// Hulls 2, 3 and 4 count. Hull 3 has as many triangles as its region, so comparing sizes alone
	// would miss it.
	EXPECT_EQ(Count, 3);
}
