#include "game/core/coroutine_tool.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "game/core/dont_destroy.h"

namespace inkhold {

std::unique_ptr<CoroutineTool> CoroutineTool::mInstance;

CoroutineTool& CoroutineTool::Instance() {
    if (!mInstance) {
        mInstance.reset(new CoroutineTool());
    }
    return *mInstance;
}

void CoroutineTool::ResetInstance() {
    mInstance.reset();
}

CoroutineTool::CoroutineTool() {
    engine::Object& host = engine::World::Get().CreateObject("CoroutineTool");
    host.AddComponent<DontDestroy>();
    // DontDestroy only marks the object on its first frame; a scene load at the end of the frame
    // in which the scheduler is first used would take it (and all timed work) away for the rest
    // of the run, so it is marked here as well.
    host.SetPersistent();
    mHostComponent = host.AddComponent<SchedulerHost>();
    mHostObj = &host;
}

void CoroutineTool::CallMethodAfterSeconds(ValueCallBack callBack, std::any param,
                                           float delayTime) {
    mDelayPairs.push_back(std::make_shared<DelayPair>(DelayPair{
        std::move(callBack), std::move(param), delayTime, engine::Time::RealTimeSinceStartup()}));
}

engine::RoutineHandle CoroutineTool::StartSteppedRoutine(engine::Routine routine) {
    return engine::Routines::Start(*mHostComponent, std::move(routine));
}

void CoroutineTool::StartLoop(const std::string& key, LoopCallBack callBack) {
    mStartList[key] = std::move(callBack);
}

void CoroutineTool::StopLoop(const std::string& key) {
    mStopList.push_back(key);
}

void CoroutineTool::StopAllLoops() {
    mLoops.clear();
}

void CoroutineTool::StartUpdate(const std::string& key, StopWhenReturnTrueTick stopCheck,
                                ValueCallBack callBackWhenStop, std::any param) {
    if (mTicks.count(key) != 0) {
        throw engine::EngineError("CoroutineTool.StartUpdate: the key \"" + key +
                                  "\" is already in use");
    }
    mTicks.emplace(key, TickUpdatePair{key, std::move(stopCheck), std::move(callBackWhenStop),
                                       std::move(param)});
}

void CoroutineTool::StartMonoUpdate(const std::string& key, MonoUpdateCall update, std::any param1,
                                    std::any param2) {
    if (mMonoUpdates.count(key) != 0) {
        throw engine::EngineError("CoroutineTool.StartMonoUpdate: the key \"" + key +
                                  "\" is already in use");
    }
    mMonoUpdates.emplace(key,
                         MonoUpdatePair{std::move(update), std::move(param1), std::move(param2)});
}

void CoroutineTool::StopMonoUpdate(const std::string& key) {
    mHostComponent->mNeedDeleteMonoUpdate.push_back(key);
}

bool CoroutineTool::cheakUpdateKey(const std::string& key) const {
    return mMonoUpdates.count(key) != 0;
}

void CoroutineTool::stopLoops() {
    for (const std::string& key : mStopList) {
        mLoops.erase(key);
    }
    mStopList.clear();
}

void CoroutineTool::startLoops() {
    for (auto& [key, callBack] : mStartList) {
        if (mLoops.count(key) != 0) {
            engine::Log::Error(key);
            continue;
        }
        mLoops.emplace(key, std::move(callBack));
    }
    mStartList.clear();
}

void SchedulerHost::FrameTick() {
    CoroutineTool& tool = CoroutineTool::Instance();
    tool.stopLoops();
    tool.startLoops();

    for (auto& [key, loop] : tool.mLoops) {
        loop();
    }

    for (auto& [key, tick] : tool.mTicks) {
        if (tick.StopCheckCall(tick.Param)) {
            tick.CallBackWhenStop(tick.Param);
            mNeedDeleteTicks.push_back(tick.Key);
        }
    }
    for (const std::string& key : mNeedDeleteTicks) {
        tool.mTicks.erase(key);
    }
    mNeedDeleteTicks.clear();

    const float deltaTime = engine::Time::DeltaTime();
    for (auto& [key, update] : tool.mMonoUpdates) {
        update.Update(update.Param1, update.Param2, deltaTime);
    }
    for (const std::string& key : mNeedDeleteMonoUpdate) {
        tool.mMonoUpdates.erase(key);
    }
    mNeedDeleteMonoUpdate.clear();

    // Calls that fired leave the list even when a later callback of the walk fails, so that no
    // delayed call ever fires twice.
    struct RemoveFired {
        SchedulerHost& host;
        CoroutineTool& tool;
        ~RemoveFired() {
            for (const auto& fired : host.mNeedDeleteList) {
                auto& pairs = tool.mDelayPairs;
                auto it = std::find(pairs.begin(), pairs.end(), fired);
                if (it != pairs.end()) {
                    pairs.erase(it);
                }
            }
            host.mNeedDeleteList.clear();
        }
    } removeFired{*this, tool};
    // The length is read again at every step: calls scheduled during the walk join it.
    for (size_t i = 0; i < tool.mDelayPairs.size(); ++i) {
        std::shared_ptr<CoroutineTool::DelayPair> pair = tool.mDelayPairs[i];
        // Real time is a sum of frame times; a call due within rounding is due.
        if (engine::Time::RealTimeSinceStartup() - pair->StartTime + 1e-7 >= pair->DelayTime) {
            mNeedDeleteList.push_back(pair);
            pair->CallBack(pair->Param);
        }
    }
}

}  // namespace inkhold
