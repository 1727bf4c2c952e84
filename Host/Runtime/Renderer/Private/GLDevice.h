// FGLDevice: the process's OpenGL context on EGL's surfaceless platform and the offscreen framebuffer views are drawn
// into: an sRGB colour target, two integer targets (hit proxy id, 1 + triangle index) and a 32-bit float depth buffer
// used with reversed Z (near = 1, cleared to 0, GL_GREATER). The colour is multisampled (MaxSamples per pixel unless
// r.MSAACount is below it or the driver has fewer) so edges and lines are antialiased, and ReadBack resolves it. Ids
// must be those of the pixel centre, which no sample of a multisampled target is at: with multisampling the ids are
// drawn in a second, single-sampled pass (HasIdPass, BeginIdPass); without, one pass fills all three targets.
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

	// Makes the context current on this thread and the framebuffer SizeX x SizeY, bound for the first pass: the
	// colour only when there is an id pass, else colour and ids.
	bool BeginFrame(int32 SizeX, int32 SizeY, FString& OutError);
	bool HasIdPass() const { return NumSamples > 1; }
	// Binds the single-sampled id targets and their depth buffer; fragment colour goes nowhere.
	void BeginIdPass();
	// Reads the three targets, rows top to bottom, into straight-alpha BGRA and the two id arrays.
	void ReadBack(TArray<FColor>& OutColor, TArray<uint32>& OutHitIds, TArray<uint32>& OutPrimitiveIds);

	// The locations of the program's uniforms, looked up once.
	struct FUniforms
	{
		GLint ModelView = -1;
		GLint ModelViewProjection = -1;
		GLint DepthBias = -1;
		GLint PointSize = -1;
		GLint Color = -1;
		GLint Lit = -1;
		GLint HitId = -1;
		GLint WritePrimitive = -1;
		// View-space direction the directional light travels, and the view-space world up of the sky light.
		GLint LightDirection = -1;
		GLint SkyUp = -1;
		// Of the surface-edges program only: the viewport's size in pixels and the edges' colour.
		GLint ViewportSize = -1;
		GLint EdgeColor = -1;
	};

	// The programs: Base draws every batch; SurfaceEdges draws triangles with their edges over them in one pass
	// (a geometry shader gives each fragment its distance to its triangle's sides).
	enum class EProgram : uint8
	{
		Base,
		SurfaceEdges
	};
	static constexpr int32 NumPrograms = 2;

	// Binds the program; BeginFrame binds Base.
	void UseProgram(EProgram Which);
	GLuint GetProgram(EProgram Which) const { return Programs[int32(Which)].Program; }
	// The uniforms of the bound program, and of a given one.
	const FUniforms& GetUniforms() const { return Programs[int32(Current)].Uniforms; }
	const FUniforms& GetUniforms(EProgram Which) const { return Programs[int32(Which)].Uniforms; }
	// Samples per pixel of the targets (1 when the driver has no multisampling).
	int32 GetNumSamples() const { return NumSamples; }

	static constexpr int32 MaxSamples = 4;

private:
	FGLDevice() = default;
	bool Initialize(FString& OutError);
	bool CreateProgram(EProgram Which, FString& OutError);

	void* Display = nullptr;
	void* Context = nullptr;
	// Deletes the framebuffers and their targets.
	void ReleaseTargets();

	struct FProgram
	{
		GLuint Program = 0;
		FUniforms Uniforms;
	};
	FProgram Programs[NumPrograms];
	EProgram Current = EProgram::Base;
	int32 NumSamples = 1;
	int32 DriverMaxSamples = 1;
	// The single-sampled framebuffer that is read back (colour, ids, depth of the id pass), and the multisampled
	// colour and depth that the colour pass draws into when multisampling.
	GLuint Framebuffer = 0;
	GLuint ColorTarget = 0;
	GLuint HitTarget = 0;
	GLuint PrimitiveTarget = 0;
	GLuint DepthTarget = 0;
	GLuint MultisampleFramebuffer = 0;
	GLuint MultisampleTargets[2] = {};
	int32 Width = 0;
	int32 Height = 0;
};
