// The notification shown when a locked hull refuses an edit, in both hosts of the hull list.
#include "CoreMinimal.h"

#include "Framework/Notifications/NotificationManager.h"
#include "Styling/AppStyle.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/TWHullListSource.h"

namespace TW
{
void ShowLockedHullNotification(const FText& Text)
{
	static TWeakPtr<SNotificationItem> LastNotification;
	static FString LastText;
	const FString String = Text.ToString();
	// The same refusal is already on screen.
	if (LastNotification.IsValid() && LastText.Equals(String, ESearchCase::IgnoreCase))
	{
		return;
	}
	FNotificationInfo Info(Text);
	Info.Image = FAppStyle::GetBrush(TEXT("Icons.Lock"));
	Info.ExpireDuration = 3.0f;
	Info.bFireAndForget = true;
	LastNotification = FSlateNotificationManager::Get().AddNotification(Info);
	LastText = String;
}
} // namespace TW
