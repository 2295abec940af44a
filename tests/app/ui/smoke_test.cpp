// The Qt layer starts without a display.
#include <gtest/gtest.h>

#include <QApplication>

TEST(QtLayer, RunsOffscreen) { EXPECT_NE(QApplication::instance(), nullptr); }
