/*
 * Defines the shared visibility constants and gives the name of a value as text.
 */
#include "Layout/Visibility.h"

const EVisibility EVisibility::Visible(EVisibility::EValue::Visible);
const EVisibility EVisibility::Collapsed(EVisibility::EValue::Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::EValue::Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::EValue::HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::EValue::SelfHitTestInvisible);

FString EVisibility::ToString() const
{
	switch (Value)
	{
		case EValue::Visible:
			return TEXT("Visible");
		case EValue::Collapsed:
			return TEXT("Collapsed");
		case EValue::Hidden:
			return TEXT("Hidden");
		case EValue::HitTestInvisible:
			return TEXT("HitTestInvisible");
		case EValue::SelfHitTestInvisible:
			return TEXT("SelfHitTestInvisible");
	}
	// Reached only by a value that matches none of the cases, so that the function returns a
	// string on every path.
	return TEXT("Visible");
}
