// Sizes of boxes measured in what they must show, whatever the font and the screen.
#pragma once

class QLineEdit;
class QPlainTextEdit;

// Keeps box at least wide enough to show `digits` digits whole (a bar code's 13), frame and margins
// included, in the box's own font.
void fnShowDigitsWhole(QLineEdit* box, int digits);
// Makes box exactly as high as `lines` lines of its font, frame and margins included, without scroll
// bars: a block of a known number of lines (an address) shows whole and takes no more room.
void fnShowLinesWhole(QPlainTextEdit* box, int lines);
