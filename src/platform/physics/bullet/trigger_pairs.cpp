/*
 * Keeps the last step's contacts as a sorted list without repeats and walks it side by side with
 * the new one, so a single pass sorts every pair into exit, enter or stay. The new list then
 * replaces the old.
 */
#include "platform/physics/bullet/trigger_pairs.h"

#include <algorithm>

namespace gp {

std::vector<TriggerEvent> TriggerPairTracker::Update(std::vector<TriggerContact> current) {
  // The merge below needs both lists sorted and free of repeats; a repeated pair would come out as
  // Stay and then Enter.
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());

  std::vector<TriggerEvent> exits;
  std::vector<TriggerEvent> enters;
  std::vector<TriggerEvent> stays;
  auto was = previous_.begin();
  auto now = current.begin();
  while (was != previous_.end() || now != current.end()) {
    if (now == current.end() || (was != previous_.end() && *was < *now)) {
      exits.push_back({TriggerEvent::Kind::Exit, was->first, was->second});
      ++was;
    } else if (was == previous_.end() || *now < *was) {
      enters.push_back({TriggerEvent::Kind::Enter, now->first, now->second});
      ++now;
    } else {
      stays.push_back({TriggerEvent::Kind::Stay, now->first, now->second});
      ++was;
      ++now;
    }
  }
  previous_ = std::move(current);

  std::vector<TriggerEvent> events = std::move(exits);
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  return events;
}

}  // namespace gp
