// Writes a picture of the program's main window, as it shows at first start in the default style, to
// the file named by the first argument (PNG).
#include "legibility/ProgramSet.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    varnel::TScriptedDialogs dialogs;
    auto program = varnel::testing::MakeProgramSet(dir.path(), dialogs);
    QWidget* main = program->TopLevels().front();
    QApplication::processEvents();
    if (!main->grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
