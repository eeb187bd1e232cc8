/*
 * Holds one paint box that draws the map field of the current locator through DrawQsoMap, using
 * maps_, which starts at MapsFolder(). setLocator and setMapsFolder change that state and repaint.
 */
#include "QSOMapUnit.h"

#include "stats/StatisticsPictures.h"
#include "stats/gui/StatistikaUnit.h"

#include <QVBoxLayout>

T_QSOMap::T_QSOMap(QWidget* parent) : QWidget(parent), maps_(MapsFolder()) {
    setObjectName("T_QSOMap");
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WorkedWWL = new TPaintBox(this);
    WorkedWWL->setObjectName("WorkedWWL");
    WorkedWWL->setMinimumSize(120, 60);
    WorkedWWL->setDraw([this](QPainter& p, int w, int h) { DrawQsoMap(p, w, h, maps_, locator_); });
    layout->addWidget(WorkedWWL);
}

void T_QSOMap::setLocator(const QString& locator) {
    // Locators still holding '?' are ignored, so the map keeps the last complete one, which is
    // stored in upper case.
    if (locator.size() != 6 || locator.contains('?')) return;
    locator_ = locator.toUpper();
    WorkedWWL->update();
}

void T_QSOMap::setMapsFolder(const QString& folder) {
    maps_ = folder;
    WorkedWWL->update();
}
