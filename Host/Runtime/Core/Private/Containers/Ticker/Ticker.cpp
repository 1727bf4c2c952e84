/*
 * Runs callbacks once their delay has passed on a clock that moves only by the deltas given to
 * Tick. AddTicker puts a shared element in the list, and the handle it returns is pinned again by
 * RemoveTicker. Tick collects the due elements under the mutex, then calls them unlocked; a
 * callback returning true is rescheduled, otherwise its element is dropped.
 */
#include "Containers/Ticker.h"

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker Instance;
	return Instance;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	TSharedPtr<FElement, ESPMode::ThreadSafe> Element = MakeShared<FElement, ESPMode::ThreadSafe>();
	Element->DelayTime = InDelay;
	Element->Delegate = InDelegate;
	Element->Owner = this;
	std::lock_guard<std::mutex> Lock(Mutex);
	Element->FireTime = CurrentTime + InDelay;
	Elements.push_back(Element);
	return Element;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* /*InName*/, float InDelay, TFunction<bool(float)> Function)
{
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (TSharedPtr<FElement, ESPMode::ThreadSafe> Element = Handle.Pin())
	{
		// Set before the erase because Tick may already hold this element in its due list, where
		// erasing it from Elements has no effect.
		Element->bRemoved.store(true);
		FTSTicker* Owner = Element->Owner;
		std::lock_guard<std::mutex> Lock(Owner->Mutex);
		std::erase(Owner->Elements, Element);
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	std::vector<TSharedPtr<FElement, ESPMode::ThreadSafe>> Due;
	double Now;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		CurrentTime += DeltaTime;
		Now = CurrentTime;
		for (const TSharedPtr<FElement, ESPMode::ThreadSafe>& Element : Elements)
		{
			if (Element->FireTime <= Now)
			{
				Due.push_back(Element);
			}
		}
	}
	// Callbacks run without the lock so they can add and remove tickers.
	for (const TSharedPtr<FElement, ESPMode::ThreadSafe>& Element : Due)
	{
		if (Element->bRemoved.load())
		{
			continue;
		}
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
		if (bKeep && !Element->bRemoved.load())
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Counts from this tick, not from the missed FireTime: a delay of 1.0 due at 5.0 but
			// ticked at 5.5 fires next at 6.5.
			Element->FireTime = Now + Element->DelayTime;
		}
		else
		{
			Element->bRemoved.store(true);
			std::lock_guard<std::mutex> Lock(Mutex);
			std::erase(Elements, Element);
		}
	}
}

double FTSTicker::GetCurrentTime() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return CurrentTime;
}

bool FTSTicker::HasTickers() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return !Elements.empty();
}
