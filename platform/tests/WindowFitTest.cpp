// Controls and windows sized for their texts, and the contrast rule.
#include "platform/WindowFit.h"
#include "platform/Application.h"
#include "platform/testing/Legibility.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using varnel::testing::LegibilityFaults;

// The contrast rule against the published ratios of well-known pairs.
TEST(WindowFit, ContrastRatioOfKnownPairsAndTheReadableChoice) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},   // the usual "just too light" grey
        {QColor(0, 128, 0), Qt::white, 5.14},          // the recording green
        {QColor(0, 0, 128), QColor(60, 60, 64), 1.46}, // navy on a dark face
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(varnel::ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_NEAR(varnel::ContrastRatio(c.b, c.a), c.ratio, 0.01) << c.a.name().toStdString();
    }
    // A colour that reads stays; one that does not moves away from its background, keeping its hue.
    EXPECT_EQ(varnel::ReadableOn(QColor(0, 128, 0), Qt::white), QColor(Qt::white));
    const struct {
        QColor background, preferred;
    } moved[] = {
        {QColor(239, 239, 239), Qt::white},         // white text on a light button face
        {QColor(45, 45, 48), Qt::black},            // black labels on the dark theme
        {QColor(239, 239, 239), QColor(0, 128, 0)}, // green counts on a light window
        {QColor(45, 45, 48), QColor(0, 128, 0)},    // and on a dark one
        {QColor(60, 60, 64), QColor(0, 0, 128)},    // navy on a dark face
    };
    for (const auto& c : moved) {
        const QColor readable = varnel::ReadableOn(c.background, c.preferred);
        EXPECT_GE(varnel::ContrastRatio(c.background, readable), varnel::kReadableContrast)
            << c.preferred.name().toStdString() << " on " << c.background.name().toStdString();
        if (c.preferred.hslSaturation() > 0) EXPECT_NEAR(readable.hslHue(), c.preferred.hslHue(), 2);
    }
}

// Mended: a colour chosen at just 4.5:1 on the nominal background fell below it as painted (teal
// values on the lime fix colour at 4.38:1 where the screen showed #00FC00); a green track stood at
// 2.67:1 on the dark theme's chart. Chosen colours keep a margin that survives a 6-bit screen.
TEST(WindowFit, ChosenColoursKeepAMarginForTheShadePainted) {
    const auto shade = [](const QColor& c) {
        return QColor(c.red() & 0xFC, c.green() & 0xFC, c.blue() & 0xFC);
    };
    const struct {
        QColor background, preferred;
    } texts[] = {
        {QColor(0, 255, 0), QColor(0, 128, 128)},   // teal values on the fixed colour
        {QColor(0, 255, 255), QColor(0, 128, 128)}, // on the float colour
        {QColor(255, 0, 0), QColor(0, 128, 128)},   // on the no-fix colour
        {QColor(255, 0, 0), QColor(26, 26, 26)},    // captions on it
        {QColor(243, 243, 243), QColor(255, 0, 0)}, // a failure in red on the light status bar
        {QColor(45, 45, 48), QColor(255, 0, 0)},    // and on the dark one
    };
    for (const auto& c : texts) {
        const QColor chosen = varnel::ReadableOn(c.background, c.preferred);
        EXPECT_GE(varnel::ContrastRatio(shade(c.background), shade(chosen)), varnel::kReadableContrast)
            << chosen.name().toStdString() << " on " << c.background.name().toStdString();
        EXPECT_NEAR(chosen.hslHue(), c.preferred.hslHue(), 2) << c.preferred.name().toStdString();
    }
    const QColor track = varnel::LineColourOn(QColor(45, 45, 48), QColor(0, 128, 0));
    EXPECT_GE(varnel::ContrastRatio(QColor(45, 45, 48), track),
              varnel::kLineContrast * varnel::kContrastMargin);
    EXPECT_EQ(track.hslHue(), 120) << track.name().toStdString(); // a fixed track stays green
    EXPECT_EQ(varnel::LineColourOn(Qt::white, QColor(0, 128, 0)), QColor(0, 128, 0));
}

// Mended: a toggling button's text colour was chosen on its face as the style paints it raised, not
// on the face it paints held down (the recording button read #1A1A1A on #238A23, 3.92:1).
TEST(WindowFit, AButtonsTextReadsOnItsFaceHeldDownOrNot) {
    varnel::ApplyStyle(QStringLiteral("Light"));
    QToolBar bar;
    auto* button = new QToolButton;
    button->setText(QStringLiteral("Stop"));
    button->setCheckable(true);
    button->setChecked(true);
    button->setFixedSize(70, 28);
    button->setAutoRaise(false);
    bar.addWidget(button);
    bar.show();
    QApplication::processEvents();
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, QColor(0, 128, 0));
    button->setPalette(palette);
    palette.setColor(QPalette::ButtonText, varnel::ReadableOnFace(button, Qt::white));
    button->setPalette(palette);
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down);
        button->setChecked(down);
        const QImage with = button->grab().toImage();
        button->setText(QString());
        const QImage without = button->grab().toImage();
        button->setText(QStringLiteral("Stop"));
        QString colours;
        EXPECT_GE(varnel::testing::PaintedTextContrast(with, without, &colours), varnel::kReadableContrast)
            << colours.toStdString();
    }
    varnel::ApplyStyle(varnel::DefaultStyleName());
}

// A failure text in red stays readable when the user applies another style while the program runs:
// dark red on the light bar, light red on the dark one.
TEST(WindowFit, ARedTextFollowsTheStyleApplied) {
    QWidget window;
    auto* label = new QLabel("Coordinates log not written since 09:05:30: No space left on device", &window);
    varnel::KeepTextReadable(label, Qt::red);
    for (const QString& style :
         {QStringLiteral("Dark"), QStringLiteral("Light"), varnel::DefaultStyleName()}) {
        SCOPED_TRACE(style.toStdString());
        varnel::ApplyStyle(style);
        QApplication::processEvents();
        const QColor text = label->palette().color(QPalette::WindowText);
        EXPECT_GE(varnel::ContrastRatio(text, label->palette().color(QPalette::Window)),
                  varnel::kReadableContrast * varnel::kContrastMargin)
            << text.name().toStdString();
        EXPECT_EQ(text.hslHue(), 0) << text.name().toStdString();
    }
}

// A fixed-size window whose pixel sizes were measured with narrower fonts: an edit 28 px wide
// holding "1500", a button too narrow for its caption, a label in a squeezed row, and a button whose
// size fits and stays.
TEST(WindowFit, FixedWindowGrowsToItsContentAndStaysFixed) {
    QDialog window;
    window.setObjectName("Offsets");
    auto* sv = new QLineEdit("1500", &window);
    sv->setObjectName("SV");
    sv->setFixedWidth(28);
    auto* svp = new QPushButton("Sound Velocity Profile", &window);
    svp->setObjectName("bSVP");
    svp->setFixedWidth(60);
    auto* clock = new QLabel("Date and Time (UTC)", &window);
    clock->setObjectName("time");
    auto* wide = new QPushButton("OK", &window);
    wide->setFixedWidth(200);
    auto* row = new QHBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(sv), static_cast<QWidget*>(svp), static_cast<QWidget*>(clock),
                       static_cast<QWidget*>(wide)})
        row->addWidget(w);
    window.setFixedSize(150, 12);
    window.show();
    const QStringList before = LegibilityFaults(&window);
    EXPECT_TRUE(before.join('\n').contains("Offsets: SV clips \"1500\"")) << before.join('\n').toStdString();
    EXPECT_TRUE(before.join('\n').contains("Offsets: bSVP clips")) << before.join('\n').toStdString();

    varnel::FitToContent(&window);
    QApplication::processEvents();
    EXPECT_EQ(LegibilityFaults(&window), QStringList());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_GT(window.width(), 150);
    EXPECT_EQ(wide->width(), 200);
}

// Page tabs that scrolled all show, and tool-bar buttons leave the extension button.
TEST(WindowFit, AllPageTabsAndToolButtonsShow) {
    QMainWindow window;
    window.setObjectName("GeoForm");
    auto* tabs = new QTabWidget(&window);
    for (const char* page : {"ECEF", "Datum", "TM/UTM", "3D", "Affine", "Similarity", "Helmert", "Echolant"})
        tabs->addTab(new QWidget, page);
    window.setCentralWidget(tabs);
    auto* bar = window.addToolBar("tools");
    for (const char* tool : {"Hide Window", "Navigation Settings", "GPS Settings", "Open Log Folder"})
        bar->addAction(tool);
    window.resize(160, 120);
    window.show();
    QApplication::processEvents();
    const QString before = LegibilityFaults(&window).join('\n');
    EXPECT_TRUE(before.contains("scrolls its tabs")) << before.toStdString();
    EXPECT_TRUE(before.contains("hides buttons behind its extension button")) << before.toStdString();

    varnel::FitToContent(&window);
    QApplication::processEvents();
    EXPECT_EQ(LegibilityFaults(&window), QStringList());
}

// Windows that the application shows are fitted as they appear; texts set before showing count.
TEST(WindowFit, WindowsAreFittedWhenShown) {
    varnel::FitWindowsWhenShown();
    varnel::FitWindowsWhenShown(); // once is enough: a second call adds no second filter
    QWidget window;
    window.setObjectName("fRealtime");
    auto* column = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setObjectName("Latitude");
    edit->setMaximumWidth(40);
    column->addWidget(edit);
    window.resize(60, 30);
    edit->setText("40.00146889 N");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(LegibilityFaults(&window), QStringList());
}

// A window whose show handler fills its edits from stored settings: the fit follows the handler.
class TStoredValuesWindow : public QDialog {
  public:
    TStoredValuesWindow() {
        setObjectName("Offsets");
        sv = new QLineEdit(this);
        sv->setObjectName("SV");
        (new QHBoxLayout(this))->addWidget(sv);
        sv->setMaximumWidth(28);
        setFixedSize(60, 40);
    }
    QLineEdit* sv;

  protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        sv->setText("1500.25");
    }
};

TEST(WindowFit, TextsFilledByTheShowHandlerFit) {
    varnel::FitWindowsWhenShown();
    TStoredValuesWindow window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(LegibilityFaults(&window), QStringList());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// A status-bar panel kept wide enough for a text it does not hold yet.
TEST(WindowFit, ReservedWidthHoldsTheLongestUsualText) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* panel = new QLabel(&window);
    panel->setObjectName("panel");
    panel->setFixedWidth(100);
    row->addWidget(panel);
    varnel::ReserveTextWidth(panel, "Click E: -0000000.00");
    window.show();
    QApplication::processEvents();
    panel->setText("Click E: 670921.65");
    QApplication::processEvents();
    EXPECT_EQ(LegibilityFaults(&window), QStringList());
}

} // namespace
