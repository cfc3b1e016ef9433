#pragma once

namespace game {

// The device class, from the platform version the facade reports.
class DeviceQualityUtils {
public:
    enum class QualityType { Best = 0, Middle = 1, Low = 2 };

    // The class of the running device (GameApplication::Instance()->GetSystemVersion()).
    static QualityType GetDeviceQuality();
    // v >= 29 Best; 25..28 Middle; -1 (no version reported) Middle; any other v below 25 Low.
    static QualityType FromSystemVersion(int version);
};

}  // namespace game
