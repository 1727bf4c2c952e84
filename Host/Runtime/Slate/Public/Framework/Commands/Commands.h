// TCommands<T>: a command set. T derives from TCommands<T>, passes its context name, description, parent context and
// style set to the constructor, and creates its commands with UI_COMMAND in RegisterCommands. Register makes the
// single instance and registers its commands with the input binding manager; Unregister removes them and releases
// the instance. Game thread only.
#pragma once

#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Internationalization/Internationalization.h"

template <typename CommandContextType> class TCommands : public FBindingContext
{
public:
	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	// Does nothing while an instance is registered.
	static void Register()
	{
		if (Instance.IsValid())
		{
			return;
		}
		TSharedRef<CommandContextType> NewInstance = MakeShared<CommandContextType>();
		Instance = NewInstance;
		NewInstance->RegisterCommands();
	}

	// Removes the set's commands from the input binding manager and releases the instance; nothing when unregistered.
	static void Unregister()
	{
		if (!Instance.IsValid())
		{
			return;
		}
		FInputBindingManager::Get().RemoveContextByName(Instance->GetContextName());
		Instance.Reset();
	}

	static bool IsRegistered() { return Instance.IsValid(); }

	// The registered instance; a fatal check when the set is not registered.
	static const CommandContextType& Get()
	{
		checkf(Instance.IsValid(), "Command set used before TCommands::Register");
		return *Instance;
	}

	virtual void RegisterCommands() = 0;

protected:
	static inline TSharedPtr<CommandContextType> Instance;
};

// UI_COMMAND(CommandId, "Label", "Tooltip", EUserInterfaceActionType::Button, FInputChord(...) [, alternate chord])
// Inside RegisterCommands: creates the command named CommandId with its texts localized under LOCTEXT_NAMESPACE
// (keys CommandId and CommandId_ToolTip) and the icon "<Context>.<CommandId>" of the set's style set.
#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...)                                     \
	FUICommandInfo::MakeCommandInfo(                                                                                             \
		this->AsShared(), CommandId, FName(TEXT(#CommandId)), LOCTEXT(#CommandId, FriendlyName),                                 \
		LOCTEXT(#CommandId "_ToolTip", InDescription),                                                                           \
		FSlateIcon(this->GetStyleSetName(), ISlateStyle::Join(this->GetContextName(), "." #CommandId)), CommandType,             \
		InDefaultChord __VA_OPT__(, ) __VA_ARGS__)
