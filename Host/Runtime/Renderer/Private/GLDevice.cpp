/*
 * Brings up an OpenGL 4.5 context without a window, builds the two shader programs, and gives each
 * frame its framebuffers and then its pixels as arrays. Get runs Initialize once per process.
 * BeginFrame must come before the drawing of a frame, because it makes the context current, sizes
 * the targets and binds the first pass. With multisampling, colour goes to a multisampled
 * framebuffer and BeginIdPass later switches to the single-sampled one for the ids; otherwise one
 * pass fills all three targets. ReadBack ends the frame. NumSamples selects the route and changes
 * only in BeginFrame.
 */
#include "GLDevice.h"

#include "HAL/IConsoleManager.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

namespace
{
// One program for every batch: world positions through the batch's model-view-projection, a flat normal from the
// screen derivatives of the view position for lit materials, and the ids written to the two integer targets. Lit
// materials get the engine's default preview lighting: a directional light and a sky light that is brighter from
// above than from below.
// The programs' shared sources, compiled after a "#version" line and, for the program that draws surfaces with their
// triangle edges, "#define TW_EDGES". Every batch: world positions through the batch's model-view-projection, a flat
// normal from the screen derivatives of the view position for lit materials, and the ids written to the two integer
// targets. Lit materials get the engine's default preview lighting: a directional light and a sky light that is
// brighter from above than from below.
constexpr const char* GLDeviceVersionLine = "#version 330 core\n";
// Goes into all three stages of the edges program. In the vertex stage it renames the outputs to
// gViewPosition and gColor, so the geometry stage can sit in between and still hand the fragment
// stage the names it reads without edges.
constexpr const char* GLDeviceEdgesDefine = "#define TW_EDGES 1\n";

// The depth bias is multiplied by w so that it is a constant offset after the perspective divide:
// a bias of 0.001 at w = 500 adds 0.5 to z, which divides back to 0.001. Near is 1 here, so a
// positive bias pulls toward the viewer. Vertex colours arrive as sRGB and are made linear before
// lighting and blending: byte 128 (0.502) becomes about 0.216.
constexpr const char* VertexShaderSource = R"(
#ifdef TW_EDGES
#define vViewPosition gViewPosition
#define vColor gColor
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uModelViewProjection;
uniform mat4 uModelView;
uniform float uDepthBias;
uniform float uPointSize;
out vec3 vViewPosition;
out vec4 vColor;
vec3 ToLinear(vec3 C)
{
	return mix(C / 12.92, pow((C + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), C));
}
void main()
{
	gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
	gl_Position.z += uDepthBias * gl_Position.w;
	gl_PointSize = uPointSize;
	vViewPosition = (uModelView * vec4(aPosition, 1.0)).xyz;
	vColor = vec4(ToLinear(aColor.rgb), aColor.a);
}
)";

// Surfaces with their edges in one pass: each corner carries its distance in pixels to the opposite side, so a
// fragment knows how far it is from the nearest edge of its triangle. A triangle with a corner behind the eye has no
// screen-space sides and is drawn without edges.
constexpr const char* EdgeGeometryShaderSource = R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec3 gViewPosition[];
in vec4 gColor[];
uniform vec2 uViewportSize;
out vec3 vViewPosition;
out vec4 vColor;
noperspective out vec3 vEdgeDistance;
void main()
{
	vec3 Heights = vec3(1e6);
	if (gl_in[0].gl_Position.w > 0.0 && gl_in[1].gl_Position.w > 0.0 && gl_in[2].gl_Position.w > 0.0)
	{
		vec2 P0 = 0.5 * uViewportSize * gl_in[0].gl_Position.xy / gl_in[0].gl_Position.w;
		vec2 P1 = 0.5 * uViewportSize * gl_in[1].gl_Position.xy / gl_in[1].gl_Position.w;
		vec2 P2 = 0.5 * uViewportSize * gl_in[2].gl_Position.xy / gl_in[2].gl_Position.w;
		vec2 A = P1 - P0, B = P2 - P0, C = P2 - P1;
		float Area = abs(A.x * B.y - A.y * B.x);
		Heights = Area / max(vec3(length(C), length(B), length(A)), vec3(1e-6));
	}
	for (int Corner = 0; Corner < 3; ++Corner)
	{
		gl_Position = gl_in[Corner].gl_Position;
		gl_PrimitiveID = gl_PrimitiveIDIn;
		vViewPosition = gViewPosition[Corner];
		vColor = gColor[Corner];
		vEdgeDistance = vec3(0.0);
		vEdgeDistance[Corner] = Heights[Corner];
		EmitVertex();
	}
	EndPrimitive();
}
)";

constexpr const char* FragmentShaderSource = R"(
in vec3 vViewPosition;
in vec4 vColor;
#ifdef TW_EDGES
noperspective in vec3 vEdgeDistance;
uniform vec4 uEdgeColor;
#endif
uniform vec4 uColor;
uniform int uLit;
uniform uint uHitId;
uniform int uWritePrimitive;
uniform vec3 uLightDirection;
uniform vec3 uSkyUp;
layout(location = 0) out vec4 oColor;
layout(location = 1) out uint oHitId;
layout(location = 2) out uint oPrimitive;
void main()
{
	vec4 C = uColor * vColor;
	if (uLit != 0)
	{
		// Flat per triangle, turned toward the viewer (at the view-space origin) so both sides of a face are lit alike.
		vec3 N = normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
		if (dot(N, vViewPosition) > 0.0)
			N = -N;
		float Sun = max(dot(N, -uLightDirection), 0.0);
		vec3 Sky = mix(vec3(0.14), vec3(0.40), dot(N, uSkyUp) * 0.5 + 0.5);
		C.rgb *= Sky + vec3(0.75) * Sun;
	}
#ifdef TW_EDGES
	// A one-pixel line along each side, half on each of the two triangles that share it, faded over its last pixel.
	float Distance = min(vEdgeDistance.x, min(vEdgeDistance.y, vEdgeDistance.z));
	C = mix(C, uEdgeColor, clamp(1.0 - Distance, 0.0, 1.0));
#endif
	oColor = C;
	oHitId = uHitId;
	oPrimitive = uWritePrimitive != 0 ? uint(gl_PrimitiveID) + 1u : 0u;
}
)";

// BeginFrame reads this for each frame, so a change takes effect with the next one. Values below
// MaxSamples, 2 and 3 included, count as 1.
TAutoConsoleVariable<int32>
	CVarMSAACount(TEXT("r.MSAACount"), 4,
				  TEXT("Samples per pixel of viewport pictures: 4 antialiases edges and lines, 1 (or 0) turns ")
					  TEXT("multisampling off."));

// Looks for Name as a whole word in a space-separated list. A plain substring search would also
// accept a longer name that merely contains it: EGL_foo must not be found in EGL_foo_bar.
bool HasExtension(const char* Extensions, const char* Name)
{
	// EGL returns null instead of a list when it has no client extensions to report.
	if (!Extensions)
		return false;
	const size_t Length = std::strlen(Name);
	// A hit counts only when it begins the list or follows a space, and ends at a space or at the
	// end of the list. After a partial hit the search resumes one character further on.
	for (const char* At = std::strstr(Extensions, Name); At; At = std::strstr(At + 1, Name))
		if ((At == Extensions || At[-1] == ' ') && (At[Length] == ' ' || At[Length] == '\0'))
			return true;
	return false;
}

// Returns the shader, which the caller must delete, or 0 with the compiler's log in OutError. The
// context must be current.
GLuint CompileShader(GLenum Kind, const char* Source, bool bEdges, FString& OutError)
{
	const GLuint Shader = glCreateShader(Kind);
	// The version line has to be the first of the three pieces, because GLSL allows no other code
	// before it. The define must precede the body that tests it.
	const char* Sources[] = {GLDeviceVersionLine, bEdges ? GLDeviceEdgesDefine : "", Source};
	glShaderSource(Shader, 3, Sources, nullptr);
	glCompileShader(Shader);
	GLint Ok = 0;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
	if (!Ok)
	{
		// A longer log is cut to fit the buffer; the text stays null-terminated.
		char Log[1024] = {};
		glGetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
		OutError = FString::Printf(TEXT("The renderer's shader did not compile: %s"), Log);
		glDeleteShader(Shader);
		return 0;
	}
	return Shader;
}
} // namespace

// OutError is written only when there is no device, so a caller's text survives success.
FGLDevice* FGLDevice::Get(FString* OutError)
{
	static FString InitError;
	// A function-local static runs its initializer once, even when threads race for it. The device
	// is never deleted after success, so the pointer stays good until the process ends.
	static FGLDevice* Device = []
	{
		FGLDevice* Created = new FGLDevice();
		if (!Created->Initialize(InitError))
		{
			delete Created;
			return static_cast<FGLDevice*>(nullptr);
		}
		return Created;
	}();
	if (!Device && OutError)
		*OutError = InitError;
	return Device;
}

// The steps depend on each other: display, then API, then a current context, and only then shaders
// and driver limits, which are OpenGL calls. A failing step leaves its reason in OutError.
bool FGLDevice::Initialize(FString& OutError)
{
	// Software rasterization on every machine, so a view renders to the same pixels whatever GPU is present.
	setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
	// Asking without a display gives the client extensions, which have to be known before a
	// display of this platform can be requested.
	const char* ClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	if (!HasExtension(ClientExtensions, "EGL_MESA_platform_surfaceless"))
	{
		OutError = TEXT(
			"EGL cannot start: the EGL_MESA_platform_surfaceless platform is not available (is Mesa's libegl-mesa0 installed?)");
		return false;
	}
	// An extension function must be looked up at run time. If it is missing, the display stays
	// EGL_NO_DISPLAY and the check below reports it.
	const auto GetPlatformDisplay =
		reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
	EGLDisplay EglDisplay =
		GetPlatformDisplay ? GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
	EGLint Major = 0, Minor = 0;
	if (EglDisplay == EGL_NO_DISPLAY || !eglInitialize(EglDisplay, &Major, &Minor))
	{
		OutError =
			FString::Printf(TEXT("EGL cannot start: no surfaceless display (EGL error 0x%x; is libgl1-mesa-dri installed?)"),
							unsigned(eglGetError()));
		return false;
	}
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		OutError = TEXT("EGL cannot start: the OpenGL API is not available");
		eglTerminate(EglDisplay);
		return false;
	}
	// Pairs of name and value, ended by EGL_NONE. Version 4.5 is what makes glClipControl, which
	// BeginFrame needs for reversed Z, a core function.
	const EGLint ContextAttributes[] = {
		EGL_CONTEXT_MAJOR_VERSION,			 4,		  EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
		EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	// Neither a config nor a surface is needed, because drawing goes only to framebuffer objects.
	EGLContext EglContext = eglCreateContext(EglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttributes);
	if (EglContext == EGL_NO_CONTEXT || !eglMakeCurrent(EglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EglContext))
	{
		OutError =
			FString::Printf(TEXT("EGL cannot start: no OpenGL 4.5 core context (EGL error 0x%x)"), unsigned(eglGetError()));
		eglTerminate(EglDisplay);
		return false;
	}
	// Stored once the context is current; the failures above have terminated the display
	// themselves and leave both members null.
	Display = EglDisplay;
	Context = EglContext;
	if (!CreateProgram(EProgram::Base, OutError) || !CreateProgram(EProgram::SurfaceEdges, OutError))
		return false;
	GLint ColorSamples = 1, IntegerSamples = 1;
	glGetIntegerv(GL_MAX_SAMPLES, &ColorSamples);
	glGetIntegerv(GL_MAX_INTEGER_SAMPLES, &IntegerSamples);
	// The lower of the two limits, and at least 1. BeginFrame caps its sample count with it.
	DriverMaxSamples = FMath::Max(1, FMath::Min(ColorSamples, IntegerSamples));
	return true;
}

// Compiles and links one program and stores it with its uniform locations in Programs. False, with
// the reason, when a stage does not compile or the link fails.
bool FGLDevice::CreateProgram(EProgram Which, FString& OutError)
{
	const bool bEdges = Which == EProgram::SurfaceEdges;
	GLuint Shaders[3] = {};
	Shaders[0] = CompileShader(GL_VERTEX_SHADER, VertexShaderSource, bEdges, OutError);
	// Each stage is compiled only if the one before it succeeded, so OutError keeps the first
	// failure. Only the edges program has a geometry stage.
	Shaders[1] = Shaders[0] ? CompileShader(GL_FRAGMENT_SHADER, FragmentShaderSource, bEdges, OutError) : 0;
	Shaders[2] = Shaders[1] && bEdges ? CompileShader(GL_GEOMETRY_SHADER, EdgeGeometryShaderSource, bEdges, OutError) : 0;
	const bool bCompiled = Shaders[0] && Shaders[1] && (!bEdges || Shaders[2]);
	const GLuint Created = bCompiled ? glCreateProgram() : 0;
	for (GLuint Shader : Shaders)
		if (Shader)
		{
			if (Created)
				glAttachShader(Created, Shader);
			// An attached shader is merely marked here and lives as long as its program; without a
			// program it is freed at once.
			glDeleteShader(Shader);
		}
	if (!Created)
		return false;
	glLinkProgram(Created);
	GLint Ok = 0;
	glGetProgramiv(Created, GL_LINK_STATUS, &Ok);
	FProgram& Target = Programs[int32(Which)];
	Target.Program = Created;
	if (!Ok)
	{
		OutError = TEXT("The renderer's shader program did not link");
		return false;
	}
	FUniforms& Uniforms = Target.Uniforms;
	// A uniform the program does not use, such as uEdgeColor in Base, gets location -1. OpenGL
	// ignores writes to -1, so callers can set the common uniforms without asking which program is
	// bound.
	Uniforms.ModelView = glGetUniformLocation(Created, "uModelView");
	Uniforms.ModelViewProjection = glGetUniformLocation(Created, "uModelViewProjection");
	Uniforms.DepthBias = glGetUniformLocation(Created, "uDepthBias");
	Uniforms.PointSize = glGetUniformLocation(Created, "uPointSize");
	Uniforms.Color = glGetUniformLocation(Created, "uColor");
	Uniforms.Lit = glGetUniformLocation(Created, "uLit");
	Uniforms.HitId = glGetUniformLocation(Created, "uHitId");
	Uniforms.WritePrimitive = glGetUniformLocation(Created, "uWritePrimitive");
	Uniforms.LightDirection = glGetUniformLocation(Created, "uLightDirection");
	Uniforms.SkyUp = glGetUniformLocation(Created, "uSkyUp");
	Uniforms.ViewportSize = glGetUniformLocation(Created, "uViewportSize");
	Uniforms.EdgeColor = glGetUniformLocation(Created, "uEdgeColor");
	return true;
}

// Current must match the program that is really bound: GetUniforms() picks its locations by
// Current, while glUniform calls write to the bound program.
void FGLDevice::UseProgram(EProgram Which)
{
	if (Which == Current)
		return;
	Current = Which;
	glUseProgram(Programs[int32(Which)].Program);
}

// Needs the context current. The framebuffer names double as the flags for whether their targets
// exist, so only they are zeroed; the renderbuffer names are overwritten when targets are made
// again.
void FGLDevice::ReleaseTargets()
{
	if (Framebuffer)
	{
		glDeleteFramebuffers(1, &Framebuffer);
		const GLuint Targets[] = {ColorTarget, HitTarget, PrimitiveTarget, DepthTarget};
		glDeleteRenderbuffers(4, Targets);
	}
	if (MultisampleFramebuffer)
	{
		glDeleteFramebuffers(1, &MultisampleFramebuffer);
		glDeleteRenderbuffers(2, MultisampleTargets);
	}
	Framebuffer = MultisampleFramebuffer = 0;
}

bool FGLDevice::BeginFrame(int32 SizeX, int32 SizeY, FString& OutError)
{
	// Mesa's rasterizer multisamples with 4 samples or none; other counts take a much slower path.
	const int32 WantedSamples = CVarMSAACount.GetValueOnGameThread() >= MaxSamples ? MaxSamples : 1;
	// The setting gives 4 samples from 4 up and 1 below, and the driver may lower that: a setting
	// of 8 gives 4, or 2 on a driver that stops at 2.
	const int32 Samples = FMath::Min(WantedSamples, DriverMaxSamples);
	if (Samples != NumSamples)
	{
		NumSamples = Samples;
		// A size of zero matches no real request, so the targets are made again below even if the
		// view kept its size.
		Width = Height = 0;
	}
	if (!eglMakeCurrent(static_cast<EGLDisplay>(Display), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(Context)))
	{
		OutError = TEXT("The renderer's OpenGL context cannot be made current");
		return false;
	}
	if (SizeX != Width || SizeY != Height || !Framebuffer)
	{
		ReleaseTargets();
		// Makes one renderbuffer and attaches it to the framebuffer bound at that moment, so each
		// framebuffer must be bound before its targets are made.
		const auto MakeTarget = [&](GLenum Format, GLenum Attachment, int32 TargetSamples)
		{
			GLuint Target = 0;
			glGenRenderbuffers(1, &Target);
			glBindRenderbuffer(GL_RENDERBUFFER, Target);
			glRenderbufferStorageMultisample(GL_RENDERBUFFER, TargetSamples > 1 ? TargetSamples : 0, Format, SizeX, SizeY);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, Attachment, GL_RENDERBUFFER, Target);
			return Target;
		};
		glGenFramebuffers(1, &Framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
		ColorTarget = MakeTarget(GL_SRGB8_ALPHA8, GL_COLOR_ATTACHMENT0, 1);
		HitTarget = MakeTarget(GL_R32UI, GL_COLOR_ATTACHMENT1, 1);
		PrimitiveTarget = MakeTarget(GL_R32UI, GL_COLOR_ATTACHMENT2, 1);
		// The id pass tests against this depth buffer, since the multisampled one has a different
		// sample count and belongs to the other framebuffer.
		DepthTarget = MakeTarget(GL_DEPTH_COMPONENT32F, GL_DEPTH_ATTACHMENT, 1);
		bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		if (NumSamples > 1)
		{
			glGenFramebuffers(1, &MultisampleFramebuffer);
			glBindFramebuffer(GL_FRAMEBUFFER, MultisampleFramebuffer);
			MultisampleTargets[0] = MakeTarget(GL_SRGB8_ALPHA8, GL_COLOR_ATTACHMENT0, NumSamples);
			MultisampleTargets[1] = MakeTarget(GL_DEPTH_COMPONENT32F, GL_DEPTH_ATTACHMENT, NumSamples);
			// Both framebuffers have to be complete, so the second result is combined with the
			// first.
			bComplete = bComplete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		}
		if (!bComplete)
		{
			OutError =
				FString::Printf(TEXT("The renderer cannot make a %d x %d framebuffer with %d samples"), SizeX, SizeY, NumSamples);
			// Nothing half-made is kept, and the zero size makes the next frame try again.
			ReleaseTargets();
			Width = Height = 0;
			return false;
		}
		Width = SizeX;
		Height = SizeY;
	}
	// Clip depth 0 to 1 instead of -1 to 1 keeps the fine steps that a float has near 0, which
	// reversed Z assigns to the far distance.
	glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
	// Shaders write linear colour; OpenGL encodes it to sRGB on the way into the target and blends
	// in linear space.
	glEnable(GL_FRAMEBUFFER_SRGB);
	glEnable(GL_PROGRAM_POINT_SIZE);
	// Sets the member and the binding together rather than calling UseProgram, which would skip
	// the bind whenever Current already says Base.
	Current = EProgram::Base;
	glUseProgram(Programs[int32(EProgram::Base)].Program);
	if (NumSamples > 1)
	{
		glBindFramebuffer(GL_FRAMEBUFFER, MultisampleFramebuffer);
		// Slot N receives shader output N. The id outputs are still written by the shader but are
		// dropped here.
		const GLenum DrawBuffers[] = {GL_COLOR_ATTACHMENT0, GL_NONE, GL_NONE};
		glDrawBuffers(3, DrawBuffers);
	}
	else
	{
		glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
		const GLenum DrawBuffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
		glDrawBuffers(3, DrawBuffers);
	}
	return true;
}

// Comes after the colour pass of a frame that BeginFrame started with more than one sample.
void FGLDevice::BeginIdPass()
{
	check(HasIdPass());
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	// The empty first slot keeps outputs 1 and 2 in line with the hit and triangle targets.
	const GLenum DrawBuffers[] = {GL_NONE, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
	glDrawBuffers(3, DrawBuffers);
}

// Leaves Framebuffer bound and, after a resolve, its draw buffers changed; the next BeginFrame
// sets both again.
void FGLDevice::ReadBack(TArray<FColor>& OutColor, TArray<uint32>& OutHitIds, TArray<uint32>& OutPrimitiveIds)
{
	if (NumSamples > 1)
	{
		// The resolve averages each pixel's samples into the single-sampled colour target.
		glBindFramebuffer(GL_READ_FRAMEBUFFER, MultisampleFramebuffer);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Framebuffer);
		glReadBuffer(GL_COLOR_ATTACHMENT0);
		const GLenum Buffer = GL_COLOR_ATTACHMENT0;
		// A blit writes to each enabled draw buffer, so only the colour target is enabled; colour
		// cannot be copied into the integer targets. The scissor also limits blits and has to be
		// off by now.
		glDrawBuffers(1, &Buffer);
		glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	const int32 Count = Width * Height;
	TArray<uint8> Rgba;
	Rgba.SetNumUninitialized(Count * 4);
	TArray<uint32> Hit, Primitive;
	Hit.SetNumUninitialized(Count);
	Primitive.SetNumUninitialized(Count);
	// Rows come without padding, so the pixel X of row R is at R * Width + X.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadBuffer(GL_COLOR_ATTACHMENT0);
	glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, Rgba.GetData());
	glReadBuffer(GL_COLOR_ATTACHMENT1);
	glReadPixels(0, 0, Width, Height, GL_RED_INTEGER, GL_UNSIGNED_INT, Hit.GetData());
	glReadBuffer(GL_COLOR_ATTACHMENT2);
	glReadPixels(0, 0, Width, Height, GL_RED_INTEGER, GL_UNSIGNED_INT, Primitive.GetData());
	OutColor.SetNumUninitialized(Count);
	OutHitIds.SetNumUninitialized(Count);
	OutPrimitiveIds.SetNumUninitialized(Count);
	// OpenGL's rows run bottom to top.
	for (int32 Row = 0; Row < Height; ++Row)
	{
		// With Height 3, output row 0 takes OpenGL's row 2 and output row 2 takes row 0.
		const int32 Source = (Height - 1 - Row) * Width;
		const int32 Target = Row * Width;
		for (int32 X = 0; X < Width; ++X)
		{
			const uint8* P = &Rgba[(Source + X) * 4];
			OutColor[Target + X] = FColor(P[0], P[1], P[2], P[3]);
			OutHitIds[Target + X] = Hit[Source + X];
			OutPrimitiveIds[Target + X] = Primitive[Source + X];
		}
	}
}
