/*
 * Checks the registry of decomposition backends: which names it lists and in what order, how
 * lookups treat case and unknown names, and what replacement, removal and concurrent use do to it.
 * Every test but the last builds a registry of its own, so scripted backends put over or beside
 * the built-in ones leave nothing behind. The last test changes the process-wide registry, because
 * the preset names are read from there, and has to put the built-in Native backend back.
 */
#include "Core/Decomposition/TWDecompositionBackendRegistry.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Core/Decomposition/TWDecompositionPresets.h"
#include "Core/Geometry/TWMesh.h"
#include "TWCancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// A backend whose name, availability and answer a test chooses.
class FScriptedBackend final : public ITWDecompositionBackend
{
public:
	FScriptedBackend(FName InName, bool bInAvailable, bool bInListed, FString InError)
		: Name(InName), bAvailable(bInAvailable), bListed(bInListed), Error(MoveTemp(InError))
	{
	}
	FName GetName() const override { return Name; }
	FText GetDisplayName() const override { return FText::FromName(Name); }
	bool IsAvailable() const override { return bAvailable; }
	bool PassesListFilter() const override { return bListed; }
	FTWCollisionResult Decompose(const FTWDecompositionRequest&) const override
	{
		// The request is ignored, its cancel token included, so the error text alone tells this
		// backend's answer from a built-in one's.
		FTWCollisionResult Result;
		Result.Error = Error;
		return Result;
	}

private:
	FName Name;
	bool bAvailable;
	bool bListed;
	FString Error;
};

TSharedRef<ITWDecompositionBackend, ESPMode::ThreadSafe> MakeScripted(const TCHAR* Name, bool bAvailable = true,
																	  bool bListed = true, const TCHAR* Error = TEXT(""))
{
	return MakeShared<FScriptedBackend, ESPMode::ThreadSafe>(FName(Name), bAvailable, bListed, FString(Error));
}

// Array comparison depends on order, so this order is part of the expectation. PrimitiveFirst
// comes before Primitives because the names first differ after "Primitive", where F sorts before
// s.
const TArray<FName> BuiltInSorted = {TEXT("CoACD"), TEXT("Native"), TEXT("PrimitiveFirst"), TEXT("Primitives")};
} // namespace

TEST(FTWDecompositionBackendRegistry, FreshRegistryListsTheFourBuiltInBackendsSortedIgnoringCase)
{
	const FTWDecompositionBackendRegistry Registry;
	EXPECT_EQ(Registry.GetBackendNames(false), BuiltInSorted);
	EXPECT_EQ(Registry.GetBackendNames(true), BuiltInSorted);
}

TEST(FTWDecompositionBackendRegistry, BuiltInBackendsCarryTheirNamesAndDisplayTexts)
{
	const FTWDecompositionBackendRegistry Registry;
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Display;
	} Cases[] = {{TEXT("CoACD"), TEXT("CoACD")},
				 {TEXT("Native"), TEXT("Native Unreal")},
				 {TEXT("Primitives"), TEXT("Primitive Decomposition")},
				 {TEXT("PrimitiveFirst"), TEXT("Primitives First, CoACD Residuals")}};
	for (const auto& Case : Cases)
	{
		const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend = Registry.Find(Case.Name);
		// An ASSERT, because the lines below dereference the pointer.
		ASSERT_TRUE(Backend) << Case.Name;
		EXPECT_EQ(Backend->GetName(), FName(Case.Name));
		EXPECT_EQ(Backend->GetDisplayName().ToString(), FString(Case.Display));
		EXPECT_TRUE(Backend->IsAvailable() && Backend->PassesListFilter()) << Case.Name;
	}
}

TEST(FTWDecompositionBackendRegistry, LookupsIgnoreCaseAndUnknownNamesFindNothing)
{
	const FTWDecompositionBackendRegistry Registry;
	// Shared pointers compare by address, so both spellings must lead to the same object.
	EXPECT_EQ(Registry.Find(TEXT("coacd")), Registry.Find(TEXT("CoACD")));
	EXPECT_TRUE(Registry.Find(TEXT("PRIMITIVES")));
	EXPECT_FALSE(Registry.Find(TEXT("Vantor")));
	EXPECT_FALSE(Registry.Find(NAME_None));
}

TEST(FTWDecompositionBackendRegistry, ReplacedBackendLivesOnForTheCallerThatHoldsIt)
{
	FTWDecompositionBackendRegistry Registry;
	// Holds a strong reference, which keeps the built-in backend alive once Register drops the
	// registry's own.
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Before = Registry.Find(TEXT("Native"));
	Registry.Register(MakeScripted(TEXT("Native"), true, true, TEXT("replacement")));
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> After = Registry.Find(TEXT("Native"));
	ASSERT_TRUE(Before && After);
	EXPECT_NE(Before, After);
	// The built-in Native backend answers a cancelled request with the cancelled result; the replacement with its text.
	FTWDecompositionRequest Request;
	const FTWCancellationToken Token;
	Token.Cancel();
	// The request keeps only the token's address, so the token must outlive both Decompose calls.
	Request.Cancel = &Token;
	EXPECT_TRUE(Before->Decompose(Request).bCancelled);
	EXPECT_EQ(After->Decompose(Request).Error, TEXT("replacement"));
	// Replacing a backend under its own name adds no second entry.
	EXPECT_EQ(Registry.GetBackendNames(false), BuiltInSorted);
}

TEST(FTWDecompositionBackendRegistry, ListingsSkipUnavailableAndFilteredBackendsThatFindStillReturns)
{
	FTWDecompositionBackendRegistry Registry;
	Registry.Register(MakeScripted(TEXT("Offline"), false, true));
	Registry.Register(MakeScripted(TEXT("Hidden"), true, false));
	Registry.Register(MakeScripted(TEXT("alpha")));
	EXPECT_TRUE(Registry.Find(TEXT("Offline")));
	// Without the list filter only the unavailable Offline drops out; with it, Hidden goes too.
	// The lower-case alpha would come last in a case-sensitive order, so its first place shows
	// that case is ignored.
	EXPECT_EQ(Registry.GetBackendNames(false), (TArray<FName>{TEXT("alpha"), TEXT("CoACD"), TEXT("Hidden"), TEXT("Native"),
															  TEXT("PrimitiveFirst"), TEXT("Primitives")}));
	EXPECT_EQ(Registry.GetBackendNames(true),
			  (TArray<FName>{TEXT("alpha"), TEXT("CoACD"), TEXT("Native"), TEXT("PrimitiveFirst"), TEXT("Primitives")}));
	// Removal ignores case as well, and an unknown name is no error.
	Registry.Unregister(TEXT("ALPHA"));
	Registry.Unregister(TEXT("NeverRegistered"));
	EXPECT_FALSE(Registry.Find(TEXT("alpha")));
}

TEST(FTWDecompositionBackendRegistry, ConcurrentLookupsAndReplacementsAlwaysFindABackend)
{
	FTWDecompositionBackendRegistry Registry;
	std::atomic<bool> bMissing{false};
	std::thread Writer(
		[&Registry]()
		{
			for (int32 Round = 0; Round < 2000; ++Round)
			{
				Registry.Register(MakeScripted(TEXT("Native")));
			}
		});
	std::thread Reader(
		[&Registry, &bMissing]()
		{
			for (int32 Round = 0; Round < 2000; ++Round)
			{
				const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Backend = Registry.Find(TEXT("Native"));
				// A replacement made visible as a removal followed by an addition could show a
				// null backend or three names here.
				if (!Backend || Backend->GetName() != FName(TEXT("Native")) || Registry.GetBackendNames(false).Num() != 4)
				{
					bMissing = true;
				}
			}
		});
	Writer.join();
	Reader.join();
	EXPECT_FALSE(bMissing);
}

TEST(TWDecompositionPresets, AvailableNamesComeFromTheRegistryInCatalogueOrder)
{
	FTWDecompositionBackendRegistry& Registry = FTWDecompositionBackendRegistry::Get();
	const TSharedPtr<ITWDecompositionBackend, ESPMode::ThreadSafe> Native = Registry.Find(TEXT("Native"));
	ASSERT_TRUE(Native);
	Registry.Register(MakeScripted(TEXT("Native"), false));
	Registry.Register(MakeScripted(TEXT("Extra")));
	const TArray<FName> Names = TW::DecompositionPresets::GetAvailableBackendNames();
	// Names already holds its own list, so the registry is put back before the checks run. Native
	// has kept the built-in backend alive meanwhile.
	Registry.Unregister(TEXT("Extra"));
	Registry.Register(Native.ToSharedRef());
	// Catalogue order puts Primitives before PrimitiveFirst, unlike the sorted registry listing.
	// Native is gone because it was unavailable, and Extra, which the catalogue does not know,
	// follows at the end.
	EXPECT_EQ(Names, (TArray<FName>{TEXT("CoACD"), TEXT("Primitives"), TEXT("PrimitiveFirst"), TEXT("Extra")}));
	EXPECT_EQ(TW::DecompositionPresets::GetAvailableBackendNames(),
			  (TArray<FName>{TEXT("CoACD"), TEXT("Native"), TEXT("Primitives"), TEXT("PrimitiveFirst")}));
}
