#include "resources/resources.h"

#include <algorithm>
#include <gtest/gtest.h>

using orvo::resources::FindResource;

TEST(Resources, EmbeddedFilesKeepTheirBytesAndRelativeNames) {
  auto ini = FindResource("sub/sample.ini");
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(*ini, "[Secao]\r\nChave=a\xc3\xa7\xc3\xa3o\r\n");

  auto bin = FindResource("bytes.bin");
  ASSERT_TRUE(bin.has_value());
  EXPECT_EQ(*bin, std::string_view("\x00\x01\xff", 3));

  EXPECT_FALSE(FindResource("missing.ini").has_value());
  EXPECT_FALSE(FindResource("sample.ini").has_value());
  auto names = orvo::resources::ResourceNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "sub/sample.ini"), names.end());
}
