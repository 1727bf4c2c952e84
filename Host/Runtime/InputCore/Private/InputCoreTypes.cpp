/*
 * Defines the key constants and the test for modifier keys. A constant holds just a name, so the
 * test is a chain of name comparisons. The constants are globals constructed at program start, so
 * static initialisers in other source files cannot rely on them being ready.
 */
#include "InputCoreTypes.h"

// A modifier key added to the table has to be added here too, since nothing in a key itself marks
// it as a modifier.
bool FKey::IsModifierKey() const
{
	return *this == EKeys::LeftShift || *this == EKeys::RightShift || *this == EKeys::LeftControl ||
		   *this == EKeys::RightControl || *this == EKeys::LeftAlt || *this == EKeys::RightAlt || *this == EKeys::LeftCommand ||
		   *this == EKeys::RightCommand;
}

// Default construction leaves the name None, which is what makes IsValid return false.
const FKey EKeys::Invalid;

// The identifier also becomes the name text: TW_DEFINE_KEY(F2) defines EKeys::F2 with the name
// "F2", so renaming a constant makes it unequal to keys built from the old name.
#define TW_DEFINE_KEY(Name) const FKey EKeys::Name(TEXT(#Name))
TW_DEFINE_KEY(A);
TW_DEFINE_KEY(B);
TW_DEFINE_KEY(C);
TW_DEFINE_KEY(D);
TW_DEFINE_KEY(E);
TW_DEFINE_KEY(F);
TW_DEFINE_KEY(G);
TW_DEFINE_KEY(H);
TW_DEFINE_KEY(I);
TW_DEFINE_KEY(J);
TW_DEFINE_KEY(K);
TW_DEFINE_KEY(L);
TW_DEFINE_KEY(M);
TW_DEFINE_KEY(N);
TW_DEFINE_KEY(O);
TW_DEFINE_KEY(P);
TW_DEFINE_KEY(Q);
TW_DEFINE_KEY(R);
TW_DEFINE_KEY(S);
TW_DEFINE_KEY(T);
TW_DEFINE_KEY(U);
TW_DEFINE_KEY(V);
TW_DEFINE_KEY(W);
TW_DEFINE_KEY(X);
TW_DEFINE_KEY(Y);
TW_DEFINE_KEY(Z);
TW_DEFINE_KEY(Zero);
TW_DEFINE_KEY(One);
TW_DEFINE_KEY(Two);
TW_DEFINE_KEY(Three);
TW_DEFINE_KEY(Four);
TW_DEFINE_KEY(Five);
TW_DEFINE_KEY(Six);
TW_DEFINE_KEY(Seven);
TW_DEFINE_KEY(Eight);
TW_DEFINE_KEY(Nine);
TW_DEFINE_KEY(F1);
TW_DEFINE_KEY(F2);
TW_DEFINE_KEY(F3);
TW_DEFINE_KEY(F4);
TW_DEFINE_KEY(F5);
TW_DEFINE_KEY(F6);
TW_DEFINE_KEY(F7);
TW_DEFINE_KEY(F8);
TW_DEFINE_KEY(F9);
TW_DEFINE_KEY(F10);
TW_DEFINE_KEY(F11);
TW_DEFINE_KEY(F12);
TW_DEFINE_KEY(BackSpace);
TW_DEFINE_KEY(Tab);
TW_DEFINE_KEY(Enter);
TW_DEFINE_KEY(Escape);
TW_DEFINE_KEY(SpaceBar);
TW_DEFINE_KEY(Delete);
TW_DEFINE_KEY(Insert);
TW_DEFINE_KEY(Home);
TW_DEFINE_KEY(End);
TW_DEFINE_KEY(PageUp);
TW_DEFINE_KEY(PageDown);
TW_DEFINE_KEY(Left);
TW_DEFINE_KEY(Up);
TW_DEFINE_KEY(Right);
TW_DEFINE_KEY(Down);
TW_DEFINE_KEY(LeftBracket);
TW_DEFINE_KEY(RightBracket);
TW_DEFINE_KEY(LeftShift);
TW_DEFINE_KEY(RightShift);
TW_DEFINE_KEY(LeftControl);
TW_DEFINE_KEY(RightControl);
TW_DEFINE_KEY(LeftAlt);
TW_DEFINE_KEY(RightAlt);
TW_DEFINE_KEY(LeftCommand);
TW_DEFINE_KEY(RightCommand);
TW_DEFINE_KEY(LeftMouseButton);
TW_DEFINE_KEY(RightMouseButton);
TW_DEFINE_KEY(MiddleMouseButton);
TW_DEFINE_KEY(MouseX);
TW_DEFINE_KEY(MouseY);
TW_DEFINE_KEY(MouseScrollUp);
TW_DEFINE_KEY(MouseScrollDown);
TW_DEFINE_KEY(MouseWheelAxis);
#undef TW_DEFINE_KEY
