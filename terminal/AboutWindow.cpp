/*
 * Builds the About dialog: a large bold product name, the version, the maker's name and address
 * stacked and centred, with an OK button below that closes the dialog.
 */
#include "terminal/AboutWindow.h"

#include "platform/Maker.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

TTervalisAboutWindow::TTervalisAboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* product = new QLabel(QStringLiteral("Varnel Tervalis"), this);
    QFont big = product->font();
    // The product name is twice the default size; a 9-point font becomes 18 points.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version 1.0.0"), this);
    auto* maker = new QLabel(MakerName(), this);
    auto* web = new QLabel(MakerAddress(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OKButton gives callers the box's OK button; clicking it emits accepted, which ends the
    // dialog through accept().
    OKButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The casts give the braced list a single element type, QWidget*, so the range-for can deduce
    // it.
    for (QWidget* w : {static_cast<QWidget*>(product), static_cast<QWidget*>(version),
                       static_cast<QWidget*>(maker), static_cast<QWidget*>(web)})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
}

} // namespace varnel
