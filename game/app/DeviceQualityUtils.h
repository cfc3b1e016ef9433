#pragma once

namespace game {

// The device class, from the platform version the facade reports.
class DeviceQualityUtils {
public:
    enum class QualityType { Best = 0, Middle = 1, Low = 2 };

    // The class of the running device (GameApplication::Instance()->GetSystemVersion()), or the one
    // the player chose (`--quality`, in the platform options), which overrides it.
    static QualityType GetDeviceQuality();
    // v >= 29 Best; 25..28 Middle; -1 (no version reported) Middle; any other v below 25 Low.
    static QualityType FromSystemVersion(int version);
    // The class whose start-up step applies render quality `level`: 0 (or below) Low, 1 Middle, 2 (or
    // above) Best.
    static QualityType FromQualityLevel(int level);
};

}  // namespace game
