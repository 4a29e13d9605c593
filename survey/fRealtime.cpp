/*
 * Real-time panel built from a tool bar with two text buttons and two group boxes. Each box frames
 * a bold, centred depth label that starts as "---". The hide button's image index is a plain
 * integer: SetBtHideImageIndex stores it and btHideImageIndex reads it back.
 */
#include "survey/fRealtime.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfRealtime::TfRealtime(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fRealtime"));
    setWindowTitle(QStringLiteral("Realtime Data"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* bar = new QToolBar(this);
    // Each tool button shows its hint as both its text and its tooltip.
    const auto button = [&](const char* name, const char* hint) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        b->setText(QString::fromLatin1(hint));
        bar->addWidget(b);
        return b;
    };
    btHide = button("btHide", "Hide Window");
    btOpenLogFolder = button("btOpenLogFolder", "Open Log Folder");
    connect(btHide, &QToolButton::clicked, this, [this] { btHideClick(); });
    connect(btOpenLogFolder, &QToolButton::clicked, this, [this] { btOpenLogFolderClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    // Each depth label gets its own frame, added to the main layout below the bar in call order:
    // high frequency, then low.
    const auto depth = [&](const char* name, const char* caption) {
        auto* frame = new QGroupBox(QString::fromLatin1(caption), this);
        auto* label = new QLabel(QStringLiteral("---"), frame);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        // Consolas is requested by family name only; where it is absent, Qt substitutes another
        // font.
        QFont font(QStringLiteral("Consolas"));
        font.setBold(true);
        label->setFont(font);
        (new QVBoxLayout(frame))->addWidget(label);
        layout->addWidget(frame);
        return label;
    };
    lDepthHi = depth("lDepthHi", " Depth (High Freq.) ");
    lDepthLo = depth("lDepthLo", " Depth (Low Freq.) ");
}

void TfRealtime::SetBtHideImageIndex(int index) {
    hideImageIndex_ = index;
}

void TfRealtime::btHideClick() {}

void TfRealtime::btOpenLogFolderClick() {}
