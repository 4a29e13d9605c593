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

QPalette LightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(243, 243, 243));
    p.setColor(QPalette::WindowText, QColor(26, 26, 26));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, QColor(26, 26, 26));
    p.setColor(QPalette::Text, QColor(26, 26, 26));
    p.setColor(QPalette::Button, QColor(251, 251, 251));
    p.setColor(QPalette::ButtonText, QColor(26, 26, 26));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(0, 120, 212));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0, 95, 184));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(160, 160, 160));
    return p;
}

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 52));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::BrightText, QColor(255, 80, 80));
    p.setColor(QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(86, 156, 214));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return p;
}

} // namespace

QStringList StyleNames() {
    return {QStringLiteral("Windows"), QStringLiteral("Light"), QStringLiteral("Dark")};
}

QString DefaultStyleName() {
    return QStringLiteral("Windows");
}

bool ApplyStyle(const QString& name) {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (fusion == nullptr) return false;
    QApplication::setStyle(fusion); // the application takes ownership
    if (SameTextAscii(name, u"Light")) {
        QApplication::setPalette(LightPalette());
        return true;
    }
    if (SameTextAscii(name, u"Dark")) {
        QApplication::setPalette(DarkPalette());
        return true;
    }
    QApplication::setPalette(fusion->standardPalette());
    return SameTextAscii(name, DefaultStyleName());
}

QString ExceptionText(std::exception_ptr error) {
    QString text;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("An unexpected error occurred");
    }
    if (!text.isEmpty() && text.back() > u'.') text += u'.';
    return text;
}

void ShowException(std::exception_ptr error) {
    try {
        Dialogs().MessageBox(nullptr, ExceptionText(error), QGuiApplication::applicationDisplayName(),
                             MB_OK | MB_ICONERROR);
    } catch (...) {
        // The error box itself failed: there is nothing left to show it with.
    }
}

TApplication::TApplication(int& argc, char** argv, const QString& title) : QApplication(argc, argv) {
    ResetNumericLocale();
    setApplicationName(title);
    setApplicationDisplayName(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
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
