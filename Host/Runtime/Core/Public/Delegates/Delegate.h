// Delegates: TDelegate, TMulticastDelegate, FDelegateHandle and the DECLARE_*DELEGATE* macros.
#pragma once

#include "Delegates/DelegateCombinations.h"

DECLARE_DELEGATE(FSimpleDelegate)
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate)
