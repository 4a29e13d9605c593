/*
 * Adapts the datum-chooser rules to QLineEdit widgets. Each function reads the edits' texts and
 * background colours, passes them to the text-level function for the same job, and writes the
 * result back into the chooser or edits. Colours cross between Qt and the rules as TColor through
 * FromQColor and ToQColor.
 */
#include "calculator/DatumChooser.h"

#include "calculator/ParameterTexts.h"
#include "platform/ColorQt.h"

#include <QLineEdit>

namespace varnel {

// The colour comes from the palette's Base role, which is the role SetEditColor writes.
TColor EditColor(const QLineEdit* edit) {
    return FromQColor(edit->palette().color(QPalette::Base));
}

// Copies the whole palette and changes only Base, so the edit's other palette roles are kept.
void SetEditColor(QLineEdit* edit, TColor color) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    edit->setPalette(pal);
}

void ToggleDatumName(QLineEdit* chooser, const QLineEdit* nameA, const QLineEdit* nameB) {
    chooser->setText(ToggledDatumName(chooser->text(), nameA->text(), nameB->text()));
}

void ColorDatumEdit(QLineEdit* chooser, const QLineEdit* nameA, const QLineEdit* nameB) {
    // The two name edits' own backgrounds are passed in, so the chooser takes the colour of
    // whichever name edit it matched.
    SetEditColor(chooser, DatumChooserColor(chooser->text(), nameA->text(), nameB->text(), EditColor(nameA),
                                            EditColor(nameB)));
}

void ResetDatumChooser(QLineEdit* chooser) {
    chooser->setText(kChooserResetText);
    SetEditColor(chooser, clRed);
}

std::string BuildDatumParamString(const TDatumEdits& a, const TDatumEdits& b, const QLineEdit* first,
                                  const QLineEdit* second) {
    return BuildDatumParamString(DatumOf(a), DatumOf(b), first->text(), second->text());
}

std::string BuildEllipsoidParamString(const TDatumEdits& a, const TDatumEdits& b, const QLineEdit* grid,
                                      const QLineEdit* geographic) {
    return BuildEllipsoidParamString(DatumOf(a), DatumOf(b), grid->text(), geographic->text());
}

// The function works on copies of the texts, so when CycleAngleFormat returns false neither edit
// is written.
void CycleAngleFormatOfEdits(QLineEdit* latitude, QLineEdit* longitude, const OutputPrecisions& precisions) {
    QString lat = latitude->text();
    QString lon = longitude->text();
    if (!CycleAngleFormat(lat, lon, precisions)) return;
    latitude->setText(lat);
    longitude->setText(lon);
}

} // namespace varnel
