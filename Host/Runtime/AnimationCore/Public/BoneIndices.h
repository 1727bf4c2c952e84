// The index type of bones in bone maps and skin influences.
#pragma once

#include "CoreMinimal.h"

typedef uint16 FBoneIndexType;
