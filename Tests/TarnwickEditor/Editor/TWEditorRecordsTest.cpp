/*
 * Pins down what scripts can see of the editor: the records that describe its state and the
 * enumerations that name its actions. The first test reads default-constructed records, and the
 * others read flags and metadata from the reflection data, so no editor has to be open. Expected
 * texts are compared word for word, which means that a changed tooltip or category has to be
 * changed here too.
 */
#include "Editor/TWSelectionInteraction.h"
#include "Mode/TWModeOperation.h"
#include "Recipes/TWBatchAssetResult.h"
#include "Scripting/Records/TWEditorActions.h"
#include "Scripting/Records/TWEditorStates.h"
#include "Scripting/Records/TWPaintStrokeStats.h"
#include "Skeletal/TWJointInfo.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(FTWStaticEditorState, ASnapshotWithoutAnEditorHasNoActiveHullOrSelection)
{
	// Nothing fills these records, so the values come from their member initialisers. Index 0
	// would name a real hull or bone, which is why "nothing selected" has to be -1 (INDEX_NONE).
	const FTWStaticEditorState State;
	EXPECT_FALSE(State.bOpen);
	EXPECT_FALSE(State.bBusy);
	EXPECT_EQ(State.HullCount, 0);
	EXPECT_EQ(State.ActiveHullIndex, -1);
	EXPECT_TRUE(State.ActiveHullName.IsNone());
	EXPECT_FALSE(State.bShowCollision);
	EXPECT_EQ(State.ViewportSize, FIntPoint(0, 0));
	EXPECT_TRUE(State.Status.IsEmpty());

	const FTWContextEditorState Context;
	EXPECT_FALSE(Context.bOpen);
	EXPECT_EQ(Context.SelectedIndex, INDEX_NONE);
	EXPECT_EQ(Context.RegionCount, 0);

	const FTWPaintStrokeStats Stats;
	EXPECT_FALSE(Stats.bValid);
	EXPECT_EQ(Stats.FrameSamples, 0);
	EXPECT_EQ(Stats.MeanFPS, 0.0);
	EXPECT_EQ(Stats.MinFPS, 0.0);
}

TEST(FTWStaticEditorState, ScriptsReadButNeverWriteTheSnapshots)
{
	struct FCase
	{
		UScriptStruct* Struct;
		const TCHAR* Category;
	};
	const FCase Cases[] = {
		{FTWStaticEditorState::StaticStruct(), TEXT("Tarnwick")},  {FTWContextEditorState::StaticStruct(), TEXT("Tarnwick")},
		{FTWPaintStrokeStats::StaticStruct(), TEXT("Tarnwick")},   {FTWBatchAssetResult::StaticStruct(), TEXT("Collision")},
		{FTWJointInfo::StaticStruct(), TEXT("Tarnwick|Skeletal")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Struct->GetMetaData(TEXT("BlueprintType")), TEXT("true")) << *Case.Struct->GetName();
		// Walks all reflected properties, so a field added later is covered without touching the
		// test, and it must carry the category of its record.
		for (FProperty* Property : Case.Struct->GetAllProperties())
		{
			const FString Name = Case.Struct->GetName() + TEXT(".") + Property->GetName();
			// Both flags are required together: visible to Blueprints, and read-only there. The
			// absence of CPF_Edit, checked next, keeps the field out of details panels.
			EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly)) << *Name;
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Edit)) << *Name;
			EXPECT_EQ(Property->GetMetaData(TEXT("Category")), Case.Category) << *Name;
		}
	}
	EXPECT_EQ(FindFProperty<FProperty>(FTWStaticEditorState::StaticStruct(), TEXT("bBusy"))->GetMetaData(TEXT("ToolTip")),
			  TEXT("A job is running or scheduled, or a stroke is in progress."));
	EXPECT_EQ(
		FindFProperty<FProperty>(FTWContextEditorState::StaticStruct(), TEXT("SelectedIndex"))->GetMetaData(TEXT("ToolTip")),
		TEXT("Bone index or piece transform index, or INDEX_NONE."));
}

TEST(ETWSelectionInteraction, InteractionsCarryTheirNamesAndTooltips)
{
	struct FCase
	{
		ETWSelectionInteraction Value;
		const TCHAR* DisplayName;
		const TCHAR* ToolTip;
	};
	const FCase Cases[] = {
		{ETWSelectionInteraction::Brush, TEXT("Brush"), TEXT("Paint triangles under the brush.")},
		{ETWSelectionInteraction::Connected, TEXT("Connected"),
		 TEXT("Click to select connected triangles within the flood angle.")},
		{ETWSelectionInteraction::MaterialSlot, TEXT("Material Slot"),
		 TEXT("Click to select every triangle of a material slot.")},
		{ETWSelectionInteraction::UVIsland, TEXT("UV Island"), TEXT("Click to select a UV0 island.")},
		{ETWSelectionInteraction::Lasso, TEXT("Lasso"), TEXT("Drag a freehand lasso.")},
	};
	const UEnum* Enum = StaticEnum<ETWSelectionInteraction>();
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Enum->GetDisplayNameTextByValue(int64(Case.Value)).ToString(), Case.DisplayName);
		// The two lookups take different arguments: display names are found by value, tooltips by
		// position in the enum. The value is therefore turned into an index first.
		EXPECT_EQ(Enum->GetToolTipTextByIndex(Enum->GetIndexByValue(int64(Case.Value))).ToString(), Case.ToolTip);
	}
}

TEST(ETWStaticEditorAction, EditorEnumerationsAreScriptableExceptTheModeTools)
{
	for (const UEnum* Enum : {StaticEnum<ETWStaticEditorAction>(), StaticEnum<ETWContextEditorAction>(),
							  StaticEnum<ETWEditorPreview>(), StaticEnum<ETWSelectionInteraction>()})
		EXPECT_EQ(Enum->GetMetaData(TEXT("BlueprintType")), TEXT("true")) << *Enum->GetName();
	// The mode operations are the exception: the key must be absent altogether, not merely hold
	// another value.
	EXPECT_FALSE(StaticEnum<ETWModeOperation>()->HasMetaData(TEXT("BlueprintType")));
	// Appending an enumerator raises this maximum, so the test fails until the number is updated
	// with it.
	EXPECT_EQ(StaticEnum<ETWModeOperation>()->GetMaxEnumValue(), 6);

	const UEnum* Actions = StaticEnum<ETWStaticEditorAction>();
	// The second argument is an index, not a value. Casting the enumerator works as long as the
	// values count up from 0 without gaps; an explicit value in the enum would call for
	// GetIndexByValue, as in the test above.
	EXPECT_EQ(Actions->GetMetaData(TEXT("ToolTip"), int32(ETWStaticEditorAction::Cancel)),
			  TEXT("Cancels an open stroke or the running job (Escape)."));
	// Without an index the same call returns the tooltip of the enum type itself.
	EXPECT_EQ(Actions->GetMetaData(TEXT("ToolTip")),
			  TEXT("Commands of the standalone Static Mesh editor that take no argument. Each runs the handler its toolbar "
				   "button or hotkey runs."));
	EXPECT_EQ(StaticEnum<ETWEditorPreview>()->GetMetaData(TEXT("ToolTip"), int32(ETWEditorPreview::HiddenCollision)),
			  TEXT("Show Hidden Collision: solid fills drawn through the mesh."));
}
