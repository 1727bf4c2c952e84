/*
 * Holds the pointer to the current application, which must be set before Get is called.
 */
#include "Application/SlateApplicationBase.h"

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;

FSlateApplicationBase& FSlateApplicationBase::Get()
{
	checkf(CurrentBaseApplication, "The Slate application was used before it was created");
	return *CurrentBaseApplication;
}
