// Context editors of the fixture character and wall, built without a window: the asset editor makes the toolkit
// and the toolkit builds its widgets and regions as it does before its window opens.
#pragma once

#include "Authoring/TWHullDef.h"
#include "Authoring/TWHullSettingsCopy.h"
#include "Authoring/TWHullTestUtils.h"
#include "ContextEditor/TWContextCommands.h"
#include "ContextEditor/TWContextEditorToolkit.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TWContextAssetEditor.h"
#include "Editor/TWHullDetails.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace TWContextEditorTest
{
// The editor module registers the context commands at start-up; tests that make editors without it do the same.
inline void RegisterContextCommands()
{
	TCommands<FTWContextCommands>::Register();
}

inline TSharedRef<FTWContextEditorToolkit> MakeEditor(UObject* Asset)
{
	RegisterContextCommands();
	UTWContextAssetEditor* AssetEditor = NewObject<UTWContextAssetEditor>(GetTransientPackage());
	AssetEditor->EditedAsset = Asset;
	const TSharedRef<FTWContextEditorToolkit> Toolkit =
		StaticCastSharedRef<FTWContextEditorToolkit>(AssetEditor->CreateToolkit().ToSharedRef());
	Toolkit->CreateWidgets();
	return Toolkit;
}

// Whether the collision details show Hull as they should: its settings, and none of its paint, which stays with the hull.
inline testing::AssertionResult DetailsShowSettingsOf(const FTWContextEditorToolkit& Editor, const FTWHullDef& Hull)
{
	const FTWHullDef& Shown = Editor.GetHullDetails()->Hull;
	if (!TW::HaveSameHullSettings(Shown, Hull))
	{
		return testing::AssertionFailure() << "the details show other settings than the hull's";
	}
	if (!Shown.Triangles.IsEmpty() || !Shown.PaintSamples.IsEmpty() || !Shown.PaintWeights.IsEmpty() ||
		!Shown.UnmappedPaintSamples.IsEmpty())
	{
		return testing::AssertionFailure() << "the details hold paint";
	}
	return testing::AssertionSuccess();
}

// Every test starts and ends with an empty undo history.
struct FUndoScope
{
	FUndoScope() { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
	~FUndoScope() { GEditor->ResetTransaction(FText::FromString(TEXT("Test"))); }
};
} // namespace TWContextEditorTest
