#include "survey/OffsetsWindow.h"

#include "platform/Application.h"
#include "platform/ConvertError.h"
#include "platform/DateTimeText.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/WindowFit.h"
#include "survey/DayFolderBox.h"
#include "survey/FormPlacement.h"
#include "survey/MessageWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SvpWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel {

namespace {

// The sketch beside the values: the antenna on its pole, the water line (T/H) and the transducer, with
// the dimensions C (antenna to water), A (water to transducer) and B (antenna to transducer).
QPixmap PoleSketch() {
    QPixmap picture(100, 129);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const int poleX = 40, antennaY = 12, waterY = 62, transducerY = 114;
    // water
    p.setPen(QPen(QColor(0, 90, 200), 1.5));
    QPainterPath wave;
    wave.moveTo(2, waterY);
    for (int x = 2; x < 98; x += 8)
        wave.quadTo(x + 2, waterY - 3, x + 4, waterY), wave.quadTo(x + 6, waterY + 3, x + 8, waterY);
    p.drawPath(wave);
    // pole, antenna, transducer
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(poleX, antennaY, poleX, transducerY);
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QPoint(poleX, antennaY - 4), 8, 4);
    p.drawRect(poleX - 5, transducerY, 10, 6);
    // dimensions
    p.setPen(QPen(Qt::darkRed, 1));
    const auto dimension = [&](int x, int y1, int y2, const QString& name) {
        p.drawLine(x, y1, x, y2);
        p.drawLine(x - 3, y1, x + 3, y1);
        p.drawLine(x - 3, y2, x + 3, y2);
        p.drawText(QRect(x + 3, (y1 + y2) / 2 - 7, 14, 14), Qt::AlignCenter, name);
    };
    dimension(58, antennaY, waterY, QStringLiteral("C"));
    dimension(58, waterY, transducerY, QStringLiteral("A"));
    dimension(80, antennaY, transducerY, QStringLiteral("B"));
    p.setPen(QColor(0, 90, 200));
    p.drawText(QRect(2, waterY + 2, 30, 14), Qt::AlignLeft, QStringLiteral("T/H"));
    return picture;
}

} // namespace

bool TurkishTexts(const TSondaraWindows& windows) {
    return windows.TurkishChosen();
}

TOffsetsWindow::TOffsetsWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("Offsets"));
    setWindowTitle(QStringLiteral("Offsets Essential for Post Processing / Recovery"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(489, 185);

    pSketch = new QWidget(this);
    pSketch->setObjectName(QStringLiteral("pSketch"));
    Image1 = new QLabel(pSketch);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(PoleSketch());
    (new QVBoxLayout(pSketch))->addWidget(Image1);

    auto* values = new QWidget(this);
    auto* grid = new QGridLayout(values);
    grid->setVerticalSpacing(2);
    const auto edit = [&](QLineEdit*& e, const char* name, const char* label, const char* unit, int row,
                          int column) {
        e = new QLineEdit(values);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(QString::fromLatin1(label), values), row, column);
        grid->addWidget(e, row, column + 1);
        if (*unit) grid->addWidget(new QLabel(QString::fromLatin1(unit), values), row, column + 2);
    };
    edit(OffsetA, "OffsetA", "A", "m", 0, 0);
    edit(OffsetB, "OffsetB", "B", "m", 1, 0);
    edit(OffsetC, "OffsetC", "C", "m", 2, 0);
    edit(SV, "SV", "SV", "m/s", 3, 0);
    edit(TideHt, "TideHt", "Tide Ht", "m", 4, 0);
    // Room for the longest usual values (offsets in metres to the millimetre, the sound velocity in
    // m/s to two decimals), so a value typed in shows whole.
    for (QLineEdit* e : {OffsetA, OffsetB, OffsetC, TideHt})
        ReserveTextWidth(e, QStringLiteral("-00.000"));
    ReserveTextWidth(SV, QStringLiteral("0000.00"));
    edit(Location, "Location", "Location", "", 0, 3);
    edit(SurveyBoat, "SurveyBoat", "Vessel", "", 1, 3);
    edit(Surveyor, "Surveyor", "Surveyor", "", 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Date and Time (UTC)"), values), 3, 3);
    time = new QLabel(QStringLiteral("Time"), values);
    time->setObjectName(QStringLiteral("time"));
    grid->addWidget(time, 3, 4);
    ReserveTextWidth(time, QStringLiteral("0000-00-00 000000000")); // the clock's text

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    bSVP = button("bSVP", "Sound Velocity Profile");
    BitBtn1 = button("BitBtn1", "Realtime");
    bNTRIPShow = button("bNTRIPShow", "NTRIP Client");
    BitBtn3 = button("BitBtn3", "Cancel");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bSVP, bNTRIPShow, BitBtn1, BitBtn3})
        buttons->addWidget(b);

    auto* right = new QVBoxLayout;
    right->addWidget(values);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pSketch, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot([this] { ApplyAndStartClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot([this] { CloseClick(); }));
    connect(bSVP, &QPushButton::clicked, this, GuardedSlot([this] { bSVPClick(); }));
    connect(bNTRIPShow, &QPushButton::clicked, this, GuardedSlot([this] { bNTRIPShowClick(); }));
    for (QLineEdit* e : {OffsetA, OffsetB, OffsetC, SV, TideHt})
        e->installEventFilter(this);
    // The live survey's copy follows every change of the numbers it uses.
    for (QLineEdit* e : {OffsetA, OffsetC, SV, TideHt})
        connect(e, &QLineEdit::textChanged, this, GuardedSlot([this] { WriteSettings(); }));
    WriteSettings();
    // Offsets typed and applied without the start button are stored once a survey starts with them.
    connect(&windows_.Session(), &TSurveySession::RealtimeStarted, this,
            GuardedSlot([this] { StoreOffsetsOrTell(); }));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, GuardedSlot([this] { ClockTimer(); }));
    Timer1->start();
}

TOffsetsWindow::~TOffsetsWindow() {
    windows_.Session().Settings.Offsets.reset();
}

void TOffsetsWindow::WriteSettings() {
    windows_.Session().Settings.Offsets =
        TOffsetSettings{FloatSetting(OffsetA->text()), FloatSetting(OffsetC->text()),
                        FloatSetting(SV->text()), FloatSetting(TideHt->text()), !isHidden()};
}

void TOffsetsWindow::setVisible(bool visible) {
    QDialog::setVisible(visible);
    WriteSettings();
}

bool TOffsetsWindow::StoreOffsets() {
    TIniFile ini(windows_.IniFileName());
    return WriteOffsetsSettings(ini, Texts(), time->text());
}

void TOffsetsWindow::StoreOffsetsOrTell() {
    if (!StoreOffsets() && windows_.FMsg)
        windows_.FMsg->ShowLine(QStringLiteral("The offsets could not be stored in ") +
                                windows_.IniFileName());
}

TOffsetTexts TOffsetsWindow::Texts() const {
    return {OffsetA->text(), OffsetB->text(),  OffsetC->text(),    SV->text(),
            TideHt->text(),  Location->text(), SurveyBoat->text(), Surveyor->text()};
}

QLineEdit* TOffsetsWindow::Edit(TOffsetEdit edit) const {
    using E = TOffsetEdit;
    switch (edit) {
    case E::OffsetA:
        return OffsetA;
    case E::OffsetB:
        return OffsetB;
    case E::OffsetC:
        return OffsetC;
    case E::SV:
        return SV;
    case E::TideHt:
        return TideHt;
    case E::Location:
        return Location;
    case E::SurveyBoat:
        return SurveyBoat;
    case E::Surveyor:
        return Surveyor;
    }
    return OffsetA;
}

QString TOffsetsWindow::Text(TOffsetEdit edit) const {
    return Edit(edit)->text();
}

void TOffsetsWindow::ShowSoundVelocitySource(bool profile, const QString& caption) {
    SV->setEnabled(!profile);
    bSVP->setText(caption);
}

void TOffsetsWindow::ClockTimer() {
    time->setText(QString::fromStdString(DateTimeToStr(windows_.Now())));
}

void TOffsetsWindow::ApplyAndStartClick() {
    const bool turkish = TurkishTexts(windows_);
    // The automatic save, on every press.
    windows_.SaveDrawing();
    // A colon in the clock means the computer's own time format: a warning only.
    if (time->text().contains(QLatin1Char(':')))
        windows_.Dialogs().ShowMessage(this, OffsetsTimeFormatMessage(turkish));
    // The day folders (a folder that cannot be made has shown its box; the start goes on).
    CreateDayFolders(windows_.Now().date(), windows_.Environment.surveyRoot, windows_.Dialogs());
    // The checks; the strict conversion's error ends the press in the error box.
    const TOffsetTexts texts = Texts();
    const TOffsetsCheck check = CheckOffsets(texts, turkish);
    if (!check.Passed) {
        windows_.Dialogs().ShowMessage(this, check.Message);
        Edit(check.Focus)->setFocus();
        return;
    }
    // The log record; a log that cannot be written does not stop the start.
    const bool useSvp = windows_.fSVP && windows_.fSVP->UseProfile();
    const QString log = OffsetsLogPath(windows_.Paths(), windows_.Now().date());
    const TAppendResult logged =
        AppendOffsetsLog(log, OffsetsLogRecord(texts, time->text(), useSvp, turkish));
    if (!logged && windows_.FMsg)
        windows_.FMsg->ShowLine(QStringLiteral("The offsets log could not be written: ") + log +
                                QStringLiteral(" (") + logged.Reason + QLatin1Char(')'));
    // The settings.
    StoreOffsetsOrTell();
    // Real-time mode through the session, unless it runs already; an error in the start does not keep
    // the window open.
    Guarded([this] {
        TSurveySession& session = windows_.Session();
        if (!session.Realtime()) session.StartRealtime();
    });
    // 13.
    SaveFormPlacement(*this, windows_.IniFileName());
    close();
}

void TOffsetsWindow::FormShow() {
    try {
        const TOffsetTexts shown =
            OffsetsToShow(ReadOffsetsSettings(TIniFile(windows_.IniFileName())), Texts());
        OffsetA->setText(shown.OffsetA);
        OffsetB->setText(shown.OffsetB);
        OffsetC->setText(shown.OffsetC);
        TideHt->setText(shown.TideHt);
        SV->setText(shown.SV);
        Surveyor->setText(shown.Surveyor);
        SurveyBoat->setText(shown.SurveyBoat);
        Location->setText(shown.Location);
    } catch (...) {
        // A settings file that cannot be read leaves the edits as they are.
    }
    RestoreFormPlacement(*this, 0, windows_.IniFileName(), windows_.FirstStartPlace(*this));
}

void TOffsetsWindow::FormDblClick() {
    setFixedHeight(410);
}

void TOffsetsWindow::CloseClick() {
    SaveFormPlacement(*this, windows_.IniFileName());
    close();
}

void TOffsetsWindow::FormCloseQuery() {
    // The close always goes ahead; nothing is stored.
}

void TOffsetsWindow::bSVPClick() {
    if (windows_.fSVP) windows_.fSVP->show();
}

void TOffsetsWindow::bNTRIPShowClick() {
    windows_.NTRIPSettings().exec();
}

void TOffsetsWindow::OffsetAExit() {
    NumericExit(OffsetA);
}
void TOffsetsWindow::OffsetBExit() {
    NumericExit(OffsetB);
}
void TOffsetsWindow::OffsetCExit() {
    NumericExit(OffsetC);
}
void TOffsetsWindow::SVExit() {
    NumericExit(SV);
}
void TOffsetsWindow::TideHtExit() {
    NumericExit(TideHt);
}

void TOffsetsWindow::NumericExit(QLineEdit* edit) {
    try {
        StrToFloat(edit->text());
    } catch (const EConvertError& error) {
        windows_.Dialogs().ShowMessage(this, QString::fromStdString(error.what()));
        edit->setFocus();
    }
}

void TOffsetsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored by the window manager keeps the values typed in it.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TOffsetsWindow::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormCloseQuery(); });
    QDialog::closeEvent(event);
}

void TOffsetsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn3->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOffsetsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    QDialog::mouseDoubleClickEvent(event);
    Guarded([this] { FormDblClick(); });
}

bool TOffsetsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window (Tab, Backtab, a click) runs the exit check;
        // a focus lost to another window does not. The check runs queued, outside the focus change.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::MouseFocusReason)) {
            QPointer<QLineEdit> guard(edit);
            QTimer::singleShot(0, this, [this, guard] {
                if (!guard || !isVisible()) return; // closed by the click that took the focus
                Guarded([this, guard] {
                    if (guard == OffsetA)
                        OffsetAExit();
                    else if (guard == OffsetB)
                        OffsetBExit();
                    else if (guard == OffsetC)
                        OffsetCExit();
                    else if (guard == SV)
                        SVExit();
                    else if (guard == TideHt)
                        TideHtExit();
                });
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace varnel
