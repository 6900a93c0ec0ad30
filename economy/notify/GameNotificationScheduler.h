#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace siege::engine {
class Random;
}

namespace siege::economy {

// Plans the local notifications of the coming week each time the game loses
// focus: the daily call-back on the next three days, a note when the miracle
// box is ready and when the offline income is full, flavour texts in the other
// slots; every slot at minute 15 of 12, 18 or 21 o'clock, local time.
class GameNotificationScheduler {
 public:
  static constexpr std::array<int, 3> PushTime = {12, 18, 21};
  static constexpr int PushMinute = 15;
  static constexpr const char* NextDailyContent =
      "主公~大乔想你了。大乔特地为您准备了一桌好酒好菜，赶紧上线吧~";
  static constexpr std::array<const char*, 4> RandomContents = {
      "报告！敌方偷袭我方军营！请主公派兵支援!",
      "主公，将士们都整装待发了，快来带兵完成霸业吧！",
      "主公，还在忙吗？主公日夜为国事操劳辛苦了，来上线游戏放松一下吧~",
      "军不可一日无帅。主公您今日还有99+待处理的军务。赶紧上线处理吧~",
  };
  static constexpr const char* BoxContent = "叮咚~你有可以开启的神奇宝箱哟，立即上线抽传说武将吧！";
  static constexpr const char* OfflineContent = "你有可以领取的离线收益了，赶紧上线领取吧！";
  static constexpr int64_t OfflineTimeMax = 28800;

  struct Inputs {
    int64_t now = 0;              // Unix seconds
    int32_t zoneOffset = 0;       // local time minus UTC, seconds
    int64_t boxCooldownLeft = 0;  // seconds; below 1: ready
    int64_t offlineTime = 0;      // seconds accumulated, at most OfflineTimeMax
  };
  struct Planned {
    int64_t localTime = 0;  // local clock as seconds since 1970-01-01 00:00
    std::string content;
  };

  // The local slot: today's local date at 00:00, plus days, hours and minutes.
  static int64_t GetDateTime(const Inputs& in, int dayAfter, int hour, int minute);
  // The plan in the order it is handed to the sink.
  static std::vector<Planned> Plan(const Inputs& in, engine::Random& random);
  // "yyyy-MM-dd HH:mm:ss" of a local time.
  static std::string FormatLocal(int64_t localTime);
};

// The sink of the planned notifications: this build only logs them.
struct NotificationManager {
  static constexpr const char* Identifier = "_notification_01";
  static void ScheduleNotification(const std::string& title, const std::string& content, int64_t localTime);
  static void ClearAllScheduled() {}
};

}  // namespace siege::economy
