// FTWPaintStrokeStats: the viewport tick cadence over one scripted stroke: the wall-clock time between ticks of the
// editor's viewport while the stroke was open. It includes everything the editor did in those frames; it is not worker
// time or GPU present time, a throttled background window or a frame-rate cap distorts it, and an immediate stroke has
// no samples (then every field keeps its zero default, the FPS fields included).
#pragma once

#include "CoreMinimal.h"
#include "TWPaintStrokeStats.generated.h"

USTRUCT(BlueprintType)
struct TARNWICKEDITOR_API FTWPaintStrokeStats
{
	GENERATED_BODY()

	/** A profiled stroke ended normally. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bValid = false;

	/** Number of tick intervals measured. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 FrameSamples = 0;

	/** Shortest interval. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "ms"))
	double MinFrameMs = 0.0;

	/** Mean interval. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "ms"))
	double MeanFrameMs = 0.0;

	/** 95th percentile interval. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "ms"))
	double P95FrameMs = 0.0;

	/** Longest interval. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "ms"))
	double MaxFrameMs = 0.0;

	/** 1000 / MeanFrameMs; zero without samples. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	double MeanFPS = 0.0;

	/** 1000 / MaxFrameMs (the slowest frame); zero without samples. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	double MinFPS = 0.0;

	/** Time covered by the samples. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick", meta = (Units = "s"))
	double SampledSeconds = 0.0;

	/** Triangles of the authoring mesh. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 SourceTriangles = 0;

	/** Triangles of the active hull before the stroke. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 SelectedBefore = 0;

	/** Triangles of the active hull after the stroke. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	int32 SelectedAfter = 0;

	/** More intervals occurred than the profile keeps. */
	UPROPERTY(BlueprintReadOnly, Category = "Tarnwick")
	bool bTruncated = false;
};
