/*
 * Builds the About dialog as one column: the start-up window's picture at 300 by 100, the product
 * name, the version text passed in, and an OK button.
 */
#include "AboutBoxUnit.h"

#include "app/gui/UvodUnit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

T_AboutBox::T_AboutBox(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName("T_AboutBox");
    setWindowTitle("About");
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(T_Uvod::picture(QSize(300, 100)));
    layout->addWidget(picture);
    ProductName = new QLabel("Ostrelog", this);
    QFont big = ProductName->font();
    // The name is bold and six points larger than the label's default font.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    ProductName->setFont(big);
    layout->addWidget(ProductName);
    Version = new QLabel(version, this);
    layout->addWidget(Version);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    // OK is the default button, so Enter accepts and closes the dialog.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
