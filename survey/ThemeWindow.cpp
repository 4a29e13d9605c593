/*
 * Theme picker dialog. FormShow fills the list from StyleNames and selects the active style with
 * signals blocked, so only a user's row change previews a style through ApplyWithBackground. That
 * helper applies the style, repaints the canvas in the new palette's window colour and refreshes
 * the real-time display. Save && Exit writes the selected name to the settings file for start-up.
 * Cancel re-applies OpenedStyleName, the style active when the window was last shown by the
 * program.
 */
#include "survey/ThemeWindow.h"

#include "canvas/VarnelCanvas.h"
#include "platform/Application.h"
#include "platform/ColorQt.h"
#include "platform/IniFile.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveySession.h"
#include "survey/ThemeStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace varnel {

TThemeWindow::TThemeWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fTheme"));
    setWindowTitle(QStringLiteral("Theme Selection"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Select Theme"), this);
    auto* groupLayout = new QVBoxLayout(group);
    lInfo = new QLabel(QStringLiteral("Available themes: 0. Select to preview."), group);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lbThemeList = new QListWidget(group);
    lbThemeList->setObjectName(QStringLiteral("lbThemeList"));
    groupLayout->addWidget(lInfo);
    groupLayout->addWidget(lbThemeList);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    bSaveExit = new QPushButton(QStringLiteral("Save && Exit"), this);
    bSaveExit->setObjectName(QStringLiteral("bSaveExit"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addStretch();
    buttons->addWidget(bSaveExit);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    // The user's choice only: FormShow selects with the list's signals blocked.
    connect(lbThemeList, &QListWidget::currentRowChanged, this, GuardedSlot([this] { lbThemeListClick(); }));
    connect(bSaveExit, &QPushButton::clicked, this, GuardedSlot([this] { bSaveExitClick(); }));
    connect(bCancel, &QPushButton::clicked, this, GuardedSlot([this] { bCancelClick(); }));
}

void TThemeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show made by the program refills the list and records the opened style.
    if (event->spontaneous()) return;
    Guarded([this] { FormShow(); });
}

void TThemeWindow::FormShow() {
    OpenedStyleName = ActiveStyleName();
    // Without the blocker, clear, addItems and setCurrentRow would each emit currentRowChanged and
    // apply a style while the list is merely being filled.
    const QSignalBlocker blocker(lbThemeList);
    lbThemeList->clear();
    const QStringList names = StyleNames();
    lbThemeList->addItems(names);
    lInfo->setText(QStringLiteral("Available themes: %1. Select to preview.").arg(names.size()));
    const int index = names.indexOf(OpenedStyleName);
    // Selects row 0 when the active style is not listed, and nothing (-1) when there are no
    // styles. For example, names {A, B} with C active selects A without applying it.
    lbThemeList->setCurrentRow(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
}

void TThemeWindow::ApplyWithBackground(const QString& name) {
    try {
        ApplyStyleOrReport(name, windows_.Dialogs());
        TVarnelCanvas* canvas = windows_.Canvas();
        if (canvas) {
            // The colour is read after ApplyStyleOrReport, so the canvas takes the window colour
            // of the palette as it stands after the apply.
            canvas->SetBackColor(FromQColor(QApplication::palette().color(QPalette::Window)));
            canvas->Update();
        }
        windows_.ShowRealtimeState(windows_.Session().Realtime());
    } catch (...) {
        // The window stays usable.
    }
}

void TThemeWindow::lbThemeListClick() {
    const QListWidgetItem* item = lbThemeList->currentItem();
    if (item) ApplyWithBackground(item->text());
}

void TThemeWindow::bSaveExitClick() {
    const QListWidgetItem* item = lbThemeList->currentItem();
    // With no selected row nothing is written, but the window still closes.
    if (item)
        TIniFile(windows_.IniFileName())
            .WriteString(QStringLiteral("APPLICATION"), QStringLiteral("ThemeStyle"), item->text());
    close();
}

void TThemeWindow::bCancelClick() {
    // Restores the style recorded by the last programmatic show, whether or not the user previewed
    // anything.
    ApplyWithBackground(OpenedStyleName);
    close();
}

} // namespace varnel
