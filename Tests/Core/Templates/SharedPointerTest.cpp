/*
 * Tests shared, weak and self-referencing pointers through the counts they report and the objects
 * left alive. FCounted keeps a static tally of live instances, which several tests expect to be
 * zero once their pointers are gone, so an object leaked by one test can fail a later one. The
 * contention tests repeat copying and pinning from several threads at once.
 */
#include "Templates/SharedPointer.h"

#include "Containers/ExpectCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct FCounted
{
	// Atomic because the last release, and with it the destructor, may happen on a pinning thread.
	static inline std::atomic<int32> Live{0};
	int32 Value = 0;
	FCounted() { ++Live; }
	explicit FCounted(int32 InValue) : Value(InValue) { ++Live; }
	// Virtual so that an FDerived deleted through an FCounted pointer is destroyed completely.
	virtual ~FCounted() { --Live; }
};

struct FDerived : FCounted
{
	using FCounted::FCounted;
	int32 Extra = 5;
};

struct FNode : TSharedFromThis<FNode>
{
	TSharedRef<FNode> Self() { return SharedThis(this); }
	// In a const method this points to const, so SharedThis yields a reference to const FNode.
	TSharedRef<const FNode> ConstSelf() const { return SharedThis(this); }
};
} // namespace

TEST(TSharedPtr, CountsFollowCopiesMovesAndResets)
{
	{
		TSharedRef<FCounted> Ref = MakeShared<FCounted>(3);
		EXPECT_EQ(Ref.GetSharedReferenceCount(), 1);
		TSharedPtr<FCounted> Copy = Ref;
		EXPECT_EQ(Ref.GetSharedReferenceCount(), 2);
		TSharedPtr<FCounted> Moved = MoveTemp(Copy);
		EXPECT_FALSE(Copy.IsValid());
		EXPECT_EQ(Moved.GetSharedReferenceCount(), 2);
		TWeakPtr<FCounted> Weak = Moved;
		EXPECT_EQ(Moved.GetSharedReferenceCount(), 2) << "weak references do not count";
		Moved.Reset();
		// The move emptied Copy and the reset emptied Moved, so Ref is the sole owner again.
		EXPECT_TRUE(Ref.IsUnique());
		EXPECT_EQ(FCounted::Live, 1);
	}
	EXPECT_EQ(FCounted::Live, 0);
}

TEST(TWeakPtr, GoesStaleWhenTheLastSharedReferenceGoes)
{
	TWeakPtr<FCounted> Weak;
	{
		TSharedPtr<FCounted> Shared = MakeShareable(new FDerived(7));
		Weak = Shared;
		EXPECT_TRUE(Weak.IsValid());
		EXPECT_EQ(Weak.Pin()->Value, 7);
		EXPECT_TRUE(Weak.HasSameObject(Shared.Get()));
	}
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	EXPECT_EQ(FCounted::Live, 0);
	TWeakPtr<FCounted> Copy = Weak;
	EXPECT_FALSE(Copy.IsValid());
	EXPECT_TRUE(Copy == nullptr);
}

TEST(TSharedPtr, CastsShareOwnership)
{
	TSharedRef<FCounted> Base = MakeShared<FDerived>(1);
	TSharedRef<FDerived> Derived = StaticCastSharedRef<FDerived>(Base);
	EXPECT_EQ(Derived->Extra, 5);
	// The cast joins the existing count instead of starting a second one, which would delete the
	// object twice.
	EXPECT_EQ(Base.GetSharedReferenceCount(), 2);
	TSharedPtr<const FCounted> Const = Base;
	TSharedPtr<FCounted> Mutable = ConstCastSharedPtr<FCounted>(Const);
	EXPECT_EQ(Mutable, Base);
	// Casting a null pointer gives null and does not trip a check.
	EXPECT_FALSE(StaticCastSharedPtr<FDerived>(TSharedPtr<FCounted>()).IsValid());
	TWeakPtr<FDerived> WeakDerived = StaticCastWeakPtr<FDerived>(TWeakPtr<FCounted>(Base));
	EXPECT_EQ(WeakDerived.Pin()->Extra, 5);
}

TEST(TSharedPtr, CustomDeleterRunsOnce)
{
	int32 Deleted = 0;
	{
		TSharedPtr<FCounted> Shared = MakeShareable(new FCounted(),
													[&Deleted](FCounted* Object)
													{
														++Deleted;
														delete Object;
													});
		TSharedPtr<FCounted> Copy = Shared;
		Shared.Reset();
		// Copy still owns the object, so the deleter has to wait for the end of the scope.
		EXPECT_EQ(Deleted, 0);
	}
	EXPECT_EQ(Deleted, 1);
}

TEST(TSharedFromThis, AsSharedWorksOnlyOnceOwned)
{
	FNode Unowned;
	EXPECT_FALSE(Unowned.DoesSharedInstanceExist());
	// A stack object has no shared owner, so AsShared has no reference to hand out and trips the
	// check.
	EXPECT_CHECK(Unowned.AsShared());
	TSharedRef<FNode> Node = MakeShared<FNode>();
	EXPECT_EQ(&Node->Self().Get(), &Node.Get());
	EXPECT_EQ(&Node->ConstSelf().Get(), &Node.Get());
	// Self and ConstSelf returned temporaries, which are gone by now, so the count is back to 1.
	EXPECT_EQ(Node.GetSharedReferenceCount(), 1);
	TSharedPtr<FNode> Adopted(new FNode());
	// Adopted is one reference and the temporary returned by AsShared is the other.
	EXPECT_EQ(Adopted->AsShared().GetSharedReferenceCount(), 2);
	TWeakPtr<FNode> Weak = Adopted->AsWeak();
	Adopted.Reset();
	EXPECT_FALSE(Weak.IsValid());
}

TEST(TSharedPtr, NullAccessIsRefused)
{
	TSharedPtr<FCounted> Null;
	EXPECT_CHECK(Null.ToSharedRef());
	EXPECT_CHECK(*Null);
	EXPECT_CHECK(TSharedRef<FCounted>(static_cast<FCounted*>(nullptr)));
}

TEST(TSharedPtr, CountsStayExactUnderContention)
{
	TSharedRef<FCounted> Shared = MakeShared<FCounted>(1);
	TWeakPtr<FCounted> Weak = Shared;
	constexpr int32 NumThreads = 8;
	constexpr int32 NumRounds = 20000;
	std::atomic<int32> FailedPins{0};
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back(
			[&]()
			{
				for (int32 Round = 0; Round < NumRounds; ++Round)
				{
					TSharedPtr<FCounted> Copy = Shared;
					// Shared outlives the threads, which are joined below, so no pin has a valid
					// reason to fail.
					TSharedPtr<FCounted> Pinned = Weak.Pin();
					TWeakPtr<FCounted> WeakCopy = Copy;
					if (!Pinned.IsValid())
					{
						++FailedPins;
					}
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(FailedPins, 0);
	EXPECT_TRUE(Shared.IsUnique());
}

TEST(TWeakPtr, PinRacingTheLastReleaseNeverSeesADeadObject)
{
	// One thread drops the only shared reference while others pin: every pin is either null or a live object.
	for (int32 Round = 0; Round < 200; ++Round)
	{
		TSharedPtr<FCounted> Shared = MakeShared<FCounted>(42);
		TWeakPtr<FCounted> Weak = Shared;
		// Start gate: the pinners spin until it opens, so their pins are likely to overlap the
		// reset below.
		std::atomic<bool> bGo{false};
		std::atomic<int32> BadReads{0};
		std::vector<std::thread> Pinners;
		for (int32 Thread = 0; Thread < 3; ++Thread)
		{
			Pinners.emplace_back(
				[&]()
				{
					while (!bGo)
					{
					}
					for (int32 Try = 0; Try < 200; ++Try)
					{
						if (TSharedPtr<FCounted> Pinned = Weak.Pin())
						{
							BadReads += Pinned->Value == 42 ? 0 : 1;
						}
					}
				});
		}
		bGo = true;
		// If a pinner holds a reference at this moment, the object lives until that pin goes out
		// of scope.
		Shared.Reset();
		for (std::thread& Thread : Pinners)
		{
			Thread.join();
		}
		ASSERT_EQ(BadReads, 0);
		// The joins guarantee that no pin is left, so the weak pointer must be stale whichever
		// thread released last.
		ASSERT_FALSE(Weak.IsValid());
	}
	EXPECT_EQ(FCounted::Live, 0);
}
