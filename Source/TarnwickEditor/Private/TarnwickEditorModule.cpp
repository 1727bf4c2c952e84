#include "TarnwickEditorModule.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FTarnwickEditorModule, TarnwickEditor)
