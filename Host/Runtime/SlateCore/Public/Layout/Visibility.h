// Whether a widget is drawn, takes space and receives pointer input.
#pragma once

#include "CoreMinimal.h"

struct SLATECORE_API EVisibility
{
	// Drawn, takes space, hit-testable.
	static const EVisibility Visible;
	// Not drawn and takes no space.
	static const EVisibility Collapsed;
	// Not drawn but takes space.
	static const EVisibility Hidden;
	// Drawn and takes space; neither it nor its children can be hit.
	static const EVisibility HitTestInvisible;
	// Drawn and takes space; only the widget itself cannot be hit.
	static const EVisibility SelfHitTestInvisible;

	EVisibility() : Value(EValue::Visible) {}

	bool IsVisible() const { return Value != EValue::Collapsed && Value != EValue::Hidden; }
	bool IsHitTestVisible() const { return Value == EValue::Visible; }
	bool AreChildrenHitTestVisible() const { return Value == EValue::Visible || Value == EValue::SelfHitTestInvisible; }
	FString ToString() const;

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

private:
	enum class EValue : uint8
	{
		Visible,
		Collapsed,
		Hidden,
		HitTestInvisible,
		SelfHitTestInvisible
	};
	explicit EVisibility(EValue InValue) : Value(InValue) {}
	EValue Value;
};
