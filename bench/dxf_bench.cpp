// DXF import and export speed: a drawing of 500,000 LINE entities on four layers (with its TABLES
// and BLOCKS sections, written by ezdxf through /usr/bin/python3 into a temporary folder, or a
// DXF file named on the command line) is imported into a canvas and exported again as R12.
// Each step runs three times on a fresh canvas; the best time is reported.
//
//   dxf_bench [file.dxf]
#include "canvas/VarnelCanvas.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

using namespace varnel;

namespace {

constexpr int kLines = 500000;
constexpr int kRuns = 3;

const char* kGenerator = R"(
import random, sys
import ezdxf
n, path = int(sys.argv[1]), sys.argv[2]
doc = ezdxf.new("R12")
for i, color in enumerate((1, 3, 5, 7)):
    doc.layers.add("L%d" % i, color=color)
block = doc.blocks.new("MARK", base_point=(0, 0))
block.add_line((-1, 0), (1, 0))
block.add_line((0, -1), (0, 1))
msp = doc.modelspace()
rnd = random.Random(1)
for i in range(n):
    x, y = rnd.uniform(0, 1000), rnd.uniform(0, 1000)
    msp.add_line((round(x, 2), round(y, 2)),
                 (round(x + rnd.uniform(-50, 50), 2), round(y + rnd.uniform(-50, 50), 2)),
                 dxfattribs={"layer": "L%d" % (i % 4)})
doc.saveas(path)
)";

// Wall-clock and processor time of one step, in seconds.
struct TTimer {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
    double Wall() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    double Cpu() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString input;
    if (argc > 1) {
        input = QString::fromLocal8Bit(argv[1]);
    } else {
        input = dir.filePath("lines.dxf");
        std::printf("writing %d LINE entities with ezdxf ...\n", kLines);
        std::fflush(stdout);
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c", QString::fromLatin1(kGenerator), QString::number(kLines), input});
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            std::fprintf(stderr, "ezdxf could not write the test drawing: %s\n",
                         python.readAllStandardError().constData());
            return 1;
        }
    }
    std::printf("input: %s, %.1f MB\n", qPrintable(input), QFileInfo(input).size() / 1e6);

    double bestLoad = 1e9, bestSave = 1e9, loadCpu = 1e9, saveCpu = 1e9;
    std::size_t shapes = 0;
    const QString output = dir.filePath("export.dxf");
    for (int run = 0; run < kRuns; ++run) {
        auto canvas = std::make_unique<TVarnelCanvas>();
        canvas->MessageBoxHook = [](const QString&) {};
        TTimer load;
        if (!canvas->DXFLoad(input)) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        bestLoad = std::min(bestLoad, load.Wall());
        loadCpu = std::min(loadCpu, load.Cpu());
        shapes = canvas->Shapes.size();

        TTimer save;
        if (!canvas->DXFSave(output)) {
            std::fprintf(stderr, "export failed\n");
            return 1;
        }
        bestSave = std::min(bestSave, save.Wall());
        saveCpu = std::min(saveCpu, save.Cpu());
    }
    std::printf("shapes: %zu\n", shapes);
    std::printf("import: %.3f s, %.3f s processor time (target below 0.6 s)\n", bestLoad, loadCpu);
    std::printf("export: %.3f s, %.3f s processor time, %.1f MB (target: no slower than the import)\n",
                bestSave, saveCpu, QFileInfo(output).size() / 1e6);
    return 0;
}
