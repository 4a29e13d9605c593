// Test main for Qt code: offscreen platform, a QApplication created in a test environment (so
// test discovery needs no display), the process locale taken from the environment.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    QtEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A locale run whose locale is missing would prove nothing: fail it.
    const char* expected = std::getenv("VARNEL_EXPECT_LOCALE");
    if (std::setlocale(LC_ALL, "") == nullptr && expected != nullptr) {
        std::fprintf(stderr, "locale %s is not installed\n", expected);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
