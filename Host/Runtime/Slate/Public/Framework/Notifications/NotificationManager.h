// Shows toast notifications and drives their fade-in, expiry and fade-out from the core ticker. The manager owns each
// item until it has faded out. Game thread only.
#pragma once

#include "Containers/Ticker.h"
#include "Widgets/Notifications/SNotificationList.h"

class SLATE_API FSlateNotificationManager
{
public:
	static FSlateNotificationManager& Get();

	// The new item, shown at once; null only when notifications are disabled. Keep a weak pointer to it.
	TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);
	// The items being shown, oldest first.
	void GetActiveNotifications(TArray<TSharedRef<SNotificationItem>>& OutNotifications) const;
	// While disabled (commandlets without UI), AddNotification returns null.
	void SetAllowNotifications(const bool bInAllowNotifications) { bAllowNotifications = bInAllowNotifications; }

private:
	FSlateNotificationManager() = default;
	bool Tick(float DeltaTime);

	TArray<TSharedRef<SNotificationItem>> Notifications;
	FTSTicker::FDelegateHandle TickerHandle;
	bool bAllowNotifications = true;
};
