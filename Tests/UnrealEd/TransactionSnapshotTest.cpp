// Undo snapshots as binary serialization: every kind of property comes back exactly, large plain arrays cost about
// their bytes, object references are held by the transaction, and the changed-property list names what changed.
#include "TransactionTestTypes.h"

#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Materials/Material.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// A plain copy of the object's values that can be compared after the object itself has changed.
// NotUndone is left out, since undo does not restore it and it would make equal states look
// different.
struct FTransactedState
{
	TArray<float> Weights;
	TArray<FVector> Points;
	TArray<int32> SampleIds;
	TArray<FString> SampleTags;
	TArray<TPair<int32, float>> WeightById;
	TArray<FName> Names;
	FString Label;
	FString Title;
	EHostTestShade Shade = EHostTestShade::Dark;
	bool bFlag = false;
	UObject* Linked = nullptr;
	FString SoftLinked;

	static FTransactedState Of(const UHostTestTransacted& Object)
	{
		FTransactedState State;
		State.Weights = Object.Weights;
		State.Points = Object.Points;
		// Samples are flattened into two arrays, with the tags of all samples joined in order.
		// Seed 1 gives ids {1, 2} and tags {tag1}.
		for (const FHostTestSample& Sample : Object.Samples)
		{
			State.SampleIds.Add(Sample.Id);
			State.SampleTags.Append(Sample.Tags);
		}
		for (const TPair<int32, float>& Entry : Object.WeightById)
			State.WeightById.Add(Entry);
		// Map and set iteration order is no part of their value and may differ after a restore, so
		// both are sorted before comparison.
		State.WeightById.Sort([](const TPair<int32, float>& A, const TPair<int32, float>& B) { return A.Key < B.Key; });
		for (const FName& Name : Object.Names)
			State.Names.Add(Name);
		State.Names.Sort([](const FName& A, const FName& B) { return A.ToString() < B.ToString(); });
		State.Label = Object.Label;
		State.Title = Object.Title.ToString();
		State.Shade = Object.Shade;
		State.bFlag = Object.bFlag;
		State.Linked = Object.Linked;
		State.SoftLinked = Object.SoftLinked.ToString();
		return State;
	}
	bool operator==(const FTransactedState& Other) const
	{
		return Weights == Other.Weights && Points == Other.Points && SampleIds == Other.SampleIds &&
			   SampleTags == Other.SampleTags && WeightById == Other.WeightById && Names == Other.Names && Label == Other.Label &&
			   Title == Other.Title && Shade == Other.Shade && bFlag == Other.bFlag && Linked == Other.Linked &&
			   SoftLinked == Other.SoftLinked;
	}
};

UHostTestTransacted* NewTransacted()
{
	return NewObject<UHostTestTransacted>(GetTransientPackage(), NAME_None, RF_Transactional);
}

// Derives the values from Seed so that two seeds give distinguishable states. Seed 1 gives weights
// {1, 0.5, -2}, map keys 1 and 8, Light and true; seed 2 gives weights {2, 0.5, -2}, map keys 2
// and 9, Dark and false. Title is the same for every seed.
void Fill(UHostTestTransacted& Object, int32 Seed, UObject* Linked)
{
	Object.Weights = {float(Seed), 0.5f, -2.0f};
	Object.Points = {FVector(Seed, 1.0, 2.0)};
	Object.Samples.SetNum(2);
	Object.Samples[0].Id = Seed;
	Object.Samples[0].Tags = {FString::Printf(TEXT("tag%d"), Seed)};
	// Tags of the second sample are not assigned, so a nested empty array goes through the
	// snapshot too.
	Object.Samples[1].Id = Seed + 1;
	Object.WeightById = {{Seed, 0.25f}, {Seed + 7, 1.0f}};
	Object.Names = {FName(*FString::Printf(TEXT("Name%d"), Seed))};
	Object.Label = FString::Printf(TEXT("Label %d"), Seed);
	Object.Title = NSLOCTEXT("HostTest", "Title", "Title");
	Object.Shade = Seed % 2 ? EHostTestShade::Light : EHostTestShade::Dark;
	Object.bFlag = Seed % 2 != 0;
	Object.Linked = Linked;
	Object.SoftLinked = TSoftObjectPtr<UObject>(FSoftObjectPath(FString::Printf(TEXT("/Game/Soft%d.Soft%d"), Seed, Seed)));
}
} // namespace

TEST(UTransBufferSnapshot, EveryPropertyKindComesBackOnUndoAndRedo)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UHostTestTransacted* Object = NewTransacted();
	UMaterial* First = NewObject<UMaterial>(GetTransientPackage());
	UMaterial* Second = NewObject<UMaterial>(GetTransientPackage());
	Fill(*Object, 1, First);
	const FTransactedState Before = FTransactedState::Of(*Object);

	GEditor->BeginTransaction(FText::FromString(TEXT("Edit")));
	// Modify has to come before the edits, because it captures the state that undo returns to.
	Object->Modify();
	Fill(*Object, 2, Second);
	// Differs from the default of 0, so an undo that restored this property would be noticed
	// below.
	Object->NotUndone = 5;
	GEditor->EndTransaction();
	const FTransactedState After = FTransactedState::Of(*Object);
	// Without this check, equal states would let the loop pass even if undo did nothing.
	ASSERT_FALSE(Before == After);

	// Round trips of undo and redo land on the same two states; a NonTransactional property is left alone.
	for (int32 Round = 0; Round < 3; ++Round)
	{
		ASSERT_TRUE(GEditor->UndoTransaction());
		EXPECT_TRUE(FTransactedState::Of(*Object) == Before) << "round " << Round;
		EXPECT_EQ(Object->NotUndone, 5);
		ASSERT_TRUE(GEditor->RedoTransaction());
		EXPECT_TRUE(FTransactedState::Of(*Object) == After) << "round " << Round;
	}
}

// Runs one edit per case in a fresh transaction and compares the reported property names. A change
// deep inside a container is reported under the name of the outer property, as with a tag inside
// Samples.
TEST(UTransBufferSnapshot, ChangedPropertiesAreThoseWhoseBytesDiffer)
{
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(UHostTestTransacted&)> Edit;
		// Compared with order, so names stand in the order UHostTestTransacted declares them:
		// WeightById before bFlag.
		TArray<FName> Changed;
	};
	const TArray<FCase> Cases = {
		{TEXT("nothing"), [](UHostTestTransacted&) {}, {}},
		{TEXT("one weight"), [](UHostTestTransacted& O) { O.Weights[1] = 9.0f; }, {TEXT("Weights")}},
		{TEXT("a nested tag"), [](UHostTestTransacted& O) { O.Samples[0].Tags.Add(TEXT("x")); }, {TEXT("Samples")}},
		{TEXT("map and flag"),
		 [](UHostTestTransacted& O)
		 {
			 // Fill with seed 3 uses keys 3 and 10, so 99 is a new entry.
			 O.WeightById.Add(99, 1.0f);
			 O.bFlag = !O.bFlag;
		 },
		 {TEXT("WeightById"), TEXT("bFlag")}},
		{TEXT("the reference"), [](UHostTestTransacted& O) { O.Linked = nullptr; }, {TEXT("Linked")}},
		{TEXT("NonTransactional only"), [](UHostTestTransacted& O) { ++O.NotUndone; }, {}},
	};
	UMaterial* Linked = NewObject<UMaterial>(GetTransientPackage());
	for (const FCase& Case : Cases)
	{
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		UHostTestTransacted* Object = NewTransacted();
		Fill(*Object, 3, Linked);
		GEditor->BeginTransaction(FText::FromString(Case.Name));
		Object->Modify();
		Case.Edit(*Object);
		GEditor->EndTransaction();
		// The newest transaction sits at the end of the queue, so its index is the length minus
		// one.
		const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
		ASSERT_NE(Done, nullptr) << Case.Name;
		// One event is expected even for the cases that change nothing undoable, since Modify was
		// called.
		ASSERT_EQ(Done->GetObjectEvents().Num(), 1) << Case.Name;
		const FTransactionObjectEvent& Event = Done->GetObjectEvents()[0].Value;
		EXPECT_EQ(Event.GetChangedProperties(), Case.Changed) << Case.Name;
		EXPECT_FALSE(Event.HasNonPropertyChanges()) << Case.Name;
	}
}

// Guards against per-element overhead in snapshots, and checks that undo restores the large arrays
// exactly.
TEST(UTransBufferSnapshot, LargePlainArraysCostTheirBytes)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UHostTestTransacted* Object = NewTransacted();
	constexpr int32 Count = 1000000;
	Object->Weights.SetNum(Count);
	Object->Points.SetNum(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Object->Weights[Index] = float(Index) * 0.001f;
		Object->Points[Index] = FVector(Index, -Index, 0.5 * Index);
	}
	GEditor->BeginTransaction(FText::FromString(TEXT("Scale")));
	Object->Modify();
	// A single changed element is enough; the size bounds below still expect both arrays whole in
	// each snapshot.
	Object->Weights[Count / 2] = -1.0f;
	GEditor->EndTransaction();
	const FTransaction* Done = GEditor->Trans->GetTransaction(GEditor->Trans->GetQueueLength() - 1);
	ASSERT_NE(Done, nullptr);
	// Before and after: each one copy of the float and vector arrays plus a small header.
	const SIZE_T RawBytes = SIZE_T(Count) * (sizeof(float) + sizeof(FVector));
	// With a 4-byte float and a 24-byte FVector, one snapshot takes 28,000,000 bytes and two take
	// 56,000,000. The upper bound leaves 4096 bytes for everything else, including the object's
	// other properties.
	EXPECT_GE(Done->DataSize(), 2 * RawBytes);
	EXPECT_LE(Done->DataSize(), 2 * RawBytes + 4096);
	ASSERT_TRUE(GEditor->UndoTransaction());
	// Repeats the float expression that filled the element, so exact equality holds without a
	// tolerance.
	EXPECT_EQ(Object->Weights[Count / 2], float(Count / 2) * 0.001f);
	EXPECT_EQ(Object->Points[Count - 1], FVector(Count - 1, -(Count - 1), 0.5 * (Count - 1)));
}

TEST(UTransBufferSnapshot, TheTransactionKeepsTheObjectsItsSnapshotsReferTo)
{
	GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	UHostTestTransacted* Object = NewTransacted();
	// Rooted so that the collection below cannot take the object itself; RemoveFromRoot at the end
	// pairs with this.
	Object->AddToRoot();
	UMaterial* Linked = NewObject<UMaterial>(GetTransientPackage());
	Object->Linked = Linked;
	// A weak pointer does not keep the material alive, so it shows whether something else does.
	const TWeakObjectPtr<UMaterial> Watch(Linked);
	GEditor->BeginTransaction(FText::FromString(TEXT("Unlink")));
	Object->Modify();
	// From here the object no longer refers to the material, which leaves the transaction's
	// earlier snapshot to hold it.
	Object->Linked = nullptr;
	GEditor->EndTransaction();

	// RF_NoFlags spares no object for its flags, so survival depends on references and the root
	// set.
	CollectGarbage(RF_NoFlags);
	ASSERT_TRUE(Watch.IsValid());
	ASSERT_TRUE(GEditor->UndoTransaction());
	// Undo must bring back the very same object, not an equal copy.
	EXPECT_EQ(Object->Linked, Watch.Get());
	Object->RemoveFromRoot();
}
