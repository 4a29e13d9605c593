/*
 * Creates the widgets and layouts of the main-window pages. The single-control builders name their
 * widget through Named, so code can find it by object name, and return it without a parent until a
 * layout adopts it. Composite builders (coordinate, grid, fitting and two-panel) assemble those
 * pieces. They hand the created widgets back through reference parameters, so the caller's fields
 * are set while the layout is built.
 */
#include "calculator/PageControls.h"

#include "calculator/ParameterTexts.h"
#include "calculator/StringGrid.h"
#include "platform/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::pages {

QLineEdit* Edit(const char* name, const QString& text) {
    auto* e = Named(new QLineEdit(text), name);
    return e;
}

QPushButton* Button(const char* name, const QString& caption, const QString& hint) {
    auto* b = Named(new QPushButton(caption), name);
    // An empty hint leaves both tips unset rather than setting them to an empty text.
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setStatusTip(hint);
    }
    return b;
}

QLabel* Label(const char* name, const QString& caption) {
    return Named(new QLabel(caption), name);
}

// A white value label, as the fitted and estimated parameters are shown.
QLabel* ValueLabel(const char* name, const QString& caption) {
    QLabel* l = Label(name, caption);
    PaintBackground(l, Qt::white);
    // The minimum width of 120 keeps the white box visible even while the label is still empty.
    l->setMinimumWidth(120);
    return l;
}

QCheckBox* Check(const char* name, const QString& caption, bool checked, bool enabled) {
    auto* c = Named(new QCheckBox(caption), name);
    c->setChecked(checked);
    c->setEnabled(enabled);
    return c;
}

QGroupBox* Group(const char* name, const QString& caption) {
    return Named(new QGroupBox(caption), name);
}

QPlainTextEdit* Memo(const char* name, const QString& hint) {
    auto* m = Named(new QPlainTextEdit, name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setToolTip(hint);
    m->setStatusTip(hint);
    return m;
}

QComboBox* List(const char* name, const QStringList& items, const QString& text) {
    auto* c = Named(new QComboBox, name);
    // The combo is editable so that setEditText can show a text outside the items. It is set after
    // addItems, because adding items to an empty combo selects the first item and would replace
    // it.
    c->setEditable(true);
    c->addItems(items);
    c->setEditText(text);
    return c;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The trailing stretch keeps the widgets packed to the left. An empty list yields a row
    // holding only the stretch.
    row->addStretch(1);
    return row;
}

// A datum chooser in its "Datum Name" group.
QGroupBox* ChooserGroup(QLineEdit*& chooser, const char* name) {
    chooser = Edit(name, kChooserResetText);
    // The chooser starts at kChooserResetText and is read-only; the pointing cursor marks it as
    // clicked rather than typed into.
    chooser->setReadOnly(true);
    chooser->setCursor(Qt::PointingHandCursor);
    chooser->setToolTip(QStringLiteral("Toggle datum name"));
    chooser->setStatusTip(QStringLiteral("Toggle datum name"));
    QGroupBox* g = Group("", QStringLiteral("Datum Name"));
    (new QVBoxLayout(g))->addWidget(chooser);
    return g;
}

// A coordinate group: one row per field (caption, edit, unit label), and a button row on top.
QGroupBox* CoordinateGroup(const QString& caption, std::initializer_list<TField> fields,
                           std::initializer_list<QWidget*> buttons) {
    QGroupBox* g = Group("", caption);
    auto* v = new QVBoxLayout(g);
    v->addLayout(Row(buttons));
    auto* grid = new QGridLayout;
    int r = 0;
    for (const TField& f : fields) {
        // TField holds a reference to the caller's pointer, so assigning through the const element
        // still sets the caller's field. Each field takes grid row r in columns caption, edit,
        // unit.
        f.edit = Edit(f.name);
        grid->addWidget(new QLabel(QString::fromLatin1(f.caption)), r, 0);
        grid->addWidget(f.edit, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(f.unit)), r, 2);
        ++r;
    }
    v->addLayout(grid);
    return g;
}

// The group box a conversion grid is created into, with the grid's buttons above it.
QGroupBox* GridGroup(QGroupBox*& box, const char* name, const QString& caption,
                     std::initializer_list<QWidget*> buttons) {
    // The box is both stored in the caller's pointer and returned. Its layout starts with the
    // button row only.
    box = Group(name, caption);
    auto* v = new QVBoxLayout(box);
    v->addLayout(Row(buttons));
    return box;
}

// A control-point grid of the fitting pages: white, columns of 50, rows of 20, column moving.
TStringGrid* ControlPointGrid(const char* name, int columns, int helpContext) {
    auto* g = Named(new TStringGrid(nullptr, columns, 4), name);
    g->SetColor(clWhite);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetColMoving(true);
    g->SetHelpContext(helpContext);
    // The status tip is copied from the tool tip so both show the same text.
    g->setToolTip(QStringLiteral("Right click to open the control  point file"));
    g->setStatusTip(g->toolTip());
    return g;
}

QWidget* TwoPanels(QWidget* page, QWidget*& left, const char* leftName, QWidget*& right,
                   const char* rightName) {
    left = Named(new QWidget, leftName);
    right = Named(new QWidget, rightName);
    // Zero margins keep the panels flush with the page. The right panel's stretch of 1 against the
    // left's 0 sends all spare width to the right.
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left);
    h->addWidget(right, 1);
    return page;
}

const QString kGeographic = QStringLiteral("Geographic coordinates");
const QString kEcefCaption = QStringLiteral("ECEF Coordinates");
const QString kEllipsoidal = QStringLiteral("Ellipsoidal Coordinates");
const QString kToggleHint = QStringLiteral("Toggle between DMS DM D");
const QString kFileHint = QStringLiteral("Open a coordinate file");
const QString kSaveHint = QStringLiteral("Save the table as a text file");
const QString kRenumberHint = QStringLiteral("Renumerate point IDs");
const QString kCommonPoints = QStringLiteral("Coordinates of Common Points in SOURCE and TARGET system");
const QString kParameters = QStringLiteral("Transformation parameters");

// A page of the tabs, named and captioned.
QWidget* AddPage(QTabWidget* tabs, QWidget*& page, const char* name, const QString& caption) {
    page = Named(new QWidget, name);
    tabs->addTab(page, caption);
    return page;
}

// The parts one under another, the last one taking the spare height.
void StackPanel(QWidget* p, std::initializer_list<QWidget*> parts) {
    auto* v = new QVBoxLayout(p);
    for (QWidget* w : parts)
        v->addWidget(w);
    // The stretch goes on the last index, e.g. three parts put stretch 1 on index 2, so only the
    // last part grows.
    v->setStretch(static_cast<int>(parts.size()) - 1, 1);
}

// A fitting page: the control points and the parameters above, the source and target panels below.
void FitPage(QWidget* p, QWidget*& upper, const char* upperName, TStringGrid* grid, QWidget* fileButton,
             QLineEdit* fileName, QWidget* fitButton, QCheckBox* report, QGroupBox* params, QWidget*& left,
             const char* leftName, QWidget*& right, const char* rightName) {
    upper = Named(new QWidget, upperName);
    auto* u = new QHBoxLayout(upper);
    QGroupBox* g = Group("", kCommonPoints);
    auto* gv = new QVBoxLayout(g);
    gv->addLayout(Row({fileButton, fileName, fitButton, report}));
    // The grid has stretch 1 inside its group and the group stretch 1 beside params, so the
    // control points take the spare width and the parameters keep their natural width.
    gv->addWidget(grid, 1);
    u->addWidget(g, 1);
    u->addWidget(params);
    auto* lower = new QWidget;
    TwoPanels(lower, left, leftName, right, rightName);
    auto* v = new QVBoxLayout(p);
    // Upper and lower both have stretch 1, so they split the page height evenly.
    v->addWidget(upper, 1);
    v->addWidget(lower, 1);
}

// Name and value labels, a row each.
void ParameterRows(QGroupBox* g, std::initializer_list<std::pair<QLabel*, QLabel*>> rows) {
    auto* grid = new QGridLayout(g);
    int r = 0;
    for (const auto& [name, value] : rows) {
        grid->addWidget(name, r, 0);
        grid->addWidget(value, r, 1);
        ++r;
    }
    // The stretch row after the last pair keeps the rows at the top; with two pairs it is row 2.
    grid->setRowStretch(r, 1);
}

void SidePanel(QWidget* p, QGroupBox* box) {
    (new QVBoxLayout(p))->addWidget(box);
}

// A control with its caption above it.
QWidget* Captioned(const QString& caption, QWidget* w) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    // Zero margins make the caption sit directly above the control, aligned with the surrounding
    // widgets.
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption));
    v->addWidget(w);
    return box;
}

} // namespace varnel::pages
