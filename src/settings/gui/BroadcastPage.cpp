/*
 * Builds the Broadcast options page and moves BroadcastOptions in and out of its widgets.
 * setOptions keeps the given options in given_ and fills the boxes. options() starts from that
 * copy, so fields the page has no widget for pass through unchanged, and destinations that
 * ParseBroadcastDestinations rejects leave the given ones in place. A red label shows the expected
 * form while the text does not parse.
 */
#include "BroadcastPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Sets the object name and returns the same pointer, so creating and naming fit in one expression.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}
} // namespace

TBroadcastPage::TBroadcastPage(QWidget* parent) : QWidget(parent) {
    auto* form = new QFormLayout(this);
    CheckBroadcastEnabled =
        named(new QCheckBox("Send contacts, radio and spots to other programs (UDP)"),
              "CheckBroadcastEnabled");
    EditBroadcastDestinations = named(new QLineEdit, "EditBroadcastDestinations");
    EditBroadcastDestinations->setToolTip("host:port entries separated by \";\"");
    LabelDestinationsError = named(new QLabel, "LabelDestinationsError");
    LabelDestinationsError->setStyleSheet("color: red");
    CheckBroadcastContacts = named(new QCheckBox("Contacts"), "CheckBroadcastContacts");
    CheckBroadcastRadio = named(new QCheckBox("Radio"), "CheckBroadcastRadio");
    CheckBroadcastSpots = named(new QCheckBox("Spots"), "CheckBroadcastSpots");
    EditBroadcastStationName = named(new QLineEdit, "EditBroadcastStationName");
    // The typed name is limited to 64 characters.
    EditBroadcastStationName->setMaxLength(64);
    form->addRow(CheckBroadcastEnabled);
    form->addRow("Destinations (host:port;...)", EditBroadcastDestinations);
    form->addRow(LabelDestinationsError);
    form->addRow(CheckBroadcastContacts);
    form->addRow(CheckBroadcastRadio);
    form->addRow(CheckBroadcastSpots);
    form->addRow("Station name", EditBroadcastStationName);
    // Runs on every change, including the setText in setOptions whenever the text differs.
    connect(EditBroadcastDestinations, &QLineEdit::textChanged, this,
            &TBroadcastPage::checkDestinations);
}

void TBroadcastPage::checkDestinations() {
    const bool ok = ParseBroadcastDestinations(EditBroadcastDestinations->text()).has_value();
    // The label is empty while the text parses, so it shows only while there is an error.
    LabelDestinationsError->setText(ok ? QString()
                                       : "Destinations are host:port entries "
                                         "separated by \";\"");
}

void TBroadcastPage::setOptions(const BroadcastOptions& o) {
    given_ = o;
    CheckBroadcastEnabled->setChecked(o.enabled);
    EditBroadcastDestinations->setText(o.destinations);
    CheckBroadcastContacts->setChecked(o.contacts);
    CheckBroadcastRadio->setChecked(o.radio);
    CheckBroadcastSpots->setChecked(o.spots);
    EditBroadcastStationName->setText(o.stationName);
}

BroadcastOptions TBroadcastPage::options() const {
    BroadcastOptions o = given_;
    o.enabled = CheckBroadcastEnabled->isChecked();
    const QString destinations = EditBroadcastDestinations->text().trimmed();
    // The trimmed text is parsed; on failure the given destinations stay in o.
    if (ParseBroadcastDestinations(destinations)) o.destinations = destinations;
    o.contacts = CheckBroadcastContacts->isChecked();
    o.radio = CheckBroadcastRadio->isChecked();
    o.spots = CheckBroadcastSpots->isChecked();
    const QString name = EditBroadcastStationName->text().trimmed();
    // A blank name falls back to DefaultStationName instead of saving an empty one.
    o.stationName = name.isEmpty() ? BroadcastOptions::DefaultStationName() : name;
    return o;
}
