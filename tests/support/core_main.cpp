#include <gmock/gmock.h>

#include "support/test_temp_dir.h"

int main(int argc, char** argv) {
    CTestTempDir tempDir;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
