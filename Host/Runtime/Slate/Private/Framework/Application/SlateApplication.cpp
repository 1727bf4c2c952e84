#include "Framework/Application/SlateApplication.h"

namespace
{
FSlateApplication*& GetInstance()
{
	static FSlateApplication* Instance = nullptr;
	return Instance;
}
} // namespace

void FSlateApplication::Create()
{
	if (GetInstance() == nullptr)
	{
		GetInstance() = new FSlateApplication();
	}
}

void FSlateApplication::Shutdown()
{
	if (FSlateApplication* App = GetInstance())
	{
		const TArray<TSharedRef<SWindow>> Remaining = App->Windows;
		for (const TSharedRef<SWindow>& Window : Remaining)
		{
			App->DestroyWindowImmediately(Window);
		}
		delete App;
		GetInstance() = nullptr;
	}
}

bool FSlateApplication::IsInitialized()
{
	return GetInstance() != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
	checkf(GetInstance(), "FSlateApplication used before FSlateApplication::Create");
	return *GetInstance();
}

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool)
{
	check(!InSlateWindow->IsDestroyed());
	Windows.AddUnique(InSlateWindow);
	return InSlateWindow;
}

void FSlateApplication::RequestDestroyWindow(TSharedRef<SWindow> InWindowToDestroy)
{
	if (Windows.Contains(InWindowToDestroy))
	{
		WindowDestroyQueue.AddUnique(InWindowToDestroy);
	}
}

void FSlateApplication::DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy)
{
	WindowDestroyQueue.Remove(WindowToDestroy);
	if (Windows.Remove(WindowToDestroy) > 0)
	{
		WindowToDestroy->NotifyDestroyed();
	}
}

void FSlateApplication::DestroyWindowsImmediately()
{
	// A closed callback may queue further windows; they go in the same call.
	while (WindowDestroyQueue.Num() > 0)
	{
		DestroyWindowImmediately(WindowDestroyQueue[0]);
	}
}

void FSlateApplication::Tick(float)
{
	DestroyWindowsImmediately();
}
