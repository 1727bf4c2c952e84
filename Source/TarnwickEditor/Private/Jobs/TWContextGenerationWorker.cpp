/*
 * Computes one generation from a copied request and returns shapes, hull definitions, fingerprints
 * and warnings, leaving the writing to the caller. The entry function picks one of three routes:
 * the pieces of a collection, a single bone, or a whole character. On each route a shape is
 * fitted, stamped with its hull's data and added to the result together with the source triangles
 * it covers. Failures travel as text in the result. Cancellation is polled between steps and
 * inside the fits, and one shared function then empties the result, so a run found cancelled hands
 * back no partial output.
 */
#include "Jobs/TWContextGenerationWorker.h"

#include "Core/Decomposition/TWGenerateCollision.h"
#include "Core/Fitting/TWShapeFitting.h"
#include "Jobs/TWContextGeneration.h"
#include "Skeletal/TWSkeletalCollisionService.h"

namespace
{
// The callback may be unset, so it is tested here and the routes can report without a check of
// their own.
void Report(const FTWGenerationProgress& Progress, double Fraction, const FString& Stage)
{
	if (Progress)
	{
		Progress(Fraction, Stage);
	}
}

// HullId ties a written shape back to the hull definition it came from.
void StampShape(FTWShape& Shape, const FTWHullDef& Hull)
{
	Shape.HullId = Hull.Id;
	Shape.Name = Hull.Name;
	Shape.CollisionEnabled = Hull.CollisionEnabled;
	Shape.bContributeToMass = Hull.bContributeToMass;
}

// Gives the ids in triangle order. An id need not equal the triangle's position in this mesh,
// which is why RunSingleBone builds a map between the two.
TArray<int32> AllSourceTriangleIds(const FTWMesh& Mesh)
{
	TArray<int32> Ids;
	for (int32 T = 0; T < Mesh.Triangles.Num(); ++T)
	{
		Ids.Add(Mesh.GetSourceTriangleId(T));
	}
	return Ids;
}

// Bone "spine_01" gives "Auto_spine_01". RunCharacter recognises its own stored hulls by exactly
// this name, so another pattern would cut them off from their locks and ids.
FName MakeAutomaticName(FName BoneName)
{
	return FName(*FString::Printf(TEXT("Auto_%s"), *BoneName.ToString()));
}

// A piece that cannot be generated is counted and passed over while the others go on. The run as a
// whole fails only when no piece produced a shape.
void RunCollection(const FTWContextGenerationRequest& Request, const FTWCancellationToken& Token,
				   const FTWGenerationProgress& Progress, FTWContextGenerationResult& Result)
{
	if (Request.Pieces.Num() != Request.PieceHulls.Num())
	{
		Result.Error = TEXT("Collection snapshot settings do not match its pieces.");
		return;
	}
	const TFunction<bool()> ShouldCancel = [&Token]() { return Token.ShouldStop(); };
	const int32 N = Request.Pieces.Num();
	int32 Skipped = 0;
	FString FirstFailure;
	for (int32 I = 0; I < N; ++I)
	{
		if (TW::DiscardIfCancelled(Token, Result))
		{
			return;
		}
		const FTWCollectionPiece& Piece = Request.Pieces[I];
		// A copy, because the painted triangles are set on it below while the request stays
		// constant.
		FTWHullDef Hull = Request.PieceHulls[I];
		if (Hull.bLocked)
		{
			Result.Warnings.Add(FString::Printf(TEXT("Kept locked piece %d."), Piece.TransformIndex));
			continue;
		}
		// Maps the piece's own 0..1 onto its share of the run: with N = 4, piece I = 1 at 0.5
		// reports (1 + 0.475) / 4 = 0.36875. The factor 0.95 keeps the last piece below 1.0, which
		// RunContextGeneration reports once there is something to apply.
		const FTWGenerationProgress PieceProgress = [&Progress, I, N, &Piece](double Fraction, const FString& Stage)
		{ Report(Progress, (I + 0.95 * Fraction) / N, FString::Printf(TEXT("Piece %d: %s"), Piece.TransformIndex, *Stage)); };
		PieceProgress(0.0, TEXT("Generating collision"));
		FTWCollisionResult Outcome;
		if (Hull.Type == ETWHullType::AutoDecompose)
		{
			Outcome = TW::GenerateCollision(Piece.Mesh, TArray<int32>(), Hull.Decomposition, Token, PieceProgress);
		}
		else
		{
			FTWShape Shape;
			if (TW::FitShapeToTriangles(Piece.Mesh, {}, Hull.Type, Hull.Fit, Shape, Outcome.Error, ShouldCancel))
			{
				Outcome.Shapes.Add(MoveTemp(Shape));
			}
		}
		// Asked again before the outcome is judged, since a fit stopped by the token also yields
		// no shape and would be counted as a skipped piece.
		if (TW::DiscardIfCancelled(Token, Result))
		{
			return;
		}
		if (Outcome.Error.IsEmpty() && !Outcome.bCancelled && !Outcome.Shapes.IsEmpty())
		{
			for (const FString& Warning : Outcome.Warnings)
			{
				Result.Warnings.Add(FString::Printf(TEXT("Piece %d: %s"), Piece.TransformIndex, *Warning));
			}
			// Pieces, PieceHulls and PieceFingerprints each grow by one entry here and nowhere
			// else, which keeps them parallel as ApplyCollection requires.
			FTWPieceCollisionUpdate& Update = Result.Pieces.AddDefaulted_GetRef();
			Update.TransformIndex = Piece.TransformIndex;
			Update.Shapes = MoveTemp(Outcome.Shapes);
			for (FTWShape& Shape : Update.Shapes)
			{
				StampShape(Shape, Hull);
			}
			Hull.SetPaintedTriangles(Piece.Mesh, AllSourceTriangleIds(Piece.Mesh));
			Result.PieceHulls.Add(MoveTemp(Hull));
			Result.PieceFingerprints.Add(TW::MakeMeshFingerprint(Piece.Mesh));
		}
		else if (Skipped++ == 0)
		{
			// Only the first failure is kept as the example, but the increment in the condition
			// counts each of them.
			FirstFailure = FString::Printf(TEXT("Piece %d: %s"), Piece.TransformIndex, *Outcome.Error);
		}
	}
	if (Result.Pieces.IsEmpty())
	{
		// With no result and nothing skipped, the pieces were all locked or there were none;
		// otherwise the first failure is the more useful message.
		Result.Error = Skipped == 0 ? FString(TEXT("No unlocked collection pieces are available.")) : FirstFailure;
	}
	else if (Skipped > 0)
	{
		const bool bOne = Skipped == 1;
		// Placed at index 0 so that the summary comes before the warnings of single pieces.
		Result.Warnings.Insert(
			FString::Printf(TEXT("Skipped %d %s that could not be generated, which %s the collision %s had. %s"), Skipped,
							bOne ? TEXT("piece") : TEXT("pieces"), bOne ? TEXT("keeps") : TEXT("keep"),
							bOne ? TEXT("it") : TEXT("they"), *FirstFailure),
			0);
	}
}

// Null when no region has the bone. The pointer leads into Regions and holds only while that array
// is unchanged.
const FTWCharacterRegion* FindRegion(const TArray<FTWCharacterRegion>& Regions, FName BoneName)
{
	return Regions.FindByPredicate([BoneName](const FTWCharacterRegion& R) { return R.BoneName == BoneName; });
}

void RunSingleBone(const FTWContextGenerationRequest& Request, const FTWCancellationToken& Token,
				   const FTWGenerationProgress& Progress, FTWContextGenerationResult& Result)
{
	const FTWCharacterRegion* Region = FindRegion(Request.Regions, Request.FitBoneName);
	if (!Region)
	{
		Result.Error = TEXT("The bone owns no imported triangles.");
		return;
	}
	FTWHullDef Hull = Request.FitHull;
	if (Hull.bLocked)
	{
		Result.Error = TEXT("This bone hull is locked.");
		return;
	}
	// Painted triangles arrive as source ids, while the fit takes positions in the region's mesh.
	// If the mesh holds the ids 40, 41 and 57, id 57 becomes position 2. One id outside the region
	// fails the whole fit.
	TMap<int32, int32> PositionOfId;
	for (int32 T = 0; T < Region->Mesh.Triangles.Num(); ++T)
	{
		PositionOfId.Add(Region->Mesh.GetSourceTriangleId(T), T);
	}
	TArray<int32> Positions;
	for (const int32 Id : Request.FitTriangles)
	{
		const int32* Position = PositionOfId.Find(Id);
		if (!Position)
		{
			Result.Error = TEXT("A painted triangle is absent or owned by another bone.");
			return;
		}
		Positions.Add(*Position);
	}
	Report(Progress, 0.05, TEXT("Fitting ") + Region->BoneName.ToString());
	FTWShape Shape;
	if (!TW::FitShapeToTriangles(Region->Mesh, Positions, Hull.Type, Hull.Fit, Shape, Result.Error,
								 [&Token]() { return Token.ShouldStop(); }))
	{
		// Replaces the fit's message with the cancel message if the token stopped it; otherwise
		// the fit's own error stays.
		TW::DiscardIfCancelled(Token, Result);
		return;
	}
	StampShape(Shape, Hull);
	// The hull keeps source ids, not the positions used for the fit. An empty selection is stored
	// as the full id list of the region, since the shape was fitted to all of it.
	Hull.SetPaintedTriangles(Region->Mesh,
							 Request.FitTriangles.IsEmpty() ? AllSourceTriangleIds(Region->Mesh) : Request.FitTriangles);
	FTWBoneBodyUpdate& Body = Result.Bodies.AddDefaulted_GetRef();
	Body.BoneName = Region->BoneName;
	Body.Shapes.Add(MoveTemp(Shape));
	Body.Hulls.Add(MoveTemp(Hull));
	Body.SourceFingerprint = TW::MakeMeshFingerprint(Region->Mesh);
}

// Looks for the words anywhere in the lower-cased name: "Spine_02" and "HeadNub" match,
// "upperarm_l" does not.
bool IsTorsoOrHeadName(FName BoneName)
{
	const FString Lower = BoneName.ToString().ToLower();
	for (const TCHAR* Word : {TEXT("pelvis"), TEXT("spine"), TEXT("chest"), TEXT("torso"), TEXT("head"), TEXT("hips")})
	{
		if (Lower.Contains(Word))
		{
			return true;
		}
	}
	return false;
}

// Extends the locks to subtrees, derives the bodies from the regions, lists stored automatic hulls
// that lost their body, then fits one shape per body. Unlike a collection piece, a body that
// cannot be fitted fails the whole run.
void RunCharacter(const FTWContextGenerationRequest& Request, const FTWCancellationToken& Token,
				  const FTWGenerationProgress& Progress, FTWContextGenerationResult& Result)
{
	const FTWCharacterCollisionSettings& Settings = Request.CharacterSettings;
	const TArray<int32>& Parents = Request.ParentIndices;
	TArray<int32> Locked;
	for (const FTWHullDef& Hull : Request.StoredHulls)
	{
		// Only a hull that carries the automatic name locks its bone. A locked hull whose bone
		// owns no region has nothing to hold and is passed over.
		if (Hull.bLocked && Hull.Name == MakeAutomaticName(Hull.BoneName))
		{
			if (const FTWCharacterRegion* Region = FindRegion(Request.Regions, Hull.BoneName))
			{
				Locked.AddUnique(Region->BoneIndex);
			}
		}
	}
	// A locked bone locks its subtree: descendants keep their own regions, so the locked body keeps its triangles.
	const TArray<int32> LockedRoots = Locked;
	for (const FTWCharacterRegion& Region : Request.Regions)
	{
		if (!Parents.IsValidIndex(Region.BoneIndex))
		{
			Result.Error = TEXT("Character snapshot has an invalid source bone.");
			return;
		}
		int32 Ancestor = Parents[Region.BoneIndex];
		// The step limit ends the walk even if the parents form a cycle. With parents {-1, 0, 1}
		// and bone 0 locked, bone 2 climbs to 1, then to 0, and is locked as well. The test uses
		// LockedRoots because Locked grows during the loop.
		for (int32 Step = 0; Step < Parents.Num() && Ancestor != -1; ++Step)
		{
			if (!Parents.IsValidIndex(Ancestor))
			{
				Result.Error = TEXT("Character snapshot has an invalid parent.");
				return;
			}
			if (LockedRoots.Contains(Ancestor))
			{
				Locked.AddUnique(Region.BoneIndex);
				break;
			}
			Ancestor = Parents[Ancestor];
		}
	}
	Report(Progress, 0.0, TEXT("Preparing weighted bone regions"));
	TArray<FTWCharacterRegion> Bodies;
	if (!FTWSkeletalCollisionService::GenerateRegions(
			Parents, Request.Regions, Settings, Bodies, Result.Error, [&Token]() { return Token.ShouldStop(); }, Locked))
	{
		TW::DiscardIfCancelled(Token, Result);
		return;
	}
	int32 Retired = 0;
	for (const FTWHullDef& Hull : Request.StoredHulls)
	{
		// Collects unlocked automatic hulls whose bone has no body in this run; ApplyCharacter
		// passes their ids to the body write.
		if (!Hull.bLocked && Hull.Name == MakeAutomaticName(Hull.BoneName) && !FindRegion(Bodies, Hull.BoneName))
		{
			Result.RetiredHullIds.Add(Hull.Id);
			++Retired;
		}
	}
	if (Retired > 0)
	{
		Result.Warnings.Add(
			FString::Printf(TEXT("%d bone(s) no longer get their own automatic shape, but their bodies and joints "
								 "were kept. If those joints are wrong, generate into a new Physics Asset."),
							Retired));
	}
	TSet<int32> BodyBones;
	for (const FTWCharacterRegion& Body : Bodies)
	{
		BodyBones.Add(Body.BoneIndex);
	}
	for (int32 I = 0; I < Bodies.Num(); ++I)
	{
		if (TW::DiscardIfCancelled(Token, Result))
		{
			return;
		}
		const FTWCharacterRegion& Region = Bodies[I];
		// Fitting covers 0.05 up to 0.95: body I = 2 of 4 starts at 0.05 + 1.8 / 4 = 0.5. The
		// leading 0.9 makes the whole term floating point, so the division does not truncate.
		Report(Progress, 0.05 + 0.9 * I / Bodies.Num(), TEXT("Fitting ") + Region.BoneName.ToString());
		const FName AutomaticName = MakeAutomaticName(Region.BoneName);
		const FTWHullDef* Stored = Request.StoredHulls.FindByPredicate(
			[&Region, AutomaticName](const FTWHullDef& H) { return H.BoneName == Region.BoneName && H.Name == AutomaticName; });
		// Starting from the stored hull keeps its id and collision flags across a regeneration; a
		// bone without one starts from defaults.
		FTWHullDef Hull = Stored ? *Stored : FTWHullDef();
		Hull.BoneName = Region.BoneName;
		Hull.Name = AutomaticName;
		if (Hull.bLocked)
		{
			Result.Warnings.Add(FString::Printf(TEXT("Kept locked hull '%s'."), *Hull.Name.ToString()));
			continue;
		}
		// A body is a root body if no ancestor bone carries a body. With parents {-1, 0, 1} and
		// bodies on bones 1 and 2, bone 1 is one because bone 0 has no body, and bone 2 is not.
		// Root bodies take the torso type whatever their name.
		bool bRootBody = true;
		for (int32 Ancestor = Parents[Region.BoneIndex]; Ancestor >= 0 && bRootBody; Ancestor = Parents[Ancestor])
		{
			bRootBody = !BodyBones.Contains(Ancestor);
		}
		Hull.Type = bRootBody || IsTorsoOrHeadName(Region.BoneName) ? Settings.TorsoAndHeadType : Settings.LimbType;
		Hull.Fit = Settings.Fit;
		FTWShape Shape;
		const TFunction<bool()> ShouldCancel = [&Token]() { return Token.ShouldStop(); };
		if (!TW::FitShapeToTriangles(Region.Mesh, {}, Hull.Type, Hull.Fit, Shape, Result.Error, ShouldCancel))
		{
			if (TW::DiscardIfCancelled(Token, Result))
			{
				return;
			}
			FString BoxError;
			// A failed convex fit gets a second try as a box with the same fit settings. Its
			// success must clear the earlier error, because a result with any error text is
			// refused by the apply.
			if (Hull.Type == ETWHullType::Convex &&
				TW::FitShapeToTriangles(Region.Mesh, {}, ETWHullType::Box, Hull.Fit, Shape, BoxError, ShouldCancel))
			{
				Result.Error.Reset();
				Hull.Type = ETWHullType::Box;
				Result.Warnings.Add(
					FString::Printf(TEXT("Body '%s' is planar; fitted a containing box."), *Region.BoneName.ToString()));
			}
			else
			{
				// Bodies fitted so far are dropped, so a failed run does not carry half a
				// character.
				Result.Bodies.Empty();
				TW::DiscardIfCancelled(Token, Result);
				return;
			}
		}
		StampShape(Shape, Hull);
		Hull.SetPaintedTriangles(Region.Mesh, AllSourceTriangleIds(Region.Mesh));
		FTWBoneBodyUpdate& Body = Result.Bodies.AddDefaulted_GetRef();
		Body.BoneName = Region.BoneName;
		Body.Shapes.Add(MoveTemp(Shape));
		Body.Hulls.Add(MoveTemp(Hull));
		Body.SourceFingerprint = TW::MakeMeshFingerprint(Region.Mesh);
	}
	// The token is asked first so that a cancelled run is not reported as a lack of regions.
	if (!Token.ShouldStop() && Result.Bodies.IsEmpty())
	{
		Result.Error = TEXT("No unlocked weighted bone regions are available.");
	}
}
} // namespace

// Returns true when the caller has to stop. Everything that could be written to an asset is
// emptied and an earlier error is replaced, while the warnings stay. A new result field that gets
// applied has to be emptied here too.
bool TW::DiscardIfCancelled(const FTWCancellationToken& Token, FTWContextGenerationResult& Result)
{
	if (!Token.ShouldStop())
	{
		return false;
	}
	Result.Bodies.Empty();
	Result.Pieces.Empty();
	Result.PieceHulls.Empty();
	Result.PieceFingerprints.Empty();
	Result.RetiredHullIds.Empty();
	Result.bCancelled = true;
	Result.Error = TEXT("Collision generation cancelled; no collision was applied.");
	return true;
}

FTWContextGenerationResult TW::RunContextGeneration(const FTWContextGenerationRequest& Request, const FTWCancellationToken& Token,
													const FTWGenerationProgress& Progress)
{
	FTWContextGenerationResult Result;
	if (DiscardIfCancelled(Token, Result))
	{
		return Result;
	}
	if (!Request.bSkeletal)
	{
		RunCollection(Request, Token, Progress, Result);
	}
	else if (!Request.FitBoneName.IsNone())
	{
		RunSingleBone(Request, Token, Progress, Result);
	}
	else
	{
		RunCharacter(Request, Token, Progress, Result);
	}
	if (DiscardIfCancelled(Token, Result))
	{
		return Result;
	}
	// The final 1.0 is reported only for a result that can be applied, so a failed run never shows
	// as complete.
	if (Progress && !Result.bCancelled && Result.Error.IsEmpty() && (!Result.Bodies.IsEmpty() || !Result.Pieces.IsEmpty()))
	{
		Progress(1.0, TEXT("Ready to apply collision"));
	}
	// The token may have been cancelled during the last report, so it is asked once more before
	// the result is returned.
	DiscardIfCancelled(Token, Result);
	return Result;
}
