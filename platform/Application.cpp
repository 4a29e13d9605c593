/*
 * Implements style switching, error display and the application object. ApplyStyle installs Fusion
 * and picks a palette: Light or Dark from fixed colour sets, otherwise Fusion's standard one. Two
 * function-local strings hold the default and active style names, which StyleNames,
 * DefaultStyleName and ActiveStyleName read. ShowException turns an exception into text through
 * ExceptionText and shows it through the dialog seam, blocking re-entry. TApplication routes
 * exceptions that escape event delivery to it.
 */
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace varnel {
namespace {

// The colours of a palette that differ between the styles.
struct TStyleColours {
    // The field order matches the positional initializers of kLight and kDark.
    QColor window, text, base, alternateBase, button, highlight, link, bright, disabled;
};

QPalette MakePalette(const TStyleColours& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternateBase);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, c.bright);
    p.setColor(QPalette::Highlight, c.highlight);
    // Highlighted text is white in both styles, on either highlight colour.
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.link);
    // Only the three text roles get a Disabled-group colour; the other roles keep the colour set
    // above for all groups.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabled);
    return p;
}

const TStyleColours kLight = {
    QColor(243, 243, 243), QColor(26, 26, 26), Qt::white, QColor(247, 247, 247), QColor(251, 251, 251),
    QColor(0, 120, 212),   QColor(0, 95, 184), Qt::red,   QColor(160, 160, 160)};
const TStyleColours kDark = {QColor(45, 45, 48),   QColor(230, 230, 230), QColor(30, 30, 30),
                             QColor(50, 50, 52),   QColor(50, 50, 54),    QColor(38, 79, 120),
                             QColor(86, 156, 214), QColor(255, 80, 80),   QColor(120, 120, 120)};

// Function-local statics are constructed on first use, so the names can be read from any point
// without initialization-order problems.
QString& DefaultStyleSlot() {
    static QString name;
    return name;
}

QString& ActiveStyleSlot() {
    static QString name;
    return name;
}

} // namespace

QStringList StyleNames() {
    return {DefaultStyleName(), QStringLiteral("Light"), QStringLiteral("Dark")};
}

QString DefaultStyleName() {
    const QString& name = DefaultStyleSlot();
    return name.isEmpty() ? QStringLiteral("Windows") : name;
}

void SetDefaultStyleName(const QString& name) {
    DefaultStyleSlot() = name;
}

QString ActiveStyleName() {
    const QString& name = ActiveStyleSlot();
    return name.isEmpty() ? DefaultStyleName() : name;
}

bool ApplyStyle(const QString& name) {
    // A new Fusion style object is created on every call.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion == nullptr) return false;
    QApplication::setStyle(fusion); // the application takes ownership
    // Light and Dark are matched before the default name, so they win even if the default were
    // given one of those names.
    if (SameTextAscii(name, u"Light")) {
        QApplication::setPalette(MakePalette(kLight));
        ActiveStyleSlot() = QStringLiteral("Light");
        return true;
    }
    if (SameTextAscii(name, u"Dark")) {
        QApplication::setPalette(MakePalette(kDark));
        ActiveStyleSlot() = QStringLiteral("Dark");
        return true;
    }
    // An unknown or default name gets Fusion's own palette, and the active name is cleared so
    // ActiveStyleName falls back to the default. "windows" returns true; "Blue" looks the same but
    // returns false.
    QApplication::setPalette(fusion->standardPalette());
    ActiveStyleSlot().clear();
    return SameTextAscii(name, DefaultStyleName());
}

QString ExceptionText(std::exception_ptr error) {
    QString text;
    try {
        // A null exception_ptr throws nothing and leaves the text empty, and an empty text gets no
        // full stop.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("An unexpected error occurred");
    }
    // The stop is added only when the last character sorts above '.': "disk full" becomes "disk
    // full.", while "Done." and "Error!" stay as they are.
    if (!text.isEmpty() && text.back() > u'.') text += u'.';
    return text;
}

void ShowException(std::exception_ptr error) {
    ShowException(error, Dialogs());
}

void ShowException(std::exception_ptr error, TDialogSeam& dialogs) {
    // The static flag blocks a nested box; TReset's destructor clears it even when MessageBox
    // throws.
    static bool showing = false;
    if (showing) return;
    showing = true;
    struct TReset {
        ~TReset() { showing = false; }
    } reset;
    try {
        dialogs.MessageBox(nullptr, ExceptionText(error), QGuiApplication::applicationDisplayName(),
                           MB_OK | MB_ICONERROR);
    } catch (...) {
        // The error box itself failed: there is nothing left to show it with.
    }
}

TApplication::TApplication(int& argc, char** argv, const QString& title) : QApplication(argc, argv) {
    // Set before any window or number text is created.
    ResetNumericLocale();
    // The name only: a display name would be appended to every window's caption ("Average —
    // Varnel Tervalis"), and the captions read exactly as designed. The error box's caption is the
    // display name, which follows the application name while it is not set.
    setApplicationName(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Catching here keeps exceptions from unwinding through Qt's event dispatch.
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

QString ApplicationIniPath() {
    return QCoreApplication::applicationFilePath() + QStringLiteral(".INI");
}

} // namespace varnel
