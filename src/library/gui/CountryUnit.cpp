/*
 * Shows the country table in a read-only grid, with a find field that selects the first matching
 * prefix and a call field whose country base prefix appears beside it. The table is read again
 * each time the window is shown. Add, Edit and Delete build a changed copy of the records and pass
 * it to store, which writes the file first and only then replaces table_. Because RecordModel
 * reads table_ by reference, every replacement of table_ is followed by model_->reset().
 * editable_, set by the last load, gates every change and the enabled state of the buttons.
 */
#include "CountryUnit.h"

#include "PrefixUnit.h"
#include "platform/Platform.h"
#include "platform/Prompter.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Reading goes through Platform::dataFile with this name, and writing goes to the home folder
// under the same name.
const QString FileName = QStringLiteral("Country.dat");
}

// The records as the grid shows them, under the table's field names.
class T_CountryForm::RecordModel : public QAbstractTableModel {
  public:
    // Keeps a reference to the form's table_, so it has no rows of its own and shows whatever
    // table_ holds at the time.
    explicit RecordModel(const CountryTable& table, QObject* parent)
        : QAbstractTableModel(parent), table_(table) {}
    void reset() {
        // table_ is replaced as a whole outside the model, so an empty reset pair is enough to
        // make views reread every row.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat table: any valid parent has no children.
        return parent.isValid() ? 0 : int(table_.records().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const CountryRecord& r = table_.records()[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return r.prefix;
        case 1:
            return r.basePrefix;
        case 2:
            // The IARU flag is shown as the text "True" or "False"; column 3 and any higher column
            // show the country.
            return r.iaruApproved ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return r.country;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        static const char* const titles[] = {"Prefix", "BasePrefix", "IARU_Approved", "Country"};
        return QString(titles[section]);
    }

  private:
    const CountryTable& table_;
};

// Qt::Window keeps the form a window of its own even with a parent. The prefix editor is created
// once and reused for every add and edit.
T_CountryForm::T_CountryForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("CountryForm");
    setWindowTitle(Caption);
    Edit_Find = new QLineEdit(this);
    Edit_Find->setObjectName("Edit_Find");
    Edit_Call = new QLineEdit(this);
    Edit_Call->setObjectName("Edit_Call");
    Label_Country = new QLabel(this);
    Label_Country->setObjectName("Label_Country");
    Label_Country->setMinimumWidth(160);
    Label_File = new QLabel(this);
    Label_File->setObjectName("Label_File");
    model_ = new RecordModel(table_, this);
    Grid = new QTableView(this);
    Grid->setObjectName("Grid");
    Grid->setModel(model_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The filter catches the grid's Insert, Enter and Ctrl+Delete keys before the table view
    // handles them.
    Grid->installEventFilter(this);
    Button_Add = new QPushButton("Add", this);
    Button_Add->setObjectName("Button_Add");
    Button_Edit = new QPushButton("Edit", this);
    Button_Edit->setObjectName("Button_Edit");
    Button_Delete = new QPushButton("Delete", this);
    Button_Delete->setObjectName("Button_Delete");
    editor_ = new T_PrefixEditor(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Find prefix:", this));
    top->addWidget(Edit_Find);
    top->addWidget(new QLabel("Call:", this));
    top->addWidget(Edit_Call);
    top->addWidget(Label_Country);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Add);
    buttons->addWidget(Button_Edit);
    buttons->addWidget(Button_Delete);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Grid);
    layout->addLayout(buttons);
    layout->addWidget(Label_File);
    resize(560, 480);

    connect(Edit_Find, &QLineEdit::textChanged, this, &T_CountryForm::find);
    connect(Edit_Call, &QLineEdit::textChanged, this, &T_CountryForm::lookUp);
    connect(Button_Add, &QPushButton::clicked, this, &T_CountryForm::addPrefix);
    connect(Button_Edit, &QPushButton::clicked, this, &T_CountryForm::editPrefix);
    connect(Button_Delete, &QPushButton::clicked, this, &T_CountryForm::deletePrefix);
    // A double-click edits the row it selected, since currentRow follows the click.
    connect(Grid, &QTableView::doubleClicked, this, &T_CountryForm::editPrefix);
}

QString T_CountryForm::savePath() {
    // Always the home folder's copy, wherever the table was loaded from.
    return Platform::homeFolder() + FileName;
}

void T_CountryForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing rereads the file, so changes written by another form instance appear.
    loadTable();
}

bool T_CountryForm::loadTable() {
    const QString path = Platform::dataFile(FileName);
    QString error;
    // On failure loaded is empty and error holds the reason; editable_ follows the result.
    auto loaded = CountryTable::load(path, &error);
    editable_ = bool(loaded);
    // A failed load leaves an empty table, so the grid shows no rows and all three buttons are
    // turned off.
    table_ = loaded ? std::move(*loaded) : CountryTable();
    model_->reset();
    for (QPushButton* b : {Button_Add, Button_Edit, Button_Delete})
        b->setEnabled(editable_);
    if (!editable_) {
        Platform::prompter().showMessage(error);
        showState(error);
        return false;
    }
    showState(path);
    // The call field is looked up again because the new table may give a different country for it.
    lookUp(Edit_Call->text());
    if (!table_.isEmpty()) setCurrentRow(0);
    return true;
}

void T_CountryForm::showState(const QString& text) {
    // When editable, text is a path and is shown as a count, e.g. "312 prefixes in <path>";
    // otherwise it is the error shown as it stands.
    Label_File->setText(
        editable_ ? QString("%1 prefixes in %2").arg(table_.records().size()).arg(text) : text);
}

int T_CountryForm::currentRow() const {
    const QModelIndex i = Grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void T_CountryForm::setCurrentRow(int row) {
    // Rows out of range are ignored, including the -1 that results from deleting the only record.
    if (row < 0 || row >= model_->rowCount({})) return;
    Grid->setCurrentIndex(model_->index(row, 0));
    Grid->scrollTo(model_->index(row, 0));
}

bool T_CountryForm::store(std::vector<CountryRecord> records, int select) {
    // records arrives by value, so the caller's changed copy moves into the new table without
    // another copy.
    CountryTable changed(std::move(records));
    QString error;
    // The grid keeps showing what the file holds: a refused write changes nothing.
    if (!changed.save(savePath(), &error)) {
        Platform::prompter().showMessage(error);
        return false;
    }
    table_ = std::move(changed);
    model_->reset();
    showState(savePath());
    // The selection is set after the reset because the reset clears the view's current index.
    setCurrentRow(select);
    lookUp(Edit_Call->text());
    emit tableChanged();
    return true;
}

void T_CountryForm::addPrefix() {
    if (!editable_) return;
    // The new record goes after the current row. With no current row, currentRow gives -1, so the
    // record goes first and starts empty.
    const int at = currentRow() + 1;
    const std::vector<CountryRecord>& records = table_.records();
    // A new prefix of the current row's country, as the next prefix usually is.
    CountryRecord initial;
    if (at > 0) {
        // For example, with row 4 current, at is 5: the editor starts from row 4 with its prefix
        // cleared, and the result is inserted at 5 and selected.
        initial = records[size_t(at - 1)];
        initial.prefix.clear();
    }
    const auto typed =
        editor_->execute(T_PrefixEditor::AddCaption, initial,
                         [&](const CountryRecord& r) { return CountryRecordProblem(records, r); });
    if (!typed) return;
    std::vector<CountryRecord> changed = records;
    changed.insert(changed.begin() + at, *typed);
    store(std::move(changed), at);
}

void T_CountryForm::editPrefix() {
    const int row = currentRow();
    if (!editable_ || row < 0) return;
    const std::vector<CountryRecord>& records = table_.records();
    const auto typed = editor_->execute(
        T_PrefixEditor::EditCaption, records[size_t(row)],
        [&](const CountryRecord& r) { return CountryRecordProblem(records, r, row); });
    if (!typed) return;
    std::vector<CountryRecord> changed = records;
    changed[size_t(row)] = *typed;
    store(std::move(changed), row);
}

void T_CountryForm::deletePrefix() {
    const int row = currentRow();
    if (!editable_ || row < 0) return;
    if (!Platform::prompter().askYesNo(DeleteQuestion)) return;
    std::vector<CountryRecord> changed = table_.records();
    changed.erase(changed.begin() + row);
    // The row that takes the deleted one's place is selected. Deleting row 7 of 8 leaves 7
    // records, so row 6 is selected; deleting the last record gives -1 and nothing is selected.
    const int next = std::min(row, int(changed.size()) - 1);
    store(std::move(changed), next);
}

void T_CountryForm::find(const QString& text) {
    // Spaces are trimmed and the text is put in capitals. Empty text and a text that matches
    // nothing both leave the selection where it was.
    const QString wanted = text.trimmed().toUpper();
    if (wanted.isEmpty()) return;
    const std::vector<CountryRecord>& records = table_.records();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].prefix.startsWith(wanted)) {
            setCurrentRow(int(i));
            return;
        }
}

void T_CountryForm::lookUp(const QString& call) {
    const QString c = call.trimmed().toUpper();
    // An empty call clears the label. An empty base prefix from the table shows "No country".
    const QString base = c.isEmpty() ? QString() : table_.basePrefix(c);
    Label_Country->setText(c.isEmpty() ? QString() : base.isEmpty() ? "No country" : base);
}

bool T_CountryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Insert and Enter work from the number pad too.
        const auto mods = k->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if (k->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            addPrefix();
            // Handled keys are consumed so that the grid does not act on them too.
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            editPrefix();
            return true;
        }
        if (k->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            deletePrefix();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
