// An advertising service that never shows anything, for tests of code that only needs one to
// exist.
#pragma once

#include <memory>

#include "platform/ads/ad_service.h"

namespace halka::platform::testing {

class NullAds : public AdService {
  struct NullInterstitial : Interstitial {
    void loadAd(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
    void onAdClosed(std::function<void()>) override {}
  };
  struct NullBanner : Banner {
    void loadAd(const AdRequest&) override {}
    void destroy() override {}
  };

 public:
  std::shared_ptr<Interstitial> createInterstitial(const std::string&) override {
    return std::make_shared<NullInterstitial>();
  }
  std::shared_ptr<Banner> createBanner(const std::string&, AdSize, AdPosition) override {
    return std::make_shared<NullBanner>();
  }
};

}  // namespace halka::platform::testing
