// Names of the three coordinate axes, used to pick a matrix row or a transform axis.
#pragma once

namespace EAxis
{
enum Type
{
	None,
	X,
	Y,
	Z,
};
}
