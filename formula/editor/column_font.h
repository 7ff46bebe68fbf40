#pragma once
// Rows that line up columns with blanks ("MACD                :平滑异同平均线")
// line them up only in a font of fixed pitch. GUI thread only.

#include <QFont>

class QWidget;

// `base` in a fixed-pitch family of the same size: one whose Han glyphs
// are two columns wide where it is installed, else the system's fixed font.
QFont columnFont(const QFont& base);
// Gives the view that font.
void useColumnFont(QWidget* view);
