// A flag that every thread may read and set at once.
#pragma once

#include <atomic>

class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : bFlag(bValue) {}
	FThreadSafeBool(const FThreadSafeBool& Other) : bFlag(static_cast<bool>(Other)) {}

	operator bool() const { return bFlag.load(); }
	FThreadSafeBool& operator=(bool bValue)
	{
		bFlag.store(bValue);
		return *this;
	}
	FThreadSafeBool& operator=(const FThreadSafeBool& Other)
	{
		bFlag.store(static_cast<bool>(Other));
		return *this;
	}
	bool operator==(bool bValue) const { return bFlag.load() == bValue; }

	// Sets the flag and returns its previous value.
	bool AtomicSet(bool bValue) { return bFlag.exchange(bValue); }

private:
	std::atomic<bool> bFlag;
};
