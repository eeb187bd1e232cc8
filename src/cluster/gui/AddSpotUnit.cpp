/*
 * Builds the three-field spot dialog and runs it modally in one of two modes. AnnounceSpot fills
 * the frequency and call and returns the "DX" cluster command. AnnounceSked fills the call and
 * remarks and returns the chat line. One event filter on all three fields gives Enter and Space
 * their roles, and cancelling either mode returns no value.
 */
#include "AddSpotUnit.h"

#include "cluster/SpotAnnounce.h"
#include "ui/DialogTitle.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

T_AddSpot::T_AddSpot(QWidget* parent) : QDialog(parent) {
    setObjectName("AddSpot");
    setWindowTitle("Add spot");
    setModal(true);
    // The frequency starts at 144300 until a mode sets it.
    Frequency = new QLineEdit("144300", this);
    Frequency->setObjectName("Frequency");
    Callsign = new QLineEdit(this);
    Callsign->setObjectName("Callsign");
    Remarks = new QLineEdit(this);
    Remarks->setObjectName("Remarks");
    Remarks->setMaxLength(MaxRemarks);
    auto* form = new QFormLayout(this);
    form->addRow("Frequency", Frequency);
    form->addRow("Callsign", Callsign);
    form->addRow("Remarks", Remarks);
    for (QLineEdit* e : {Frequency, Callsign, Remarks})
        e->installEventFilter(this);
}

bool T_AddSpot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == Remarks) {
        // In the remarks, Space and every other key are typed as usual; only Enter is taken, and
        // it accepts, which ends exec with Accepted.
        if (!enter) return false;
        accept();
        return true;
    }
    if (enter || key->key() == Qt::Key_Space) {
        // Focus moves from Frequency to Callsign and from Callsign to Remarks; Space is swallowed
        // here, so no blank can enter the first two fields.
        QLineEdit* next = watched == Frequency ? Callsign : Remarks;
        next->setFocus();
        return true;
    }
    return false;
}

std::optional<QString> T_AddSpot::AnnounceSpot(const QString& frequency, const QString& call) {
    // Cleared so that the remarks of an earlier spot are not sent again.
    Remarks->clear();
    Frequency->setText(frequency);
    Callsign->setText(call);
    setWindowTitle("Announce packet spot");
    FitWindowTitle(this);
    Frequency->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return SpotAnnounceLine(Frequency->text(), Callsign->text(), Remarks->text());
}

std::optional<QString> T_AddSpot::AnnounceSked(const QString& call, const QString& remarks) {
    Callsign->setText(call);
    Remarks->setText(remarks); // cut at MaxRemarks, as typing would be
    Frequency->clear();
    Frequency->setFocus();
    setWindowTitle("Announce sked");
    FitWindowTitle(this);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return SkedLine(Frequency->text(), Callsign->text(), Remarks->text());
}
