// Every provider that lacks an operation throws the one NotImplementedError: both
// providers' headers meet in this file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "ads/admob_mediation_ads_provider.h"
#include "crosspromo/cross_promotion_ads_provider.h"

namespace gp::testing {
namespace {

TEST(NotImplementedErrorTest, IsOneLogicErrorWithTheDefaultTextOrAGivenOne) {
  static_assert(std::is_base_of_v<std::logic_error, NotImplementedError>);
  EXPECT_STREQ(NotImplementedError().what(), "The method or operation is not implemented.");
  EXPECT_STREQ(NotImplementedError("ShowHideBanner is not implemented by cross-promotion").what(),
               "ShowHideBanner is not implemented by cross-promotion");
}

}  // namespace
}  // namespace gp::testing
