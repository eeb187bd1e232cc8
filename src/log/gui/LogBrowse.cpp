// The log window's grid commands: browsing from the call field, loading a QSO for correction,
// edit by number, notes, deleting, the saved grid layout and the grid's refresh.
#include "EditQSONumberUnit.h"
#include "LogGrid.h"
#include "LogUnit.h"
#include "log/ContestFile.h"
#include "log/QsoPosting.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {
constexpr const char* LayoutSection = "LogGrid";

// Names the QSO a question acts on, as the operator finds it in the grid.
QString qsoLabel(const QsoRecord& r) {
    return "QSO #" + QString::number(r.Sent_QSO_number) + " " + r.Call + " at " +
           r.Time.toString("hh:mm");
}
} // namespace

void T_LogForm::setSettings(IniFile* settings) {
    settings_ = settings;
    LoadGridLayout();
}

// ---- saved layout ---------------------------------------------------------------------------

void T_LogForm::SaveGridLayout() {
    if (settings_) Grid->SaveColumns(*settings_, LayoutSection);
}

void T_LogForm::LoadGridLayout() {
    if (!settings_) return;
    Grid->RestoreColumns(*settings_, LayoutSection);
    Grid->fitTimeColumn();
    layoutEntryFields();
}

// ---- browsing -------------------------------------------------------------------------------

void T_LogForm::EnterBrowsing() {
    if (mode_ != Browsing) {
        SaveGridLayout();
        browseFrom_ = mode_ == PostContest ? PostContest : ContestEntry;
        mode_ = Browsing;
    }
    Grid->applyVisibility(true, contest_ ? contest_->header.scoringType() : 0, Mode->text());
    Grid->followCursor();
    fitBrowsingWidths();
}

void T_LogForm::LeaveBrowsing() {
    if (mode_ == Browsing) {
        LoadGridLayout();
        // Back to where browsing began: contest entry, or post-contest entry.
        mode_ = browseFrom_;
    }
    Grid->applyVisibility(false, contest_ ? contest_->header.scoringType() : 0, Mode->text());
    if (logOpen()) contest_->logTable.last();
    Grid->followCursor();
    layoutEntryFields();
}

void T_LogForm::fitBrowsingWidths() {
    const std::vector<int> seen = Grid->contentWidths();
    if (widthMemory_.size() < seen.size()) widthMemory_.resize(seen.size(), 0);
    QHeaderView* h = Grid->horizontalHeader();
    for (size_t v = 0; v < seen.size(); ++v) {
        widthMemory_[v] = std::max(widthMemory_[v], seen[v]);
        const int logical = h->logicalIndex(int(v));
        if (seen[v] > 0 && h->sectionSize(logical) != widthMemory_[v])
            h->resizeSection(logical, widthMemory_[v]);
    }
}

bool T_LogForm::browseKey(QKeyEvent* e) {
    if (editedSentNumber_ || !logOpen()) return false;
    LogCursor& view = contest_->logTable;
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int page = std::max(1, Grid->visibleRowCount() - 1);
    if (mods == Qt::NoModifier && e->key() == Qt::Key_PageUp) {
        view.moveBy(-page);
        EnterBrowsing();
        return true;
    }
    if (mods == Qt::NoModifier && e->key() == Qt::Key_PageDown) {
        view.moveBy(page);
        if (view.recNo() >= view.recordCount())
            LeaveBrowsing();
        else
            EnterBrowsing();
        return true;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_Home) {
        view.first();
        EnterBrowsing();
        return true;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_End) {
        LeaveBrowsing();
        return true;
    }
    return false;
}

bool T_LogForm::keepsBrowsing(const QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Pause:
        return true;
    // The browsing keys themselves.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return mods == Qt::NoModifier;
    case Qt::Key_Home:
    case Qt::Key_End:
        return mods == Qt::ControlModifier;
    // A note goes to the browsed QSO, and edit by number ends browsing when it loads one.
    case Qt::Key_N:
    case Qt::Key_E:
        return mods == Qt::AltModifier;
    default:
        return false;
    }
}

void T_LogForm::endBrowsingAtKey(const QKeyEvent* e) {
    // Any other key ends browsing before it does what it always does, also a key that a
    // command of this window or of the main window takes (function keys, Alt+M, the speed
    // arrows): they all come by here first.
    if (mode_ == Browsing && !keepsBrowsing(e)) LeaveBrowsing();
}

// ---- editing --------------------------------------------------------------------------------

void T_LogForm::LoadForEdit() {
    if (!logOpen()) return;
    LogCursor& view = contest_->logTable;
    if (view.recordCount() == 0) return;
    const QsoRecord r = view.current();
    Grid->setEnabled(false);
    editedSentNumber_ = r.Sent_QSO_number;
    editedRowId_ = r.rowId;
    fieldReset();
    resetting_ = true;
    Time_->setText(r.Time.toString("hh:mm"));
    timeTag_ = r.Time.second();
    setEntryDate(r.Date);
    // The serial number first: the call lookup leaves this QSO out of the dupe check by it.
    Sent_QSO_number->setText(QString::number(r.Sent_QSO_number));
    Call->setText(r.Call);
    const int at = ModeCombo->findText(r.Mode);
    if (at >= 0) {
        {
            const QSignalBlocker block(ModeCombo);
            ModeCombo->setCurrentIndex(at);
        }
        modeChange();
    } else {
        // A mode the list does not offer (FT8 from ADIF, NONE from EDI) is shown and kept as
        // stored: Enter must not erase it.
        Mode->setText(r.Mode);
    }
    Sent_RST->setText(r.Sent_RST);
    Received_RST->setText(r.Received_RST);
    Received_QSO_number->setText(QString::number(r.Received_QSO_number));
    Received_Exchange->setText(r.Received_Exchange);
    Received_WWL->setText(r.Received_WWL);
    resetting_ = false;

    const QString t = lastClickedTitle_;
    if (t == "Time")
        Time_->setFocus();
    else if (t == "RSTs")
        Sent_RST->setFocus();
    else if (t == "RSTr")
        Received_RST->setFocus();
    else if (t == "NRr")
        Received_QSO_number->setFocus();
    else if (t == "Mode") {
        ModeCombo->setFocus();
        ModeCombo->showPopup();
    } else if (t == "Locator")
        Received_WWL->setFocus();
    else if (t == "#FM" && Received_Exchange->isVisible())
        Received_Exchange->setFocus();
    else
        focusCall();
}

void T_LogForm::endEdit() {
    editedSentNumber_ = 0;
    editedRowId_ = 0;
    Grid->setEnabled(true);
}

void T_LogForm::EditByNumber() {
    if (!logOpen()) return;
    if (!editNumberDialog_) editNumberDialog_ = new T_EditQSONumber(this);
    const auto n = editNumberDialog_->execute(Sent_QSO_number->text().toInt() - 1);
    if (!n) return;
    LeaveBrowsing();
    // The mirror is put on the same QSO so that the edit reaches its copy there.
    QsoPosting::PositionMirror(*contest_, currentBand(), *n);
    LogCursor& view = contest_->logTable;
    if (view.locate("Sent_QSO_number", *n)) {
        Grid->followCursor();
        LoadForEdit();
    } else {
        view.last();
        Grid->followCursor();
    }
}

void T_LogForm::AddNote() {
    if (!logOpen()) return;
    LogCursor& view = contest_->logTable;
    const QsoRecord r = view.current();
    const auto answer = Platform::prompter().inputLine(
        "Add a note",
        (view.recordCount() > 0 ? qsoLabel(r) + "\n" : QString()) + "Enter note:", r.Remarks,
        QsoPosting::NoteLength);
    if (!answer || *answer == r.Remarks || view.recordCount() == 0 || editedSentNumber_) return;
    if (QsoPosting::StoreNote(*contest_, r.rowId, *answer)) syncGrid();
}

void T_LogForm::DeleteQso() {
    if (!logOpen() || editedSentNumber_) return;
    LogCursor& view = contest_->logTable;
    if (view.recordCount() == 0) return;
    const QsoRecord r = view.current();
    const qint64 rowId = r.rowId;
    if (Platform::prompter().askYesNo("Delete record?\n" + qsoLabel(r))) {
        QsoPosting::DeleteQso(*contest_, rowId);
        updateScoreLine();
        Grid->reload();
        spots_->LogChanged();
    }
    // The next call typed goes into the call field, not into the grid.
    focusCall();
}

// ---- refresh --------------------------------------------------------------------------------

void T_LogForm::refreshTables() {
    if (!logOpen()) return;
    contest_->logTable.refresh();
    contest_->tekmovanjeTable.refresh();
    contest_->searchTable.refresh();
    contest_->tekmovanjeTable.last();
    syncGrid();
    spots_->LogChanged();
}

void T_LogForm::syncGrid() {
    if (!logOpen() || Grid->upToDate()) return;
    LogCursor& view = contest_->logTable;
    // A grid that showed the band's last QSO keeps showing the last one.
    const auto* model = Grid->logModel();
    const bool atEnd = Grid->currentIndex().row() + 1 >= model->rowCount();
    if (atEnd && mode_ != Browsing && !editedSentNumber_) view.last();
    Grid->reload();
}
