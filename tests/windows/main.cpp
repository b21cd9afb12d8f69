// Window tests run with a real QApplication on the offscreen platform (set by CTest). Listing
// the tests needs no application, so test discovery works without a platform.

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = GTEST_FLAG_GET(list_tests);
    std::unique_ptr<QApplication> app;
    if (!listing) {
        app = std::make_unique<QApplication>(argc, argv);
        QLocale::setDefault(QLocale::c());
    }
    return RUN_ALL_TESTS();
}
