/*
 * Drives mouse drags over a six-item list and checks how the rows' drop callbacks turn a pointer
 * position into a reorder. A row starts a drag that carries its item, the target row is asked
 * whether it accepts the proposed zone, and the accept callback moves the item within Items and
 * requests a refresh. The cases share one list, so each expected order builds on the previous
 * drop.
 */
#include "Framework/DragAndDrop/DecoratedDragDropOp.h"
#include "SlateTestFixture.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SListView.h"

namespace
{
using FNumber = TSharedPtr<int32>;

class FRowDragOp : public FDragDropOperation
{
public:
	DRAG_DROP_OPERATOR_TYPE(FRowDragOp, FDragDropOperation)
	FNumber Dragged;
};

class FTableRowDragDropTest : public FSlateTestFixture
{
protected:
	void SetUp() override
	{
		FSlateTestFixture::SetUp();
		for (int32 Index = 0; Index < 6; ++Index)
		{
			Items.Add(MakeShared<int32>(Index));
		}
		List = SNew(SListView<FNumber>)
				   .ListItemsSource(&Items)
				   .OnGenerateRow_Lambda(
					   [this](FNumber Item, const TSharedRef<STableViewBase>& Owner)
					   {
						   return TSharedRef<ITableRow>(
							   SNew(STableRow<FNumber>, Owner)
								   .OnDragDetected_Lambda(
									   [Item](const FGeometry&, const FPointerEvent&)
									   {
										   TSharedRef<FRowDragOp> Op = MakeShared<FRowDragOp>();
										   Op->Dragged = Item;
										   return FReply::Handled().BeginDragDrop(Op);
									   })
								   .OnCanAcceptDrop_Lambda(
									   [this](const FDragDropEvent& Event, EItemDropZone Zone, FNumber) -> TOptional<EItemDropZone>
									   {
										   // Logged before the operation is examined, so the test
										   // sees the zone that was proposed and not the one
										   // returned below.
										   ProposedZones.Add(Zone);
										   if (!Event.GetOperationAs<FRowDragOp>().IsValid())
										   {
											   return TOptional<EItemDropZone>();
										   }
										   return Zone == EItemDropZone::OntoItem ? EItemDropZone::AboveItem : Zone;
									   })
								   .OnAcceptDrop_Lambda(
									   [this](const FDragDropEvent& Event, EItemDropZone Zone, FNumber Target)
									   {
										   const FNumber Dragged = Event.GetOperationAs<FRowDragOp>()->Dragged;
										   Items.Remove(Dragged);
										   // Find runs after Remove, so the index already allows
										   // for the gap. Dropping 0 below 3 leaves 12345, finds 3
										   // at index 2 and inserts at 3, giving 123045.
										   Items.Insert(Dragged, Items.Find(Target) + (Zone == EItemDropZone::BelowItem ? 1 : 0));
										   List->RequestListRefresh();
										   return FReply::Handled();
									   })[SNew(STextBlock).Text(FText::AsNumber(*Item))]);
					   });
		OpenWindow(List.ToSharedRef(), FVector2D(200.0, 200.0));
		App().Tick(0.0f);
	}

	// The item's row must have been generated, because the widget lookup is dereferenced; an
	// unknown value gives a default rectangle.
	FSlateRect RowRect(int32 Value) const
	{
		for (const FNumber& Item : Items)
		{
			if (*Item == Value)
			{
				return RectOf(List->WidgetFromItem(Item)->AsWidget());
			}
		}
		return FSlateRect();
	}
	FString Order() const
	{
		FString Result;
		for (const FNumber& Item : Items)
		{
			Result += FString::FromInt(*Item);
		}
		return Result;
	}

	TArray<FNumber> Items;
	TSharedPtr<SListView<FNumber>> List;
	TArray<EItemDropZone> ProposedZones;
};
} // namespace

TEST_F(FTableRowDragDropTest, ARowDraggedOntoAnotherProposesTheZoneByHeightAndDropsWhereAccepted)
{
	struct FCase
	{
		int32 Dragged;
		int32 Target;
		double HeightFraction; // where in the target row the drop happens
		EItemDropZone Proposed;
		const TCHAR* Order;
	};
	const FCase Cases[] = {
		{0, 3, 0.9, EItemDropZone::BelowItem, TEXT("123045")},
		{5, 1, 0.1, EItemDropZone::AboveItem, TEXT("512304")},
		// Onto is accepted as above.
		{2, 0, 0.5, EItemDropZone::OntoItem, TEXT("513204")},
	};
	for (const FCase& Case : Cases)
	{
		const FVector2D Start = RowRect(Case.Dragged).GetCenter();
		Press(Start);
		// Eight units with the button held carry the pointer past the drag trigger distance.
		MoveTo(Start + FVector2D(0.0, 8.0));
		ASSERT_TRUE(App().IsDragDropping());
		const FSlateRect Target = RowRect(Case.Target);
		const FVector2D Drop(Target.GetCenter().X, Target.Top + Target.GetSize().Y * Case.HeightFraction);
		MoveTo(Drop);
		ASSERT_GT(ProposedZones.Num(), 0);
		EXPECT_EQ(ProposedZones.Last(), Case.Proposed);
		Release(Drop);
		// The tick rebuilds the rows in their new order before the next case asks for their
		// rectangles.
		App().Tick(0.0f);
		EXPECT_EQ(Order(), Case.Order);
		ProposedZones.Empty();
	}
}
