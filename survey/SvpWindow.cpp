/*
 * A cast file goes through four plain-text memos here, and the switch and the stage 4 memo are
 * kept copied into the live session. Loading fills the first memo; each arrow button clears the
 * memos after its stage and refills the next one from the one before; the Graph button lets the
 * graph editor rewrite stage 3. At creation the memos come from the files beside the settings file
 * or from the day folder, and Save & Close writes them back to both places. The scan parameters
 * and the switch go to the settings file's [SVP] section on every close. The session's profile
 * settings are rewritten when the constructor ends and on each change of the switch or of the
 * stage 4 memo; the destructor resets them.
 */
#include "survey/SvpWindow.h"

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "survey/FormPlacement.h"
#include "survey/OffsetsWindow.h"
#include "survey/SondaraWindows.h"
#include "survey/SoundVelocityStages.h"
#include "survey/SurveyFiles.h"
#include "survey/SurveySession.h"
#include "survey/SvpGraphWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace varnel {

namespace {

// The settings-file section that FormCreate reads and FormCloseQuery writes.
const QString kSection = QStringLiteral("SVP");

// Only blanks and control characters (or nothing).
bool BlankText(const QString& text) {
    // Compares each code point with the space, 0x20: a digit or letter makes the text non-blank,
    // while spaces, tabs and newlines do not, so "\n \t" counts as blank.
    for (QChar c : text)
        if (c.unicode() > ' ') return false;
    return true;
}

} // namespace

TSvpWindow::TSvpWindow(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fSVP"));
    setWindowTitle(QStringLiteral("Sound Velocity"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(703, 369);

    BitBtn1 = new QPushButton(QStringLiteral("SVP"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bGraph = new QPushButton(QStringLiteral("Graph"), this);
    bGraph->setObjectName(QStringLiteral("bGraph"));

    gParameters = new QGroupBox(this);
    gParameters->setObjectName(QStringLiteral("gParameters"));
    auto* form = new QFormLayout(gParameters);
    // The built-in default only stands until FormCreate replaces it with a stored value, if the
    // settings file has one.
    eSearchString = new QLineEdit(QString::fromLatin1(kDefaultSvpSearchString), gParameters);
    eSearchString->setObjectName(QStringLiteral("eSearchString"));
    eMaxDepth = new QLineEdit(QString::fromLatin1(kDefaultSvpMaxDepth), gParameters);
    eMaxDepth->setObjectName(QStringLiteral("eMaxDepth"));
    form->addRow(QStringLiteral("Format Identifier for SV && P"), eSearchString);
    form->addRow(QStringLiteral("Max Depth"), eMaxDepth);
    rSVFirst = new QRadioButton(QStringLiteral("SV first"), gParameters);
    rSVFirst->setObjectName(QStringLiteral("rSVFirst"));
    rDFirst = new QRadioButton(QStringLiteral("Depth first"), gParameters);
    rDFirst->setObjectName(QStringLiteral("rDFirst"));
    auto* order = new QButtonGroup(gParameters);
    order->addButton(rSVFirst);
    order->addButton(rDFirst);
    // Set before the settings are read. In an exclusive button group the checked button cannot be
    // unchecked by setChecked(false), so one order is always checked.
    rSVFirst->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rSVFirst);
    radios->addWidget(rDFirst);
    form->addRow(radios);

    mDefault = new QMenu(this);
    mDefault->setObjectName(QStringLiteral("mDefault"));
    Defaults1 = mDefault->addAction(QStringLiteral("Defaults"));
    Defaults1->setObjectName(QStringLiteral("Defaults1"));
    AutoDedetct1 = mDefault->addAction(QStringLiteral("Auto Dedetct"));
    AutoDedetct1->setObjectName(QStringLiteral("AutoDedetct1"));
    // Right-clicking any of these widgets pops up mDefault at the click point, mapped from widget
    // coordinates to screen coordinates.
    for (QWidget* w :
         std::initializer_list<QWidget*>{gParameters, eSearchString, eMaxDepth, rSVFirst, rDFirst}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { mDefault->popup(w->mapToGlobal(at)); });
    }

    auto* grid = new QGridLayout;
    // Each memo sits in its own captioned box in grid row 0. Row 1 holds the arrows under columns
    // 0 to 2, so each arrow sits under the memo its stage reads from.
    const auto memo = [&](const char* name, const char* caption, int column) {
        auto* box = new QGroupBox(QString::fromLatin1(caption), this);
        auto* m = new QPlainTextEdit(box);
        m->setObjectName(QString::fromLatin1(name));
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        (new QVBoxLayout(box))->addWidget(m);
        grid->addWidget(box, 0, column);
        return m;
    };
    mRawSVData = memo("mRawSVData", "Source SVP Data", 0);
    mRawSVExtracted = memo("mRawSVExtracted", "Raw SV values", 1);
    mSortedAveragedSV = memo("mSortedAveragedSV", "Averaged SV Values", 2);
    mSVPColumn = memo("mSVPColumn", "SV Column", 3);
    const auto arrow = [&](const char* name, int column) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(Qt::RightArrow);
        b->setAutoRaise(true);
        grid->addWidget(b, 1, column, Qt::AlignCenter);
        return b;
    };
    bRawToSVV = arrow("bRawToSVV", 0);
    bSVVtoAveragedSV = arrow("bSVVtoAveragedSV", 1);
    bAveragedSVtoSVP = arrow("bAveragedSVtoSVP", 2);

    cUseSVP = new QCheckBox(QStringLiteral("Use Sound Velocity Profile"), this);
    cUseSVP->setObjectName(QStringLiteral("cUseSVP"));
    bSaveClose = new QPushButton(QStringLiteral("Save && Close"), this);
    bSaveClose->setObjectName(QStringLiteral("bSaveClose"));
    // Stays disabled until bAveragedSVtoSVPClick gets a column with the Done status.
    bSaveClose->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(BitBtn1);
    top->addWidget(bGraph);
    top->addWidget(gParameters, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cUseSVP);
    bottom->addStretch(1);
    bottom->addWidget(bSaveClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);

    // Calls each member handler through GuardedSlot, just as the form events below call theirs
    // through Guarded.
    const auto bind = [this](auto* sender, auto signal, void (TSvpWindow::*handler)()) {
        connect(sender, signal, this, GuardedSlot([this, handler] { (this->*handler)(); }));
    };
    bind(BitBtn1, &QPushButton::clicked, &TSvpWindow::OpenRawDataClick);
    bind(bGraph, &QPushButton::clicked, &TSvpWindow::bGraphClick);
    bind(bRawToSVV, &QToolButton::clicked, &TSvpWindow::bRawToSVVClick);
    bind(bSVVtoAveragedSV, &QToolButton::clicked, &TSvpWindow::bSVVtoAveragedSVClick);
    bind(bAveragedSVtoSVP, &QToolButton::clicked, &TSvpWindow::bAveragedSVtoSVPClick);
    bind(bSaveClose, &QPushButton::clicked, &TSvpWindow::SaveAndCloseClick);
    bind(cUseSVP, &QCheckBox::toggled, &TSvpWindow::cUseSVPClick); // also when code changes it
    bind(Defaults1, &QAction::triggered, &TSvpWindow::Defaults1Click);
    bind(AutoDedetct1, &QAction::triggered, &TSvpWindow::AutoDedetct1Click);
    // Lets eventFilter see double clicks on the search string.
    eSearchString->installEventFilter(this);

    // Runs before the two settings connections below, so its setPlainText and setChecked calls do
    // not each write settings. A setChecked(true) here still runs cUseSVPClick through the toggled
    // binding above.
    Guarded([this] { FormCreate(); });
    // The live survey reads the profile as the window holds it.
    connect(cUseSVP, &QCheckBox::toggled, this, [this] { WriteSettings(); });
    connect(mSVPColumn, &QPlainTextEdit::textChanged, this, [this] { WriteSettings(); });
    // One write with the loaded state, so the session holds the switch and column even if the user
    // changes nothing.
    WriteSettings();
}

TSvpWindow::~TSvpWindow() {
    // Without the window, the session keeps no profile settings.
    windows_.Session().Settings.Svp.reset();
}

void TSvpWindow::WriteSettings() {
    // Rebuilt whole each time from the checkbox and the trimmed column.
    windows_.Session().Settings.Svp = TSvpSettings{UseProfile(), ProfileColumn()};
}

QString TSvpWindow::MemoFolder() const {
    return QFileInfo(windows_.IniFileName()).absolutePath();
}

QStringList TSvpWindow::MemoLines(const QPlainTextEdit& memo) {
    const QString text = memo.toPlainText();
    // Splitting an empty text would give one empty string, so empty text is treated as no lines.
    // "a\n" splits into "a" and "".
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool TSvpWindow::UseProfile() const {
    return cUseSVP->isChecked();
}

QStringList TSvpWindow::ProfileColumn() const {
    QStringList lines = MemoLines(*mSVPColumn);
    // Example: "1500\n1501\n" splits into three parts and is trimmed to two. A memo holding only
    // "\n" gives two empty parts, trimmed to one empty line.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString TSvpWindow::StageName(int stage) const {
    return Memo(stage)->objectName();
}

QString TSvpWindow::StageText(int stage) const {
    return Memo(stage)->toPlainText();
}

QPlainTextEdit* TSvpWindow::Memo(int stage) const {
    QPlainTextEdit* const memos[] = {mRawSVData, mRawSVExtracted, mSortedAveragedSV, mSVPColumn};
    // Stages 1 to 4 map to array slots 0 to 3; every caller here passes a stage in that range.
    return memos[stage - 1];
}

bool TSvpWindow::Turkish() const {
    return TurkishTexts(windows_);
}

void TSvpWindow::Message(const QString& text) {
    windows_.Dialogs().ShowMessage(this, text);
}

void TSvpWindow::FormCreate() {
    // Each memo: the file beside the executable, then today's day-folder file instead.
    for (int stage = 1; stage <= 4; ++stage) {
        try {
            const QString name = QString::fromLatin1(kSvpMemoNames[size_t(stage - 1)]);
            // A memo is replaced only when LoadSvpMemo returns lines. Those are joined with '\n',
            // the same separator MemoLines splits on.
            if (auto lines = LoadSvpMemo(MemoFolder(), windows_.Paths(), name, windows_.Now().date()))
                Memo(stage)->setPlainText(lines->join(QLatin1Char('\n')));
        } catch (...) {
            // A memo that cannot be loaded is passed over.
        }
    }
    // The parameters.
    const TIniFile ini(windows_.IniFileName());
    // The field's current text is the fallback when the key is missing.
    eSearchString->setText(ini.ReadString(kSection, QStringLiteral("eSearchString"), eSearchString->text()));
    eMaxDepth->setText(ini.ReadString(kSection, QStringLiteral("eMaxDepth"), eMaxDepth->text()));
    // The svFirst=false, dFirst=true case checks rDFirst, and the group unchecks rSVFirst. When
    // both are false, rSVFirst stays checked, because the exclusive group ignores unchecking it.
    const bool svFirst = ini.ReadBool(kSection, QStringLiteral("rSVFirst"), true);
    const bool dFirst = ini.ReadBool(kSection, QStringLiteral("rDFirst"), false);
    rSVFirst->setChecked(svFirst);
    if (dFirst) rDFirst->setChecked(true);
    // The switch, only together with a column.
    if (ini.ReadBool(kSection, QStringLiteral("cUseSVP"), false) && !BlankText(mSVPColumn->toPlainText()))
        cUseSVP->setChecked(true);
    else
        cUseSVP->setChecked(false);
    // A column loaded from file does not count as a finished stage 4; the third arrow must be
    // pressed again.
    bSaveClose->setEnabled(false);
}

void TSvpWindow::FormShow() {
    RestoreFormPlacement(*this, 0, windows_.IniFileName(), windows_.FirstStartPlace(*this));
}

// Runs on every close, including the close() at the end of SaveAndCloseClick.
void TSvpWindow::FormCloseQuery() {
    TIniFile ini(windows_.IniFileName());
    ini.WriteBool(kSection, QStringLiteral("cUseSVP"), cUseSVP->isChecked());
    ini.WriteString(kSection, QStringLiteral("eSearchString"), eSearchString->text());
    ini.WriteString(kSection, QStringLiteral("eMaxDepth"), eMaxDepth->text());
    ini.WriteBool(kSection, QStringLiteral("rSVFirst"), rSVFirst->isChecked());
    ini.WriteBool(kSection, QStringLiteral("rDFirst"), rDFirst->isChecked());
}

void TSvpWindow::OpenRawDataClick() {
    const QString file =
        windows_.Dialogs().OpenFileName(this, QStringLiteral("Open"), QString(),
                                        QtFileFilter(QStringLiteral("Sound Velocity File [*.*]|*.*")));
    if (file.isEmpty()) return;
    // All four memos are cleared before the open is tried, so a file that cannot be read leaves
    // them empty.
    for (int stage = 1; stage <= 4; ++stage)
        Memo(stage)->clear();
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        Message(QStringLiteral("The file could not be read: ") + file);
        return;
    }
    mRawSVData->setPlainText(SvpCastText(source.readAll()));
}

void TSvpWindow::bRawToSVVClick() {
    // Stages 3 and 4 are derived from stage 2, so they are cleared along with it.
    for (int stage = 2; stage <= 4; ++stage)
        Memo(stage)->clear();
    const TSvpLines source = SvpLinesFromText(mRawSVData->toPlainText());
    // ExtractSoundVelocities gets this callback with a velocity and a line number; it returns true
    // only when the user presses OK in the warning.
    const auto ask = [this](double velocity, int lineNumber) {
        return windows_.Dialogs().MessageDlg(this, SvpRangeWarning(velocity, lineNumber, Turkish()),
                                             TMsgDlgType::mtWarning, mbOKCancel) == mrOk;
    };
    const TSvpExtraction extraction =
        ExtractSoundVelocities(source, StringToAnsiStd(eSearchString->text()), rSVFirst->isChecked(), ask);
    // A non-empty FormatError refuses the extraction and leaves stages 2 to 4 empty.
    if (!extraction.FormatError.empty()) {
        Message(SvpFormatRefused(extraction.FormatError));
        return;
    }
    mRawSVExtracted->setPlainText(SvpTextFromLines(extraction.Lines));
}

void TSvpWindow::bSVVtoAveragedSVClick() {
    mSortedAveragedSV->clear();
    mSVPColumn->clear();
    // Read from the field at each press, so an edit to Max Depth takes effect on the next run.
    const int maxDepth = SvpMaxDepth(eMaxDepth->text());
    const TSvpLines binned = BinSoundVelocities(SvpLinesFromText(mRawSVExtracted->toPlainText()), maxDepth);
    mSortedAveragedSV->setPlainText(SvpTextFromLines(binned));
}

void TSvpWindow::bAveragedSVtoSVPClick() {
    mSVPColumn->clear();
    const int maxDepth = SvpMaxDepth(eMaxDepth->text());
    const TSvpColumn column =
        SoundVelocityColumn(SvpLinesFromText(mSortedAveragedSV->toPlainText()), maxDepth);
    mSVPColumn->setPlainText(SvpTextFromLines(column.Lines));
    // The column lines are shown whatever the status. Only Done enables Save & Close; the other
    // two statuses show their message and fall through to disabling it.
    switch (column.Status) {
    case TSvpColumn::Done:
        bSaveClose->setEnabled(true);
        return;
    case TSvpColumn::BlankTop:
        Message(SvpMessageText(TSvpMessage::BlankTop, Turkish()));
        break;
    case TSvpColumn::OutOfRange:
        Message(SvpOutOfRangeMessage(column.Depth, Turkish()));
        break;
    }
    bSaveClose->setEnabled(false);
}

void TSvpWindow::bGraphClick() {
    if (mSortedAveragedSV->toPlainText().isEmpty()) {
        Message(SvpMessageText(TSvpMessage::NoGraphData, false));
        return;
    }
    // Created on the first press and kept in windows_ for later presses.
    if (!windows_.fSVPGraph) windows_.fSVPGraph = std::make_unique<TSvpGraphWindow>(windows_);
    TSvpGraphWindow& graph = *windows_.fSVPGraph;
    graph.LoadFromStrings(MemoLines(*mSortedAveragedSV));
    // If the editor is cancelled or left unchanged, the memos stay as they are.
    if (graph.exec() != QDialog::Accepted || !graph.Modified()) return;
    QStringList lines;
    graph.SaveToStrings(lines);
    mSortedAveragedSV->setPlainText(lines.join(QLatin1Char('\n')));
    // Stage 4 came from the old stage 3 text, so it is cleared and Save & Close must wait for a
    // new run of the third arrow.
    mSVPColumn->clear();
    bSaveClose->setEnabled(false);
    Message(SvpMessageText(TSvpMessage::GraphUpdated, false));
}

void TSvpWindow::cUseSVPClick() {
    // May be null; the offsets window is updated only when it exists.
    TOffsetsWindow* offsets = windows_.Offsets.get();
    if (cUseSVP->isChecked()) {
        // Turning the switch on is refused while the column is blank.
        if (BlankText(mSVPColumn->toPlainText())) {
            cUseSVP->setChecked(false); // runs this handler for the off state first
            Message(SvpMessageText(TSvpMessage::EmptyColumn, Turkish()));
            return;
        }
        if (offsets)
            offsets->ShowSoundVelocitySource(true, SvpMessageText(TSvpMessage::ProfileUsed, Turkish()));
    } else if (offsets) {
        offsets->ShowSoundVelocitySource(false, SvpMessageText(TSvpMessage::SingleSvUsed, Turkish()));
    }
}

void TSvpWindow::SaveAndCloseClick() {
    // The automatic save.
    windows_.SaveDrawing();
    // Both copies of each memo, switch on or off; a failed write stops the press.
    const SessionPaths& paths = windows_.Paths();
    // Day-folder copies are written first, then the copies beside the settings file. A throw on
    // any file leaves the later files unwritten and the window open.
    for (const bool dayFolder : {true, false}) {
        for (int stage = 1; stage <= 4; ++stage) {
            const QString name = QString::fromLatin1(kSvpMemoNames[size_t(stage - 1)]);
            const QString file = dayFolder ? SvpMemoFileName(paths, name, windows_.Now().date())
                                           : SvpMemoFileBeside(MemoFolder(), name);
            if (!SaveLinesToFile(file, MemoLines(*Memo(stage))))
                throw std::runtime_error("Cannot create file \"" + file.toStdString() + "\"");
        }
    }
    // The close writes [SVP].
    close();
}

// A double click restores the built-in search string, the same one Defaults1Click sets.
void TSvpWindow::eSearchStringDblClick() {
    eSearchString->setText(QString::fromLatin1(kDefaultSvpSearchString));
}

void TSvpWindow::Defaults1Click() {
    eSearchString->setText(QString::fromLatin1(kDefaultSvpSearchString));
    eMaxDepth->setText(QString::fromLatin1(kDefaultSvpMaxDepth));
    // The exclusive group unchecks rDFirst.
    rSVFirst->setChecked(true);
}

void TSvpWindow::AutoDedetct1Click() {
    const TSvpLines source = SvpLinesFromText(mRawSVData->toPlainText());
    if (source.empty()) {
        Message(SvpMessageText(TSvpMessage::NoData, false));
        return;
    }
    const std::optional<TSvpDetectedFormat> detected = DetectSvpFormat(source);
    if (!detected) {
        Message(SvpMessageText(TSvpMessage::NoHeader, false));
        return;
    }
    eSearchString->setText(AnsiToString(detected->Format));
    (detected->SvFirst ? rSVFirst : rDFirst)->setChecked(true);
    Message(SvpDetectionSummary(*detected, Turkish()));
}

void TSvpWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The placement is restored after the base class has handled the show.
    Guarded([this] { FormShow(); });
}

void TSvpWindow::closeEvent(QCloseEvent* event) {
    // The settings are written before the base class goes on with the close.
    Guarded([this] { FormCloseQuery(); });
    QDialog::closeEvent(event);
}

void TSvpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return; // the window has no Cancel button
    QDialog::keyPressEvent(event);
}

bool TSvpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eSearchString && event->type() == QEvent::MouseButtonDblClick)
        Guarded([this] { eSearchStringDblClick(); });
    // The filter never consumes the event, so the line edit still gets the double click.
    return QDialog::eventFilter(watched, event);
}

} // namespace varnel
