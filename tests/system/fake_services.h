/*
 * Provides fake settings and instrumentation services, so that code which asks for them can run in
 * tests. The settings answer from a map given at construction, while the instrumentation service
 * hands out real mutexes and records the leak codes reported to it. Notifications are ignored.
 */
#pragma once

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "system/configuration.h"
#include "system/services/instrumentation_service.h"
#include "system/services/settings_service.h"

/// A settings service that is installed for as long as it lives.
class FakeSettings : public NOXMABMathDebug {
 public:
  explicit FakeSettings(std::map<std::string, std::string> switches = {}) : switches_(std::move(switches)) {
    InstallSettingsService(this);
  }
  // Leaves no service installed rather than the previous one, so the lives of two such objects
  // must not overlap.
  ~FakeSettings() override { InstallSettingsService(nullptr); }

  // A missing switch reads as 0; a text that does not begin with a number makes stoi throw.
  int GetSwitchValue(const char* name) override { return switches_.contains(name) ? std::stoi(switches_[name]) : 0; }
  const char* GetSwitchText(const char* name) override {
    // The text belongs to the map and lives no longer than this object.
    return switches_.contains(name) ? switches_[name].c_str() : nullptr;
  }
  void NotifyStage(const char*) override {}
  void NotifyObject(const void*) override {}
  void GetCounters(ServiceCounters&) override {}

 private:
  std::map<std::string, std::string> switches_;
};

/// An instrumentation service with real locks, which wants leaks reported.
class FakeInstrumentation : public NOXMABMathODT {
 public:
  std::uint8_t GetSetting(const char*, std::uint8_t, int&) override { return 1; }
  std::uint8_t Ask(std::uint64_t, std::uint64_t, std::uint8_t) override { return 0; }
  void OnBlockAllocated(NOXMABVYXemoryPOOL&, void*, NOXMABVYXNewMetaBloc&) override {}
  void OnBlockReleased(NOXMABVYXemoryPOOL&, void*, NOXMABVYXNewMetaBloc&) override {}
  void OnDumpFileNameChanged() override {}
  void OnCleanUp(std::uint32_t) override {}
  void OnExitDuringParallelRun() override {}
  void ReviseLeakCode(int&) override {}
  void ReportLeakCode(int code) override { reportedLeaks.push_back(code); }
  void WriteReport(std::ostream& out, ReportLevel level) override { out << "level " << static_cast<int>(level); }
  std::ostream* GetMessageStream() override { return nullptr; }
  // The caller owns the mutex until it passes it to DestroyLock; being recursive, it may be locked
  // again by the thread that holds it.
  ServiceLock CreateLock() override { return new std::recursive_mutex; }
  void DestroyLock(ServiceLock& lock) override { delete static_cast<std::recursive_mutex*>(lock); }
  void Lock(ServiceLock lock) override { static_cast<std::recursive_mutex*>(lock)->lock(); }
  void Unlock(ServiceLock lock) override { static_cast<std::recursive_mutex*>(lock)->unlock(); }

  std::vector<int> reportedLeaks;
};
