#include "Styling/StyleColors.h"

// The dark theme's text grey, accent blue, warning amber and error red.
const FSlateColor FStyleColors::Foreground(FLinearColor(0.75f, 0.75f, 0.75f, 1.0f));
const FSlateColor FStyleColors::Primary(FLinearColor(0.0f, 0.35f, 0.8f, 1.0f));
const FSlateColor FStyleColors::Warning(FLinearColor(0.847f, 0.552f, 0.0f, 1.0f));
const FSlateColor FStyleColors::Error(FLinearColor(0.73f, 0.0f, 0.0f, 1.0f));
