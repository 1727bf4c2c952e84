// TJsonReader: the JSON text FJsonSerializer reads; GetErrorMessage explains a failed read.
#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

// Holds its own copy of the text and does no parsing itself. It keeps no read position, so the
// same reader can be read again from the start.
template <class CharType = TCHAR> class TJsonReader
{
public:
	explicit TJsonReader(const FString& InText) : Text(InText) {}
	const FString& GetText() const { return Text; }
	const FString& GetErrorMessage() const { return ErrorMessage; }
	// A later successful read does not clear the message; go by the result of Deserialize.
	void SetErrorMessage(const FString& Message) { ErrorMessage = Message; }

private:
	FString Text;
	FString ErrorMessage;
};

template <class CharType = TCHAR> class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return MakeShared<TJsonReader<CharType>>(JsonString);
	}
};
