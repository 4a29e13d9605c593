/*
 * Builds the Average dialog as a two-row form: eAvrage holds the mean and eSample the sample
 * count.
 */
#include "terminal/Average.h"

#include <QFormLayout>
#include <QLineEdit>

TfAverage::TfAverage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAverage"));
    setWindowTitle(QStringLiteral("Average"));
    eAvrage = new QLineEdit(this);
    eSample = new QLineEdit(this);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Average"), eAvrage);
    layout->addRow(QStringLiteral("Number of Sample"), eSample);
}
