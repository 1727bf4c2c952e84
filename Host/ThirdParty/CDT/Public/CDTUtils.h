// Types, settings and errors of the CDT library.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace CDT
{
typedef std::uint32_t VertInd;
typedef std::uint32_t TriInd;
typedef std::array<VertInd, 3> VerticesArr3;

// A point of the plane.
template <typename T> struct V2d
{
	T x;
	T y;

	static V2d make(T X, T Y) { return V2d{X, Y}; }
};

// An edge between two vertices, by 0-based vertex index.
class Edge
{
public:
	Edge(VertInd iV1, VertInd iV2) : m_v1(iV1), m_v2(iV2) {}
	VertInd v1() const { return m_v1; }
	VertInd v2() const { return m_v2; }

private:
	VertInd m_v1;
	VertInd m_v2;
};

// A counter-clockwise triangle, by 0-based vertex index.
struct Triangle
{
	VerticesArr3 vertices;
};

// The order in which inserted vertices enter the triangulation; results are valid triangulations either way.
struct VertexInsertionOrder
{
	enum Enum
	{
		Auto = 0,
		AsProvided = 1,
	};
};

// What happens when constraint edges cross each other.
struct IntersectingConstraintEdges
{
	enum Enum
	{
		NotAllowed = 0, // throw IntersectingConstraintsError
		TryResolve = 1, // split both edges at their crossing; this adds a vertex
		DontCheck = 2,	// the caller guarantees that no edges cross
	};
};

// The enclosing geometry that every vertex is inserted into; erased by eraseSuperTriangle.
struct SuperGeometryType
{
	enum Enum
	{
		SuperTriangle = 0,
		Custom = 1,
	};
};

// Base of every error the library throws.
class Error : public std::runtime_error
{
public:
	explicit Error(const std::string& Description) : std::runtime_error(Description) {}
};

// A vertex with the same position as an earlier one.
class DuplicateVertexError : public Error
{
public:
	DuplicateVertexError(VertInd v1, VertInd v2)
		: Error("Duplicate vertex detected: #" + std::to_string(v1) + " is a duplicate of #" + std::to_string(v2))
	{
	}
};

// Two constraint edges cross while crossings are not allowed.
class IntersectingConstraintsError : public Error
{
public:
	IntersectingConstraintsError() : Error("Intersecting constraint edges detected") {}
};

// The triangulation was modified after it had been finalized by erasing its enclosing geometry.
class FinalizedError : public Error
{
public:
	FinalizedError() : Error("Triangulation was already finalized with an 'erase' method") {}
};

// An edge refers to a vertex that was never inserted.
class InvalidEdgeError : public Error
{
public:
	explicit InvalidEdgeError(VertInd v) : Error("Edge refers to vertex #" + std::to_string(v) + " which does not exist") {}
};
} // namespace CDT
