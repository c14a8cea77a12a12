// The tests never play through a sound card: OpenAL Soft's null output, which mixes in real time
// as a card would, stands for it. It is chosen before any test opens OpenAL, which reads the
// choice once, at its first call; a developer's own ALSOFT_DRIVERS is kept.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class NullDriver final : public ::testing::Environment {
 public:
  void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 0); }
};

[[maybe_unused]] const auto* const kNullDriver =
    ::testing::AddGlobalTestEnvironment(new NullDriver);

}  // namespace
