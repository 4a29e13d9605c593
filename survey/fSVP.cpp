/*
 * Sound velocity profile window laid out as one grid row of four framed, non-wrapping text memos,
 * one per processing stage from left to right. The cUseSVP check box spans all four columns
 * underneath.
 */
#include "survey/fSVP.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfSVP::TfSVP(TSondaraWindows& windows) : windows_(windows) {
    setObjectName(QStringLiteral("fSVP"));
    setWindowTitle(QStringLiteral("Sound Velocity Profile"));
    auto* grid = new QGridLayout(this);
    const auto memo = [&](const char* name, const char* caption, int column) {
        auto* box = new QGroupBox(QString::fromLatin1(caption), this);
        auto* m = new QPlainTextEdit(box);
        m->setObjectName(QString::fromLatin1(name));
        // No wrapping keeps each line of a profile on one visual row.
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        (new QVBoxLayout(box))->addWidget(m);
        grid->addWidget(box, 0, column);
        return m;
    };
    mRawSVData = memo("mRawSVData", "Source SVP Data", 0);
    mRawSVExtracted = memo("mRawSVExtracted", "Raw SV values", 1);
    mSortedAveragedSV = memo("mSortedAveragedSV", "Averaged SV Values", 2);
    mSVPColumn = memo("mSVPColumn", "SV Column", 3);
    cUseSVP = new QCheckBox(QStringLiteral("Use Sound Velocity Profile"), this);
    cUseSVP->setObjectName(QStringLiteral("cUseSVP"));
    // Row 1, column 0, one row high and four columns wide, so the box sits under all the memos.
    grid->addWidget(cUseSVP, 1, 0, 1, 4);
}
