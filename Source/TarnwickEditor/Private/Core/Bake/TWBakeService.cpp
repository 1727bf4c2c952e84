/*
 * Writes generated collision shapes into a static mesh's body setup and reads them back for a
 * preview. The link list in the mesh's authoring data connects the two: a bake stores one link per
 * shape with the hull id, element name and type, and the next bake and the preview find the
 * elements again by that name. A bake builds the complete new geometry first, then swaps it in
 * together with the links inside one transaction, and finally refreshes physics, navigation and
 * components before it tells listeners. The public functions expect the game thread.
 */
#include "Core/Bake/TWBakeService.h"

#include "Authoring/TWAuthoringData.h"
#include "Components/StaticMeshComponent.h"
#include "Core/Bake/TWShapeConversion.h"
#include "Core/Generation/TWCollisionResult.h"
#include "CoreGlobals.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/UObjectIterator.h"

FTWOnCollisionBaked FTWBakeService::OnCollisionBaked;

namespace
{
// The element arrays a link can name. Cylinders and decompositions are written as convex elements.
enum class EElementKind : uint8
{
	Box,
	Sphere,
	Capsule,
	Convex,
};
// Must match the number of EElementKind values: it sizes the arrays indexed by kind and bounds the
// loops that cast an index back to a kind.
constexpr int32 ElementKindCount = 4;

EElementKind GetElementKind(ETWHullType Type)
{
	switch (Type)
	{
		case ETWHullType::Box:
			return EElementKind::Box;
		case ETWHullType::Sphere:
			return EElementKind::Sphere;
		case ETWHullType::Capsule:
			return EElementKind::Capsule;
		default:
			return EElementKind::Convex;
	}
}

// Func is called with a differently typed array for each kind, so callers pass a generic lambda.
// Geom may be const, and the array is then const too.
template <typename GeomType, typename FuncType> void VisitElements(GeomType& Geom, EElementKind Kind, FuncType&& Func)
{
	switch (Kind)
	{
		case EElementKind::Box:
			Func(Geom.BoxElems);
			break;
		case EElementKind::Sphere:
			Func(Geom.SphereElems);
			break;
		case EElementKind::Capsule:
			Func(Geom.SphylElems);
			break;
		case EElementKind::Convex:
			Func(Geom.ConvexElems);
			break;
	}
}

// The first element named Name, or INDEX_NONE; bOutAmbiguous when a second one carries the name too.
template <typename ElemType> int32 FindNamedElement(const TArray<ElemType>& Elems, FName Name, bool& bOutAmbiguous)
{
	bOutAmbiguous = false;
	int32 Found = INDEX_NONE;
	for (int32 Index = 0; Index < Elems.Num(); ++Index)
	{
		if (Elems[Index].GetName() == Name)
		{
			if (Found != INDEX_NONE)
			{
				bOutAmbiguous = true;
				break;
			}
			Found = Index;
		}
	}
	return Found;
}

void FillPreviewShape(const FKBoxElem& Box, FTWShape& Shape)
{
	Shape.Transform = FTransform(Box.Rotation.Quaternion(), Box.Center);
	Shape.Dimensions = FVector(Box.X, Box.Y, Box.Z);
}

void FillPreviewShape(const FKSphereElem& Sphere, FTWShape& Shape)
{
	Shape.Transform = FTransform(Sphere.Center);
	Shape.Radius = Sphere.Radius;
}

void FillPreviewShape(const FKSphylElem& Capsule, FTWShape& Shape)
{
	Shape.Transform = FTransform(Capsule.Rotation.Quaternion(), Capsule.Center);
	Shape.Radius = Capsule.Radius;
	Shape.Length = Capsule.Length;
}

// Preview vertices are in mesh space, so the element's own transform is applied here.
void FillPreviewShape(const FKConvexElem& Convex, FTWShape& Shape)
{
	Shape.Vertices.Reserve(Convex.VertexData.Num());
	for (const FVector& Vertex : Convex.VertexData)
	{
		Shape.Vertices.Add(Convex.GetTransform().TransformPosition(Vertex));
	}
}

// Blocks until an asynchronous mesh build has let go of the body setup. The result can still be
// null when the mesh has none.
UBodySetup* GetReleasedBodySetup(UStaticMesh* Mesh)
{
	Mesh->WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::BodySetup);
	return Mesh->GetBodySetup();
}

// Removes from Geom the elements that earlier bakes wrote. A link identifies its element only when exactly one
// element of its kind carries its name; an ambiguous name may belong to an element the user made, so it is kept.
void RemoveLinkedElements(FKAggregateGeom& Geom, const TArray<FTWBakedElementLink>& Links)
{
	// Indices are only collected in this pass; removing at once would shift elements while other
	// links are still being looked up.
	TArray<int32> Doomed[ElementKindCount];
	for (const FTWBakedElementLink& Link : Links)
	{
		const EElementKind Kind = GetElementKind(Link.Type);
		VisitElements(Geom, Kind,
					  [&](const auto& Elems)
					  {
						  bool bAmbiguous = false;
						  const int32 Index = FindNamedElement(Elems, Link.ElementName, bAmbiguous);
						  if (Index != INDEX_NONE && !bAmbiguous)
						  {
							  // Two links can lead to the same element. Listed twice, its index
							  // would remove a second, unrelated element.
							  Doomed[static_cast<int32>(Kind)].AddUnique(Index);
						  }
					  });
	}
	for (int32 Kind = 0; Kind < ElementKindCount; ++Kind)
	{
		// Highest index first, so that a removal does not move the ones still to come: with 1 and
		// 3 doomed, removing 3 leaves 1 where it was.
		Doomed[Kind].Sort([](int32 A, int32 B) { return A > B; });
		VisitElements(Geom, static_cast<EElementKind>(Kind),
					  [&](auto& Elems)
					  {
						  for (const int32 Index : Doomed[Kind])
						  {
							  Elems.RemoveAt(Index);
						  }
					  });
	}
}

// Gives every converted element a name that no other linkable element of the final geometry carries, of any kind:
// shapes of one hull share the hull's name, and the preview shows each linked name once. Appends the elements to Geom
// and returns one link per shape.
TArray<FTWBakedElementLink> AppendWithUniqueNames(FKAggregateGeom& Geom, FKAggregateGeom& Converted,
												  const TArray<FTWShape>& Shapes)
{
	// One set for all kinds, filled with the elements that stay, so a box cannot take the name of
	// a kept sphere.
	TSet<FName> Used;
	for (int32 Kind = 0; Kind < ElementKindCount; ++Kind)
	{
		VisitElements(Geom, static_cast<EElementKind>(Kind),
					  [&](const auto& Elems)
					  {
						  for (const auto& Elem : Elems)
						  {
							  Used.Add(Elem.GetName());
						  }
					  });
	}

	TArray<FTWBakedElementLink> Links;
	Links.Reserve(Shapes.Num());
	int32 NextIndex[ElementKindCount] = {};
	for (const FTWShape& Shape : Shapes)
	{
		const int32 Kind = static_cast<int32>(GetElementKind(Shape.Type));
		const FString Base = Shape.Name.IsNone() ? FString(TEXT("Hull")) : Shape.Name.ToString();
		FName Name(*Base);
		// Three shapes named Door become Door, Door_1 and Door_2 when none of these is taken; a
		// name in use just moves the suffix on.
		for (int32 Suffix = 1; Used.Contains(Name); ++Suffix)
		{
			Name = FName(*FString::Printf(TEXT("%s_%d"), *Base, Suffix));
		}
		Used.Add(Name);
		// Relies on Converted holding one element per shape, in shape order within each kind. For
		// box, convex, box the indices are box 0, convex 0, box 1.
		VisitElements(Converted, static_cast<EElementKind>(Kind), [&](auto& Elems) { Elems[NextIndex[Kind]++].SetName(Name); });

		FTWBakedElementLink& Link = Links.AddDefaulted_GetRef();
		Link.HullId = Shape.HullId;
		Link.ElementName = Name;
		Link.Type = Shape.Type;
	}
	Geom.BoxElems.Append(Converted.BoxElems);
	Geom.SphereElems.Append(Converted.SphereElems);
	Geom.SphylElems.Append(Converted.SphylElems);
	Geom.ConvexElems.Append(Converted.ConvexElems);
	return Links;
}
} // namespace

bool FTWBakeService::BakeToStaticMesh(UStaticMesh* Mesh, const FTWCollisionResult& Result, bool bReplaceAllCollision,
									  FString& OutError)
{
	ensure(IsInGameThread());
	OutError.Empty();
	if (!IsValid(Mesh))
	{
		OutError = TEXT("Bake requires a valid Static Mesh.");
		return false;
	}
	// Data of a newer schema may hold fields this build cannot read; rewriting it would lose them.
	UTWAuthoringData* ExistingData = TW::FindAuthoringData(Mesh);
	if (ExistingData && ExistingData->IsFromNewerSchema())
	{
		OutError = FString::Printf(TEXT("The collision authoring data on this mesh was saved by a newer version of Tarnwick "
										"(schema %d; this version supports up to %d). Nothing was changed; bake it with the "
										"newer version."),
								   ExistingData->SchemaVersion, UTWAuthoringData::CurrentSchemaVersion);
		return false;
	}

	// Conversion fails before the mesh is modified, with the reason in OutError.
	FKAggregateGeom Converted;
	if (!TW::ConvertShapesToAggregateGeom(Result.Shapes, Converted, OutError))
	{
		return false;
	}

	// The whole new collision is built before anything is touched, so a failure can leave the mesh as it was.
	UBodySetup* BodySetup = GetReleasedBodySetup(Mesh);
	// Stays empty when all collision is to be replaced, which drops elements made by hand too.
	// Otherwise it starts as a copy of the present geometry, less what earlier bakes wrote.
	FKAggregateGeom Final;
	if (BodySetup && !bReplaceAllCollision)
	{
		Final = BodySetup->AggGeom;
		if (ExistingData)
		{
			RemoveLinkedElements(Final, ExistingData->BakedLinks);
		}
	}
	TArray<FTWBakedElementLink> Links = AppendWithUniqueNames(Final, Converted, Result.Shapes);

	{
		FScopedTransaction Transaction(NSLOCTEXT("Tarnwick", "BakeCollisionTransaction", "Bake Collision"));
		// Modify records the state for undo, so on each object it has to come before the change.
		Mesh->Modify();
		if (!BodySetup)
		{
			Mesh->CreateBodySetup();
			BodySetup = Mesh->GetBodySetup();
		}
		// Without this flag the transaction would not record the body setup, and undo would leave
		// the new geometry in place.
		BodySetup->SetFlags(RF_Transactional);
		BodySetup->Modify();
		BodySetup->AggGeom = MoveTemp(Final);
		UTWAuthoringData* Data = TW::FindOrAddAuthoringData(Mesh);
		Data->Modify();
		// Replaced in the same transaction as the geometry, so that undo brings back elements and
		// links that belong together.
		Data->BakedLinks = MoveTemp(Links);
	}
	// Runs before the broadcast so that listeners find the physics data and components already
	// refreshed.
	RefreshMeshAfterBake(Mesh);
	OnCollisionBaked.Broadcast(Mesh);
	return true;
}

FTWCollisionResult FTWBakeService::BuildBakedPreview(UStaticMesh* Mesh)
{
	ensure(IsInGameThread());
	FTWCollisionResult Result;
	if (!IsValid(Mesh))
	{
		return Result;
	}
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	const UBodySetup* BodySetup = GetReleasedBodySetup(Mesh);
	// Gives an empty result without a warning: a mesh that was never baked is not an error here.
	if (!Data || Data->IsFromNewerSchema() || !BodySetup)
	{
		return Result;
	}

	TSet<FName> Visited;
	for (const FTWBakedElementLink& Link : Data->BakedLinks)
	{
		// A name shared by several links is looked up once, so neither its shape nor its warning
		// appears twice.
		if (Visited.Contains(Link.ElementName))
		{
			continue;
		}
		Visited.Add(Link.ElementName);
		VisitElements(BodySetup->AggGeom, GetElementKind(Link.Type),
					  [&](const auto& Elems)
					  {
						  bool bAmbiguous = false;
						  const int32 Index = FindNamedElement(Elems, Link.ElementName, bAmbiguous);
						  // A name carried by two elements of the kind does not tell which one was
						  // baked, so it yields a warning and no shape, in line with
						  // RemoveLinkedElements, which keeps such elements.
						  if (bAmbiguous)
						  {
							  Result.Warnings.Add(
								  FString::Printf(TEXT("Baked element '%s' is ambiguous and was omitted from the preview."),
												  *Link.ElementName.ToString()));
							  return;
						  }
						  if (Index == INDEX_NONE)
						  {
							  Result.Warnings.Add(FString::Printf(TEXT("Baked element '%s' no longer exists; refit its hull."),
																  *Link.ElementName.ToString()));
							  return;
						  }
						  FTWShape& Shape = Result.Shapes.AddDefaulted_GetRef();
						  Shape.HullId = Link.HullId;
						  Shape.Name = Link.ElementName;
						  Shape.Type = Link.Type;
						  Shape.CollisionEnabled = Elems[Index].GetCollisionEnabled();
						  Shape.bContributeToMass = Elems[Index].GetContributeToMass();
						  FillPreviewShape(Elems[Index], Shape);
					  });
	}
	return Result;
}

FText FTWBakeService::GetKeptCollisionText(UStaticMesh* Mesh)
{
	ensure(IsInGameThread());
	if (!IsValid(Mesh))
	{
		return FText::GetEmpty();
	}
	const UBodySetup* BodySetup = GetReleasedBodySetup(Mesh);
	if (!BodySetup)
	{
		return FText::GetEmpty();
	}
	const UTWAuthoringData* Data = TW::FindAuthoringData(Mesh);
	// Each link stands for one baked element, so the difference is what did not come from the
	// bake: 5 elements and 3 links give 2. It can fall below zero when linked elements were
	// deleted since, which also gives an empty text.
	const int32 Kept = BodySetup->AggGeom.GetElementCount() - (Data ? Data->BakedLinks.Num() : 0);
	if (Kept <= 0)
	{
		return FText::GetEmpty();
	}
	return FText::Format(NSLOCTEXT("Tarnwick", "KeptCollision",
								   "Kept {0} existing collision {0}|plural(one=element,other=elements). Turn on Replace All "
								   "Collision and bake again to remove {0}|plural(one=it,other=them)."),
						 Kept);
}

void FTWBakeService::RefreshMeshAfterBake(UStaticMesh* Mesh)
{
	ensure(IsInGameThread());
	if (!IsValid(Mesh))
	{
		return;
	}
	if (UBodySetup* BodySetup = GetReleasedBodySetup(Mesh))
	{
		// Has to come before CreatePhysicsMeshes, which does nothing while the body setup still
		// counts its physics meshes as created.
		BodySetup->InvalidatePhysicsData();
		BodySetup->CreatePhysicsMeshes();
	}
	Mesh->CreateNavCollision(true);
	// Goes through all loaded components, whichever world they are in, since any of them using
	// this mesh holds physics state built from the old geometry.
	for (TObjectIterator<UStaticMeshComponent> It; It; ++It)
	{
		UStaticMeshComponent* Component = *It;
		if (Component->GetStaticMesh() != Mesh)
		{
			continue;
		}
		// A component without physics state is not given one here.
		if (Component->IsPhysicsStateCreated())
		{
			Component->RecreatePhysicsState();
		}
		Component->MarkRenderStateDirty();
	}
	FEditorSupportDelegates::RedrawAllViewports.Broadcast();
}
