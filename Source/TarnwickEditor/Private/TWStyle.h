// FTWStyle owns the plug-in's Slate style set "TWStyle": the icons of its commands, menu entries and editor mode, all
// of them the engine's own vector icons, so the plug-in ships no image files. Game thread only.
#pragma once

#include "CoreMinimal.h"

class FSlateStyleSet;
class ISlateStyle;

class FTWStyle
{
public:
	// Creates and registers the set; does nothing while it exists.
	static void Initialize();
	// Unregisters and destroys the set; does nothing while it does not exist.
	static void Shutdown();
	static FName GetStyleSetName();
	// The set, or the application style while the set does not exist.
	static const ISlateStyle& Get();

private:
	static TSharedPtr<FSlateStyleSet> StyleSet;
};
