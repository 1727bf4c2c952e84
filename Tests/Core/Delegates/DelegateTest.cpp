/*
 * Tests single and multicast delegates: what each kind of binding calls, when it stops being
 * bound, and how a broadcast copes with its list changing underneath it. Bound functions leave a
 * trace, mostly by appending to a vector, and the tests compare that trace, so both the order and
 * the number of calls matter. Multicast lists run from the last added to the first, and the
 * expected lists are written in that order.
 */
#include "Delegates/Delegate.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
DECLARE_DELEGATE_RetVal_TwoParams(int32, FBinaryOp, int32, int32);
DECLARE_DELEGATE_OneParam(FOnText, const std::string&);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
// The dynamic form takes a name after each parameter type, unlike the declarations above.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnDynamic, int32, Value, bool, bFlag);

int32 Subtract(int32 A, int32 B)
{
	return A - B;
}

int32 SubtractScaled(int32 A, int32 B, int32 Scale)
{
	return (A - B) * Scale;
}

// Each recording method writes the value in its own form, so one vector shows which method ran: 1
// with tag 7 becomes 107, a false flag negates, and OnOther adds 1000. The base class lets a
// shared binding be made from a plain pointer to a listener that a shared pointer already owns.
struct FListener : TSharedFromThis<FListener>
{
	std::vector<int32> Received;
	void OnValue(int32 Value) { Received.push_back(Value); }
	void OnValueTagged(int32 Value, int32 Tag) { Received.push_back(Value * 100 + Tag); }
	int32 Sum(int32 A, int32 B) const { return A + B; }
	void OnDynamic(int32 Value, bool bFlag) { Received.push_back(bFlag ? Value : -Value); }
	void OnOther(int32 Value, bool) { Received.push_back(Value + 1000); }
};
} // namespace

TEST(TDelegate, EveryBindingKindCallsWithPayloadAfterTheArguments)
{
	auto Listener = MakeShared<FListener>();
	// Raw bindings do not own their object, so Raw is declared before Cases and outlives the
	// delegates stored there.
	FListener Raw;
	struct FCase
	{
		const char* Name;
		FBinaryOp Delegate;
		int32 Expected;
	};
	// The expected results are for the arguments 10 and 3, with any payload passed after them: (10
	// - 3) * 3 is 21, and 10 + 3 plus the length of "abc" is 16.
	const FCase Cases[] = {
		{"static", FBinaryOp::CreateStatic(&Subtract), 7},
		{"static with payload", FBinaryOp::CreateStatic(&SubtractScaled, 3), 21},
		{"lambda", FBinaryOp::CreateLambda([](int32 A, int32 B) { return A * B; }), 30},
		{"lambda with payload",
		 FBinaryOp::CreateLambda([](int32 A, int32 B, const std::string& S) { return A + B + int32(S.size()); },
								 std::string("abc")),
		 16},
		{"raw const method", FBinaryOp::CreateRaw(&Raw, &FListener::Sum), 13},
		{"shared ref", FBinaryOp::CreateSP(Listener, &FListener::Sum), 13},
		{"shared from this", FBinaryOp::CreateSP(&Listener.Get(), &FListener::Sum), 13},
		{"object", FBinaryOp::CreateUObject(&Raw, &FListener::Sum), 13},
		{"weak lambda", FBinaryOp::CreateWeakLambda(&Raw, [](int32 A, int32 B) { return A % B; }), 1},
		{"shared lambda", FBinaryOp::CreateSPLambda(Listener, [](int32 A, int32) { return A; }), 10},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Delegate.IsBound()) << Case.Name;
		EXPECT_TRUE(Case.Delegate.GetHandle().IsValid()) << Case.Name;
		EXPECT_EQ(Case.Delegate.Execute(10, 3), Case.Expected) << Case.Name;
	}
}

TEST(TDelegate, SharedPointerBindingUnbindsWhenTheObjectDies)
{
	FOnText Delegate;
	std::vector<std::string> Seen;
	{
		struct FSink
		{
			std::vector<std::string>* Out;
			void Handle(const std::string& Text) { Out->push_back(Text); }
		};
		TSharedRef<FSink> Sink = MakeShared<FSink>(FSink{&Seen});
		Delegate.BindSP(Sink, &FSink::Handle);
		EXPECT_TRUE(Delegate.IsBound());
		EXPECT_TRUE(Delegate.IsBoundToObject(&Sink.Get()));
		EXPECT_TRUE(Delegate.ExecuteIfBound("alive"));
	}
	// Sink, the only owner, ended with the block above, so the binding did not keep it alive.
	// ExecuteIfBound now reports false without calling, while Execute fails a check.
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound("dead"));
	EXPECT_EQ(Seen, std::vector<std::string>{"alive"});
	EXPECT_CHECK(Delegate.Execute("dead"));
}

TEST(TDelegate, UnboundDelegateRefusesExecuteButNotExecuteIfBound)
{
	FOnText Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.GetHandle().IsValid());
	EXPECT_FALSE(Delegate.ExecuteIfBound("x"));
	EXPECT_CHECK(Delegate.Execute("x"));
	Delegate.BindLambda([](const std::string&) {});
	Delegate.Unbind();
	EXPECT_FALSE(Delegate.IsBound());
}

TEST(TDelegate, CopiesShareTheHandleAndOwnTheirFunctor)
{
	// Each living functor holds a copy of this pointer, so its use count tells how many functors
	// exist besides the local owner.
	auto Counter = std::make_shared<int32>(0);
	FOnText Original = FOnText::CreateLambda([Counter](const std::string&) { ++*Counter; });
	FOnText Copy = Original;
	EXPECT_EQ(Copy.GetHandle(), Original.GetHandle());
	Original.Unbind();
	EXPECT_TRUE(Copy.ExecuteIfBound(""));
	EXPECT_EQ(*Counter, 1);
	// One count is the local pointer and one is the functor in Copy; the functor in Original went
	// with its Unbind.
	EXPECT_EQ(Counter.use_count(), 2);
	Copy.Unbind();
	EXPECT_EQ(Counter.use_count(), 1);
	// Handles identify a binding and not its code: two separately created delegates differ, while
	// a copy shares its source's handle.
	EXPECT_NE(FOnText::CreateLambda([](const std::string&) {}).GetHandle(),
			  FOnText::CreateLambda([](const std::string&) {}).GetHandle());
}

TEST(TMulticastDelegate, BroadcastCallsFromTheLastAddedAndRemovesByHandleOrObject)
{
	FOnValue Event;
	std::vector<std::string> Calls;
	FListener Listener;
	const FDelegateHandle First = Event.AddLambda([&Calls](int32 V) { Calls.push_back("first" + std::to_string(V)); });
	Event.AddRaw(&Listener, &FListener::OnValue);
	Event.AddRaw(&Listener, &FListener::OnValueTagged, 7);
	const FDelegateHandle Last = Event.AddLambda([&Calls](int32 V) { Calls.push_back("last" + std::to_string(V)); });
	EXPECT_TRUE(Event.IsBound());
	EXPECT_TRUE(Event.IsBoundToObject(&Listener));
	Event.Broadcast(1);
	// The listener's two bindings run between these lambdas, the tagged one first, which is why
	// Received reads 107 and then 1.
	EXPECT_EQ(Calls, (std::vector<std::string>{"last1", "first1"}));
	EXPECT_EQ(Listener.Received, (std::vector<int32>{107, 1}));

	EXPECT_TRUE(Event.Remove(First));
	EXPECT_FALSE(Event.Remove(First));
	// A default handle names no binding, so removing it must report false and leave the list
	// alone.
	EXPECT_FALSE(Event.Remove(FDelegateHandle()));
	EXPECT_EQ(Event.RemoveAll(&Listener), 2);
	EXPECT_FALSE(Event.IsBoundToObject(&Listener));
	Calls.clear();
	Event.Broadcast(2);
	EXPECT_EQ(Calls, std::vector<std::string>{"last2"});
	EXPECT_TRUE(Event.Remove(Last));
	EXPECT_FALSE(Event.IsBound());
	// Adding an unbound delegate yields an invalid handle, so a caller can tell that nothing was
	// bound.
	EXPECT_FALSE(Event.Add(FOnValue::FDelegate()).IsValid());
}

TEST(TMulticastDelegate, BindingsRemovedDuringBroadcastAreNotCalledAndAddedOnesWaitForTheNext)
{
	struct FCase
	{
		const char* Name;
		// What the binding at index 1 (called second, bindings run last-added first) does to the others.
		bool bRemoveLater;
		bool bRemoveItself;
		bool bAddNew;
		bool bClear;
		std::vector<int32> FirstBroadcast;
		std::vector<int32> SecondBroadcast;
	};
	// With bindings 0, 1, 2 in the list, removing 0 moves 2 into its slot, leaving 2, 1; run from
	// the end, the second broadcast gives 1, 2. An added 9 sits last and so runs first next time.
	const FCase Cases[] = {
		// Compaction after the broadcast moves the last binding into the freed slot, so the order changes.
		{"removes the binding called after it", true, false, false, false, {2, 1}, {1, 2}},
		{"removes itself", false, true, false, false, {2, 1, 0}, {2, 0}},
		{"adds a binding", false, false, true, false, {2, 1, 0}, {9, 2, 1, 0}},
		{"clears the list", false, false, false, true, {2, 1}, {}},
	};
	for (const FCase& Case : Cases)
	{
		FOnValue Event;
		std::vector<int32> Calls;
		FDelegateHandle Handles[3];
		Handles[0] = Event.AddLambda([&Calls](int32) { Calls.push_back(0); });
		bool bActed = false;
		// Handles and Event are captured by reference because Handles[1] is only assigned once
		// this call returns. Case is copied into the functor.
		Handles[1] = Event.AddLambda(
			[&, Case](int32)
			{
				Calls.push_back(1);
				// The action happens in the first broadcast only; otherwise the second would add
				// another binding.
				if (bActed)
				{
					return;
				}
				bActed = true;
				if (Case.bRemoveLater)
				{
					Event.Remove(Handles[0]);
				}
				if (Case.bRemoveItself)
				{
					// The lambda goes on to read its own copy of Case after this, so the event
					// must keep a running functor alive until it returns.
					Event.Remove(Handles[1]);
				}
				if (Case.bAddNew)
				{
					Event.AddLambda([&Calls](int32) { Calls.push_back(9); });
				}
				if (Case.bClear)
				{
					Event.Clear();
				}
			});
		Handles[2] = Event.AddLambda([&Calls](int32) { Calls.push_back(2); });
		Event.Broadcast(0);
		EXPECT_EQ(Calls, Case.FirstBroadcast) << Case.Name;
		Calls.clear();
		Event.Broadcast(0);
		EXPECT_EQ(Calls, Case.SecondBroadcast) << Case.Name;
	}
}

TEST(TMulticastDelegate, DeadSharedPointerBindingsAreSkippedAndDropped)
{
	FOnValue Event;
	TSharedPtr<FListener> Alive = MakeShared<FListener>();
	TSharedPtr<FListener> Doomed = MakeShared<FListener>();
	Event.AddSP(Alive.ToSharedRef(), &FListener::OnValue);
	Event.AddSP(Doomed.ToSharedRef(), &FListener::OnValue);
	TWeakPtr<FListener> DoomedWeak = Doomed;
	Doomed.Reset();
	// Shows that the event holds no owning reference: resetting the one shared pointer destroys
	// the listener.
	EXPECT_FALSE(DoomedWeak.IsValid());
	EXPECT_TRUE(Event.IsBound());
	Event.Broadcast(5);
	EXPECT_EQ(Alive->Received, std::vector<int32>{5});
	Alive.Reset();
	// Nothing was removed by hand; the event counts as unbound because its listeners are gone, and
	// the broadcast below must call nothing.
	EXPECT_FALSE(Event.IsBound());
	Event.Broadcast(6);
}

TEST(TMulticastDelegate, SharedBindingKeepsTheObjectAliveDuringTheCall)
{
	// The bound method drops the last outside reference to its own object, then checks it still lives.
	struct FSelfDropper
	{
		TSharedPtr<FSelfDropper>* Owner;
		bool* bDestroyed;
		bool* bAliveAfterDrop;
		~FSelfDropper() { *bDestroyed = true; }
		void Drop(int32)
		{
			// From here only a reference held by the event for the length of the call keeps this
			// object alive, and the next statement still reads its members.
			Owner->Reset();
			*bAliveAfterDrop = !*bDestroyed;
		}
	};
	bool bDestroyed = false;
	bool bAliveAfterDrop = false;
	TSharedPtr<FSelfDropper> Owner;
	// Owner is declared first and assigned here because the object needs the address of the
	// pointer that owns it.
	Owner = MakeShared<FSelfDropper>(&Owner, &bDestroyed, &bAliveAfterDrop);
	FOnValue Event;
	Event.AddSP(Owner.ToSharedRef(), &FSelfDropper::Drop);
	Event.Broadcast(1);
	EXPECT_TRUE(bAliveAfterDrop);
	// The reference held for the call must be released by the time Broadcast returns, so the
	// destructor has run.
	EXPECT_TRUE(bDestroyed);
	EXPECT_FALSE(Event.IsBound());
}

TEST(TMulticastDelegate, DynamicBindingsAreFoundByObjectAndMethod)
{
	FOnDynamic Event;
	FListener Listener;
	Event.AddDynamic(&Listener, &FListener::OnDynamic);
	// This pair of object and method is already bound, so nothing is added and -4 appears only
	// once below.
	Event.AddUniqueDynamic(&Listener, &FListener::OnDynamic);
	Event.AddDynamic(&Listener, &FListener::OnOther);
	EXPECT_TRUE(Event.IsAlreadyBound(&Listener, &FListener::OnDynamic));
	Event.Broadcast(4, false);
	EXPECT_EQ(Listener.Received, (std::vector<int32>{1004, -4}));
	Event.RemoveDynamic(&Listener, &FListener::OnDynamic);
	EXPECT_FALSE(Event.IsAlreadyBound(&Listener, &FListener::OnDynamic));
	Event.Broadcast(5, true);
	EXPECT_EQ(Listener.Received.back(), 1005);
	// Two entries from the first broadcast and one from the second: the removed method was not
	// called again.
	EXPECT_EQ(Listener.Received.size(), 3u);
}
