/*
 * Builds the Tfd "Datum Definition" dialog as two side-by-side panels with a Close button below
 * them. Each panel has a name row with Open and Save buttons, an ellipsoid box and a
 * transformation-parameter box. A TSide describes one panel by the addresses of Tfd's member
 * pointers, so BuildSide creates the widgets and stores them straight into the dialog's fields.
 */
#include "calculator/DatumDefinition.h"

#include "platform/Color.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is the one given in TSide::names for this field. The side's colour is set as the
// Base palette role.
QLineEdit* Field(const char* name, varnel::TColor color) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, varnel::ToQColor(color));
    e->setPalette(pal);
    return e;
}

// fields and names are parallel arrays in the order of the trailing comment. BuildSide places
// edits by index: 0 is the name, 1–2 go to the ellipsoid box and 3–9 to the parameter box. A side
// listed in another order puts its edits under the wrong captions.
struct TSide {
    QLineEdit** fields[10]; // name, a, 1/f, ds, rx, ry, rz, dx, dy, dz
    const char* names[10];
    QPushButton** open;
    const char* openName;
    QPushButton** save;
    const char* saveName;
    QString nameCaption;
    QString ellipsoidCaption;
    varnel::TColor color;
};

QWidget* BuildSide(const TSide& side) {
    // All ten edits are created first, because the group boxes below look them up by index through
    // the member pointers just filled.
    for (int i = 0; i < 10; ++i) *side.fields[i] = Field(side.names[i], side.color);
    QLineEdit* name = *side.fields[0];
    name->setToolTip(QStringLiteral("Description of datum"));
    name->setStatusTip(name->toolTip());
    // The name fields take typed letters in upper case.
    QObject::connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
        // setText moves the cursor to the end, so the position is saved and restored. setText does
        // not emit textEdited, so this handler does not call itself again.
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

    // Lays out one group box as a grid. Each tuple is a field index, a caption and a unit label,
    // and it fills one row in list order; for example, {1, "Semi major axis", "m"} becomes row 0.
    const auto rows = [&](QGroupBox* g, std::initializer_list<std::tuple<int, const char*, const char*>> list) {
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
    // The three groups stack vertically. The returned widget gets its parent when the dialog's
    // layout takes it.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(nameGroup);
    v->addWidget(ellipsoid);
    v->addWidget(parameters);
    return w;
}

} // namespace

Tfd::Tfd(TMeridaneWindows& windows, QWidget* parent) : QDialog(parent), windows_(windows) {
    setWindowTitle(QStringLiteral("Datum Definition"));
    // Side A's edits are the WGS* members, named after those members, with aqua fields. Side B
    // below uses the LOC* members with lime fields. Each side's pointer list and name list follow
    // TSide's field order.
    const TSide a{{&TargetDatumName, &WGSa, &WGSf_1, &WGSm, &WGSrx, &WGSry, &WGSrz, &WGSdx, &WGSdy, &WGSdz},
                  {"TargetDatumName", "WGSa", "WGSf_1", "WGSm", "WGSrx", "WGSry", "WGSrz", "WGSdx", "WGSdy", "WGSdz"},
                  &Datum1Open, "Datum1Open", &Datum1Save, "Datum1Save",
                  QStringLiteral("Datum A [Blue]; Name & Description"), QStringLiteral("Ellipsoid Definition"),
                  varnel::clAqua};
    const TSide b{{&SourceDatumName, &LOCa, &LOCf_1, &LOCm, &LOCrx, &LOCry, &LOCrz, &LOCdx, &LOCdy, &LOCdz},
                  {"SourceDatumName", "LOCa", "LOCf_1", "LOCm", "LOCrx", "LOCry", "LOCrz", "LOCdx", "LOCdy", "LOCdz"},
                  &Datum2Open, "Datum2Open", &Datum2Save, "Datum2Save",
                  QStringLiteral("Datum B [Green]; Name & Description"), QStringLiteral("Source Ellipsoid Definition"),
                  varnel::clLime};
    // The Close button sits right-aligned under both panels.
    BitBtn1 = new QPushButton(QStringLiteral("&Close"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* sides = new QHBoxLayout;
    sides->addWidget(BuildSide(a));
    sides->addWidget(BuildSide(b));
    auto* v = new QVBoxLayout(this);
    v->addLayout(sides);
    v->addWidget(BitBtn1, 0, Qt::AlignRight);
}
