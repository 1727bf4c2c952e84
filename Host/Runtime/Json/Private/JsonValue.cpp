/*
 * Implements the lenient and the strict ways to read JSON values and object fields. The As*
 * accessors start from an empty result and let the matching virtual TryGet* fill it, so a value of
 * another type yields the empty one. The field getters look the name up in Values and pass the
 * question on to the value found, treating a null pointer like a missing field. The typed setters
 * go the other way: they wrap plain data in the matching value class and store it through
 * SetField.
 */
#include "Dom/JsonObject.h"

#include <cmath>

bool FJsonValue::TryGetNumber(int32& Out) const
{
	double D;
	// Only whole numbers in the int32 range pass: 3.0 gives 3, while 2.5 and 3000000000 are
	// refused and Out stays as it was. D is set only if the first call succeeds, so that call must
	// come first. NaN is refused because it never equals its truncation.
	if (!TryGetNumber(D) || D != std::trunc(D) || D < -2147483648.0 || D > 2147483647.0)
		return false;
	Out = int32(D);
	return true;
}
bool FJsonValue::TryGetNumber(int64& Out) const
{
	double D;
	// The bound sits a little below the int64 maximum (about 9.223e18), which keeps the cast in
	// range after the double's rounding.
	if (!TryGetNumber(D) || D != std::trunc(D) || std::fabs(D) > 9.2e18)
		return false;
	Out = int64(D);
	return true;
}
FString FJsonValue::AsString() const
{
	FString S;
	TryGetString(S);
	return S;
}
double FJsonValue::AsNumber() const
{
	// The 0 is the result for other types, as TryGetNumber then leaves D alone.
	double D = 0;
	TryGetNumber(D);
	return D;
}
bool FJsonValue::AsBool() const
{
	bool B = false;
	TryGetBool(B);
	return B;
}
const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	// The method returns a reference, so the empty result must outlive the call; one static array
	// serves all such calls.
	static const TArray<TSharedPtr<FJsonValue>> Empty;
	const TArray<TSharedPtr<FJsonValue>>* A = nullptr;
	// For an array value, the reference points into this value and is good only while the value
	// lives.
	return TryGetArray(A) ? *A : Empty;
}
const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	static const TSharedPtr<FJsonObject> Null;
	const TSharedPtr<FJsonObject>* O = nullptr;
	return TryGetObject(O) ? *O : Null;
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Value = Values.Find(FieldName);
	// A field stored with a null pointer gives the same result as a missing field; HasField tells
	// the two apart.
	return Value ? *Value : TSharedPtr<FJsonValue>();
}
bool FJsonObject::HasTypedField(EJson Type, const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Value = TryGetField(FieldName);
	// A missing field has no type, so asking for EJson::Null is false here unless a null value is
	// really stored.
	return Value.IsValid() && Value->Type == Type;
}
void FJsonObject::SetStringField(const FString& FieldName, const FString& Value)
{
	SetField(FieldName, MakeShared<FJsonValueString>(Value));
}
void FJsonObject::SetNumberField(const FString& FieldName, double Value)
{
	SetField(FieldName, MakeShared<FJsonValueNumber>(Value));
}
void FJsonObject::SetBoolField(const FString& FieldName, bool Value)
{
	SetField(FieldName, MakeShared<FJsonValueBoolean>(Value));
}
void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Value)
{
	SetField(FieldName, MakeShared<FJsonValueArray>(Value));
}
void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& Value)
{
	// A null Value is stored as JSON null, so the field still exists. Both branches are cast to
	// one pointer type because the conditional operator needs a common type.
	SetField(FieldName, Value.IsValid() ? TSharedPtr<FJsonValue>(MakeShared<FJsonValueObject>(Value))
										: TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>()));
}
FString FJsonObject::GetStringField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() ? V->AsString() : FString();
}
double FJsonObject::GetNumberField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() ? V->AsNumber() : 0.0;
}
int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	// The fraction is cut off, so 2.9 gives 2; TryGetNumberField with an int32 refuses such a
	// number instead.
	return int32(GetNumberField(FieldName));
}
bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() && V->AsBool();
}
const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	static const TArray<TSharedPtr<FJsonValue>> Empty;
	// The result refers to the array inside the stored value, not to a copy, so it must not be
	// used after that value is destroyed, for instance by replacing the field.
	const TSharedPtr<FJsonValue>* V = Values.Find(FieldName);
	return V && V->IsValid() ? (*V)->AsArray() : Empty;
}
TSharedPtr<FJsonObject> FJsonObject::GetObjectField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	// The returned pointer shares ownership, so the object outlives removal of the field; changes
	// made through it show in this object too.
	return V.IsValid() ? V->AsObject() : TSharedPtr<FJsonObject>();
}
bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	// False covers a missing field, a null pointer and another type alike; OutString keeps its
	// value then, so a caller can preset a default.
	return V.IsValid() && V->TryGetString(OutString);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() && V->TryGetNumber(OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() && V->TryGetNumber(OutNumber);
}
bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const TSharedPtr<FJsonValue> V = TryGetField(FieldName);
	return V.IsValid() && V->TryGetBool(OutBool);
}
bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const TSharedPtr<FJsonValue>* V = Values.Find(FieldName);
	return V && V->IsValid() && (*V)->TryGetArray(OutArray);
}
bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const TSharedPtr<FJsonValue>* V = Values.Find(FieldName);
	// On success OutObject points at the pointer held by the stored value. That inner pointer can
	// itself be null, so success does not prove there is an object.
	return V && V->IsValid() && (*V)->TryGetObject(OutObject);
}
