#include "platform/core/behaviour.h"

#include "platform/core/application.h"

namespace halka::platform {

void NextFrame::await_suspend(FrameTask::Handle task) const {
  FrameTask::promise_type& p = task.promise();
  p.wakeFrame = p.owner->app().frameIndex() + 1;
  p.wakeTime = -std::numeric_limits<float>::infinity();
}

void WaitSeconds::await_suspend(FrameTask::Handle task) const {
  FrameTask::promise_type& p = task.promise();
  p.wakeFrame = 0;
  p.wakeTime = p.owner->app().time() + seconds;
}

Behaviour::~Behaviour() = default;

void Behaviour::startTask(FrameTask task) {
  if (!task.done()) tasks_.push_back(std::move(task));
}

int Behaviour::runningTasks() const {
  int running = 0;
  for (const FrameTask& t : tasks_) running += !t.done();
  return running;
}

}  // namespace halka::platform
