#include "Widgets/SWindow.h"

#include "Framework/Application/SlateApplication.h"

void SWindow::RequestDestroyWindow()
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().RequestDestroyWindow(AsShared());
	}
}

void SWindow::NotifyDestroyed()
{
	if (bDestroyed)
	{
		return;
	}
	bDestroyed = true;
	OnWindowClosed.ExecuteIfBound(AsShared());
}
