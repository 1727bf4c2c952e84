/*
 * Loads a collision recipe asset and sorts the outcome into loaded, not found or damaged.
 * LoadCollisionRecipe first checks that the package exists, then loads the object while a
 * temporary log device listens, and finally checks the type and the enumeration values of the
 * steps. The caller gets a recipe only when all of these pass; otherwise OutRecipe is null and
 * OutError holds the reason.
 */
#include "Batch/TWRecipeAssetLoad.h"

#include "CoreGlobals.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/PackageName.h"
#include "Recipes/TWCollisionRecipe.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <mutex>

namespace
{
// The first warning or error logged while it is registered: a load that warned did not read the file as written.
class FTWFirstLoadProblem : public FOutputDevice
{
public:
	FTWFirstLoadProblem() { GLog->AddOutputDevice(this); }
	~FTWFirstLoadProblem() override { GLog->RemoveOutputDevice(this); }
	FTWFirstLoadProblem(const FTWFirstLoadProblem&) = delete;
	FTWFirstLoadProblem& operator=(const FTWFirstLoadProblem&) = delete;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName&) override
	{
		// Log lines can arrive from several threads at once, so the text is written and read under
		// the lock. Lower verbosity values are more severe: Error and Warning pass the test below,
		// Display does not.
		const std::lock_guard<std::mutex> Guard(Mutex);
		if (Problem.IsEmpty() && Verbosity <= ELogVerbosity::Warning)
		{
			Problem = V;
		}
	}
	bool CanBeUsedOnAnyThread() const override { return true; }
	bool CanBeUsedOnMultipleThreads() const override { return true; }

	FString Get() const
	{
		const std::lock_guard<std::mutex> Guard(Mutex);
		return Problem;
	}

private:
	mutable std::mutex Mutex;
	FString Problem;
};

// The first step field that holds a value outside its enumeration, or empty.
FString FindInvalidStepValue(const UTWCollisionRecipe& Recipe)
{
	const UEnum* Operations = StaticEnum<ETWRecipeOperation>();
	const UEnum* Types = StaticEnum<ETWHullType>();
	for (int32 Index = 0; Index < Recipe.Steps.Num(); ++Index)
	{
		const FTWRecipeStep& Step = Recipe.Steps[Index];
		if (!Operations->IsValidEnumValue(int64(Step.Operation)))
		{
			// Steps are counted from 1 in the message, so index 0 reads as step 1.
			return FString::Printf(TEXT("step %d has the unknown operation %d"), Index + 1, int32(Step.Operation));
		}
		if (!Types->IsValidEnumValue(int64(Step.PrimitiveType)))
		{
			return FString::Printf(TEXT("step %d has the unknown primitive type %d"), Index + 1, int32(Step.PrimitiveType));
		}
	}
	return FString();
}
} // namespace

ETWRecipeLoadStatus TW::LoadCollisionRecipe(const FString& ObjectPath, const FString& Shown, UTWCollisionRecipe*& OutRecipe,
											FString& OutError)
{
	check(IsInGameThread());
	OutRecipe = nullptr;
	const auto Damaged = [&](const FString& Reason)
	{
		OutError = FString::Printf(TEXT("The collision recipe '%s' is damaged: %s"), *Shown, *Reason);
		return ETWRecipeLoadStatus::Damaged;
	};
	const FString PackageName = FPackageName::ObjectPathToPackageName(ObjectPath);
	// A package already in memory counts as found even if it has no file on disk.
	if (!FindPackage(nullptr, *PackageName) && !FPackageName::DoesPackageExist(PackageName))
	{
		OutError = FString::Printf(TEXT("No collision recipe asset '%s' was found."), *Shown);
		return ETWRecipeLoadStatus::NotFound;
	}
	UObject* Object = nullptr;
	FString Problem;
	{
		// The inner scope unregisters the device right after the load, so later log lines are not
		// taken for load problems.
		const FTWFirstLoadProblem Log;
		// Asks for a plain UObject so that an asset of another class still loads and can be named
		// in the error.
		Object = StaticLoadObject(UObject::StaticClass(), nullptr, *ObjectPath, nullptr, LOAD_NoWarn);
		Problem = Log.Get();
	}
	if (!Problem.IsEmpty())
	{
		return Damaged(Problem);
	}
	if (!Object)
	{
		return Damaged(
			FString::Printf(TEXT("its package holds no asset '%s'"), *FPackageName::ObjectPathToObjectName(ObjectPath)));
	}
	UTWCollisionRecipe* Recipe = Cast<UTWCollisionRecipe>(Object);
	if (!Recipe)
	{
		return Damaged(FString::Printf(TEXT("the asset is a %s, not a collision recipe"), *Object->GetClass()->GetName()));
	}
	if (const FString Invalid = FindInvalidStepValue(*Recipe); !Invalid.IsEmpty())
	{
		return Damaged(Invalid);
	}
	OutRecipe = Recipe;
	return ETWRecipeLoadStatus::Loaded;
}
