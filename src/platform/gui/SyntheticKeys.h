#pragma once
#include <Qt>
#include <QtGlobal>
#include <vector>

class QWidget;

// One key event of a synthetic key press: which key goes down or up, the modifiers held
// while it does, and its hardware scan code.
struct KeyStroke {
    int key;
    bool press;
    Qt::KeyboardModifiers held;
    quint32 scanCode;
};

// A press and release of the key with the modifiers as fingers do it: Ctrl, Shift, Alt go
// down first, in that order, and come up last, in the reverse order.
std::vector<KeyStroke> KeyStrokes(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Delivers the strokes to the widget as the keyboard would (its event filters see them).
void SendKeyStrokes(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
