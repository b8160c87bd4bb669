// Placeholder of the toolkit's SDK bootstrap (analytics, social network, attribution): every
// initialiser is empty. The attribution identifier is a build setting (assets/ads.json).
#pragma once

#include <string>

struct AdsSettings;

namespace Tarnkit::SDKs {

class Manager {
 public:
  static void Initialize() {
    InitAnalytics();
    InitSocial();
    InitAttribution();
  }
  static bool CallCrossPromoSuccesfully() { return false; }

  static void UseSettings(const AdsSettings* settings) { _settings = settings; }
  static std::string attributionId();

 private:
  static void InitAnalytics() {}
  static void InitSocial() {}
  static void InitAttribution() {}
  static inline const AdsSettings* _settings = nullptr;
};

}  // namespace Tarnkit::SDKs
