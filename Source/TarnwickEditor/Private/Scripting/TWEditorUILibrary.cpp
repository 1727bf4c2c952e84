#include "Scripting/TWEditorUILibrary.h"

#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

bool UTWEditorUILibrary::CanCloseEditorWindows()
{
	return FApp::CanEverRender() || FParse::Param(FCommandLine::Get(), TEXT("RenderOffScreen"));
}
