// FAssetTypeActions_Base: the base of the actions of one asset class.
#pragma once

#include "IAssetTypeActions.h"

class FAssetTypeActions_Base : public IAssetTypeActions, public TSharedFromThis<FAssetTypeActions_Base>
{
};
