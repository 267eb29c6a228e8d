// The game's scheduler for work not tied to a scene object: delayed calls on real time, keyed
// per-frame calls, self-ending checks, keyed per-frame updates (game time) and stepped routines.
// It lives on its own persistent scene object "CoroutineTool", whose SchedulerHost runs one pass
// per frame in a fixed order. Made on first use, kept for the run. Main thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace inkhold {

class SchedulerHost;

class CoroutineTool {
public:
    using ValueCallBack = std::function<void(std::any)>;
    using LoopCallBack = std::function<void()>;
    using MonoUpdateCall = std::function<void(std::any param1, std::any param2, float deltaTime)>;
    using StopWhenReturnTrueTick = std::function<bool(std::any param)>;

    struct DelayPair {
        ValueCallBack CallBack;
        std::any Param;
        float DelayTime = 0;
        double StartTime = 0;
    };
    struct TickUpdatePair {
        std::string Key;
        StopWhenReturnTrueTick StopCheckCall;
        ValueCallBack CallBackWhenStop;
        std::any Param;
    };
    struct MonoUpdatePair {
        MonoUpdateCall Update;
        std::any Param1;
        std::any Param2;
    };

    static CoroutineTool& Instance();
    static void ResetInstance();

    void CallMethodAfterSeconds(ValueCallBack callBack, std::any param, float delayTime);
    engine::RoutineHandle StartSteppedRoutine(engine::Routine routine);
    void StartLoop(const std::string& key, LoopCallBack callBack);
    void StopLoop(const std::string& key);
    void StopAllLoops();
    // A key already in use throws engine::EngineError; the table stays as it was.
    void StartUpdate(const std::string& key, StopWhenReturnTrueTick stopWhenReturnTrueCallBack,
                     ValueCallBack callBackWhenStop, std::any param);
    void StartMonoUpdate(const std::string& key, MonoUpdateCall update, std::any param1,
                         std::any param2);
    void StopMonoUpdate(const std::string& key);
    bool cheakUpdateKey(const std::string& key) const;
    void CallMethod() {}

    engine::Object* HostObject() const { return mHostObj.get(); }

private:
    friend class SchedulerHost;
    CoroutineTool();
    void startLoops();
    void stopLoops();

    static std::unique_ptr<CoroutineTool> mInstance;
    std::map<std::string, LoopCallBack> mLoops;
    engine::Ref<engine::Object> mHostObj;
    engine::Ref<SchedulerHost> mHostComponent;
    std::vector<std::string> mStopList;
    std::map<std::string, LoopCallBack> mStartList;
    std::vector<std::shared_ptr<DelayPair>> mDelayPairs;
    std::map<std::string, MonoUpdatePair> mMonoUpdates;
    std::map<std::string, TickUpdatePair> mTicks;
};

// Drives the scheduler's pass from its frame tick.
class SchedulerHost : public engine::Behaviour {
    ENGINE_COMPONENT(SchedulerHost)
    void FrameTick() override;

private:
    friend class CoroutineTool;
    std::vector<std::shared_ptr<CoroutineTool::DelayPair>> mNeedDeleteList;
    std::vector<std::string> mNeedDeleteTicks;
    std::vector<std::string> mNeedDeleteMonoUpdate;
};

}  // namespace inkhold
