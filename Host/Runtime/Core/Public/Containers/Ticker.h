// The core ticker: callbacks that run on the game thread each time the engine loop ticks it. A callback returns true
// to stay registered; it runs first once its delay has passed, then again every delay seconds (every tick for 0).
// Time is the sum of the delta times given to Tick, so a test that drives the loop with a fake clock decides when each
// callback fires.
#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <atomic>
#include <mutex>
#include <vector>

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

class CORE_API FTSTicker
{
public:
	struct FElement;
	using FDelegateHandle = TWeakPtr<FElement>;

	static FTSTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	// Safe from any thread and from inside a callback; a removed callback is not called again.
	static void RemoveTicker(FDelegateHandle Handle);

	// Runs every callback whose time has come, in the order they were added.
	void Tick(float DeltaTime);
	double GetCurrentTime() const;
	bool HasTickers() const;

	struct FElement
	{
		double FireTime = 0.0;
		float DelayTime = 0.0f;
		FTickerDelegate Delegate;
		std::atomic<bool> bRemoved{false};
		FTSTicker* Owner = nullptr;
	};

private:
	mutable std::mutex Mutex;
	std::vector<TSharedPtr<FElement, ESPMode::ThreadSafe>> Elements;
	double CurrentTime = 0.0;
};
