/*
 * Follows objects from the class default through construction, naming, lookup and duplication to
 * garbage collection. The tests build small object graphs with NewObject and then ask by path,
 * cast, iterator or weak pointer what exists. Where survival is the question, CollectGarbage is
 * called outright, and weak pointers taken beforehand report the result, since a raw pointer to a
 * freed object must not be read. Objects that have to outlive a collection are put in the root set
 * and taken out again at the end, so that they do not linger for later tests.
 */
#include "ReflectionTestTypes.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "Templates/Casts.h"

#include <gtest/gtest.h>

TEST(ObjectLifetime, DefaultsComeFromTheClassDefaultObject)
{
	const UTestAsset* Defaults = GetDefault<UTestAsset>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Defaults->SchemaVersion, 2); // PostInitProperties leaves the class default alone
	EXPECT_EQ(Defaults->PostInitCount, 1);
	EXPECT_EQ(Defaults, GetDefault<UTestAsset>());
	EXPECT_EQ(Defaults->GetName(), TEXT("Default__TestAsset"));

	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Lifetime"));
	UTestAsset* Asset = NewObject<UTestAsset>(Package, TEXT("Rock"), RF_Public | RF_Standalone);
	// An ordinary object ends up at 3 where the class default has 2. Its count of 1 shows that
	// initialization ran once and did not add to a count copied from the default.
	EXPECT_EQ(Asset->SchemaVersion, 3);
	EXPECT_EQ(Asset->PostInitCount, 1);
	EXPECT_EQ(Asset->GetPathName(), TEXT("/Game/Tests/Lifetime.Rock"));
	EXPECT_EQ(Asset->GetFullName(), TEXT("TestAsset /Game/Tests/Lifetime.Rock"));
	UTestAsset* Sub = NewObject<UTestAsset>(Asset, TEXT("Sub"));
	// A dot sets off the top-level object from its package, and a colon sets off the first object
	// inside that one.
	EXPECT_EQ(Sub->GetPathName(), TEXT("/Game/Tests/Lifetime.Rock:Sub"));
	EXPECT_EQ(FindObject<UTestAsset>(nullptr, TEXT("/Game/Tests/Lifetime.Rock:Sub")), Sub);
	// With an outer given, the bare name is enough. With a null outer, as above, the full path is
	// needed.
	EXPECT_EQ(FindObject<UTestAsset>(Package, TEXT("Rock")), Asset);
	// Going through UObject* hides the static type, so Cast must decide at run time.
	EXPECT_EQ(Cast<UTestAsset>(static_cast<UObject*>(Sub)), Sub);
	EXPECT_EQ(Cast<UTestSettings>(static_cast<UObject*>(Sub)), nullptr);
	EXPECT_TRUE(Sub->IsA<UObject>());
	// Without a name, one is made from the class name and a number.
	UObject* Unnamed = NewObject<UTestAsset>(Package);
	EXPECT_TRUE(Unnamed->GetName().StartsWith(TEXT("TestAsset_")));

	// A template supplies the initial values.
	Asset->Hulls.AddDefaulted();
	Asset->Hulls[0].Name = TEXT("Templated");
	UTestAsset* Copy = NewObject<UTestAsset>(Package, UTestAsset::StaticClass(), TEXT("Copy"), RF_NoFlags, Asset);
	ASSERT_EQ(Copy->Hulls.Num(), 1);
	EXPECT_EQ(Copy->Hulls[0].Name, FName(TEXT("Templated")));

	bool bFound = false;
	// The iterator visits live assets from any test, so the loop looks for this one and does not
	// count.
	for (TObjectIterator<UTestAsset> It; It; ++It)
		bFound |= *It == Asset;
	EXPECT_TRUE(bFound);
}

TEST(ObjectLifetime, IsInWalksTheWholeOuterChainButNotTheObjectItself)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/OuterChain"));
	UTestAsset* Asset = NewObject<UTestAsset>(Package, TEXT("Asset"));
	UTestAsset* Inner = NewObject<UTestAsset>(Asset, TEXT("Inner"));
	UTestAsset* Innermost = NewObject<UTestAsset>(Inner, TEXT("Innermost"));
	// Has the same name as Innermost's real ancestor but sits in another package. A comparison by
	// name instead of by pointer would wrongly report a match.
	UTestAsset* Elsewhere = NewObject<UTestAsset>(CreatePackage(TEXT("/Game/Tests/OtherChain")), TEXT("Asset"));
	struct FCase
	{
		const UObject* Object;
		const UObject* Outer;
		bool bIn;
	};
	// The first three cases climb one, two and three steps. The next ones ask in the wrong
	// direction and about the object itself. The null case guards the end of the chain: a package
	// has no outer, and reaching that null must not count as a match.
	const FCase Cases[] = {{Innermost, Inner, true},	  {Innermost, Asset, true},	  {Innermost, Package, true},
						   {Inner, Innermost, false},	  {Asset, Asset, false},	  {Package, Package, false},
						   {Innermost, Elsewhere, false}, {Innermost, nullptr, false}};
	for (const FCase& Case : Cases)
		EXPECT_EQ(Case.Object->IsIn(Case.Outer), Case.bIn) << *Case.Object->GetPathName();
}

namespace
{
// FGCObject lets a class that is not a UObject keep objects alive. The collector asks for
// references through AddReferencedObjects, so a pointer not reported there would not protect its
// target.
class FHolder : public FGCObject
{
public:
	TObjectPtr<UObject> Held;
	void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
	FString GetReferencerName() const override { return TEXT("FHolder"); }
};
} // namespace

TEST(ObjectLifetime, GarbageCollectionFreesWhatNothingReaches)
{
	UTestAsset* Root = NewObject<UTestAsset>();
	// New objects without an outer go to the transient package, which does not keep them alive.
	// The chain below hangs on this root alone.
	Root->AddToRoot();
	UTestAsset* Referenced = NewObject<UTestAsset>();
	Root->Other = Referenced;
	UTestAsset* InArray = NewObject<UTestAsset>();
	Referenced->Other = InArray; // reached through a chain
	UTestAsset* Held = NewObject<UTestAsset>();
	FHolder Holder;
	Holder.Held = Held;
	UTestAsset* Loose = NewObject<UTestAsset>();
	Root->Weak = Loose; // weak references do not keep objects alive
	UTestAsset* Garbage = NewObject<UTestAsset>();
	// Garbage gets a soft and then a hard reference from reachable objects. The mark has to win
	// over both.
	Referenced->Soft = Garbage;
	InArray->Other = Garbage;
	Garbage->MarkAsGarbage();

	TWeakObjectPtr<UTestAsset> WeakLoose(Loose), WeakReferenced(Referenced), WeakHeld(Held), WeakGarbage(Garbage),
		WeakInArray(InArray);
	EXPECT_FALSE(WeakGarbage.IsValid()); // garbage reads as gone at once
	// Passing true also returns an object that is marked but not yet freed.
	EXPECT_TRUE(WeakGarbage.Get(true) != nullptr);
	CollectGarbage();
	EXPECT_FALSE(WeakLoose.IsValid());
	// Stale means that the pointer once had an object that is now gone, unlike a weak pointer that
	// was never set.
	EXPECT_TRUE(WeakLoose.IsStale());
	EXPECT_FALSE(Root->Weak.IsValid());
	EXPECT_TRUE(WeakReferenced.IsValid());
	EXPECT_TRUE(WeakInArray.IsValid());
	EXPECT_TRUE(WeakHeld.IsValid());
	EXPECT_FALSE(WeakGarbage.Get(true));
	EXPECT_EQ(InArray->Other, nullptr); // the reference to the collected garbage was cleared

	// Cuts the chain at its start. InArray goes too although Referenced still points to it,
	// because a reference counts only when its holder is reachable.
	Root->Other = nullptr;
	Holder.Held = nullptr;
	CollectGarbage();
	EXPECT_FALSE(WeakReferenced.IsValid());
	EXPECT_FALSE(WeakInArray.IsValid());
	EXPECT_FALSE(WeakHeld.IsValid());
	Root->RemoveFromRoot();
}

TEST(ObjectLifetime, AssetUserDataIsFoundThroughTheInterface)
{
	UTestMesh* Mesh = NewObject<UTestMesh>();
	IInterface_AssetUserData* Holder = Cast<IInterface_AssetUserData>(static_cast<UObject*>(Mesh));
	ASSERT_NE(Holder, nullptr);
	// The interface is a separate base of the mesh, so Cast has to find the way back to the whole
	// object.
	EXPECT_EQ(Cast<UTestMesh>(Holder), Mesh);
	EXPECT_EQ(Cast<IInterface_AssetUserData>(static_cast<UObject*>(NewObject<UTestAsset>())), nullptr);
	EXPECT_TRUE(UTestMesh::StaticClass()->ImplementsInterface(UInterface_AssetUserData::StaticClass()));

	UTestUserData* Data = NewObject<UTestUserData>(Mesh, NAME_None, RF_Transactional);
	Holder->AddAssetUserData(Data);
	// A second class of user data gives the lookup by class something to tell apart.
	Holder->AddAssetUserData(NewObject<UTestOtherUserData>(Mesh));
	EXPECT_EQ(Holder->GetAssetUserDataOfClass(UTestUserData::StaticClass()), Data);
	EXPECT_EQ(Holder->GetAssetUserData<UTestUserData>(), Data);
	EXPECT_TRUE(UAssetUserData::StaticClass()->HasAnyClassFlags(CLASS_EditInlineNew | CLASS_DefaultToInstanced));

	// The user data lives as long as the mesh holds it.
	Mesh->AddToRoot();
	// Having the mesh as its outer does not keep Data alive. What counts is the mesh's reference,
	// so the same collection that spares Data here frees it once RemoveUserDataOfClass has dropped
	// it.
	TWeakObjectPtr<UTestUserData> Weak(Data);
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	Holder->RemoveUserDataOfClass(UTestUserData::StaticClass());
	EXPECT_EQ(Holder->GetAssetUserDataOfClass(UTestUserData::StaticClass()), nullptr);
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	Mesh->RemoveFromRoot();
}

TEST(ObjectLifetime, DeveloperSettingsDescribeTheirPage)
{
	const UTestDeveloperSettings* Settings = GetDefault<UTestDeveloperSettings>();
	EXPECT_EQ(Settings->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetSectionName(), FName(TEXT("Tarnwick")));
	EXPECT_EQ(Settings->GetSectionText().ToString(), TEXT("Test Plug-in"));
	EXPECT_TRUE(UTestDeveloperSettings::StaticClass()->IsChildOf(UDeveloperSettings::StaticClass()));
	// The section is the class path: the script package, then the class name without its U prefix.
	EXPECT_EQ(UTestDeveloperSettings::StaticClass()->GetConfigSection(), TEXT("/Script/CoreUObjectTests.TestDeveloperSettings"));
}

TEST(ObjectLifetime, DuplicatesCopyInnerObjectsAndRemapReferences)
{
	UTestAsset* Source = NewObject<UTestAsset>(GetTransientPackage(), TEXT("DupSource"));
	UTestAsset* Inner = NewObject<UTestAsset>(Source, TEXT("Inner"));
	UTestAsset* Outside = NewObject<UTestAsset>();
	// One reference stays within the tree and the next leaves it, so both outcomes of the copy can
	// be seen.
	Source->Other = Inner;
	Inner->Other = Outside;
	Source->Hulls.AddDefaulted();
	Source->Hulls[0].Name = TEXT("Copied");
	UTestAsset* Copy = DuplicateObject(Source, GetTransientPackage(), TEXT("DupCopy"));
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Hulls[0].Name, FName(TEXT("Copied")));
	ASSERT_NE(Copy->Other, nullptr);
	// If the copy still pointed to Source's Inner, an edit through one would show up in the other.
	EXPECT_NE(Copy->Other.Get(), Inner);
	EXPECT_EQ(Copy->Other->GetOuter(), Copy);
	EXPECT_EQ(Cast<UTestAsset>(Copy->Other.Get())->Other.Get(), Outside) << "references outside the tree stay";
}
