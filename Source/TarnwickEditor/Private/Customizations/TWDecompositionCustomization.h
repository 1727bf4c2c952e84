// The details customization of FTWDecompositionSettings wherever a panel shows one: a header that sums the value up
// as its preset and backend, a preset picker that writes a preset's values, a backend picker over the backend
// catalogue with a warning row, and the struct's other fields with those of each further category in a group. One
// instance serves one struct value, which may stand for several edited objects. Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Core/Generation/TWQualityPresets.h"
#include "IPropertyTypeCustomization.h"
#include "Layout/Visibility.h"
#include "Misc/Optional.h"

class IPropertyHandle;
class SWidget;

// What the edited structs hold, read when the panel asks.
struct FTWEditedDecompositionState
{
	bool bHasValue = false;
	// The structs do not all match the same preset (or one matches none).
	bool bMixedPreset = false;
	bool bMixedBackend = false;
	// The first struct's preset; unset when it matches none.
	TOptional<ETWQualityPreset> Preset;
	FName BackendName;
};

class FTWDecompositionCustomization : public IPropertyTypeCustomization
{
public:
	static TSharedRef<IPropertyTypeCustomization> MakeInstance();

	virtual void CustomizeHeader(TSharedRef<IPropertyHandle> PropertyHandle, FDetailWidgetRow& HeaderRow,
								 IPropertyTypeCustomizationUtils& CustomizationUtils) override;
	virtual void CustomizeChildren(TSharedRef<IPropertyHandle> PropertyHandle, IDetailChildrenBuilder& ChildBuilder,
								   IPropertyTypeCustomizationUtils& CustomizationUtils) override;

	FTWEditedDecompositionState ReadSettings() const;

	FText GetSummaryText() const;
	FText GetPresetText() const;
	TSharedRef<SWidget> BuildPresetMenu();
	void OnPresetSelected(ETWQualityPreset Preset);
	bool IsPresetChecked(ETWQualityPreset Preset) const;
	bool IsCustomChecked() const;
	TSharedRef<SWidget> BuildBackendMenu();
	void OnBackendSelected(FName Backend);
	bool IsBackendChecked(FName Backend) const;
	FText GetBackendText() const;
	FText GetBackendComboTooltip() const;
	EVisibility GetBackendIconVisibility() const;
	TOptional<FText> GetBackendWarning() const;
	FText GetWarningText() const;
	EVisibility GetWarningVisibility() const;

private:
	TWeakPtr<FTWDecompositionCustomization> AsWeak();

	TSharedPtr<IPropertyHandle> StructHandle;
	TSharedPtr<IPropertyHandle> BackendHandle;
};
