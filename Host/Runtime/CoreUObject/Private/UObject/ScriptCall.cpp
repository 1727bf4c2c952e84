// Calling reflected functions by name: the parameter block is built from the function's parameter properties.
#include "UObject/Class.h"

#include "Misc/OutputDevice.h"
#include "PropertyText.h"

#include <new>
#include <vector>

UFunction* UObject::FindFunction(FName InName) const
{
	return GetClass()->FindFunctionByName(InName);
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function, "Failed to find function %s in %s", *InName.ToString(), *GetFullName());
	return Function;
}

// Static functions are invoked with a null object. Parms must already be laid out and initialized
// for Function.
void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	check(Function);
	Function->Invoke(Function->HasAnyFunctionFlags(FUNC_Static) ? nullptr : this, Parms);
}

// Parses a function name and then its arguments in property order, importing each into a temporary
// parameter block. Returns false without calling anything if the function is unknown, is not exec
// (unless forced), or an argument fails to import.
bool UObject::CallFunctionByNameWithArguments(const TCHAR* Cmd, FOutputDevice& Ar, UObject* Executor, bool bForceCallWithNonExec)
{
	(void)Executor;
	const TCHAR* P = UE::PropertyText::SkipWhitespace(Cmd);
	FString Name;
	while (*P && !std::isspace(static_cast<unsigned char>(*P)))
		Name.AppendChar(*P++);
	UFunction* Function = Name.IsEmpty() ? nullptr : FindFunction(FName(*Name));
	if (!Function || (!bForceCallWithNonExec && !Function->HasAnyFunctionFlags(FUNC_Exec)))
		return false;

	// Clamped to 1 so that a function without parameters still gets a valid alignment and block.
	const size_t Align = size_t(std::max(Function->GetMinAlignment(), 1));
	void* Parms = ::operator new(size_t(std::max(Function->ParmsSize(), 1)), std::align_val_t(Align));
	Function->InitializeParms(Parms);
	bool bOk = true;
	for (FProperty* Param : Function->GetOwnProperties())
	{
		// Return values and pure outputs take no text; reference parameters do, since they also
		// carry input.
		if (Param->HasAnyPropertyFlags(CPF_ReturnParm) ||
			(Param->HasAnyPropertyFlags(CPF_OutParm) && !Param->HasAnyPropertyFlags(CPF_ReferenceParm)))
			continue;
		P = UE::PropertyText::SkipWhitespace(P);
		if (!*P)
			break; // missing trailing arguments keep their defaults
		// An argument is one word, or a quoted or parenthesised value.
		FString Arg;
		if (*P == '"' || *P == '(')
		{
			// Imports straight from the command line because the value may contain spaces; the
			// returned End is where the next argument starts.
			const TCHAR* End = Param->ImportText_Direct(P, Param->ContainerPtrToValuePtr(Parms), this, PPF_Delimited, &Ar);
			if (!End)
			{
				bOk = false;
				break;
			}
			P = End;
			continue;
		}
		while (*P && !std::isspace(static_cast<unsigned char>(*P)))
			Arg.AppendChar(*P++);
		// The word is copied out first so the import sees only this argument: "SetSize 10 20"
		// imports "10", then "20".
		if (!Param->ImportText_Direct(*Arg, Param->ContainerPtrToValuePtr(Parms), this, PPF_None, &Ar))
		{
			Ar.Logf(TEXT("Error: bad value '%s' for parameter %s of %s"), *Arg, *Param->GetName(), *Name);
			bOk = false;
			break;
		}
	}
	if (bOk)
		ProcessEvent(Function, Parms);
	// Runs after failures too, since InitializeParms set up the whole block. Values must be
	// destroyed before the raw memory is released, and any outputs are discarded here.
	Function->DestroyParms(Parms);
	::operator delete(Parms, std::align_val_t(Align));
	return bOk;
}
