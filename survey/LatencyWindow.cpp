/*
 * Builds the latency tool window and keeps its tolerance in the settings file. The map timer
 * pushes current and averaged durations in through ShowLatency. A change in the current text
 * recolours the group box by comparing it with the tolerance through LatencyColor. Every change in
 * the tolerance text is written straight back to the settings file. The constructor restores the
 * stored tolerance after the signals are connected, so the restore itself causes one write.
 */
#include "survey/LatencyWindow.h"

#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "survey/NavigationSettings.h"
#include "survey/SondaraWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {

TLatencyWindow::TLatencyWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fLatency"));
    setWindowTitle(QStringLiteral("Latency"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
    gLatency = new QGroupBox(QStringLiteral("Latency (milisecond)"), this);
    gLatency->setObjectName(QStringLiteral("gLatency"));
    gLatency->setAutoFillBackground(true);
    auto* form = new QFormLayout(gLatency);
    // Each edit is created with its starting text and added as a labelled row of the group's form;
    // only the tolerance starts with text.
    const auto edit = [&](const char* name, const char* label, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), gLatency);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    eCurrentLatency = edit("eCurrentLatency", "Current", "");
    eLatencyAveraged = edit("eLatencyAveraged", "Averaged", "");
    eLatencyTol = edit("eLatencyTol", "Tolerence", "500");
    // Both readouts are disabled, so only ShowLatency changes them.
    eCurrentLatency->setEnabled(false);
    eLatencyAveraged->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gLatency);
    layout->setSizeConstraint(QLayout::SetFixedSize); // sizes itself to its content
    // These connections come before the restore below; if they were made after it, the restored
    // tolerance would never reach eLatencyTolChange.
    connect(eLatencyTol, &QLineEdit::textChanged, this, GuardedSlot([this] { eLatencyTolChange(); }));
    connect(eCurrentLatency, &QLineEdit::textChanged, this, GuardedSlot([this] { eCurrentLatencyChange(); }));

    // FormCreate: the restored value counts as a change and is written back.
    const QString stored = QString::number(ReadLatencyTolerance(TIniFile(windows_.IniFileName())));
    // When the stored value equals the starting "500", setText would change nothing, so the
    // handler is called directly; either way the write-back happens once.
    if (eLatencyTol->text() == stored)
        eLatencyTolChange();
    else
        eLatencyTol->setText(stored);
}

void TLatencyWindow::ShowLatency(const QString& current, const QString& averaged) {
    eCurrentLatency->setText(current);
    eLatencyAveraged->setText(averaged);
}

// Opens the settings file on each call, so every keystroke is stored, including a half-typed or
// non-numeric text.
void TLatencyWindow::eLatencyTolChange() {
    TIniFile ini(windows_.IniFileName());
    WriteLatencyTolerance(ini, eLatencyTol->text());
}

void TLatencyWindow::eCurrentLatencyChange() {
    // A text that is not an integer (the tolerance being retyped) leaves the colour as it was.
    if (const auto color = LatencyColor(eCurrentLatency->text(), eLatencyTol->text())) {
        // Only the Window role is changed; gLatency has autoFillBackground set, so this role
        // paints the group's background.
        QPalette palette = gLatency->palette();
        palette.setColor(QPalette::Window, ToQColor(*color));
        gLatency->setPalette(palette);
    }
}

} // namespace varnel
