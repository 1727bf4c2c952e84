// Feature levels of the rendering hardware interface. The host renderer draws every level the same way.
#pragma once

#include "CoreMinimal.h"

namespace ERHIFeatureLevel
{
enum Type : int32
{
	ES3_1,
	SM5,
	SM6,
	Num
};
} // namespace ERHIFeatureLevel
