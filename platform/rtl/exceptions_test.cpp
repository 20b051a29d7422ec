#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

TEST(EListError, IndexMessageNamesTheIndex) {
  EXPECT_STREQ(orvo::rtl::EListError::IndexOutOfBounds(5).what(), "List index out of bounds (5)");
  EXPECT_STREQ(orvo::rtl::EListError::IndexOutOfBounds(-1).what(), "List index out of bounds (-1)");
}
