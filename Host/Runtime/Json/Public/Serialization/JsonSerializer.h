// FJsonSerializer: JSON text to and from FJsonObject / FJsonValue.
#pragma once

#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

class JSON_API FJsonSerializer
{
public:
	// False (with the reader's error message set) when the text is not JSON or not of the requested shape.
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject);
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue);
	static bool Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray);

	template <class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>>& Writer)
	{
		*Writer->GetOutput() += ToText(Object, PrintPolicy::bPretty);
		return true;
	}
	template <class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>>& Writer)
	{
		return Object.IsValid() && Serialize(Object.ToSharedRef(), Writer);
	}
	template <class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<TCHAR, PrintPolicy>>& Writer)
	{
		*Writer->GetOutput() += ToText(Array, PrintPolicy::bPretty);
		return true;
	}

	static FString ToText(const TSharedRef<FJsonObject>& Object, bool bPretty);
	static FString ToText(const TArray<TSharedPtr<FJsonValue>>& Array, bool bPretty);
};
