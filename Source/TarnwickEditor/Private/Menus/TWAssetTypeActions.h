// The asset type actions of the classes the plug-in's editors handle: a double click on a Static Mesh in the
// Content Browser opens the Static Mesh collision editor, on a Skeletal Mesh or a Geometry Collection the context
// editor. Registered with the asset tools while the plug-in's menus are.
#pragma once

#include "CoreMinimal.h"
#include "AssetTypeActions_Base.h"
#include "UObject/ObjectPtr.h"

class FTWAssetTypeActions final : public FAssetTypeActions_Base
{
public:
	explicit FTWAssetTypeActions(UClass* InSupportedClass) : SupportedClass(InSupportedClass) {}

	FText GetName() const override;
	UClass* GetSupportedClass() const override { return SupportedClass; }
	// Opens or focuses the plug-in's editor of each object, in order; objects of other classes are skipped.
	void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor) override;

	// One actions object for each of the three classes, added to (or removed from) the asset tools.
	static void RegisterAll();
	static void UnregisterAll();

private:
	TObjectPtr<UClass> SupportedClass;
};
