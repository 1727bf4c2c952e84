// Limits of skinned vertices shared by the imported model and its render data.
#pragma once

#include "CoreMinimal.h"

// Bone influences a soft skin vertex can hold.
#define MAX_TOTAL_INFLUENCES 12
// UV channels a soft skin vertex can hold.
#define MAX_TEXCOORDS 4
