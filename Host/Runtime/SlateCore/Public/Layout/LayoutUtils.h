// Placing one child inside the space its slot was given, along one axis, by alignment and padding.
#pragma once

#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

struct AlignmentArrangeResult
{
	AlignmentArrangeResult(float InOffset, float InSize) : Offset(InOffset), Size(InSize) {}
	float Offset;
	float Size;
};

namespace TW
{
// Alignment uses the shared numbering of EHorizontalAlignment and EVerticalAlignment: fill, start, centre, end.
// A child never grows past the space left inside the padding; fill takes all of it.
inline AlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float MarginPre, float MarginPost,
										  int32 Alignment)
{
	const float TotalMargin = MarginPre + MarginPost;
	const float Available = FMath::Max(0.0f, AllottedSize - TotalMargin);
	if (Alignment == HAlign_Fill)
	{
		return AlignmentArrangeResult(MarginPre, Available);
	}
	const float ChildSize = FMath::Min(ChildDesiredSize, Available);
	switch (Alignment)
	{
		case HAlign_Center:
			return AlignmentArrangeResult(MarginPre + (Available - ChildSize) * 0.5f, ChildSize);
		case HAlign_Right:
			return AlignmentArrangeResult(AllottedSize - ChildSize - MarginPost, ChildSize);
		default:
			return AlignmentArrangeResult(MarginPre, ChildSize);
	}
}
} // namespace TW

template <EOrientation Orientation>
AlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, const FMargin& Padding, int32 Alignment)
{
	if constexpr (Orientation == Orient_Horizontal)
	{
		return TW::AlignChild(AllottedSize, ChildDesiredSize, Padding.Left, Padding.Right, Alignment);
	}
	else
	{
		return TW::AlignChild(AllottedSize, ChildDesiredSize, Padding.Top, Padding.Bottom, Alignment);
	}
}
