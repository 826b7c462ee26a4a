// The arguments of the picture commands: a PNG or PDF name and an optional size.
#include "picture_request.h"

#include <gtest/gtest.h>

using namespace desktop;

TEST(PictureRequest, NameTypeAndSize) {
    const auto png = pictureRequest({"out/chart.PNG"}, 1200, 800);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->path, "out/chart.PNG");
    EXPECT_EQ(png->type, PictureType::Png);
    EXPECT_EQ(png->width, 1200);
    EXPECT_EQ(png->height, 800);
    const auto pdf = pictureRequest({"a.pdf", "16", "20000"}, 1, 1);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->type, PictureType::Pdf);
    EXPECT_EQ(pdf->width, 16);
    EXPECT_EQ(pdf->height, 20000);

    const Words refused[] = {{},
                             {"a.svg"},
                             {"a.bmp"},
                             {"png"},
                             {"dir.png/chart"},
                             {"a.png", "100"},
                             {"a.png", "15", "100"},
                             {"a.png", "100", "20001"},
                             {"a.png", "1e3", "100"},
                             {"a.png", "100", "100", "x"}};
    for (const Words& words : refused)
        EXPECT_FALSE(pictureRequest(words, 100, 100)) << ::testing::PrintToString(words);
}
