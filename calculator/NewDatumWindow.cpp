/*
 * Builds the "Set As New Datum" dialog and runs its checks. Radio buttons choose Datum A or B.
 * Focus entering a button loads that datum's ellipsoid into the edits. OK validates the name and
 * ellipsoid, then copies them and the seven estimated parameters into the chosen datum's edits. A
 * programmatic show recaptions the radio buttons with the current datum names.
 */
#include "calculator/NewDatumWindow.h"

#include "calculator/HelmertEstimation.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace varnel {

// The placeholder texts are set at construction and leave the edits' modified flags clear.
// Overwrite therefore rejects a name never typed over and questions an ellipsoid never edited.
TNewDatumWindow::TNewDatumWindow(QWidget* owner, const TDatumEdits& datumA, const TDatumEdits& datumB,
                                 const QList<QLabel*>& estimate, TDialogSeam& dialogs)
    : QDialog(owner, Qt::Tool), a_(datumA), b_(datumB), estimate_(estimate), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Set As New Datum"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Select to set new datum"), this);
    RBA = new QRadioButton(QStringLiteral("Replace A"), RadioGroup1);
    RBB = new QRadioButton(QStringLiteral("Replace B"), RadioGroup1);
    auto* radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(RBA);
    radios->addWidget(RBB);

    auto* nameGroup = new QGroupBox(QStringLiteral("Name of new datum"), this);
    NOD = new QLineEdit(QStringLiteral("UNKNOWN DATUM NAME"), nameGroup);
    (new QVBoxLayout(nameGroup))->addWidget(NOD);
    auto* ellipsoid = new QGroupBox(QStringLiteral("Ellipsoid Definition"), this);
    SMA = new QLineEdit(QStringLiteral("UNKNOWN SEMI MAJOR AXIS"), ellipsoid);
    IFL = new QLineEdit(QStringLiteral("UNKNOWN INVERSE FLATENNING"), ellipsoid);
    auto* form = new QFormLayout(ellipsoid);
    form->addRow(QStringLiteral("Semi major axis"), SMA);
    form->addRow(QStringLiteral("Inverse flattening"), IFL);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    // Being the default button, OK is triggered by Enter in any edit.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(nameGroup);
    layout->addWidget(ellipsoid);
    layout->addLayout(buttons);

    // Focus entering a radio button (a click, a toggle or Tab) runs its Enter handler.
    RBA->installEventFilter(this);
    RBB->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(dialogs_, [this] { BitBtn1Click(); }));
    // Cancel rejects without calling Overwrite, so neither datum's edits change.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The base result is returned, so the focus event still reaches the radio button after its handler
// has run.
bool TNewDatumWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == RBA) Guarded(dialogs_, [this] { RBAEnter(); });
        if (watched == RBB) Guarded(dialogs_, [this] { RBBEnter(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TNewDatumWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a non-spontaneous show (show or exec called by the program, not a re-show from the
    // window system) recaptions the buttons.
    if (!event->spontaneous()) Guarded(dialogs_, [this] { FormShow(); });
}

void TNewDatumWindow::FormShow() {
    RBA->setText(QStringLiteral("Overwrite A: ") + a_.name->text());
    RBB->setText(QStringLiteral("Overwrite B: ") + b_.name->text());
}

// setText clears the edits' modified flags.
void TNewDatumWindow::RBAEnter() {
    SMA->setText(a_.a->text());
    IFL->setText(a_.f_1->text());
}

void TNewDatumWindow::RBBEnter() {
    SMA->setText(b_.a->text());
    IFL->setText(b_.f_1->text());
}

// The name check comes first. If the ellipsoid was loaded by RBAEnter/RBBEnter and not edited, its
// flags are clear and a confirmation is asked. For example, with Replace B and SMA left as loaded,
// the Yes/No/Cancel box appears.
bool TNewDatumWindow::Overwrite(const TDatumEdits& datum, bool datumB) {
    if (!NOD->isModified()) {
        dialogs_.ShowMessage(this, QStringLiteral("Error: Invalid datum name."));
        NOD->setFocus();
        return false;
    }
    if (!SMA->isModified() || !IFL->isModified()) {
        const int answer =
            datumB ? dialogs_.MessageDlg(this,
                                         QStringLiteral("Confirmation needed for the values in 'Ellipsoid "
                                                        "Definition'. \nAre they also correct?"),
                                         TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel)
                   : dialogs_.MessageDlg(
                         this,
                         QStringLiteral(
                             "The values in the 'Ellipsoid Definition' are also correct. Are you sure?"),
                         TMsgDlgType::mtWarning, mbYes | mbNo);
        // Any answer other than Yes, including No and Cancel, returns false, leaving the datum
        // untouched and the dialog open.
        if (answer != mrYes) return false;
    }
    datum.name->setText(NOD->text());
    datum.a->setText(SMA->text());
    datum.f_1->setText(IFL->text());
    // The labels show the estimate negated; the datum takes it in its to-WGS-84 sense.
    QLineEdit* const seven[] = {datum.m, datum.rx, datum.ry, datum.rz, datum.dx, datum.dy, datum.dz};
    // The copy is bounded by the number of labels passed, so fewer than seven labels fill only the
    // leading fields. estimate_[i] maps in order to m, rx, ry, rz, dx, dy, dz.
    for (int i = 0; i < 7 && i < estimate_.size(); ++i)
        seven[i]->setText(DatumParameterText(estimate_[i]->text()));
    return true;
}

// Replace A is tested first. The dialog is accepted only after a successful Overwrite; with
// neither button checked, the dialog stays open and focus moves to the group.
void TNewDatumWindow::BitBtn1Click() {
    if (RBA->isChecked()) {
        if (Overwrite(a_, false)) accept();
    } else if (RBB->isChecked()) {
        if (Overwrite(b_, true)) accept();
    } else {
        dialogs_.ShowMessage(this, QStringLiteral("Error: No address was identified to overwrite."));
        RadioGroup1->setFocus();
    }
}

} // namespace varnel
