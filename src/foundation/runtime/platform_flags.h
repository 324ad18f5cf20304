#pragma once
// Which store edition this build is. The desktop build is none of the special editions.

namespace freerun {

class AndroidPlatformHelper {
 public:
  static constexpr bool IsAmazon = false;
  static constexpr bool IsSamsung = false;
  static constexpr bool IsPelsta = false;
  static constexpr bool IsXsolla = false;
  static constexpr bool IsHuawei = false;
  static constexpr bool IsNotPureAndroid = false;
#if defined(__ANDROID__)
  static constexpr bool IsPureAndroid = true;
#else
  static constexpr bool IsPureAndroid = false;
#endif
  static constexpr bool IsPureAndroidOrAnotherPlatform = true;
};

}  // namespace freerun
