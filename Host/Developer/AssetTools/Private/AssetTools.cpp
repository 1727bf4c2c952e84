/*
 * Creates assets in packages of their own, finds free package names and looks up the actions
 * registered for a class. One function-local static object answers every IAssetTools::Get call, so
 * all callers share one list of registered actions. CreateAsset and CreateUniqueAssetName use the
 * same "taken" test, so a name from the second passes that test in the first unless something
 * claims it in between.
 */
#include "AssetToolsModule.h"

#include "Factories/Factory.h"
#include "IAssetTypeActions.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

namespace
{
bool IsPackageNameTaken(const FString& PackageName)
{
	// A package created but not yet saved has no file, so the disk check alone would offer its
	// name again.
	return FindObject<UPackage>(nullptr, *PackageName) != nullptr || FPackageName::DoesPackageExist(PackageName);
}

class FHostAssetTools : public IAssetTools
{
public:
	UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory,
						 FName) override
	{
		const FString PackageName = PackagePath + TEXT("/") + AssetName;
		FText Reason;
		if (AssetName.IsEmpty() || !FPackageName::IsValidLongPackageName(PackageName, false, &Reason))
		{
			UE_LOG(LogAssetTools, Warning, TEXT("Cannot create asset '%s': %s"), *PackageName, *Reason.ToString());
			return nullptr;
		}
		if (IsPackageNameTaken(PackageName))
		{
			UE_LOG(LogAssetTools, Warning, TEXT("An asset already exists at '%s'"), *PackageName);
			return nullptr;
		}
		// An explicit AssetClass wins over the factory's class. With neither, the return comes
		// before CreatePackage, so no empty package is left behind.
		UClass* Class = AssetClass ? AssetClass : (Factory ? Factory->GetSupportedClass() : nullptr);
		if (!Class)
			return nullptr;
		UPackage* Package = CreatePackage(*PackageName);
		const EObjectFlags Flags = RF_Public | RF_Standalone | RF_Transactional;
		UObject* Asset = Factory ? Factory->FactoryCreateNew(Class, Package, FName(*AssetName), Flags, nullptr, nullptr)
								 : StaticConstructObject_Internal(Class, Package, FName(*AssetName), Flags, nullptr);
		if (!Asset)
		{
			Package->MarkAsGarbage();
			return nullptr;
		}
		Package->SetDirtyFlag(true);
		return Asset;
	}

	void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName,
							   FString& OutAssetName) override
	{
		OutPackageName = InBasePackageName + InSuffix;
		// Each candidate is rebuilt from the base, so numbers do not pile up: with
		// "/Game/Rock_Mat" and "/Game/Rock_Mat_1" taken, the loop ends at N = 2 with
		// "/Game/Rock_Mat_2".
		for (int32 N = 1; IsPackageNameTaken(OutPackageName); ++N)
			OutPackageName = FString::Printf(TEXT("%s%s_%d"), *InBasePackageName, *InSuffix, N);
		OutAssetName = FPackageName::GetLongPackageAssetName(OutPackageName);
	}

	void RegisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& NewActions) override { TypeActions.Add(NewActions); }

	void UnregisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& ActionsToRemove) override
	{
		TypeActions.Remove(ActionsToRemove);
	}

	TWeakPtr<IAssetTypeActions> GetAssetTypeActionsForClass(const UClass* Class) const override
	{
		// The class chain is the outer loop, so a nearer class beats a base class whatever the
		// order of registration.
		for (const UClass* Search = Class; Search; Search = Search->GetSuperClass())
		{
			for (int32 Index = TypeActions.Num() - 1; Index >= 0; --Index)
			{
				if (TypeActions[Index]->GetSupportedClass() == Search)
				{
					// The caller gets a weak pointer; the strong reference held here is in
					// TypeActions, so the result may expire once the actions are unregistered.
					return TypeActions[Index];
				}
			}
		}
		return nullptr;
	}

private:
	TArray<TSharedRef<IAssetTypeActions>> TypeActions;
};
} // namespace

IAssetTools& IAssetTools::Get()
{
	static FHostAssetTools Tools;
	return Tools;
}

FAssetToolsModule& FAssetToolsModule::GetModule()
{
	static FAssetToolsModule Module;
	return Module;
}
