/*
 * Builds a chord's display text: Ctrl, Cmd, Alt, Shift, then the key. An invalid key gives empty
 * text, even with modifiers set.
 */
#include "Framework/Commands/InputChord.h"

FText FInputChord::GetInputText() const
{
	if (!Key.IsValid())
	{
		return FText();
	}
	FString Text;
	if (bCtrl)
	{
		Text += TEXT("Ctrl+");
	}
	if (bCmd)
	{
		Text += TEXT("Cmd+");
	}
	if (bAlt)
	{
		Text += TEXT("Alt+");
	}
	if (bShift)
	{
		Text += TEXT("Shift+");
	}
	Text += Key.ToString();
	return FText::FromString(Text);
}
