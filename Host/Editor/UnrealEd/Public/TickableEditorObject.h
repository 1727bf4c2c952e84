// Objects ticked once per editor frame on the game thread, in the order they were created. An object constructed or
// destroyed during a tick is skipped in that tick.
#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

enum class ETickableTickType : uint8
{
	Conditional, // ticks while IsTickable() answers true
	Always,
	Never
};

class UNREALED_API FTickableEditorObject
{
public:
	FTickableEditorObject();
	virtual ~FTickableEditorObject();
	FTickableEditorObject(const FTickableEditorObject&) = delete;
	FTickableEditorObject& operator=(const FTickableEditorObject&) = delete;

	virtual void Tick(float DeltaTime) = 0;
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual bool IsTickable() const { return true; }
	virtual TStatId GetStatId() const = 0;

	// Ticks every live object once; called by the engine loop.
	static void TickObjects(float DeltaSeconds);
};
