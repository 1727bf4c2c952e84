// The kinds of multi-boxes (menus, toolbars) and of the blocks they hold.
#pragma once

#include "CoreMinimal.h"

enum class EMultiBoxType : uint8
{
	MenuBar,
	ToolBar,
	SlimHorizontalToolBar,
	// Buttons that wrap onto further rows (FUniformToolBarBuilder).
	UniformToolBar,
	Menu,
};

enum class EMultiBlockType : uint8
{
	None,
	Heading,
	MenuEntry,
	Separator,
	ToolBarButton,
	ToolBarComboButton,
	Widget,
};

// How a toolbar lets the user rearrange it; the host's toolbars are fixed, so only the name is kept.
struct SLATE_API FMultiBoxCustomization
{
	static const FMultiBoxCustomization None;

	static FMultiBoxCustomization AllowCustomization(FName InCustomizationName)
	{
		return FMultiBoxCustomization(InCustomizationName);
	}
	FName GetCustomizationName() const { return CustomizationName; }

private:
	explicit FMultiBoxCustomization(FName InCustomizationName) : CustomizationName(InCustomizationName) {}
	FName CustomizationName;
};
