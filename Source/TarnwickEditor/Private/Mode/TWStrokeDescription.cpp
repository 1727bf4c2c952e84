/*
 * Picks one message for a brush stroke that changed no triangle, by testing the stroke's counters
 * in a fixed order: nothing hit, nothing within the radius, paint state, then the two filters. The
 * first test that matches decides, so moving a test changes which reason the user reads. No state
 * is kept between calls.
 */
#include "Mode/TWStrokeDescription.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace TW
{
FText DescribeUnchangedStroke(int32 Hits, int32 Candidates, int32 Disconnected, int32 BackFacing, int32 Painted, int32 Stamps,
							  bool bErase)
{
	if (Stamps <= 0)
		return FText();
	if (Hits == 0)
		return LOCTEXT("StrokeMissed", "The stroke did not touch the mesh: no triangle was under the brush cursor.");
	if (Candidates == 0)
		return LOCTEXT("StrokeNoCandidates",
					   "The stroke changed nothing: no triangle was within the brush radius. Increase Brush Radius.");
	if (Painted > 0)
	{
		return bErase ? LOCTEXT("StrokeNothingToErase",
								"The stroke changed nothing: the triangles under the brush were not painted.")
					  : LOCTEXT("StrokeBelowThreshold",
								"The stroke changed nothing: the triangles under the brush are already painted, or their soft "
								"weight is still below half. Paint again, or lower Falloff.");
	}
	if (Disconnected + BackFacing < 1)
		return FText();
	// The larger count decides and is the number printed; a tie, such as 4 and 4, takes the
	// front-face text.
	if (BackFacing < Disconnected)
		return FText::Format(
			LOCTEXT("StrokeDisconnected",
					"The stroke changed nothing: Connected Only left out {0} {0}|plural(one=triangle,other=triangles) "
					"under the brush that are not connected to the triangle under the cursor. Turn Connected Only off "
					"to paint across separate parts."),
			Disconnected);
	return FText::Format(
		LOCTEXT("StrokeBackFacing",
				"The stroke changed nothing: Front Faces Only left out {0} {0}|plural(one=triangle,other=triangles) "
				"under the brush that face away from the view. Turn Front Faces Only off, or paint from the other side."),
		BackFacing);
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
