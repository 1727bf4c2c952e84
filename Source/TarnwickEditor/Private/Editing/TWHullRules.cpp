/*
 * Decides whether a hull edit matters to the fitted shapes and whether an edited property belongs
 * to a hull definition. Settings and shapes are compared through reflection, not field by field.
 * The functions keep no state and need no order of calls.
 */
#include "Editing/TWHullRules.h"

#include "Authoring/TWDecompositionSettings.h"
#include "Authoring/TWFitSettings.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace TW
{
bool IsConvexLikeShape(const FTWShape& Shape)
{
	return Shape.Type == ETWHullType::Convex || Shape.Type == ETWHullType::Cylinder;
}

int32 SumConvexVertices(TConstArrayView<FTWShape> Shapes)
{
	int32 Count = 0;
	for (const FTWShape& Shape : Shapes)
	{
		if (IsConvexLikeShape(Shape))
		{
			Count += Shape.Vertices.Num();
		}
	}
	return Count;
}

bool HasSameFitInputs(const FTWHullDef& A, const FTWHullDef& B)
{
	// The shape counts are compared here so that the loop below can index both arrays with one
	// index.
	if (A.Type != B.Type || A.bStale != B.bStale || A.Triangles != B.Triangles ||
		A.ImportedShapes.Num() != B.ImportedShapes.Num() ||
		!FTWFitSettings::StaticStruct()->CompareScriptStruct(&A.Fit, &B.Fit) ||
		!FTWDecompositionSettings::StaticStruct()->CompareScriptStruct(&A.Decomposition, &B.Decomposition))
	{
		return false;
	}
	for (int32 Index = 0; Index < A.ImportedShapes.Num(); ++Index)
	{
		if (!FTWShape::StaticStruct()->CompareScriptStruct(&A.ImportedShapes[Index], &B.ImportedShapes[Index]))
		{
			return false;
		}
	}
	return true;
}

bool IsHullDefinitionProperty(const FProperty& Property, TConstArrayView<const FProperty*> ParentProperties)
{
	const UScriptStruct* HullStruct = FTWHullDef::StaticStruct();
	auto IsHullProperty = [HullStruct](const FProperty& Candidate)
	{
		if (const FStructProperty* Struct = CastField<FStructProperty>(&Candidate); Struct && Struct->Struct == HullStruct)
		{
			return true;
		}
		return Candidate.GetOwnerStruct() == HullStruct;
	};
	// This must come before the parent check: a parent of bLocked can be the hull property itself,
	// and a locked hull could then not be unlocked.
	if (Property.GetOwnerStruct() == HullStruct && Property.GetFName() == TEXT("bLocked"))
	{
		return false;
	}
	if (IsHullProperty(Property))
	{
		return true;
	}
	// A nested setting is owned by its settings struct, so only its parents tie it to the hull.
	for (const FProperty* Parent : ParentProperties)
	{
		if (Parent && IsHullProperty(*Parent))
		{
			return true;
		}
	}
	return false;
}
} // namespace TW
