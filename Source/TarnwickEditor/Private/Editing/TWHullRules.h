// Rules about hull definitions and their shapes that every editor applies the same way: which shapes count toward a
// hull's vertex budget, when two definitions fit to the same shapes, and which reflected properties belong to a hull
// definition (the ones a locked hull refuses to change). Plain functions; they touch no engine object.
#pragma once

#include "CoreMinimal.h"
#include "Authoring/TWHullDef.h"
#include "Authoring/TWShape.h"
#include "Containers/ArrayView.h"

class FProperty;

namespace TW
{
// Convex and Cylinder shapes: the ones made of hull vertices.
bool IsConvexLikeShape(const FTWShape& Shape);
// Vertices of the Convex and Cylinder shapes.
int32 SumConvexVertices(TConstArrayView<FTWShape> Shapes);
// Type, stale state, triangles, fit and decomposition settings and imported shapes are equal.
bool HasSameFitInputs(const FTWHullDef& A, const FTWHullDef& B);
// Whether the property is part of a hull definition (bLocked excepted), itself or through a parent.
bool IsHullDefinitionProperty(const FProperty& Property, TConstArrayView<const FProperty*> ParentProperties);
} // namespace TW
