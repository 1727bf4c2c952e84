/*
 * Turns the results of a recipe run into one CSV text, a header and a row per mesh in the order
 * given, and writes it as UTF-8. A refused or failed write is logged and returned as false.
 */
#include "Batch/TWRecipeRunner.h"

#include "Batch/TWCsvField.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"
#include "TWLog.h"
#include "TWOutputFileWriter.h"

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
		// The two free-text columns go through QuoteCsvField; the rest are numbers and fixed
		// words. A time of 1.5 is written as 1.500000.
		Text += FString::Printf(TEXT("%s,%s,%s,%d,%.6f,%s\r\n"), *TW::QuoteCsvField(Row.Asset), CsvBool(Row.bSuccess),
								CsvBool(Row.bCancelled), Row.HullCount, Row.Seconds, *TW::QuoteCsvField(Row.Message));
	}
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	// Tested before the folder and file are touched, so a read-only file keeps its content.
	if (!Filename.IsEmpty() && PlatformFile.FileExists(*Filename) && PlatformFile.IsReadOnly(*Filename))
	{
		UE_LOG(LogTarnwick, Warning, TEXT("The results CSV '%s' is read-only and was not replaced."), *Filename);
		return false;
	}
	if (const FString Folder = FPaths::GetPath(Filename); !Folder.IsEmpty())
	{
		IFileManager::Get().MakeDirectory(*Folder, /*Tree*/ true);
	}
	FString Error;
	if (!FTWOutputFileWriter::WriteUtf8(Filename, Text, Error))
	{
		UE_LOG(LogTarnwick, Warning, TEXT("The results CSV could not be saved: %s."), *Error);
		return false;
	}
	return true;
}
