#include "Batch/TWRecipeRunner.h"

#include "Batch/TWCsvField.h"
#include "Misc/FileHelper.h"

namespace
{
const TCHAR* CsvBool(bool bValue)
{
	return bValue ? TEXT("true") : TEXT("false");
}
} // namespace

bool FTWRecipeRunner::WriteResultsCsv(const FString& Filename, const TArray<FTWBatchAssetResult>& Rows)
{
	FString Text = TEXT("Asset,Success,Cancelled,Hulls,Seconds,Message\r\n");
	for (const FTWBatchAssetResult& Row : Rows)
	{
		Text += FString::Printf(TEXT("%s,%s,%s,%d,%.6f,%s\r\n"), *TW::QuoteCsvField(Row.Asset), CsvBool(Row.bSuccess),
								CsvBool(Row.bCancelled), Row.HullCount, Row.Seconds, *TW::QuoteCsvField(Row.Message));
	}
	return FFileHelper::SaveStringToFile(Text, *Filename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}
