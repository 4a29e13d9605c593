// Builders of the controls and layouts Meridane's main-window pages share: named controls as the
// settings and the batch buttons find them, coordinate and grid groups, two-panel and fitting
// page layouts.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace varnel {
class TStringGrid;
}

namespace varnel::pages {

// `widget` with the object name `name`.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* Edit(const char* name, const QString& text = QString());
// A button whose hint (tool tip and status tip) is `hint` unless empty.
QPushButton* Button(const char* name, const QString& caption, const QString& hint = QString());
QLabel* Label(const char* name, const QString& caption = QString());
// A white value label, as the fitted and estimated parameters are shown.
QLabel* ValueLabel(const char* name, const QString& caption = QString());
QCheckBox* Check(const char* name, const QString& caption, bool checked, bool enabled = true);
QGroupBox* Group(const char* name, const QString& caption);
// A memo without line wrap, with its hint.
QPlainTextEdit* Memo(const char* name, const QString& hint);
// An editable list holding `items`, showing `text`.
QComboBox* List(const char* name, const QStringList& items, const QString& text);
// The widgets left to right, the spare width after them.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);

// A datum chooser in its "Datum Name" group.
QGroupBox* ChooserGroup(QLineEdit*& chooser, const char* name);

// One point field of a coordinate group: the edit it creates, its name, caption and unit.
struct TField {
    QLineEdit*& edit;
    const char* name;
    const char* caption;
    const char* unit;
};

// A coordinate group: one row per field (caption, edit, unit label), and a button row on top.
QGroupBox* CoordinateGroup(const QString& caption, std::initializer_list<TField> fields,
                           std::initializer_list<QWidget*> buttons);
// The group box a conversion grid is created into, with the grid's buttons above it.
QGroupBox* GridGroup(QGroupBox*& box, const char* name, const QString& caption,
                     std::initializer_list<QWidget*> buttons);
// A control-point grid of the fitting pages: white, columns of 50, rows of 20, column moving.
TStringGrid* ControlPointGrid(const char* name, int columns, int helpContext);
// `page` split into a left panel and a right one that takes the spare width.
QWidget* TwoPanels(QWidget* page, QWidget*& left, const char* leftName, QWidget*& right,
                   const char* rightName);
// A page of the tabs, named and captioned.
QWidget* AddPage(QTabWidget* tabs, QWidget*& page, const char* name, const QString& caption);
// The parts one under another, the last one taking the spare height.
void StackPanel(QWidget* p, std::initializer_list<QWidget*> parts);
// A fitting page: the control points and the parameters above, the source and target panels below.
void FitPage(QWidget* p, QWidget*& upper, const char* upperName, TStringGrid* grid, QWidget* fileButton,
             QLineEdit* fileName, QWidget* fitButton, QCheckBox* report, QGroupBox* params, QWidget*& left,
             const char* leftName, QWidget*& right, const char* rightName);
// Name and value labels, a row each.
void ParameterRows(QGroupBox* g, std::initializer_list<std::pair<QLabel*, QLabel*>> rows);
void SidePanel(QWidget* p, QGroupBox* box);
// A control with its caption above it.
QWidget* Captioned(const QString& caption, QWidget* w);

// Captions and hints the pages share.
extern const QString kGeographic;
extern const QString kEcefCaption;
extern const QString kEllipsoidal;
extern const QString kToggleHint;
extern const QString kFileHint;
extern const QString kSaveHint;
extern const QString kRenumberHint;
extern const QString kCommonPoints;
extern const QString kParameters;

} // namespace varnel::pages
