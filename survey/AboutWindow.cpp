/*
 * Builds a fixed-size about dialog. Two boxed panels of centred labels are stacked vertically,
 * followed by a default OK button that accepts the dialog. A local helper creates each panel's
 * labels and writes them through the addresses of the public label members, so those members are
 * set only after the constructor has run. The product label's font is then enlarged and made bold.
 */
#include "survey/AboutWindow.h"

#include "platform/Maker.h"
#include "platform/WindowFit.h"
#include "survey/SondaraWindows.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varnel {

TSondaraAboutWindow::TSondaraAboutWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    PaintBackground(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    // Walks both lists in step, pairing each label with the text at the same position; the text
    // iterator is not checked, so each call must pass at least as many texts as labels.
    const auto panel = [&](std::initializer_list<QLabel**> labels, std::initializer_list<QString> texts) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        auto* inner = new QVBoxLayout(frame);
        auto text = texts.begin();
        for (QLabel** label : labels) {
            *label = new QLabel(*text++, frame);
            (*label)->setAlignment(Qt::AlignCenter);
            inner->addWidget(*label);
        }
        layout->addWidget(frame);
    };
    panel({&lProduct, &lVersion}, {QStringLiteral("Varnel Sondara"), QStringLiteral("Version 1.0.0")});
    panel({&lMaker, &lAddress}, {MakerName(), MakerAddress()});
    // lProduct exists only after the first panel call, so the font change must follow it.
    QFont big = lProduct->font();
    // Doubles the inherited size, e.g. 9 points become 18.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lProduct->setFont(big);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Fixes the dialog at the layout's size hint, so it grows with the enlarged title and cannot
    // be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace varnel
