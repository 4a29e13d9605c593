// A canvas, a temporary folder and the messages the canvas showed, for the DXF tests.
#pragma once

#include "canvas/VarnelCanvas.h"
#include "drawing_io/DxfReader.h"
#include "drawing_io/tests/DxfTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace varnel::testing {

// DXF text of one section.
inline QByteArray Section(const char* name, const QByteArray& body) {
    return QByteArray("0\nSECTION\n2\n") + name + "\n" + body + "0\nENDSEC\n";
}
// A whole file of an ENTITIES section with the given records (and other sections before it).
inline QByteArray EntitiesFile(const QByteArray& records, const QByteArray& before = {}) {
    return before + Section("ENTITIES", records) + "0\nEOF\n";
}

class DxfFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        canvas = std::make_unique<TVarnelCanvas>();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Imports a file; the text the import gives its caller to show joins the messages.
    bool Import(const QString& file) {
        QString message;
        const bool loaded = DXFLoad(*canvas, file, &message);
        if (!message.isEmpty()) messages << message;
        return loaded;
    }
    // Writes the bytes to a file of the folder and imports it.
    bool Load(const QByteArray& bytes, const QString& name = QStringLiteral("in.dxf")) {
        EXPECT_TRUE(WriteFile(Path(name), bytes));
        return Import(Path(name));
    }

    // Id of the canvas layer of that name, or -1.
    int LayerId(const QString& name) const { return canvas->LayerFindByName(name); }
    TVLayer* LayerNamed(const QString& name) const { return canvas->FindLayer(LayerId(name)); }

    QTemporaryDir dir;
    std::unique_ptr<TVarnelCanvas> canvas;
    QStringList messages; // the texts the imports gave to show
};

} // namespace varnel::testing
