/*
 * Pins down the behaviour of TArray and its views: returned indices, order after removal, capacity
 * growth and shrinking, sorting, heaps, iteration and refused misuse. Most tests build a small
 * array, change it and compare it with a literal result; EXPECT_CHECK wraps the calls that must
 * fail a check. The tests stand alone except for the live-instance counter of FTracked, which has
 * to be back at zero when the test using it ends.
 */
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Being a function call, it also keeps the commas of a braced list inside parentheses, where the
// test macros do not split on them.
TArray<int32> Ints(std::initializer_list<int32> Values)
{
	return TArray<int32>(Values);
}

// Counts live instances so tests can see that every element constructed is destroyed exactly once.
struct FTracked
{
	// One count for all instances. Every constructor, copy and move included, raises it and the
	// destructor lowers it, so a missed or doubled destruction shows as a wrong total.
	static inline int32 Live = 0;
	std::string Text;
	FTracked() { ++Live; }
	explicit FTracked(std::string InText) : Text(MoveTemp(InText)) { ++Live; }
	FTracked(const FTracked& Other) : Text(Other.Text) { ++Live; }
	// A moved-from object is still alive and still needs its destructor, so moving counts as one
	// more instance.
	FTracked(FTracked&& Other) noexcept : Text(MoveTemp(Other.Text)) { ++Live; }
	// Assignment reuses an object that already exists, so the count stays as it is.
	FTracked& operator=(const FTracked&) = default;
	FTracked& operator=(FTracked&&) = default;
	~FTracked() { --Live; }
	bool operator==(const FTracked& Other) const { return Text == Other.Text; }
	bool operator<(const FTracked& Other) const { return Text < Other.Text; }
};
} // namespace

TEST(TArray, AddAndEmplaceReturnTheIndexOfTheNewElement)
{
	TArray<std::string> Names;
	EXPECT_EQ(Names.Add("a"), 0);
	// The arguments go to the std::string constructor, which makes three times 'b'.
	EXPECT_EQ(Names.Emplace(3, 'b'), 1);
	// The value is already there, so its index comes back and nothing is added.
	EXPECT_EQ(Names.AddUnique("a"), 0);
	EXPECT_EQ(Names.AddUnique("c"), 2);
	// Two elements are added and the index of the first is returned: 3, with the new ones at 3 and
	// 4.
	EXPECT_EQ(Names.AddDefaulted(2), 3);
	EXPECT_EQ(Names.Num(), 5);
	EXPECT_EQ(Names[1], "bbb");
	EXPECT_TRUE(Names[4].empty());
	EXPECT_EQ(Names.Insert("z", 1), 1);
	EXPECT_EQ(Names[1], "z");
	EXPECT_EQ(Names[2], "bbb");
}

TEST(TArray, AddingAnElementOfTheArrayToItselfSurvivesReallocation)
{
	TArray<std::string> Strings;
	// Forty characters are more than common std::string implementations store inside the object,
	// so the text lives in its own allocation and a read from a freed or moved-from element would
	// show.
	Strings.Add(std::string(40, 'x'));
	for (int32 Round = 0; Round < 20; ++Round)
	{
		// All three calls take their source from the array they change. When it has to grow or
		// shift, the value must be secured before the old storage goes. Twenty rounds bring it
		// from 1 to 61 elements, which passes several reallocations.
		Strings.Add(Strings[0]);
		Strings.Insert(Strings.Last(), 0);
		Strings.Append(Strings.GetData(), 1);
	}
	for (const std::string& Value : Strings)
	{
		EXPECT_EQ(Value, std::string(40, 'x'));
	}
}

TEST(TArray, GetRefAddsReturnTheNewElementEvenWhenTheArrayGrows)
{
	TArray<int32> Array;
	for (int32 Index = 0; Index < 40; ++Index) // the growth steps reallocate many times
	{
		// Addresses are compared, not values: a reference taken before a reallocation would point
		// into the old storage.
		int32& Emplaced = Array.Emplace_GetRef(Index);
		EXPECT_EQ(&Emplaced, &Array.Last());
		int32& Defaulted = Array.AddDefaulted_GetRef();
		EXPECT_EQ(&Defaulted, &Array.Last());
		int32& Zeroed = Array.AddZeroed_GetRef();
		EXPECT_EQ(&Zeroed, &Array.Last());
		int32& Inserted = Array.Insert_GetRef(Index, 0);
		EXPECT_EQ(&Inserted, &Array[0]);
	}
}

TEST(TArray, RemoveAtShiftsWhileRemoveAtSwapFillsTheHoleFromTheEnd)
{
	struct FCase
	{
		int32 Index;
		int32 Count;
		std::vector<int32> AfterRemoveAt;
		std::vector<int32> AfterRemoveAtSwap;
	};
	// For {1, 2} the hole is at 1 and 2: RemoveAt shifts 3, 4, 5 down, while RemoveAtSwap moves
	// the last two, 4 and 5, into it and leaves 3 behind them. For {2, 3} only the 5 follows the
	// hole, so both give the same result. A hole at the end moves nothing, and a count of 0
	// changes nothing.
	const FCase Cases[] = {
		{0, 1, {1, 2, 3, 4, 5}, {5, 1, 2, 3, 4}},
		{1, 2, {0, 3, 4, 5}, {0, 4, 5, 3}},
		{4, 2, {0, 1, 2, 3}, {0, 1, 2, 3}},
		{2, 3, {0, 1, 5}, {0, 1, 5}},
		{3, 0, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Shifted = Ints({0, 1, 2, 3, 4, 5});
		TArray<int32> Swapped = Shifted;
		Shifted.RemoveAt(Case.Index, Case.Count);
		Swapped.RemoveAtSwap(Case.Index, Case.Count);
		EXPECT_EQ(std::vector<int32>(Shifted.begin(), Shifted.end()), Case.AfterRemoveAt) << Case.Index << "+" << Case.Count;
		EXPECT_EQ(std::vector<int32>(Swapped.begin(), Swapped.end()), Case.AfterRemoveAtSwap) << Case.Index << "+" << Case.Count;
	}
}

TEST(TArray, RemoveFamilyReportsHowManyWentAndKeepsOrder)
{
	TArray<int32> Values = Ints({1, 2, 1, 3, 1, 4});
	// Only the first 1 goes; the Remove below then takes the two that are left.
	EXPECT_EQ(Values.RemoveSingle(1), 1);
	EXPECT_EQ(Values, Ints({2, 1, 3, 1, 4}));
	EXPECT_EQ(Values.Remove(1), 2);
	EXPECT_EQ(Values, Ints({2, 3, 4}));
	EXPECT_EQ(Values.Remove(9), 0);
	EXPECT_EQ(Values.RemoveAll([](int32 V) { return V % 2 == 0; }), 2);
	EXPECT_EQ(Values, Ints({3}));
	// Removing by a reference into the array compares against the value, not the slot it moves out of.
	TArray<int32> Repeats = Ints({7, 7, 8, 7});
	EXPECT_EQ(Repeats.Remove(Repeats[0]), 3);
	EXPECT_EQ(Repeats, Ints({8}));
}

TEST(TArray, ResetKeepsTheAllocationAndEmptyResizesItToTheSlack)
{
	TArray<int32> Values;
	Values.SetNum(100);
	const int32 Capacity = Values.Max();
	Values.Reset();
	EXPECT_EQ(Values.Num(), 0);
	EXPECT_EQ(Values.Max(), Capacity);
	// More than the current capacity, so here Reset has to grow the allocation.
	Values.Reset(Capacity + 10);
	EXPECT_EQ(Values.Max(), Capacity + 10);
	Values.Add(1);
	// Unlike Reset, Empty also gives memory back: the capacity falls to exactly the 3 asked for.
	Values.Empty(3);
	EXPECT_EQ(Values.Num(), 0);
	EXPECT_EQ(Values.Max(), 3);
	Values.Empty();
	EXPECT_EQ(Values.Max(), 0);
	EXPECT_EQ(Values.GetData(), nullptr);
}

TEST(TArray, RemovalShrinksOnlyWhenAllowedAndSlackIsLarge)
{
	TArray<int32> Values;
	Values.SetNum(1000);
	const int32 Capacity = Values.Max();
	Values.RemoveAt(10, 900, EAllowShrinking::No);
	EXPECT_EQ(Values.Max(), Capacity);
	// The last call left 99 elements too few to fill the old capacity, and shrinking is allowed by
	// default, so even a one-element removal trims the allocation to the elements left.
	Values.RemoveAt(0, 1);
	EXPECT_EQ(Values.Max(), Values.Num());
	TArray<int32> Few = Ints({1, 2, 3, 4, 5});
	// Popping one leaves 4 elements in room for 8, a slack too small to be worth a reallocation.
	Few.Reserve(8);
	Few.Pop();
	EXPECT_EQ(Few.Max(), 8) << "small slack is kept";
}

TEST(TArray, SetNumConstructsDefaultsOrZeroesAndTruncates)
{
	TArray<std::string> Strings;
	Strings.SetNum(3);
	EXPECT_EQ(Strings.Num(), 3);
	EXPECT_TRUE(Strings[2].empty());
	Strings[0] = "keep";
	Strings.SetNum(1);
	EXPECT_EQ(Strings.Num(), 1);
	EXPECT_EQ(Strings[0], "keep");
	TArray<int32> Zeroed = Ints({5});
	Zeroed.SetNumZeroed(4);
	EXPECT_EQ(Zeroed, Ints({5, 0, 0, 0}));
	TArray<double> Defaulted;
	Defaulted.AddDefaulted(2);
	EXPECT_EQ(Defaulted[1], 0.0);
}

TEST(TArray, SearchesReturnIndexNoneOrNullWhenNothingMatches)
{
	const TArray<int32> Values = Ints({4, 8, 15, 16, 23, 42, 8});
	// A value Find does not return, so the failed search below can be seen to write INDEX_NONE.
	int32 Index = -5;
	EXPECT_TRUE(Values.Find(8, Index));
	EXPECT_EQ(Index, 1);
	EXPECT_EQ(Values.FindLast(8), 6);
	EXPECT_FALSE(Values.Find(9, Index));
	EXPECT_EQ(Index, INDEX_NONE);
	EXPECT_EQ(Values.IndexOfByKey(15), 2);
	EXPECT_EQ(Values.IndexOfByPredicate([](int32 V) { return V > 20; }), 4);
	EXPECT_EQ(*Values.FindByKey(16), 16);
	EXPECT_EQ(Values.FindByKey(99), nullptr);
	EXPECT_EQ(Values.FindByPredicate([](int32 V) { return V < 0; }), nullptr);
	EXPECT_TRUE(Values.ContainsByPredicate([](int32 V) { return V == 42; }));
	EXPECT_FALSE(Values.Contains(7));
	EXPECT_EQ(Values.FilterByPredicate([](int32 V) { return V % 2 == 0; }), Ints({4, 8, 16, 42, 8}));
	EXPECT_EQ(Values.FindLastByPredicate([](int32 V) { return V < 10; }), 6);
}

TEST(TArray, SortOfPointersOrdersByPointee)
{
	int32 Storage[] = {30, 10, 20};
	TArray<int32*> Pointers = {&Storage[0], &Storage[1], &Storage[2]};
	// The addresses already ascend in the order 30, 10, 20, so sorting by address would change
	// nothing and fail here.
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);
	// The predicate receives the pointees too.
	Pointers.Sort([](const int32& A, const int32& B) { return A > B; });
	EXPECT_EQ(*Pointers[0], 30);
}

TEST(TArray, StableSortKeepsTheOrderOfEqualKeys)
{
	using FPair = std::pair<int32, int32>;
	TArray<FPair> Pairs;
	// A fixed seed gives the same keys in each run.
	std::mt19937 Random(7);
	for (int32 Index = 0; Index < 200; ++Index)
	{
		// Only five keys for 200 elements makes many ties; the second member records the order of
		// insertion, which must still ascend within a key.
		Pairs.Add({int32(Random() % 5), Index});
	}
	Pairs.StableSort([](const FPair& A, const FPair& B) { return A.first < B.first; });
	for (int32 Index = 1; Index < Pairs.Num(); ++Index)
	{
		ASSERT_TRUE(Pairs[Index - 1].first < Pairs[Index].first ||
					(Pairs[Index - 1].first == Pairs[Index].first && Pairs[Index - 1].second < Pairs[Index].second));
	}
}

TEST(TArray, HeapPopsInPredicateOrder)
{
	std::mt19937 Random(11);
	TArray<int32> Heap;
	std::vector<int32> Reference;
	for (int32 Index = 0; Index < 300; ++Index)
	{
		const int32 Value = int32(Random() % 1000);
		Reference.push_back(Value);
		// The first 100 values go in unordered for Heapify to arrange; the other 200 are pushed
		// one by one, so both ways of building a heap are covered.
		if (Index < 100)
		{
			Heap.Add(Value);
		}
	}
	Heap.Heapify();
	for (int32 Index = 100; Index < 300; ++Index)
	{
		// Returns where the value settled after moving up, not the end of the array where it was
		// added.
		const int32 Position = Heap.HeapPush(Reference[Index]);
		EXPECT_EQ(Heap[Position], Reference[Index]);
	}
	std::sort(Reference.begin(), Reference.end());
	for (int32 Expected : Reference)
	{
		ASSERT_EQ(Heap.HeapTop(), Expected);
		int32 Popped = -1;
		Heap.HeapPop(Popped);
		ASSERT_EQ(Popped, Expected);
	}
	EXPECT_TRUE(Heap.IsEmpty());

	TArray<int32> MaxHeap = Ints({3, 9, 1, 7});
	// The same predicate has to go to each call that reorders the heap. With TGreater the largest
	// is on top: 9 is popped, 7 discarded, and 3 is left above 1.
	MaxHeap.Heapify(TGreater<>());
	int32 Top = 0;
	MaxHeap.HeapPop(Top, TGreater<>());
	EXPECT_EQ(Top, 9);
	MaxHeap.HeapPopDiscard(TGreater<>());
	EXPECT_EQ(MaxHeap.HeapTop(), 3);
}

TEST(TArray, ElementsAreDestroyedExactlyOnce)
{
	ASSERT_EQ(FTracked::Live, 0);
	{
		TArray<FTracked> Items;
		for (int32 Index = 0; Index < 50; ++Index)
		{
			Items.Emplace(std::to_string(Index));
		}
		Items.RemoveAt(3, 5);
		Items.RemoveAtSwap(0, 4);
		Items.Insert(FTracked("x"), 7);
		Items.RemoveAll([](const FTracked& Item) { return Item.Text.size() == 1; });
		Items.Sort();
		TArray<FTracked> Copy = Items;
		TArray<FTracked> Moved = MoveTemp(Copy);
		// Moved holds 40 and gets 40 more; SetNum then destroys all but 3. With Items reset and
		// Copy moved from, those 3 are the only live instances.
		Moved.Append(Items);
		Moved.SetNum(3);
		Items.Reset();
		EXPECT_EQ(FTracked::Live, 3);
	}
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(TArray, CheckedAccessRefusesBadIndices)
{
	TArray<int32> Values = Ints({1, 2});
	EXPECT_CHECK(Values[2]);
	EXPECT_CHECK(Values[-1]);
	EXPECT_CHECK(TArray<int32>().Last());
	EXPECT_CHECK(TArray<int32>().Pop());
	// Index 1 is valid, but two elements from there run past the end, so the whole range is
	// checked and not just its start.
	EXPECT_CHECK(Values.RemoveAt(1, 2));
	EXPECT_EQ(Values.Last(1), 1);
	EXPECT_EQ(Values.Top(), 2);
}

TEST(TArray, RangedForRefusesAnArrayThatChangesSize)
{
	TArray<int32> Values = Ints({1, 2, 3});
	// The loop notices that the size is no longer the one it began with; growth could have moved
	// the storage under it.
	EXPECT_CHECK(for (int32 Value : Values) { Values.Add(Value); });
}

TEST(TArray, IteratorRemoveCurrentVisitsEveryElementOnce)
{
	TArray<int32> Values = Ints({1, 2, 2, 3, 2, 4});
	std::vector<int32> Seen;
	for (auto It = Values.CreateIterator(); It; ++It)
	{
		Seen.push_back(*It);
		if (*It == 2)
		{
			// The next element moves into this slot, so the iterator has to step back for ++It to
			// land on it. Without that, the second of the two adjacent 2s would be skipped.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Seen, (std::vector<int32>{1, 2, 2, 3, 2, 4}));
	EXPECT_EQ(Values, Ints({1, 3, 4}));
	TArray<int32> Swapped = Ints({2, 1, 2, 3});
	for (auto It = Swapped.CreateIterator(); It; ++It)
	{
		if (*It == 2)
		{
			// The last element fills the slot and has yet to be visited: removing the first 2
			// gives 3, 1, 2, and the loop goes on from the 3.
			It.RemoveCurrentSwap();
		}
	}
	EXPECT_EQ(Swapped, Ints({3, 1}));
}

TEST(TArray, BoolArrayHoldsAddressableBools)
{
	TArray<bool> Flags;
	Flags.Init(false, 4);
	// A plain reference and a raw pointer work because each bool has its own byte, unlike the
	// packed bits of std::vector<bool>.
	bool& Second = Flags[1];
	Second = true;
	const bool* Raw = Flags.GetData();
	EXPECT_TRUE(Raw[1]);
	EXPECT_FALSE(Raw[0]);
	EXPECT_EQ(Flags.GetAllocatedSize(), SIZE_T(Flags.Max()) * sizeof(bool));
}

TEST(TArray, InlineAllocatorArraysConvertToAndFromDefaultOnes)
{
	TArray<int32, TInlineAllocator<8>> Inline;
	Inline.Append({1, 2, 3});
	// The inline room counts as capacity from the start, although only three elements are in use.
	EXPECT_GE(Inline.Max(), 8);
	TArray<int32> Plain(Inline);
	EXPECT_EQ(Plain, Inline);
	Inline = Plain;
	Plain.Append(Inline);
	EXPECT_EQ(Plain, Ints({1, 2, 3, 1, 2, 3}));
}

TEST(TArray, AppendsInALoopGrowWithSlackAndAFirstAppendTakesWhatItNeeds)
{
	// A mesh builder appends three corners per triangle; growing to the exact size at each append would copy the
	// whole array every time. Every Append overload grows with slack, as Add does.
	using FAppendThree = void (*)(TArray<int32>&, int32);
	// Lambdas that capture nothing convert to a plain function pointer, so the overloads share one
	// type and one loop.
	const std::pair<const char*, FAppendThree> Overloads[] = {
		{"initializer list", [](TArray<int32>& Values, int32 At) { Values.Append({At, At + 1, At + 2}); }},
		{"array",
		 [](TArray<int32>& Values, int32 At)
		 {
			 const TArray<int32> Corners = Ints({At, At + 1, At + 2});
			 Values.Append(Corners);
		 }},
		{"moved array",
		 [](TArray<int32>& Values, int32 At)
		 {
			 TArray<int32> Corners = Ints({At, At + 1, At + 2});
			 Values.Append(MoveTemp(Corners));
		 }},
		{"view",
		 [](TArray<int32>& Values, int32 At)
		 {
			 const TArray<int32> Corners = Ints({At, At + 1, At + 2});
			 Values.Append(TArrayView<const int32>(Corners));
		 }},
	};
	for (const auto& [Name, AppendThree] : Overloads)
	{
		TArray<int32> Values;
		AppendThree(Values, 0);
		EXPECT_EQ(Values.Max(), 3) << Name << ": a first append takes what it needs";
		int32 Growths = 0;
		// 9999 further appends of three elements. Growing to the exact size would change the
		// capacity at each of them; with slack that grows along with the array, fewer than 40
		// changes are enough.
		for (int32 At = 3; At < 30000; At += 3)
		{
			const int32 Before = Values.Max();
			AppendThree(Values, At);
			Growths += Values.Max() != Before ? 1 : 0;
		}
		ASSERT_EQ(Values.Num(), 30000) << Name;
		EXPECT_LT(Growths, 40) << Name;
		// Gathers the comparison into one flag, so a fault gives a single failure instead of
		// thousands.
		bool bInOrder = true;
		for (int32 Index = 0; Index < Values.Num(); ++Index)
		{
			bInOrder = bInOrder && Values[Index] == Index;
		}
		EXPECT_TRUE(bInOrder) << Name;
	}
}

TEST(TArray, SwapAndInsertOfRanges)
{
	TArray<int32> Values = Ints({1, 2, 3});
	Values.Swap(0, 2);
	EXPECT_EQ(Values, Ints({3, 2, 1}));
	Values.Insert({8, 9}, 1);
	EXPECT_EQ(Values, Ints({3, 8, 9, 2, 1}));
	// Index 5 equals the number of elements, which is allowed and appends.
	Values.Insert(Ints({0}), 5);
	EXPECT_EQ(Values.Last(), 0);
	Values.InsertZeroed(0, 2);
	EXPECT_EQ(Values, Ints({0, 0, 3, 8, 9, 2, 1, 0}));
	// There are 8 elements now, so 8 would be the last valid place to insert and 9 is refused.
	EXPECT_CHECK(Values.Insert(5, 9));
}

TEST(TArrayView, SlicesClampAndViewTheSameStorage)
{
	TArray<int32> Values = Ints({0, 1, 2, 3, 4});
	TArrayView<int32> View = Values;
	View[0] = 10;
	EXPECT_EQ(Values[0], 10);
	TConstArrayView<int32> Const = View;
	EXPECT_EQ(Const.Num(), 5);
	EXPECT_EQ(Const.Slice(1, 2)[1], 2);
	// Left and Mid cut an excessive count down to what is there: Mid(3, 10) gives the two elements
	// from index 3. The Chop calls drop elements instead of keeping them, so RightChop(3) starts
	// at the value 3 and LeftChop(4) leaves one.
	EXPECT_EQ(Const.Left(9).Num(), 5);
	EXPECT_EQ(Const.RightChop(3)[0], 3);
	EXPECT_EQ(Const.Right(2)[0], 3);
	EXPECT_EQ(Const.LeftChop(4).Num(), 1);
	EXPECT_EQ(Const.Mid(3, 10).Num(), 2);
	EXPECT_EQ(Const.Find(4), 4);
	EXPECT_TRUE(Const.Contains(2));
	// Slice does not clamp: 4 + 2 goes past the 5 elements and is refused.
	EXPECT_CHECK(Const.Slice(4, 2));
	EXPECT_CHECK(Const[5]);
	int32 Plain[] = {3, 1, 2};
	// The view owns nothing, so the sort reorders the plain array itself.
	MakeArrayView(Plain).Sort();
	EXPECT_EQ(Plain[0], 1);
	EXPECT_EQ(TArray<int32>(MakeArrayView(Plain)), Ints({1, 2, 3}));
}
