/*
 * Builds one Slate style set from a table of engine icon files and registers it under a fixed
 * name. Initialize turns each table row into a normal and a small brush; Shutdown takes the set
 * out of the registry and then lets go of it. The StyleSet pointer doubles as the flag for whether
 * the set exists, so both calls can be repeated, and Get has an answer before, between and after
 * them.
 */
#include "TWStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Misc/Paths.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"

TSharedPtr<FSlateStyleSet> FTWStyle::StyleSet;

namespace
{
struct FTWIcon
{
	// The brush name; Initialize appends ".Small" to it for the second size.
	const TCHAR* Key;
	bool bEditorFolder; // Editor/Slate/Starship rather than Slate/Starship
	const TCHAR* Icon;	// path inside the folder, without extension, spelled as the engine names the file
};

constexpr FTWIcon Icons[] = {
	{TEXT("Tarnwick.Paint"), true, TEXT("Common/Paintbrush")},
	{TEXT("Tarnwick.Select"), true, TEXT("Common/SelectInViewport")},
	{TEXT("Tarnwick.Fit"), true, TEXT("Common/Geometry")},
	{TEXT("Tarnwick.Auto"), true, TEXT("Common/Adjust")},
	{TEXT("Tarnwick.Bake"), true, TEXT("Common/SaveCurrent")},
	{TEXT("Tarnwick.QA"), true, TEXT("Common/validate")},
	{TEXT("Tarnwick.AddHull"), false, TEXT("Common/plus")},
	{TEXT("Tarnwick.DeleteHull"), false, TEXT("Common/Delete")},
	{TEXT("Tarnwick.DuplicateHull"), false, TEXT("Common/Duplicate")},
	{TEXT("Tarnwick.SelectAll"), false, TEXT("Common/check-circle")},
	{TEXT("Tarnwick.Invert"), false, TEXT("Common/FlipHorizontal")},
	{TEXT("Tarnwick.Grow"), false, TEXT("Common/plus-circle")},
	{TEXT("Tarnwick.Shrink"), false, TEXT("Common/minus-circle")},
	{TEXT("Tarnwick.ClearSelection"), false, TEXT("Common/x-circle")},
	{TEXT("Tarnwick.Accept"), false, TEXT("Common/check")},
	{TEXT("Tarnwick.Cancel"), false, TEXT("Common/close")},
	{TEXT("Tarnwick.FitAll"), true, TEXT("Common/UpdateAll")},
	{TEXT("Tarnwick.ToggleCollision"), true, TEXT("Common/Collision")},
	{TEXT("Tarnwick.TogglePaintOverlay"), true, TEXT("Common/SetShowVertexColors")},
	{TEXT("Tarnwick.ToggleHeatmap"), true, TEXT("Common/Visualize")},
	{TEXT("Tarnwick.ToggleWalkable"), true, TEXT("Common/PlayerCollision")},
	{TEXT("Tarnwick.ToggleOverlaps"), true, TEXT("Common/Layers")},
	{TEXT("Tarnwick.ModeIcon"), true, TEXT("Common/Collision")},
	{TEXT("Tarnwick.ExportCollision"), false, TEXT("Common/export")},
	{TEXT("Tarnwick.ImportCollision"), false, TEXT("Common/import")},
	{TEXT("Tarnwick.ApplyRecipe"), true, TEXT("Common/Apply")},
};
} // namespace

void FTWStyle::Initialize()
{
	if (StyleSet)
	{
		return;
	}
	StyleSet = MakeShared<FSlateStyleSet>(GetStyleSetName());
	// Names this set does not define are looked up in the application style.
	StyleSet->SetParentStyleName(FAppStyle::GetAppStyleSetName());
	for (const FTWIcon& Icon : Icons)
	{
		// For "Tarnwick.Paint" this gives "Editor/Slate/Starship/Common/Paintbrush.svg" under the
		// engine's content folder.
		const FString File =
			FPaths::Combine(FPaths::EngineContentDir(),
							Icon.bEditorFolder ? TEXT("Editor/Slate/Starship") : TEXT("Slate/Starship"), Icon.Icon) +
			TEXT(".svg");
		// The style set takes ownership of both brushes and deletes them with itself, so nothing
		// else may delete them.
		StyleSet->Set(Icon.Key, new FSlateVectorImageBrush(File, FVector2D(20.0, 20.0)));
		StyleSet->Set(FName(FString(Icon.Key) + TEXT(".Small")), new FSlateVectorImageBrush(File, FVector2D(16.0, 16.0)));
	}
	FSlateStyleRegistry::RegisterSlateStyle(*StyleSet);
}

void FTWStyle::Shutdown()
{
	if (!StyleSet)
	{
		return;
	}
	// The registry does not own the set, so the set has to leave it before it is destroyed.
	FSlateStyleRegistry::UnRegisterSlateStyle(*StyleSet);
	StyleSet.Reset();
}

FName FTWStyle::GetStyleSetName()
{
	static const FName Name(TEXT("TWStyle"));
	return Name;
}

const ISlateStyle& FTWStyle::Get()
{
	// A caller must not keep the reference across Shutdown, which releases the set behind it.
	return StyleSet ? static_cast<const ISlateStyle&>(*StyleSet) : FAppStyle::Get();
}
