#include "Framework/Notifications/NotificationManager.h"

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	static FSlateNotificationManager Manager;
	return Manager;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	if (!bAllowNotifications)
	{
		return nullptr;
	}
	TSharedRef<SNotificationItem> Item = MakeShareable(new SNotificationItem(Info));
	Notifications.Add(Item);
	// The ticker runs only while something is shown.
	if (!TickerHandle.IsValid())
	{
		TickerHandle =
			FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateRaw(this, &FSlateNotificationManager::Tick), 0.0f);
	}
	return Item;
}

void FSlateNotificationManager::GetActiveNotifications(TArray<TSharedRef<SNotificationItem>>& OutNotifications) const
{
	OutNotifications.Append(Notifications);
}

bool FSlateNotificationManager::Tick(float DeltaTime)
{
	// Ticking an item can run none of its owner's code, but iterate a copy so an item added meanwhile is safe.
	const TArray<TSharedRef<SNotificationItem>> Items = Notifications;
	for (const TSharedRef<SNotificationItem>& Item : Items)
	{
		Item->Tick(DeltaTime);
	}
	Notifications.RemoveAll([](const TSharedRef<SNotificationItem>& Item)
							{ return Item->GetFadeState() == SNotificationItem::EFadeState::Done; });
	if (Notifications.Num() == 0)
	{
		TickerHandle.Reset();
		return false;
	}
	return true;
}
