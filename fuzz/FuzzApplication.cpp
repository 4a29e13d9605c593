// libFuzzer's start-up hook for the targets whose readers need a QApplication (widgets, fonts).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    varnel::fuzz::EnsureApplication();
    return 0;
}
