// The player's progress, a direct view of four stored settings: nothing is cached, every read asks
// the store and every write goes to it at once. Counters saturate at the largest stored number
// rather than wrap. Made on first use, kept for the run.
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

    // Each raises its level by 1, staying at the largest stored number once there.
    void AdvanceLevel();
    void RaiseInkLevel();
    void RaiseUnitLevel();

    // Brings stored values the loaded tables cannot serve into their range: CurLevel to at least
    // 1 (levels past the table are served by cycling), InkLevel and UnitLevel between 1 and the
    // highest level their table has without a gap. When anything changes, a copy of the stored
    // settings as they were is kept beside them ("out-of-range"), one warning says what changed,
    // and the new values are saved in one save. Called once the tables are loaded.
    void FitToTables();

private:
    static std::unique_ptr<PlayerData> mInstance;
};

}  // namespace inkhold
