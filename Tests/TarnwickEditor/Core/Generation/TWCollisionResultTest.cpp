/*
 * Checks the result object that collision generation hands back: when it counts as usable, what a
 * cancelled result contains, which fields reflection can see and how unnamed shapes get names and
 * ids. Usability is derived from the shapes, the error text and the cancel flag together, so no
 * single field decides it. The reflection test looks fields up by string, so renaming a field or
 * moving its category shows up there at run time.
 */
#include "Core/Generation/TWCollisionResult.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(FTWCollisionResult, DefaultIsEmptyAndNotUsable)
{
	const FTWCollisionResult Result;
	EXPECT_TRUE(Result.Shapes.IsEmpty() && Result.Warnings.IsEmpty() && Result.Notes.IsEmpty());
	EXPECT_TRUE(Result.Error.IsEmpty());
	EXPECT_EQ(Result.BackendUsed, NAME_None);
	EXPECT_EQ(Result.SolveSeconds, 0.0);
	EXPECT_EQ(Result.SolverThreads + Result.SolverThreadsUsed, 0);
	EXPECT_EQ(Result.SolverOutputHash, 0u);
	EXPECT_FALSE(Result.bCancelled);
	EXPECT_FALSE(Result.bSolverInputNotManifold);
	EXPECT_FALSE(Result.IsUsable());
}

TEST(FTWCollisionResult, OnlyAResultWithShapesNoErrorAndNoCancelIsUsable)
{
	struct FCase
	{
		bool bShape;
		const TCHAR* Error;
		bool bCancelled;
		bool bUsable;
	};
	// The first row meets all the conditions, and each later row breaks exactly one: an error, a
	// cancel, then no shapes.
	const FCase Cases[] = {
		{true, TEXT(""), false, true},
		{true, TEXT("The mesh is not a 2-manifold!"), false, false},
		{true, TEXT(""), true, false},
		{false, TEXT(""), false, false},
	};
	for (const FCase& Case : Cases)
	{
		FTWCollisionResult Result;
		// A default-constructed shape is enough, so usability depends on having a shape and not on
		// its contents.
		if (Case.bShape)
			Result.Shapes.AddDefaulted();
		Result.Error = Case.Error;
		Result.bCancelled = Case.bCancelled;
		EXPECT_EQ(Result.IsUsable(), Case.bUsable) << Case.Error << Case.bCancelled;
	}
}

TEST(FTWCollisionResult, ManifoldFlagTravelsWithCopiesButNotThroughReflection)
{
	const UScriptStruct* Struct = FTWCollisionResult::StaticStruct();
	// The lookup returns null because this member is not a reflected property. Code that copies or
	// saves the struct through its properties would drop the flag; the C++ copy and move further
	// down keep it.
	EXPECT_EQ(Struct->FindPropertyByName(TEXT("bSolverInputNotManifold")), nullptr);
	for (const TCHAR* Name :
		 {TEXT("Shapes"), TEXT("Error"), TEXT("Warnings"), TEXT("Notes"), TEXT("SolveSeconds"), TEXT("BackendUsed"),
		  TEXT("bCancelled"), TEXT("SolverThreads"), TEXT("SolverThreadsUsed"), TEXT("SolverOutputHash")})
	{
		const FProperty* Property = Struct->FindPropertyByName(Name);
		// Property is dereferenced next, so a missing field must end the test. This also covers
		// the hash looked up again below.
		ASSERT_NE(Property, nullptr) << Name;
		EXPECT_EQ(Property->GetMetaData(TEXT("Category")), TEXT("Collision")) << Name;
	}
	// Unreal takes a property's tooltip from its header comment unless one is given explicitly, so
	// rewording that comment can break this check.
	EXPECT_EQ(Struct->FindPropertyByName(TEXT("SolverThreads"))->GetMetaData(TEXT("ToolTip")),
			  TEXT("CoACD: the number of threads the solve was given when it started, its own included (1 when it found "
				   "no helper free); 0 when CoACD did not solve. See tw.CoACD.MaxThreads."));

	// Shown in details panels; Blueprint has no unsigned 64-bit type, so the hash stays out of it.
	const FProperty* Hash = Struct->FindPropertyByName(TEXT("SolverOutputHash"));
	EXPECT_TRUE(Hash->HasAnyPropertyFlags(CPF_Edit));
	EXPECT_FALSE(Hash->HasAnyPropertyFlags(CPF_BlueprintVisible));

	FTWCollisionResult Source;
	Source.bSolverInputNotManifold = true;
	Source.Warnings.Add(TEXT("w"));
	// The copy has to be taken before the move, because MoveTemp lets the new object take over the
	// Warnings array of Source.
	const FTWCollisionResult Copy = Source;
	EXPECT_TRUE(Copy.bSolverInputNotManifold);
	FTWCollisionResult Moved = MoveTemp(Source);
	EXPECT_TRUE(Moved.bSolverInputNotManifold);
	EXPECT_EQ(Moved.Warnings.Num(), 1);
}

TEST(FTWCollisionResult, CancelledResultCarriesOnlyTheFlagAndTheCommonText)
{
	const FTWCollisionResult Result = TW::MakeCancelledCollisionResult();
	EXPECT_TRUE(Result.bCancelled);
	// A cancelled result carries both the flag and an error text, so code that looks only at Error
	// also sees a failure.
	EXPECT_EQ(Result.Error, TEXT("Collision generation was cancelled or exceeded its time budget."));
	EXPECT_TRUE(Result.Shapes.IsEmpty() && Result.Warnings.IsEmpty() && Result.Notes.IsEmpty());
	EXPECT_EQ(Result.SolveSeconds, 0.0);
	EXPECT_EQ(Result.BackendUsed, NAME_None);
	EXPECT_EQ(Result.SolverThreads + Result.SolverThreadsUsed, 0);
	EXPECT_EQ(Result.SolverOutputHash, 0u);
	EXPECT_FALSE(Result.bSolverInputNotManifold);
	EXPECT_FALSE(Result.IsUsable());
}

TEST(FTWCollisionResult, ElementsWithoutIdOrNameAreNamedByTheirOneBasedPosition)
{
	TArray<FTWShape> Shapes;
	// Creates four shapes without name or id. The third then gets only a name and the fourth only
	// an id, to show that each half is filled in separately.
	Shapes.SetNum(4);
	Shapes[2].Name = TEXT("Handle");
	Shapes[3].HullId = FGuid(9, 8, 7, 6);
	TW::NameCollisionElements(Shapes);
	EXPECT_EQ(Shapes[0].Name, FName(TEXT("Hull_001")));
	EXPECT_EQ(Shapes[1].Name, FName(TEXT("Hull_002")));
	EXPECT_EQ(Shapes[2].Name, FName(TEXT("Handle")));
	// The number is the position in the array, not a count of the unnamed shapes: this is the
	// third shape without a name, yet it becomes 004.
	EXPECT_EQ(Shapes[3].Name, FName(TEXT("Hull_004")));
	// Generated ids hold the one-based position in the last part of the GUID, so the same array
	// gets the same ids on each run. An existing id is kept.
	EXPECT_EQ(Shapes[0].HullId, FGuid(0, 0, 0, 1));
	EXPECT_EQ(Shapes[1].HullId, FGuid(0, 0, 0, 2));
	EXPECT_EQ(Shapes[2].HullId, FGuid(0, 0, 0, 3));
	EXPECT_EQ(Shapes[3].HullId, FGuid(9, 8, 7, 6));
}
