/*
 * Implements TDatumWindow, the editable datum dialog, and the conversions between its edits and a
 * DatumDefinition. The constructor builds two panels, connects the Open, Save and Close buttons,
 * and sets the main form's datum choosers once. It then connects every datum field so that any
 * change resets all choosers. Open reads a ".datum" file into one side through SetDatum, and Save
 * writes DatumOf of one side. DatumA and DatumB are the only link between the A/B member fields
 * and TDatumEdits.
 */
#include "calculator/DatumWindow.h"

#include "calculator/DatumChooser.h"
#include "calculator/MainWindow.h"
#include "calculator/MeridaneWindows.h"
#include "platform/Application.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

namespace {

// The colour goes into the Base palette role through SetEditColor. That is the role EditColor
// reads when ColorDatumEdit matches a chooser to a name edit.
QLineEdit* Field(const char* name, TColor color) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    SetEditColor(e, color);
    return e;
}

// fields and names are parallel arrays. BuildSide places edits by their index in this order, so a
// side must list its members in exactly this sequence.
struct TSide {
    QLineEdit** fields[10]; // name, a, 1/f, ds, rx, ry, rz, dx, dy, dz
    const char* names[10];
    QPushButton** open;
    const char* openName;
    QPushButton** save;
    const char* saveName;
    QString nameCaption;
    QString ellipsoidCaption;
    TColor color;
};

QWidget* BuildSide(const TSide& side) {
    for (int i = 0; i < 10; ++i)
        *side.fields[i] = Field(side.names[i], side.color);
    QLineEdit* name = *side.fields[0];
    name->setToolTip(QStringLiteral("Description of datum"));
    name->setStatusTip(name->toolTip());
    // The name fields take typed letters in upper case.
    QObject::connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
        // The cursor position is restored because setText moves it to the end. setText does not
        // emit textEdited, so there is no recursion.
        const int pos = name->cursorPosition();
        name->setText(text.toUpper());
        name->setCursorPosition(pos);
    });
    *side.open = new QPushButton(QStringLiteral("Open"));
    (*side.open)->setObjectName(QString::fromLatin1(side.openName));
    *side.save = new QPushButton(QStringLiteral("Save"));
    (*side.save)->setObjectName(QString::fromLatin1(side.saveName));

    auto* nameGroup = new QGroupBox(side.nameCaption);
    auto* nv = new QHBoxLayout(nameGroup);
    nv->addWidget(name, 1);
    nv->addWidget(*side.open);
    nv->addWidget(*side.save);

    // Fills one group box's grid, one row per tuple: field index, caption, unit label.
    const auto rows = [&](QGroupBox* g,
                          std::initializer_list<std::tuple<int, const char*, const char*>> list) {
        auto* grid = new QGridLayout(g);
        int r = 0;
        for (const auto& [field, caption, unit] : list) {
            grid->addWidget(new QLabel(QString::fromLatin1(caption)), r, 0);
            grid->addWidget(*side.fields[field], r, 1);
            grid->addWidget(new QLabel(QString::fromLatin1(unit)), r, 2);
            ++r;
        }
    };
    auto* ellipsoid = new QGroupBox(side.ellipsoidCaption);
    rows(ellipsoid, {{1, "Semi major axis", "m"}, {2, "Inverse flattening", ""}});
    auto* parameters = new QGroupBox(QStringLiteral("Transformation Parameters to WGS-84"));
    rows(parameters, {{3, "Scale Difference:", "ppm"},
                      {4, "X Rotation:", "sec"},
                      {5, "Y Rotation:", "sec"},
                      {6, "Z Rotation:", "sec"},
                      {7, "X Shift:", "m"},
                      {8, "Y Shift:", "m"},
                      {9, "Z Shift:", "m"}});
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(nameGroup);
    v->addWidget(ellipsoid);
    v->addWidget(parameters);
    return w;
}

} // namespace

TDatumWindow::TDatumWindow(TMeridaneWindows& windows, QWidget* parent) : QDialog(parent), windows_(windows) {
    setWindowTitle(QStringLiteral("Datum Definition"));
    // "&&" shows a literal '&' in the group box title, whereas a single '&' would mark a mnemonic.
    // Side B below is the LOC* members in lime.
    const TSide a{
        {&TargetDatumName, &WGSa, &WGSf_1, &WGSm, &WGSrx, &WGSry, &WGSrz, &WGSdx, &WGSdy, &WGSdz},
        {"TargetDatumName", "WGSa", "WGSf_1", "WGSm", "WGSrx", "WGSry", "WGSrz", "WGSdx", "WGSdy", "WGSdz"},
        &Datum1Open,
        "Datum1Open",
        &Datum1Save,
        "Datum1Save",
        QStringLiteral("Datum A [Blue]; Name && Description"),
        QStringLiteral("Ellipsoid Definition"),
        clAqua};
    const TSide b{
        {&SourceDatumName, &LOCa, &LOCf_1, &LOCm, &LOCrx, &LOCry, &LOCrz, &LOCdx, &LOCdy, &LOCdz},
        {"SourceDatumName", "LOCa", "LOCf_1", "LOCm", "LOCrx", "LOCry", "LOCrz", "LOCdx", "LOCdy", "LOCdz"},
        &Datum2Open,
        "Datum2Open",
        &Datum2Save,
        "Datum2Save",
        QStringLiteral("Datum B [Green]; Name && Description"),
        QStringLiteral("Source Ellipsoid Definition"),
        clLime};
    BitBtn1 = new QPushButton(QStringLiteral("&Close"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* sides = new QHBoxLayout;
    sides->addWidget(BuildSide(a));
    sides->addWidget(BuildSide(b));
    auto* v = new QVBoxLayout(this);
    v->addLayout(sides);
    v->addWidget(BitBtn1, 0, Qt::AlignRight);

    // Each button's click runs its handler through GuardedSlot with the window set's dialogs
    // object.
    connect(Datum1Open, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { Datum1OpenClick(); }));
    connect(Datum2Open, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { Datum2OpenClick(); }));
    connect(Datum1Save, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { Datum1SaveClick(); }));
    connect(Datum2Save, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { Datum2SaveClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            GuardedSlot(windows_.Dialogs(), [this] { BitBtn1Click(); }));
    // Sets every chooser on the geo form from the current names before the change handlers below
    // exist.
    FormCreate();
    // One change handler for the twenty fields. textChanged also comes from the program's setText;
    // a text equal to the one before is no change.
    for (const TDatumEdits& d : {DatumA(), DatumB()}) {
        // Each handler keeps its own copy of the edit's text, taken when it is connected; the
        // lambda is mutable so that copy can change. A signal carrying the same text as that copy
        // is ignored, and any other text updates the copy and runs TargetDatumNameChange.
        for (QLineEdit* e : {d.name, d.a, d.f_1, d.m, d.rx, d.ry, d.rz, d.dx, d.dy, d.dz}) {
            connect(e, &QLineEdit::textChanged, this,
                    [this, previous = e->text()](const QString& text) mutable {
                        if (text == previous) return;
                        previous = text;
                        Guarded(windows_.Dialogs(), [this] { TargetDatumNameChange(); });
                    });
        }
    }
}

TDatumEdits TDatumWindow::DatumA() const {
    // The braced order must match TDatumEdits: name, a, f_1, m, rx, ry, rz, dx, dy, dz. This is
    // the same order the constructor loop reads.
    return {TargetDatumName, WGSa, WGSf_1, WGSm, WGSrx, WGSry, WGSrz, WGSdx, WGSdy, WGSdz};
}

TDatumEdits TDatumWindow::DatumB() const {
    return {SourceDatumName, LOCa, LOCf_1, LOCm, LOCrx, LOCry, LOCrz, LOCdx, LOCdy, LOCdz};
}

void TDatumWindow::FormCreate() {
    // Each chooser is toggled once. Following ToggleDatumName, it shows Datum A's name unless it
    // already does, in which case it shows B's.
    for (QLineEdit* chooser : windows_.GeoForm->DatumChoosers())
        ToggleDatumName(chooser, TargetDatumName, SourceDatumName);
}

void TDatumWindow::TargetDatumNameChange() {
    // Any change to any of the twenty fields puts every chooser back to its red prompt.
    for (QLineEdit* chooser : windows_.GeoForm->DatumChoosers())
        ResetDatumChooser(chooser);
}

namespace {

const QString kDatumFilter = QStringLiteral("ZDR Datum [*.datum] (*.datum)");

// The dialogs start in the folder "Datum" under the work folder.
QString DatumFolder(const QString& workFolder) {
    // For example, a work folder "C:/W" gives "C:/W/Datum".
    return QDir(workFolder).filePath(QStringLiteral("Datum"));
}

} // namespace

void TDatumWindow::OpenInto(const TDatumEdits& edits) {
    const QString path = windows_.Dialogs().OpenFileName(
        this, QStringLiteral("Open Datum"), DatumFolder(windows_.Environment.workFolder), kDatumFilter);
    // An empty path leaves the edits as they were.
    if (path.isEmpty()) return;
    DatumDefinition datum;
    QString error;
    if (!ReadDatumFile(path, datum, error)) {
        // On a read failure the edits keep their old texts, because ReadDatumFile leaves datum
        // alone.
        windows_.Dialogs().MessageDlg(this, error, TMsgDlgType::mtError, mbOK);
        return;
    }
    // SetDatum's setText calls reach the change handlers, so loading a datum also resets the
    // choosers.
    varnel::SetDatum(edits, datum);
}

void TDatumWindow::SaveFrom(const TDatumEdits& edits) {
    // The suggested file name is the side's name text inside the Datum folder.
    const QString chosen = windows_.Dialogs().SaveFileName(
        this, QStringLiteral("Save Datum As"),
        QDir(DatumFolder(windows_.Environment.workFolder)).filePath(edits.name->text()), kDatumFilter);
    if (chosen.isEmpty()) return;
    // The default extension; the dialog asked about the name as typed, so ask about the new one.
    const QString path = WithDefaultExtension(chosen, QStringLiteral("datum"));
    // When WithDefaultExtension changed the name, the dialog's overwrite question covered a
    // different file. So the question is asked again here for the final path, and any answer but
    // Yes writes nothing.
    if (path != chosen) {
        if (QFileInfo::exists(path) &&
            windows_.Dialogs().MessageDlg(
                this, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return;
    }
    QString error;
    // DatumOf gives the ten texts exactly as typed, and WriteDatumFile stores them without
    // parsing.
    if (!WriteDatumFile(path, varnel::DatumOf(edits), error))
        windows_.Dialogs().MessageDlg(this, error, TMsgDlgType::mtError, mbOK);
}

void TDatumWindow::Datum1OpenClick() {
    OpenInto(DatumA());
}
void TDatumWindow::Datum2OpenClick() {
    OpenInto(DatumB());
}
void TDatumWindow::Datum1SaveClick() {
    SaveFrom(DatumA());
}
void TDatumWindow::Datum2SaveClick() {
    SaveFrom(DatumB());
}

void TDatumWindow::BitBtn1Click() {
    // The warning does not stop the close. With equal names, ColorDatumEdit matches A first, so a
    // chooser can never take B's colour.
    if (SourceDatumName->text() == TargetDatumName->text())
        windows_.Dialogs().ShowMessage(
            this, QStringLiteral("Boom! Names are the same. Too difficult to work with."));
    close();
}

DatumDefinition DatumOf(const TDatumEdits& e) {
    // The initialiser follows DatumDefinition's member order: name, ds, rx, ry, rz, dx, dy, dz, a,
    // inverseFlattening. So the edit m supplies ds and f_1 supplies inverseFlattening.
    return {e.name->text(), e.m->text(),  e.rx->text(), e.ry->text(), e.rz->text(),
            e.dx->text(),   e.dy->text(), e.dz->text(), e.a->text(),  e.f_1->text()};
}

void SetDatum(const TDatumEdits& e, const DatumDefinition& d) {
    // Each setText may reach the window's change handler. A field whose text is unchanged causes
    // no chooser reset.
    e.name->setText(d.name);
    e.m->setText(d.ds);
    e.rx->setText(d.rx);
    e.ry->setText(d.ry);
    e.rz->setText(d.rz);
    e.dx->setText(d.dx);
    e.dy->setText(d.dy);
    e.dz->setText(d.dz);
    e.a->setText(d.a);
    e.f_1->setText(d.inverseFlattening);
}

} // namespace varnel
