// Package metadata in undo transactions: a value set inside a transaction goes on undo and comes back on redo.
#include "Editor.h"
#include "Materials/Material.h"
#include "ScopedTransaction.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(MetaDataTransaction, UndoAndRedoRestoreTheValuesSetInATransaction)
{
	// Empties the undo history, so that the undo below can only reach this test's transaction.
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
	UPackage* Package = CreatePackage(TEXT("/Temp/MetaDataTransaction/Asset"));
	UMaterial* Asset = NewObject<UMaterial>(Package, TEXT("Asset"), RF_Public | RF_Standalone | RF_Transactional);
	UMetaData* MetaData = Package->GetMetaData();
	// Set outside any transaction, so this is the value that undo has to return to.
	MetaData->SetValue(Asset, TEXT("Kept"), TEXT("before"));
	{
		FScopedTransaction Transaction(FText::FromString(TEXT("Set Values")));
		// Records the metadata as it stands and must come before the changes; undo restores what
		// was recorded here. The transaction closes at the end of the block, before undo is
		// called.
		MetaData->Modify();
		MetaData->SetValue(Asset, TEXT("Kept"), TEXT("after"));
		MetaData->SetValue(Asset, TEXT("Added"), TEXT("new"));
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(MetaData->GetValue(Asset, TEXT("Kept")), TEXT("before"));
	// The key itself is gone, not just its value.
	EXPECT_FALSE(MetaData->HasValue(Asset, TEXT("Added")));
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(MetaData->GetValue(Asset, TEXT("Kept")), TEXT("after"));
	EXPECT_EQ(MetaData->GetValue(Asset, TEXT("Added")), TEXT("new"));
	GEditor->ResetTransaction(FText::FromString(TEXT("Test")));
}
