#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/openal/quiet_libraries.h"

namespace gp::openal {
namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentValue() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Value(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "(unset)";
}

TEST(QuietLibrariesTest, OpenAlIsHushedOnlyWhenTheUserChoseNoLevel) {
  {
    const EnvironmentValue unset("ALSOFT_LOGLEVEL", nullptr);
    QuietOpenAlLog();
    EXPECT_EQ(Value("ALSOFT_LOGLEVEL"), "0");
  }
  {
    const EnvironmentValue chosen("ALSOFT_LOGLEVEL", "3");
    QuietOpenAlLog();
    EXPECT_EQ(Value("ALSOFT_LOGLEVEL"), "3");
    // Who asks for OpenAL Soft's lines gets ALSA's as well.
    const QuietAlsa quiet;
    EXPECT_FALSE(quiet.Active());
  }
}

// ALSA prints a line of its own for a device name it does not know; while a QuietAlsa
// lives that line is dropped, and it is back once it is gone.
TEST(QuietLibrariesTest, AlsaLinesAreDroppedWhileQuietAndPrintedAfter) {
  const EnvironmentValue quietLevel("ALSOFT_LOGLEVEL", "0");
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
  using Open = int (*)(void**, const char*, int, int);
  using Close = int (*)(void*);
  const auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
  const auto close = reinterpret_cast<Close>(dlsym(alsa, "snd_pcm_close"));
  ASSERT_TRUE(open && close);
  const auto openUnknown = [&] {
    void* pcm = nullptr;
    const int result = open(&pcm, "gempaint_no_such_device", 0, 0);
    if (result == 0) close(pcm);
    return result;
  };

  ::testing::internal::CaptureStderr();
  {
    const QuietAlsa quiet;
    EXPECT_TRUE(quiet.Active());
    EXPECT_LT(openUnknown(), 0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::testing::internal::CaptureStderr();
  EXPECT_LT(openUnknown(), 0);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("ALSA lib"), std::string::npos) << printed;
  EXPECT_NE(printed.find("gempaint_no_such_device"), std::string::npos) << printed;
  dlclose(alsa);
}

}  // namespace
}  // namespace gp::openal
