// Items and rows shared by the view tests: numbered records shown in a three-column list.
#pragma once

#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SHeaderRow.h"
#include "Widgets/Views/SListView.h"

struct FTestRecord
{
	int32 Id = 0;
	FString Name;
	float Size = 0.0f;
};
using FTestRecordPtr = TSharedPtr<FTestRecord>;

// Records 0..Count-1 with names that do not sort like the ids ("Item 0007" style names counted backwards) and
// sizes that sort in a third order.
inline TArray<FTestRecordPtr> MakeTestRecords(int32 Count)
{
	TArray<FTestRecordPtr> Records;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FTestRecordPtr Record = MakeShared<FTestRecord>();
		Record->Id = Index;
		Record->Name = FString::Printf(TEXT("Item %05d"), Count - 1 - Index);
		Record->Size = float((Index * 7919) % 1000);
		Records.Add(Record);
	}
	return Records;
}

inline FString CellText(const FTestRecord& Record, const FName& Column)
{
	if (Column == TEXT("Id"))
	{
		return FString::Printf(TEXT("%d"), Record.Id);
	}
	if (Column == TEXT("Name"))
	{
		return Record.Name;
	}
	return FString::Printf(TEXT("%.0f"), Record.Size);
}

class STestRecordRow : public SMultiColumnTableRow<FTestRecordPtr>
{
public:
	SLATE_BEGIN_ARGS(STestRecordRow) {}
		SLATE_ARGUMENT(FTestRecordPtr, Record)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& OwnerTable)
	{
		Record = InArgs._Record;
		FSuperRowType::Construct(FTableRowArgs(), OwnerTable);
	}

	virtual TSharedRef<SWidget> GenerateWidgetForColumn(const FName& ColumnName) override
	{
		TSharedRef<STextBlock> Cell = SNew(STextBlock).Text(FText::FromString(Record.IsValid() ? CellText(*Record, ColumnName) : FString()));
		Cells.Add(ColumnName, Cell);
		return Cell;
	}

	FTestRecordPtr Record;
	TMap<FName, TSharedRef<STextBlock>> Cells;
};
