/*
 * Builds a dialog of five labelled line edits from a table of rows, storing each new edit in its
 * public member. Parameters and SetParameters read and write those edits in the order CM, RL, SF,
 * FE, FN.
 */
#include "calculator/TmParametersWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace varnel {

TTmParametersWindow::TTmParametersWindow(TMeridaneWindows&, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("TM Parameters"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    struct TRow {
        // A reference to the member pointer, so assigning row.edit sets CM, RL and the rest.
        QLineEdit*& edit;
        const char* name;
        const char* caption;
        const char* design;
    };
    // The fourth text of each row is the edit's starting text, e.g. "0.9996" is not among them and
    // the scale factor starts at "1".
    const TRow rows[] = {
        {CM, "CM", "Central Meridian:", "51"}, {RL, "RL", "Reference Latitude:", "0"},
        {SF, "SF", "Scale Factor:", "1"},      {FE, "FE", "False Easting:", "9500000"},
        {FN, "FN", "False Northing:", "0"},
    };
    // The layout belongs to the dialog, and adding the widgets to it makes them the dialog's
    // children.
    auto* grid = new QGridLayout(this);
    int r = 0;
    for (const TRow& row : rows) {
        row.edit = new QLineEdit(QString::fromLatin1(row.design));
        row.edit->setObjectName(QString::fromLatin1(row.name));
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), r, 0);
        grid->addWidget(row.edit, r, 1);
        ++r;
    }
}

TTmParameters TTmParametersWindow::Parameters() const {
    return {CM->text(), RL->text(), SF->text(), FE->text(), FN->text()};
}

void TTmParametersWindow::SetParameters(const TTmParameters& tm) {
    CM->setText(tm.CM);
    RL->setText(tm.RL);
    SF->setText(tm.SF);
    FE->setText(tm.FE);
    FN->setText(tm.FN);
}

} // namespace varnel
