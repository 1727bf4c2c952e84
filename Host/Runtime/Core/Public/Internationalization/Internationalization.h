// The localization macros. LOCTEXT needs LOCTEXT_NAMESPACE defined (and undefined at the end of the file):
//   #define LOCTEXT_NAMESPACE "TarnwickEditor"
//   LOCTEXT("NotFitted", "-")
#pragma once

#include "HAL/Platform.h"
#include "Internationalization/Text.h"

class CORE_API FInternationalization
{
public:
	// Creates the localized text of a literal; only for the macros below.
	static FText ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace,
																		 const TCHAR* InKey);
};

#define LOCTEXT(InKey, InTextLiteral)                                                                                            \
	FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(LOCTEXT_NAMESPACE), \
																				   TEXT(InKey))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral)                                                                             \
	FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT(InTextLiteral), TEXT(InNamespace),       \
																				   TEXT(InKey))
