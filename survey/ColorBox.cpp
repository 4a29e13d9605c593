/*
 * Provides a combo box of sixteen named colours. Each item carries a swatch icon and stores its
 * TColor as qint64 item data, so selection is read back from the data rather than the text.
 * SetSelected finds a colour by that data and appends a hex-named item for a colour not in the
 * list. OnChosen is called on every index change.
 */
#include "survey/ColorBox.h"

#include "platform/ColorQt.h"

#include <QPixmap>
#include <QSignalBlocker>

namespace varnel {

namespace {

struct TNamedColor {
    const char* name;
    TColor color;
};

// Name and TColor pairs, added to the list in this order.
const TNamedColor kStandardColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

// Draws a 16 by 12 pixel swatch filled with the colour converted through ToQColor.
QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    for (const TNamedColor& c : kStandardColors)
        addItem(Swatch(c.color), QString::fromLatin1(c.name), QVariant::fromValue<qint64>(c.color));
    // Fires for user and code changes alike; nothing happens while OnChosen is empty.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (OnChosen) OnChosen();
    });
}

TColor TColorBox::Selected() const {
    // With no item chosen (index -1) it gives 0 rather than reading invalid data.
    return currentIndex() < 0 ? 0 : static_cast<TColor>(currentData().toLongLong());
}

void TColorBox::SetSelected(TColor color) {
    {
        // Suppresses currentIndexChanged while items are added and the index set, so OnChosen is
        // not triggered from inside the block.
        const QSignalBlocker block(this);
        // The lookup matches because items store their colours as the same qint64 variant type.
        int index = findData(QVariant::fromValue<qint64>(color));
        if (index < 0) {
            // The caption is "$" and eight upper-case hex digits, e.g. 0xABCDEF gives "$00ABCDEF".
            addItem(Swatch(color),
                    QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper(),
                    QVariant::fromValue<qint64>(color));
            index = count() - 1;
        }
        setCurrentIndex(index);
    }
    // Runs after the blocker is gone, so OnChosen is called exactly once, even when the index did
    // not change.
    if (OnChosen) OnChosen();
}

} // namespace varnel
