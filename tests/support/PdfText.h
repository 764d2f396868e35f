// The text of a PDF file as the poppler tool pdftotext reads it, for the tests of what the program
// exports: with the page layout kept (columns on their lines, a form feed after each page) unless asked
// otherwise, and in the compatibility form, so that the typographic ligatures a PDF may carry ("ﬁ")
// read as their letters. Empty, with a warning that says why, when the tool fails.
#pragma once

#include <QString>

QString pdfText(const QString& pdf, bool layout = true);
