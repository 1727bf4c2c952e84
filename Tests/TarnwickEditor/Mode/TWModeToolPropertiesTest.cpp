/*
 * Checks the property sets behind the mode's panel, and the tool builder, through reflection and
 * without starting a tool. The button functions are called by name and must send their actions
 * through OnAction, while edit conditions are evaluated on a bare object as its switches are
 * changed. Saving from one object and restoring into a fresh one shows which settings pass from
 * tool to tool. The tests share no fixture; each makes its own objects in the transient package.
 */
#include "Mode/TWMeshAuthoringToolBuilder.h"
#include "Mode/TWModeToolProperties.h"

#include "Editor/TWEditConditionTestUtils.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(UTWModeToolProperties, ButtonsSendTheToolsActionCodes)
{
	struct FCase
	{
		// The reflected function name; the next three members are the metadata expected on that
		// function.
		const TCHAR* Function;
		const TCHAR* DisplayName;
		const TCHAR* Category;
		const TCHAR* ToolTip;
		uint8 Code;
	};
	const FCase Cases[] = {
		{TEXT("SelectAll"), TEXT("Select All"), TEXT("Selection"), TEXT("Select every source triangle for the active hull."), 6},
		{TEXT("Clear"), TEXT("Clear"), TEXT("Selection"), TEXT("Clear the active hull's selected triangles."), 7},
		{TEXT("Invert"), TEXT("Invert"), TEXT("Selection"), TEXT("Invert the active hull's selected triangles."), 8},
		{TEXT("Grow"), TEXT("Grow"), TEXT("Selection"), TEXT("Grow the selection by one ring of triangles."), 9},
		{TEXT("Shrink"), TEXT("Shrink"), TEXT("Selection"), TEXT("Shrink the selection by one ring of triangles."), 10},
		{TEXT("Recompute"), TEXT("Recompute"), TEXT("Generation"), TEXT("Regenerate the active hull's collision preview."), 11},
		{TEXT("FitAll"), TEXT("Fit All"), TEXT("Generation"), TEXT("Generate previews for every hull."), 12},
	};
	// One object serves all the cases, and Sent keeps growing across them, so the order of the
	// actions can be compared once at the end.
	UTWModeToolProperties* Properties = NewObject<UTWModeToolProperties>(GetTransientPackage());
	TArray<ETWModeToolAction> Sent;
	for (const FCase& Case : Cases)
	{
		UFunction* Function = UTWModeToolProperties::StaticClass()->FindFunctionByName(Case.Function);
		ASSERT_NE(Function, nullptr) << Case.Function;
		// CallInEditor is the metadata that makes the details panel draw a function as a button.
		EXPECT_EQ(Function->GetMetaData(TEXT("CallInEditor")), TEXT("true")) << Case.Function;
		EXPECT_EQ(Function->GetMetaData(TEXT("DisplayName")), Case.DisplayName) << Case.Function;
		EXPECT_EQ(Function->GetMetaData(TEXT("Category")), Case.Category) << Case.Function;
		EXPECT_EQ(Function->GetMetaData(TEXT("ToolTip")), Case.ToolTip) << Case.Function;

		// Before the tool installs its callback a button does nothing.
		Properties->OnAction.Unbind();
		// The function takes no parameters, hence the null argument. Executing an unbound delegate
		// asserts, so this call gets through only if the function checks for a binding first.
		Properties->ProcessEvent(Function, nullptr);
		Properties->OnAction.BindLambda([&Sent](ETWModeToolAction Action) { Sent.Add(Action); });
		Properties->ProcessEvent(Function, nullptr);
	}
	using EAction = ETWModeToolAction;
	// An exact comparison, so each button must have sent its action once, with no extra entry and
	// in the order of the table.
	EXPECT_EQ(Sent, TArray<EAction>({EAction::SelectAll, EAction::Clear, EAction::Invert, EAction::Grow, EAction::Shrink,
									 EAction::Recompute, EAction::FitAll}));
}

TEST(UTWModePreviewProperties, QualityDisplaysWaitForTheQualityTool)
{
	UTWModePreviewProperties* Preview = NewObject<UTWModePreviewProperties>(GetTransientPackage());
	EXPECT_FALSE(Preview->bQualityAvailable);
	const TCHAR* QualityFields[] = {TEXT("bShowDistanceHeatmap"), TEXT("HeatmapRange"),		 TEXT("bShowWalkableFaces"),
									TEXT("WalkableSlope"),		  TEXT("bShowOverlapPairs"), TEXT("OverlapPairIndex")};
	// On a new object bQualityAvailable is false, and that alone must lock all six fields.
	for (const TCHAR* Name : QualityFields)
		EXPECT_FALSE(TWTest::IsEditable(*Preview, Name)) << Name;
	// The counterpart: a field that does not depend on the quality data stays editable, so the
	// results above are not just the helper refusing everything.
	EXPECT_TRUE(TWTest::IsEditable(*Preview, TEXT("bShowCollision")));

	Preview->bQualityAvailable = true;
	for (const TCHAR* Name : QualityFields)
		EXPECT_TRUE(TWTest::IsEditable(*Preview, Name)) << Name;
	// OverlapPairIndex needs two switches. It was editable a moment ago with bShowOverlapPairs at
	// its default, and turning that one off locks it although bQualityAvailable is still true.
	Preview->bShowOverlapPairs = false;
	EXPECT_FALSE(TWTest::IsEditable(*Preview, TEXT("OverlapPairIndex")));
	Preview->bShowSolidCollision = false;
	EXPECT_FALSE(TWTest::IsEditable(*Preview, TEXT("CollisionOpacity")));
	EXPECT_FALSE(TWTest::IsEditable(*Preview, TEXT("bSeeThroughCollision")));

	// Without CPF_Edit the details panel gives the member no row, so the user cannot switch the
	// quality displays on by hand.
	const FProperty* Available = FindFProperty<FProperty>(UTWModePreviewProperties::StaticClass(), TEXT("bQualityAvailable"));
	EXPECT_FALSE(Available->HasAnyPropertyFlags(CPF_Edit));
	EXPECT_EQ(Available->GetMetaData(TEXT("ToolTip")),
			  TEXT("Set by the tool: the QA displays only have data in the QA tool. Never restored between tools."));
}

// Saves under one key and restores under the same key into new objects, which start from the class
// defaults.
TEST(UTWModePreviewProperties, SettingsCarryOverToTheNextToolButQualityDataDoesNot)
{
	UTWModeBrushProperties* Brush = NewObject<UTWModeBrushProperties>(GetTransientPackage());
	// The saved values must differ from the defaults, or a restore that did nothing would pass
	// too: the default Radius is 10, so reading 42 back proves the transfer.
	Brush->Radius = 42.0;
	Brush->Interaction = ETWSelectionInteraction::Lasso;
	Brush->bMirrorY = true;
	Brush->SaveProperties(nullptr, TEXT("TWModeTest"));
	UTWModePreviewProperties* Preview = NewObject<UTWModePreviewProperties>(GetTransientPackage());
	Preview->bShowPaint = false;
	Preview->HeatmapRange = 4.0;
	Preview->bQualityAvailable = true;
	Preview->QualityReport = TEXT("3 overlapping pairs");
	Preview->SaveProperties(nullptr, TEXT("TWModeTest"));

	UTWModeBrushProperties* NextBrush = NewObject<UTWModeBrushProperties>(GetTransientPackage());
	NextBrush->RestoreProperties(nullptr, TEXT("TWModeTest"));
	EXPECT_EQ(NextBrush->Radius, 42.0);
	EXPECT_EQ(NextBrush->Interaction, ETWSelectionInteraction::Lasso);
	EXPECT_TRUE(NextBrush->bMirrorY);
	UTWModePreviewProperties* NextPreview = NewObject<UTWModePreviewProperties>(GetTransientPackage());
	NextPreview->RestoreProperties(nullptr, TEXT("TWModeTest"));
	EXPECT_FALSE(NextPreview->bShowPaint);
	EXPECT_EQ(NextPreview->HeatmapRange, 4.0);
	// Both members were set before saving, to true and to a report text, and must still come back
	// at their defaults: they describe one tool's results, not a user setting.
	EXPECT_FALSE(NextPreview->bQualityAvailable);
	EXPECT_TRUE(NextPreview->QualityReport.IsEmpty());
}

TEST(UTWMeshAuthoringToolBuilder, ToolClassesAreTransientAndBuildPaintByDefault)
{
	EXPECT_EQ(NewObject<UTWMeshAuthoringToolBuilder>(GetTransientPackage())->Operation, ETWModeOperation::Paint);
	// The builder has no reflected property, so Operation is a plain C++ member that editor panels
	// and serialization do not see.
	EXPECT_TRUE(UTWMeshAuthoringToolBuilder::StaticClass()->GetAllProperties().IsEmpty());
	// Objects of a transient class are not saved to disk.
	for (UClass* Class : {UTWModeToolProperties::StaticClass(), UTWModeBrushProperties::StaticClass(),
						  UTWModePreviewProperties::StaticClass(), UTWMeshAuthoringToolBuilder::StaticClass()})
		EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Transient)) << *Class->GetName();
	// Reads the class default object, from which each new brush set takes its starting values.
	const UTWModeBrushProperties* Brush = GetDefault<UTWModeBrushProperties>();
	EXPECT_EQ(Brush->Radius, 10.0);
	EXPECT_EQ(Brush->Falloff, 0.5);
	EXPECT_TRUE(Brush->bFrontFacesOnly);
	EXPECT_TRUE(Brush->bConnectedOnly);
	// ShowOnlyInnerProperties lists the struct's members directly, without an expandable Hull
	// header around them.
	EXPECT_TRUE(FindFProperty<FProperty>(UTWModeToolProperties::StaticClass(), TEXT("Hull"))
					->HasMetaData(TEXT("ShowOnlyInnerProperties")));
}
