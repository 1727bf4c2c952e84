// Builders of menu content that run when the menu is opened.
#pragma once

#include "CoreMinimal.h"

class UToolMenu;
struct FToolMenuSection;

DECLARE_DELEGATE_OneParam(FNewToolMenuDelegate, UToolMenu*);
DECLARE_DELEGATE_OneParam(FNewToolMenuSectionDelegate, FToolMenuSection&);
