// Automation test of the walkable-faces preview, run inside the editor (tarnwick -run=Automation).
#include "Core/Queries/TWWalkableFacesMesh.h"

#include "Misc/AutomationTest.h"

// Feeds small box shapes to the walkable-face builder and checks the mesh it returns in three
// cases: one box, two overlapping boxes, and one box with a token cancelled beforehand.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTWWalkablePreviewTest, "Tarnwick.Authoring.WalkablePreviewFaces",
								 EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FTWWalkablePreviewTest::RunTest(const FString&)
{
	FTWShape Box;
	Box.Type = ETWHullType::Box;
	// Dimensions are full edge lengths centred on the origin, so a Z size of 4 spans -2 to 2 and
	// puts the top at 2.0.
	Box.Dimensions = FVector(10.0, 20.0, 4.0);

	const FTWMesh Top = TW::BuildWalkableFacesMesh({Box}, 45.0, FTWCancellationToken());
	TestEqual(TEXT("An axis-aligned box has two upward display triangles"), Top.Triangles.Num(), 2);
	for (const FIntVector3& Triangle : Top.Triangles)
	{
		const FVector3d& A = Top.Vertices[Triangle.X];
		const FVector3d& B = Top.Vertices[Triangle.Y];
		const FVector3d& C = Top.Vertices[Triangle.Z];
		// Swapping two corners would flip the normal to Z = -1, and a zero-area triangle would
		// give a zero normal; both fail here.
		TestTrue(TEXT("Native tint winding faces upward"), ((B - A) ^ (C - A)).GetSafeNormal().Z > 0.99);
		TestTrue(TEXT("Only the top boundary is tinted"),
				 FMath::Abs(A.Z - 2.0) <= 1e-8 && FMath::Abs(B.Z - 2.0) <= 1e-8 && FMath::Abs(C.Z - 2.0) <= 1e-8);
	}

	FTWShape Raised = Box;
	// Raised spans Z -1 to 3 over the same footprint, so the top of Box at 2 lies inside it;
	// keeping both tops would give four triangles.
	Raised.Transform.SetTranslation(FVector(0.0, 0.0, 1.0));
	const FTWMesh Stacked = TW::BuildWalkableFacesMesh({Box, Raised}, 45.0, FTWCancellationToken());
	TestEqual(TEXT("A top face hidden inside an overlapping box is omitted"), Stacked.Triangles.Num(), 2);

	FTWCancellationToken Cancelled;
	Cancelled.Cancel();
	const FTWMesh None = TW::BuildWalkableFacesMesh({Box}, 45.0, Cancelled);
	TestEqual(TEXT("Cancelled display generation returns no mesh"), None.Triangles.Num(), 0);
	return true;
}
