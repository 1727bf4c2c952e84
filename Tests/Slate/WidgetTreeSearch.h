// Finding widgets of one class under a widget, depth first in child order, as a test looks for what it clicks.
#pragma once

#include "Widgets/SWidget.h"

template <typename WidgetType> void CollectWidgetsOfType(const TSharedRef<SWidget>& Root, TArray<TSharedRef<WidgetType>>& OutWidgets)
{
	if (dynamic_cast<WidgetType*>(&Root.Get()) != nullptr)
	{
		OutWidgets.Add(StaticCastSharedRef<WidgetType>(Root));
	}
	FChildren* Children = Root->GetChildren();
	for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
	{
		CollectWidgetsOfType(Children->GetChildAt(Index), OutWidgets);
	}
}

template <typename WidgetType> TArray<TSharedRef<WidgetType>> FindWidgetsOfType(const TSharedRef<SWidget>& Root)
{
	TArray<TSharedRef<WidgetType>> Found;
	CollectWidgetsOfType(Root, Found);
	return Found;
}

// The first widget of the class whose GetLabel() is the text; null when there is none.
template <typename WidgetType> TSharedPtr<WidgetType> FindWidgetByLabel(const TSharedRef<SWidget>& Root, const FString& Label)
{
	for (const TSharedRef<WidgetType>& Widget : FindWidgetsOfType<WidgetType>(Root))
	{
		if (Widget->GetLabel().ToString() == Label)
		{
			return Widget;
		}
	}
	return nullptr;
}
