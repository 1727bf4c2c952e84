// PictureCheck: the shell proofs' look at their pictures. Reads PNG screenshots and checks a rectangle of pixels
// [X0, X1) x [Y0, Y1) (window pixels, origin at the top left):
//   PictureCheck has <png> X0 Y0 X1 Y1 RRGGBB Tolerance MinFraction
//       at least MinFraction of the rectangle's pixels are within Tolerance (per 8-bit channel) of the colour;
//   PictureCheck lacks <png> X0 Y0 X1 Y1 RRGGBB Tolerance MaxFraction
//       at most MaxFraction of them are;
//   PictureCheck differs <a.png> <b.png> X0 Y0 X1 Y1 MinFraction
//       at least MinFraction of the rectangle's pixels differ between the two pictures (by more than 8 in a channel);
//   PictureCheck same <a.png> <b.png> X0 Y0 X1 Y1
//       no pixel of the rectangle differs between them by more than 8 in a channel.
// Prints one line with what it measured. Exit code 0 when the check holds, 1 when it does not, 2 for a usage error or
// a picture that cannot be read (or is smaller than the rectangle).
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct FPicture
{
	int Width = 0;
	int Height = 0;
	std::vector<unsigned char> Rgba; // four bytes a pixel, rows top to bottom
};

bool ReadPicture(const char* Path, FPicture& Out, std::string& OutError)
{
	png_image Image;
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&Image, Path))
	{
		OutError = std::string("cannot read '") + Path + "' as a PNG: " + Image.message;
		return false;
	}
	Image.format = PNG_FORMAT_RGBA;
	Out.Width = int(Image.width);
	Out.Height = int(Image.height);
	Out.Rgba.resize(PNG_IMAGE_SIZE(Image));
	if (!png_image_finish_read(&Image, nullptr, Out.Rgba.data(), 0, nullptr))
	{
		OutError = std::string("cannot decode '") + Path + "': " + Image.message;
		png_image_free(&Image);
		return false;
	}
	return true;
}

bool ParseInt(const char* Text, long& Out)
{
	char* End = nullptr;
	errno = 0;
	Out = std::strtol(Text, &End, 10);
	return errno == 0 && End != Text && *End == '\0';
}

bool ParseFraction(const char* Text, double& Out)
{
	char* End = nullptr;
	errno = 0;
	Out = std::strtod(Text, &End);
	return errno == 0 && End != Text && *End == '\0' && Out >= 0.0 && Out <= 1.0;
}

bool ParseColour(const char* Text, unsigned char (&Out)[3])
{
	if (std::strlen(Text) != 6)
	{
		return false;
	}
	char* End = nullptr;
	const unsigned long Value = std::strtoul(Text, &End, 16);
	if (*End != '\0')
	{
		return false;
	}
	Out[0] = (unsigned char)(Value >> 16);
	Out[1] = (unsigned char)(Value >> 8);
	Out[2] = (unsigned char)Value;
	return true;
}

struct FRect
{
	long X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
	long Count() const { return (X1 - X0) * (Y1 - Y0); }
};

bool ParseRect(char** Args, FRect& Out)
{
	return ParseInt(Args[0], Out.X0) && ParseInt(Args[1], Out.Y0) && ParseInt(Args[2], Out.X1) && ParseInt(Args[3], Out.Y1) &&
		   Out.X0 >= 0 && Out.Y0 >= 0 && Out.X1 > Out.X0 && Out.Y1 > Out.Y0;
}

bool Fits(const FPicture& Picture, const FRect& Rect)
{
	return Rect.X1 <= Picture.Width && Rect.Y1 <= Picture.Height;
}

int Distance(const unsigned char* A, const unsigned char* B)
{
	int Largest = 0;
	for (int Channel = 0; Channel < 3; ++Channel)
	{
		const int D = std::abs(int(A[Channel]) - int(B[Channel]));
		Largest = D > Largest ? D : Largest;
	}
	return Largest;
}

const unsigned char* PixelAt(const FPicture& Picture, long X, long Y)
{
	return Picture.Rgba.data() + (size_t(Y) * size_t(Picture.Width) + size_t(X)) * 4;
}

int Usage()
{
	std::fprintf(stderr, "usage: PictureCheck has|lacks <png> X0 Y0 X1 Y1 RRGGBB Tolerance Fraction\n"
						 "       PictureCheck differs <a.png> <b.png> X0 Y0 X1 Y1 MinFraction\n"
						 "       PictureCheck same <a.png> <b.png> X0 Y0 X1 Y1\n");
	return 2;
}

int Fail(const std::string& Message)
{
	std::fprintf(stderr, "PictureCheck: %s\n", Message.c_str());
	return 2;
}

int CheckColour(bool bHas, char** Args)
{
	FPicture Picture;
	std::string Error;
	FRect Rect;
	unsigned char Colour[3];
	long Tolerance = 0;
	double Fraction = 0.0;
	if (!ParseRect(Args + 1, Rect) || !ParseColour(Args[5], Colour) || !ParseInt(Args[6], Tolerance) || Tolerance < 0 ||
		!ParseFraction(Args[7], Fraction))
	{
		return Usage();
	}
	if (!ReadPicture(Args[0], Picture, Error))
	{
		return Fail(Error);
	}
	if (!Fits(Picture, Rect))
	{
		return Fail(std::string("the rectangle leaves the picture '") + Args[0] + "'");
	}
	long Matching = 0;
	for (long Y = Rect.Y0; Y < Rect.Y1; ++Y)
	{
		for (long X = Rect.X0; X < Rect.X1; ++X)
		{
			Matching += Distance(PixelAt(Picture, X, Y), Colour) <= Tolerance ? 1 : 0;
		}
	}
	const double Measured = double(Matching) / double(Rect.Count());
	const bool bHolds = bHas ? Measured >= Fraction : Measured <= Fraction;
	std::printf("PictureCheck %s %s: %.4f of [%ld,%ld)x[%ld,%ld) within %ld of %s (%s %.4f): %s\n", bHas ? "has" : "lacks",
				Args[0], Measured, Rect.X0, Rect.X1, Rect.Y0, Rect.Y1, Tolerance, Args[5], bHas ? "at least" : "at most",
				Fraction, bHolds ? "holds" : "FAILS");
	return bHolds ? 0 : 1;
}

int ComparePictures(bool bDiffers, char** Args)
{
	FPicture A, B;
	std::string Error;
	FRect Rect;
	double Fraction = 0.0;
	if (!ParseRect(Args + 2, Rect) || (bDiffers && !ParseFraction(Args[6], Fraction)))
	{
		return Usage();
	}
	if (!ReadPicture(Args[0], A, Error) || !ReadPicture(Args[1], B, Error))
	{
		return Fail(Error);
	}
	if (!Fits(A, Rect) || !Fits(B, Rect))
	{
		return Fail("the rectangle leaves one of the pictures");
	}
	long Different = 0;
	for (long Y = Rect.Y0; Y < Rect.Y1; ++Y)
	{
		for (long X = Rect.X0; X < Rect.X1; ++X)
		{
			Different += Distance(PixelAt(A, X, Y), PixelAt(B, X, Y)) > 8 ? 1 : 0;
		}
	}
	const double Measured = double(Different) / double(Rect.Count());
	const bool bHolds = bDiffers ? Measured >= Fraction : Different == 0;
	std::printf("PictureCheck %s %s %s: %.4f of [%ld,%ld)x[%ld,%ld) differ: %s\n", bDiffers ? "differs" : "same", Args[0],
				Args[1], Measured, Rect.X0, Rect.X1, Rect.Y0, Rect.Y1, bHolds ? "holds" : "FAILS");
	return bHolds ? 0 : 1;
}
} // namespace

int main(int Argc, char** Argv)
{
	if (Argc < 2)
	{
		return Usage();
	}
	const std::string Verb = Argv[1];
	if ((Verb == "has" || Verb == "lacks") && Argc == 10)
	{
		return CheckColour(Verb == "has", Argv + 2);
	}
	if (Verb == "differs" && Argc == 9)
	{
		return ComparePictures(true, Argv + 2);
	}
	if (Verb == "same" && Argc == 8)
	{
		return ComparePictures(false, Argv + 2);
	}
	return Usage();
}
