// Where a menu section goes among the sections of its menu when the menu is generated.
#pragma once

#include "CoreMinimal.h"

enum class EToolMenuInsertType : uint8
{
	// In the order the sections were added.
	Default,
	// Before every section that is not First.
	First,
	// After every section that is not Last.
	Last,
};

struct FToolMenuInsert
{
	FToolMenuInsert() = default;
	FToolMenuInsert(FName InName, EToolMenuInsertType InPosition) : Name(InName), Position(InPosition) {}

	// The section the position is relative to; unused by First and Last.
	FName Name;
	EToolMenuInsertType Position = EToolMenuInsertType::Default;
};
