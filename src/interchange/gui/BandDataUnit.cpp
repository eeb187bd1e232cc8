/*
 * A form page that shows one band's equipment (category, power, receiver, transmitter, antennas,
 * two heights and free comments) and copies it back into a BandEquipment. showEquipment fills the
 * fields and readEquipment writes them out, so a caller can round-trip a band through the page.
 * The two default buttons go through a scratch ContestHeader: the fields are put into its slot for
 * this band, and saveEquipment or loadEquipment moves that band's equipment keys to or from the
 * ini file at userInfoPath_. The band number counts from 1 and picks slot tag_ - 1.
 */
#include "BandDataUnit.h"

#include "log/ContestHeader.h"
#include "platform/IniFile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

T_BandData::T_BandData(int bandNumber, const QString& userInfoPath, QWidget* parent)
    : QWidget(parent), tag_(bandNumber), userInfoPath_(userInfoPath) {
    setObjectName("Band" + QString::number(bandNumber));
    auto* form = new QFormLayout;
    // Each field gets an object name and a captioned row in the form, in the order the rows appear
    // on screen.
    auto edit = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Room for an ordinary description ("2x 17 el. DK7ZB, stacked, 15 m").
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 40 + 16);
        form->addRow(caption, e);
        return e;
    };
    Category = edit("Category", "Category");
    TXPower = edit("TXPower", "TX power (W)");
    RX = edit("RX", "RX");
    TX = edit("TX", "TX");
    Antennas = edit("Antennas", "Antenna(s)");
    HeightAboveGround = edit("HeightAboveGround", "Antenna height above ground level (m)");
    HeightAboveSea = edit("HeightAboveSea", "Height above sea level (m)");
    Comments = new QPlainTextEdit(this);
    Comments->setObjectName("Comments");
    Comments->setTabChangesFocus(true);
    form->addRow("Comments", Comments);

    StoreDefault = new QPushButton("Set as default", this);
    StoreDefault->setObjectName("StoreDefault");
    LoadDefault = new QPushButton("Load default", this);
    LoadDefault->setObjectName("LoadDefault");
    // Enter in a field never stores or loads the defaults.
    StoreDefault->setAutoDefault(false);
    LoadDefault->setAutoDefault(false);
    connect(StoreDefault, &QPushButton::clicked, this, [this] { storeDefaultClick(); });
    connect(LoadDefault, &QPushButton::clicked, this, [this] { loadDefaultClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StoreDefault);
    buttons->addWidget(LoadDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void T_BandData::showEquipment(const BandEquipment& b) {
    Category->setText(b.PSect);
    TXPower->setText(b.SPowe);
    RX->setText(b.RX);
    TX->setText(b.TX);
    Antennas->setText(b.SAnte);
    HeightAboveGround->setText(b.HeightAboveGround);
    HeightAboveSea->setText(b.HeightAboveSea);
    Comments->setPlainText(b.Comments);
}

void T_BandData::readEquipment(BandEquipment& b) const {
    b.PSect = Category->text();
    b.SPowe = TXPower->text();
    b.RX = RX->text();
    b.TX = TX->text();
    b.SAnte = Antennas->text();
    b.HeightAboveGround = HeightAboveGround->text();
    b.HeightAboveSea = HeightAboveSea->text();
    b.Comments = Comments->toPlainText();
}

void T_BandData::storeDefaultClick() {
    // Equipment keys only: the band's enable flag is never a default.
    ContestHeader h;
    // Band numbers count from 1, so band 3 fills bands[2] of the scratch header, and only that
    // slot is written out for tag_.
    readEquipment(h.bands[size_t(tag_ - 1)]);
    IniFile ini(userInfoPath_);
    h.saveEquipment(ini, tag_);
}

void T_BandData::loadDefaultClick() {
    ContestHeader h;
    // The slot starts from the screen, so any field that loadEquipment leaves untouched keeps the
    // value the operator sees.
    BandEquipment& b = h.bands[size_t(tag_ - 1)];
    readEquipment(b);
    h.loadEquipment(IniFile(userInfoPath_), tag_);
    // The comments are kept across the load, so Load default never replaces what was typed in
    // Comments.
    const QString comments = Comments->toPlainText();
    showEquipment(b);
    Comments->setPlainText(comments);
}
