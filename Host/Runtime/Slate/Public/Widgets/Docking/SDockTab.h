// SDockTab: a tab of a docking window. The widget itself is the tab's handle in its stack's tab well (its label and
// a close button); the stack shows the content of the tab in front. Clicking the handle brings the tab to the front,
// dragging it onto another stack moves it there, the close button closes it (unless OnCanCloseTab refuses).
#pragma once

#include "Framework/Docking/TabManager.h"
#include "Widgets/SCompoundWidget.h"

enum ETabRole : uint8
{
	MajorTab,
	PanelTab,
	NomadTab,
	DocumentTab,
	NumRoles
};

enum class ETabActivationCause : uint8
{
	UserClickedOnTab,
	SetDirectly
};

class SDockTab;
DECLARE_DELEGATE_OneParam(FOnTabClosedCallback, TSharedRef<SDockTab>);
DECLARE_DELEGATE_RetVal(bool, FCanCloseTab);

class SLATE_API SDockTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDockTab) : _Content(), _TabRole(ETabRole::PanelTab), _ContentPadding(FMargin(0.0f)) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ATTRIBUTE(FText, Label)
	SLATE_ARGUMENT(ETabRole, TabRole)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ARGUMENT(bool, ShouldAutosize)
	SLATE_EVENT(FOnTabClosedCallback, OnTabClosed)
	SLATE_EVENT(FCanCloseTab, OnCanCloseTab)
	SLATE_ATTRIBUTE(FText, ToolTipText)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetContent(TSharedRef<SWidget> InContent) { Content = InContent; }
	TSharedRef<SWidget> GetContent() const { return Content; }
	FMargin GetContentPadding() const { return ContentPadding.Get(); }
	FText GetTabLabel() const { return TabLabel.Get(); }
	void SetLabel(const TAttribute<FText>& InTabLabel) { TabLabel = InTabLabel; }
	ETabRole GetTabRole() const { return TabRole; }
	void SetOnTabClosed(const FOnTabClosedCallback& InDelegate) { OnTabClosed = InDelegate; }
	void SetCanCloseTab(const FCanCloseTab& InDelegate) { OnCanCloseTab = InDelegate; }

	// The id the tab was spawned under; unset for a tab no manager spawned.
	const FTabId& GetLayoutIdentifier() const { return LayoutIdentifier; }
	TSharedPtr<FTabManager> GetTabManagerPtr() const { return TabManager.Pin(); }
	// The window of the manager that spawned the tab; null when none.
	TSharedPtr<SWindow> GetParentWindow() const;

	// Brings the tab to the front of its stack.
	void ActivateInParent(ETabActivationCause InActivationCause);
	bool IsForeground() const;
	// Closes the tab unless OnCanCloseTab refuses; true when it closed.
	bool RequestCloseTab();
	bool CanCloseTab() const { return !OnCanCloseTab.IsBound() || OnCanCloseTab.Execute(); }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

	// ---- Called by the tab manager ----
	void SetTabManagerAndId(const TSharedRef<FTabManager>& InTabManager, const FTabId& InLayoutIdentifier);
	void NotifyClosed();

private:
	TSharedRef<SWidget> Content = SNullWidget::NullWidget;
	TAttribute<FText> TabLabel;
	TAttribute<FMargin> ContentPadding;
	ETabRole TabRole = ETabRole::PanelTab;
	FOnTabClosedCallback OnTabClosed;
	FCanCloseTab OnCanCloseTab;
	TWeakPtr<FTabManager> TabManager;
	FTabId LayoutIdentifier;
};
