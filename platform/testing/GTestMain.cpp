// Test main for plain libraries: the process locale comes from the environment, as a program's
// would before it resets the numeric conventions.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A locale run whose locale is missing would prove nothing: fail it.
    const char* expected = std::getenv("VARNEL_EXPECT_LOCALE");
    if (std::setlocale(LC_ALL, "") == nullptr && expected != nullptr) {
        std::fprintf(stderr, "locale %s is not installed\n", expected);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
