// The player's progress, a direct view of four stored settings: nothing is cached, every read asks
// the store and every write goes to it at once. Made on first use, kept for the run.
#pragma once

#include <memory>

namespace inkhold {

class PlayerData {
public:
    static PlayerData& Instance();
    static void ResetInstance();

    int CurLevel() const;
    void SetCurLevel(int value);
    int Diamond() const;
    void SetDiamond(int value);
    int InkLevel() const;
    void SetInkLevel(int value);
    int UnitLevel() const;
    void SetUnitLevel(int value);

private:
    static std::unique_ptr<PlayerData> mInstance;
};

}  // namespace inkhold
