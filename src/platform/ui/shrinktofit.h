#pragma once

class QComboBox;
class QLabel;
class QLineEdit;

// A text too wide for its control is shown in a smaller font, down to a floor, as a paper form
// shrinks a long entry into its cell; a text that fits keeps the control's own font. The font the
// control has when this is first called is the largest one used.
constexpr int shrinkFloorPixels = 9;

// The field follows its text as it changes and as the field is resized.
void shrinkToFit(QLineEdit *field);
// The label is fitted to the text it holds now: call again after giving it another text.
void shrinkToFit(QLabel *label);
// The list follows its choice; its tooltip shows the choice whole, for a text longer than the list
// can show even in the floor's font.
void shrinkToFit(QComboBox *list);
