#include "platform/Dialogs.h"

#include <gtest/gtest.h>

TEST(QtFileFilter, ClassLibraryFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* qt;
    } cases[] = {
        {"Varnel Helmara [*.vqz]|*.vqz|All Files [*.*]|*.*", "Varnel Helmara [*.vqz] (*.vqz);;All Files [*.*] (*.*)"},
        {"Drawings|*.dwg;*.dxf", "Drawings (*.dwg *.dxf)"}, // several patterns in one entry
        {"Text|*.txt|Dangling", "Text (*.txt)"},             // a name without pattern is dropped
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(varnel::QtFileFilter(c.filter), c.qt) << c.filter;
}
