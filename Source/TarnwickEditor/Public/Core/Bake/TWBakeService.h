// The bake: the one write of fitted shapes into a Static Mesh's simple collision, and what surrounds it (the
// per-hull preview of earlier bakes, the count of elements a bake left in place, the refresh after a change).
// Bake remembers in the mesh's authoring data which hull produced which element (BakedLinks), so a later bake
// replaces its own elements and keeps everything else.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"

class UStaticMesh;
struct FTWCollisionResult;

// Raised on the game thread with the mesh after every successful bake write, whichever tool started it.
DECLARE_MULTICAST_DELEGATE_OneParam(FTWOnCollisionBaked, UStaticMesh*);

class TARNWICKEDITOR_API FTWBakeService
{
public:
	// Writes Result.Shapes as simple collision of Mesh, one element per shape converted as
	// TW::ConvertShapesToAggregateGeom converts it. With bReplaceAllCollision every other simple element is removed;
	// without it only the elements that the stored links of earlier bakes identify unambiguously (exactly one
	// element of the link's kind carries its name) are replaced, and every other element is kept. Written elements
	// get names that no other box, sphere, capsule or convex element carries (the shape's name, or "Hull" for none,
	// with "_1", "_2", ... appended when taken); BakedLinks of the mesh's authoring data (created when missing) then lists
	// exactly the written elements. One undoable transaction (it joins the caller's when one is open); marks the package dirty,
	// refreshes the mesh (RefreshMeshAfterBake) and raises OnCollisionBaked. Returns false with a one-line reason in OutError,
	// changing nothing, for a null or garbage mesh, for authoring data saved by a newer schema than this build writes, or for a
	// shape that cannot be converted (the conversion's message). Game thread (ensured).
	static bool BakeToStaticMesh(UStaticMesh* Mesh, const FTWCollisionResult& Result, bool bReplaceAllCollision,
								 FString& OutError);

	// The elements that earlier bakes wrote, as shapes carrying their hull ids, one per distinct linked name, with a
	// warning for each linked element that is missing or ambiguous. Empty for a null or garbage mesh, a mesh without
	// body setup, or authoring data that is missing or of a newer schema. Never fails. Game thread (ensured).
	static FTWCollisionResult BuildBakedPreview(UStaticMesh* Mesh);

	// "Kept N existing collision elements. ..." for the elements of the mesh's simple collision (all kinds) that no
	// link accounts for; empty when there are none, and for a null or garbage mesh or one without body setup.
	// Game thread (ensured).
	static FText GetKeptCollisionText(UStaticMesh* Mesh);

	// Makes a collision change take effect: the body setup's physics meshes are rebuilt, the navigation collision is
	// updated, every Static Mesh component showing the mesh gets its physics state recreated (when it has one) and
	// its render state marked dirty, and all viewports redraw. Nothing for a null or garbage mesh. Game thread
	// (ensured).
	static void RefreshMeshAfterBake(UStaticMesh* Mesh);

	// Subscribers bind with AddSP/AddLambda/... and remove themselves by handle.
	static FTWOnCollisionBaked OnCollisionBaked;
};
