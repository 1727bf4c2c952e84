// A drag and drop in progress: the operation carries what is dragged and may show a decorator beside the cursor.
// Operations name their type with DRAG_DROP_OPERATOR_TYPE, so a drop target can ask IsOfType<T> and cast.
#pragma once

#include "Input/Events.h"

class SWidget;
class FDragDropEvent;

class SLATECORE_API FDragDropOperation : public TSharedFromThis<FDragDropOperation>
{
public:
	FDragDropOperation() = default;
	virtual ~FDragDropOperation() = default;

	static FString GetTypeId()
	{
		static FString Type = TEXT("FDragDropOperation");
		return Type;
	}

	template <class TType> bool IsOfType() const { return IsOfTypeImpl(TType::GetTypeId()); }

	// Called once when the operation ends: bDropWasHandled says whether a widget accepted the drop.
	virtual void OnDrop(bool bDropWasHandled, const FPointerEvent& MouseEvent) { (void)bDropWasHandled, (void)MouseEvent; }
	virtual void OnDragged(const FDragDropEvent& DragDropEvent);
	// The widget drawn beside the cursor while dragging; none by default.
	virtual TSharedPtr<SWidget> GetDefaultDecorator() const { return nullptr; }

	// The cursor position of the last move, in screen space.
	const FVector2D& GetDecoratorPosition() const { return DecoratorPosition; }
	void SetDecoratorVisibility(bool bVisible) { bDecoratorVisible = bVisible; }
	bool IsDecoratorVisible() const { return bDecoratorVisible; }

	virtual void Construct() {}

protected:
	virtual bool IsOfTypeImpl(const FString& Type) const { return Type == GetTypeId(); }

	FVector2D DecoratorPosition = FVector2D(0.0, 0.0);
	bool bDecoratorVisible = true;
};

#define DRAG_DROP_OPERATOR_TYPE(TYPE, BASE)                                                                                    \
	static FString GetTypeId()                                                                                                 \
	{                                                                                                                          \
		static FString Type = TEXT(#TYPE);                                                                                     \
		return Type;                                                                                                           \
	}                                                                                                                          \
	virtual bool IsOfTypeImpl(const FString& Type) const override { return GetTypeId() == Type || BASE::IsOfTypeImpl(Type); }

// A mouse event that carries the operation being dragged.
class FDragDropEvent : public FPointerEvent
{
public:
	FDragDropEvent(const FPointerEvent& InMouseEvent, const TSharedPtr<FDragDropOperation>& InContent)
		: FPointerEvent(InMouseEvent), Content(InContent)
	{
	}

	TSharedPtr<FDragDropOperation> GetOperation() const { return Content; }
	template <typename OperationType> TSharedPtr<OperationType> GetOperationAs() const
	{
		if (Content.IsValid() && Content->IsOfType<OperationType>())
		{
			return StaticCastSharedPtr<OperationType>(Content);
		}
		return nullptr;
	}

private:
	TSharedPtr<FDragDropOperation> Content;
};

inline void FDragDropOperation::OnDragged(const FDragDropEvent& DragDropEvent)
{
	DecoratorPosition = DragDropEvent.GetScreenSpacePosition();
}
