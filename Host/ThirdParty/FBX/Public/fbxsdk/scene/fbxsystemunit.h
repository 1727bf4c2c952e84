// FbxSystemUnit: the length unit of a scene, as centimetres per unit.
#pragma once

class FbxScene;

class FbxSystemUnit
{
public:
	// What ConvertScene changes besides the scene's unit. The conversion always rescales the transforms of the root
	// node's children, so every node and mesh keeps its size in the new unit.
	struct ConversionOptions
	{
	};
	static const ConversionOptions DefaultConversionOptions;

	static const FbxSystemUnit mm;
	static const FbxSystemUnit cm;
	static const FbxSystemUnit m;

	// pScaleFactor [cm per unit] [Limit: finite, > 0]
	explicit FbxSystemUnit(double pScaleFactor = 1.0) : mScaleFactor(pScaleFactor) {}

	double GetScaleFactor() const { return mScaleFactor; }
	// Factor from this unit to pTarget: a length of 1 in this unit is that many target units.
	double GetConversionFactorTo(const FbxSystemUnit& pTarget) const { return mScaleFactor / pTarget.mScaleFactor; }

	// Expresses pScene in this unit: scales the local transform of each child of the root node and records this unit
	// in the scene's global settings. Nothing for a null scene.
	void ConvertScene(FbxScene* pScene, const ConversionOptions& pOptions = DefaultConversionOptions) const;

	bool operator==(const FbxSystemUnit& pOther) const { return mScaleFactor == pOther.mScaleFactor; }
	bool operator!=(const FbxSystemUnit& pOther) const { return !(*this == pOther); }

private:
	double mScaleFactor;
};
