// Text conversion through nlohmann::json, keeping field order.
#include "Serialization/JsonSerializer.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using FOrdered = nlohmann::ordered_json;

// ToNative for values and for objects call each other, so this one is declared ahead of the object
// overload that needs it first.
FOrdered ToNative(const TSharedPtr<FJsonValue>& Value);
FOrdered ToNative(const FJsonObject& Object)
{
	FOrdered Out = FOrdered::object();
	// Fields are added in the order Values gives them, and the ordered native type keeps that
	// order in the text.
	for (const auto& Pair : Object.Values)
		Out[std::string(*Pair.Key)] = ToNative(Pair.Value);
	return Out;
}
FOrdered ToNative(const TSharedPtr<FJsonValue>& Value)
{
	// A null pointer in an array or a field is written as JSON null instead of being dereferenced.
	if (!Value.IsValid())
		return nullptr;
	switch (Value->Type)
	{
		case EJson::String:
			return std::string(*Value->AsString());
		case EJson::Number:
		{
			// Whole numbers print without a fraction, as the engine's writer does.
			const double D = Value->AsNumber();
			// 3.0 becomes the integer 3, while 2.5 stays a double. The limit lies below 2^53
			// (about 9.007e15), so each whole number that passes is held exactly by the double and
			// fits int64. NaN fails the first test and infinity the second, so neither reaches the
			// cast.
			if (D == std::trunc(D) && std::fabs(D) < 9.0e15)
				return int64(D);
			return D;
		}
		case EJson::Boolean:
			return Value->AsBool();
		case EJson::Array:
		{
			FOrdered Out = FOrdered::array();
			for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
				Out.push_back(ToNative(Element));
			return Out;
		}
		case EJson::Object:
			// An object value may hold a null pointer; it is written as null, not as {}.
			return Value->AsObject().IsValid() ? ToNative(*Value->AsObject()) : FOrdered(nullptr);
		default:
			return nullptr;
	}
}

// Declared ahead for the same reason as ToNative: objects hold values, and values hold objects.
TSharedPtr<FJsonValue> FromNative(const FOrdered& Native);
TSharedPtr<FJsonObject> ObjectFromNative(const FOrdered& Native)
{
	TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	for (auto It = Native.begin(); It != Native.end(); ++It)
		Object->SetField(FString(It.key().c_str()), FromNative(It.value()));
	return Object;
}
TSharedPtr<FJsonValue> FromNative(const FOrdered& Native)
{
	if (Native.is_string())
		return MakeShared<FJsonValueString>(FString(Native.get<std::string>().c_str()));
	// Integers and fractions both end up as double, so a whole number beyond 2^53 may lose its
	// last digits here.
	if (Native.is_number())
		return MakeShared<FJsonValueNumber>(Native.get<double>());
	if (Native.is_boolean())
		return MakeShared<FJsonValueBoolean>(Native.get<bool>());
	if (Native.is_array())
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		for (const FOrdered& Element : Native)
			Array.Add(FromNative(Element));
		return MakeShared<FJsonValueArray>(Array);
	}
	if (Native.is_object())
		return MakeShared<FJsonValueObject>(ObjectFromNative(Native));
	// JSON null ends up here as a real FJsonValueNull, so a field set to null still differs from a
	// missing one.
	return MakeShared<FJsonValueNull>();
}

bool Parse(const TSharedRef<TJsonReader<>>& Reader, FOrdered& Out)
{
	try
	{
		Out = FOrdered::parse(std::string(*Reader->GetText()));
		return true;
	}
	catch (const nlohmann::json::parse_error& Error)
	{
		// The library reports bad text by throwing; the exception ends here and its message goes
		// to the reader, so callers only test the result.
		Reader->SetErrorMessage(FString(Error.what()));
		return false;
	}
}

FString Dump(const FOrdered& Native, bool bPretty)
{
	// Pretty text is indented by one tab per nesting level; the other form has no line breaks or
	// indentation.
	return FString((bPretty ? Native.dump(1, '\t') : Native.dump()).c_str());
}
} // namespace

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
	FOrdered Native;
	if (!Parse(Reader, Native))
		return false;
	if (!Native.is_object())
	{
		// The text was valid JSON of the wrong shape, such as [1], so no parser message exists and
		// one is set here. OutObject keeps its old value.
		Reader->SetErrorMessage(TEXT("Expected a JSON object"));
		return false;
	}
	OutObject = ObjectFromNative(Native);
	return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TSharedPtr<FJsonValue>& OutValue)
{
	FOrdered Native;
	if (!Parse(Reader, Native))
		return false;
	// There is no shape check: a bare 5 or null is accepted as well.
	OutValue = FromNative(Native);
	return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
{
	FOrdered Native;
	if (!Parse(Reader, Native))
		return false;
	if (!Native.is_array())
	{
		Reader->SetErrorMessage(TEXT("Expected a JSON array"));
		return false;
	}
	// AsArray returns a reference into the temporary value, which lives until the end of this
	// statement; the assignment copies the array before that.
	OutArray = FromNative(Native)->AsArray();
	return true;
}

FString FJsonSerializer::ToText(const TSharedRef<FJsonObject>& Object, bool bPretty)
{
	return Dump(ToNative(*Object), bPretty);
}
FString FJsonSerializer::ToText(const TArray<TSharedPtr<FJsonValue>>& Array, bool bPretty)
{
	// Wrapping the array in a value lets it go through the same ToNative as nested arrays.
	return Dump(ToNative(TSharedPtr<FJsonValue>(MakeShared<FJsonValueArray>(Array))), bPretty);
}
