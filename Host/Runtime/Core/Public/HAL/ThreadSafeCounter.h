// Counters that every thread may change at once.
#pragma once

#include "HAL/Platform.h"

#include <atomic>

template <typename InIntegerType> class TThreadSafeCounterBase
{
public:
	typedef InIntegerType IntegerType;

	TThreadSafeCounterBase() = default;
	explicit TThreadSafeCounterBase(IntegerType Value) : Counter(Value) {}
	TThreadSafeCounterBase(const TThreadSafeCounterBase& Other) : Counter(Other.GetValue()) {}
	TThreadSafeCounterBase& operator=(const TThreadSafeCounterBase&) = delete;

	IntegerType Increment() { return Counter.fetch_add(1) + 1; }				   // returns the new value
	IntegerType Decrement() { return Counter.fetch_sub(1) - 1; }				   // returns the new value
	IntegerType Add(IntegerType Amount) { return Counter.fetch_add(Amount); }	   // returns the old value
	IntegerType Subtract(IntegerType Amount) { return Counter.fetch_sub(Amount); } // returns the old value
	IntegerType Set(IntegerType Value) { return Counter.exchange(Value); }		   // returns the old value
	IntegerType Reset() { return Counter.exchange(0); }							   // returns the old value
	IntegerType GetValue() const { return Counter.load(); }

private:
	std::atomic<IntegerType> Counter{0};
};

class FThreadSafeCounter : public TThreadSafeCounterBase<int32>
{
public:
	using TThreadSafeCounterBase<int32>::TThreadSafeCounterBase;
};
