// A widget without children: it draws itself and reports its own desired size.
#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"

class SLATECORE_API SLeafWidget : public SWidget
{
public:
	virtual FChildren* GetChildren() override { return &FNoChildren::NoChildrenInstance; }

protected:
	virtual void OnArrangeChildren(const FGeometry&, FArrangedChildren&) const override {}
};
