/*
 * Picks the one message that explains a stroke without effect. The tests follow the order in which
 * a stamp narrows its triangles, from ray hit through radius and filters to weight update, so the
 * first stage that came out empty gives the reason.
 */
#include "Editing/TWStrokeSummary.h"

#define LOCTEXT_NAMESPACE "TarnwickEditor"

namespace TW
{
FText DescribeUnchangedStroke(const FTWStrokeSummary& Summary, int32 Stamps, bool bErase)
{
	if (Stamps <= 0)
	{
		return FText::GetEmpty();
	}
	if (Summary.Hits == 0)
	{
		return LOCTEXT("StrokeMissed", "The stroke did not touch the mesh: no triangle was under the brush cursor.");
	}
	if (Summary.Candidates == 0)
	{
		return LOCTEXT("StrokeNoCandidates",
					   "The stroke changed nothing: no triangle was within the brush radius. Increase Brush Radius.");
	}
	// Some triangles passed both filters, so the filters are not blamed here even if they left
	// others out.
	if (Summary.Eligible > 0)
	{
		return bErase ? LOCTEXT("StrokeNothingToErase",
								"The stroke changed nothing: the triangles under the brush were not painted.")
					  : LOCTEXT("StrokeBelowThreshold",
								"The stroke changed nothing: the triangles under the brush are already painted, or their "
								"soft weight is still below half. Paint again, or lower Falloff.");
	}
	if (Summary.Eligible < 0 || Summary.LeftOutDisconnected + Summary.LeftOutBackFacing <= 0)
	{
		return FText::GetEmpty();
	}
	// The filter that left out more is named: 2 back-facing and 5 disconnected report Connected
	// Only with 5. A tie goes to Front Faces Only.
	if (Summary.LeftOutBackFacing < Summary.LeftOutDisconnected)
	{
		return FText::Format(LOCTEXT("StrokeDisconnected",
									 "The stroke changed nothing: Connected Only left out {0} "
									 "{0}|plural(one=triangle,other=triangles) under the brush that are not connected to "
									 "the triangle under the cursor. Turn Connected Only off to paint across separate parts."),
							 Summary.LeftOutDisconnected);
	}
	return FText::Format(LOCTEXT("StrokeBackFacing",
								 "The stroke changed nothing: Front Faces Only left out {0} "
								 "{0}|plural(one=triangle,other=triangles) under the brush that face away from the view. "
								 "Turn Front Faces Only off, or paint from the other side."),
						 Summary.LeftOutBackFacing);
}
} // namespace TW

#undef LOCTEXT_NAMESPACE
