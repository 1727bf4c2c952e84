#include "Batch/TWRecipeRunner.h"

#include "Misc/FileHelper.h"

namespace
{
// Always quoted, so a reader never has to guess whether a field holds a separator, a quote or a line break.
FString QuoteCsvField(const FString& Field)
{
	return TEXT("\"") + Field.Replace(TEXT("\""), TEXT("\"\""), ESearchCase::CaseSensitive) + TEXT("\"");
}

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
		Text += FString::Printf(TEXT("%s,%s,%s,%d,%.6f,%s\r\n"), *QuoteCsvField(Row.Asset), CsvBool(Row.bSuccess),
								CsvBool(Row.bCancelled), Row.HullCount, Row.Seconds, *QuoteCsvField(Row.Message));
	}
	return FFileHelper::SaveStringToFile(Text, *Filename, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}
