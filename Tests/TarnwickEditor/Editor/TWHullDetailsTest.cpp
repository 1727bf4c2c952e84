/*
 * Exercises the proxy objects that a details panel edits on behalf of the editors. Defaults, flags
 * and limits are read straight from new objects and their reflection data, while edit conditions
 * are evaluated by TWTest::IsEditable after the switches they depend on have been set. The
 * callback tests call PreEditChange and PostEditChangeProperty by hand, in the order in which a
 * panel does, and compare the recorded log. The undo test shares the global transaction buffer and
 * clears it before and after.
 */
#include "Editor/TWContextSettings.h"
#include "Editor/TWEditConditionTestUtils.h"
#include "Editor/TWHullDetails.h"

#include "Editor.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// A function that returns a value cannot use ASSERT_NE, so an unknown name is reported and null
// comes back. Callers must either use names that exist or check the result, as the limits test
// does.
template <typename T> FProperty* PropertyOf(const TCHAR* Name)
{
	FProperty* Property = FindFProperty<FProperty>(T::StaticClass(), FName(Name));
	EXPECT_NE(Property, nullptr) << Name;
	return Property;
}

// Records what a proxy's callbacks saw, in order.
struct FCallbackLog
{
	TArray<FString> Calls;
	template <typename T> void Bind(T* Proxy)
	{
		// The lambdas capture this log by address, so it must stay where it is for as long as the
		// proxy can still call them.
		Proxy->OnPreEditChange.BindLambda([this] { Calls.Add(TEXT("Pre")); });
		// An event without a property arrives as NAME_None, which is logged as "Post None".
		Proxy->OnPostEditChange.BindLambda([this](FName Name) { Calls.Add(TEXT("Post ") + Name.ToString()); });
	}
};
} // namespace

TEST(UTWHullDetails, ANewProxyShowsCollisionPaintAndEveryOverlap)
{
	const UTWHullDetails* Details = NewObject<UTWHullDetails>(GetTransientPackage());
	EXPECT_TRUE(Details->bShowCollision);
	EXPECT_TRUE(Details->bShowSolidCollision);
	EXPECT_TRUE(Details->bShowPaint);
	EXPECT_TRUE(Details->bShowOverlapPairs);
	EXPECT_EQ(Details->OverlapPairIndex, -1);
	EXPECT_EQ(Details->BrushRadius, 10.0);
	EXPECT_EQ(Details->Falloff, 0.5);
	EXPECT_TRUE(Details->bLiveFit);
	EXPECT_TRUE(Details->bConnectedOnly);
	EXPECT_TRUE(Details->bFrontFacesOnly);
	EXPECT_FALSE(Details->bPaintEnabled);
	EXPECT_FALSE(Details->bReplaceAllCollision);
	// The f suffix matters. 0.15 has no exact binary form, so its float and double values differ,
	// whereas 0.5 and 10.0 above are exact in both.
	EXPECT_EQ(Details->CollisionOpacity, 0.15f);
	EXPECT_TRUE(UTWHullDetails::StaticClass()->HasAnyClassFlags(CLASS_Transient));
	EXPECT_TRUE(PropertyOf<UTWHullDetails>(TEXT("Hull"))->HasMetaData(TEXT("ShowOnlyInnerProperties")));
	// CPF_Edit puts the report into the panel and CPF_EditConst makes it read-only there.
	EXPECT_TRUE(PropertyOf<UTWHullDetails>(TEXT("QualityReport"))->HasAllPropertyFlags(CPF_Edit | CPF_EditConst));
	EXPECT_EQ(PropertyOf<UTWHullDetails>(TEXT("bSeeThroughCollision"))->GetMetaData(TEXT("DisplayName")),
			  TEXT("Show Hidden Collision"));
}

TEST(UTWHullDetails, PreviewFieldsFollowTheirSwitches)
{
	struct FCase
	{
		// The first two members are the switches to set, the other three the expected results.
		// Opacity and see-through follow bSolid, the pair index follows bOverlaps: with solid off
		// and overlaps on, the row expects false, false, true.
		bool bSolid, bOverlaps;
		bool bOpacity, bSeeThrough, bPairIndex;
	};
	const FCase Cases[] = {
		{true, true, true, true, true},
		{false, true, false, false, true},
		{true, false, true, true, false},
		{false, false, false, false, false},
	};
	UTWHullDetails* Details = NewObject<UTWHullDetails>(GetTransientPackage());
	for (const FCase& Case : Cases)
	{
		// Both switches are set in each round, so one proxy serves all rows and none depends on
		// the row before it.
		Details->bShowSolidCollision = Case.bSolid;
		Details->bShowOverlapPairs = Case.bOverlaps;
		EXPECT_EQ(TWTest::IsEditable(*Details, TEXT("CollisionOpacity")), Case.bOpacity);
		EXPECT_EQ(TWTest::IsEditable(*Details, TEXT("bSeeThroughCollision")), Case.bSeeThrough);
		EXPECT_EQ(TWTest::IsEditable(*Details, TEXT("OverlapPairIndex")), Case.bPairIndex);
		// A field that must stay editable under all four combinations.
		EXPECT_TRUE(TWTest::IsEditable(*Details, TEXT("BrushRadius")));
	}
}

TEST(UTWHullDetails, EditCallbacksRunAroundTheEngineNotification)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	// The proxy must be transactional, or the transaction opened by the callback would record
	// nothing for it.
	UTWHullDetails* Details = NewObject<UTWHullDetails>(GetTransientPackage(), NAME_None, RF_Transactional);
	FProperty* Radius = PropertyOf<UTWHullDetails>(TEXT("BrushRadius"));

	// Unbound callbacks are skipped.
	Details->PreEditChange(Radius);
	FPropertyChangedEvent Unbound(Radius, EPropertyChangeType::ValueSet);
	Details->PostEditChangeProperty(Unbound);

	// The owner opens its transaction in OnPreEditChange; the engine's part of PreEditChange then records the proxy
	// into it, so undo restores the value.
	FCallbackLog Log;
	Log.Bind(Details);
	// Binding again replaces the lambda from Bind, so "Pre" is logged once per edit. The post
	// callback from Bind remains.
	Details->OnPreEditChange.BindLambda(
		[&]
		{
			Log.Calls.Add(TEXT("Pre"));
			GEditor->BeginTransaction(FText::FromString(TEXT("Edit Brush")));
		});
	Details->PreEditChange(Radius);
	Details->BrushRadius = 25.0;
	// This proxy reports interactive changes at once, unlike the character settings in the next
	// test, which hold them back.
	FPropertyChangedEvent Event(Radius, EPropertyChangeType::Interactive);
	Details->PostEditChangeProperty(Event);
	// Closes the transaction that the callback opened in PreEditChange; the undo below needs it
	// finished.
	GEditor->EndTransaction();
	FPropertyChangedEvent Unnamed(nullptr);
	Details->PostEditChangeProperty(Unnamed);
	EXPECT_EQ(Log.Calls, TArray<FString>({TEXT("Pre"), TEXT("Post BrushRadius"), TEXT("Post None")}));

	EXPECT_TRUE(GEditor->UndoTransaction());
	// The edit had set 25, so 10 shows that the value was recorded before it was changed.
	EXPECT_EQ(Details->BrushRadius, 10.0);
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
}

TEST(UTWCharacterGenerationSettings, DraggingASliderNotifiesOnlyWhenTheDragEnds)
{
	UTWCharacterGenerationSettings* Settings = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	FCallbackLog Log;
	Log.Bind(Settings);
	FProperty* Damping = PropertyOf<UTWCharacterGenerationSettings>(TEXT("AngularDamping"));
	Settings->PreEditChange(Damping);
	// Three drag steps change the value while the log still holds nothing but "Pre". The ValueSet
	// event that follows adds the single "Post AngularDamping".
	for (const float Value : {0.75f, 1.5f, 2.0f})
	{
		Settings->AngularDamping = Value;
		FPropertyChangedEvent Drag(Damping, EPropertyChangeType::Interactive);
		Settings->PostEditChangeProperty(Drag);
	}
	EXPECT_EQ(Log.Calls, TArray<FString>({TEXT("Pre")}));
	FPropertyChangedEvent Done(Damping, EPropertyChangeType::ValueSet);
	Settings->PostEditChangeProperty(Done);
	FPropertyChangedEvent Unnamed(nullptr);
	Settings->PostEditChangeProperty(Unnamed);
	EXPECT_EQ(Log.Calls, TArray<FString>({TEXT("Pre"), TEXT("Post AngularDamping"), TEXT("Post None")}));
}

TEST(UTWCharacterGenerationSettings, CarriesTheCharacterSetupLimits)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Key;
		const TCHAR* Value;
	};
	// Metadata is stored as text, so limits are compared as strings: "-1" matches, while "-1.0"
	// would not.
	const FCase Cases[] = {
		{TEXT("LOD"), TEXT("ClampMin"), TEXT("0")},
		{TEXT("LOD"), TEXT("UIMin"), TEXT("0")},
		{TEXT("MinimumDominantTriangles"), TEXT("ClampMin"), TEXT("1")},
		{TEXT("MinimumDominantTriangles"), TEXT("UIMax"), TEXT("256")},
		{TEXT("MinimumBoneSize"), TEXT("Units"), TEXT("cm")},
		{TEXT("MinimumBoneSize"), TEXT("UIMin"), TEXT("0")},
		{TEXT("LOD"), TEXT("ToolTip"),
		 TEXT("Imported LOD the weighted bone regions are read from. Changing it reloads the Skeleton Tree.")},
		{TEXT("LimbType"), TEXT("ToolTip"), TEXT("Shape used for limb bones.")},
		{TEXT("bLimitJointsByType"), TEXT("ToolTip"),
		 TEXT("New joints are limited by what they are: knees and elbows are hinges that only bend one way, shoulders and hips "
			  "are ball\njoints, the spine and neck bend a little. Off: every new joint gets 45 degrees on every axis.")},
		{TEXT("LimbType"), TEXT("InvalidEnumValues"), TEXT("AutoDecompose")},
		{TEXT("TorsoAndHeadType"), TEXT("Category"), TEXT("Shape Types")},
		{TEXT("BoneRules"), TEXT("TitleProperty"), TEXT("Pattern")},
		{TEXT("bLimitJointsByType"), TEXT("DisplayName"), TEXT("Limit Joints By Type")},
		{TEXT("AngularDamping"), TEXT("ClampMin"), TEXT("-1")},
		{TEXT("AngularDamping"), TEXT("UIMax"), TEXT("5")},
		{TEXT("AngularDamping"), TEXT("Category"), TEXT("Output")},
		{TEXT("Fit"), TEXT("Category"), TEXT("Fit")},
	};
	for (const FCase& Case : Cases)
	{
		// Skips a property that PropertyOf did not find, so one wrong name fails its own row and
		// the remaining rows still run.
		if (const FProperty* Property = PropertyOf<UTWCharacterGenerationSettings>(Case.Property))
		{
			EXPECT_EQ(Property->GetMetaData(Case.Key), Case.Value) << Case.Property << " " << Case.Key;
		}
	}

	UTWCharacterGenerationSettings* Settings = NewObject<UTWCharacterGenerationSettings>(GetTransientPackage());
	EXPECT_TRUE(TWTest::IsEditable(*Settings, TEXT("bLimitJointsByType")));
	// Constraints are on in a new object, as the check before this line relies on. Clearing this
	// one switch is enough to disable the joint limits.
	Settings->bCreateConstraints = false;
	EXPECT_FALSE(TWTest::IsEditable(*Settings, TEXT("bLimitJointsByType")));
}

TEST(UTWCollectionGenerationSettings, ShowsFitOrDecompositionByType)
{
	UTWCollectionGenerationSettings* Settings = NewObject<UTWCollectionGenerationSettings>(GetTransientPackage());
	EXPECT_EQ(Settings->Type, ETWHullType::AutoDecompose);
	// With EditConditionHides a false condition removes the field from the panel instead of
	// greying it out, so the editability checked below also decides which of the two is shown.
	for (const TCHAR* Name : {TEXT("Fit"), TEXT("Decomposition")})
		EXPECT_TRUE(PropertyOf<UTWCollectionGenerationSettings>(Name)->HasMetaData(TEXT("EditConditionHides"))) << Name;
	for (const ETWHullType Type : {ETWHullType::AutoDecompose, ETWHullType::Convex, ETWHullType::Box, ETWHullType::Cylinder})
	{
		Settings->Type = Type;
		// The two fields exclude each other: AutoDecompose shows Decomposition, and the other
		// three types shown here give Fit.
		const bool bAuto = Type == ETWHullType::AutoDecompose;
		EXPECT_EQ(TWTest::IsEditable(*Settings, TEXT("Fit")), !bAuto) << int32(Type);
		EXPECT_EQ(TWTest::IsEditable(*Settings, TEXT("Decomposition")), bAuto) << int32(Type);
	}
	EXPECT_EQ(UTWCollectionGenerationSettings::StaticClass()->GetMetaData(TEXT("ToolTip")),
			  TEXT("Details-panel proxy for Generate All Pieces. Piece Overrides from a Recipe take precedence per piece."));
}
