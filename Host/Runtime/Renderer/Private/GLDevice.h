// FGLDevice: the process's OpenGL context on EGL's surfaceless platform and the offscreen framebuffer views are drawn
// into: an sRGB colour target, two integer targets (hit proxy id, 1 + triangle index) and a 32-bit float depth buffer
// used with reversed Z (near = 1, cleared to 0, GL_GREATER).
#pragma once

#include "CoreMinimal.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

class FGLDevice
{
public:
	// The device of this process, created on first use on the calling thread. Null, with the reason, when EGL or
	// the context cannot be created; the failure is remembered and the same reason is given again.
	static FGLDevice* Get(FString* OutError = nullptr);

	// Makes the context current on this thread and the framebuffer SizeX x SizeY.
	bool BeginFrame(int32 SizeX, int32 SizeY, FString& OutError);
	// Reads the three targets, rows top to bottom, into straight-alpha BGRA and the two id arrays.
	void ReadBack(TArray<FColor>& OutColor, TArray<uint32>& OutHitIds, TArray<uint32>& OutPrimitiveIds) const;

	GLuint GetProgram() const { return Program; }
	GLint GetUniform(const char* Name) const { return glGetUniformLocation(Program, Name); }

private:
	FGLDevice() = default;
	bool Initialize(FString& OutError);
	bool CreateProgram(FString& OutError);

	void* Display = nullptr;
	void* Context = nullptr;
	GLuint Program = 0;
	GLuint Framebuffer = 0;
	GLuint ColorTarget = 0;
	GLuint HitTarget = 0;
	GLuint PrimitiveTarget = 0;
	GLuint DepthTarget = 0;
	int32 Width = 0;
	int32 Height = 0;
};
