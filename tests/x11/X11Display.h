#pragma once
#include <QString>

namespace X11Display {
// Why these tests have no X display; empty when they run on one.
QString why();
} // namespace X11Display
