#include "GLDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

namespace
{
// One program for every batch: world positions through the batch's model-view-projection, a flat normal from the
// screen derivatives of the view position for lit materials, and the ids written to the two integer targets.
constexpr const char* VertexShaderSource = R"(#version 330 core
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

constexpr const char* FragmentShaderSource = R"(#version 330 core
in vec3 vViewPosition;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform uint uHitId;
uniform int uWritePrimitive;
layout(location = 0) out vec4 oColor;
layout(location = 1) out uint oHitId;
layout(location = 2) out uint oPrimitive;
void main()
{
	vec4 C = uColor * vColor;
	if (uLit != 0)
	{
		// Headlight along the view axis; flat per triangle.
		vec3 N = normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
		C.rgb *= 0.2 + 0.8 * abs(N.z);
	}
	oColor = C;
	oHitId = uHitId;
	oPrimitive = uWritePrimitive != 0 ? uint(gl_PrimitiveID) + 1u : 0u;
}
)";

bool HasExtension(const char* Extensions, const char* Name)
{
	if (!Extensions)
		return false;
	const size_t Length = std::strlen(Name);
	for (const char* At = std::strstr(Extensions, Name); At; At = std::strstr(At + 1, Name))
		if ((At == Extensions || At[-1] == ' ') && (At[Length] == ' ' || At[Length] == '\0'))
			return true;
	return false;
}

GLuint CompileShader(GLenum Kind, const char* Source, FString& OutError)
{
	const GLuint Shader = glCreateShader(Kind);
	glShaderSource(Shader, 1, &Source, nullptr);
	glCompileShader(Shader);
	GLint Ok = 0;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
	if (!Ok)
	{
		char Log[1024] = {};
		glGetShaderInfoLog(Shader, sizeof(Log) - 1, nullptr, Log);
		OutError = FString::Printf(TEXT("The renderer's shader did not compile: %s"), Log);
		glDeleteShader(Shader);
		return 0;
	}
	return Shader;
}
} // namespace

FGLDevice* FGLDevice::Get(FString* OutError)
{
	static FString InitError;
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

bool FGLDevice::Initialize(FString& OutError)
{
	// Software rasterization on every machine, so a view renders to the same pixels whatever GPU is present.
	setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
	const char* ClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	if (!HasExtension(ClientExtensions, "EGL_MESA_platform_surfaceless"))
	{
		OutError = TEXT(
			"EGL cannot start: the EGL_MESA_platform_surfaceless platform is not available (is Mesa's libegl-mesa0 installed?)");
		return false;
	}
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
	const EGLint ContextAttributes[] = {
		EGL_CONTEXT_MAJOR_VERSION,			 4,		  EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
		EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	EGLContext EglContext = eglCreateContext(EglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttributes);
	if (EglContext == EGL_NO_CONTEXT || !eglMakeCurrent(EglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EglContext))
	{
		OutError =
			FString::Printf(TEXT("EGL cannot start: no OpenGL 4.5 core context (EGL error 0x%x)"), unsigned(eglGetError()));
		eglTerminate(EglDisplay);
		return false;
	}
	Display = EglDisplay;
	Context = EglContext;
	return CreateProgram(OutError);
}

bool FGLDevice::CreateProgram(FString& OutError)
{
	const GLuint Vertex = CompileShader(GL_VERTEX_SHADER, VertexShaderSource, OutError);
	const GLuint Fragment = Vertex ? CompileShader(GL_FRAGMENT_SHADER, FragmentShaderSource, OutError) : 0;
	if (!Vertex || !Fragment)
		return false;
	Program = glCreateProgram();
	glAttachShader(Program, Vertex);
	glAttachShader(Program, Fragment);
	glLinkProgram(Program);
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint Ok = 0;
	glGetProgramiv(Program, GL_LINK_STATUS, &Ok);
	if (!Ok)
	{
		OutError = TEXT("The renderer's shader program did not link");
		return false;
	}
	return true;
}

bool FGLDevice::BeginFrame(int32 SizeX, int32 SizeY, FString& OutError)
{
	if (!eglMakeCurrent(static_cast<EGLDisplay>(Display), EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(Context)))
	{
		OutError = TEXT("The renderer's OpenGL context cannot be made current");
		return false;
	}
	if (SizeX != Width || SizeY != Height || !Framebuffer)
	{
		if (Framebuffer)
		{
			glDeleteFramebuffers(1, &Framebuffer);
			const GLuint Targets[] = {ColorTarget, HitTarget, PrimitiveTarget, DepthTarget};
			glDeleteRenderbuffers(4, Targets);
		}
		glGenFramebuffers(1, &Framebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
		const auto MakeTarget = [&](GLenum Format, GLenum Attachment)
		{
			GLuint Target = 0;
			glGenRenderbuffers(1, &Target);
			glBindRenderbuffer(GL_RENDERBUFFER, Target);
			glRenderbufferStorage(GL_RENDERBUFFER, Format, SizeX, SizeY);
			glFramebufferRenderbuffer(GL_FRAMEBUFFER, Attachment, GL_RENDERBUFFER, Target);
			return Target;
		};
		ColorTarget = MakeTarget(GL_SRGB8_ALPHA8, GL_COLOR_ATTACHMENT0);
		HitTarget = MakeTarget(GL_R32UI, GL_COLOR_ATTACHMENT1);
		PrimitiveTarget = MakeTarget(GL_R32UI, GL_COLOR_ATTACHMENT2);
		DepthTarget = MakeTarget(GL_DEPTH_COMPONENT32F, GL_DEPTH_ATTACHMENT);
		if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
		{
			OutError = FString::Printf(TEXT("The renderer cannot make a %d x %d framebuffer"), SizeX, SizeY);
			Width = Height = 0;
			return false;
		}
		Width = SizeX;
		Height = SizeY;
	}
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	const GLenum DrawBuffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
	glDrawBuffers(3, DrawBuffers);
	glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
	glEnable(GL_FRAMEBUFFER_SRGB);
	glEnable(GL_PROGRAM_POINT_SIZE);
	glUseProgram(Program);
	return true;
}

void FGLDevice::ReadBack(TArray<FColor>& OutColor, TArray<uint32>& OutHitIds, TArray<uint32>& OutPrimitiveIds) const
{
	const int32 Count = Width * Height;
	TArray<uint8> Rgba;
	Rgba.SetNumUninitialized(Count * 4);
	TArray<uint32> Hit, Primitive;
	Hit.SetNumUninitialized(Count);
	Primitive.SetNumUninitialized(Count);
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
